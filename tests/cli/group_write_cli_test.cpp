// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m-cli group-write at a dealer's bench: a virtual radio turned into the
// next radio through its control FIFO between rounds, the program answered
// on its standard input as a user at the keyboard answers it.
#include "radio_fixture.h"
#include "support/printers.h"
#include "support/rich_data.h"
#include "terminal_run.h"

#include "files/data_file.h"
#include "files/fleet_log.h"
#include "model/channel.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSerialPort>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

using namespace zelk7m;
using namespace zelk7m::test;

namespace {

// The tests wait for a whole prompt line, newline included, to find where one round ends and the
// next begins.
constexpr char OnePortPrompt[] = "Next radio: connect it and press Enter (q to finish)";
constexpr char TwoPortPrompt[] =
    "Next radio: connect one to each port and press Enter (q to finish)";

// A virtual radio with a control FIFO.
struct BenchRadio {
    // The virtual radio's process; the destructor ends it.
    QProcess process;
    // The serial port the radio serves, read from the first line it prints.
    QString port;
    QString fifo;

    // A radio fresh from the dealer, unless `memory` holds one already.
    void start(const QString& memory, const QString& fifoPath) {
        // An existing memory file is reused, so a radio started again keeps what was written to
        // it.
        if (!QFile::exists(memory)) {
            ASSERT_TRUE(WriteWholeFile(memory, sim::demoRadioMemory(3)));
        }
        fifo = fifoPath;
        // Up to 10 seconds are allowed for the radio to print its port name as its first line.
        process.start(BuiltProgram("zelk7m-virtual-radio"),
                      {QStringLiteral("--memory"), memory, QStringLiteral("--control"), fifo});
        ASSERT_TRUE(process.waitForReadyRead(10000))
            << process.readAllStandardError().toStdString();
        port = QString::fromLocal8Bit(process.readLine()).trimmed();
    }
    // Sends commands and waits until the radio has taken the last one.
    void control(std::initializer_list<const char*> lines) {
        // Opening a FIFO for writing blocks until the radio has opened its end for reading.
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY);
        ASSERT_GE(fd, 0);
        for (const char* line : lines) {
            const QByteArray bytes = QByteArray(line) + '\n';
            ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
        }
        ::close(fd);
        // The radio confirms each command with "applied: <command>". Waiting for the last
        // command's line relies on the commands being applied in the order they were written.
        const QByteArray last = QByteArray("applied: ") + *(lines.end() - 1);
        QByteArray seen;
        while (!seen.contains(last)) {
            // Waits only when no whole line is buffered. A timeout fails the ASSERT and returns
            // from control.
            if (!process.canReadLine()) {
                ASSERT_TRUE(process.waitForReadyRead(5000)) << last.data();
            }
            seen += process.readAll();
        }
    }
    // Ending the radio and waiting for it frees its port before the next test starts.
    ~BenchRadio() {
        process.terminate();
        process.waitForFinished(5000);
    }
};

// The fields of one CSV line ("" inside quotes is a quote).
QStringList csvFields(const QString& line) {
    // Starts with one empty field: an empty line gives one empty field, and each comma outside
    // quotes opens a new field. For example, a,"b ""c"",d" gives a and b "c",d.
    QStringList fields{QString()};
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        // Inside quotes, a doubled quote adds one quote and skips the second one.
        if (quoted && c == u'"' && i + 1 < line.size() && line[i + 1] == u'"')
            fields.last() += line[++i];
        else if (c == u'"')
            quoted = !quoted;
        else if (c == u',' && !quoted)
            fields << QString();
        else
            fields.last() += c;
    }
    return fields;
}

// Writes the fleet's data file (the rich set, model VM517, band code 3, which the refusal message
// below shows as 144 - 146 MHz) and starts one bench radio with its own memory file and control
// FIFO.
class GroupWriteCli : public CliRadio {
  protected:
    BenchRadio bench;
    QProcess program;
    QByteArray shown; // what the program printed, read so far

    void SetUp() override {
        RadioData d = test::RichData();
        d.model.modelCodeText.assign("VM517");
        d.model.bandCode = 3;
        ASSERT_TRUE(writeDataFile(path("fleet.dat"), d).ok());
        bench.start(path("radio.img"), path("control"));
    }
    void TearDown() override {
        // The program is killed before the base teardown, so it no longer holds the port.
        program.kill();
        program.waitForFinished(5000);
        CliRadio::TearDown();
    }

    void startProgram(QStringList ports, QStringList extra = {}) {
        QStringList args{QStringLiteral("group-write"), path("fleet.dat"), QStringLiteral("--log"),
                         path("fleet.csv")};
        // Each port gets its own --port flag; two ports make the program serve both radios in the
        // same round.
        for (const QString& p : ports)
            args << QStringLiteral("--port") << p;
        program.start(BuiltProgram("zelk7m-cli"), args + extra);
        ASSERT_TRUE(program.waitForStarted(5000));
    }
    // Reads standard output until it holds `text` after what was read so far.
    QByteArray waitFor(const QByteArray& text) {
        // The search starts after what earlier calls already read, so text seen in an earlier
        // round never matches again. Only the new part is returned, and empty on a timeout.
        const qsizetype from = shown.size();
        while (shown.indexOf(text, from) < 0) {
            if (!program.waitForReadyRead(15000)) {
                ADD_FAILURE() << "waiting for \"" << text.data() << "\"; got:\n"
                              << shown.data() << program.readAllStandardError().data();
                return {};
            }
            shown += program.readAllStandardOutput();
        }
        return shown.mid(from);
    }
    // Answers the prompt and returns the result lines before the next prompt.
    QByteArray nextRadio(const char* prompt = OnePortPrompt) {
        // Enter starts a round. Its result lines are whatever comes before the next prompt, with
        // that prompt line cut off.
        program.write("\n");
        const QByteArray promptLine = QByteArray(prompt) + '\n';
        return waitFor(promptLine).chopped(promptLine.size());
    }
    int finish() {
        // Closing standard input after "q" makes sure a program that reads on does not wait for
        // ever.
        program.write("q\n");
        program.closeWriteChannel();
        EXPECT_TRUE(program.waitForFinished(10000));
        shown += program.readAllStandardOutput();
        return program.exitCode();
    }
    // Blank lines are skipped, and trimming also removes the "\r" of each CRLF line end.
    QList<QStringList> logRows() const {
        QList<QStringList> rows;
        const QList<QByteArray> lines = readAll(path("fleet.csv")).split('\n');
        for (const QByteArray& l : lines)
            if (!l.trimmed().isEmpty()) rows << csvFields(QString::fromUtf8(l.trimmed()));
        return rows;
    }
    // The SHA-256 of the data file, in hex; the last column of each log row must hold it.
    QString dataSha() const {
        return QString::fromLatin1(
            QCryptographicHash::hash(readAll(path("fleet.dat")), QCryptographicHash::Sha256)
                .toHex());
    }
};

} // namespace

// Three rounds on one radio. The first is written. The second is switched to band 2 and blanked,
// and is refused for its band. The third gets one corrupted byte, so verify finds a difference.
// Any radio not written makes the exit status 1.
TEST_F(GroupWriteCli, ThreeRadiosOneRefusedForItsBandOneFailingVerify) {
    startProgram({bench.port});
    waitFor(QByteArray(OnePortPrompt) + '\n');
    bench.control({"serial K7M-0001"});
    EXPECT_EQ(nextRadio(), "K7M-0001: written and verified\n");
    bench.control({"serial K7M-0002", "band 2", "blank"});
    EXPECT_TRUE(nextRadio().startsWith(
        "K7M-0002: refused: band 400 - 480 MHz; the data is for 144 - 146 MHz\n"))
        << shown.data();
    // An offset of 3 lands inside channel 1's RX frequency, which takes the first four bytes of
    // its slot in the image map.
    const QByteArray channel1 = "corrupt-write " + QByteArray::number(slotAddress(1) + 3);
    bench.control({"serial K7M-0003", "band 3", channel1.constData()});
    EXPECT_TRUE(nextRadio().startsWith("K7M-0003: failed: verify found 1 difference(s): "
                                       "Channel 1: RX frequency: written "))
        << shown.data();
    EXPECT_EQ(finish(), 1);

    const QList<QStringList> rows = logRows();
    // One header row and one row for each of the three radios.
    ASSERT_EQ(rows.size(), 4) << readAll(path("fleet.csv")).data();
    EXPECT_EQ(rows[0].join(u','), QLatin1String(kFleetLogHeader));
    const QString sha = dataSha();
    struct Expected {
        const char* serial;
        const char* band;
        const char* result;
    };
    // The refused radio is logged with its own band; the others are logged with the data's band.
    const Expected expected[] = {{"K7M-0001", "144 - 146 MHz", "written and verified"},
                                 {"K7M-0002", "400 - 480 MHz", "refused"},
                                 {"K7M-0003", "144 - 146 MHz", "failed"}};
    for (int i = 0; i < 3; ++i) {
        const QStringList& row = rows[i + 1];
        // Every row has 8 columns: time, serial, model, band, a fixed "V300", result, detail and
        // the data's hash.
        ASSERT_EQ(row.size(), 8) << row.join(u'|').toStdString();
        EXPECT_TRUE(QDateTime::fromString(row[0], Qt::ISODate).isValid()) << row[0].toStdString();
        EXPECT_EQ(row[1], QLatin1String(expected[i].serial));
        EXPECT_EQ(row[2], QStringLiteral("VM517"));
        EXPECT_EQ(row[3], QLatin1String(expected[i].band));
        EXPECT_EQ(row[4], QStringLiteral("V300"));
        EXPECT_EQ(row[5], QLatin1String(expected[i].result));
        EXPECT_EQ(row[7], sha);
    }
    // The detail column holds the reason a radio failed.
    EXPECT_TRUE(rows[3][6].startsWith(QStringLiteral("verify found 1 difference(s)")));
}

// Pressing Enter twice without changing the radio writes the same serial again. The program warns
// on standard error and logs both rounds; the first round's result lines are not checked.
TEST_F(GroupWriteCli, ARadioWrittenTwiceIsLoggedTwice) {
    startProgram({bench.port});
    waitFor(QByteArray(OnePortPrompt) + '\n');
    bench.control({"serial K7M-0001"});
    nextRadio();
    EXPECT_EQ(nextRadio(), "K7M-0001: written and verified\n");
    EXPECT_EQ(finish(), 0);
    EXPECT_TRUE(program.readAllStandardError().contains(
        "K7M-0001 was already written in this run; writing it again."));
    const QList<QStringList> rows = logRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1][1], QStringLiteral("K7M-0001"));
    EXPECT_EQ(rows[2][1], QStringLiteral("K7M-0001"));
    EXPECT_EQ(rows[2][5], QStringLiteral("written and verified"));
}

// Killed after two radios (a crash, a power cut of the laptop), the log
// keeps both rows whole; the next run appends to it.
TEST_F(GroupWriteCli, AnInterruptedRunKeepsItsLog) {
    startProgram({bench.port});
    waitFor(QByteArray(OnePortPrompt) + '\n');
    bench.control({"serial K7M-0001"});
    nextRadio();
    bench.control({"serial K7M-0002", "silent-after 100"});
    // The radio's control command makes it stop answering partway through the write. A SIGKILL
    // then gives the program no chance to flush, so the rows must already be on disk.
    EXPECT_TRUE(nextRadio().startsWith("K7M-0002: failed: the radio stopped answering at "));
    ::kill(pid_t(program.processId()), SIGKILL);
    ASSERT_TRUE(program.waitForFinished(5000));
    EXPECT_EQ(logRows().size(), 3);
    EXPECT_TRUE(readAll(path("fleet.csv")).endsWith("\r\n"));

    // The radio answers again under a new serial. The second run appends one row and no second
    // header.
    bench.control({"silent-after off", "serial K7M-0003"});
    startProgram({bench.port});
    waitFor(QByteArray(OnePortPrompt) + '\n');
    nextRadio();
    EXPECT_EQ(finish(), 0);
    const QList<QStringList> rows = logRows();
    ASSERT_EQ(rows.size(), 4); // one header, three radios
    EXPECT_EQ(rows[3][1], QStringLiteral("K7M-0003"));
}

TEST_F(GroupWriteCli, ALogThatCannotBeWrittenStopsBeforeTheFirstRadio) {
    // Radio memory that stays unchanged shows no write was started. The two newlines would answer
    // prompts if the program asked for a radio.
    const QByteArray before = readAll(path("radio.img"));
    const CliRun r =
        RunCli({QStringLiteral("group-write"), path("fleet.dat"), QStringLiteral("--log"),
                path("no/such/folder/fleet.csv"), QStringLiteral("--port"), bench.port},
               "\n\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.isEmpty()) << r.out.data(); // never asked for a radio
    EXPECT_TRUE(r.err.contains("no/such/folder/fleet.csv: file error.")) << r.err.data();
    EXPECT_EQ(readAll(path("radio.img")), before);
}

TEST_F(GroupWriteCli, TwoPortsAreProgrammedInOneRound) {
    // A second radio with its own memory file and FIFO. Both serials are set before the program
    // starts.
    BenchRadio second;
    second.start(path("second.img"), path("control2"));
    bench.control({"serial K7M-A"});
    second.control({"serial K7M-B"});
    startProgram({bench.port, second.port});
    waitFor(QByteArray(TwoPortPrompt) + '\n');
    const QByteArray lines = nextRadio(TwoPortPrompt);
    // With two ports, each result line ends with its port in brackets.
    EXPECT_TRUE(lines.contains("K7M-A: written and verified [" + bench.port.toUtf8() + "]\n"))
        << lines.data();
    EXPECT_TRUE(lines.contains("K7M-B: written and verified [" + second.port.toUtf8() + "]\n"))
        << lines.data();
    EXPECT_EQ(finish(), 0);
    EXPECT_EQ(logRows().size(), 3);
}

// A radio's serial number holding escape sequences (clear the screen, ring
// the bell) is shown with a mark for each control character by info and
// group-write; the JSON of info keeps it exactly, escaped.
TEST_F(GroupWriteCli, ControlCharactersFromTheRadioNeverReachTheTerminal) {
    const QByteArray serial = "K7M\x1b[2J\x07-01";
    bench.control({("serial " + serial).constData()});
    // ESC and BEL each become U+FFFD (EF BF BD in UTF-8), while the printable characters stay as
    // they are.
    const QByteArray shownSerial = "K7M\xEF\xBF\xBD[2J\xEF\xBF\xBD-01";
    CliRun r = RunCli({QStringLiteral("info"), QStringLiteral("--port"), bench.port});
    ASSERT_EQ(r.status, 0) << r.err.data();
    EXPECT_TRUE(r.out.contains("Serial Number     " + shownSerial)) << r.out.data();
    EXPECT_FALSE(r.out.contains('\x1b') || r.out.contains('\x07'));

    r = RunCli(
        {QStringLiteral("info"), QStringLiteral("--port"), bench.port, QStringLiteral("--json")});
    ASSERT_EQ(r.status, 0) << r.err.data();
    EXPECT_FALSE(r.out.contains('\x1b') || r.out.contains('\x07'));
    const QJsonObject info = QJsonDocument::fromJson(r.out).object();
    // The JSON carries the serial exactly, with the control characters escaped, so no raw ESC or
    // BEL reaches the output.
    EXPECT_EQ(info.value(QStringLiteral("serialNumber")).toString(), QString::fromLatin1(serial));
    EXPECT_EQ(info.value(QStringLiteral("band")).toString(), QStringLiteral("144 - 146 MHz"));
    EXPECT_EQ(info.value(QStringLiteral("model")).toString(), QStringLiteral("VM517"));

    startProgram({bench.port});
    waitFor(QByteArray(OnePortPrompt) + '\n');
    EXPECT_EQ(nextRadio(), shownSerial + ": written and verified\n");
    EXPECT_EQ(finish(), 0);
}

// Ctrl-C while a radio is being written (at the real byte rate): the radio
// is stopped and logged as failed and partly written, the log keeps its
// rows, the port is free again and the status is 130.
TEST_F(GroupWriteCli, CtrlCInTheMiddleOfAWriteLogsTheRadioAsFailed) {
    // The paced radio works at the real byte rate, so the write lasts long enough to be
    // interrupted.
    ASSERT_TRUE(WriteWholeFile(path("paced.img"), sim::demoRadioMemory(3)));
    startRadio({QStringLiteral("--pace"), QStringLiteral("--memory"), path("paced.img")});
    TerminalRun run;
    ASSERT_TRUE(
        run.start({QStringLiteral("group-write"), path("fleet.dat"), QStringLiteral("--log"),
                   path("fleet.csv"), QStringLiteral("--port"), port}));
    run.type("\n");
    // Waiting for write progress makes the SIGINT arrive during the write, not before it starts.
    ASSERT_TRUE(run.waitFor(": writing 2")) << run.shown.toStdString();
    run.signal(SIGINT);
    // 130 is 128 plus SIGINT's number 2, the status a shell reports for a program ended by Ctrl-C.
    EXPECT_EQ(run.finish(), 130) << run.shown.toStdString();
    EXPECT_TRUE(run.shown.contains("zelk7m-cli: interrupted")) << run.shown.toStdString();
    const QByteArray out = run.process.readAllStandardOutput();
    EXPECT_TRUE(out.contains(": failed: stopped by the user at ")) << out.data();
    EXPECT_TRUE(out.contains("% of the write; it is partly written\n")) << out.data();

    const QList<QStringList> rows = logRows();
    ASSERT_EQ(rows.size(), 2) << readAll(path("fleet.csv")).data();
    EXPECT_EQ(rows[1][5], QStringLiteral("failed"));
    EXPECT_TRUE(rows[1][6].startsWith(QStringLiteral("stopped by the user at ")))
        << rows[1][6].toStdString();
    // Opening the port again shows the program released it.
    QSerialPort again(port);
    EXPECT_TRUE(again.open(QIODevice::ReadWrite)) << again.errorString().toStdString();
}
