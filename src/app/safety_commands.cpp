// SPDX-License-Identifier: GPL-3.0-or-later
#include "safety_commands.h"

#include "child_windows.h"
#include "interchange_commands.h"
#include "main_window.h"
#include "program_icon.h"
#include "prompter.h"
#include "safety_windows.h"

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

namespace {
struct Entry {
    const char* name;
    T text;
};
constexpr Entry entries[] = {
    {"mnuBackups", T::MenuBackups},
    {"mnuKeepBackups", T::MenuKeepBackups},
    {"mnuVerifyAfterWrite", T::MenuVerifyAfterWrite},
};
} // namespace

SafetyCommands::SafetyCommands(MainWindow& window, AppState& state, Prompter& prompter)
    : QObject(&window), window_(window), state_(state), prompter_(prompter) {
    setObjectName(QStringLiteral("SafetyCommands"));
    connect(add("mnuBackups", false), &QAction::triggered, this, &SafetyCommands::showBackups);
    QAction* keep = add("mnuKeepBackups", true);
    keep->setChecked(BackupsEnabled());
    connect(keep, &QAction::toggled, this, [](bool on) { SetBackupsEnabled(on); });
    QAction* verify = add("mnuVerifyAfterWrite", true);
    verify->setChecked(VerifyAfterWriteEnabled());
    connect(verify, &QAction::toggled, this, [](bool on) { SetVerifyAfterWriteEnabled(on); });
    if (auto* program = window_.findChild<QMenu*>(QStringLiteral("mnuProgram"))) {
        program->addSeparator();
        for (const Entry& e : entries)
            program->addAction(window_.findChild<QAction*>(QString::fromLatin1(e.name)));
    }
    retranslate();
}

QAction* SafetyCommands::add(const char* name, bool checkable) {
    auto* action = new QAction(&window_);
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(checkable);
    return action;
}

void SafetyCommands::retranslate() {
    for (const Entry& e : entries) {
        SetActionText(window_.findChild<QAction*>(QString::fromLatin1(e.name)), e.text);
    }
}

// ---- Backups window ----------------------------------------------------------------

void SafetyCommands::showBackups() {
    if (backupsWindow_) {
        if (auto* backups = qobject_cast<FrmBackups*>(backupsWindow_->widget())) backups->refresh();
        window_.mdiArea()->setActiveSubWindow(backupsWindow_);
        return;
    }
    auto* backups = new FrmBackups(BackupFolder());
    // Opening replaces the working data and closes every window, this one
    // too: only once its button has let go.
    connect(
        backups, &FrmBackups::openRequested, this,
        [this](const QString& path) { openBackup(path); }, Qt::QueuedConnection);
    connect(
        backups, &FrmBackups::writeRequested, this,
        [this](const QString& path) { writeBackup(path); }, Qt::QueuedConnection);
    backupsWindow_ = ShowChildWindow(window_, backups, QStringLiteral("FrmBackups"));
}

bool SafetyCommands::openBackup(const QString& path) {
    if (path.isEmpty() || !window_.mayDiscardData()) return false;
    if (!window_.openPath(path)) return false;
    state_.workspace.CurFileName = QStringLiteral("new.dat");
    state_.workspace.DataModified = true;
    window_.Change_Language(); // the caption names the data new
    return true;
}

void SafetyCommands::writeBackup(const QString& path) {
    if (openBackup(path)) window_.writeToRadio();
}

// ---- After a read or a write -------------------------------------------------------

void SafetyCommands::keepBackup(BackupKind kind) {
    if (!BackupsEnabled()) return;
    const BackupWritten kept = KeepBackup(kind, state_.workspace, window_.engine().image());
    if (!kept.result.ok())
        prompter_.tell(&window_,
                       Txt(T::BackupNotKept)
                           .arg(QDir::toNativeSeparators(BackupFolder()), kept.result.message()),
                       Prompter::Icon::Exclamation);
    if (backupsWindow_)
        if (auto* backups = qobject_cast<FrmBackups*>(backupsWindow_->widget())) backups->refresh();
}

void SafetyCommands::finishWrite() {
    keepBackup(BackupKind::Write);
    if (VerifyAfterWriteEnabled())
        verifyWrite();
    else
        prompter_.tell(&window_, Txt(T::WriteCompleted));
}

// Reads the radio back on the port the write used and compares every byte
// written. A read-back that fails is "not verified", never a success.
void SafetyCommands::verifyWrite() {
    CloneEngine& engine = window_.engine();
    const WrittenData written = TakeWrittenData(engine);
    const bool searchAllowed = engine.portSearchAllowed();
    engine.setPortSearchAllowed(false); // the radio answered on this port just now
    bool readBack = engine.prepareTransfer(CloneOp::Read);
    if (readBack) {
        window_.link().closePort();
        engine.clearImage();
        readBack = window_.runTransfer(T::VerifyCaption, CloneOp::Read);
    }
    engine.setPortSearchAllowed(searchAllowed);
    const QString completed = Txt(T::WriteCompleted) + QLatin1Char('\n');
    if (!readBack) {
        prompter_.tell(&window_, completed + Txt(T::VerifyNotDone), Prompter::Icon::Exclamation);
        return;
    }
    const QList<WriteMismatch> mismatches = CompareReadBack(written, engine, LangIndex());
    if (mismatches.isEmpty()) {
        prompter_.tell(&window_, completed + Txt(T::VerifyPassed));
        return;
    }
    auto* report = new FrmVerifyReport(mismatches);
    if (auto* commands = window_.findChild<InterchangeCommands*>())
        connect(report, &FrmVerifyReport::channelRequested, commands,
                &InterchangeCommands::showChannel);
    ShowChildWindow(window_, report, QStringLiteral("FrmVerifyReport"));
    prompter_.tell(&window_, completed + Txt(T::VerifyFailed).arg(mismatches.size()),
                   Prompter::Icon::Exclamation);
}

// ---- Hooks of the main window ---------------------------------------------------------

void InstallSafetyCommands(MainWindow& window, AppState& state, Prompter& prompter) {
    new SafetyCommands(window, state, prompter);
}

void RetranslateSafetyCommands(MainWindow& window) {
    if (auto* commands = window.findChild<SafetyCommands*>()) commands->retranslate();
}

void KeepReadBackup(MainWindow& window) {
    if (auto* commands = window.findChild<SafetyCommands*>())
        commands->keepBackup(BackupKind::Read);
}

void FinishWrite(MainWindow& window) {
    if (auto* commands = window.findChild<SafetyCommands*>()) commands->finishWrite();
}

} // namespace zelk7m
