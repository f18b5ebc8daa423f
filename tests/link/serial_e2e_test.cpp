// SPDX-License-Identifier: GPL-3.0-or-later
// The clone protocol over a real serial device: a pseudo-terminal with the
// virtual radio on its other side, in the same event loop.
#include "fake_link.h"
#include "support/printers.h"
#include "support/rich_data.h"
#include "support/transfer_watchdog.h"
#include "system_tree.h"

#include "files/program_folder.h"
#include "files/workspace.h"
#include "link/serial_link.h"
#include "link/transfer.h"
#include "sim/virtual_radio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zelk7m;

namespace {

// The ports a search tries, instead of the system's list (which never holds
// pseudo-terminals).
class ListedSerialLink : public SerialLink {
  public:
    QStringList Listed;
    QStringList listPorts() override { return Listed; }
};

class PtyLinkTest : public ::testing::Test {
  protected:
    std::unique_ptr<sim::VirtualRadio> radio;
    ListedSerialLink link;
    test::ScriptedPrompts prompts;
    Workspace workspace;
    CloneEngine engine{link, prompts, workspace.identity};
    test::TransferWatchdog watchdog{[this] { return engine.isRunning(); },
                                    [this] { engine.stop(); }};

    void SetUp() override {
        link.setEngine(&engine);
        engine.setPortSearchAllowed(false);
        workspace.newData(programPath(QStringLiteral("Init")));
    }

    std::unique_ptr<sim::VirtualRadio> makeRadio(sim::RadioOptions options = {}) {
        auto r = std::make_unique<sim::VirtualRadio>(std::move(options));
        EXPECT_TRUE(r->start());
        RadioIdentity identity;
        RadioData data = test::RichData();
        RadioImage image;
        encodeImage(data, identity, image);
        r->protocol().memory.replace(0, 0x1A00, image.slice(0, 0x1A00));
        return r;
    }

    void startRadio(sim::RadioOptions options = {}) {
        radio = makeRadio(std::move(options));
        engine.setPort({radio->portPath(), 0, 1});
    }

    bool transfer(CloneOp op) {
        prompts.EndedFlag = false;
        prompts.Ended.reset();
        if (!engine.prepareTransfer(op)) return false;
        if (op != CloneOp::RadioInfo) link.closePort();
        if (op == CloneOp::Write)
            prepareWriteImage(workspace, engine);
        else
            engine.clearImage();
        runTransfer(engine, prompts.EndedFlag);
        return prompts.Ended.value_or(false);
    }

    bool read() {
        if (!transfer(CloneOp::Read)) return false;
        FeatureFlagArray flags{};
        adoptReadImage(workspace, engine, flags);
        return true;
    }
};

RadioImage imageOf(Workspace& w) {
    RadioImage image;
    encodeImage(w.curData, w.identity, image);
    return image;
}

} // namespace

TEST_F(PtyLinkTest, ReadWriteAndReadAgainGiveTheSameData) {
    startRadio();
    ASSERT_TRUE(read());
    EXPECT_EQ(workspace.curData.channelCount, 128);
    EXPECT_EQ(workspace.curFileName, QStringLiteral("new.dat"));
    workspace.curData.channels[4].chName.assign("EDITED");
    workspace.curData.messages.message1.assign("Written");
    const RadioImage written = imageOf(workspace);
    ASSERT_TRUE(transfer(CloneOp::Write));
    EXPECT_EQ(radio->protocol().blocksWritten, 415);

    Workspace again;
    CloneEngine second(link, prompts, again.identity);
    link.setEngine(&second);
    second.setPort(engine.port());
    prompts.EndedFlag = false;
    ASSERT_TRUE(second.prepareTransfer(CloneOp::Read));
    link.closePort();
    runTransfer(second, prompts.EndedFlag);
    ASSERT_EQ(prompts.Ended, true);
    FeatureFlagArray flags{};
    again.newData(programPath(QStringLiteral("Init")));
    adoptReadImage(again, second, flags);
    EXPECT_EQ(imageOf(again), written);
}

namespace {
struct FaultCase {
    const char* name;
    void (*set)(sim::RadioOptions&);
    std::deque<bool> retryAnswers;
    bool succeeds;
    int retryQuestions;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class PtyFaults : public PtyLinkTest, public ::testing::WithParamInterface<FaultCase> {};
} // namespace

TEST_P(PtyFaults, EndAsTheProtocolSays) {
    const FaultCase c = GetParam();
    sim::RadioOptions options;
    c.set(options);
    startRadio(options);
    prompts.RetryAnswers = c.retryAnswers;
    const RadioData before = workspace.curData;
    EXPECT_EQ(read(), c.succeeds) << c.name;
    EXPECT_EQ(prompts.RetryQuestions, c.retryQuestions) << c.name;
    if (!c.succeeds) {
        EXPECT_EQ(workspace.curData, before) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Radio, PtyFaults,
    ::testing::Values(
        FaultCase{"open at 3", [](sim::RadioOptions& o) { o.answerOpenAt = 3; }, {}, true, 0},
        FaultCase{
            "silent", [](sim::RadioOptions& o) { o.silentAfterBlocks = 10; }, {false}, false, 1},
        FaultCase{"malformed", [](sim::RadioOptions& o) { o.malformedBlock = 5; }, {true}, true, 1},
        FaultCase{"wrong address",
                  [](sim::RadioOptions& o) { o.wrongAddressBlock = 5; },
                  {true},
                  true,
                  1},
        FaultCase{"trailing", [](sim::RadioOptions& o) { o.trailingBytes = 3; }, {}, true, 0},
        FaultCase{"no End ack", [](sim::RadioOptions& o) { o.neverAckEnd = true; }, {}, true, 0},
        FaultCase{
            "other model", [](sim::RadioOptions& o) { o.modelCode = "XX123"; }, {}, false, 0}));

TEST_F(PtyLinkTest, APasswordIsAskedOnceAndTheTransferStartsOver) {
    sim::RadioOptions options;
    options.password = "1234";
    startRadio(options);
    prompts.PasswordAnswers = {QStringLiteral("1234")};
    ASSERT_TRUE(read());
    EXPECT_EQ(prompts.PasswordQuestions, 1);
    EXPECT_EQ(engine.enteredPassword(), QStringLiteral("1234"));
    EXPECT_EQ(radio->protocol().openAttempts, 0); // ended cleanly
}

TEST_F(PtyLinkTest, PortSearchFindsTheRadioByItsStopBitsAndHandshaking) {
    auto silent = makeRadio(sim::RadioOptions{});
    silent->protocol().options.answerOpenAt = 1000;
    sim::RadioOptions options;
    options.onlyStopBits = 2;
    options.onlyHandshaking = 2;
    startRadio(options);
    link.Listed = {QStringLiteral("/dev/zelk7m-no-such-port"), radio->portPath()};
    engine.setPort({silent->portPath(), 0, 1});
    engine.setPortSearchAllowed(true);
    ASSERT_TRUE(read());
    const PortSettings found{radio->portPath(), 2, 2};
    EXPECT_EQ(prompts.Found, QList<PortSettings>{found});
    EXPECT_EQ(workspace.curData.channelCount, 128);
}

namespace {

// The program's side of the terminal opened by hand, to see exactly what
// reaches it.
class RawHost {
  public:
    explicit RawHost(const QString& port)
        : fd_(::open(QFile::encodeName(port).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {}
    ~RawHost() { close(); }
    bool isOpen() const { return fd_ >= 0; }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    bool send(const QByteArray& bytes) {
        return ::write(fd_, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }
    // The bytes waiting to be read, while the event loop runs until some
    // are there (at most `ms`).
    int waitForPending(int ms) {
        QElapsedTimer t;
        t.start();
        int pending = 0;
        while ((::ioctl(fd_, FIONREAD, &pending) != 0 || pending == 0) && t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return pending;
    }
    // What arrives while the event loop runs for `ms`, or until `enough` bytes are in.
    QByteArray receive(int ms, qsizetype enough = -1) {
        QByteArray got;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms && (enough < 0 || got.size() < enough)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            char buffer[512];
            ssize_t n;
            while ((n = ::read(fd_, buffer, sizeof buffer)) > 0)
                got.append(buffer, int(n));
        }
        return got;
    }

  private:
    int fd_;
};

QByteArray blockRequest(int address, int length) {
    return QByteArray(1, 'R') + char(address >> 8) + char(address) + char(length);
}

} // namespace

// A reply still on its way when the program closes the port, or when pacing
// is switched off, is dropped: nothing of it reaches whoever reads the port
// next.
TEST_F(PtyLinkTest, TheRadioDropsAReplyOnItsWayWhenThePortCloses) {
    for (const bool closePort : {true, false}) {
        SCOPED_TRACE(closePort ? "port closed" : "pacing off");
        startRadio();
        radio->setPaced(true);
        RawHost host(radio->portPath());
        ASSERT_TRUE(host.isOpen());
        ASSERT_TRUE(host.send(QByteArray("PROGRAM")));
        ASSERT_EQ(host.receive(5000, 1), QByteArray(1, '\x06'));
        // Four blocks: about 290 bytes, 0.3 s on the line.
        QByteArray requests;
        for (int address = 0; address < 256; address += 64)
            requests += blockRequest(address, 64);
        ASSERT_TRUE(host.send(requests));
        ASSERT_GE(host.receive(5000, 8).size(), 8); // the first reply is under way
        if (closePort) {
            host.close();
            RawHost next(radio->portPath());
            ASSERT_TRUE(next.isOpen());
            EXPECT_EQ(next.receive(600), QByteArray());
        } else {
            radio->setPaced(false);
            EXPECT_EQ(host.receive(600), QByteArray());
        }
    }
}

// The rest of a reply still coming when a transfer opens the port (a radio
// still answering an earlier program, a probed device's chatter) is heard
// out before the Open: none of it is taken as the radio's answer.
TEST_F(PtyLinkTest, ATransferStartsOnAQuietLine) {
    startRadio();
    radio->setPaced(true);
    // Another program's requests, left unread: about 1.1 s of replies, longer
    // than three Opens and their reply times.
    RawHost other(radio->portPath());
    ASSERT_TRUE(other.isOpen());
    QByteArray requests = QByteArray("PROGRAM") + '\x02';
    for (int address = 0; address < 1024; address += 64)
        requests += blockRequest(address, 64);
    ASSERT_TRUE(other.send(requests));
    // The radio takes the requests in at the line's rate before it answers:
    // the transfer opens the port once the replies are coming.
    ASSERT_GT(other.waitForPending(5000), 0);
    engine.clearImage();
    ASSERT_TRUE(engine.prepareTransfer(CloneOp::RadioInfo));
    runTransfer(engine, prompts.EndedFlag);
    EXPECT_EQ(prompts.Ended, true);
    EXPECT_EQ(prompts.RetryQuestions, 0);
    EXPECT_GT(link.bytesDiscarded, 0);
    EXPECT_TRUE(engine.image().slice(0x1A50, 0xB0) == radio->protocol().memory.mid(0x1A50, 0xB0));
}

namespace {
class PtyHandshaking : public PtyLinkTest, public ::testing::WithParamInterface<int> {};
} // namespace

// The radio's replies carry 0x11 and 0x13 bytes; with XON/XOFF on the line
// the terminal would take them out and the read would stall part way.
TEST_P(PtyHandshaking, EveryStoredHandshakingReadsTheWholeRadio) {
    const int handshaking = GetParam();
    startRadio();
    const QByteArray memory = radio->protocol().memory.left(0x1A00);
    ASSERT_TRUE(memory.contains('\x11') && memory.contains('\x13'));
    engine.setPort({radio->portPath(), handshaking, 1});
    int onTheLine = -1; // as the radio sees the line while the port is open
    link.onReply = [&, deliver = link.onReply](QByteArrayView reply) {
        if (onTheLine < 0) onTheLine = radio->handshaking();
        deliver(reply);
    };
    ASSERT_TRUE(transfer(CloneOp::Read));
    EXPECT_EQ(engine.image().slice(0, 0x1A00), memory);
    EXPECT_EQ(onTheLine, handshaking >= 2 ? 2 : 0); // RTS/CTS only, never XON/XOFF
}

INSTANTIATE_TEST_SUITE_P(Link, PtyHandshaking, ::testing::Values(0, 1, 2, 3));

TEST_F(PtyLinkTest, APortThatCannotBeOpenedSaysWhy) {
    engine.setPort({QStringLiteral("/dev/zelk7m-no-such-port"), 0, 1});
    EXPECT_FALSE(engine.prepareTransfer(CloneOp::Read));
    ASSERT_EQ(prompts.Notices.size(), 1);
    EXPECT_TRUE(englishText(prompts.Notices[0])
                    .startsWith(QStringLiteral(
                        "Cannot Open Communication Port.\n/dev/zelk7m-no-such-port: ")));
}

// What stops an open, in the words the user needs: a port another program
// holds is busy; a device this user may not open names its group, unless
// that group is root's (joining it would not help).
TEST_F(PtyLinkTest, ABusyPortAndAForbiddenDeviceAreToldApart) {
    startRadio();
    SerialLink holder;
    QString reason;
    ASSERT_TRUE(holder.openPort(engine.port(), &reason)) << reason.toStdString();
    SerialLink second;
    EXPECT_FALSE(second.openPort(engine.port(), &reason));
    EXPECT_EQ(reason, radio->portPath() + QStringLiteral(": in use by another program"));
    holder.closePort();

    const ::group* dialout = ::getgrnam("dialout");
    if (::geteuid() != 0 || !dialout) GTEST_SKIP() << "needs root and a dialout group";
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    struct DeviceCase {
        gid_t group;
        mode_t mode;
        const char* hint;
    };
    for (const DeviceCase c : {DeviceCase{dialout->gr_gid, 0660, "in the group \"dialout\""},
                               DeviceCase{0, 0600, nullptr}}) {
        const QString device = dir.filePath(QStringLiteral("ttyZ%1").arg(c.group));
        QFile(device).open(QIODevice::WriteOnly);
        ASSERT_EQ(::chown(QFile::encodeName(device).constData(), 0, c.group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(device).constData(), c.mode), 0);
        ASSERT_EQ(::seteuid(65534), 0); // an ordinary user, not in the group
        const bool opened = second.openPort({device, 0, 1}, &reason);
        ASSERT_EQ(::seteuid(0), 0);
        EXPECT_FALSE(opened);
        EXPECT_FALSE(reason.contains(QStringLiteral("in use"))) << reason.toStdString();
        if (c.hint) {
            EXPECT_TRUE(reason.contains(QLatin1String(c.hint))) << reason.toStdString();
        } else {
            EXPECT_FALSE(reason.contains(QStringLiteral("group"))) << reason.toStdString();
        }
    }
}

// A lock file that is no regular file (a FIFO anyone may make in the shared
// lock folder, or a link to one) would make the serial port's open wait on
// it for ever: the port is not opened, and the user is told which file to
// remove. Without it the port opens.
TEST_F(PtyLinkTest, ALockFileThatIsNoRegularFileStopsTheOpen) {
    startRadio();
    const QString folder = QStringLiteral("/var/lock");
    if (!QFileInfo(folder).isWritable()) GTEST_SKIP() << "needs a lock folder this user may write";
    // The name the serial port's open gives the lock of /dev/pts/N.
    QString name = radio->portPath().mid(5);
    const QString lock = folder + QStringLiteral("/LCK..") + name.replace(u'/', u'_');
    const QByteArray local = QFile::encodeName(lock);
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("fifo"));
    std::unique_ptr<test::ReleasedFifo> fifo;
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"a FIFO", [&] { fifo = std::make_unique<test::ReleasedFifo>(lock); }},
        {"a link to a FIFO",
         [&] {
             fifo = std::make_unique<test::ReleasedFifo>(target);
             EXPECT_EQ(::symlink(QFile::encodeName(target).constData(), local.constData()), 0);
         }},
        {"a folder", [&] { EXPECT_EQ(::mkdir(local.constData(), 0755), 0); }},
    };
    for (const auto& [what, plant] : cases) {
        SCOPED_TRACE(what);
        plant();
        SerialLink opener;
        QString reason;
        EXPECT_FALSE(opener.openPort(engine.port(), &reason));
        EXPECT_TRUE(reason.startsWith(radio->portPath() + QStringLiteral(": its lock file ") +
                                      lock + QStringLiteral(" is not a regular file")))
            << reason.toStdString();
        EXPECT_TRUE(reason.endsWith(QStringLiteral("sudo rm ") + lock)) << reason.toStdString();
        opener.closePort();
        fifo.reset();
        ::unlink(local.constData());
        ::rmdir(local.constData());
    }
    SerialLink opener;
    QString reason;
    EXPECT_TRUE(opener.openPort(engine.port(), &reason)) << reason.toStdString();
}
