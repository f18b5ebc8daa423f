// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch_window.h"

#include "channel_editing.h"

#include "files/program_folder.h"
#include "files/settings_files.h"
#include "lang/texts.h"
#include "model/band.h"
#include "model/text_codecs.h"
#include "model/tone.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <iterator>

namespace zelk7m {

namespace {

// Numbers of the window's texts in the language file (section "CHBatch").
enum Text : int {
    Caption = 10000,
    ChannelsTitle = 10001,
    AllChannels = 10002,
    FromChannel = 10003,
    ToChannel = 10004,
    RemoveOutside = 10005,
    SettingsTitle = 10006,
    FunctionsTitle = 10007,
    ApplyButton = 10008,
    SelectAll = 10009,
    SelectNone = 10010,
    CloseButton = 10011,
    RangeMode = 10012,
    // Function i's label text is FunctionName + i; for example, function 3 uses 11003, and
    // FunctionTip + 3 (13003) is its tooltip.
    FunctionName = 11000, // + the function's number
    Start = 12000,
    Step = 12001,
    MHz = 12002,
    KHz = 12003,
    Use = 12006,
    ToneStep = 12008,
    Places = 12009,
    SameAsDecode = 12010,
    RunningNumber = 12011,
    SameName = 12012,
    NumberFrom = 12013,
    Digits = 12014,
    ByChannel = 12015,
    Consecutive = 12016,
    FunctionTip = 13000, // + the function's number
    RangeTip = 13100,
    RemoveTip = 13101,
    ApplyTip = 13102,
    FunctionsTip = 13103,
    UseTip = 13104,
    ToneStepTip = 13105,
    RunningNumberTip = 13106,
    SameNameTip = 13107,
    ByChannelTip = 13108,
    ConsecutiveTip = 13109,
    DigitsTip = 13110,
    SameAsDecodeTip = 13111,
    TxStartTip = 13112,
    DirectionTip = 13113,
    NumberFromTip = 13114,
    // Consecutive list texts read by initShowList: power 15030-15031, signalling 15032-15033, PTT
    // ID 15034-15037, spacing 15038-15039, busy lock-out 15040-15042 and relation 15043-15044,
    // which ends just before ListToneNone.
    ListLow = 15030, // list texts: power, signalling, PTT ID, spacing, busy lock-out, relation
    ListToneNone = 15045,
    ListAutodialOff = 15046,
    OffsetOff = 15047,
    OffsetMinus = 15048,
    OffsetPlus = 15049,
    Up = 15050,
    Down = 15051,
    ShowFunctions = 29005,
    ShowSettings = 29006,
};

QString l(int id) {
    return getLangText(id);
}

// The list texts by their first number and count (index = stored value).
QStringList listTexts(int first, int count) {
    // Reads `count` texts from consecutive numbers, so a list's index equals the value it stands
    // for.
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << l(first + i);
    return texts;
}

// Option groups: range, RX direction, TX rule, TX direction, offset
// direction, name mode, numbering, decode and encode direction.
enum Group {
    // Positions in groups_; the constructor creates one QButtonGroup at each position before any
    // radio button is made.
    RangeGroup,
    RxDir,
    TxRule,
    TxDir,
    OffsetDir,
    NameMode,
    Numbering,
    DecodeDir,
    EncodeDir
};

using F = BatchFunction;
int index(F f) {
    return int(f);
}

// The functions' names. A function's list or check box and the label of its
// row are named after it.
constexpr std::pair<F, const char*> kFunctionNames[] = {
    {F::RxFrequency, "rxFrequency"},
    {F::TxFrequency, "txFrequency"},
    {F::Offset, "offset"},
    {F::DecodeTone, "decodeTone"},
    {F::EncodeTone, "encodeTone"},
    {F::TxPower, "txPower"},
    {F::OptSignal, "optionSignaling"},
    {F::PttId, "pttId"},
    {F::Spacing, "spacing"},
    {F::BusyLockout, "busyLockout"},
    {F::SignalRelation, "signalingRelation"},
    {F::AutodialMemory, "autodialMemory"},
    {F::Whisper, "whisper"},
    {F::ToneEncryption, "toneEncryption"},
    {F::ScanAdd, "scanAdd"},
    {F::Compander, "compander"},
    {F::TalkAround, "talkAround"},
    {F::Reverse, "reverse"},
    {F::ChannelName, "channelName"},
    {F::TxStop, "txStop"},
    {F::IdCode, "idCode"},
};
// Makes sure that every batch function has exactly one entry in kFunctionNames.
static_assert(std::size(kFunctionNames) == kBatchFunctionCount);

// Searches kFunctionNames linearly. A function that is not listed gets an empty name.
QString nameOf(F f) {
    for (const auto& [function, name] : kFunctionNames)
        if (function == f) return QString::fromLatin1(name);
    return {};
}
QString nameOf(int function) {
    return nameOf(F(function));
}
// The name of a function's switch in the function panel: "showRxFrequency".
QString switchNameOf(int function) {
    const QString name = nameOf(function);
    // Capitalizes the first letter and adds the prefix: "rxFrequency" becomes "showRxFrequency".
    return QStringLiteral("show") + name.front().toUpper() + name.mid(1);
}

// Copy, paste and cut, in whatever key sequence the platform binds them to; eventFilter swallows
// them in line edits.
bool isClipboardKey(const QKeyEvent* key) {
    return key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) ||
           key->matches(QKeySequence::Cut);
}

// The offset in MHz put into the offset box, chosen by bandIndex(): 1 gives "1.6", 2 gives "5",
// and any other band gives "0.6".
QString defaultOffset(int band) {
    switch (band) {
    case 1:
        return QStringLiteral("1.6");
    case 2:
        return QStringLiteral("5");
    default:
        return QStringLiteral("0.6");
    }
}
} // namespace

// The function switches are read from BatchFun.ini only when the state does not already hold
// kBatchFunctionCount of them, so switches already loaded are kept. The button groups must exist
// before any build step, because radio() adds buttons to them.
BatchEditWindow::BatchEditWindow(ChannelEditing& editing, Tell tell, Ask ask, QWidget* parent)
    : QWidget(parent), editing_(editing), tell_(std::move(tell)), ask_(std::move(ask)) {
    setWindowTitle(l(Caption));
    AppState& state = editing_.state();
    if (state.batchFunctions.size() != kBatchFunctionCount)
        state.batchFunctions = loadBatchFunctions(programPath(QStringLiteral("BatchFun.ini")));
    for (auto*& group : groups_)
        group = new QButtonGroup(this);

    buildRange();
    // panels_ must exist before buildSettings and buildFunctions. They add their frames in that
    // order, so index 0 is the settings and index 1 the functions, which showFunctionPanel relies
    // on.
    panels_ = new QStackedWidget(this);
    panels_->setObjectName(QStringLiteral("Panels"));
    buildSettings();
    buildFunctions();

    auto* applyButton = new QPushButton(l(ApplyButton), this);
    applyButton->setObjectName(QStringLiteral("CommandApply"));
    applyButton->setToolTip(l(ApplyTip));
    functionButton_ = new QPushButton(this);
    functionButton_->setObjectName(QStringLiteral("CommandFun"));
    functionButton_->setToolTip(l(FunctionsTip));
    // If a child button named "CommandClose" exists and the language file has a close text, that
    // text replaces its label.
    QBoxLayout* buttons = closeButtonRow(this, {applyButton, functionButton_});
    if (auto* close = findChild<QPushButton*>(QStringLiteral("CommandClose")))
        if (!l(CloseButton).isEmpty()) close->setText(l(CloseButton));

    auto* layout = new QVBoxLayout(this);
    // The range frame is found by the object name buildRange gave it.
    layout->addWidget(findChild<QGroupBox*>(QStringLiteral("FrameRange")));
    layout->addWidget(panels_, 1);
    layout->addLayout(buttons);

    connect(applyButton, &QPushButton::clicked, this, &BatchEditWindow::apply);
    // Switches between the two panels: from the settings (index 0) to the functions, and back.
    connect(functionButton_, &QPushButton::clicked, this,
            [this] { showFunctionPanel(panels_->currentIndex() == 0); });
    // The lists are filled before setShowData picks their entries, and showBatchFun comes after
    // both so that the grids are packed from the switches.
    initShowList();
    setShowData();
    showBatchFun();
    showFunctionPanel(false);
}

// ---- Building ----------------------------------------------------------------

QLineEdit* BatchEditWindow::box(int index, const QString& name, const QString& pattern,
                                int maxLength) {
    // Every value box is stored in values_[index], where settings() and setShowData read it. With
    // no context menu, and with the event filter swallowing the clipboard keys, text can only be
    // typed, and the validator checks it.
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    edit->setMaxLength(maxLength);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->installEventFilter(this);
    values_[index] = edit;
    return edit;
}

// The id is the value checkedId() returns for the group, which settings() reads.
QRadioButton* BatchEditWindow::radio(const QString& name, int text, QButtonGroup* group, int id) {
    auto* button = new QRadioButton(l(text), this);
    button->setObjectName(name);
    group->addButton(button, id);
    return button;
}

QRadioButton* BatchEditWindow::option(const QString& name) const {
    return findChild<QRadioButton*>(name);
}

// Stored in lists_[index]. The filter makes Enter move to the next field in lists too.
QComboBox* BatchEditWindow::makeList(int index, const QString& name) {
    auto* list = new QComboBox(this);
    list->setObjectName(name);
    list->installEventFilter(this);
    lists_[index] = list;
    return list;
}

QCheckBox* BatchEditWindow::makeCheck(const QString& name, int text) {
    auto* check = new QCheckBox(l(text), this);
    check->setObjectName(name);
    return check;
}

void BatchEditWindow::buildRange() {
    auto* frame = new QGroupBox(l(ChannelsTitle), this);
    frame->setObjectName(QStringLiteral("FrameRange"));
    // Range ids: 0 is all channels, 1 is a channel range; settings() and applyRangeMode test for
    // 1.
    QRadioButton* all = radio(QStringLiteral("allChannels"), AllChannels, groups_[RangeGroup], 0);
    QRadioButton* range = radio(QStringLiteral("channelRange"), RangeMode, groups_[RangeGroup], 1);
    // The range starts at channels 1 to 128; the validator allows up to three digits.
    first_ = new QLineEdit(QStringLiteral("1"), this);
    first_->setObjectName(QStringLiteral("firstChannel"));
    last_ = new QLineEdit(QStringLiteral("128"), this);
    last_->setObjectName(QStringLiteral("lastChannel"));
    auto* fromLabel = new QLabel(l(FromChannel), this);
    fromLabel->setObjectName(QStringLiteral("firstChannelLabel"));
    fromLabel->setBuddy(first_);
    auto* toLabel = new QLabel(l(ToChannel), this);
    toLabel->setObjectName(QStringLiteral("lastChannelLabel"));
    toLabel->setBuddy(last_);
    for (QLineEdit* edit : {first_, last_}) {
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{0,3}")), edit));
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        edit->setToolTip(l(RangeTip));
        // Wide enough for five zeros plus 12 pixels.
        edit->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
        edit->installEventFilter(this);
        // While typing: above 128 becomes 128, below 1 becomes 1.
        connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& typed) {
            const QString limited = limitChannelText(typed);
            // The text is reset only when the limit changed it, so ordinary typing keeps its
            // cursor.
            if (limited != typed) edit->setText(limited);
        });
    }
    removeOutside_ = makeCheck(QStringLiteral("removeOutsideRange"), RemoveOutside);
    removeOutside_->setToolTip(l(RemoveTip));
    auto* layout = new QHBoxLayout(frame);
    layout->addWidget(all);
    layout->addSpacing(12);
    layout->addWidget(range);
    layout->addWidget(fromLabel);
    layout->addWidget(first_);
    layout->addWidget(toLabel);
    layout->addWidget(last_);
    layout->addSpacing(12);
    layout->addWidget(removeOutside_);
    layout->addStretch();
    all->setChecked(true);
    // The range fields follow each click on a range button. The call below disables them at the
    // start, since "all channels" is checked.
    connect(groups_[RangeGroup], &QButtonGroup::idClicked, this, &BatchEditWindow::applyRangeMode);
    applyRangeMode();
}

void BatchEditWindow::applyRangeMode() {
    const bool range = groups_[RangeGroup]->checkedId() == 1;
    for (QWidget* w : {static_cast<QWidget*>(first_), static_cast<QWidget*>(last_),
                       static_cast<QWidget*>(removeOutside_)})
        w->setEnabled(range);
}

// A function's row: its name as the label of the first field, and the
// controls; hidden together when the function is switched off. A row of
// several controls holds its name too, before them, so that the name (not a
// part's word such as "Start" or a unit) is what a screen reader calls the
// first field.
void BatchEditWindow::addRow(int function, QWidget* field, const QList<QLayout*>& lines) {
    // rowLabels_[function] and rows_[function] are what showBatchFun shows or hides. rows_ holds
    // the field itself for a row without lines, or otherwise the wrapper widget that holds the
    // label and the lines.
    auto* label = new QLabel(l(FunctionName + function), this);
    label->setObjectName(nameOf(function) + QStringLiteral("Label"));
    label->setBuddy(field);
    label->setToolTip(l(FunctionTip + function));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rowLabels_[function] = label;
    rows_[function] = field;
    if (!lines.isEmpty()) {
        auto* row = new QWidget(this);
        auto* grid = new QGridLayout(row);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->addWidget(label, 0, 0);
        for (int i = 0; i < lines.size(); ++i)
            grid->addLayout(lines[i], i, 1);
        grid->setColumnStretch(1, 1);
        label->lower(); // the first label of the row's controls
        rows_[function] = row;
    }
    // The tooltip is set on whatever rows_ holds, so it covers the whole row.
    rows_[function]->setToolTip(l(FunctionTip + function));
}

namespace {
// Frequencies in MHz: up to four whole digits and five decimals, which is the ten characters of
// "0000.00000". Steps in kHz: up to five whole digits and three decimals. Offsets: up to three
// whole digits and five decimals.
const QString kFrequencyPattern = QStringLiteral("[0-9]{0,4}(\\.[0-9]{0,5})?");
const QString kStepKHzPattern = QStringLiteral("[0-9]{0,5}(\\.[0-9]{0,3})?");
const QString kOffsetPattern = QStringLiteral("[0-9]{0,3}(\\.[0-9]{0,5})?");

// The lists with one value for every channel: function and list number.
constexpr std::pair<F, int> kListRows[] = {
    {F::TxPower, 2},     {F::OptSignal, 3},      {F::PttId, 4},         {F::Spacing, 5},
    {F::BusyLockout, 6}, {F::SignalRelation, 7}, {F::AutodialMemory, 8}};
// The on/off settings: function and switch number.
constexpr std::pair<F, int> kCheckRows[] = {
    {F::ScanAdd, 0}, {F::TalkAround, 3},     {F::Reverse, 4},  {F::TxStop, 2},
    {F::Whisper, 1}, {F::ToneEncryption, 5}, {F::Compander, 6}};
// The functions of a row each, above the lists and switches.
constexpr F kTopFunctions[] = {F::RxFrequency, F::TxFrequency, F::Offset, F::DecodeTone,
                               F::EncodeTone,  F::ChannelName, F::IdCode};

// A line of a row's controls: widgets and small labels.
QHBoxLayout* controlLine(std::initializer_list<QWidget*> widgets) {
    // A horizontal line without margins, ending in a stretch so the controls stay on the left.
    auto* h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    for (QWidget* x : widgets)
        h->addWidget(x);
    h->addStretch();
    return h;
}
} // namespace

// Named after its buddy: the label of "rxStart" is "rxStartLabel".
QLabel* BatchEditWindow::partLabel(int text, QWidget* buddy) {
    auto* label = new QLabel(l(text), this);
    label->setObjectName(buddy->objectName() + QStringLiteral("Label"));
    label->setBuddy(buddy);
    return label;
}

QLabel* BatchEditWindow::unitLabel(int text, QWidget* buddy) {
    QLabel* label = partLabel(text, buddy);
    // Renamed so that a box's unit label ("rxStartUnitLabel") and its part label ("rxStartLabel")
    // keep different names.
    label->setObjectName(buddy->objectName() + QStringLiteral("UnitLabel"));
    return label;
}

// The width of the sample text plus 14 pixels for the frame.
int BatchEditWindow::boxWidth(const QString& sample) const {
    return fontMetrics().horizontalAdvance(sample) + 14;
}

// Every row must be built before packSettings, which reads rowLabels_ and rows_. The list rows are
// made here, each list named after its function.
void BatchEditWindow::buildSettings() {
    auto* frame = new QGroupBox(l(SettingsTitle), panels_);
    frame->setObjectName(QStringLiteral("channelSettings"));
    buildFrequencyRows();
    buildToneRows();
    buildNameRow();
    buildIdCodeRow();
    for (const auto& [function, list] : kListRows)
        addRow(index(function), makeList(list, nameOf(function)));
    buildSwitchRows();
    packSettings(frame);
    panels_->addWidget(frame);
}

// Receive frequency: start, step, direction; transmit frequency: its own
// start and step, or the offset below.
void BatchEditWindow::buildFrequencyRows() {
    // The values_ indices are 0 receive start, 1 receive step, 2 transmit start, 3 transmit step,
    // 4 offset, 5 and 6 tone places, 7 name, 8 number start, 9 digits, and 10 ID code.
    QLineEdit* rxStart = box(0, QStringLiteral("rxStart"), kFrequencyPattern, 10);
    QLineEdit* rxStep = box(1, QStringLiteral("rxStep"), kStepKHzPattern, 9);
    addRow(index(F::RxFrequency), rxStart,
           {controlLine({partLabel(Start, rxStart), rxStart, unitLabel(MHz, rxStart),
                         partLabel(Step, rxStep), rxStep, unitLabel(KHz, rxStep),
                         radio(QStringLiteral("rxUp"), Up, groups_[RxDir], 0),
                         radio(QStringLiteral("rxDown"), Down, groups_[RxDir], 1)})});

    // The TxRule group spans two rows, with "use" (id 0) in the transmit frequency row and "use"
    // (id 1) in the offset row, so only one of the two transmit rules can be chosen.
    QRadioButton* useTx = radio(QStringLiteral("useTxFrequency"), Use, groups_[TxRule], 0);
    QLineEdit* txStart = box(2, QStringLiteral("txStart"), kFrequencyPattern, 10);
    txStart->setToolTip(l(TxStartTip));
    QLineEdit* txStep = box(3, QStringLiteral("txStep"), kStepKHzPattern, 9);
    addRow(index(F::TxFrequency), txStart,
           {controlLine({useTx, partLabel(Start, txStart), txStart, unitLabel(MHz, txStart),
                         partLabel(Step, txStep), txStep, unitLabel(KHz, txStep),
                         radio(QStringLiteral("txUp"), Up, groups_[TxDir], 0),
                         radio(QStringLiteral("txDown"), Down, groups_[TxDir], 1)})});
    QRadioButton* useOffset = radio(QStringLiteral("useOffset"), Use, groups_[TxRule], 1);
    QLineEdit* offsetBox = box(4, nameOf(F::Offset), kOffsetPattern, 9);
    // The offset direction ids are the stored duplex values (0 off, 1 minus, 2 plus). settings()
    // reads checkedId() as offsetDuplex, and setShowData checks button(defaults.offsetDuplex).
    addRow(index(F::Offset), offsetBox,
           {controlLine({useOffset, offsetBox, unitLabel(MHz, offsetBox),
                         radio(QStringLiteral("offsetPlus"), OffsetPlus, groups_[OffsetDir], 2),
                         radio(QStringLiteral("offsetMinus"), OffsetMinus, groups_[OffsetDir], 1),
                         radio(QStringLiteral("offsetOff"), OffsetOff, groups_[OffsetDir], 0)})});
    for (Group g : {RxDir, TxDir})
        for (QAbstractButton* b : groups_[g]->buttons())
            b->setToolTip(l(DirectionTip));
    for (QAbstractButton* b : groups_[OffsetDir]->buttons())
        b->setToolTip(l(FunctionTip + index(F::Offset)));
    useTx->setToolTip(l(UseTip));
    useOffset->setToolTip(l(UseTip));
    for (QLineEdit* edit : {rxStart, txStart, offsetBox})
        edit->setFixedWidth(boxWidth(QStringLiteral("0000.00000")));
    for (QLineEdit* edit : {rxStep, txStep})
        edit->setFixedWidth(boxWidth(QStringLiteral("000000")));
}

// Tones: a list entry, optionally stepped through the list; the encode tone
// may follow the decode tone.
void BatchEditWindow::buildToneRows() {
    // i = 0 is the decode tone and i = 1 the encode tone. Each uses lists_[i], toneChecks_[i],
    // values_[5 + i] and its own direction group.
    for (int i = 0; i < 2; ++i) {
        const F function = i == 0 ? F::DecodeTone : F::EncodeTone;
        const QString name = nameOf(function); // "decodeTone", "encodeTone"
        QComboBox* tones = makeList(i, name);
        QCheckBox* step = makeCheck(name + QStringLiteral("Step"), ToneStep);
        step->setToolTip(l(ToneStepTip));
        toneChecks_[i] = step;
        QLineEdit* places =
            box(5 + i, name + QStringLiteral("Places"), QStringLiteral("[0-9]{0,3}"), 3);
        places->setToolTip(l(ToneStepTip));
        places->setFixedWidth(boxWidth(QStringLiteral("000")));
        const Group dir = i == 0 ? DecodeDir : EncodeDir;
        QList<QWidget*> widgets = {tones,
                                   step,
                                   places,
                                   unitLabel(Places, places),
                                   radio(name + QStringLiteral("Up"), Up, groups_[dir], 0),
                                   radio(name + QStringLiteral("Down"), Down, groups_[dir], 1)};
        // Only the encode row gets the "same as decode" switch, stored as toneChecks_[2].
        if (i == 1) {
            toneChecks_[2] = makeCheck(QStringLiteral("encodeSameAsDecode"), SameAsDecode);
            toneChecks_[2]->setToolTip(l(SameAsDecodeTip));
            widgets << toneChecks_[2];
        }
        auto* h = new QHBoxLayout;
        h->setContentsMargins(0, 0, 0, 0);
        for (QWidget* w : widgets)
            h->addWidget(w);
        h->addStretch();
        addRow(index(function), tones, {h});
        for (QAbstractButton* b : groups_[dir]->buttons())
            b->setToolTip(l(ToneStepTip));
        // The places box and the direction buttons are usable only while stepping is on.
        connect(step, &QCheckBox::toggled, this, [this, i](bool on) {
            values_[5 + i]->setEnabled(on);
            for (QAbstractButton* b : groups_[i == 0 ? DecodeDir : EncodeDir]->buttons())
                b->setEnabled(on);
        });
    }
    // "Same as decode" disables the encode list and its step switch. The encode places and
    // direction stay usable only when the encode tone is not the same and its step switch is on.
    connect(toneChecks_[2], &QCheckBox::toggled, this, [this](bool same) {
        for (QWidget* w : {static_cast<QWidget*>(lists_[1]), static_cast<QWidget*>(toneChecks_[1])})
            w->setEnabled(!same);
        const bool stepping = !same && toneChecks_[1]->isChecked();
        values_[6]->setEnabled(stepping);
        for (QAbstractButton* b : groups_[EncodeDir]->buttons())
            b->setEnabled(stepping);
    });
}

// Name: text, then a running number or the same name everywhere.
void BatchEditWindow::buildNameRow() {
    // Up to six letters or digits.
    QLineEdit* name = box(7, nameOf(F::ChannelName), QStringLiteral("[0-9A-Za-z]{0,6}"), 6);
    connect(name, &QLineEdit::textEdited, name, [name](const QString& typed) {
        // This runs on textEdited, which setText does not emit, so putting in the capitals does
        // not call it again.
        if (typed == typed.toUpper()) return;
        const int cursor = name->cursorPosition();
        name->setText(typed.toUpper()); // names take capitals
        name->setCursorPosition(cursor);
    });
    QLineEdit* nameStart =
        box(8, QStringLiteral("nameNumberFrom"), QStringLiteral("[0-9]{0,6}"), 6);
    nameStart->setToolTip(l(NumberFromTip));
    QLineEdit* nameDigits = box(9, QStringLiteral("nameDigits"), QStringLiteral("[1-6]?"), 1);
    nameDigits->setToolTip(l(DigitsTip));
    // NameMode: 0 is a running number, 1 the same name. Numbering: 0 numbers by channel, 1 numbers
    // consecutively.
    QRadioButton* numbered =
        radio(QStringLiteral("runningNumber"), RunningNumber, groups_[NameMode], 0);
    numbered->setToolTip(l(RunningNumberTip));
    QRadioButton* same = radio(QStringLiteral("sameName"), SameName, groups_[NameMode], 1);
    same->setToolTip(l(SameNameTip));
    QRadioButton* byChannel =
        radio(QStringLiteral("numberByChannel"), ByChannel, groups_[Numbering], 0);
    byChannel->setToolTip(l(ByChannelTip));
    QRadioButton* consecutive =
        radio(QStringLiteral("numberConsecutive"), Consecutive, groups_[Numbering], 1);
    consecutive->setToolTip(l(ConsecutiveTip));
    addRow(index(F::ChannelName), name,
           {controlLine({name, numbered, same}),
            controlLine({partLabel(NumberFrom, nameStart), nameStart, partLabel(Digits, nameDigits),
                         nameDigits, byChannel, consecutive})});
    // idToggled fires for the button turned off as well as the one turned on, so the state is read
    // from checkedId(). The number fields are usable only with a running number, and then the
    // name's length is limited again.
    connect(groups_[NameMode], &QButtonGroup::idToggled, this, [this](int, bool) {
        const bool numberedName = groups_[NameMode]->checkedId() == 0;
        for (QWidget* w : {static_cast<QWidget*>(values_[8]), static_cast<QWidget*>(values_[9])})
            w->setEnabled(numberedName);
        for (QAbstractButton* b : groups_[Numbering]->buttons())
            b->setEnabled(numberedName);
        limitNameText();
    });
    // A new digit count changes how much of the name fits.
    connect(nameDigits, &QLineEdit::textChanged, this, &BatchEditWindow::limitNameText);
    name->setFixedWidth(boxWidth(QStringLiteral("0000.00000")));
    nameStart->setFixedWidth(boxWidth(QStringLiteral("000000")));
    nameDigits->setFixedWidth(boxWidth(QStringLiteral("000")));
}

// The ID code: three digits with a DTMF decoder of 3 digits, else up to ten.
void BatchEditWindow::buildIdCodeRow() {
    // The box is limited to 3 digits when the DTMF decode type is not 0, otherwise to 10. The
    // limit is set once, when the window is built.
    QLineEdit* idCode = box(10, nameOf(F::IdCode), QStringLiteral("[0-9]*"),
                            editing_.data().dtmf.decodeType != 0 ? 3 : 10);
    addRow(index(F::IdCode), idCode, {controlLine({idCode})});
    idCode->setFixedWidth(boxWidth(QStringLiteral("0000.00000")));
}

void BatchEditWindow::buildSwitchRows() {
    // A switch is its own row in rows_ and gets no label from addRow; showBatchFun allows for the
    // missing label.
    for (const auto& [function, check] : kCheckRows) {
        checks_[check] = makeCheck(nameOf(function), FunctionName + index(function));
        checks_[check]->setToolTip(l(FunctionTip + index(function)));
        rows_[index(function)] = checks_[check];
    }
    // Talk around and reverse exclude each other.
    connect(checks_[3], &QCheckBox::clicked, this, [this](bool on) {
        if (on) checks_[4]->setChecked(false);
    });
    connect(checks_[4], &QCheckBox::clicked, this, [this](bool on) {
        if (on) checks_[3]->setChecked(false);
    });
}

// Frequencies, tones and texts one function a row; below them the lists two
// to a row and the switches four to a row, packed as shown.
void BatchEditWindow::packSettings(QGroupBox* frame) {
    auto* top = new QVBoxLayout;
    // The widest label is the minimum width for all of them, so the top rows' controls start in
    // one column.
    int labelWidth = 0; // the names stand in one column
    for (F f : kTopFunctions)
        labelWidth = std::max(labelWidth, rowLabels_[index(f)]->sizeHint().width());
    for (F f : kTopFunctions) {
        rowLabels_[index(f)]->setMinimumWidth(labelWidth);
        top->addWidget(rows_[index(f)]);
    }
    // In the list grid, columns 0 and 2 hold the labels and columns 1 and 3 the lists, which
    // stretch. The grids stay empty until packShown fills them.
    listGrid_ = new QGridLayout;
    listGrid_->setColumnStretch(1, 1);
    listGrid_->setColumnStretch(3, 1);
    checkGrid_ = new QGridLayout;
    for (const auto& [function, list] : kListRows)
        listFunctions_ << index(function);
    for (const auto& [function, check] : kCheckRows)
        checkFunctions_ << index(function);
    auto* layout = new QVBoxLayout(frame);
    layout->addLayout(top);
    layout->addLayout(listGrid_);
    layout->addLayout(checkGrid_);
    layout->addStretch();
}

void BatchEditWindow::buildFunctions() {
    auto* frame = new QGroupBox(l(FunctionsTitle), panels_);
    frame->setObjectName(QStringLiteral("channelFunctions"));
    auto* grid = new QGridLayout;
    // Seven switches a column: function i is placed at row i % 7, column i / 7, so function 9 goes
    // to row 2, column 1.
    constexpr int kRows = 7;
    for (int i = 0; i < kBatchFunctionCount; ++i) {
        auto* check = makeCheck(switchNameOf(i), FunctionName + i);
        check->setToolTip(l(FunctionTip + i));
        switches_[i] = check;
        grid->addWidget(check, i % kRows, i / kRows);
        // A click saves the switch and shows or hides the function's row at once.
        connect(check, &QCheckBox::clicked, this, [this, i](bool on) { setFunction(i, on); });
    }
    auto* all = new QPushButton(l(SelectAll), frame);
    all->setObjectName(QStringLiteral("CommandSelAll"));
    auto* none = new QPushButton(l(SelectNone), frame);
    none->setObjectName(QStringLiteral("CommandSelNone"));
    connect(all, &QPushButton::clicked, this, [this] { setAllFunctions(true); });
    connect(none, &QPushButton::clicked, this, [this] { setAllFunctions(false); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(frame);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    panels_->addWidget(frame);
}

// ---- Showing -----------------------------------------------------------------

void BatchEditWindow::initShowList() {
    // The first entry is "none", then tone codes 1 to kToneCount - 1, so a list's index is the
    // tone code that settings() passes on.
    for (int i = 0; i < 2; ++i) {
        lists_[i]->addItem(l(ListToneNone));
        for (int code = 1; code < kToneCount; ++code)
            lists_[i]->addItem(toneText(code));
        lists_[i]->setMaxVisibleItems(16);
    }
    lists_[2]->addItems(listTexts(ListLow, 2));      // Low, High
    lists_[3]->addItems(listTexts(ListLow + 2, 2));  // None, DTMF
    lists_[4]->addItems(listTexts(ListLow + 4, 4));  // Off, BOT, EOT, Both
    lists_[5]->addItems(listTexts(ListLow + 8, 2));  // Narrow, Wide
    lists_[6]->addItems(listTexts(ListLow + 10, 3)); // Off, Carrier, Repeater
    lists_[7]->addItems(listTexts(ListLow + 13, 2)); // And, Or
    fillAutodialList();
}

// "Off", then the DTMF autodial memories that hold a code.
void BatchEditWindow::fillAutodialList() {
    // Each entry carries its memory number as data (0 for "Off"). Only memories that hold a code
    // are listed, so an entry's index need not be its memory number, and settings() reads
    // currentData instead.
    lists_[8]->clear();
    lists_[8]->addItem(l(ListAutodialOff), 0);
    const DtmfSettings& dtmf = editing_.data().dtmf;
    for (int k = 1; k <= kAutodialCount; ++k)
        if (!trimAtNul(dtmf.autodial[k - 1].code.view()).isEmpty())
            lists_[8]->addItem(QString::number(k), k);
}

void BatchEditWindow::reloadData() {
    // The chosen memory is kept if it is still listed. findData gives -1 when it is gone, and
    // std::max turns that into "Off": if memory 3 lost its code, the list falls back to "Off".
    const int chosen = lists_[8]->currentData().toInt();
    fillAutodialList();
    lists_[8]->setCurrentIndex(std::max(0, lists_[8]->findData(chosen)));
}

// The values a new channel would get, and a start at the band's lower limit.
void BatchEditWindow::setShowData() {
    const RadioIdentity& identity = editing_.state().workspace.identity;
    const BatchSettings defaults;
    // The receive start is the band's lower limit in MHz.
    values_[0]->setText(QString::fromLatin1(formatMHz(identity.bandLowMHz)));
    values_[1]->setText(defaults.rxStep);
    values_[3]->setText(defaults.txStep);
    values_[4]->setText(defaultOffset(identity.bandIndex()));
    values_[5]->setText(defaults.decode.stepText);
    values_[6]->setText(defaults.encode.stepText);
    values_[7]->setText(defaults.name);
    values_[8]->setText(defaults.nameStart);
    values_[9]->setText(defaults.nameDigits);
    // The ID code is cut to the box's limit of 3 or 10 digits.
    values_[10]->setText(defaults.idCode.left(values_[10]->maxLength()));
    // Button 0 of each of these groups: up, the transmit start and step, a running number,
    // numbering by channel.
    for (Group g : {RxDir, TxRule, TxDir, NameMode, Numbering, DecodeDir, EncodeDir})
        groups_[g]->button(0)->setChecked(true);
    groups_[OffsetDir]->button(defaults.offsetDuplex)->setChecked(true);
    lists_[0]->setCurrentIndex(0);
    lists_[1]->setCurrentIndex(0);
    lists_[2]->setCurrentIndex(defaults.txPower);
    lists_[3]->setCurrentIndex(defaults.optSignal);
    lists_[4]->setCurrentIndex(defaults.pttId);
    lists_[5]->setCurrentIndex(defaults.spacing);
    lists_[6]->setCurrentIndex(defaults.busyLockout);
    lists_[7]->setCurrentIndex(defaults.signalRelation);
    lists_[8]->setCurrentIndex(0);
    checks_[0]->setChecked(defaults.scanAdd);
    for (int i = 0; i < 3; ++i) {
        toneChecks_[i]->setChecked(true); // run the enabling once either way
        toneChecks_[i]->setChecked(false);
    }
}

void BatchEditWindow::showBatchFun() {
    // Besides ticking each switch, this shows or hides the function's row and label.
    const BatchSwitches on = batchSwitchesOf(editing_.state().batchFunctions);
    for (int i = 0; i < kBatchFunctionCount; ++i) {
        // setChecked does not emit clicked, so this does not call setFunction.
        switches_[i]->setChecked(on[i]);
        rows_[i]->setVisible(on[i]);
        if (rowLabels_[i]) rowLabels_[i]->setVisible(on[i]);
    }
    // Shown lists go two to a row, each with its label; shown switches go four to a row, without
    // labels.
    packShown(listGrid_, listFunctions_, 2, true);
    packShown(checkGrid_, checkFunctions_, 4, false);
    // The choice between the two transmit rules matters only when both show.
    const bool both = on[index(F::TxFrequency)] && on[index(F::Offset)];
    // The "use" buttons are shown only when both transmit rows are.
    for (QAbstractButton* b : groups_[TxRule]->buttons())
        b->setVisible(both);
}

// Places the shown functions of a group side by side, `perRow` to a row,
// with their labels in front when they have one.
void BatchEditWindow::packShown(QGridLayout* grid, const QList<int>& functions, int perRow,
                           bool labelled) {
    // Every widget of the group is taken out first, and only the shown ones are put back, one
    // after another. With labels, each takes two columns: the third shown list (k = 2) goes to row
    // 1, with its label in column 0 and the list in column 1.
    const int span = labelled ? 2 : 1;
    int k = 0;
    for (int f : functions) {
        if (labelled) grid->removeWidget(rowLabels_[f]);
        grid->removeWidget(rows_[f]);
        if (rows_[f]->isHidden()) continue;
        const int row = k / perRow, col = (k % perRow) * span;
        if (labelled) grid->addWidget(rowLabels_[f], row, col, Qt::AlignRight);
        grid->addWidget(rows_[f], row, col + span - 1);
        ++k;
    }
}

// With a running number the name box takes only what fits before the
// number in the 6 characters of a name; its tooltip says how much.
void BatchEditWindow::limitNameText() {
    QLineEdit* name = values_[7];
    // With the same name everywhere, the full name length is allowed. With a running number,
    // nameTextLimit gives what is left for the typed text once the number's digits are counted.
    if (groups_[NameMode]->checkedId() != 0) {
        name->setMaxLength(kNameLength);
        name->setToolTip(txt(T::BatchNameTip));
        return;
    }
    const int digits = runningNameDigits(values_[9]->text());
    name->setMaxLength(nameTextLimit(digits));
    name->setToolTip(txt(T::BatchNameLimitTip).arg(nameTextLimit(digits)).arg(digits));
}

void BatchEditWindow::showFunctionPanel(bool functions) {
    // Index 1 is the function panel and 0 the settings. The button then names the panel it would
    // show next.
    panels_->setCurrentIndex(functions ? 1 : 0);
    functionButton_->setText(l(functions ? ShowSettings : ShowFunctions));
}

void BatchEditWindow::setFunction(int i, bool on) {
    // The constructor makes sure the array holds kBatchFunctionCount switches, so index i is
    // inside it. Each change is written to BatchFun.ini at once.
    QByteArray& bytes = editing_.state().batchFunctions;
    bytes[i] = on ? 1 : 0;
    storeFunctions();
    showBatchFun();
}

void BatchEditWindow::setAllFunctions(bool on) {
    // All the switches are set to the same value and saved together, then the rows are packed
    // once.
    editing_.state().batchFunctions = QByteArray(kBatchFunctionCount, on ? 1 : 0);
    storeFunctions();
    showBatchFun();
}

void BatchEditWindow::storeFunctions() {
    writeBatchFunctions(programPath(QStringLiteral("BatchFun.ini")),
                        editing_.state().batchFunctions);
}

// ---- Apply -------------------------------------------------------------------

BatchSettings BatchEditWindow::settings() const {
    BatchSettings s;
    s.on = batchSwitchesOf(editing_.state().batchFunctions);
    // Anything but the range button (id 1) means all channels.
    s.allChannels = groups_[RangeGroup]->checkedId() != 1;
    s.firstText = first_->text();
    s.lastText = last_->text();
    s.removeOutside = removeOutside_->isChecked();
    s.rxStart = values_[0]->text();
    s.rxStep = values_[1]->text();
    s.rxDown = groups_[RxDir]->checkedId() == 1;
    // TxRule id 1 is the "use" button in the offset row.
    s.txRule = groups_[TxRule]->checkedId() == 1 ? BatchSettings::TxRule::Offset
                                                 : BatchSettings::TxRule::StartAndStep;
    s.txStart = values_[2]->text();
    s.txStep = values_[3]->text();
    s.txDown = groups_[TxDir]->checkedId() == 1;
    s.offset = values_[4]->text();
    s.offsetDuplex = groups_[OffsetDir]->checkedId();
    s.decode = {lists_[0]->currentIndex(), toneChecks_[0]->isChecked(), values_[5]->text(),
                groups_[DecodeDir]->checkedId() == 1};
    s.encode = {lists_[1]->currentIndex(), toneChecks_[1]->isChecked(), values_[6]->text(),
                groups_[EncodeDir]->checkedId() == 1};
    s.encodeSameAsDecode = toneChecks_[2]->isChecked();
    s.txPower = lists_[2]->currentIndex();
    s.optSignal = lists_[3]->currentIndex();
    s.pttId = lists_[4]->currentIndex();
    s.spacing = lists_[5]->currentIndex();
    s.busyLockout = lists_[6]->currentIndex();
    s.signalRelation = lists_[7]->currentIndex();
    // The memory number, not the list position, since the list leaves out empty memories.
    s.autodialMemory = lists_[8]->currentData().toInt();
    s.scanAdd = checks_[0]->isChecked();
    s.whisper = checks_[1]->isChecked();
    s.txStop = checks_[2]->isChecked();
    s.talkAround = checks_[3]->isChecked();
    s.reverse = checks_[4]->isChecked();
    s.toneEncryption = checks_[5]->isChecked();
    s.compander = checks_[6]->isChecked();
    s.name = values_[7]->text();
    s.numberedName = groups_[NameMode]->checkedId() == 0;
    s.nameStart = values_[8]->text();
    s.nameDigits = values_[9]->text();
    s.numberByChannel = groups_[Numbering]->checkedId() == 0;
    s.idCode = values_[10]->text();
    return s;
}

BatchResult BatchEditWindow::apply() {
    const BatchSettings s = settings();
    // Channels that the batch would remove need a yes from ask_. With no ask_ set, or a no,
    // nothing changes and an empty result is returned.
    const int removals = batchRemovals(editing_.data(), s);
    if (removals > 0 && !(ask_ && ask_(this, txt(T::BatchDeleteChannels).arg(removals)))) return {};
    // The step object is kept until the function returns, around applyBatch and
    // afterManyChannelsChanged, under the batch menu's name.
    const DataHistory::Group step(editing_.history(), namedStep(T::MenuBatch));
    const AppState& state = editing_.state();
    const BatchResult result = applyBatch(
        editing_.data(),
        FreqLimits::of(state.workspace.identity, editing_.data().options.bandExtension), s);
    editing_.afterManyChannelsChanged();
    // Corrected frequencies are told once, not once per channel.
    if (result.corrected > 0 && tell_) tell_(this, txt(T::FrequencyOutOfRange));
    return result;
}

// Installed on the value boxes, the lists and the range boxes. Clipboard keys are swallowed only
// in line edits, while Enter and Return move focus in any of them. Other events go on to QWidget.
bool BatchEditWindow::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (qobject_cast<QLineEdit*>(object) && isClipboardKey(key)) return true;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild(); // Enter acts as Tab
            return true;
        }
    }
    return QWidget::eventFilter(object, event);
}

} // namespace zelk7m
