// SPDX-License-Identifier: GPL-3.0-or-later
#include "channel_editing.h"

#include "lang/texts.h"
#include "model/tone.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>

namespace zelk7m {

ChannelEditing::ChannelEditing(AppState& state, std::function<void(const QString&)> warn,
                               QObject* parent)
    : QObject(parent), state_(state), warn_(std::move(warn)) {}

QString ChannelEditing::rxText(int row) const {
    const ChannelRecord* r = RecordOfRow(data(), row);
    return r ? QString::fromLatin1(NormalizeFreqText(r->RxFreq.view())) : QString();
}

int ChannelEditing::duplex(int row) const {
    const ChannelRecord* r = RecordOfRow(data(), row);
    return r ? r->Duplex : 0;
}

QString ChannelEditing::txText(int row) const {
    const ChannelRecord* r = RecordOfRow(data(), row);
    if (!r) return {};
    if (displayOffset()) return QString::fromLatin1(NormalizeFreqText(r->OffsetFreq.view()));
    return QString::fromLatin1(TxFreqOf(r->RxFreq.view(), r->OffsetFreq.view(), r->Duplex));
}

void ChannelEditing::storeCell(int row, int col, const QString& value) {
    ChannelStoreContext context{
        data(), FreqLimits::of(state_.workspace.Identity, data().Options.BandExtension),
        displayOffset()};
    StoreResult result;
    if (col == 1)
        result = StoreChannelValue(context, row, 1, value, QStringLiteral("0"), duplex(row),
                                   txText(row));
    else if (col == 3)
        result = StoreChannelValue(context, row, 3, value, rxText(row), duplex(row),
                                   QStringLiteral("0"));
    else if (col == 2) // a new direction keeps the row's RX and offset
        result = StoreChannelValue(context, row, 2, value, rxText(row), duplex(row), txText(row));
    else
        result = StoreChannelValue(context, row, col, value, QStringLiteral("0"), 0,
                                   QStringLiteral("0"));
    for (int i = 0; i < result.rangeMessages && warn_; ++i)
        warn_(Txt(T::FrequencyOutOfRange));
    emit rowChanged(row);
    if (result.listChanged) emit listChanged();
    // One step with whatever the other windows changed in answer.
    record(ChannelStep(row - 1, col, displayOffset()));
}

void ChannelEditing::AfterManyChannelsChanged() {
    emit listChanged();
    for (int row = 2; row <= MaxChannels + 1; ++row)
        emit rowChanged(row);
}

std::optional<QList<ReferenceChange>>
ChannelEditing::changeRows(const DataHistory::StepName& name,
                           const std::function<bool(RadioData&)>& change) {
    const RadioData before = data();
    if (!change(data())) return std::nullopt;
    AfterManyChannelsChanged();
    record(name);
    return changedReferences(before, data());
}

void ChannelEditing::setCurrentRow(int row) {
    if (row == currentRow_) return;
    currentRow_ = row;
    emit currentRowChanged(row);
}

EditorSubWindow::~EditorSubWindow() {
    if (QWidget* content = widget()) {
        content->blockSignals(true);
        for (QObject* part : content->findChildren<QObject*>())
            part->blockSignals(true);
    }
}

void EditorSubWindow::setEditor(QWidget* editor) {
    setWidget(editor);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("EditorScrollArea"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus); // no tab stop of its own
    scroll_->setWidgetResizable(true);
    // The window's layout holds the scroll area in the editor's place; the
    // editor stays the window's widget.
    layout()->removeWidget(editor);
    scroll_->setWidget(editor);
    layout()->addWidget(scroll_);
}

// The frame around the editor's own size, and never less than the least
// size the editor takes (a minimum it sets, or its layout's).
QSize EditorSubWindow::wholeSizeHint() const {
    QSize hint = QMdiSubWindow::sizeHint();
    if (const QWidget* editor = widget(); editor && editor->sizeHint().isValid()) {
        const QSize own = editor->sizeHint();
        hint += own.expandedTo(editor->minimumSize()).expandedTo(editor->minimumSizeHint()) - own;
    }
    return hint;
}

QSize EditorSubWindow::sizeHint() const {
    QSize wanted = wholeSizeHint();
    const QWidget* area = parentWidget();
    if (!area) return wanted;
    const QSize room = area->size();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (wanted.height() > room.height()) wanted.rwidth() += bar;
    if (wanted.width() > room.width()) wanted.rheight() += bar;
    return wanted.boundedTo(room).expandedTo(minimumSizeHint());
}

void CloseEditorWindow(QWidget* editor) {
    for (QWidget* w = editor->parentWidget(); w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
            sub->close();
            return;
        }
    editor->close();
}

QBoxLayout* CloseButtonRow(QWidget* window, const QList<QWidget*>& before) {
    auto* close = new QPushButton(Txt(T::ButtonClose), window);
    close->setObjectName(QStringLiteral("CommandClose"));
    QObject::connect(close, &QPushButton::clicked, window, [window] { CloseEditorWindow(window); });
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QWidget* w : before)
        row->addWidget(w);
    row->addWidget(close);
    return row;
}

QString ChannelListText(int col, int value) {
    if (col == 4 || col == 5) return value == 0 ? Txt(T::None) : ToneText(value);
    const QStringList texts = ChannelListTexts(col);
    return value >= 0 && value < texts.size() ? texts.at(value) : QString();
}

QStringList ChannelListTexts(int col) {
    switch (col) {
    case 2:
        return {Txt(T::Off), QStringLiteral("-"), QStringLiteral("+")};
    case 4:
    case 5: {
        QStringList tones;
        tones.reserve(ToneCount);
        tones << Txt(T::None);
        for (int code = 1; code < ToneCount; ++code)
            tones << ToneText(code);
        return tones;
    }
    case 6:
        return {Txt(T::Low), Txt(T::High)};
    case 7:
        return {Txt(T::Del), Txt(T::Add)};
    case 8:
        return {Txt(T::None), QStringLiteral("DTMF")};
    case 9:
        return {Txt(T::Off), QStringLiteral("BOT"), QStringLiteral("EOT"), Txt(T::Both)};
    case 10:
        return {Txt(T::Narrow), Txt(T::Wide)};
    default:
        return {};
    }
}

} // namespace zelk7m
