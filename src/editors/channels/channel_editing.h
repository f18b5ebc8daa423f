// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/data_history.h"
#include "files/app_state.h"
#include "model/channel_rows.h"
#include "model/channel_store.h"

#include <QMdiSubWindow>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class QBoxLayout;
class QScrollArea;
class QWidget;

namespace zelk7m {

// Keeps the channel grid, the channel edit dialog and the scan window in
// step: every channel edit goes through store(), which tells the others.
// Rows are grid rows: 1 is the VFO, n + 1 is channel n.
class ChannelEditing : public QObject {
    Q_OBJECT
  public:
    ChannelEditing(AppState& state, std::function<void(const QString&)> warn,
                   QObject* parent = nullptr);

    AppState& state() const { return state_; }
    RadioData& data() const { return state_.workspace.curData; }
    // The grid shows duplex and offset instead of the TX frequency.
    bool displayOffset() const { return state_.channelDisplayOffset(); }

    // The row's values as the grid shows them ("" for a row without a channel).
    QString rxText(int row) const;
    int duplex(int row) const;
    QString txText(int row) const; // TX frequency, or the offset in the offset display

    // Stores a typed value (frequency fields) or a list index / number into
    // the row, as the grid and the dialog do.
    void storeCell(int row, ChannelField field, const QString& value);

    // Many channels changed at once (the batch editor): every window redraws.
    void afterManyChannelsChanged();
    // A row operation of the grid: `change` changes many channels at once
    // and answers whether it did (false: refused, nothing changed). Every
    // window shows the result and it is one step of the undo history, named
    // so. Answers the channel references the step changed, or nothing when
    // the change was refused.
    std::optional<QList<ReferenceChange>> changeRows(const DataHistory::StepName& name,
                                                     const std::function<bool(RadioData&)>& change);

    // Where the editors record their changes for undo; none in windows
    // shown on their own.
    void setHistory(DataHistory* history) { history_ = history; }
    DataHistory* history() const { return history_; }
    // A step named so, when the working data changed since the last one.
    void record(const DataHistory::StepName& name, const QString& typingKey = {}) {
        if (history_) history_->record(name, typingKey);
    }

    int currentRow() const { return currentRow_; }
    void setCurrentRow(int row);

  signals:
    void rowChanged(int row);
    void listChanged();
    void currentRowChanged(int row);
    // The DTMF autodial memories changed: lists of them are rebuilt.
    void autodialChanged();

  private:
    AppState& state_;
    std::function<void(const QString&)> warn_;
    DataHistory* history_ = nullptr;
    int currentRow_ = 1;
};

// The child window around an editor. Editors store what is still typed when
// the window closes; once it is being taken apart its contents send no more
// signals, so a focus-out then stores nothing into half-destroyed windows.
//
// The editor is the window's widget (its title is the window's, closing the
// window closes it) and sits in a scroll area: a window smaller than the
// editor, as on a small screen, scrolls its contents so that every control
// can be reached.
class EditorSubWindow : public QMdiSubWindow {
    Q_OBJECT
  public:
    using QMdiSubWindow::QMdiSubWindow;
    ~EditorSubWindow() override;

    void setEditor(QWidget* editor);
    QScrollArea* scrollArea() const { return scroll_; }
    // The editor's own size, but no larger than the window area, with room
    // for the scroll bars the editor then needs.
    QSize sizeHint() const override;
    // The size that shows the whole editor, whatever the window area.
    QSize wholeSizeHint() const;

  private:
    QScrollArea* scroll_ = nullptr;
};

// Closes the child window an editor sits in (the editor itself when it is
// shown on its own).
void closeEditorWindow(QWidget* editor);

// A row with the window's "Close" button (and any buttons before it); Close
// closes the child window the widget sits in.
QBoxLayout* closeButtonRow(QWidget* window, const QList<QWidget*>& before = {});

// The field a column of the channel grid shows: columns 1 to 10 show one
// each; the channel number (0) and the ">>" column (11) show none.
std::optional<ChannelField> fieldOfGridColumn(int column);

// The entries of a field's list (index = stored value), in the current
// language; none for a field without a fixed list.
QStringList channelListTexts(ChannelField field);
// One entry of that list ("" outside it), without building the list.
QString channelListText(ChannelField field, int value);

// The object name of a control that edits a field ("rxFrequency",
// "txPower", ...): the channel window's fields and the grid's cell editors.
QString controlNameOf(ChannelField field);

} // namespace zelk7m
