// SPDX-License-Identifier: GPL-3.0-or-later
#include "embedded_message_window.h"

#include "function_lists.h"

#include "editors/channels/channel_editing.h"
#include "editors/detach_inputs.h"
#include "lang/texts.h"
#include "model/messages.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>

namespace zelk7m {

namespace {
// What a box takes: the stored characters the user leaves alone stay as they
// are; typed characters are the radio's printable 7-bit ones, as long as the
// line holds at most 32 bytes.
class MessageValidator : public QValidator {
  public:
    MessageValidator(const MessageLine& line, QObject* parent) : QValidator(parent), line_(line) {}
    State validate(QString& input, int& pos) const override {
        const MessageLine after = editMessageLine(line_, input);
        if (after.text != input) {
            pos =
                std::clamp(pos - int(input.size() - after.text.size()), 0, int(after.text.size()));
            input = after.text;
        }
        return Acceptable;
    }

  private:
    const MessageLine& line_; // the line as the box now holds it
};

FixedText<32>& messageOf(EmbeddedMessages& m, int i) {
    return i == 0 ? m.message1 : m.message2;
}
} // namespace

EmbeddedMessageWindow::EmbeddedMessageWindow(EmbeddedMessages& messages, DataHistory* history, QWidget* parent)
    : QWidget(parent), messages_(messages), history_(history) {
    setWindowTitle(txt(T::EmbeddedMessage));
    QFormLayout* form = newForm();
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    const T captions[2] = {T::Message1, T::Message2};
    for (int i = 0; i < 2; ++i) {
        auto* box = new QLineEdit;
        box->setObjectName(QStringLiteral("messageLine_%1").arg(i));
        box->setValidator(new MessageValidator(edited_[i], box));
        box->setMinimumWidth(
            box->fontMetrics().horizontalAdvance(QString(kMessageLength + 2, QLatin1Char('W'))));
        auto* label = new QLabel(txt(captions[i]));
        label->setObjectName(QStringLiteral("messageLineLabel_%1").arg(i));
        label->setBuddy(box);
        form->addRow(label, box);
        connect(box, &QLineEdit::textChanged, this,
                [this, i](const QString& text) { edited_[i] = editMessageLine(edited_[i], text); });
        connect(box, &QLineEdit::editingFinished, this, [this, i] { store(i); });
        lines_[i] = box;
        showLine(i);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(closeButtonRow(this));
    new EditorKeys(this);
}

// A line shorter than 32 bytes is stored with a NUL after it. A line left as
// it was shown stays as the data holds it; a changed line keeps the bytes of
// every character the user did not touch.
void EmbeddedMessageWindow::store(int i) {
    const QString text = lines_[i]->text();
    if (text == shown_[i]) return;
    QByteArray bytes = edited_[i].stored().left(kMessageLength);
    if (bytes.size() < kMessageLength) bytes += '\0';
    messageOf(messages_, i).assign(bytes);
    shown_[i] = text;
    if (history_)
        history_->record(fieldStep(T::EmbeddedMessage, i == 0 ? T::Message1 : T::Message2));
}

void EmbeddedMessageWindow::showLine(int i) {
    edited_[i] = messageLineOf(messageOf(messages_, i).view());
    lines_[i]->setText(edited_[i].text);
    lines_[i]->setCursorPosition(0);
    shown_[i] = lines_[i]->text();
}

void EmbeddedMessageWindow::reloadData() {
    for (int i = 0; i < 2; ++i)
        showLine(i);
}

EmbeddedMessageWindow::~EmbeddedMessageWindow() {
    detachInputs(this);
    // The boxes outlive the lines their validators read (the base class
    // closes the window, and a box that loses the focus then validates).
    for (QLineEdit* box : lines_)
        if (box) box->setValidator(nullptr);
}

void EmbeddedMessageWindow::commitPendingInput() {
    for (int i = 0; i < 2; ++i)
        store(i);
}

} // namespace zelk7m
