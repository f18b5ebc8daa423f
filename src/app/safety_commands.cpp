// SPDX-License-Identifier: GPL-3.0-or-later
#include "safety_commands.h"

#include "child_windows.h"
#include "file_commands.h"
#include "interchange_commands.h"
#include "program_icon.h"
#include "prompter.h"
#include "safety_windows.h"
#include "transfer_commands.h"
#include "window_services.h"

#include "files/app_state.h"
#include "lang/texts.h"
#include "link/verify.h"
#include "model/text_codecs.h"

#include <QAction>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace zelk7m {

// Creates the three Program-menu actions, then ties backups to transfers: a successful read keeps
// a backup, and a successful write goes through finishWrite.
SafetyCommands::SafetyCommands(WindowServices& window, AppState& state, Prompter& prompter,
                               FileCommands& files, TransferCommands& transfers,
                               InterchangeCommands& interchange, QMenu* programMenu)
    : QObject(window.mainWidget()), window_(window), state_(state), prompter_(prompter),
      files_(files), transfers_(transfers), interchange_(interchange) {
    setObjectName(QStringLiteral("SafetyCommands"));
    QAction* backups = add("mnuBackups", T::MenuBackups, false);
    connect(backups, &QAction::triggered, this, &SafetyCommands::showBackups);
    QAction* keep = add("mnuKeepBackups", T::MenuKeepBackups, true);
    // Each checkable option starts from its stored setting, and toggling it stores the new value
    // at once.
    keep->setChecked(backupsEnabled());
    connect(keep, &QAction::toggled, this, [](bool on) { setBackupsEnabled(on); });
    QAction* verify = add("mnuVerifyAfterWrite", T::MenuVerifyAfterWrite, true);
    verify->setChecked(verifyAfterWriteEnabled());
    connect(verify, &QAction::toggled, this, [](bool on) { setVerifyAfterWriteEnabled(on); });
    // Without a program menu the actions still exist but sit in no menu.
    if (programMenu) {
        programMenu->addSeparator();
        for (QAction* action : {backups, keep, verify})
            programMenu->addAction(action);
    }
    connect(&transfers_, &TransferCommands::readSucceeded, this,
            [this] { keepBackup(BackupKind::Read); });
    connect(&transfers_, &TransferCommands::writeSucceeded, this, &SafetyCommands::finishWrite);
    // Texts are applied only here, after every action has been added to actions_.
    retranslate();
}

// Each action is recorded with its text key so that retranslate can set its text again after a
// language change.
QAction* SafetyCommands::add(const char* name, T text, bool checkable) {
    auto* action = new QAction(window_.mainWidget());
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(checkable);
    actions_.append({action, text});
    return action;
}

void SafetyCommands::retranslate() {
    for (const auto& [action, text] : actions_)
        setActionText(action, text);
}

// ---- Backups window ----------------------------------------------------------------

void SafetyCommands::showBackups() {
    // Only one Backups window exists at a time: if it is still open, it is refreshed and brought
    // to the front.
    if (backupsWindow_) {
        if (auto* backups = qobject_cast<BackupsWindow*>(backupsWindow_->widget())) backups->refresh();
        window_.mdiArea()->setActiveSubWindow(backupsWindow_);
        return;
    }
    auto* backups = new BackupsWindow(backupFolder());
    // Opening replaces the working data and closes every window, this one
    // too: only once its button has let go.
    connect(
        backups, &BackupsWindow::openRequested, this,
        [this](const QString& path) { openBackup(path); }, Qt::QueuedConnection);
    connect(
        backups, &BackupsWindow::writeRequested, this,
        [this](const QString& path) { writeBackup(path); }, Qt::QueuedConnection);
    backupsWindow_ = showChildWindow(window_, backups, QStringLiteral("FrmBackups"));
}

bool SafetyCommands::openBackup(const QString& path) {
    // An empty path, or a refusal to give up changed data, leaves everything as it was.
    if (path.isEmpty() || !files_.mayDiscardData()) return false;
    if (!files_.openPath(path)) return false;
    // The opened backup takes the name "new.dat" and counts as changed, so the working data is not
    // tied to the backup file.
    state_.workspace.curFileName = QStringLiteral("new.dat");
    state_.workspace.dataModified = true;
    window_.updateCaption(); // the caption names the data new
    return true;
}

void SafetyCommands::writeBackup(const QString& path) {
    // Writes only when the open succeeded, so a cancelled or failed open sends nothing to the
    // radio.
    if (openBackup(path)) transfers_.writeToRadio();
}

// ---- After a read or a write -------------------------------------------------------

void SafetyCommands::keepBackup(BackupKind kind) {
    // With backups switched off, nothing is kept and the Backups window is not refreshed.
    if (!backupsEnabled()) return;
    const BackupWritten kept =
        zelk7m::keepBackup(kind, state_.workspace, transfers_.engine().image());
    // A backup that cannot be kept only warns, naming the folder and the reason; the read or write
    // still counts as done.
    if (!kept.result.ok())
        prompter_.tell(window_.mainWidget(),
                       txt(T::BackupNotKept)
                           .arg(QDir::toNativeSeparators(backupFolder()), kept.result.message()),
                       Prompter::Icon::Exclamation);
    if (backupsWindow_)
        if (auto* backups = qobject_cast<BackupsWindow*>(backupsWindow_->widget())) backups->refresh();
}

void SafetyCommands::finishWrite() {
    // The backup is kept first because verifyWrite clears the engine's image and replaces it with
    // the read-back.
    keepBackup(BackupKind::Write);
    if (verifyAfterWriteEnabled())
        verifyWrite();
    else
        prompter_.tell(window_.mainWidget(), txt(T::WriteCompleted));
}

// Reads the radio back on the port the write used and compares every byte
// written. A read-back that fails is "not verified", never a success.
void SafetyCommands::verifyWrite() {
    CloneEngine& engine = transfers_.engine();
    // The written data is taken before the image is cleared, since it is the basis of the
    // comparison.
    const WrittenData written = takeWrittenData(engine);
    // The caller's port-search setting is restored at the end whatever the read-back's outcome.
    const bool searchAllowed = engine.portSearchAllowed();
    engine.setPortSearchAllowed(false); // the radio answered on this port just now
    // If the read-back cannot be prepared, no read is attempted and the result is reported as not
    // verified.
    bool readBack = engine.prepareTransfer(CloneOp::Read);
    if (readBack) {
        transfers_.link().closePort();
        // Emptying the image ensures that every byte compared afterwards came from the radio
        // during this read.
        engine.clearImage();
        readBack = transfers_.runTransfer(T::VerifyCaption, CloneOp::Read);
    }
    engine.setPortSearchAllowed(searchAllowed);
    // Each outcome message starts with the write-completed line, because the write itself has
    // already succeeded.
    const QString completed = txt(T::WriteCompleted) + QLatin1Char('\n');
    if (!readBack) {
        prompter_.tell(window_.mainWidget(), completed + txt(T::VerifyNotDone),
                       Prompter::Icon::Exclamation);
        return;
    }
    const QList<WriteMismatch> mismatches = compareReadBack(written, engine, langIndex());
    if (mismatches.isEmpty()) {
        prompter_.tell(window_.mainWidget(), completed + txt(T::VerifyPassed));
        return;
    }
    // The report lists each mismatch; choosing one shows that channel, and the message carries the
    // count, for example "3" for three mismatches.
    auto* report = new VerifyReportWindow(mismatches);
    connect(report, &VerifyReportWindow::channelRequested, &interchange_,
            &InterchangeCommands::showChannel);
    showChildWindow(window_, report, QStringLiteral("FrmVerifyReport"));
    prompter_.tell(window_.mainWidget(), completed + txt(T::VerifyFailed).arg(mismatches.size()),
                   Prompter::Icon::Exclamation);
}

} // namespace zelk7m
