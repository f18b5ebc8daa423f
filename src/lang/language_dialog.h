// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;

namespace zelk7m {

// "Set Language": picks English or Chinese. The change reaches the main
// window when it is next activated.
class LanguageDialog : public QDialog {
    Q_OBJECT
  public:
    explicit LanguageDialog(QWidget* parent = nullptr);
    QComboBox* list() const { return list_; }
    // OK: the chosen language becomes the current one.
    void accept() override;

  protected:
    // Enter in the list moves to the next control instead of pressing OK.
    bool eventFilter(QObject* object, QEvent* event) override;

  private:
    QComboBox* list_;
};

} // namespace zelk7m
