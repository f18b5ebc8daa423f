// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/data_history.h"
#include "lang/texts.h"
#include "model/channel_rows.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QPoint;

namespace zelk7m {

class ChannelGridView;
class ChannelGridWindow;
class Prompter;
class WindowServices;
struct AppState;

// The row operations of the channel grid: Edit > Cut, Copy and Paste
// Channels, Insert Empty Channel, Delete and Clear Channels, Move Up, Move
// Down and Sort Channels..., the same entries in the grid's row menu, and
// drops of rows dragged inside the grid. Each works on the channels whose
// rows are selected in the channel grid while it is the active window, is
// one step of the undo history, and says in the status bar which channel
// references moved with the channels. The cell editors keep their rule: no
// clipboard key and no menu reaches a cell being edited.
class ChannelRowCommands : public QObject {
    Q_OBJECT
  public:
    // The entries go into `editMenu` before `firstEditor`, the first
    // editor's entry.
    ChannelRowCommands(WindowServices& window, AppState& state, Prompter& prompter, QMenu* editMenu,
                       QAction* firstEditor);

    void retranslate();
    // A channel grid window opened: its row menu and its drops come here.
    void attach(ChannelGridWindow& grid);

    void cut();
    void copy();
    void paste();
    void insertEmpty();
    void deleteRows();
    void clearRows();
    void moveUp() { move(-1); }
    void moveDown() { move(1); }
    void sort();
    void drop(const QList<int>& channels, int target, bool copying);

    // The grid's row menu (shown at a position of the screen).
    QMenu* rowMenu() const { return rowMenu_; }

  private:
    QAction* add(const char* name, T text, const char* keys, void (ChannelRowCommands::*slot)());
    void placeActions(QMenu* edit, QAction* before);
    void showRowMenu(const QPoint& globalPos);
    void updateActions();
    ChannelGridView* activeGrid() const;
    QList<int> selected() const;
    void move(int direction);
    // Runs one operation as one step; afterwards the rows of `selectAfter`
    // are selected and the status bar tells the step and the references.
    bool run(const DataHistory::StepName& name, const std::function<bool(RadioData&)>& change,
             const QList<int>& selectAfter);
    // Pastes rows at `target` after the checks of every paste: room below
    // the target, the band, and the question before channels with data are
    // replaced.
    bool pasteRows(int target, const QList<ChannelRow>& rows, const DataHistory::StepName& name);
    std::optional<QList<ChannelRow>> clipboardRows(int target);

    WindowServices& window_;
    AppState& state_;
    Prompter& prompter_;
    QList<std::pair<QAction*, T>> actions_;
    QMenu* rowMenu_;
};

} // namespace zelk7m
