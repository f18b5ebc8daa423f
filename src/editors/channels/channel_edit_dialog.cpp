// SPDX-License-Identifier: GPL-3.0-or-later
#include "channel_edit_dialog.h"

#include "channel_editing.h"

#include "lang/texts.h"
#include "model/text_codecs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace zelk7m {

namespace {
// The fields of the lists, the check boxes and the text boxes, by their
// place in lists_, checks_ and texts_; each control is named after its field.
using F = ChannelField;
// The order here must match the values array in fieldOfList and the addRow calls below, since
// lists_[i] shows and stores kListFields[i]; a mismatch would show one field's value and store it
// into another.
constexpr F kListFields[10] = {F::Duplex,      F::DecodeTone,    F::EncodeTone, F::TxPower,
                               F::Spacing,     F::OptSignal,     F::PttId,      F::SignalRelation,
                               F::BusyLockout, F::AutodialMemory};
constexpr F kCheckFields[7] = {F::ScanAdd, F::Reverse,        F::TalkAround, F::TxStop,
                               F::Whisper, F::ToneEncryption, F::Compander};
constexpr F kTextFields[4] = {F::RxFrequency, F::TxFrequency, F::IdCode, F::Name};

// channelListTexts has no fixed list for the signaling relation and returns none, so the dialog
// supplies it here; And at index 0 and Or at index 1 are the stored values.
QStringList listTexts(int i) {
    if (kListFields[i] == F::SignalRelation) return {txt(T::And), txt(T::Or)};
    return channelListTexts(kListFields[i]);
}

// Reads the stored value that serves as the list index, in kListFields order; setGridEditData uses
// only the first eight, because busy lock-out and autodial go through their own fill functions.
int fieldOfList(const ChannelRecord& r, int i) {
    const qint16 values[10] = {r.duplex,        r.rxTone,      r.txTone, r.txPower,
                               r.spacing,       r.optSignal,   r.pttId,  r.chSignalRelation,
                               r.chBusyLockout, r.chAutodialNo};
    return values[i];
}

// A box is shown checked only when its stored value is exactly 1.
int fieldOfCheck(const ChannelRecord& r, int i) {
    const qint16 values[7] = {r.scanAdd,   r.chReverse,     r.chTalkAround, r.chTxStop,
                              r.chWhisper, r.chToneEncrypt, r.chCompander};
    return values[i];
}
} // namespace

ChannelEditWindow::ChannelEditWindow(ChannelEditing& editing, QWidget* parent)
    : QWidget(parent), editing_(editing) {
    setWindowTitle(txt(T::ChannelEdit));
    auto* grid = new QGridLayout;
    // Puts the label in the even grid column and its field in the odd column to its right, and
    // names the label after the field, so "rxFrequency" gets "rxFrequencyLabel".
    auto addRow = [&](int row, int column, T label, QWidget* field) {
        auto* l = new QLabel(txt(label), this);
        l->setObjectName(field->objectName() + QStringLiteral("Label"));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setBuddy(field); // names the field (a list keeps its value as its name)
        grid->addWidget(l, row, column * 2);
        grid->addWidget(field, row, column * 2 + 1);
        return l;
    };
    // Index 0 is the VFO and index n is channel n, which is what row() and setGridEditData count
    // on.
    selector_ = new QComboBox(this);
    selector_->setObjectName(QStringLiteral("channel"));
    selector_->addItem(QStringLiteral("VFO"));
    for (int n = 1; n <= kMaxChannels; ++n)
        selector_->addItem(QString::number(n));
    addRow(0, 0, T::Channel, selector_);

    // The filter lets eventFilter block copy and paste, turn Enter into a focus move and raise the
    // case of the name's letters.
    for (int i = 0; i < 4; ++i) {
        texts_[i] = new QLineEdit(this);
        texts_[i]->setObjectName(controlNameOf(kTextFields[i]));
        texts_[i]->setContextMenuPolicy(Qt::NoContextMenu);
        texts_[i]->installEventFilter(this);
    }
    // The validators admit digits and points for both frequencies, digits for the ID code and
    // digits and capitals for the name, so a lower-case letter only gets into the name through
    // eventFilter's case change.
    const auto digitsAndPoint = QRegularExpression(QStringLiteral("[0-9.]*"));
    texts_[0]->setValidator(new QRegularExpressionValidator(digitsAndPoint, texts_[0]));
    texts_[1]->setValidator(new QRegularExpressionValidator(digitsAndPoint, texts_[1]));
    texts_[2]->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), texts_[2]));
    texts_[3]->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9A-Z]*")), texts_[3]));
    texts_[3]->setMaxLength(6);
    for (int i = 0; i < 10; ++i) {
        lists_[i] = new QComboBox(this);
        lists_[i]->setObjectName(controlNameOf(kListFields[i]));
        lists_[i]->installEventFilter(this);
    }
    const T checkTexts[7] = {T::ColScanAdd, T::Reverse,        T::TalkAround, T::TxStop,
                             T::Whisper,    T::ToneEncryption, T::Compander};
    for (int i = 0; i < 7; ++i) {
        checks_[i] = new QCheckBox(txt(checkTexts[i]), this);
        checks_[i]->setObjectName(controlNameOf(kCheckFields[i]));
    }
    addRow(1, 0, T::ColRxFrequency, texts_[0]);
    duplexLabel_ = addRow(2, 0, T::ColDuplex, lists_[0]);
    // The label is chosen once, so the box reads as offset or TX frequency by the display mode at
    // construction, as txText does.
    addRow(3, 0, editing.displayOffset() ? T::ColOffsetFrequency : T::ColTxFrequency, texts_[1]);
    addRow(4, 0, T::IdCode, texts_[2]);
    nameLabel_ = addRow(5, 0, T::ChannelName, texts_[3]);
    addRow(1, 1, T::DialogDecode, lists_[1]);
    addRow(2, 1, T::DialogEncode, lists_[2]);
    addRow(3, 1, T::ColTxPower, lists_[3]);
    addRow(4, 1, T::ColSpacing, lists_[4]);
    addRow(5, 1, T::OptionSignaling, lists_[5]);
    addRow(6, 1, T::ColPttId, lists_[6]);
    addRow(7, 1, T::SignalingRelation, lists_[7]);
    addRow(8, 1, T::BusyLockout, lists_[8]);
    addRow(9, 1, T::AutodialMemory, lists_[9]);
    // The seven boxes fill grid rows 6 to 9 in columns 0 and 1, two a row: i = 4 goes to row 8,
    // column 0, and i = 6 to row 9, column 0.
    for (int i = 0; i < 7; ++i)
        grid->addWidget(checks_[i], 6 + i / 2, (i % 2), 1, 1);
    // Duplex only matters when the second box shows the offset, so it is hidden in the TX
    // frequency display.
    duplexLabel_->setVisible(editing.displayOffset());
    lists_[0]->setVisible(editing.displayOffset());

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(closeButtonRow(this));

    // activated fires only for a user's choice, so setCurrentIndex in setGridEditData does not
    // come back here.
    connect(selector_, &QComboBox::activated, this, [this] { setGridEditData(false); });
    for (int i = 0; i < 4; ++i)
        connect(texts_[i], &QLineEdit::editingFinished, this, [this, i] { storeText(i); });
    for (int i = 0; i < 10; ++i)
        connect(lists_[i], &QComboBox::activated, this,
                [this, i](int index) { storeList(i, index); });
    for (int i = 0; i < 7; ++i)
        connect(checks_[i], &QCheckBox::clicked, this, [this, i](bool on) { storeCheck(i, on); });
    connect(&editing_, &ChannelEditing::currentRowChanged, this, [this] { setGridEditData(true); });
    // Only the row on show is redrawn, and not while this window is already filling its controls.
    connect(&editing_, &ChannelEditing::rowChanged, this, [this](int changed) {
        if (changed == row() && !showing_) setGridEditData(false);
    });
    connect(&editing_, &ChannelEditing::autodialChanged, this, [this] {
        if (!showing_) setGridEditData(false);
    });
    setGridEditData(true);
}

ChannelEditWindow::~ChannelEditWindow() {
    stopStoring(); // never from here: the boxes' focus-out comes after
}

// The selector's text as a grid row, one above the channel number: channel 3 is row 4.
int ChannelEditWindow::row() const {
    return channelNumberOfText(selector_->currentText()) + 1;
}

// showing_ stays set while the controls are filled, so the store functions return at once for
// anything this filling sets off.
void ChannelEditWindow::setGridEditData(bool followGrid) {
    showing_ = true;
    // Grid row 1, the VFO, selects index 0, and row 5 selects index 4, channel 4.
    if (followGrid) selector_->setCurrentIndex(editing_.currentRow() - 1);
    const ChannelRecord* r = recordOfRow(editing_.data(), row());
    // A row without a record shows blank controls instead.
    if (!r) {
        showEmpty();
        showing_ = false;
        return;
    }
    for (QWidget* w : texts_)
        w->setEnabled(true);
    texts_[0]->setText(editing_.rxText(row()));
    texts_[1]->setText(editing_.txText(row()));
    // The ID code takes 3 characters when the record's chTextMaxLen is 3, otherwise 10.
    texts_[2]->setMaxLength(r->chTextMaxLen == 3 ? 3 : 10);
    texts_[2]->setText(AnsiCodec::toUnicode(trimAtNul(r->chText.view())));
    texts_[3]->setText(AnsiCodec::toUnicode(trimAtNul(r->chName.view())));
    // chNo 0 is the VFO, which has no name and cannot be added to the scan.
    const bool vfo = r->chNo == 0;
    nameLabel_->setVisible(!vfo);
    texts_[3]->setVisible(!vfo);
    // The lists are refilled on every display, so their entries follow the current language.
    for (int i = 0; i < 8; ++i) {
        lists_[i]->setEnabled(true);
        lists_[i]->clear();
        lists_[i]->addItems(listTexts(i));
        lists_[i]->setCurrentIndex(fieldOfList(*r, i));
    }
    lists_[8]->setEnabled(true);
    // The busy list's entries depend on the receive tone, so it is rebuilt with it.
    fillBusyList(r->rxTone, r->chBusyLockout);
    lists_[9]->setEnabled(true);
    fillAutodialList(r->chAutodialNo);
    for (int i = 0; i < 7; ++i) {
        checks_[i]->setEnabled(true);
        checks_[i]->setChecked(fieldOfCheck(*r, i) == 1);
    }
    if (vfo) {
        checks_[0]->setChecked(false);
        checks_[0]->setEnabled(false);
    }
    showing_ = false;
}

// Only the RX box stays usable; each list holds one blank entry, which storeList ignores because
// its trimmed text is empty.
void ChannelEditWindow::showEmpty() {
    for (QLineEdit* t : texts_)
        t->clear();
    for (int i = 1; i < 4; ++i)
        texts_[i]->setEnabled(false);
    texts_[0]->setEnabled(true);
    nameLabel_->setVisible(true);
    texts_[3]->setVisible(true);
    for (QComboBox* l : lists_) {
        l->clear();
        l->addItem(QStringLiteral(" "));
        l->setEnabled(false);
    }
    for (QCheckBox* c : checks_) {
        c->setChecked(false);
        c->setEnabled(false);
    }
}

// "Repeater" only while a receive tone is set.
void ChannelEditWindow::fillBusyList(int rxTone, int value) {
    lists_[8]->clear();
    lists_[8]->addItems({txt(T::Off), txt(T::Carrier)});
    if (rxTone != 0) lists_[8]->addItem(txt(T::Repeater));
    // A value past the entries shows none: Repeater (2) with no receive tone leaves two entries,
    // so the index is -1.
    lists_[8]->setCurrentIndex(value < lists_[8]->count() ? value : -1);
}

// "Off", then the autodial memories that hold a code; the entry's number is the value.
void ChannelEditWindow::fillAutodialList(int value) {
    // Empty memories are skipped, so an entry's index need not equal its number: with codes in
    // memories 1 and 3 the entries are Off (0), 1 and 3, and value 3 is index 2; a value without
    // an entry shows Off.
    lists_[9]->clear();
    lists_[9]->addItem(txt(T::Off), 0);
    const DtmfSettings& dtmf = editing_.data().dtmf;
    for (int k = 1; k <= kAutodialCount; ++k)
        if (!trimAtNul(dtmf.autodial[k - 1].code.view()).isEmpty())
            lists_[9]->addItem(QString::number(k), k);
    const int index = lists_[9]->findData(value);
    lists_[9]->setCurrentIndex(index < 0 ? 0 : index);
}

// A disabled box stores nothing.
void ChannelEditWindow::storeText(int i) {
    if (showing_ || !texts_[i]->isEnabled()) return;
    const ChannelRecord* r = recordOfRow(editing_.data(), row());
    const QString now = texts_[i]->text();
    // Compared with what the display shows, so leaving a box unchanged stores nothing and records
    // no undo step; with no record the stored text is empty, so any typed text is stored.
    const QString stored = !r       ? QString()
                           : i == 0 ? editing_.rxText(row())
                           : i == 1 ? editing_.txText(row())
                           : i == 2 ? AnsiCodec::toUnicode(trimAtNul(r->chText.view()))
                                    : AnsiCodec::toUnicode(trimAtNul(r->chName.view()));
    if (now == stored) return;
    editing_.storeCell(row(), kTextFields[i], now);
    // Redrawing shows the value as stored, which may differ from what was typed.
    setGridEditData(false);
}

void ChannelEditWindow::storeList(int i, int index) {
    if (showing_) return;
    const QString text = lists_[i]->itemText(index);
    if (text.trimmed().isEmpty()) return;
    // Autodial stores the memory number kept as item data, every other list its index: picking "3"
    // at index 2 stores 3.
    const int value = i == 9 ? lists_[i]->itemData(index).toInt() : index;
    editing_.storeCell(row(), kListFields[i], QString::number(value));
    setGridEditData(false);
}

void ChannelEditWindow::storeCheck(int i, bool on) {
    if (showing_) return;
    // Reverse and Talk Around exclude each other: the store clears the other.
    editing_.storeCell(row(), kCheckFields[i], on ? QStringLiteral("1") : QStringLiteral("0"));
    // Redrawing also shows any other box the store changed.
    setGridEditData(false);
}

// The other boxes have already stored when they lost focus, so only the one with focus can hold
// text not yet stored.
void ChannelEditWindow::commitPendingInput() {
    for (int i = 0; i < 4; ++i)
        if (texts_[i]->hasFocus()) storeText(i);
}

void ChannelEditWindow::closeEvent(QCloseEvent* event) {
    commitPendingInput();
    // Storing comes before disconnecting, so the typed text is kept and the focus-out during
    // teardown stores nothing a second time.
    stopStoring();
    QWidget::closeEvent(event);
}

// From now on the boxes store nothing on their own (the window goes away).
void ChannelEditWindow::stopStoring() {
    // Only the text boxes need this: lists and check boxes store only on a user's action.
    for (QLineEdit* box : texts_) {
        disconnect(box, nullptr, this, nullptr);
        box->removeEventFilter(this);
    }
}

bool ChannelEditWindow::eventFilter(QObject* object, QEvent* event) {
    // No middle-button paste either (X11 pastes the selection with it).
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
         event->type() == QEvent::MouseButtonDblClick) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
        qobject_cast<QLineEdit*>(object))
        return true;
    // With the context menu off as well, text gets into the boxes only by typing, past the
    // validators.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) ||
            key->matches(QKeySequence::Cut))
            return true;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild(); // Enter acts as Tab; leaving the box stores it
            return true;
        }
        // The name takes capitals: a typed letter becomes upper case.
        if (object == texts_[3] && key->text().size() == 1 && key->text().at(0).isLower()) {
            // The same key is sent again with upper-case text and the lower-case original is
            // dropped; the new event passes this filter again but is no longer lower case.
            QKeyEvent upper(QEvent::KeyPress, key->key(), key->modifiers(), key->text().toUpper());
            QCoreApplication::sendEvent(texts_[3], &upper);
            return true;
        }
    }
    // Selecting waits for the event loop, so it comes after the box's own handling of the focus
    // and of any click.
    if (event->type() == QEvent::FocusIn)
        if (auto* edit = qobject_cast<QLineEdit*>(object))
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    return QWidget::eventFilter(object, event);
}

} // namespace zelk7m
