// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/commits_pending_input.h"
#include "editors/data_history.h"
#include "editors/shows_working_data.h"

#include <QWidget>

class QLineEdit;

namespace zelk7m {

struct EmbeddedMessages;

// "Embedded Message": the two text lines of up to 32 characters that the
// radio holds. A line is stored when its box loses the focus, on Enter, and
// before a write to the radio.
class FrmEmbMsg : public QWidget, public CommitsPendingInput, public ShowsWorkingData {
    Q_OBJECT
  public:
    // Lines are recorded as steps in `history` when there is one.
    explicit FrmEmbMsg(EmbeddedMessages& messages, DataHistory* history = nullptr,
                       QWidget* parent = nullptr);
    ~FrmEmbMsg() override;
    void commitPendingInput() override;
    void reloadData() override;
    QLineEdit* line(int i) const { return lines_[i]; } // Text1(0..1)

  private:
    void store(int i);
    void showLine(int i);

    EmbeddedMessages& messages_;
    DataHistory* history_;
    QLineEdit* lines_[2] = {};
    QString shown_[2]; // what each box showed when it was last stored or loaded
};

} // namespace zelk7m
