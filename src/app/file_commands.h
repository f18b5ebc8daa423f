// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "prompter.h"

#include <QObject>

namespace zelk7m {

class DataHistory;
class WindowServices;
struct AppState;
struct FileResult;

// New, Open, Save, Save As and a dropped file, and the question that offers
// changed data for saving before it is replaced.
class FileCommands : public QObject {
    Q_OBJECT
  public:
    FileCommands(WindowServices& window, AppState& state, Prompter& prompter, DataHistory& history);

    void newWithQuestion();
    void openFile();
    bool openPath(const QString& path);
    void save();
    void saveAs();
    // Before the working data is replaced (New, Open, a drop, a read) or the
    // program ends. False when the command is to stop.
    bool mayDiscardData();

  private:
    bool saveTo(const QString& path);
    // False when the dialog was cancelled or the save failed.
    bool saveUnderChosenName();
    void showFileResult(const FileResult& result);
    QString dataFileFilter() const;

    WindowServices& window_;
    AppState& state_;
    Prompter& prompter_;
    DataHistory& history_;
};

} // namespace zelk7m
