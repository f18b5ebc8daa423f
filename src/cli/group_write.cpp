// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m-cli group-write: one data file into radio after radio, with a log.
#include "interruption.h"
#include "radio_session.h"
#include "terminal_text.h"
#include "verb.h"

#include "files/fleet_log.h"
#include "lang/texts.h"
#include "files/program_folder.h"
#include "files/settings_files.h"
#include "link/group_write.h"
#include "link/transfer.h"
#include "model/radio_info.h"

#include <iostream>
#include <string>
#include <unistd.h>

namespace zelk7m::cli {

namespace {

// The two outcomes of the prompt between radios: program the connected radios, or end the run.
enum class Answer { Program, Finish };

// Asks for the next radio on standard output and reads the answer: an empty
// line programs, "q" or the end of the input finishes.
Answer askNextRadio(int ports) {
    // Loops until an answer it understands; any other text prints a hint on standard error and
    // asks again.
    for (;;) {
        out() << (ports > 1 ? "Next radio: connect one to each port and press Enter (q to finish)"
                            : "Next radio: connect it and press Enter (q to finish)")
              << "\n";
        out().flush();
        std::string line;
        // A failed read (end of input or a stream error) finishes, so piped input that runs out
        // ends the run instead of looping on the prompt.
        if (!std::getline(std::cin, line)) return Answer::Finish;
        // A trailing carriage return is dropped so CRLF input works: "q\r" counts as "q" and a
        // bare "\r" as Enter.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) return Answer::Program;
        if (line == "q" || line == "Q") return Answer::Finish;
        err() << "Press Enter to program the connected radio, or q to finish.\n";
        err().flush();
    }
}

// "K7M-0001: written and verified", "K7M-0002: refused: band ..."; with
// several ports the port follows. The serial number and the detail's model
// code and version came from the radio: they are shown, never obeyed.
QString resultLine(const FleetRadio& radio, bool showPort) {
    // Text from the radio passes through printableText; an empty serial number gets a placeholder
    // so the line still starts with a label.
    QString line = (radio.serial.isEmpty() ? QStringLiteral("(no serial number)")
                                           : printableText(radio.serial)) +
                   QStringLiteral(": ") + outcomeText(radio.outcome, 1);
    if (!radio.detail.isEmpty()) line += QStringLiteral(": ") + printableText(radio.detail);
    // The port is only added with several ports, where it tells which cable the result belongs to.
    if (showPort) line += QStringLiteral(" [") + radio.port + QLatin1Char(']');
    return line;
}

// On a terminal: every port's stage on one line drawn again in place.
class StatusLine {
  public:
    // The line is drawn only when standard error is a terminal; texts_ holds one stage text per
    // port, empty until that port reports.
    explicit StatusLine(const QStringList& ports)
        : ports_(ports), texts_(ports.size()), shown_(::isatty(STDERR_FILENO)) {}
    void set(int port, FleetStage stage, int percent) {
        if (!shown_) return;
        // Indexed by int(stage), so the order of these five names has to follow FleetStage's
        // values.
        static const char* const kNames[] = {"waiting", "identifying", "writing", "verifying",
                                             "done"};
        QString text = QString::fromLatin1(kNames[int(stage)]);
        // Only writing and verifying carry a percentage, as in "writing 42%".
        if (stage == FleetStage::Writing || stage == FleetStage::Verifying)
            text += QStringLiteral(" %1%").arg(percent);
        texts_[port] = text;
        QStringList parts;
        for (int i = 0; i < ports_.size(); ++i)
            parts << ports_[i] + QStringLiteral(": ") + texts_[i];
        // "\r" returns to the start of the line and "\033[K" erases to its end, so a shorter text
        // leaves no tail of the previous one.
        err() << "\r\033[K" << parts.join(QStringLiteral("  |  "));
        err().flush();
        // drawn_ lets clear erase only when something is on the line, so clearing twice prints
        // nothing extra.
        drawn_ = true;
    }
    // Called before each result line and at the end, so a result never follows a half-drawn status
    // on the same line.
    void clear() {
        if (!drawn_) return;
        err() << "\r\033[K";
        err().flush();
        drawn_ = false;
    }

  private:
    QStringList ports_;
    QStringList texts_;
    bool shown_;
    bool drawn_ = false;
};

} // namespace

int runGroupWrite(const QStringList& args) {
    VerbLine line(
        "group-write", "FILE.dat --log LOG.csv [--port PORT]... [--password PW|-] [--no-verify]",
        QStringLiteral("Write one data file into radio after radio. For each radio: read its "
                       "information (serial number, model, band, version), refuse a radio of "
                       "another model or band, write, read back and compare. Every radio gets a "
                       "result line and a row in the log. With --port given more than once, each "
                       "round programs one radio on every port at once. A serial number already "
                       "written in this run is written again and logged again."));
    const QCommandLineOption log(QStringLiteral("log"),
                                 QStringLiteral("The CSV log the radios are appended to (made "
                                                "with its header when missing)."),
                                 QStringLiteral("LOG.csv"));
    const QCommandLineOption port(
        QStringLiteral("port"),
        QStringLiteral("Serial port of a programming cable; give it once per cable. Without it "
                       "the configured port is used."),
        QStringLiteral("PORT"));
    const QCommandLineOption password(
        QStringLiteral("password"),
        QStringLiteral("Programming password of the radios; \"-\" reads it from the terminal or "
                       "the first line of standard input without showing it."),
        QStringLiteral("PW"));
    const QCommandLineOption noVerify(QStringLiteral("no-verify"),
                                      QStringLiteral("Do not read the radio back after writing."));
    line.parser.addOptions({log, port, password, noVerify});
    line.parser.addPositionalArgument(QStringLiteral("FILE.dat"),
                                      QStringLiteral("The data file to write."));
    if (const int status = line.parse(args, 1, 1); status >= 0) return status;
    const QString input = line.positional(0);
    // Standard input answers the prompts between radios, so the data cannot come from it too.
    if (isStdio(input))
        return line.usageError(
            QStringLiteral("standard input answers the prompts; give the data file by its name"));
    // A --log given with an empty value counts as missing.
    if (!line.parser.isSet(log) || line.parser.value(log).isEmpty())
        return line.usageError(QStringLiteral("--log LOG.csv is required"));
    // The log is appended to, so it must not be the data file being written.
    if (const int status = line.refuseSameFiles({{QStringLiteral("--log"), line.parser.value(log)}},
                                                {{QStringLiteral("input"), input}});
        status >= 0)
        return status;
    QStringList ports = line.parser.values(port);
    // An empty name, as from --port "", is refused before duplicates are checked.
    if (ports.contains(QString()))
        return line.usageError(QStringLiteral("--port needs a port name"));
    // removeDuplicates returns how many entries it removed, so "--port A --port A" gives 1 and a
    // usage error.
    if (ports.removeDuplicates() > 0)
        return line.usageError(QStringLiteral("a port is given twice"));
    // Without --port, the single port configured in mysetup.ini is used; no configured port ends
    // the run before anything is loaded.
    if (ports.isEmpty()) {
        const SetupIni setup = readSetupIni(programPath(QStringLiteral("language/mysetup.ini")));
        if (setup.comPort.isEmpty())
            return fail(QStringLiteral("no serial port is configured; give one with --port."));
        ports << setup.comPort;
    }

    FleetData data;
    const FileResult loaded = loadFleetData(input, data);
    if (!loaded.ok()) return fail(input + QStringLiteral(": ") + loaded.message());
    // A data set with no channel to write is refused before the log is opened.
    if (!hasChannelToWrite(data.workspace)) return fail(txtIn(T::NeedOneChannel, 1));
    // The log is ready before the first radio, or nothing is written.
    FleetLog fleetLog;
    const QString logPath = line.parser.value(log);
    if (const FileResult opened = fleetLog.open(logPath); !opened.ok())
        return fail(logPath + QStringLiteral(": ") + opened.message());

    GroupWriter writer(data);
    // Ctrl-C or SIGTERM stops the radios being written (each is logged as
    // failed) and ends the run; the log keeps every row.
    Interruption interruption;
    // The interruption is declared after the writer and so is destroyed first, which keeps the
    // writer the lambda refers to alive while a signal can still call it.
    interruption.stop = [&writer] { writer.stop(); };
    writer.verify = !line.parser.isSet(noVerify);
    if (line.parser.isSet(password)) {
        QString pw = line.parser.value(password);
        // With "-" the password is read without echo; when nothing can be read it becomes empty.
        if (pw == QLatin1String("-"))
            pw = readSecretLine(QStringLiteral("Program PassWord: ")).value_or(QString());
        writer.enteredPassword = passwordEntry(pw);
    }
    writer.setPorts(ports);
    // A serial number already written in this run is always written again; the callback only warns
    // and returns true.
    writer.confirmRewrite = [](const FleetRadio& radio) {
        warn(printableText(radio.serial) +
             QStringLiteral(" was already written in this run; writing it again."));
        return true;
    };
    StatusLine status(ports);
    // The writer reports each port's stage and percentage; the status line redraws every port's
    // stage at once.
    writer.progress = [&status](int p, FleetStage stage, int percent) {
        status.set(p, stage, percent);
    };
    bool allWritten = true;
    // Holds the result of the last append; after the first failed append no further rows are
    // appended, and the loop below stops before the next prompt.
    FileResult logged;
    writer.radioEnded = [&](const FleetRadio& radio) {
        status.clear();
        // allWritten turns false at the first radio not written and stays false for the rest of
        // the run.
        allWritten = allWritten && radio.written();
        out() << resultLine(radio, ports.size() > 1) << "\n";
        out().flush();
        // Each radio's row is built from the radio and the writer's data and appended as soon as
        // that radio ends.
        if (logged.ok()) logged = fleetLog.append(logRowOf(radio, writer.data()));
    };
    // The conditions are checked before each prompt, so a log failure or a signal ends the run
    // without asking for another radio.
    while (logged.ok() && !interruption.interrupted() &&
           askNextRadio(int(ports.size())) == Answer::Program)
        writer.runRound();
    status.clear();
    if (!logged.ok()) return fail(logPath + QStringLiteral(": ") + logged.message());
    // Output is flushed before the exit status is chosen, so a failed flush can still decide it.
    const int flushed = flushOutput();
    if (interruption.interrupted()) {
        fail(QStringLiteral("interrupted"));
        // An interruption takes precedence over every other outcome; its exit status comes from
        // the Interruption.
        return interruption.exitStatus();
    }
    // A failed flush comes first, then any radio not written makes the run a failure.
    return flushed != Success ? flushed : allWritten ? Success : Failure;
}

} // namespace zelk7m::cli
