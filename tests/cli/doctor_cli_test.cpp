// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m-cli doctor and ports as the user runs them: on a system laid out as
// a folder tree (ZELK7M_SYSTEM_ROOT), and against zelk7m-virtual-radio.
#include "link/system_tree.h"
#include "radio_fixture.h"
#include "support/printers.h"

#include "files/settings_files.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>

#include <sys/stat.h>

using namespace zelk7m::test;

namespace {

// `home`: a program folder of the run's own (its mysetup.ini names the
// configured port); the test's by default.
CliRun onTree(const SystemTree& tree, const QStringList& args, const QString& home = {}) {
    return RunCli(args, {}, [&tree, &home](QProcess& p) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZELK7M_SYSTEM_ROOT"), tree.root());
        if (!home.isEmpty()) env.insert(QStringLiteral("ZELK7M_HOME"), home);
        p.setProcessEnvironment(env);
    });
}

// What a terminal would obey or misread: a control character (an escape
// sequence, a carriage return) or a bidirectional override, raw.
bool reachesTerminalRaw(const QByteArray& out) {
    for (const QChar c : QString::fromUtf8(out)) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\n') || (u >= 0x7F && u <= 0x9F) || (u >= 0x202A && u <= 0x202E) ||
            (u >= 0x2066 && u <= 0x2069) || u == 0x2028 || u == 0x2029)
            return true;
    }
    return false;
}

// A CH340 cable, a built-in port and a user who is in the group "dialout"
// (in this login too, when `loggedIn`).
void laySystem(SystemTree& tree, bool loggedIn) {
    tree.user(true, loggedIn);
    tree.process(1, "systemd");
    tree.usbAdapter({});
    tree.builtInPort(QStringLiteral("ttyS0"), "4");
}

} // namespace

TEST(CliDoctor, SaysWhatStopsTheCableAndFailsOnAProblem) {
    SystemTree tree;
    laySystem(tree, false);
    CliRun r = onTree(tree, {QStringLiteral("doctor")});
    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    const QString out = QString::fromUtf8(r.out);
    EXPECT_TRUE(out.startsWith(QStringLiteral("ok       ports          2 serial port(s): "
                                              "/dev/ttyUSB0, /dev/ttyS0.\n")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("\n/dev/ttyUSB0 — CH340 USB serial (1a86:7523)\n")));
    EXPECT_TRUE(out.contains(QStringLiteral(
        "  problem  permission     The user \"ann\" is in the group \"dialout\", but "
        "not in this login.\n                          fix: Log out and in again")))
        << out.toStdString();
    EXPECT_TRUE(out.endsWith(QStringLiteral("2 problem(s) found; each says what to do.\n")));

    r = onTree(tree, {QStringLiteral("doctor"), QStringLiteral("--port"),
                      QStringLiteral("/dev/ttyUSB0"), QStringLiteral("--json")});
    EXPECT_EQ(r.status, 1);
    const QJsonObject json = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(json.value(QStringLiteral("systemRoot")).toString(), tree.root());
    EXPECT_EQ(json.value(QStringLiteral("problems")).toInt(), 1);
    QStringList checks;
    for (const QJsonValue& f : json.value(QStringLiteral("findings")).toArray())
        checks << f.toObject().value(QStringLiteral("check")).toString();
    EXPECT_EQ(checks, (QStringList{QStringLiteral("device"), QStringLiteral("adapter"),
                                   QStringLiteral("permission"), QStringLiteral("holder"),
                                   QStringLiteral("braille"), QStringLiteral("modem-manager"),
                                   QStringLiteral("latency")}));

    SystemTree fine;
    laySystem(fine, true);
    r = onTree(
        fine, {QStringLiteral("doctor"), QStringLiteral("--port"), QStringLiteral("/dev/ttyUSB0")});
    EXPECT_EQ(r.status, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.endsWith("Nothing found that stops the cable.\n"));
}

TEST(CliDoctor, PortsNameTheirAdaptersCableFirst) {
    SystemTree tree;
    laySystem(tree, true);
    const CliRun r = onTree(tree, {QStringLiteral("ports")});
    EXPECT_EQ(r.status, 0);
    QStringList shown; // without the mark of the configured port
    for (const QString& line : QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts))
        shown << line.mid(2);
    EXPECT_EQ(shown,
              (QStringList{QStringLiteral("/dev/ttyUSB0 — CH340 USB serial (1a86:7523)"),
                           QStringLiteral("/dev/ttyS0 — built-in serial port (serial8250)")}));
}

// --probe asks the virtual radio as the port search would.
TEST_F(CliRadio, TheDoctorFindsTheVirtualRadio) {
    startRadio();
    const CliRun r =
        cli({QStringLiteral("doctor"), QStringLiteral("--port"), port, QStringLiteral("--probe")});
    EXPECT_EQ(r.status, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("  ok       radio          Radio answered: VM517, 144 - 146 MHz, "
                               "V300 (stop bits 1, handshaking None).\n"))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("  ok       low-latency    The driver refused the low-latency mode"))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("  ok       holder         Its other end is served by"))
        << r.out.toStdString();
}

// A FIFO where the system view expects a file (a lock file anyone may plant
// in /run/lock, a device information file of a tree) is never opened: the
// doctor and the port list end, and the doctor names the lock file to
// remove. Nobody writes to these FIFOs: a program that opened one would
// wait for ever.
TEST(CliDoctor, AFifoInTheSystemHangsNothing) {
    SystemTree tree;
    laySystem(tree, true);
    for (const char* path :
         {"/run/lock/LCK..ttyUSB0", "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/manufacturer",
          "/sys/devices/platform/serial8250/tty/ttyS0/type", "/proc/1/comm"}) {
        tree.remove(QString::fromLatin1(path));
        tree.folder(QFileInfo(QString::fromLatin1(path)).path());
        ASSERT_EQ(
            ::mkfifo(QFile::encodeName(tree.host(QString::fromLatin1(path))).constData(), 0644), 0)
            << path;
    }
    const CliRun ports = onTree(tree, {QStringLiteral("ports")});
    EXPECT_EQ(ports.status, 0) << ports.err.toStdString();
    EXPECT_TRUE(ports.out.contains("/dev/ttyUSB0 — CH340 USB serial (1a86:7523)\n"))
        << ports.out.toStdString();
    const CliRun doctor = onTree(tree, {QStringLiteral("doctor")});
    EXPECT_EQ(doctor.status, 1) << doctor.err.toStdString();
    EXPECT_TRUE(doctor.out.contains(
        "  problem  holder         Its lock file /run/lock/LCK..ttyUSB0 is not a regular file: "))
        << doctor.out.toStdString();
    EXPECT_TRUE(doctor.out.contains("fix: Remove it (anyone may put a file into that folder): "
                                    "sudo rm /run/lock/LCK..ttyUSB0\n"))
        << doctor.out.toStdString();
}

// Names of the system reach the terminal harmless: a process named with
// escape sequences draws nothing, a user's name with a carriage return
// forges no line, a port's name with a bidirectional override turns
// nothing around, in the findings, in the port list and in the JSON.
TEST(CliDoctor, OutsideTextNeverReachesTheTerminalRaw) {
    SystemTree tree;
    laySystem(tree, false);
    tree.file(QStringLiteral("/etc/passwd"),
              "ann\r\x1b[2Kok       permission     fine:x:4242:100::/home/ann:/bin/sh\n");
    tree.process(321, "\x1b]0;owned\x07\x1b[2J", {QStringLiteral("/dev/ttyUSB0")});
    tree.builtInPort(QString::fromUtf8("ttyS\xe2\x80\xae"
                                       "1\x1b[2J"),
                     "4");
    for (const QStringList& args :
         {QStringList{QStringLiteral("doctor")}, QStringList{QStringLiteral("ports")},
          QStringList{QStringLiteral("doctor"), QStringLiteral("--json")}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliRun r = onTree(tree, args);
        EXPECT_GE(r.status, 0);
        EXPECT_FALSE(reachesTerminalRaw(r.out)) << r.out.toStdString();
    }
    const CliRun r = onTree(tree, {QStringLiteral("doctor")});
    EXPECT_TRUE(r.out.contains("Held by 321 (\xef\xbf\xbd]0;owned\xef\xbf\xbd\xef\xbf\xbd[2J).\n"))
        << r.out.toStdString();
    for (const QByteArray& line : r.out.split('\n'))
        EXPECT_FALSE(line.startsWith("ok       permission     fine")) << line.toStdString();
}

// What could not be told may stop the cable: the summary says so and the
// exit status is 1.
TEST(CliDoctor, UnknownFindingsFailTheCheck) {
    SystemTree tree;
    laySystem(tree, true);
    tree.file(QStringLiteral("/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/idVendor"), "zz9z\n");
    const CliRun r = onTree(
        tree, {QStringLiteral("doctor"), QStringLiteral("--port"), QStringLiteral("ttyUSB0")});
    EXPECT_EQ(r.status, 1) << r.out.toStdString();
    EXPECT_TRUE(r.out.startsWith("/dev/ttyUSB0 — USB Serial\n")) << r.out.toStdString();
    EXPECT_TRUE(r.out.endsWith("No problem found, but 1 finding(s) could not be told (unknown): "
                               "the cable may still be stopped.\n"))
        << r.out.toStdString();
}

// Without --port the configured port is checked first, listed or not; one
// that does not exist is a problem.
TEST(CliDoctor, ChecksTheConfiguredPortFirst) {
    SystemTree tree;
    laySystem(tree, true);
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("language")));
    ASSERT_TRUE(zelk7m::writePortSettings(home.filePath(QStringLiteral("language/mysetup.ini")),
                                          QStringLiteral("/dev/ttyUSB9"), 0, 1));
    const CliRun r = onTree(tree, {QStringLiteral("doctor")}, home.path());
    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("\n\n/dev/ttyUSB9\n  problem  device         There is no device "
                               "/dev/ttyUSB9, the port chosen in Set COM.\n"))
        << r.out.toStdString();
    EXPECT_LT(r.out.indexOf("/dev/ttyUSB9\n"), r.out.indexOf("/dev/ttyUSB0 — "));
}

// /dev/null, which every shell holds open, is no serial port: the doctor
// says so and lists no holders to end.
TEST(CliDoctor, ADeviceThatIsNoTerminalIsNoSerialPort) {
    const CliRun r =
        RunCli({QStringLiteral("doctor"), QStringLiteral("--port"), QStringLiteral("/dev/null")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.contains("  problem  adapter        /dev/null is not a serial port"))
        << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("holder")) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("kill")) << r.out.toStdString();
}
