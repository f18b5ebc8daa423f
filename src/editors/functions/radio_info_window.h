// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace zelk7m {

struct AppState;
struct RadioInfo;

// The radio's factory and dealer information as a radio-information read
// brought it; read-only. Every field is wide enough for its whole text.
class RadioInfoWindow : public QDialog {
    Q_OBJECT
  public:
    RadioInfoWindow(const RadioInfo& info, const QString& productName, QWidget* parent = nullptr);
    // 0 area code, 1 serial number, 2 production date, 3 maintenance date,
    // 5 firmware version, 6 manufacture code, 7 user code, 8 dealer code,
    // 9 stock date, 10 sell date, 11 seller; 4 is the maintenance reason,
    // which is reason().
    QLineEdit* field(int i) const { return fields_[i]; }
    QPlainTextEdit* reason() const { return reason_; }

  private:
    QLineEdit* fields_[12] = {};
    QPlainTextEdit* reason_ = nullptr;
};

// Shows the radio information of the last radio-information read (modal).
void showRadioInformation(AppState& state, QWidget* parent);

} // namespace zelk7m
