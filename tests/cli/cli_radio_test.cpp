// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m-cli against zelk7m-virtual-radio, both as the user runs them.
#include "radio_fixture.h"
#include "support/printers.h"
#include "support/rich_data.h"
#include "terminal_run.h"

#include "files/data_file.h"

#include <QFile>
#include <QSerialPort>

#include <sys/stat.h>
#include <unistd.h>

using namespace zelk7m::test;

// Runs the full round trip against one virtual radio: read to a data file and a raw image, write
// that data file back, read again and compare, then ask for the radio's details. Each step is a
// separate cli process.
TEST_F(CliRadio, ReadWriteReadGivesTheSameFile) {
    startRadio();
    Result r = cli({QStringLiteral("read"), QStringLiteral("--port"), port, QStringLiteral("-o"),
                    path("a.dat"), QStringLiteral("--image"), path("a.img")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Read Data Completed."));
    // The data file has the fixed size of the file format, and the image is the memory as
    // received, 7168 bytes long.
    EXPECT_EQ(readAll(path("a.dat")).size(), zelk7m::kDataFileSize);
    EXPECT_EQ(readAll(path("a.img")).size(), 7168);

    // Standard error is no terminal here: no progress, only the messages.
    EXPECT_FALSE(r.err.contains("%")) << r.err.toStdString();

    r = cli({QStringLiteral("write"), QStringLiteral("--port"), port, path("a.dat")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Write Data Completed."));
    EXPECT_FALSE(r.err.contains("%")) << r.err.toStdString();
    EXPECT_EQ(readAll(path("radio.img")).size(), 7168); // the radio saved what it got

    // Reading after the write must give the first file byte for byte, which shows that writing and
    // reading back lose nothing.
    r = cli({QStringLiteral("read"), QStringLiteral("--port"), port, QStringLiteral("-o"),
             path("b.dat")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(readAll(path("a.dat")) == readAll(path("b.dat")));

    r = cli({QStringLiteral("info"), QStringLiteral("--port"), port});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Serial Number     2026121200000001")) << r.out.toStdString();
}

TEST_F(CliRadio, AFailedReadLeavesTheOutputFileAlone) {
    // The radio stops answering part way into the read, so the read ends with the connection
    // error, which the cli answers with Cancel.
    startRadio({QStringLiteral("--silent-after"), QStringLiteral("3")});
    // The output file is made beforehand with known bytes, so the test can see whether the failed
    // read touched it.
    QFile existing(path("keep.dat"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("previous");
    existing.close();
    const Result r = cli({QStringLiteral("read"), QStringLiteral("--port"), port,
                          QStringLiteral("-o"), path("keep.dat")});
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(r.err.contains("Check Connection. Retry or Cancel? Cancel")) << r.err.toStdString();
    // The file must still hold exactly its old bytes, neither emptied nor half written.
    EXPECT_EQ(readAll(path("keep.dat")), QByteArray("previous"));
}

TEST_F(CliRadio, ThePasswordIsCheckedAndNeverShown) {
    startRadio({QStringLiteral("--password"), QStringLiteral("4321")});
    // Without a password the read is refused with status 1, and no output file is created.
    Result r = cli({QStringLiteral("read"), QStringLiteral("--port"), port, QStringLiteral("-o"),
                    path("x.dat")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("PassWord Failure!")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("x.dat")));

    // With "-" the password is read from standard input, passed here as the second argument to
    // cli. Neither this password nor one given on the command line may appear in any output.
    r = cli({QStringLiteral("read"), QStringLiteral("--port"), port, QStringLiteral("--password"),
             QStringLiteral("-"), QStringLiteral("-o"), path("x.dat")},
            "4321\n");
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains("4321") || r.err.contains("4321"));
    r = cli({QStringLiteral("info"), QStringLiteral("--port"), port, QStringLiteral("--password"),
             QStringLiteral("4321")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains("4321") || r.err.contains("4321"));
}

TEST_F(CliRadio, ARadioOfAnotherBandIsReadButNotWritten) {
    // The radio reports band 0, while the new file below is made for band 3.
    startRadio({QStringLiteral("--band"), QStringLiteral("0"), QStringLiteral("--version"),
                QStringLiteral("V100")});
    Result r = cli({QStringLiteral("new"), QStringLiteral("--band"), QStringLiteral("3"),
                    QStringLiteral("-o"), path("vhf.dat")});
    ASSERT_EQ(r.status, 0);
    r = cli({QStringLiteral("read"), QStringLiteral("--port"), port, QStringLiteral("-o"),
             path("r.dat")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // show prints the band range held by the file read from the radio, so reading from a radio of
    // another band succeeds.
    r = cli({QStringLiteral("show"), path("r.dat")});
    EXPECT_TRUE(r.out.contains("136 - 174 MHz"));

    // New data has no channel: nothing is sent.
    r = cli({QStringLiteral("write"), QStringLiteral("--port"), port, path("vhf.dat")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("The data can be written only when it holds at least one channel."))
        << r.err.toStdString();
    // A data set of band 3 with channels is refused by the band-0 radio.
    r = cli({QStringLiteral("read"), QStringLiteral("--port"), port, QStringLiteral("-o"),
             path("r.dat")});
    QByteArray bytes = readAll(path("r.dat"));
    bytes[10069] = 3; // bandCode
    QFile f(path("band3.dat"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    r = cli({QStringLiteral("write"), QStringLiteral("--port"), port, path("band3.dat")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("Frequency band is different!")) << r.err.toStdString();
}

// Both outputs of a read are checked before the radio is read: a bad one
// stops the read before the port is even opened, and the other file stays.
TEST_F(CliRadio, ReadChecksBothOutputsFirst) {
    QFile keep(path("keep.dat"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("previous");
    keep.close();
    // A FIFO and a dangling symbolic link are made in the test directory as outputs that the read
    // must refuse.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
    ASSERT_EQ(::symlink("missing.dat", QFile::encodeName(path("dangling")).constData()), 0);
    struct Case {
        QStringList outputs;
        const char* why;
    };
    // Each case has one bad output. In the first and third cases the other output, keep.dat, is
    // valid and must survive the refusal.
    const Case cases[] = {
        {{QStringLiteral("-o"), path("keep.dat"), QStringLiteral("--image"), path("no/x.img")},
         "does not exist"},
        {{QStringLiteral("-o"), path("fifo")}, "a FIFO, not a regular file"},
        {{QStringLiteral("-o"), path("keep.dat"), QStringLiteral("--image"), path("dangling")},
         "a symbolic link to a missing file"},
    };
    for (const Case& c : cases) {
        // The port does not exist and no radio is started. So if the open error is absent, the
        // outputs were checked before any port was opened.
        const Result r = cli(QStringList{QStringLiteral("read"), QStringLiteral("--port"),
                                         QStringLiteral("/dev/zelk7m-no-such-port")} +
                             c.outputs);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.contains(c.why)) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("Cannot Open Communication Port")) << r.err.toStdString();
    }
    EXPECT_EQ(readAll(path("keep.dat")), QByteArray("previous"));
    // Following the dangling link would have created its target, so the refusal must leave that
    // target missing.
    EXPECT_FALSE(QFile::exists(path("missing.dat")));
}

// With "--image -" the image goes to standard output, which then holds exactly the 7168 image
// bytes, and the completion message goes to standard error so it does not mix with the data. With
// "-o -" the data file itself goes to standard output.
TEST_F(CliRadio, ReadWritesTheDataFileOrTheImageToStandardOutput) {
    startRadio();
    Result r = cli({QStringLiteral("read"), QStringLiteral("--port"), port, QStringLiteral("-o"),
                    path("r.dat"), QStringLiteral("--image"), QStringLiteral("-")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.size(), 7168);
    EXPECT_TRUE(r.err.contains("Read Data Completed."));
    r = cli({QStringLiteral("read"), QStringLiteral("--port"), port, QStringLiteral("-o"),
             QStringLiteral("-")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, readAll(path("r.dat")));
}

// On a terminal the progress of read, write and info is one line drawn
// again and again.
TEST_F(CliRadio, ProgressOnATerminalIsOneUpdatingLine) {
    // This first read leaves t.dat in place for the write case below.
    startRadio();
    ASSERT_EQ(cli({QStringLiteral("read"), QStringLiteral("--port"), port, QStringLiteral("-o"),
                   path("t.dat")})
                  .status,
              0);
    struct Case {
        const char* verb;
        const char* file; // what follows the port
        const char* last; // the last update: every transfer ends at 100 %
        const char* done;
    };
    for (const Case c : {Case{"read", "-o", "100%  0:00 left", "Read Data Completed."},
                         Case{"write", "", "100%  0:00 left", "Write Data Completed."},
                         Case{"info", nullptr, "100%  0:00 left", "Radio Type"}}) {
        // The command runs inside script, which gives it a pseudo terminal so that the cli draws
        // progress. -q keeps script's own messages out, -f flushes at once, -e passes on the
        // child's exit status, and /dev/null drops the typescript file.
        QString command = QStringLiteral("'%1' %2 --port %3")
                              .arg(bin("zelk7m-cli"), QString::fromLatin1(c.verb), port);
        // For write the option text is empty, which leaves just the quoted path. info takes no
        // file at all.
        if (c.file)
            command += QStringLiteral(" %1 '%2'").arg(QString::fromLatin1(c.file), path("t.dat"));
        const Result r =
            zelk7m::test::RunProgram(QStringLiteral("script"), {QStringLiteral("-qfec"), command,
                                                                QStringLiteral("/dev/null")});
        ASSERT_EQ(r.status, 0) << c.verb << ": " << r.out.toStdString();
        const QByteArray shown = r.out;
        // More than ten progress updates must be drawn, each ending in a percent sign and two
        // blanks.
        EXPECT_GT(shown.count("%  "), 10) << shown.toStdString();
        EXPECT_TRUE(shown.contains(c.last)) << shown.toStdString();
        // Every update starts with a carriage return; the line ends once.
        const QByteArray progress = shown.mid(shown.indexOf("\r["));
        EXPECT_EQ(progress.left(progress.indexOf(c.done)).count('\n'), 1) << shown.toStdString();
    }
}

TEST_F(CliRadio, ABusyPortIsInUseByAnotherProgram) {
    startRadio();
    // A second handle keeps the port open, so the cli's own open must fail.
    QSerialPort holder(port);
    ASSERT_TRUE(holder.open(QIODevice::ReadWrite)) << holder.errorString().toStdString();
    const Result r = cli({QStringLiteral("info"), QStringLiteral("--port"), port});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(port.toLocal8Bit() + ": in use by another program"))
        << r.err.toStdString();
    // The report names the busy port and says nothing about a group.
    EXPECT_FALSE(r.err.contains("group")) << r.err.toStdString();
}

namespace {

// One password check: the password the radio expects, what the cli is given, the expected exit
// status, and whether the cli asks for a password.
struct PasswordCase {
    const char* radio;
    const char* given; // nullptr: no --password
    int status;
    bool asksForOne; // "give it with --password"
};

// googletest calls this to print a parameter in failure messages, so a failing case shows both
// passwords.
void PrintTo(const PasswordCase& c, std::ostream* os) {
    *os << "radio '" << c.radio << "', given '" << (c.given ? c.given : "(none)") << "'";
}

class CliPassword : public CliRadio, public ::testing::WithParamInterface<PasswordCase> {};

} // namespace

// The entry rule of the password dialog: at most 4 characters, trailing
// blanks removed, cut at NUL; leading blanks count.
TEST_P(CliPassword, IsTakenAsTheDialogTakesIt) {
    // Each case starts its own radio with the password it expects and runs info once.
    const PasswordCase c = GetParam();
    startRadio({QStringLiteral("--password"), QString::fromLatin1(c.radio)});
    QStringList args{QStringLiteral("info"), QStringLiteral("--port"), port};
    if (c.given) args << QStringLiteral("--password") << QString::fromLatin1(c.given);
    const Result r = cli(args);
    EXPECT_EQ(r.status, c.status) << r.err.toStdString();
    EXPECT_EQ(r.err.contains("PassWord Failure!"), c.status != 0) << r.err.toStdString();
    EXPECT_EQ(r.err.contains("give it with --password"), c.asksForOne) << r.err.toStdString();
}

// Worked cases: "12345" is cut to "1234" and matches. "12  " loses its trailing blanks and matches
// "12". " 12" keeps its leading blank and fails. A wrong password fails without a hint. No
// password at all fails, and the cli asks for one with --password.
INSTANTIATE_TEST_SUITE_P(Entry, CliPassword,
                         ::testing::Values(PasswordCase{"1234", "12345", 0, false},
                                           PasswordCase{"12", "12  ", 0, false},
                                           PasswordCase{"12", " 12", 1, false},
                                           PasswordCase{"1234", "4321", 1, false},
                                           PasswordCase{"12", nullptr, 1, true}));

namespace {

// A data file the virtual radio takes (band 3, channels to write).
void WriteRadioData(const QString& path) {
    zelk7m::RadioData d = RichData();
    d.model.modelCodeText.assign("VM517");
    d.model.bandCode = 3;
    // An ASSERT failure here returns only from this helper. The calling test goes on and fails
    // later on the missing or bad file.
    ASSERT_TRUE(zelk7m::writeDataFile(path, d).ok());
}

// One cut write: the virtual radio's options, the message expected on standard error, and whether
// the cli must say that the radio holds part of the new data.
struct CutCase {
    std::vector<const char*> radio; // the virtual radio's options
    const char* says;
    bool partlyWritten;
};

void PrintTo(const CutCase& c, std::ostream* os) {
    for (const char* a : c.radio)
        *os << a << ' ';
}

class CliWriteCut : public CliRadio, public ::testing::WithParamInterface<CutCase> {};

} // namespace

// A write that ends before its last block tells the user that the radio
// holds part of the new data; one refused before the first block does not.
TEST_P(CliWriteCut, SaysWhetherTheRadioMustBeWrittenAgain) {
    // Each case writes a fresh band-3 file with channels, so only the radio's options decide how
    // the write ends.
    const CutCase c = GetParam();
    WriteRadioData(path("w.dat"));
    QStringList radioArgs;
    for (const char* a : c.radio)
        radioArgs << QString::fromLatin1(a);
    startRadio(radioArgs);
    const Result r = cli({QStringLiteral("write"), QStringLiteral("--port"), port, path("w.dat")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    EXPECT_EQ(r.err.contains("zelk7m-cli: The radio was not completely written. Write it again."),
              c.partlyWritten)
        << r.err.toStdString();
}

// Only the radio that goes silent during the write leaves partial data. A wrong password and a
// band-0 radio refuse the data before the first block.
INSTANTIATE_TEST_SUITE_P(
    Writes, CliWriteCut,
    ::testing::Values(CutCase{{"--silent-after", "40"},
                              "zelk7m-cli: Check Connection. Retry or Cancel? Cancel",
                              true},
                      CutCase{{"--password", "4321"}, "zelk7m-cli: PassWord Failure!", false},
                      CutCase{{"--band", "0"}, "zelk7m-cli: Frequency band is different!", false}));

namespace {

// verb is read or write. status is the exit status expected after the signal. partlyWritten says
// whether the write-again message must appear.
struct InterruptCase {
    const char* verb;
    int signal;
    int status;
    bool partlyWritten;
};

void PrintTo(const InterruptCase& c, std::ostream* os) {
    *os << c.verb << ", signal " << c.signal;
}

class CliInterrupt : public CliRadio, public ::testing::WithParamInterface<InterruptCase> {};

} // namespace

// Ctrl-C or SIGTERM in the middle of a transfer (the radio at the real byte
// rate, the signal after the first progress update): the transfer stops,
// the port is closed so that the next program opens it at once, nothing is
// saved, and the exit status names the signal.
TEST_P(CliInterrupt, StopsTheTransferAndFreesThePort) {
    const InterruptCase c = GetParam();
    WriteRadioData(path("w.dat"));
    // --pace makes the radio transfer at the real byte rate, so the transfer is still running when
    // the signal arrives.
    startRadio({QStringLiteral("--pace")});
    QStringList args{QString::fromLatin1(c.verb), QStringLiteral("--port"), port,
                     QStringLiteral("--no-backup")};
    // read gets both outputs so the test can check that neither is created. write takes the band-3
    // file.
    args << (QLatin1String(c.verb) == QLatin1String("read")
                 ? QStringList{QStringLiteral("-o"), path("out.dat"), QStringLiteral("--image"),
                               path("out.img")}
                 : QStringList{path("w.dat")});
    TerminalRun run;
    ASSERT_TRUE(run.start(args));
    // Waits for the first progress update, so the signal lands in the middle of the transfer.
    ASSERT_TRUE(run.waitFor("%  ")) << run.shown.toStdString();
    run.signal(c.signal);
    // The expected statuses follow the shell convention of 128 plus the signal number: 130 for
    // SIGINT (2), 143 for SIGTERM (15).
    EXPECT_EQ(run.finish(), c.status) << run.shown.toStdString();
    EXPECT_TRUE(run.shown.contains("zelk7m-cli: interrupted")) << run.shown.toStdString();
    EXPECT_EQ(run.shown.contains("The radio was not completely written. Write it again."),
              c.partlyWritten)
        << run.shown.toStdString();
    EXPECT_FALSE(QFile::exists(path("out.dat")));
    EXPECT_FALSE(QFile::exists(path("out.img")));
    // Opening the port right after exit shows that the cli released it.
    QSerialPort again(port);
    EXPECT_TRUE(again.open(QIODevice::ReadWrite)) << again.errorString().toStdString();
}

// The interrupted write reports partial data; the interrupted read does not.
INSTANTIATE_TEST_SUITE_P(Transfers, CliInterrupt,
                         ::testing::Values(InterruptCase{"read", SIGINT, 130, false},
                                           InterruptCase{"write", SIGTERM, 143, true}));
