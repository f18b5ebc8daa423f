// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m-virtual-radio keeps what it is given: its memory file, its
// password, the files at its link's path; it refuses option values it
// cannot use.
#include "radio_fixture.h"
#include "support/printers.h"
#include "support/rich_data.h"

#include "files/program_folder.h"
#include "files/workspace.h"
#include "model/image.h"
#include "sim/radio_control.h"
#include "sim/virtual_radio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zelk7m::test;

namespace {
class VirtualRadio : public CliRadio {};
} // namespace

TEST_F(VirtualRadio, ADataFileAsRadioMemoryKeepsTheBlocksTheImageDoesNotCarry) {
    zelk7m::RadioData original = zelk7m::test::RichData();
    original.model.modelCodeText.assign("VM517");
    original.model.bandCode = 3;
    original.scan = {1, 5, 11, 12, 3, 40, 45};
    original.fleetSync.ownFleet = 7;
    original.fleetSync.dataTxDelay = 1234;
    original.reserved.count = 3;
    original.reserved.entries[2].textA.assign("KEEP");
    original.fleetListCount = 2;
    original.fleetList[1].id = 987654;
    ASSERT_TRUE(zelk7m::writeDataFile(path("radio.dat"), original).ok());
    startRadio({QStringLiteral("--memory"), path("radio.dat")});

    Result r = cli({QStringLiteral("read"), QStringLiteral("--port"), port, QStringLiteral("-o"),
                    path("mine.dat")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    zelk7m::Workspace mine;
    ASSERT_TRUE(mine.openDataFile(path("mine.dat")).ok());
    mine.curData.channels[0].chName.assign("NEW");
    ASSERT_TRUE(mine.saveDataFile(path("mine.dat")).ok());
    r = cli({QStringLiteral("write"), QStringLiteral("--port"), port, path("mine.dat")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();

    zelk7m::Workspace saved;
    ASSERT_TRUE(saved.openDataFile(path("radio.dat")).ok());
    EXPECT_EQ(saved.curData.channels[0].chName.bytes().left(3), QByteArray("NEW"));
    EXPECT_TRUE(saved.curData.scan == original.scan);
    EXPECT_TRUE(saved.curData.fleetSync == original.fleetSync);
    EXPECT_TRUE(saved.curData.reserved == original.reserved);
    EXPECT_EQ(saved.curData.fleetListCount, 2);
    EXPECT_TRUE(saved.curData.fleetList == original.fleetList);
}

TEST_F(VirtualRadio, APasswordGivenToTheRadioOverridesTheOneInItsImage) {
    startRadio();
    ASSERT_EQ(cli({QStringLiteral("read"), QStringLiteral("--port"), port, QStringLiteral("-o"),
                   path("r.dat"), QStringLiteral("--image"), path("memory.img")})
                  .status,
              0);
    TearDown();
    startRadio({QStringLiteral("--memory"), path("memory.img"), QStringLiteral("--password"),
                QStringLiteral("4321")});
    const Result r = cli({QStringLiteral("info"), QStringLiteral("--port"), port});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("PassWord Failure!")) << r.err.toStdString();
}

TEST_F(VirtualRadio, TheLinkReplacesOnlyALink) {
    QFile mine(path("mine"));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("my file");
    mine.close();
    QProcess refused;
    refused.start(bin("zelk7m-virtual-radio"), {QStringLiteral("--link"), path("mine")});
    ASSERT_TRUE(refused.waitForFinished(10000));
    EXPECT_EQ(refused.exitCode(), 1);
    EXPECT_TRUE(refused.readAllStandardError().contains("is not a symbolic link"));
    EXPECT_EQ(readAll(path("mine")), QByteArray("my file"));

    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), path("radio-link")));
    startRadio({QStringLiteral("--link"), path("radio-link")});
    EXPECT_EQ(QFile::symLinkTarget(path("radio-link")), port);
    const Result r = cli({QStringLiteral("info"), QStringLiteral("--port"), path("radio-link")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    TearDown();
    EXPECT_FALSE(QFileInfo(path("radio-link")).isSymLink()); // removed at exit
}

// A program killed while it holds the port (SIGKILL closes nothing
// cleanly) leaves the terminal exclusive; the radio keeps the terminal open,
// so it clears that when the program goes, and the next program opens the
// port.
TEST_F(VirtualRadio, AProgramKilledWhileHoldingThePortLeavesItFree) {
    startRadio({QStringLiteral("--pace")});
    // A descriptor of the terminal from before the program opened it: it asks
    // the terminal's exclusive flag without opening the terminal again.
    const int watcher =
        ::open(QFile::encodeName(port).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(watcher, 0);
    const auto exclusive = [watcher] {
        int on = 0;
        return ::ioctl(watcher, TIOCGEXCL, &on) == 0 && on != 0;
    };
    const auto waitUntil = [](const std::function<bool()>& done) {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 30000)
            QThread::msleep(20);
        return done();
    };
    QProcess host;
    host.start(bin("zelk7m-cli"), {QStringLiteral("read"), QStringLiteral("--port"), port,
                                   QStringLiteral("-o"), path("read.dat")});
    ASSERT_TRUE(host.waitForStarted());
    EXPECT_TRUE(waitUntil(exclusive)); // the read opened the port
    ::kill(pid_t(host.processId()), SIGKILL);
    host.waitForFinished();
    EXPECT_TRUE(waitUntil([&] { return !exclusive(); }));
    ::close(watcher);
    const Result r = cli({QStringLiteral("info"), QStringLiteral("--port"), port});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
}

// However the radio is ended (Ctrl-C, SIGTERM, its terminal closed), its
// link and its control FIFO go; what the user put at the FIFO's path since
// stays.
TEST_F(VirtualRadio, EndingRemovesItsLinkAndOnlyItsOwnFifo) {
    struct Ending {
        const char* what;
        int signal;
        bool fifoReplaced;
    };
    for (const Ending& e :
         {Ending{"SIGINT", SIGINT, false}, Ending{"SIGTERM", SIGTERM, false},
          Ending{"SIGHUP", SIGHUP, false}, Ending{"a file at the FIFO's path", SIGTERM, true}}) {
        SCOPED_TRACE(e.what);
        startRadio({QStringLiteral("--link"), path("radio-link"), QStringLiteral("--control"),
                    path("control")});
        ASSERT_TRUE(QFileInfo(path("radio-link")).isSymLink());
        if (e.fifoReplaced) {
            ASSERT_TRUE(WriteWholeFile(path("notes"), "my notes\n"));
            ASSERT_EQ(::rename(QFile::encodeName(path("notes")).constData(),
                               QFile::encodeName(path("control")).constData()),
                      0);
        }
        ::kill(pid_t(radio.processId()), e.signal);
        ASSERT_TRUE(radio.waitForFinished(10000));
        EXPECT_EQ(radio.exitStatus(), QProcess::NormalExit);
        EXPECT_FALSE(QFileInfo(path("radio-link")).isSymLink());
        if (e.fifoReplaced)
            EXPECT_EQ(readAll(path("control")), QByteArray("my notes\n"));
        else
            EXPECT_FALSE(QFileInfo::exists(path("control")));
        ::unlink(QFile::encodeName(path("radio-link")).constData());
        ::unlink(QFile::encodeName(path("control")).constData());
    }
}

TEST(VirtualRadioOptions, BadValuesAreRefused) {
    const QStringList bad[] = {
        {QStringLiteral("--band"), QStringLiteral("x")},
        {QStringLiteral("--band"), QStringLiteral("4")},
        {QStringLiteral("--silent-after"), QStringLiteral("ten")},
        {QStringLiteral("--answer-open-at"), QStringLiteral("0")},
        {QStringLiteral("--trailing"), QStringLiteral("-1")},
        {QStringLiteral("--only-stop-bits"), QStringLiteral("3")},
        {QStringLiteral("--only-handshaking"), QStringLiteral("4")},
        {QStringLiteral("--password"), QStringLiteral("12345")},
        {QStringLiteral("--model"), QStringLiteral("VM5170")},
        {QStringLiteral("--test-data"), QStringLiteral("0102")},
    };
    for (const QStringList& args : bad) {
        const Result r = zelk7m::test::RunProgram(bin("zelk7m-virtual-radio"), args);
        EXPECT_EQ(r.status, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(args[0].toLatin1() + " must be")) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()); // no terminal was opened
    }
}

// "--version" is the program's; the radio's firmware version is --firmware,
// and the spelling it once had, "--version VER", still sets it.
TEST(VirtualRadioOptions, VersionIsTheProgramsAndFirmwareTheRadios) {
    struct Case {
        QStringList args;
        bool versionAsked;
        QStringList passedOn;
    };
    const QString name = QStringLiteral("zelk7m-virtual-radio");
    const QString v = QStringLiteral("--version");
    const QString f = QStringLiteral("--firmware");
    const QString pace = QStringLiteral("--pace");
    const Case cases[] = {
        {{name, v}, true, {name}},
        {{name, pace, v}, true, {name, pace}},
        {{name, v, pace}, true, {name, pace}},
        {{name, v, QStringLiteral("V100")}, false, {name, f, QStringLiteral("V100")}},
        {{name, QStringLiteral("--version=V200")},
         false,
         {name, QStringLiteral("--firmware=V200")}},
        {{name, f, QStringLiteral("V100"), v}, true, {name, f, QStringLiteral("V100")}},
        {{name, QStringLiteral("--"), v}, false, {name, QStringLiteral("--"), v}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        QStringList args = c.args;
        EXPECT_EQ(zelk7m::sim::takeVersionRequest(args), c.versionAsked);
        EXPECT_EQ(args, c.passedOn);
    }

    const Result version = zelk7m::test::RunProgram(bin("zelk7m-virtual-radio"), {v});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, QByteArray("zelk7m-virtual-radio " ZELK7M_VERSION "\n"));
}

TEST_F(VirtualRadio, ReportsTheFirmwareItIsGiven) {
    startRadio({QStringLiteral("--firmware"), QStringLiteral("V100")});
    const Result r = cli({QStringLiteral("info"), QStringLiteral("--port"), port});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Version           V100")) << r.out.toStdString();
}

// A memory file that is not there is a mistake in the command, not a wish
// for demo data: the radio says so and does not start.
TEST(VirtualRadioOptions, AMissingMemoryFileIsReportedAtStart) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("radoi.img"));
    const Result r = zelk7m::test::RunProgram(bin("zelk7m-virtual-radio"),
                                              {QStringLiteral("--memory"), missing});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.startsWith("zelk7m-virtual-radio: " + missing.toUtf8() +
                                 ": No such file or directory"))
        << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()); // no terminal was opened
    EXPECT_FALSE(QFile::exists(missing));
}

// The radio is of the band of the data it is given: a read gets that band's
// data as the file holds it, and the radio information names the band.
TEST_F(VirtualRadio, TakesItsBandFromTheDataFile) {
    zelk7m::Workspace vhf;
    vhf.identity.setBandIndex(0);
    vhf.newData(zelk7m::programPath(QStringLiteral("Init")));
    vhf.curData.channels[0] = zelk7m::newChannelRecord("150.12500", 1, 0);
    vhf.curData.channelCount = 1;
    ASSERT_TRUE(vhf.saveDataFile(path("vhf.dat")).ok());
    startRadio({QStringLiteral("--memory"), path("vhf.dat")});

    Result r = cli({QStringLiteral("read"), QStringLiteral("--port"), port, QStringLiteral("-o"),
                    path("read.dat")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    zelk7m::Workspace read;
    ASSERT_TRUE(read.openDataFile(path("read.dat")).ok());
    EXPECT_EQ(read.identity.bandIndex(), 0);
    ASSERT_EQ(read.curData.channelCount, 1);
    EXPECT_EQ(read.curData.channels[0].rxFreq.view(), vhf.curData.channels[0].rxFreq.view());
    r = cli({QStringLiteral("info"), QStringLiteral("--port"), port});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Frequency         136 - 174 MHz")) << r.out.toStdString();
}

// The demo data (a radio without --memory, and the desktop program's
// --virtual-radio) is what a dealer would write: it passes every check.
TEST(VirtualRadioDemo, PassesTheChecksInEveryBand) {
    QTemporaryDir dir;
    for (int band = 0; band < zelk7m::kBandCount; ++band) {
        SCOPED_TRACE(band);
        zelk7m::Workspace w;
        w.identity.setBandIndex(band);
        w.newData(zelk7m::programPath(QStringLiteral("Init")));
        zelk7m::decodeImage(zelk7m::RadioImage::fromByteArray(
                                zelk7m::sim::demoRadioMemory(band).left(zelk7m::RadioImage::kSize)),
                            w.curData);
        EXPECT_EQ(w.curData.channelCount, zelk7m::kMaxChannels);
        const QString file = dir.filePath(QStringLiteral("demo%1.dat").arg(band));
        ASSERT_TRUE(w.saveDataFile(file).ok());
        const Result r = cli({QStringLiteral("check"), file});
        EXPECT_EQ(r.status, 0) << r.out.toStdString() << r.err.toStdString();
    }
}

namespace {
// A control FIFO of the radio's own, read in this process.
struct ControlCase {
    QTemporaryDir dir;
    zelk7m::sim::RadioProtocol radio;
    QStringList applied;
    QStringList refused;
    std::unique_ptr<zelk7m::sim::ControlFifo> fifo;

    QString path() const { return dir.filePath(QStringLiteral("control")); }
    bool open(QString* error) {
        fifo = std::make_unique<zelk7m::sim::ControlFifo>(path(), radio);
        fifo->lines.applied = [this](const QString& line) { applied << line; };
        fifo->lines.refused = [this](const QString& why) { refused << why; };
        return fifo->open(error);
    }
};
} // namespace

// The control FIFO steers the radio: one of another user is refused, and a
// line without end is refused without being held in memory; the next line
// is taken as usual.
TEST(VirtualRadioControl, RefusesAnotherUsersFifoAndEndlessLines) {
    if (::geteuid() == 0) {
        ControlCase others;
        ASSERT_EQ(::mkfifo(QFile::encodeName(others.path()).constData(), 0600), 0);
        ASSERT_EQ(::chown(QFile::encodeName(others.path()).constData(), 12345, 12345), 0);
        QString error;
        EXPECT_FALSE(others.open(&error));
        EXPECT_TRUE(error.contains(QStringLiteral("a FIFO of another user")))
            << error.toStdString();
    }

    ControlCase own;
    QString error;
    ASSERT_TRUE(own.open(&error)) << error.toStdString();
    const int writer = ::open(QFile::encodeName(own.path()).constData(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    const auto send = [&](const QByteArray& bytes) {
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t n =
                ::write(writer, bytes.constData() + done, size_t(bytes.size() - done));
            if (n > 0) done += n;
            QCoreApplication::processEvents(); // the radio reads as it comes
        }
    };
    send("serial " + QByteArray(1 << 20, 'A')); // a megabyte and still no line end
    send(QByteArray(1 << 20, 'B') + "\nserial K7M-0002\n");
    QElapsedTimer t;
    t.start();
    while (own.applied.isEmpty() && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ::close(writer);
    EXPECT_EQ(own.applied, QStringList{QStringLiteral("serial K7M-0002")});
    ASSERT_EQ(own.refused.size(), 1);
    EXPECT_TRUE(own.refused[0].contains(QStringLiteral("longer than 4096 bytes")))
        << own.refused[0].left(200).toStdString();
    EXPECT_EQ(own.radio.memory.mid(0x1A20, 8), QByteArray("K7M-0002"));
}
