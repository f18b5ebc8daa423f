// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/commits_pending_input.h"
#include "editors/data_history.h"
#include "editors/shows_working_data.h"
#include "model/messages.h"

#include <QWidget>

class QLineEdit;

namespace zelk7m {

// "Embedded Message": the two text lines of up to 32 bytes that the radio
// holds; a stored line shows its Chinese (GBK) characters and keeps them. A
// line is stored when its box loses the focus, on Enter, and before a write
// to the radio.
class EmbeddedMessageWindow : public QWidget, public CommitsPendingInput, public ShowsWorkingData {
    Q_OBJECT
  public:
    // Lines are recorded as steps in `history` when there is one.
    explicit EmbeddedMessageWindow(EmbeddedMessages& messages, DataHistory* history = nullptr,
                       QWidget* parent = nullptr);
    ~EmbeddedMessageWindow() override;
    void commitPendingInput() override;
    void reloadData() override;
    QLineEdit* line(int i) const { return lines_[i]; } // 0 message 1, 1 message 2

  private:
    void store(int i);
    void showLine(int i);

    EmbeddedMessages& messages_;
    DataHistory* history_;
    QLineEdit* lines_[2] = {};
    MessageLine edited_[2]; // what each box holds, with the bytes of each character
    QString shown_[2];      // what each box showed when it was last stored or loaded
};

} // namespace zelk7m
