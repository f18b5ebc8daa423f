// SPDX-License-Identifier: GPL-3.0-or-later
#include "channel_editing.h"

#include "lang/texts.h"
#include "model/tone.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>

#include <array>

namespace zelk7m {

// warn may be empty; storeCell then shows no warnings.
ChannelEditing::ChannelEditing(AppState& state, std::function<void(const QString&)> warn,
                               QObject* parent)
    : QObject(parent), state_(state), warn_(std::move(warn)) {}

QString ChannelEditing::rxText(int row) const {
    const ChannelRecord* r = recordOfRow(data(), row);
    // "" for a row without a channel; otherwise the frequency text normalized the way the grid
    // shows it.
    return r ? QString::fromLatin1(normalizeFreqText(r->rxFreq.view())) : QString();
}

int ChannelEditing::duplex(int row) const {
    const ChannelRecord* r = recordOfRow(data(), row);
    return r ? r->duplex : 0;
}

QString ChannelEditing::txText(int row) const {
    const ChannelRecord* r = recordOfRow(data(), row);
    if (!r) return {};
    // In the offset display the stored offset is shown; otherwise the TX frequency is worked out
    // from the RX frequency, the offset and the duplex.
    if (displayOffset()) return QString::fromLatin1(normalizeFreqText(r->offsetFreq.view()));
    return QString::fromLatin1(txFreqOf(r->rxFreq.view(), r->offsetFreq.view(), r->duplex));
}

void ChannelEditing::storeCell(int row, ChannelField field, const QString& value) {
    // The limits come from the radio's identity and its band extension option; storeTypedValue
    // checks frequencies against them.
    ChannelStoreContext context{
        data(), FreqLimits::of(state_.workspace.identity, data().options.bandExtension),
        displayOffset()};
    const StoreResult result = storeTypedValue(context, row, field, value);
    // One warning for each frequency the store found out of range.
    for (int i = 0; i < result.rangeMessages && warn_; ++i)
        warn_(txt(T::FrequencyOutOfRange));
    // Sent after every store, changed or not, so every window showing the row redraws it.
    emit rowChanged(row);
    if (result.listChanged) emit listChanged();
    // One step with whatever the other windows changed in answer.
    record(channelStep(row - 1, field, displayOffset()));
}

void ChannelEditing::afterManyChannelsChanged() {
    emit listChanged();
    // Rows 2 to kMaxChannels + 1 are the channels; the VFO row gets no signal here.
    for (int row = 2; row <= kMaxChannels + 1; ++row)
        emit rowChanged(row);
}

std::optional<QList<ReferenceChange>>
ChannelEditing::changeRows(const DataHistory::StepName& name,
                           const std::function<bool(RadioData&)>& change) {
    // The copy taken before the change is compared with the result to find the changed references;
    // when the change is refused nothing is sent or recorded.
    const RadioData before = data();
    if (!change(data())) return std::nullopt;
    afterManyChannelsChanged();
    record(name);
    return changedReferences(before, data());
}

void ChannelEditing::setCurrentRow(int row) {
    // Setting the same row again sends nothing, so windows following the grid do not refill.
    if (row == currentRow_) return;
    currentRow_ = row;
    emit currentRowChanged(row);
}

EditorSubWindow::~EditorSubWindow() {
    if (QWidget* content = widget()) {
        // Runs before the base class destroys the editor: with the editor and every child blocked,
        // a focus-out during teardown reaches no slot and stores nothing.
        content->blockSignals(true);
        for (QObject* part : content->findChildren<QObject*>())
            part->blockSignals(true);
    }
}

void EditorSubWindow::setEditor(QWidget* editor) {
    // setWidget comes first so the editor becomes the window's widget before the scroll area takes
    // it into the layout.
    setWidget(editor);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("EditorScrollArea"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus); // no tab stop of its own
    // The editor is stretched to the scroll area's size and scrolls only when the area is smaller
    // than it.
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
        // Only the growth past the editor's own hint is added: own 300×200 with a minimum hint of
        // 320×180 gives 320×200, adding 20×0.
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
    // Too tall means a vertical bar, which takes width, and too wide takes height for a horizontal
    // bar: wanted 500×900 in an 800×600 area becomes (500 + bar)×600.
    if (wanted.height() > room.height()) wanted.rwidth() += bar;
    if (wanted.width() > room.width()) wanted.rheight() += bar;
    return wanted.boundedTo(room).expandedTo(minimumSizeHint());
}

void closeEditorWindow(QWidget* editor) {
    // Walks up through every parent, since the scroll area and its viewport sit between the editor
    // and its child window.
    for (QWidget* w = editor->parentWidget(); w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
            sub->close();
            return;
        }
    // An editor without a child window is closed on its own.
    editor->close();
}

QBoxLayout* closeButtonRow(QWidget* window, const QList<QWidget*>& before) {
    auto* close = new QPushButton(txt(T::ButtonClose), window);
    close->setObjectName(QStringLiteral("CommandClose"));
    QObject::connect(close, &QPushButton::clicked, window, [window] { closeEditorWindow(window); });
    auto* row = new QHBoxLayout;
    // The stretch keeps the buttons at the right; the `before` widgets come first and Close comes
    // last.
    row->addStretch();
    for (QWidget* w : before)
        row->addWidget(w);
    row->addWidget(close);
    return row;
}

namespace {
// The grid's columns 1 to 10, left to right.
constexpr std::array<ChannelField, 10> kGridColumnFields = {
    ChannelField::RxFrequency, ChannelField::Duplex,     ChannelField::TxFrequency,
    ChannelField::DecodeTone,  ChannelField::EncodeTone, ChannelField::TxPower,
    ChannelField::ScanAdd,     ChannelField::OptSignal,  ChannelField::PttId,
    ChannelField::Spacing};
} // namespace

std::optional<ChannelField> fieldOfGridColumn(int column) {
    // Column 0 and columns past 10 show no field; column 3 gives TxFrequency.
    if (column < 1 || column > int(kGridColumnFields.size())) return std::nullopt;
    return kGridColumnFields[size_t(column - 1)];
}

// The names are used for the dialog's controls and, with "Label" added, for their labels; a value
// not handled gives "".
QString controlNameOf(ChannelField field) {
    switch (field) {
    case ChannelField::RxFrequency:
        return QStringLiteral("rxFrequency");
    case ChannelField::Duplex:
        return QStringLiteral("duplex");
    case ChannelField::TxFrequency:
        return QStringLiteral("txFrequency");
    case ChannelField::DecodeTone:
        return QStringLiteral("decodeTone");
    case ChannelField::EncodeTone:
        return QStringLiteral("encodeTone");
    case ChannelField::TxPower:
        return QStringLiteral("txPower");
    case ChannelField::ScanAdd:
        return QStringLiteral("scanAdd");
    case ChannelField::OptSignal:
        return QStringLiteral("optionSignaling");
    case ChannelField::PttId:
        return QStringLiteral("pttId");
    case ChannelField::Spacing:
        return QStringLiteral("spacing");
    case ChannelField::SignalRelation:
        return QStringLiteral("signalingRelation");
    case ChannelField::BusyLockout:
        return QStringLiteral("busyLockout");
    case ChannelField::AutodialMemory:
        return QStringLiteral("autodialMemory");
    case ChannelField::Reverse:
        return QStringLiteral("reverse");
    case ChannelField::TalkAround:
        return QStringLiteral("talkAround");
    case ChannelField::TxStop:
        return QStringLiteral("txStop");
    case ChannelField::Whisper:
        return QStringLiteral("whisper");
    case ChannelField::ToneEncryption:
        return QStringLiteral("toneEncryption");
    case ChannelField::Compander:
        return QStringLiteral("compander");
    case ChannelField::IdCode:
        return QStringLiteral("idCode");
    case ChannelField::Name:
        return QStringLiteral("channelName");
    }
    return {};
}

QString channelListText(ChannelField field, int value) {
    if (field == ChannelField::DecodeTone || field == ChannelField::EncodeTone)
        return value == 0 ? txt(T::None) : toneText(value);
    const QStringList texts = channelListTexts(field);
    // Outside the list's range, or for a field with no list, the text is "".
    return value >= 0 && value < texts.size() ? texts.at(value) : QString();
}

// The signaling relation, busy lock-out, autodial and the text and check fields have no entries
// here; the dialog fills those lists itself.
QStringList channelListTexts(ChannelField field) {
    switch (field) {
    case ChannelField::Duplex:
        return {txt(T::Off), QStringLiteral("-"), QStringLiteral("+")};
    case ChannelField::DecodeTone:
    case ChannelField::EncodeTone: {
        QStringList tones;
        tones.reserve(kToneCount);
        tones << txt(T::None);
        // The list holds kToneCount entries, and tone code n sits at index n, so the index is the
        // stored code.
        for (int code = 1; code < kToneCount; ++code)
            tones << toneText(code);
        return tones;
    }
    case ChannelField::TxPower:
        return {txt(T::Low), txt(T::High)};
    case ChannelField::ScanAdd:
        return {txt(T::Del), txt(T::Add)};
    case ChannelField::OptSignal:
        return {txt(T::None), QStringLiteral("DTMF")};
    case ChannelField::PttId:
        return {txt(T::Off), QStringLiteral("BOT"), QStringLiteral("EOT"), txt(T::Both)};
    case ChannelField::Spacing:
        return {txt(T::Narrow), txt(T::Wide)};
    default:
        return {};
    }
}

} // namespace zelk7m
