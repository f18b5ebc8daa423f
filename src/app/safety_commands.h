// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/backups.h"
#include "lang/texts.h"

#include <QList>

#include <QObject>
#include <QPointer>

#include <utility>

class QAction;
class QMenu;
class QMdiSubWindow;
class QWidget;

namespace zelk7m {

class FileCommands;
class InterchangeCommands;
class Prompter;
class TransferCommands;
class WindowServices;
struct AppState;

// What makes a write safe: Program > Backups..., Keep Backups and Verify
// after Writing (both check marks remembered across starts); the backup of
// every read and write; the read-back and comparison after a write.
class SafetyCommands : public QObject {
    Q_OBJECT
  public:
    // The entries go at the end of `programMenu`; a backup opens as a file
    // does (`files`) and is written as Write to Radio does (`transfers`); a
    // verify report's channel shows in the channel grid (`interchange`).
    SafetyCommands(WindowServices& window, AppState& state, Prompter& prompter, FileCommands& files,
                   TransferCommands& transfers, InterchangeCommands& interchange,
                   QMenu* programMenu);

    void retranslate();

    void showBackups();
    // The backup as the working data, after the question about changed
    // data; it counts as new data, so a save never replaces the backup.
    bool openBackup(const QString& path);
    // Opens the backup, then writes it as Write to Radio does.
    void writeBackup(const QString& path);

    // After a successful read (the image is the engine's).
    void keepBackup(BackupKind kind);
    // After a successful write: its backup, the verify when it is on, and
    // the message that tells how the write ended.
    void finishWrite();

  private:
    QAction* add(const char* name, T text, bool checkable);
    void verifyWrite();

    WindowServices& window_;
    AppState& state_;
    Prompter& prompter_;
    FileCommands& files_;
    TransferCommands& transfers_;
    InterchangeCommands& interchange_;
    QList<std::pair<QAction*, T>> actions_;
    QPointer<QMdiSubWindow> backupsWindow_;
};

} // namespace zelk7m
