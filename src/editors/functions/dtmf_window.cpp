// SPDX-License-Identifier: GPL-3.0-or-later
#include "dtmf_window.h"

#include "dtmf_rules.h"
#include "function_lists.h"

#include "editors/channels/channel_editing.h"
#include "lang/texts.h"
#include "model/radio_data.h"
#include "model/setting_lists.h"
#include "model/text_codecs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

namespace zelk7m {

namespace {
// By the text lists below, decode type 1 is the one shown as Selective Call and decoding response
// 2 the one shown as Beep Tone & Response; column 0 of the autodial grid holds the memory numbers.
constexpr int kSelectiveCall = 1;
constexpr int kBeepToneAndResponse = 2;
constexpr int kCodeColumn = 1;

// "Off", then 100 to 1000 ms in steps of 50; the stored value is ms / 5.
QStringList digitTimes() {
    // Example: a stored 20 shows as "100".
    return listTexts(kDigitTimeList,
                     [](int v) { return v == 0 ? txt(T::Off) : QString::number(v * 5); });
}

// The lists of the encode and decode tabs, by their place on the tab.
constexpr ValueList kEncodeLists[5] = {kDtmfSpeedList, kDigitTimeList, kDigitTimeList,
                                       kDigitTimeList, kDCodeAssignmentList};
// An index i joins these lists with encode_ and decode_, with the captions in connectStores and
// with the fields in storeEncode and storeDecode, so all of them must keep one order.
constexpr ValueList kDecodeLists[6] = {kDecodeTypeList, kDecodingResponseList,
                                       kAutoAnswerList, kIntervalCharacterList,
                                       kGroupCodeList,  kAutoResetTimerList};

// A DTMF character by its value: "0" to "9", "A" to "D", "*", "#".
QString dtmfCharacter(int value) {
    // value & 15 keeps the index inside the 16 characters.
    return QString(QLatin1Char("0123456789ABCD*#"[value & 15]));
}

// The grid shows a memory through dtmfToDisplay, while the code boxes show the stored form.
QString displayOf(const DtmfCode& code) {
    return QString::fromLatin1(dtmfToDisplay(trimmedView(code.code.view())));
}

// The editor of an autodial memory cell: DTMF characters only, "*" and "#"
// as typed; every change is stored at once. Enter moves to the next memory.
class AutodialDelegate : public QStyledItemDelegate {
  public:
    // The delegate knows nothing of the window: store_ takes a row and its text at each edit, and
    // moveOn_ takes the row left by Enter, or -1 for Tab.
    AutodialDelegate(std::function<void(int, const QString&)> store,
                     std::function<void(int)> moveOn, QObject* parent)
        : QStyledItemDelegate(parent), store_(std::move(store)), moveOn_(std::move(moveOn)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("autodialCode"));
        edit->setAccessibleName(txt(T::AutodialMemory)); // a cell has no label beside it
        edit->setAlignment(Qt::AlignCenter);
        // With false, "*" and "#" show as typed, and a typed "E" or "F" becomes them.
        edit->setValidator(new DtmfCodeValidator(false, edit));
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        const int row = index.row();
        // The row travels with the box so that eventFilter can tell moveOn_ which memory was left.
        edit->setProperty("row", row);
        // textEdited comes only from typing, not from setText, so filling the box stores nothing.
        connect(edit, &QLineEdit::textEdited, edit,
                [store = store_, row](const QString& text) { store(row, text); });
        return edit;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* edit = static_cast<QLineEdit*>(editor);
        edit->setText(index.data().toString());
        // The text is selected so that the first key typed replaces the code.
        edit->selectAll();
    }
    // Each change is stored as typed; the cell takes the editor's text, which
    // is the stored code as the grid shows it.
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        model->setData(index, static_cast<QLineEdit*>(editor)->text());
    }

  protected:
    // QStyledItemDelegate filters its editors' events. Copy, paste and cut never reach the box.
    // Enter commits and closes the box before moving, so the cell holds the text before the next
    // memory opens; Tab passes -1 so that the grid is left.
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* edit = qobject_cast<QLineEdit*>(object);
        if (edit && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) ||
                key->matches(QKeySequence::Cut))
                return true;
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                key->key() == Qt::Key_Tab) {
                const int row = edit->property("row").toInt();
                emit commitData(edit);
                emit closeEditor(edit, NoHint);
                moveOn_(key->key() == Qt::Key_Tab ? -1 : row);
                return true;
            }
        }
        // Other keys, such as Escape, keep the delegate's usual handling.
        return QStyledItemDelegate::eventFilter(object, event);
    }

  private:
    std::function<void(int, const QString&)> store_;
    std::function<void(int)> moveOn_;
};
} // namespace

// The tabs fill encode_, decode_, codes_ and grid_, which showValues needs; its stores at opening
// make no step here.
DtmfWindow::DtmfWindow(ChannelEditing& editing, QWidget* parent) : QWidget(parent), editing_(editing) {
    setWindowTitle(txt(T::Dtmf));
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("dtmfTabs"));
    tabs_->addTab(buildEncodeTab(), txt(T::EncodeTab));
    tabs_->addTab(buildDecodeTab(), txt(T::DecodeTab));
    tabs_->addTab(buildAutodialTab(), txt(T::AutodialMemory));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(closeButtonRow(this));
    new EditorKeys(this);
    showValues();
    connectStores();
}

// Each call reaches the data through editing_ rather than keeping its own pointer.
DtmfSettings& DtmfWindow::dtmf() const {
    return editing_.data().dtmf;
}

QWidget* DtmfWindow::buildEncodeTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("EncodeTab"));
    QFormLayout* form = newForm();
    // The speed list shows each value times 50.
    encode_[0] = addList(form, QStringLiteral("dtmfSpeed"), txt(T::DtmfSpeed),
                         listTexts(kDtmfSpeedList, [](int n) { return QString::number(n * 50); }));
    encode_[1] =
        addList(form, QStringLiteral("firstDigitTime"), txt(T::FirstDigitTime), digitTimes());
    encode_[2] =
        addList(form, QStringLiteral("firstDigitDelay"), txt(T::FirstDigitDelay), digitTimes());
    encode_[3] = addList(form, QStringLiteral("starHashTone"), txt(T::StarHashTone), digitTimes());
    // Value 0 is the D code; any other value k shows as k followed by the seconds text.
    encode_[4] = addList(form, QStringLiteral("dCodeAssignment"), txt(T::DCodeAssignment),
                         listTexts(kDCodeAssignmentList, [](int k) {
                             return k == 0 ? txt(T::DCode) : QString::number(k) + txt(T::Seconds);
                         }));
    sideTone_ = new QCheckBox(txt(T::SideTone));
    sideTone_->setObjectName(QStringLiteral("sideTone"));
    // An empty label puts the side tone box under the lists.
    form->addRow(QString(), sideTone_);
    // codes_ 0 and 1 sit here and 2 and 3 on the decode tab, in the order of the fields in
    // connectStores.
    addCodeBox(form, 0, QStringLiteral("botCode"), txt(T::BotCode));
    addCodeBox(form, 1, QStringLiteral("eotCode"), txt(T::EotCode));
    page->setLayout(form);
    return page;
}

QWidget* DtmfWindow::buildDecodeTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("DecodeTab"));
    QFormLayout* form = newForm();
    const auto texts = [](std::initializer_list<T> ids) {
        // Each value indexes the caption list, so value 0 takes the first caption.
        return [list = QList<T>(ids)](int v) { return txt(list.at(v)); };
    };
    decode_[0] = addList(form, QStringLiteral("decodeType"), txt(T::DecodeType),
                         listTexts(kDecodeTypeList, texts({T::CodeSquelch, T::SelectiveCall})));
    decode_[1] = addList(
        form, QStringLiteral("decodingResponse"), txt(T::DecodingResponse),
        listTexts(kDecodingResponseList, texts({T::Off, T::BeepTone, T::BeepToneAndResponse})));
    decode_[2] =
        addList(form, QStringLiteral("autoAnswer"), txt(T::AutoAnswer),
                listTexts(kAutoAnswerList, texts({T::AnswerBeep, T::IdCode, T::AutoAnswerCode})));
    decode_[3] = addList(form, QStringLiteral("intervalCharacter"), txt(T::IntervalCharacter),
                         listTexts(kIntervalCharacterList, dtmfCharacter));
    decode_[4] = addList(
        form, QStringLiteral("groupCode"), txt(T::GroupCode),
        listTexts(kGroupCodeList, [](int v) { return v == 0 ? txt(T::Off) : dtmfCharacter(v); }));
    decode_[5] = addList(form, QStringLiteral("autoResetTimer"), txt(T::AutoResetTimer),
                         listTexts(kAutoResetTimerList, [](int v) {
                             return v == 0 ? txt(T::Off) : QString::number(v);
                         }));
    addCodeBox(form, 2, QStringLiteral("stunCode"), txt(T::RemotelyStun));
    addCodeBox(form, 3, QStringLiteral("killCode"), txt(T::RemotelyKill));
    page->setLayout(form);
    return page;
}

// A code box: shows and takes the stored form ("E" for "*", "F" for "#").
QLineEdit* DtmfWindow::addCodeBox(QFormLayout* form, int i, const QString& name,
                                  const QString& caption) {
    auto* box = new QLineEdit;
    box->setObjectName(name);
    box->setValidator(new DtmfCodeValidator(true, box));
    // There is room for 18 eights: the 16 digits and a margin.
    box->setMinimumWidth(
        box->fontMetrics().horizontalAdvance(QString(kDtmfCodeMax + 2, QLatin1Char('8'))));
    auto* label = new QLabel(caption);
    label->setObjectName(name + QStringLiteral("Label"));
    label->setBuddy(box);
    form->addRow(label, box);
    codes_[i] = box;
    return box;
}

QWidget* DtmfWindow::buildAutodialTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("AutodialTab"));
    grid_ = new QTableWidget(kAutodialCount, 2, page);
    grid_->setObjectName(QStringLiteral("autodialMemories"));
    grid_->setHorizontalHeaderLabels({txt(T::AutodialNo), txt(T::AutodialMemory)});
    grid_->verticalHeader()->hide();
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab is not a cell move; an open box hands Tab to moveFromGrid, which leaves the grid.
    grid_->setTabKeyNavigation(false);
    // CurrentChanged opens the box of any cell made current, so the moves of moveFromGrid start
    // typing at once.
    grid_->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                           QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    for (int row = 0; row < kAutodialCount; ++row) {
        auto* number = new QTableWidgetItem(QString::number(row + 1));
        // There is no editable flag, so memory numbers cannot be typed over.
        number->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        number->setTextAlignment(Qt::AlignCenter);
        grid_->setItem(row, 0, number);
        auto* code = new QTableWidgetItem;
        code->setTextAlignment(Qt::AlignCenter);
        grid_->setItem(row, kCodeColumn, code);
    }
    // Each edit goes to storeAutodial and each Enter or Tab goes to moveFromGrid.
    grid_->setItemDelegateForColumn(
        kCodeColumn,
        new AutodialDelegate([this](int row, const QString& text) { storeAutodial(row, text); },
                             [this](int row) { moveFromGrid(row); }, grid_));
    QHeaderView* header = grid_->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(kCodeColumn, QHeaderView::Stretch);
    header->setMinimumSectionSize(fontMetrics().horizontalAdvance(QStringLiteral("0000")));
    const int codeWidth =
        fontMetrics().horizontalAdvance(QString(kDtmfCodeMax + 4, QLatin1Char('8')));
    // Wide enough for the number column and 20 eights of code, and high enough to show every
    // memory without scrolling.
    grid_->setMinimumWidth(header->sectionSizeHint(0) + codeWidth + 2 * grid_->frameWidth());
    grid_->setMinimumHeight(header->sizeHint().height() +
                            kAutodialCount * grid_->verticalHeader()->defaultSectionSize() +
                            2 * grid_->frameWidth());
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(grid_);
    return page;
}

void DtmfWindow::connectStores() {
    const T encodeCaptions[5] = {T::DtmfSpeed, T::FirstDigitTime, T::FirstDigitDelay,
                                 T::StarHashTone, T::DCodeAssignment};
    for (int i = 0; i < 5; ++i)
        connect(encode_[i], &QComboBox::activated, this, [this, i, caption = encodeCaptions[i]] {
            storeEncode(i);
            record(caption);
        });
    // clicked comes only from the user; the box's state is stored as 1 or 0.
    connect(sideTone_, &QCheckBox::clicked, this, [this](bool on) {
        dtmf().sideTone = on ? 1 : 0;
        record(T::SideTone);
    });
    const T decodeCaptions[6] = {T::DecodeType,        T::DecodingResponse, T::AutoAnswer,
                                 T::IntervalCharacter, T::GroupCode,        T::AutoResetTimer};
    for (int i = 0; i < 6; ++i)
        connect(decode_[i], &QComboBox::activated, this, [this, i, caption = decodeCaptions[i]] {
            storeDecode(i);
            // The decode type also sets the channels' ID-code limits, and the decoding response
            // may reset auto answer; both happen before record(), so each choice is one step.
            if (i == 0) applyDecodeType(true);
            if (i == 1) applyDecodingResponse();
            record(caption);
        });
    // A code is stored at every character; the characters typed one after
    // another into a box are one step.
    DtmfCode* fields[4] = {&dtmf().bot, &dtmf().eot, &dtmf().stun, &dtmf().kill};
    // Box i stores into fields[i] and is named by codeCaptions[i], in the order codes_ was filled.
    const T codeCaptions[4] = {T::BotCode, T::EotCode, T::RemotelyStun, T::RemotelyKill};
    for (int i = 0; i < 4; ++i)
        connect(codes_[i], &QLineEdit::textEdited, this,
                [this, i, field = fields[i], caption = codeCaptions[i]](const QString& text) {
                    storeDtmfCode(*field, text);
                    // Each box has its own key, so characters typed in one box merge, and moving
                    // to another box starts a new step.
                    record(caption, QStringLiteral("DTMF code %1").arg(i));
                });
}

void DtmfWindow::record(T field, const QString& typingKey) {
    // Every DTMF step is named by the window and the field's caption.
    editing_.record(fieldStep(T::Dtmf, field), typingKey);
}

void DtmfWindow::reloadData() {
    // The box of a memory being typed (always the current cell) closes
    // without storing, so the memory shows as the data now has it.
    static_cast<QAbstractItemView*>(grid_)->closePersistentEditor(grid_->currentIndex());
    // onlyShowing_ turns storeEncode, storeDecode and the side tone store into no-ops, so
    // re-showing data puts nothing back into it.
    onlyShowing_ = true;
    showValues();
    onlyShowing_ = false;
}

// Shows every value and stores the entry shown, so a value outside its list
// becomes that entry's value. The channels' ID codes stay as they are.
void DtmfWindow::showValues() {
    const DtmfSettings& d = dtmf();
    const qint16 encodeValues[5] = {d.dtmfSpeed, d.firstDigitTime, d.firstDigitDelay,
                                    d.starHashTone, d.dCodeAssignment};
    for (int i = 0; i < 5; ++i)
        showValue(encode_[i], kEncodeLists[i], encodeValues[i]);
    for (int i = 0; i < 5; ++i)
        storeEncode(i);
    sideTone_->setChecked(d.sideTone != 0);
    // The side tone is stored as 1 or 0, so any other nonzero stored value becomes 1.
    if (!onlyShowing_) dtmf().sideTone = sideTone_->isChecked() ? 1 : 0;

    const qint16 decodeValues[6] = {d.decodeType,        d.decodingResponse, d.autoAnswer,
                                    d.intervalCharacter, d.groupCode,        d.autoResetTimer};
    for (int i = 0; i < 6; ++i)
        showValue(decode_[i], kDecodeLists[i], decodeValues[i]);
    for (int i = 0; i < 6; ++i)
        storeDecode(i);
    applyDecodeType(false);
    // When the response does not answer, auto answer is shown as its first entry and stored,
    // unless onlyShowing_ is set.
    applyDecodingResponse();

    for (int i = 0; i < 4; ++i) {
        const DtmfCode* code[4] = {&d.bot, &d.eot, &d.stun, &d.kill};
        codes_[i]->setText(QString::fromLatin1(trimmedView(code[i]->code.view())));
    }
    for (int row = 0; row < kAutodialCount; ++row)
        grid_->item(row, kCodeColumn)->setText(displayOf(d.autodial[row]));
}

void DtmfWindow::storeEncode(int i) {
    if (onlyShowing_) return;
    DtmfSettings& d = dtmf();
    // chosenValue maps the shown entry back to a stored value through the same list.
    qint16* fields[5] = {&d.dtmfSpeed, &d.firstDigitTime, &d.firstDigitDelay, &d.starHashTone,
                         &d.dCodeAssignment};
    *fields[i] = qint16(chosenValue(encode_[i], kEncodeLists[i]));
}

void DtmfWindow::storeDecode(int i) {
    if (onlyShowing_) return;
    DtmfSettings& d = dtmf();
    qint16* fields[6] = {&d.decodeType,        &d.decodingResponse, &d.autoAnswer,
                         &d.intervalCharacter, &d.groupCode,        &d.autoResetTimer};
    *fields[i] = qint16(chosenValue(decode_[i], kDecodeLists[i]));
}

// The interval character belongs to selective calls; a chosen decode type
// also sets the channels' ID-code limit.
void DtmfWindow::applyDecodeType(bool toChannels) {
    decode_[3]->setEnabled(dtmf().decodeType == kSelectiveCall);
    if (!toChannels) return;
    // The qualifier reaches the free function that this member's name hides; each channel it
    // changed is reported with its number plus 1.
    for (int number : zelk7m::applyDecodeType(editing_.data(), dtmf().decodeType))
        emit editing_.rowChanged(number + 1);
}

// Auto Answer only answers with "Beep Tone & Response"; otherwise it is "Beep".
void DtmfWindow::applyDecodingResponse() {
    const bool answers = dtmf().decodingResponse == kBeepToneAndResponse;
    decode_[2]->setEnabled(answers);
    if (answers) return;
    decode_[2]->setCurrentIndex(0);
    storeDecode(2);
}

void DtmfWindow::storeAutodial(int row, const QString& text) {
    // Each typed character is stored, then checkAutodialNumbers runs: emptying memory 4 moves
    // every channel in use naming it to memory 1, within the same step.
    storeDtmfCode(dtmf().autodial[row], text);
    checkAutodialNumbers(editing_.data());
    emit editing_.autodialChanged();
    // The key differs per memory, so typing in one memory merges into one step.
    editing_.record(fieldStep(T::Dtmf, T::AutodialMemory, row + 1),
                    QStringLiteral("autodial %1").arg(row));
}

// After Enter in a memory the next memory is edited; Tab (and Enter in the
// last memory) leaves the grid.
void DtmfWindow::moveFromGrid(int row) {
    // Example: Enter in row 0 makes row 1's code current, which opens its box; Tab (-1) and Enter
    // in the last row move the focus out.
    if (row >= 0 && row + 1 < kAutodialCount) {
        grid_->setCurrentCell(row + 1, kCodeColumn);
        return;
    }
    focusNextChild();
}

} // namespace zelk7m
