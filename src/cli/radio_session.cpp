// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio_session.h"

#include "verb.h"

#include "files/program_folder.h"
#include "files/settings_files.h"
#include "lang/texts.h"
#include "link/transfer.h"
#include "model/radio_info.h"
#include "progress.h"
#include "terminal_text.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>
#ifdef Q_OS_UNIX
#include <termios.h>
#else
#include <windows.h>
#endif

namespace zelk7m::cli {

namespace {
#ifdef Q_OS_UNIX
using TypingMode = termios;

// Stops the terminal showing what is typed; false when standard input is
// no terminal.
bool hideTyping(TypingMode& saved) {
    // When tcgetattr fails, the terminal mode is left untouched and nothing is to be restored.
    if (::tcgetattr(STDIN_FILENO, &saved) != 0) return false;
    TypingMode quiet = saved;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    return true;
}

void showTyping(const TypingMode& saved) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}
#else
using TypingMode = DWORD;

// Stops the console showing what is typed; false when standard input is no
// console.
bool hideTyping(TypingMode& saved) {
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    // As on Unix, a failure to read the console mode leaves the mode unchanged and reports false.
    if (!::GetConsoleMode(input, &saved)) return false;
    ::SetConsoleMode(input, saved & ~DWORD(ENABLE_ECHO_INPUT));
    return true;
}

void showTyping(const TypingMode& saved) {
    ::SetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), saved);
}
#endif

bool interactive() {
    // Questions are written on stderr and answered on stdin, so both must be terminals before one
    // is asked.
    return ::isatty(STDIN_FILENO) && ::isatty(STDERR_FILENO);
}

std::optional<std::string> readLine() {
    std::string line;
    // End of input or a read error gives nullopt, which the callers count as a cancel.
    if (!std::getline(std::cin, line)) return std::nullopt;
    return line;
}
} // namespace

std::optional<QString> readSecretLine(const QString& prompt) {
    // The prompt is shown only on a terminal, so a password piped in is read as one line without
    // any text on stderr.
    const bool tty = ::isatty(STDIN_FILENO);
    if (tty) {
        err() << prompt;
        err().flush();
    }
    TypingMode saved{};
    // Echo is restored only when it was turned off, and with the mode saved before; the newline
    // stands in for the Enter that was not shown.
    const bool hide = tty && hideTyping(saved);
    const std::optional<std::string> line = readLine();
    if (hide) {
        showTyping(saved);
        err() << "\n";
        err().flush();
    }
    // End of input gives nullopt, while an empty line gives an empty string.
    if (!line) return std::nullopt;
    return QString::fromStdString(*line);
}

void TerminalPrompts::endProgressLine() {
    // The progress line is drawn in place with "\r" and no newline, so it must be ended before any
    // other text goes to stderr.
    if (!progressShown_) return;
    err() << "\n";
    err().flush();
    progressShown_ = false;
}

void TerminalPrompts::noteCutOff() {
    // Counted as partly written only while the watched engine is writing blocks; run resets the
    // flag before each transfer.
    if (engine_ && engine_->state().writingBlocks()) partlyWritten = true;
}

bool TerminalPrompts::askRetry() {
    noteCutOff();
    endProgressLine();
    err() << "zelk7m-cli: Check Connection. Retry or Cancel?";
    // Without a terminal the answer is written as well, so a log shows that the transfer was
    // cancelled.
    if (!interactive()) {
        err() << " Cancel\n";
        err().flush();
        return false;
    }
    err() << " [r = Retry, c = Cancel] ";
    err().flush();
    const std::optional<std::string> answer = readLine();
    // Only the first character counts: "r" or "R" retries, while an empty line, end of input or
    // anything else cancels.
    return answer && !answer->empty() && (answer->front() == 'r' || answer->front() == 'R');
}

std::optional<QString> TerminalPrompts::askPassword(const QString&) {
    endProgressLine();
    // Without a terminal, nullopt is given back, as if the password dialog were cancelled.
    if (!interactive()) {
        // A password given with --password that the radio refuses ends with
        // "PassWord Failure!" alone.
        if (!passwordGiven) {
            err() << "zelk7m-cli: The radio asks for its programming password (give it with "
                     "--password).\n";
            err().flush();
        }
        return std::nullopt;
    }
    const std::optional<QString> typed = readSecretLine(QStringLiteral("Program PassWord: "));
    if (!typed) return std::nullopt;
    // A typed password goes through passwordEntry, as one given with --password does in configure.
    return passwordEntry(*typed);
}

void TerminalPrompts::notify(const LinkNotice& notice) {
    endProgressLine();
    // The model codes and versions in a notice come from the radio and the
    // data file.
    LinkNotice shown = notice;
    // The notice is copied, so the caller's texts are left unchanged.
    shown.pc = printableText(notice.pc);
    shown.radio = printableText(notice.radio);
    // A message of several lines names the program on each.
    for (const QString& line : englishText(shown).split(QLatin1Char('\n')))
        err() << "zelk7m-cli: " << line << "\n";
    err().flush();
}

void TerminalPrompts::progress(int percent) {
    // Only a terminal gets progress; a log or a pipe gets the messages alone.
    if (!::isatty(STDERR_FILENO)) return;
    // The clock starts again at 0 %, so the time left after a retry is estimated from the new
    // start only.
    if (percent == 0 || !started_.isValid()) started_.start(); // a retry starts over
    err() << progressLine(percent, started_.elapsed());
    err().flush();
    progressShown_ = true;
}

void TerminalPrompts::searching(bool on) {
    // Only the start of a search is announced; its end prints nothing.
    if (!on) return;
    endProgressLine();
    err() << "Search for communication setting,please wait for a few minutes...\n";
    err().flush();
}

void TerminalPrompts::portSettingsFound(const PortSettings& settings) {
    // The settings found are stored in mysetup.ini, the file configure reads the stored port from
    // in later runs.
    writePortSettings(setupIni_, settings.port, settings.handshaking, settings.stopBits);
    endProgressLine();
    err() << "Radio found on " << settings.port << " (stop bits " << settings.stopBits
          << ", handshaking " << settings.handshaking << ").\n";
    err().flush();
}

void TerminalPrompts::transferEnded(CloneOp, bool success) {
    if (progressShown_) {
        // The line shows where the transfer ended: done, or gone for the
        // message that says why it stopped.
        if (success)
            err() << progressLine(100, started_.elapsed()) << "\n";
        else
            err() << "\r\033[K";
        err().flush();
        progressShown_ = false;
    }
    // run clears ended before runTransfer and hands it over; succeeded is what run returns.
    ended = true;
    succeeded = success;
}

// Members are built in declaration order: workspace, link and prompts come before engine, which
// takes them. setupIniPath comes after engine, so prompts works out the path itself.
RadioSession::RadioSession()
    : prompts(programPath(QStringLiteral("language/mysetup.ini"))),
      engine(link, prompts, workspace.identity),
      setupIniPath(programPath(QStringLiteral("language/mysetup.ini"))),
      port_(QStringLiteral("port"),
            QStringLiteral("Serial port of the radio (COM3, /dev/ttyUSB0, a virtual radio's "
                           "terminal). Without it the configured port is used and searched."),
            QStringLiteral("PORT")),
      password_(QStringLiteral("password"),
                QStringLiteral("Programming password of the radio; \"-\" reads it from the "
                               "terminal or standard input without showing it."),
                QStringLiteral("PW")),
      noBackup_(QStringLiteral("no-backup"),
                QStringLiteral("Keep no backup of this transfer in the folder \"backups\" of the "
                               "program folder.")) {
    link.setEngine(&engine);
    prompts.watch(engine);
    // noteCutOff runs before engine.stop, while the engine's state still shows whether blocks were
    // being written.
    interruption_.stop = [this] {
        prompts.noteCutOff();
        engine.stop();
    };
}

void RadioSession::addOptions(QCommandLineParser& parser) {
    parser.addOptions({port_, password_});
}

// The stored port, handshaking and stop bits are set first; --port or the first listed port then
// replaces them.
int RadioSession::configure(const QCommandLineParser& parser, const VerbLine& line) {
    const SetupIni setup = readSetupIni(setupIniPath);
    engine.setPort({setup.comPort, setup.handshaking, setup.stopBits});
    // A given port is the only one tried, because the search is turned off; a port other than the
    // stored one gets handshaking 0 and stop bits 1.
    if (parser.isSet(port_)) {
        const QString port = parser.value(port_);
        if (port.isEmpty()) return line.usageError(QStringLiteral("--port needs a port name"));
        // The stored handshaking and stop bits belong to the stored port only.
        if (port != setup.comPort) engine.setPort({port, 0, 1});
        engine.setPortSearchAllowed(false);
    } else if (engine.port().port.isEmpty()) {
        // With no --port and no configured port, the first port the system lists is used, with the
        // stored handshaking and stop bits.
        const QStringList ports = listSerialPorts();
        if (ports.isEmpty())
            return fail(
                QStringLiteral("no serial port is configured or present; give one with --port."));
        engine.setPort({ports.first(), engine.port().handshaking, engine.port().stopBits});
    }
    if (parser.isSet(password_)) {
        QString pw = parser.value(password_);
        // With "-", a signal during the read ends the verb through failed(); end of input gives an
        // empty password.
        if (pw == QLatin1String("-")) {
            const std::optional<QString> typed =
                readSecretLine(QStringLiteral("Program PassWord: "));
            if (interrupted()) return failed();
            pw = typed.value_or(QString());
        }
        engine.setEnteredPassword(passwordEntry(pw));
        // passwordGiven keeps askPassword from printing its hint when the radio refuses this
        // password.
        prompts.passwordGiven = true;
    }
    // -1 tells the verb to go on.
    return -1;
}

void RadioSession::addBackupOption(QCommandLineParser& parser) {
    parser.addOption(noBackup_);
}

void RadioSession::keepBackup(const QCommandLineParser& parser, BackupKind kind) {
    if (parser.isSet(noBackup_) || !backupsEnabled()) return;
    const BackupWritten kept = zelk7m::keepBackup(kind, workspace, engine.image());
    if (!kept.result.ok())
        warn(QStringLiteral("the backup could not be kept in %1: %2")
                 .arg(backupFolder(), kept.result.message()));
}

bool RadioSession::passwordFromStdin(const QCommandLineParser& parser) const {
    return parser.isSet(password_) && parser.value(password_) == QLatin1String("-");
}

bool RadioSession::run(CloneOp op, const std::function<void()>& beforeStart) {
    prompts.partlyWritten = false;
    // A signal that came before the start, or a transfer the engine will not prepare, gives false
    // without clearing the image.
    if (interrupted() || !engine.prepareTransfer(op)) return false;
    if (op != CloneOp::RadioInfo) link.closePort();
    engine.clearImage();
    if (beforeStart) beforeStart();
    // Radio information gets its progress from the replies, since the engine reports none for it.
    if (op == CloneOp::RadioInfo) showRadioInfoProgress();
    prompts.ended = false;
    runTransfer(engine, prompts.ended);
    return prompts.succeeded;
}

int RadioSession::failed() {
    // Both messages can be printed; the status is 128 plus the signal's number after a signal,
    // otherwise Failure.
    if (interrupted()) fail(QStringLiteral("interrupted"));
    if (prompts.partlyWritten) fail(txtIn(T::WriteNotCompleted, 1));
    return interrupted() ? interruption_.exitStatus() : Failure;
}

// The engine reports the progress of reads and writes; that of the 16 blocks
// of the radio information is taken from the block it has stored.
void RadioSession::showRadioInfoProgress() {
    // The address is taken before onReceive, which may move on to the next block, so progress
    // counts the block just acknowledged.
    link.onReply = [this](QByteArrayView reply) {
        const int stored = engine.state().address;
        engine.onReceive(reply);
        constexpr int kFirst = 0x1A10, kEnd = 0x1B10;
        // Replies for addresses below 0x1A10 show no progress. The range is 0x100 bytes; with a
        // block size of 16, the first block gives 16 * 100 / 256 = 6 % and the block at 0x1B00
        // gives 100 %.
        if (engine.state().step == CloneStep::AcknowledgeBlock && stored >= kFirst)
            prompts.progress((stored + engine.state().blockSize - kFirst) * 100 / (kEnd - kFirst));
    };
}

} // namespace zelk7m::cli
