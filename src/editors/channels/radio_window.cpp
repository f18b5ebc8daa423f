// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio_window.h"

#include "channel_editing.h"

#include "editors/detach_inputs.h"
#include "lang/texts.h"
#include "model/fm_rules.h"
#include "model/setting_lists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zelk7m {

namespace {
// Sizes below are given in twips and turned into pixels at 15 twips each, e.g. a row height of 300
// twips becomes 20 pixels.
constexpr int kTwipsPerPixel = 15;
constexpr int kPresetLength = 6; // "108.00"

// Copy, paste and cut are swallowed by the key filters, so a frequency box only ever gets text by
// typing.
bool isClipboardKey(const QKeyEvent* key) {
    return key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) ||
           key->matches(QKeySequence::Cut);
}
bool isEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// A box for a broadcast frequency: digits and "." only, no clipboard.
void makeFrequencyBox(QLineEdit* edit) {
    // The pattern admits any run of digits and dots, such as "1.2.3"; it limits the characters,
    // not the form of the number.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edit));
    // Six characters fit the longest form, "108.00".
    edit->setMaxLength(kPresetLength);
    // Without a context menu the clipboard is out of reach by mouse as well as by key.
    edit->setContextMenuPolicy(Qt::NoContextMenu);
}
} // namespace

// ---- Preset editor ---------------------------------------------------------

QWidget* FmPresetDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex& index) const {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("presetFrequency"));
    edit->setAccessibleName(txt(T::FmFrequencyHeader));
    edit->setAlignment(Qt::AlignCenter);
    makeFrequencyBox(edit);
    // The delegate filters its own editor's keys; the cast is needed because createEditor is const
    // while installEventFilter takes a non-const object.
    edit->installEventFilter(const_cast<FmPresetDelegate*>(this));
    // editor_ is a QPointer, so it becomes null by itself if the editor is deleted; row_ keeps the
    // edited preset for the Enter handling.
    editor_ = edit;
    row_ = index.row();
    return edit;
}

void FmPresetDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* edit = static_cast<QLineEdit*>(editor);
    edit->setText(index.data(Qt::EditRole).toString());
    // Selecting the old frequency makes the first key typed replace it.
    edit->selectAll();
}

void FmPresetDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                    const QModelIndex& index) const {
    // The model is not written here: the window stores the text in the data and puts back the
    // display text that storing returns.
    emit presetTyped(index.row(), static_cast<QLineEdit*>(editor)->text());
}

void FmPresetDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    // Only the tracked editor clears editor_, so destroying an older editor after a newer one
    // opened keeps the newer pointer.
    if (editor == editor_) editor_ = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

bool FmPresetDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isClipboardKey(key)) return true;
        if (isEnter(key)) {
            // The row is taken before the editor is committed and closed, so enterPressed names
            // the preset just edited.
            const int row = row_;
            // Commit first so the preset is stored, then close, then move on; moving first would
            // open the next editor with the old one still pending.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            emit enterPressed(row);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// ---- Window ----------------------------------------------------------------

FmRadioWindow::FmRadioWindow(FmRadio& fm, DataHistory* history, QWidget* parent)
    : QWidget(parent), fm_(fm), history_(history) {
    setWindowTitle(txt(T::RadioSetting));
    grid_ = new QTableWidget(kFmPresetCount, 2, this);
    grid_->setObjectName(QStringLiteral("presets"));
    grid_->setAccessibleName(txt(T::RadioSetting));
    grid_->setHorizontalHeaderLabels({txt(T::Channel), txt(T::FmFrequencyHeader)});
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid_->verticalHeader()->hide();
    // The row height is at least 300 twips (20 pixels) and grows with the font to its height plus
    // 8.
    grid_->verticalHeader()->setDefaultSectionSize(
        std::max(300 / kTwipsPerPixel, fontMetrics().height() + 8));
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // CurrentChanged makes any move to a preset cell open its editor, which editNextPreset relies
    // on.
    grid_->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                           QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    // Column widths in twips: 1000 and 1700 give 66 + 20 = 86 and 113 + 20 = 133 pixels, unless
    // the header text plus 24 pixels is wider.
    const int widths[2] = {1000, 1700};
    for (int col = 0; col < 2; ++col)
        grid_->setColumnWidth(col, std::max(widths[col] / kTwipsPerPixel + 20,
                                            fontMetrics().horizontalAdvance(
                                                grid_->horizontalHeaderItem(col)->text()) +
                                                24));
    for (int row = 0; row < kFmPresetCount; ++row) {
        auto* number = new QTableWidgetItem(QString::number(row + 1));
        // Only enabled, so the number column can be neither selected nor edited.
        number->setFlags(Qt::ItemIsEnabled);
        number->setTextAlignment(Qt::AlignCenter);
        grid_->setItem(row, 0, number);
        auto* preset = new QTableWidgetItem;
        preset->setTextAlignment(Qt::AlignCenter);
        preset->setToolTip(txt(T::FmPresetTip));
        grid_->setItem(row, 1, preset);
    }
    // The width holds both columns, the vertical scroll bar and the frame on both sides, so no
    // horizontal scrolling is needed.
    grid_->setFixedWidth(grid_->columnWidth(0) + grid_->columnWidth(1) +
                         grid_->verticalScrollBar()->sizeHint().width() + 2 * grid_->frameWidth());
    // About half of the presets in view at once.
    grid_->setMinimumHeight(grid_->horizontalHeader()->sizeHint().height() +
                            11 * grid_->verticalHeader()->defaultSectionSize() +
                            2 * grid_->frameWidth());
    delegate_ = new FmPresetDelegate(grid_);
    grid_->setItemDelegateForColumn(1, delegate_);

    // lists_[0] is the mode, lists_[1] and lists_[2] the two work channels.
    const char* listNames[3] = {"fmMode", "workChannel", "secondWorkChannel"};
    for (int i = 0; i < 3; ++i) {
        lists_[i] = new QComboBox(this);
        lists_[i]->setObjectName(QString::fromLatin1(listNames[i]));
        lists_[i]->installEventFilter(this);
    }
    for (int position = 0; position < kFmModeList.size(); ++position)
        lists_[0]->addItem(txt(kFmModeList.valueAt(position) == 0 ? T::FmScan : T::Channel));
    scanFreq_ = new QLineEdit(this);
    scanFreq_->setObjectName(QStringLiteral("scanFrequency"));
    scanFreq_->setToolTip(txt(T::FmPresetTip));
    makeFrequencyBox(scanFreq_);
    scanFreq_->installEventFilter(this);
    useRadio_ = new QCheckBox(txt(T::FmUseRadio), this);
    useRadio_->setObjectName(QStringLiteral("useRadio"));

    auto* form = new QGridLayout;
    const std::pair<T, QWidget*> rows[] = {{T::FmMode, lists_[0]},
                                           {T::FmWorkChannel, lists_[1]},
                                           {T::FmWorkChannel2, lists_[2]},
                                           {T::FmScanFrequency, scanFreq_}};
    int row = 0;
    for (const auto& [text, field] : rows) {
        auto* label = new QLabel(txt(text), this);
        label->setObjectName(field->objectName() + QStringLiteral("Label"));
        label->setBuddy(field);
        form->addWidget(label, row, 0);
        form->addWidget(field, row, 1);
        ++row;
    }
    form->addWidget(useRadio_, row, 0, 1, 2);
    form->setRowStretch(row + 1, 1);

    auto* body = new QHBoxLayout;
    body->addWidget(grid_);
    body->addLayout(form);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(closeButtonRow(this));

    connect(delegate_, &FmPresetDelegate::presetTyped, this, &FmRadioWindow::storePreset);
    connect(delegate_, &FmPresetDelegate::enterPressed, this, &FmRadioWindow::editNextPreset);
    // activated fires only on a user's choice, not on setCurrentIndex, so showData records no
    // steps.
    connect(lists_[0], &QComboBox::activated, this, [this](int index) {
        fm_.fmMode = qint16(kFmModeList.valueAt(index));
        record(T::FmMode);
    });
    connect(lists_[1], &QComboBox::activated, this, [this](int index) {
        // The work channel lists hold 1-based preset numbers as text; the number goes as shown to
        // the store function.
        storeFmWorkChannel(fm_, lists_[1]->itemText(index).toInt());
        record(T::FmWorkChannel);
    });
    connect(lists_[2], &QComboBox::activated, this, [this](int index) {
        storeFmWorkChannel2(fm_, lists_[2]->itemText(index).toInt());
        record(T::FmWorkChannel2);
    });
    connect(useRadio_, &QCheckBox::clicked, this, [this](bool on) {
        fm_.fmUseRadio = on ? 1 : 0;
        record(T::FmUseRadio);
    });
    // editingFinished also fires when the box loses focus, so Enter, which moves the focus, stores
    // the frequency too.
    connect(scanFreq_, &QLineEdit::editingFinished, this, &FmRadioWindow::storeScanFrequency);
    showData();
}

void FmRadioWindow::showData() {
    for (int row = 0; row < kFmPresetCount; ++row)
        grid_->item(row, 1)->setText(fmPresetDisplayText(fm_, row + 1));
    lists_[0]->setCurrentIndex(kFmModeList.positionOf(fm_.fmMode));
    reSetRadioCh();
    scanFreq_->setText(fmScanFreqDisplayText(fm_));
    // Only the lowest bit of the stored value sets the check box.
    useRadio_->setChecked(fm_.fmUseRadio & 1);
}

void FmRadioWindow::reSetRadioCh() {
    const QList<int> filled = filledFmPresets(fm_);
    // The stored work channels are 0-based and the lists 1-based, e.g. a stored 0 is looked up as
    // "1".
    const int chosen[2] = {fm_.fmWorkChannel + 1, fm_.fmWorkChannel2 + 1};
    for (int i = 0; i < 2; ++i) {
        QComboBox* list = lists_[i + 1];
        list->clear();
        for (int preset : filled)
            list->addItem(QString::number(preset));
        // A work channel whose preset holds no frequency is not in the list; the list then shows
        // no entry while the stored value stays.
        list->setCurrentIndex(list->findText(QString::number(chosen[i])));
    }
}

void FmRadioWindow::storePreset(int row, const QString& text) {
    // The grid shows the text the store returns, not the typed text.
    grid_->item(row, 1)->setText(storeFmPreset(fm_, row + 1, text));
    // Filling or clearing a preset changes which presets the work channel lists may offer.
    reSetRadioCh();
    record(T::Channel, row + 1);
}

void FmRadioWindow::storeScanFrequency() {
    scanFreq_->setText(storeFmScanFreq(fm_, scanFreq_->text()));
    record(T::FmScanFrequency);
}

void FmRadioWindow::record(T field, int number) {
    if (history_)
        history_->record(number ? fieldStep(T::RadioSetting, field, number)
                                : fieldStep(T::RadioSetting, field));
}

// A preset still being typed is left as the data now has it.
void FmRadioWindow::reloadData() {
    // The editor is closed without commitData, so the typed text is dropped before showData
    // redraws from the data.
    if (QWidget* editor = delegate_->openEditor())
        emit delegate_->closeEditor(editor, QAbstractItemDelegate::NoHint);
    showData();
}

void FmRadioWindow::editNextPreset(int row) {
    // The row wraps, so Enter on the last preset goes back to the first.
    const QModelIndex next = grid_->model()->index((row + 1) % kFmPresetCount, 1);
    grid_->setCurrentIndex(next); // entering a cell opens its editor
}

FmRadioWindow::~FmRadioWindow() {
    detachInputs(this);
}

void FmRadioWindow::commitPendingInput() {
    QWidget* editor = delegate_->openEditor();
    // Text still in an open editor is committed first, then the editor is closed.
    if (editor) {
        emit delegate_->commitData(editor);
        emit delegate_->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    // The scan box stores only on editingFinished, which has not come while the box still has the
    // focus.
    if (scanFreq_->hasFocus()) storeScanFrequency();
}

bool FmRadioWindow::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The clipboard is blocked only in the scan box; the lists only get the Enter handling.
        if (object == scanFreq_ && isClipboardKey(key)) return true;
        if (isEnter(key)) { // Enter acts as Tab; leaving the box stores it
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(object, event);
}

} // namespace zelk7m
