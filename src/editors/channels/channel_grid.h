// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/commits_pending_input.h"
#include "editors/shows_working_data.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>

#include <optional>

class QMimeData;
class QPushButton;

namespace zelk7m {

class ChannelEditing;
class ChannelTableModel;

// The cell editors: a frequency box that takes only digits and "." and no
// clipboard keys, or a drop-down list. Enter stores the value and moves on.
class ChannelDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    bool eventFilter(QObject* object, QEvent* event) override;
    QWidget* openEditor() const { return editor_; }

  signals:
    // Enter in an editor; `emptyRx` when it was an empty RX box.
    void enterPressed(const QModelIndex& index, bool emptyRx);

  private:
    const QStaticText& prepared(const QString& text, const QFont& font) const;
    mutable QPointer<QWidget> editor_;
    mutable QPersistentModelIndex editedIndex_;
    // Every text the grid shows, laid out once for the grid's font.
    mutable QHash<QString, QStaticText> prepared_;
    mutable QFont preparedFont_;
};

// The table: opens the editor of every cell it enters, sends the cursor back
// to the RX cell of a row without a channel, and moves on after Enter.
// Clicking a channel number selects the channel's row (Shift and Ctrl extend
// the selection, as do Shift and the arrow keys in the number column; Ctrl+A
// selects every channel); selected rows are dragged by their numbers.
// The VFO row is never part of a row selection.
class ChannelGridView : public QTableView {
    Q_OBJECT
  public:
    explicit ChannelGridView(ChannelEditing& editing, QWidget* parent = nullptr);
    void commitPendingInput();
    void dropPendingInput();
    ChannelDelegate* delegate() const { return delegate_; }
    ChannelTableModel* channelModel() const { return model_; }
    void applyColumnWidths();

    // A cell's editor is open: its keys and its menu are its own.
    bool isEditingCell() const { return state() == EditingState; }
    // The channels (1 to 128) whose rows are selected, in ascending order.
    QList<int> selectedChannels() const;
    // Selects the rows of these channels; the first becomes the current row.
    void selectChannels(const QList<int>& channels);
    // What a drag of these channels carries; only this grid takes it.
    QMimeData* channelDragData(const QList<int>& channels) const;

  signals:
    void moreRequested();
    // The right button or the menu key over the grid: the row menu, at a
    // position of the screen. The row under the pointer is selected first
    // when it is not.
    void rowMenuRequested(const QPoint& globalPos);
    // Channels dropped on channel `target`: to be moved there, or copied
    // there when Ctrl was held.
    void channelsDropped(const QList<int>& channels, int target, bool copy);
    void channelSelectionChanged();

  protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void moveAfterEnter(const QModelIndex& index, bool emptyRx);
    int headerWordWidth(int col) const;
    int widestCellText(int col) const;
    // The channels a drag from this grid carries, or nothing for other data.
    std::optional<QList<int>> draggedChannels(const QMimeData* mime) const;
    int dropTarget(const QPoint& at) const;
    QByteArray dragToken() const;
    ChannelEditing& editing_;
    ChannelTableModel* model_;
    ChannelDelegate* delegate_;
};

// "Channel Information": the channel grid window.
class ChannelGridWindow : public QWidget, public CommitsPendingInput, public ShowsWorkingData {
    Q_OBJECT
  public:
    explicit ChannelGridWindow(ChannelEditing& editing, QWidget* parent = nullptr);
    void commitPendingInput() override { view_->commitPendingInput(); }
    void reloadData() override;
    ChannelGridView* grid() const { return view_; }
    QSize sizeHint() const override;

  signals:
    // ">>", the "Channel Edit" button or Enter in the last column.
    void channelEditRequested();

  private:
    void updateCaption(int row);
    ChannelEditing& editing_;
    ChannelGridView* view_;
};

} // namespace zelk7m
