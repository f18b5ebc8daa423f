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
constexpr int SelectiveCall = 1;
constexpr int BeepToneAndResponse = 2;
constexpr int CodeColumn = 1;

// "Off", then 100 to 1000 ms in steps of 50; the stored value is ms / 5.
QStringList digitTimes() {
    return ListTexts(kDigitTimeList,
                     [](int v) { return v == 0 ? Txt(T::Off) : QString::number(v * 5); });
}

// The lists of the encode and decode tabs, by their place on the tab.
constexpr ValueList encodeLists[5] = {kDtmfSpeedList, kDigitTimeList, kDigitTimeList,
                                      kDigitTimeList, kDCodeAssignmentList};
constexpr ValueList decodeLists[6] = {kDecodeTypeList, kDecodingResponseList,
                                      kAutoAnswerList, kIntervalCharacterList,
                                      kGroupCodeList,  kAutoResetTimerList};

// A DTMF character by its value: "0" to "9", "A" to "D", "*", "#".
QString dtmfCharacter(int value) {
    return QString(QLatin1Char("0123456789ABCD*#"[value & 15]));
}

QString displayOf(const DtmfCode& code) {
    return QString::fromLatin1(DtmfToDisplay(TrimmedView(code.Code.view())));
}

// The editor of an autodial memory cell: DTMF characters only, "*" and "#"
// as typed; every change is stored at once. Enter moves to the next memory.
class AutodialDelegate : public QStyledItemDelegate {
  public:
    AutodialDelegate(std::function<void(int, const QString&)> store,
                     std::function<void(int)> moveOn, QObject* parent)
        : QStyledItemDelegate(parent), store_(std::move(store)), moveOn_(std::move(moveOn)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("Text3"));
        edit->setAccessibleName(Txt(T::AutodialMemory)); // a cell has no label beside it
        edit->setAlignment(Qt::AlignCenter);
        edit->setValidator(new DtmfCodeValidator(false, edit));
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        const int row = index.row();
        edit->setProperty("row", row);
        connect(edit, &QLineEdit::textEdited, edit,
                [store = store_, row](const QString& text) { store(row, text); });
        return edit;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* edit = static_cast<QLineEdit*>(editor);
        edit->setText(index.data().toString());
        edit->selectAll();
    }
    // Each change is stored as typed; the cell takes the editor's text, which
    // is the stored code as the grid shows it.
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        model->setData(index, static_cast<QLineEdit*>(editor)->text());
    }

  protected:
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
        return QStyledItemDelegate::eventFilter(object, event);
    }

  private:
    std::function<void(int, const QString&)> store_;
    std::function<void(int)> moveOn_;
};
} // namespace

DtmfWindow::DtmfWindow(ChannelEditing& editing, QWidget* parent) : QWidget(parent), editing_(editing) {
    setWindowTitle(Txt(T::Dtmf));
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    tabs_->addTab(buildEncodeTab(), Txt(T::EncodeTab));
    tabs_->addTab(buildDecodeTab(), Txt(T::DecodeTab));
    tabs_->addTab(buildAutodialTab(), Txt(T::AutodialMemory));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(CloseButtonRow(this));
    new EditorKeys(this);
    showValues();
    connectStores();
}

DtmfSettings& DtmfWindow::dtmf() const {
    return editing_.data().Dtmf;
}

QWidget* DtmfWindow::buildEncodeTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("EncodeTab"));
    QFormLayout* form = NewForm();
    encode_[0] = AddList(form, QStringLiteral("Combo1_0"), Txt(T::DtmfSpeed),
                         ListTexts(kDtmfSpeedList, [](int n) { return QString::number(n * 50); }));
    encode_[1] = AddList(form, QStringLiteral("Combo1_1"), Txt(T::FirstDigitTime), digitTimes());
    encode_[2] = AddList(form, QStringLiteral("Combo1_2"), Txt(T::FirstDigitDelay), digitTimes());
    encode_[3] = AddList(form, QStringLiteral("Combo1_3"), Txt(T::StarHashTone), digitTimes());
    encode_[4] = AddList(form, QStringLiteral("Combo1_4"), Txt(T::DCodeAssignment),
                         ListTexts(kDCodeAssignmentList, [](int k) {
                             return k == 0 ? Txt(T::DCode) : QString::number(k) + Txt(T::Seconds);
                         }));
    sideTone_ = new QCheckBox(Txt(T::SideTone));
    sideTone_->setObjectName(QStringLiteral("Check1"));
    form->addRow(QString(), sideTone_);
    addCodeBox(form, 0, Txt(T::BotCode));
    addCodeBox(form, 1, Txt(T::EotCode));
    page->setLayout(form);
    return page;
}

QWidget* DtmfWindow::buildDecodeTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("DecodeTab"));
    QFormLayout* form = NewForm();
    const auto texts = [](std::initializer_list<T> ids) {
        return [list = QList<T>(ids)](int v) { return Txt(list.at(v)); };
    };
    decode_[0] = AddList(form, QStringLiteral("Combo2_0"), Txt(T::DecodeType),
                         ListTexts(kDecodeTypeList, texts({T::CodeSquelch, T::SelectiveCall})));
    decode_[1] = AddList(
        form, QStringLiteral("Combo2_1"), Txt(T::DecodingResponse),
        ListTexts(kDecodingResponseList, texts({T::Off, T::BeepTone, T::BeepToneAndResponse})));
    decode_[2] =
        AddList(form, QStringLiteral("Combo2_2"), Txt(T::AutoAnswer),
                ListTexts(kAutoAnswerList, texts({T::AnswerBeep, T::IdCode, T::AutoAnswerCode})));
    decode_[3] = AddList(form, QStringLiteral("Combo2_3"), Txt(T::IntervalCharacter),
                         ListTexts(kIntervalCharacterList, dtmfCharacter));
    decode_[4] = AddList(
        form, QStringLiteral("Combo2_4"), Txt(T::GroupCode),
        ListTexts(kGroupCodeList, [](int v) { return v == 0 ? Txt(T::Off) : dtmfCharacter(v); }));
    decode_[5] = AddList(form, QStringLiteral("Combo2_5"), Txt(T::AutoResetTimer),
                         ListTexts(kAutoResetTimerList, [](int v) {
                             return v == 0 ? Txt(T::Off) : QString::number(v);
                         }));
    addCodeBox(form, 2, Txt(T::RemotelyStun));
    addCodeBox(form, 3, Txt(T::RemotelyKill));
    page->setLayout(form);
    return page;
}

// A code box: shows and takes the stored form ("E" for "*", "F" for "#").
QLineEdit* DtmfWindow::addCodeBox(QFormLayout* form, int i, const QString& caption) {
    auto* box = new QLineEdit;
    box->setObjectName(QStringLiteral("Text1_%1").arg(i));
    box->setValidator(new DtmfCodeValidator(true, box));
    box->setMinimumWidth(
        box->fontMetrics().horizontalAdvance(QString(DtmfCodeMax + 2, QLatin1Char('8'))));
    auto* label = new QLabel(caption);
    label->setObjectName(QStringLiteral("Label3_%1").arg(i));
    label->setBuddy(box);
    form->addRow(label, box);
    codes_[i] = box;
    return box;
}

QWidget* DtmfWindow::buildAutodialTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("AutodialTab"));
    grid_ = new QTableWidget(AutodialCount, 2, page);
    grid_->setObjectName(QStringLiteral("MSFlexGrid1"));
    grid_->setHorizontalHeaderLabels({Txt(T::AutodialNo), Txt(T::AutodialMemory)});
    grid_->verticalHeader()->hide();
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setTabKeyNavigation(false);
    grid_->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                           QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    for (int row = 0; row < AutodialCount; ++row) {
        auto* number = new QTableWidgetItem(QString::number(row + 1));
        number->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        number->setTextAlignment(Qt::AlignCenter);
        grid_->setItem(row, 0, number);
        auto* code = new QTableWidgetItem;
        code->setTextAlignment(Qt::AlignCenter);
        grid_->setItem(row, CodeColumn, code);
    }
    grid_->setItemDelegateForColumn(
        CodeColumn,
        new AutodialDelegate([this](int row, const QString& text) { storeAutodial(row, text); },
                             [this](int row) { moveFromGrid(row); }, grid_));
    QHeaderView* header = grid_->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(CodeColumn, QHeaderView::Stretch);
    header->setMinimumSectionSize(fontMetrics().horizontalAdvance(QStringLiteral("0000")));
    const int codeWidth =
        fontMetrics().horizontalAdvance(QString(DtmfCodeMax + 4, QLatin1Char('8')));
    grid_->setMinimumWidth(header->sectionSizeHint(0) + codeWidth + 2 * grid_->frameWidth());
    grid_->setMinimumHeight(header->sizeHint().height() +
                            AutodialCount * grid_->verticalHeader()->defaultSectionSize() +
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
    connect(sideTone_, &QCheckBox::clicked, this, [this](bool on) {
        dtmf().SideTone = on ? 1 : 0;
        record(T::SideTone);
    });
    const T decodeCaptions[6] = {T::DecodeType,        T::DecodingResponse, T::AutoAnswer,
                                 T::IntervalCharacter, T::GroupCode,        T::AutoResetTimer};
    for (int i = 0; i < 6; ++i)
        connect(decode_[i], &QComboBox::activated, this, [this, i, caption = decodeCaptions[i]] {
            storeDecode(i);
            if (i == 0) applyDecodeType(true);
            if (i == 1) applyDecodingResponse();
            record(caption);
        });
    // A code is stored at every character; the characters typed one after
    // another into a box are one step.
    DtmfCode* fields[4] = {&dtmf().Bot, &dtmf().Eot, &dtmf().Stun, &dtmf().Kill};
    const T codeCaptions[4] = {T::BotCode, T::EotCode, T::RemotelyStun, T::RemotelyKill};
    for (int i = 0; i < 4; ++i)
        connect(codes_[i], &QLineEdit::textEdited, this,
                [this, i, field = fields[i], caption = codeCaptions[i]](const QString& text) {
                    StoreDtmfCode(*field, text);
                    record(caption, QStringLiteral("DTMF code %1").arg(i));
                });
}

void DtmfWindow::record(T field, const QString& typingKey) {
    editing_.record(FieldStep(T::Dtmf, field), typingKey);
}

void DtmfWindow::reloadData() {
    // The box of a memory being typed (always the current cell) closes
    // without storing, so the memory shows as the data now has it.
    static_cast<QAbstractItemView*>(grid_)->closePersistentEditor(grid_->currentIndex());
    onlyShowing_ = true;
    showValues();
    onlyShowing_ = false;
}

// Shows every value and stores the entry shown, so a value outside its list
// becomes that entry's value. The channels' ID codes stay as they are.
void DtmfWindow::showValues() {
    const DtmfSettings& d = dtmf();
    const qint16 encodeValues[5] = {d.DtmfSpeed, d.FirstDigitTime, d.FirstDigitDelay,
                                    d.StarHashTone, d.DCodeAssignment};
    for (int i = 0; i < 5; ++i)
        ShowValue(encode_[i], encodeLists[i], encodeValues[i]);
    for (int i = 0; i < 5; ++i)
        storeEncode(i);
    sideTone_->setChecked(d.SideTone != 0);
    if (!onlyShowing_) dtmf().SideTone = sideTone_->isChecked() ? 1 : 0;

    const qint16 decodeValues[6] = {d.DecodeType,        d.DecodingResponse, d.AutoAnswer,
                                    d.IntervalCharacter, d.GroupCode,        d.AutoResetTimer};
    for (int i = 0; i < 6; ++i)
        ShowValue(decode_[i], decodeLists[i], decodeValues[i]);
    for (int i = 0; i < 6; ++i)
        storeDecode(i);
    applyDecodeType(false);
    applyDecodingResponse();

    for (int i = 0; i < 4; ++i) {
        const DtmfCode* code[4] = {&d.Bot, &d.Eot, &d.Stun, &d.Kill};
        codes_[i]->setText(QString::fromLatin1(TrimmedView(code[i]->Code.view())));
    }
    for (int row = 0; row < AutodialCount; ++row)
        grid_->item(row, CodeColumn)->setText(displayOf(d.Autodial[row]));
}

void DtmfWindow::storeEncode(int i) {
    if (onlyShowing_) return;
    DtmfSettings& d = dtmf();
    qint16* fields[5] = {&d.DtmfSpeed, &d.FirstDigitTime, &d.FirstDigitDelay, &d.StarHashTone,
                         &d.DCodeAssignment};
    *fields[i] = qint16(ChosenValue(encode_[i], encodeLists[i]));
}

void DtmfWindow::storeDecode(int i) {
    if (onlyShowing_) return;
    DtmfSettings& d = dtmf();
    qint16* fields[6] = {&d.DecodeType,        &d.DecodingResponse, &d.AutoAnswer,
                         &d.IntervalCharacter, &d.GroupCode,        &d.AutoResetTimer};
    *fields[i] = qint16(ChosenValue(decode_[i], decodeLists[i]));
}

// The interval character belongs to selective calls; a chosen decode type
// also sets the channels' ID-code limit.
void DtmfWindow::applyDecodeType(bool toChannels) {
    decode_[3]->setEnabled(dtmf().DecodeType == SelectiveCall);
    if (!toChannels) return;
    for (int number : ApplyDecodeType(editing_.data(), dtmf().DecodeType))
        emit editing_.rowChanged(number + 1);
}

// Auto Answer only answers with "Beep Tone & Response"; otherwise it is "Beep".
void DtmfWindow::applyDecodingResponse() {
    const bool answers = dtmf().DecodingResponse == BeepToneAndResponse;
    decode_[2]->setEnabled(answers);
    if (answers) return;
    decode_[2]->setCurrentIndex(0);
    storeDecode(2);
}

void DtmfWindow::storeAutodial(int row, const QString& text) {
    StoreDtmfCode(dtmf().Autodial[row], text);
    CheckAutodialNumbers(editing_.data());
    emit editing_.autodialChanged();
    editing_.record(FieldStep(T::Dtmf, T::AutodialMemory, row + 1),
                    QStringLiteral("autodial %1").arg(row));
}

// After Enter in a memory the next memory is edited; Tab (and Enter in the
// last memory) leaves the grid.
void DtmfWindow::moveFromGrid(int row) {
    if (row >= 0 && row + 1 < AutodialCount) {
        grid_->setCurrentCell(row + 1, CodeColumn);
        return;
    }
    focusNextChild();
}

} // namespace zelk7m
