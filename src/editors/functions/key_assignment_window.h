// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/data_history.h"
#include "editors/shows_working_data.h"

#include <QWidget>

class QComboBox;

namespace zelk7m {

struct KeySettings;

// "Key Setting": the function of the PF2 side key. The PF1 long and short
// press keep what the data holds. A choice is stored at once; opening the
// window stores what it shows, so a value outside the list becomes 0.
class KeyAssignmentWindow : public QWidget, public ShowsWorkingData {
    Q_OBJECT
  public:
    // Choices are recorded as steps in `history` when there is one.
    explicit KeyAssignmentWindow(KeySettings& keys, DataHistory* history = nullptr,
                           QWidget* parent = nullptr);
    // Shows the stored PF2 function (and stores the entry shown).
    void setShowData();
    // Shows the stored function after an undo or redo, storing nothing.
    void reloadData() override;
    QComboBox* pf2() const { return pf2_; }

  private:
    KeySettings& keys_;
    DataHistory* history_;
    QComboBox* pf2_;
};

} // namespace zelk7m
