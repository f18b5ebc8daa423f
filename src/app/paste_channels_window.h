// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "interchange/channel_clipboard.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace zelk7m {

// "Paste Channels" for text from a spreadsheet: what the CSV import's rules
// skipped or changed, row by row, before anything is pasted. A paste takes
// every row or none: with a skipped row it cannot be confirmed.
class PasteChannelsDialog : public QDialog {
    Q_OBJECT
  public:
    PasteChannelsDialog(const PastedText& pasted, int target, QWidget* parent = nullptr);
    QLabel* summary() const { return summary_; }
    QListWidget* notes() const { return notes_; }
    QPushButton* pasteButton() const { return paste_; }

  private:
    QLabel* summary_;
    QListWidget* notes_;
    QPushButton* paste_;
};

} // namespace zelk7m
