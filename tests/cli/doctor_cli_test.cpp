// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m-cli doctor and ports as the user runs them: on a system laid out as
// a folder tree (ZELK7M_SYSTEM_ROOT), and against zelk7m-virtual-radio.
#include "link/system_tree.h"
#include "radio_fixture.h"
#include "support/printers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>

using namespace zelk7m::test;

namespace {

CliRun onTree(const SystemTree& tree, const QStringList& args) {
    return RunCli(args, {}, [&tree](QProcess& p) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZELK7M_SYSTEM_ROOT"), tree.root());
        p.setProcessEnvironment(env);
    });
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
