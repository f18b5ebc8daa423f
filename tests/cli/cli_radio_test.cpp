// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m-cli against zelk7m-virtual-radio, both as the user runs them.
#include "radio_fixture.h"
#include "support/printers.h"

#include "files/data_file.h"

#include <QFile>
#include <QSerialPort>

#include <sys/stat.h>
#include <unistd.h>

using namespace zelk7m::test;

TEST_F(CliRadio, ReadWriteReadGivesTheSameFile) {
    startRadio();
    Result r = cli({QStringLiteral("read"), QStringLiteral("--port"), port, QStringLiteral("-o"),
                    path("a.dat"), QStringLiteral("--image"), path("a.img")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Read Data Completed."));
    EXPECT_EQ(readAll(path("a.dat")).size(), zelk7m::DataFileSize);
    EXPECT_EQ(readAll(path("a.img")).size(), 7168);

    // Standard error is no terminal here: no progress, only the messages.
    EXPECT_FALSE(r.err.contains("%")) << r.err.toStdString();

    r = cli({QStringLiteral("write"), QStringLiteral("--port"), port, path("a.dat")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Write Data Completed."));
    EXPECT_FALSE(r.err.contains("%")) << r.err.toStdString();
    EXPECT_EQ(readAll(path("radio.img")).size(), 7168); // the radio saved what it got

    r = cli({QStringLiteral("read"), QStringLiteral("--port"), port, QStringLiteral("-o"),
             path("b.dat")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(readAll(path("a.dat")) == readAll(path("b.dat")));

    r = cli({QStringLiteral("info"), QStringLiteral("--port"), port});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Serial Number     2026121200000001")) << r.out.toStdString();
}

TEST_F(CliRadio, AFailedReadLeavesTheOutputFileAlone) {
    startRadio({QStringLiteral("--silent-after"), QStringLiteral("3")});
    QFile existing(path("keep.dat"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("previous");
    existing.close();
    const Result r = cli({QStringLiteral("read"), QStringLiteral("--port"), port,
                          QStringLiteral("-o"), path("keep.dat")});
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(r.err.contains("Check Connection. Retry or Cancel? Cancel")) << r.err.toStdString();
    EXPECT_EQ(readAll(path("keep.dat")), QByteArray("previous"));
}

TEST_F(CliRadio, ThePasswordIsCheckedAndNeverShown) {
    startRadio({QStringLiteral("--password"), QStringLiteral("4321")});
    Result r = cli({QStringLiteral("read"), QStringLiteral("--port"), port, QStringLiteral("-o"),
                    path("x.dat")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("PassWord Failure!")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("x.dat")));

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
    startRadio({QStringLiteral("--band"), QStringLiteral("0"), QStringLiteral("--version"),
                QStringLiteral("V100")});
    Result r = cli({QStringLiteral("new"), QStringLiteral("--band"), QStringLiteral("3"),
                    QStringLiteral("-o"), path("vhf.dat")});
    ASSERT_EQ(r.status, 0);
    r = cli({QStringLiteral("read"), QStringLiteral("--port"), port, QStringLiteral("-o"),
             path("r.dat")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    r = cli({QStringLiteral("show"), path("r.dat")});
    EXPECT_TRUE(r.out.contains("136 - 174 MHz"));

    // New data has no channel: nothing is sent.
    r = cli({QStringLiteral("write"), QStringLiteral("--port"), port, path("vhf.dat")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("Only when it at least has data of one channel"))
        << r.err.toStdString();
    // A data set of band 3 with channels is refused by the band-0 radio.
    r = cli({QStringLiteral("read"), QStringLiteral("--port"), port, QStringLiteral("-o"),
             path("r.dat")});
    QByteArray bytes = readAll(path("r.dat"));
    bytes[10069] = 3; // BandCode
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
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
    ASSERT_EQ(::symlink("missing.dat", QFile::encodeName(path("dangling")).constData()), 0);
    struct Case {
        QStringList outputs;
        const char* why;
    };
    const Case cases[] = {
        {{QStringLiteral("-o"), path("keep.dat"), QStringLiteral("--image"), path("no/x.img")},
         "does not exist"},
        {{QStringLiteral("-o"), path("fifo")}, "a FIFO, not a regular file"},
        {{QStringLiteral("-o"), path("keep.dat"), QStringLiteral("--image"), path("dangling")},
         "a symbolic link to a missing file"},
    };
    for (const Case& c : cases) {
        const Result r = cli(QStringList{QStringLiteral("read"), QStringLiteral("--port"),
                                         QStringLiteral("/dev/zelk7m-no-such-port")} +
                             c.outputs);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.contains(c.why)) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("Cannot Open Communication Port")) << r.err.toStdString();
    }
    EXPECT_EQ(readAll(path("keep.dat")), QByteArray("previous"));
    EXPECT_FALSE(QFile::exists(path("missing.dat")));
}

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
    startRadio();
    ASSERT_EQ(cli({QStringLiteral("read"), QStringLiteral("--port"), port, QStringLiteral("-o"),
                   path("t.dat")})
                  .status,
              0);
    struct Case {
        const char* verb;
        const char* file; // what follows the port
        const char* last; // the last update: a read ends at 99 % (its last block)
        const char* done;
    };
    for (const Case c : {Case{"read", "-o", " 99%  0:00 left", "Read Data Completed."},
                         Case{"write", "", "100%  0:00 left", "Write Data Completed."},
                         Case{"info", nullptr, "100%  0:00 left", "Radio Type"}}) {
        QString command = QStringLiteral("'%1' %2 --port %3")
                              .arg(bin("zelk7m-cli"), QString::fromLatin1(c.verb), port);
        if (c.file)
            command += QStringLiteral(" %1 '%2'").arg(QString::fromLatin1(c.file), path("t.dat"));
        const Result r =
            zelk7m::test::RunProgram(QStringLiteral("script"), {QStringLiteral("-qfec"), command,
                                                                QStringLiteral("/dev/null")});
        ASSERT_EQ(r.status, 0) << c.verb << ": " << r.out.toStdString();
        const QByteArray shown = r.out;
        EXPECT_GT(shown.count("%  "), 10) << shown.toStdString();
        EXPECT_TRUE(shown.contains(c.last)) << shown.toStdString();
        // Every update starts with a carriage return; the line ends once.
        const QByteArray progress = shown.mid(shown.indexOf("\r["));
        EXPECT_EQ(progress.left(progress.indexOf(c.done)).count('\n'), 1) << shown.toStdString();
    }
}

TEST_F(CliRadio, ABusyPortIsInUseByAnotherProgram) {
    startRadio();
    QSerialPort holder(port);
    ASSERT_TRUE(holder.open(QIODevice::ReadWrite)) << holder.errorString().toStdString();
    const Result r = cli({QStringLiteral("info"), QStringLiteral("--port"), port});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(port.toLocal8Bit() + ": in use by another program"))
        << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("group")) << r.err.toStdString();
}

namespace {

struct PasswordCase {
    const char* radio;
    const char* given; // nullptr: no --password
    int status;
    bool asksForOne; // "give it with --password"
};

void PrintTo(const PasswordCase& c, std::ostream* os) {
    *os << "radio '" << c.radio << "', given '" << (c.given ? c.given : "(none)") << "'";
}

class CliPassword : public CliRadio, public ::testing::WithParamInterface<PasswordCase> {};

} // namespace

// The entry rule of the password dialog: at most 4 characters, trailing
// blanks removed, cut at NUL; leading blanks count.
TEST_P(CliPassword, IsTakenAsTheDialogTakesIt) {
    const PasswordCase c = GetParam();
    startRadio({QStringLiteral("--password"), QString::fromLatin1(c.radio)});
    QStringList args{QStringLiteral("info"), QStringLiteral("--port"), port};
    if (c.given) args << QStringLiteral("--password") << QString::fromLatin1(c.given);
    const Result r = cli(args);
    EXPECT_EQ(r.status, c.status) << r.err.toStdString();
    EXPECT_EQ(r.err.contains("PassWord Failure!"), c.status != 0) << r.err.toStdString();
    EXPECT_EQ(r.err.contains("give it with --password"), c.asksForOne) << r.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Entry, CliPassword,
                         ::testing::Values(PasswordCase{"1234", "12345", 0, false},
                                           PasswordCase{"12", "12  ", 0, false},
                                           PasswordCase{"12", " 12", 1, false},
                                           PasswordCase{"1234", "4321", 1, false},
                                           PasswordCase{"12", nullptr, 1, true}));
