// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QAction;

namespace zelk7m {

class DataHistory;
class MainWindow;

// Edit > Undo and Redo (Ctrl+Z; Ctrl+Shift+Z and Ctrl+Y), named by the step
// they undo or redo and disabled when there is none. Before a step is undone
// the open editors store what is still typed; afterwards every open editor
// shows the data again.
class HistoryCommands : public QObject {
    Q_OBJECT
  public:
    HistoryCommands(MainWindow& window, DataHistory& history);

    void undo();
    void redo();
    // Texts of the current language, with the steps' names.
    void retranslate();

  private:
    void showDataAgain();

    MainWindow& window_;
    DataHistory& history_;
    QAction* undo_;
    QAction* redo_;
};

// The hooks of the main window.
void InstallHistoryCommands(MainWindow& window, DataHistory& history);
void RetranslateHistoryCommands(MainWindow& window);

} // namespace zelk7m
