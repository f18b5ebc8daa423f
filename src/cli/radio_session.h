// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/clone_engine.h"
#include "link/serial_link.h"

#include "files/backups.h"
#include "files/workspace.h"
#include "interruption.h"
#include "verb.h"

#include <QElapsedTimer>

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace zelk7m::cli {

// The terminal's side of a transfer: a progress line on stderr when it is a
// terminal (ended at 100 % when the transfer succeeds, cleared when it
// does not), the messages as the radio's program words them, and the
// questions asked on the terminal. Without a terminal the retry question is
// answered Cancel and the password dialog counts as cancelled.
class TerminalPrompts : public LinkPrompts {
  public:
    explicit TerminalPrompts(QString setupIniPath) : setupIni_(std::move(setupIniPath)) {}
    bool askRetry() override;
    std::optional<QString> askPassword(const QString& current) override;
    void notify(const LinkNotice& notice) override;
    void progress(int percent) override;
    void searching(bool on) override;
    void portSettingsFound(const PortSettings& settings) override;
    void transferEnded(CloneOp op, bool success) override;

    bool ended = false;
    bool succeeded = false;
    bool passwordGiven = false; // with --password

    // The engine whose write is watched for blocks sent.
    void watch(const CloneEngine& engine) { engine_ = &engine; }
    // Called when a write is cut off (the radio went silent, a signal): the
    // radio is partly written when blocks had been sent.
    void noteCutOff();
    bool partlyWritten = false;

  private:
    void endProgressLine();
    const CloneEngine* engine_ = nullptr;
    QString setupIni_;
    bool progressShown_ = false;
    QElapsedTimer started_;
};

// Options and set-up shared by the verbs that talk to a radio.
class RadioSession {
  public:
    RadioSession();
    void addOptions(QCommandLineParser& parser);
    // Reads mysetup.ini, --port and --password. Returns -1 to go on, or
    // the exit status after a message.
    int configure(const QCommandLineParser& parser, const VerbLine& line);
    // Whether the password is to be read from standard input.
    bool passwordFromStdin(const QCommandLineParser& parser) const;
    // Prepares and runs one transfer to its end; false when it failed or
    // was interrupted (or a signal came before it started).
    bool run(CloneOp op, const std::function<void()>& beforeStart = {});
    // Whether Ctrl-C, SIGTERM or SIGHUP arrived during the verb.
    bool interrupted() const { return interruption_.interrupted(); }
    // The end of a verb whose transfer failed: "interrupted" after a signal,
    // and for a write cut off mid-way that the radio must be written again.
    // Returns the exit status: 128 + the signal's number, otherwise 1.
    int failed();

    // --no-backup, for the verbs that read or write the radio's memory.
    void addBackupOption(QCommandLineParser& parser);
    // Keeps the backup of a read or a write (unless --no-backup or the
    // desktop program's setting turned backups off); a backup that cannot be
    // written is a warning, never a failure.
    void keepBackup(const QCommandLineParser& parser, BackupKind kind);

    Workspace workspace;
    SerialLink link;
    TerminalPrompts prompts;
    CloneEngine engine;
    QString setupIniPath;

  private:
    void showRadioInfoProgress();
    Interruption interruption_;
    QCommandLineOption port_;
    QCommandLineOption password_;
    QCommandLineOption noBackup_;
};

// Reads a password from the terminal without showing it, or a line from stdin.
std::optional<QString> readSecretLine(const QString& prompt);

} // namespace zelk7m::cli
