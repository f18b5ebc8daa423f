#pragma once

#include "editors/commits_pending_input.h"

#include <QWidget>

class QLineEdit;

namespace zelk7m {

struct EmbeddedMessages;

// "Embedded Message": the two text lines of up to 32 characters that the
// radio holds. A line is stored when its box loses the focus, on Enter, and
// before a write to the radio.
class FrmEmbMsg : public QWidget, public CommitsPendingInput {
    Q_OBJECT
  public:
    explicit FrmEmbMsg(EmbeddedMessages& messages, QWidget* parent = nullptr);
    ~FrmEmbMsg() override;
    void commitPendingInput() override;
    QLineEdit* line(int i) const { return lines_[i]; } // Text1(0..1)

  private:
    void store(int i);

    EmbeddedMessages& messages_;
    QLineEdit* lines_[2] = {};
    QString shown_[2]; // what each box showed when it was last stored or loaded
};

} // namespace zelk7m
