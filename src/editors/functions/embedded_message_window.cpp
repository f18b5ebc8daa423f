// SPDX-License-Identifier: GPL-3.0-or-later
#include "embedded_message_window.h"

#include "function_lists.h"

#include "editors/channels/channel_editing.h"
#include "editors/detach_inputs.h"
#include "lang/texts.h"
#include "model/messages.h"
#include "model/text_codecs.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QValidator>

namespace zelk7m {

namespace {
constexpr int MessageLength = 32;

// The radio shows 7-bit text: printable ASCII only, at most 32 characters.
class MessageValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override {
        QString out;
        int newPos = 0;
        for (int i = 0; i < input.size(); ++i) {
            const char16_t c = input.at(i).unicode();
            if (c < 0x20 || c > 0x7E || out.size() == MessageLength) continue;
            out += input.at(i);
            if (i < pos) newPos = int(out.size());
        }
        input = out;
        pos = newPos;
        return Acceptable;
    }
};

FixedText<32>& messageOf(EmbeddedMessages& m, int i) {
    return i == 0 ? m.Message1 : m.Message2;
}
} // namespace

FrmEmbMsg::FrmEmbMsg(EmbeddedMessages& messages, DataHistory* history, QWidget* parent)
    : QWidget(parent), messages_(messages), history_(history) {
    setWindowTitle(Txt(T::EmbeddedMessage));
    QFormLayout* form = NewForm();
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    const T captions[2] = {T::Message1, T::Message2};
    for (int i = 0; i < 2; ++i) {
        auto* box = new QLineEdit;
        box->setObjectName(QStringLiteral("Text1_%1").arg(i));
        box->setValidator(new MessageValidator(box));
        box->setMinimumWidth(
            box->fontMetrics().horizontalAdvance(QString(MessageLength + 2, QLatin1Char('W'))));
        auto* label = new QLabel(Txt(captions[i]));
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        label->setBuddy(box);
        form->addRow(label, box);
        connect(box, &QLineEdit::editingFinished, this, [this, i] { store(i); });
        lines_[i] = box;
        showLine(i);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(CloseButtonRow(this));
    new EditorKeys(this);
}

// A line shorter than 32 characters is stored with a NUL after it. A line
// left as it was shown stays as the data holds it.
void FrmEmbMsg::store(int i) {
    const QString text = lines_[i]->text();
    if (text == shown_[i]) return;
    QByteArray bytes = text.toLatin1().left(MessageLength);
    if (bytes.size() < MessageLength) bytes += '\0';
    messageOf(messages_, i).assign(bytes);
    shown_[i] = text;
    if (history_)
        history_->record(FieldStep(T::EmbeddedMessage, i == 0 ? T::Message1 : T::Message2));
}

void FrmEmbMsg::showLine(int i) {
    lines_[i]->setText(AnsiCodec::toUnicode(TrimmedView(messageOf(messages_, i).view())));
    lines_[i]->setCursorPosition(0);
    shown_[i] = lines_[i]->text();
}

void FrmEmbMsg::reloadData() {
    for (int i = 0; i < 2; ++i)
        showLine(i);
}

FrmEmbMsg::~FrmEmbMsg() {
    DetachInputs(this);
}

void FrmEmbMsg::commitPendingInput() {
    for (int i = 0; i < 2; ++i)
        store(i);
}

} // namespace zelk7m
