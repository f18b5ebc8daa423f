// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/backups.h"

#include <QObject>
#include <QPointer>

class QAction;
class QMdiSubWindow;
class QWidget;

namespace zelk7m {

class MainWindow;
class Prompter;
struct AppState;

// What makes a write safe: Program > Backups..., Keep Backups and Verify
// after Writing (both check marks remembered across starts); the backup of
// every read and write; the read-back and comparison after a write.
class SafetyCommands : public QObject {
    Q_OBJECT
  public:
    SafetyCommands(MainWindow& window, AppState& state, Prompter& prompter);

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
    QAction* add(const char* name, bool checkable);
    void verifyWrite();

    MainWindow& window_;
    AppState& state_;
    Prompter& prompter_;
    QPointer<QMdiSubWindow> backupsWindow_;
};

// The hooks of the main window.
void InstallSafetyCommands(MainWindow& window, AppState& state, Prompter& prompter);
void RetranslateSafetyCommands(MainWindow& window);
void KeepReadBackup(MainWindow& window);
void FinishWrite(MainWindow& window);

} // namespace zelk7m
