// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QAction;
class QMenu;

namespace zelk7m {

class DataHistory;
class WindowServices;

// Edit > Undo and Redo (Ctrl+Z; Ctrl+Shift+Z and Ctrl+Y), named by the step
// they undo or redo and disabled when there is none. Before a step is undone
// the open editors store what is still typed; afterwards every open editor
// shows the data again.
class HistoryCommands : public QObject {
    Q_OBJECT
  public:
    // The entries go at the top of `editMenu`.
    HistoryCommands(WindowServices& window, DataHistory& history, QMenu* editMenu);

    void undo();
    void redo();
    // Texts of the current language, with the steps' names.
    void retranslate();

  private:
    void showDataAgain();

    WindowServices& window_;
    DataHistory& history_;
    QAction* undo_;
    QAction* redo_;
};

} // namespace zelk7m
