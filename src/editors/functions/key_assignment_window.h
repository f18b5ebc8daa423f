#pragma once

#include <QWidget>

class QComboBox;

namespace zelk7m {

struct KeySettings;

// "Key Setting": the function of the PF2 side key. The PF1 long and short
// press keep what the data holds. A choice is stored at once; opening the
// window stores what it shows, so a value outside the list becomes 0.
class FrmKeyAssignm : public QWidget {
    Q_OBJECT
  public:
    explicit FrmKeyAssignm(KeySettings& keys, QWidget* parent = nullptr);
    // Shows the stored PF2 function (and stores the entry shown).
    void SetShowData();
    QComboBox* pf2() const { return pf2_; } // Combo1(1)

  private:
    KeySettings& keys_;
    QComboBox* pf2_;
};

} // namespace zelk7m
