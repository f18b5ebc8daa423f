// SPDX-License-Identifier: GPL-3.0-or-later
#include "channel_grid.h"

#include "channel_editing.h"
#include "channel_table_model.h"

#include "lang/texts.h"
#include "model/frequency.h"
#include "model/text_codecs.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zelk7m {

namespace {
constexpr int kTwipsPerPixel = 15;
// Column widths in twips; 0: hidden.
constexpr int kColumnTwips[ChannelTableModel::kColumns] = {500,  1000, 800, 1000, 1500, 1500,
                                                           1000, 1000, 0,   800,  1000, 1000};

// A drag of rows inside the grid: the grid that started it and the channels.
constexpr char kDragMimeType[] = "application/x-zelk7m-grid-rows";

bool isFrequencyColumn(int col) {
    const std::optional<ChannelField> field = fieldOfGridColumn(col);
    return field == ChannelField::RxFrequency || field == ChannelField::TxFrequency;
}
bool isClipboardKey(const QKeyEvent* key) {
    return key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) ||
           key->matches(QKeySequence::Cut);
}
// The middle button pastes the selection on X11.
bool isMiddleButton(const QEvent* event) {
    return (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonRelease ||
            event->type() == QEvent::MouseButtonDblClick) &&
           static_cast<const QMouseEvent*>(event)->button() == Qt::MiddleButton;
}
} // namespace

// ---- Delegate ------------------------------------------------------------

// A cell as the item views draw it (the selection, the current cell's frame)
// with its text centred. The texts come ready from the model and are laid out
// once, so a redraw of all 129 rows costs little; a text wider than its cell
// is drawn (and cut) as the style does it.
void ChannelDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    // The text comes from the display role, and the model already holds it as a string.
    const QString text = index.data(Qt::DisplayRole).toString();
    // The cached layout is used both to measure the text and to draw it.
    const QStaticText& shown = prepared(text, option.font);
    // Text that does not fit the cell minus a 4-pixel margin goes to the base painter, which also
    // draws its background and focus frame. For example, text 77 pixels wide in an 80-pixel cell
    // is drawn by the style.
    if (shown.size().width() > option.rect.width() - 4)
        return QStyledItemDelegate::paint(painter, option, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    QStyleOptionViewItem cell = option;
    // Only the display feature is kept, so the panel primitive draws the background and selection.
    // The text is drawn by hand below.
    cell.features = QStyleOptionViewItem::HasDisplay;
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, widget);
    if (!text.isEmpty()) {
        // The colour group follows the item's state: Disabled when the item is disabled, Normal in
        // the active window, Inactive otherwise.
        const QPalette::ColorGroup group =
            !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
            : option.state & QStyle::State_Active   ? QPalette::Normal
                                                    : QPalette::Inactive;
        painter->setFont(option.font);
        painter->setPen(option.palette.color(group, option.state & QStyle::State_Selected
                                                        ? QPalette::HighlightedText
                                                        : QPalette::Text));
        const QSizeF size = shown.size();
        // The text is centred in the cell. For example, a cell at x=100 that is 80 wide, with text
        // 40 wide, puts the text at x=120.
        painter->drawStaticText(
            QPointF(option.rect.x() + (option.rect.width() - size.width()) / 2,
                    option.rect.y() + (option.rect.height() - size.height()) / 2),
            shown);
    }
    // The focus frame is drawn last, so it lies over the background and the text.
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &cell, widget);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor = option.palette.color(
            option.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

// Layouts are cached by text for a single font. A change of font empties the whole cache first, so
// a cached layout always matches the font it is drawn with. Each distinct text adds one entry.
const QStaticText& ChannelDelegate::prepared(const QString& text, const QFont& font) const {
    if (font != preparedFont_) {
        prepared_.clear();
        preparedFont_ = font;
    }
    auto it = prepared_.find(text);
    if (it == prepared_.end()) {
        QStaticText layout(text);
        layout.setTextFormat(Qt::PlainText);
        layout.prepare(QTransform(), font);
        it = prepared_.insert(text, layout);
    }
    return *it;
}

QWidget* ChannelDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex& index) const {
    QWidget* editor = nullptr;
    // Dereferencing the optional relies on the model's flags, which allow editing only in columns
    // 1 to 10.
    const ChannelField field = *fieldOfGridColumn(index.column()); // columns 1 to 10 edit
    // Frequency columns get a line edit and all other editable columns get a drop-down. The list's
    // row index is the stored value, as setEditorData and setModelData assume.
    if (isFrequencyColumn(index.column())) {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(controlNameOf(field));
        edit->setAccessibleName(
            index.model()->headerData(index.column(), Qt::Horizontal).toString());
        // The pattern allows any run of digits and dots, including an empty text, so malformed
        // numbers like "1.2.3" can still be typed.
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), edit));
        edit->setAlignment(Qt::AlignCenter);
        editor = edit;
    } else {
        auto* list = new QComboBox(parent);
        list->setObjectName(controlNameOf(field));
        // The column as description: a list's name is its chosen value.
        list->setAccessibleDescription(
            index.model()->headerData(index.column(), Qt::Horizontal).toString());
        list->addItems(channelListTexts(field));
        list->setMaxVisibleItems(16);
        editor = list;
    }
    // No context menu in a cell editor, neither its own nor the grid's rows'.
    editor->setContextMenuPolicy(Qt::PreventContextMenu);
    // The filter lets the delegate swallow middle-button and clipboard input and handle Enter. The
    // cast is needed because createEditor is const.
    editor->installEventFilter(const_cast<ChannelDelegate*>(this));
    // The editor is held in a QPointer, so openEditor returns null once the editor widget has been
    // destroyed.
    editor_ = editor;
    editedIndex_ = index;
    return editor;
}

void ChannelDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        // All text is selected so that the first key typed replaces the old frequency.
        edit->setText(index.data(Qt::EditRole).toString());
        edit->selectAll();
    } else if (auto* list = qobject_cast<QComboBox*>(editor)) {
        // The model's edit value is the list index. For a row without a record it is -1, which
        // leaves the list with no current item.
        list->setCurrentIndex(index.data(Qt::EditRole).toInt());
    }
}

void ChannelDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                   const QModelIndex& index) const {
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        const QString typed = edit->text();
        // The typed number formatted "#0.00000"; an empty text stays empty.
        const std::optional<double> number = parseNumber(typed);
        const QString value = typed.isEmpty() ? QString()
                              : number        ? QString::fromLatin1(formatMHz(*number))
                                              : typed;
        if (value == index.data(Qt::EditRole).toString()) return; // unchanged: nothing to store
        model->setData(index, value, Qt::EditRole);
    } else if (auto* list = qobject_cast<QComboBox*>(editor)) {
        // No item chosen (-1) or the same index as stored means nothing is written.
        if (list->currentIndex() < 0 || list->currentIndex() == index.data(Qt::EditRole).toInt())
            return;
        // The index is passed as a decimal string, because the model hands every value to
        // storeCell as text.
        model->setData(index, QString::number(list->currentIndex()), Qt::EditRole);
    }
}

bool ChannelDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    // The middle button is swallowed in editors so that it cannot paste the X11 selection.
    if (editor && isMiddleButton(event)) return true;
    if (editor && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isClipboardKey(key)) return true;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The index and the empty-RX flag are read before the editor is committed and closed.
            const QModelIndex index = editedIndex_;
            const auto* edit = qobject_cast<QLineEdit*>(editor);
            // Only an empty RX line edit (column 1) counts. An empty TX box moves on like any
            // other cell.
            const bool emptyRx = index.column() == 1 && edit && edit->text().isEmpty();
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            // The move is signalled after the editor has closed, so the next cell's editor opens
            // on a view that is no longer editing.
            emit enterPressed(index, emptyRx);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// ---- View ----------------------------------------------------------------

ChannelGridView::ChannelGridView(ChannelEditing& editing, QWidget* parent)
    : QTableView(parent), editing_(editing) {
    setObjectName(QStringLiteral("channelGrid"));
    setAccessibleName(txt(T::ChannelInformation));
    model_ = new ChannelTableModel(editing, this);
    delegate_ = new ChannelDelegate(this);
    setModel(model_);
    setItemDelegate(delegate_);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    // CurrentChanged among the triggers means that moving onto a cell opens its editor at once.
    setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 10);
    // Two lines of caption.
    horizontalHeader()->setMinimumHeight(
        std::max(500 / kTwipsPerPixel + 8, 2 * fontMetrics().lineSpacing() + 10));
    horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    applyColumnWidths();
    connect(delegate_, &ChannelDelegate::enterPressed, this, &ChannelGridView::moveAfterEnter);
}

// Each column as wide as the radio's program made it, or as its widest cell
// text or the longest word of its caption needs; captions wrap onto a
// second header line, as the radio's program shows them.
void ChannelGridView::applyColumnWidths() {
    for (int col = 0; col < ChannelTableModel::kColumns; ++col) {
        // Column 2 appears only when offsets are displayed. Columns with 0 twips, such as 8, are
        // always hidden.
        const int twips = col == 2 && !editing_.displayOffset() ? 0 : kColumnTwips[col];
        setColumnHidden(col, twips == 0);
        if (twips)
            setColumnWidth(col, std::max({twips / kTwipsPerPixel + 12, headerWordWidth(col) + 14,
                                          widestCellText(col) + 14}));
    }
}

// The longest part of a caption that cannot wrap (headers may draw in bold).
// Chinese captions wrap between any characters but are kept whole.
int ChannelGridView::headerWordWidth(int col) const {
    QFont font = horizontalHeader()->font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const QString caption = model_->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
    bool latin = true;
    // Any character at U+0100 or above makes the caption non-Latin, and then its whole width is
    // used.
    for (QChar c : caption)
        latin = latin && c.unicode() < 0x100;
    if (!latin) return metrics.horizontalAdvance(caption);
    int widest = 0;
    // An empty caption splits into one empty word, giving width 0.
    for (const QString& word : caption.split(QLatin1Char(' ')))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    return widest;
}

// The widest text a cell of the column shows.
int ChannelGridView::widestCellText(int col) const {
    const std::optional<ChannelField> field = fieldOfGridColumn(col);
    QStringList texts = field ? channelListTexts(*field) : QStringList();
    // The number column is sized by the VFO label and the widest channel number rather than by any
    // list.
    if (col == 0) texts = {QStringLiteral("VFO"), QStringLiteral("128")};
    // Both frequency columns are sized by a sample text with all digit positions filled.
    if (col == 1 || col == 3) texts = {QStringLiteral("000.00000")};
    // A column without a field and not overridden above (the ">>" column) measures 0, so its twips
    // or caption decide its width.
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, fontMetrics().horizontalAdvance(text));
    return widest;
}

void ChannelGridView::commitPendingInput() {
    QWidget* editor = delegate_->openEditor();
    // Nothing happens unless an editor exists and the view is actually in its editing state.
    if (!editor || state() != QAbstractItemView::EditingState) return;
    // Committing before closing stores the typed value. dropPendingInput below skips the commit.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// An editor still open shows the cell as it was: it closes without storing.
void ChannelGridView::dropPendingInput() {
    QWidget* editor = delegate_->openEditor();
    if (!editor || state() != QAbstractItemView::EditingState) return;
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void ChannelGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (!current.isValid()) return QTableView::currentChanged(current, previous);
    // The editing object counts rows from 1, so model row 0 (VFO) becomes 1.
    editing_.setCurrentRow(current.row() + 1);
    const int col = current.column();
    // No setting of a row without a channel before its RX frequency.
    if (col >= 2 && col <= 10 && model_->rowIsEmpty(current.row())) {
        // A pending RX entry is committed first, because storing it may give the row a channel.
        // The check is then repeated.
        commitPendingInput();
        if (model_->rowIsEmpty(current.row())) {
            // This re-enters currentChanged for column 1, and that call finishes the move. The
            // base class is skipped for the refused cell.
            setCurrentIndex(model_->index(current.row(), 1));
            return;
        }
    }
    QTableView::currentChanged(current, previous);
    // Entering the ">>" column asks for the edit dialog.
    if (col == 11) emit moreRequested();
}

void ChannelGridView::moveAfterEnter(const QModelIndex& index, bool emptyRx) {
    int row = index.row();
    int col = index.column();
    if (col == 1 && emptyRx) {
        // Enter on an empty RX box goes down one row in the RX column. From channel 128 (row 128)
        // it wraps to row 0, since (128 + 1) % 129 = 0.
        row = (row + 1) % ChannelTableModel::kRows;
    } else {
        // For example, from column 1 with offsets hidden, column 2 is hidden, so the cursor lands
        // on column 3. From column 10 it goes to column 1 of the next row, so Enter never reaches
        // column 11.
        ++col;
        if (col == 8) col = 9;          // the Opt Signal column is skipped
        if (isColumnHidden(col)) ++col; // and the hidden duplex column
        if (col > 10) {
            col = 1;
            row = (row + 1) % ChannelTableModel::kRows;
        }
    }
    setCurrentIndex(model_->index(row, col));
}

// Clicking the current row's ">>" again opens the edit dialog again (it may
// have been closed meanwhile).
void ChannelGridView::mousePressEvent(QMouseEvent* event) {
    const QModelIndex at = indexAt(event->position().toPoint());
    // The check runs before the base handler, because that handler makes the clicked cell current.
    // Afterwards every click would look like a repeat.
    const bool againOnMore = event->button() == Qt::LeftButton && at.isValid() &&
                             at == currentIndex() && at.column() == 11;
    QTableView::mousePressEvent(event);
    if (againOnMore) emit moreRequested();
}

// A setting of a row without a channel is never selected: the cursor goes to
// the row's RX cell, and only that cell is highlighted. A channel number
// selects its whole row, and Shift and Ctrl extend the row selection; any
// other cell is selected alone, as the one cell being edited.
QItemSelectionModel::SelectionFlags ChannelGridView::selectionCommand(const QModelIndex& index,
                                                                      const QEvent* event) const {
    // Cells of rows without a channel get no selection change at all.
    if (index.isValid() && index.column() >= 2 && index.column() <= 10 &&
        model_->rowIsEmpty(index.row()))
        return QItemSelectionModel::NoUpdate;
    const QItemSelectionModel::SelectionFlags flags = QTableView::selectionCommand(index, event);
    if (flags == QItemSelectionModel::NoUpdate) return flags;
    // In the number column, the Rows flag makes Shift and Ctrl extend whole rows.
    if (index.isValid() && index.column() == 0) return flags | QItemSelectionModel::Rows;
    // Any other cell drops the Shift and Ctrl modifiers and replaces the selection with itself.
    return QItemSelectionModel::ClearAndSelect;
}

// Rows are selected from the anchor to the pointer; a cell alone.
void ChannelGridView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    if (command == QItemSelectionModel::NoUpdate) return;
    // Row commands keep the base behaviour, which selects from the anchor to the pointer.
    if (command & QItemSelectionModel::Rows) return QTableView::setSelection(rect, command);
    // Otherwise only the cell under the rectangle's bottom-right corner, where the pointer is, is
    // selected.
    const QModelIndex at = indexAt(rect.bottomRight());
    if (at.isValid()) selectionModel()->select(at, QItemSelectionModel::ClearAndSelect);
}

void ChannelGridView::selectionChanged(const QItemSelection& selected,
                                       const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    emit channelSelectionChanged();
}

QList<int> ChannelGridView::selectedChannels() const {
    QList<int> channels;
    // The loop starts at row 1, so the VFO row is never reported, and rows come out in ascending
    // order.
    for (int row = 1; row < ChannelTableModel::kRows; ++row)
        if (selectionModel()->isRowSelected(row, QModelIndex())) channels << row;
    return channels;
}

void ChannelGridView::selectChannels(const QList<int>& channels) {
    if (channels.isEmpty()) return;
    // The current cell goes to the number column, where the empty-row redirect in currentChanged
    // does not apply.
    setCurrentIndex(model_->index(channels.first(), 0));
    QItemSelection rows;
    for (int channel : channels)
        if (channel >= 1 && channel < ChannelTableModel::kRows)
            rows.select(model_->index(channel, 0),
                        model_->index(channel, ChannelTableModel::kColumns - 1));
    selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
    scrollTo(model_->index(channels.first(), 0));
}

void ChannelGridView::contextMenuEvent(QContextMenuEvent* event) {
    const QModelIndex at =
        event->reason() == QContextMenuEvent::Mouse ? indexAt(event->pos()) : currentIndex();
    // A right click inside the selection keeps it. On another channel row, the pending input is
    // stored and that row alone is selected. The VFO row changes nothing.
    if (at.isValid() && at.row() >= 1 && !selectedChannels().contains(at.row())) {
        commitPendingInput();
        selectChannels({at.row()});
    }
    const QPoint local = event->reason() == QContextMenuEvent::Mouse
                             ? event->pos()
                             : visualRect(currentIndex()).center();
    emit rowMenuRequested(viewport()->mapToGlobal(local));
    event->accept();
}

// ---- Dragging rows -----------------------------------------------------------

QByteArray ChannelGridView::dragToken() const {
    // The token is the process id and this view's address. A drag from another grid or another
    // process carries a different token and is refused.
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' +
           QByteArray::number(quintptr(this));
}

QMimeData* ChannelGridView::channelDragData(const QList<int>& channels) const {
    QByteArray bytes = dragToken();
    for (int channel : channels)
        bytes += ' ' + QByteArray::number(channel);
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kDragMimeType), bytes);
    return mime;
}

std::optional<QList<int>> ChannelGridView::draggedChannels(const QMimeData* mime) const {
    if (!mime || !mime->hasFormat(QString::fromLatin1(kDragMimeType))) return std::nullopt;
    // Splitting on spaces puts the token first and the channels after it.
    const QList<QByteArray> parts = mime->data(QString::fromLatin1(kDragMimeType)).split(' ');
    if (parts.size() < 2 || parts.first() != dragToken()) return std::nullopt;
    QList<int> channels;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        bool ok = false;
        const int channel = parts[i].toInt(&ok);
        // One bad or out-of-range number rejects the whole drag. A token with no channels was
        // already refused above.
        if (!ok || channel < 1 || channel >= ChannelTableModel::kRows) return std::nullopt;
        channels << channel;
    }
    return channels;
}

int ChannelGridView::dropTarget(const QPoint& at) const {
    const QModelIndex index = indexAt(at);
    // 0 means no target: outside the cells or on the VFO row.
    return index.isValid() && index.row() >= 1 ? index.row() : 0;
}

void ChannelGridView::startDrag(Qt::DropActions) {
    const QList<int> channels = selectedChannels();
    if (channels.isEmpty()) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(channelDragData(channels));
    // Whatever actions are offered, the drag allows both move and copy and defaults to move. The
    // grid itself changes nothing when the drag ends.
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

void ChannelGridView::dragEnterEvent(QDragEnterEvent* event) {
    if (!draggedChannels(event->mimeData())) return event->ignore();
    // The base enter handler is not called, so the dragging state it would set is set here.
    setState(DraggingState);
    event->acceptProposedAction();
}

void ChannelGridView::dragMoveEvent(QDragMoveEvent* event) {
    // The base handler runs first for its auto-scroll. Its accept or ignore is then overridden
    // below.
    QTableView::dragMoveEvent(event); // scrolls near the edges
    if (!draggedChannels(event->mimeData()) || !dropTarget(event->position().toPoint()))
        return event->ignore();
    // Holding Ctrl turns the drop into a copy, matching the flag sent on drop.
    event->setDropAction(event->modifiers() & Qt::ControlModifier ? Qt::CopyAction
                                                                  : Qt::MoveAction);
    event->accept();
}

void ChannelGridView::dropEvent(QDropEvent* event) {
    // Auto-scroll is stopped and the state reset here, because the base drop handler is bypassed.
    stopAutoScroll();
    setState(NoState);
    const std::optional<QList<int>> channels = draggedChannels(event->mimeData());
    const int target = dropTarget(event->position().toPoint());
    if (!channels || channels->isEmpty() || !target) return event->ignore();
    const bool copy = event->modifiers() & Qt::ControlModifier;
    event->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
    // The view only reports the drop. Moving or copying the channels is left to whoever receives
    // the signal.
    emit channelsDropped(*channels, target, copy);
}

void ChannelGridView::keyPressEvent(QKeyEvent* event) {
    // Select-all picks channels 1 to 128 as rows rather than every cell, leaving out the VFO row.
    if (event->matches(QKeySequence::SelectAll)) {
        QList<int> all;
        for (int channel = 1; channel < ChannelTableModel::kRows; ++channel)
            all << channel;
        selectChannels(all);
        return;
    }
    // Enter outside an editor opens the current cell's editor, or asks for the dialog in the ">>"
    // column.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        state() != EditingState) {
        if (currentIndex().column() == 11)
            emit moreRequested();
        else
            edit(currentIndex());
        return;
    }
    QTableView::keyPressEvent(event);
}

// ---- Window --------------------------------------------------------------

ChannelGridWindow::ChannelGridWindow(ChannelEditing& editing, QWidget* parent)
    : QWidget(parent), editing_(editing) {
    view_ = new ChannelGridView(editing, this);
    auto* edit = new QPushButton(txt(T::ChannelEdit), this);
    edit->setObjectName(QStringLiteral("CommandCHInfoEdit"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_);
    layout->addLayout(closeButtonRow(this, {edit}));
    connect(view_, &ChannelGridView::moreRequested, this, &ChannelGridWindow::channelEditRequested);
    connect(edit, &QPushButton::clicked, this, [this] {
        // Pending input is stored first, so the edit dialog sees the value just typed.
        view_->commitPendingInput();
        emit channelEditRequested();
    });
    connect(&editing_, &ChannelEditing::currentRowChanged, this, &ChannelGridWindow::updateCaption);
    // The caption is set once here. Later updates come from currentRowChanged.
    updateCaption(editing_.currentRow());
    // The window starts on the VFO row's RX cell, and the CurrentChanged trigger opens its editor.
    view_->setCurrentIndex(view_->channelModel()->index(0, 1));
}

QSize ChannelGridWindow::sizeHint() const {
    // Every column in view and about fifteen rows: no wider than the columns
    // with the scroll bar, the grid's frame and the window's margins.
    const QMargins margins = layout()->contentsMargins();
    const int frame = 2 * view_->frameWidth();
    // The header length is the sum of the visible column widths, so the hint covers every shown
    // column.
    const int width = view_->horizontalHeader()->length() +
                      view_->verticalScrollBar()->sizeHint().width() + frame + margins.left() +
                      margins.right();
    // Layout item 1 is the button row added in the constructor.
    const int buttons = layout()->itemAt(1)->sizeHint().height() + layout()->spacing();
    return {width, view_->horizontalHeader()->height() +
                       15 * view_->verticalHeader()->defaultSectionSize() + frame + buttons +
                       margins.top() + margins.bottom()};
}

void ChannelGridWindow::reloadData() {
    // Any open editor is closed without storing, so stale typed text cannot overwrite the reloaded
    // data.
    view_->dropPendingInput();
    view_->channelModel()->refreshAll();
}

void ChannelGridWindow::updateCaption(int row) {
    // The row arrives counted from 1, while channelTextOf takes a model row, so 1 is subtracted.
    setWindowTitle(txt(T::ChannelInformation) + txt(T::ChannelDash) + QLatin1Char(' ') +
                   channelTextOf(row - 1) + QLatin1Char(']'));
}

} // namespace zelk7m
