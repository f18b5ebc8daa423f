// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/commits_pending_input.h"
#include "editors/shows_working_data.h"

#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>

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
    mutable QPointer<QWidget> editor_;
    mutable QPersistentModelIndex editedIndex_;
};

// The table: opens the editor of every cell it enters, sends the cursor back
// to the RX cell of a row without a channel, and moves on after Enter.
class ChannelGridView : public QTableView {
    Q_OBJECT
  public:
    explicit ChannelGridView(ChannelEditing& editing, QWidget* parent = nullptr);
    void commitPendingInput();
    void dropPendingInput();
    ChannelDelegate* delegate() const { return delegate_; }
    ChannelTableModel* channelModel() const { return model_; }
    void applyColumnWidths();

  signals:
    void moreRequested();

  protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

  private:
    void moveAfterEnter(const QModelIndex& index, bool emptyRx);
    int headerWordWidth(int col) const;
    int widestCellText(int col) const;
    ChannelEditing& editing_;
    ChannelTableModel* model_;
    ChannelDelegate* delegate_;
};

// "Channel Information": the channel grid window.
class FrmCommChInfo : public QWidget, public CommitsPendingInput, public ShowsWorkingData {
    Q_OBJECT
  public:
    explicit FrmCommChInfo(ChannelEditing& editing, QWidget* parent = nullptr);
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
