// SPDX-License-Identifier: GPL-3.0-or-later
// The cable check: each finding and its fix on systems laid out as folder
// trees, the port list with its adapters, and the real system's process
// table and serial driver through pseudo-terminals.
#include "system_tree.h"

#include "support/printers.h"

#include "lang/texts.h"
#include "link/cable_doctor.h"
#include "link/radio_probe.h"
#include "link/serial_link.h"
#include "link/serial_ports.h"
#include "sim/virtual_radio.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QProcess>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>

#include <cerrno>
#include <cstring>
#include <functional>

using namespace zelk7m;
using test::SystemTree;

namespace {

// A system with a CH340 cable the user may open, and a process table.
void usualSystem(SystemTree& tree) {
    // Judging by the cases below, user(false, false) means the user is not in the device's group,
    // and user(true, false) means the user is in the group but not in this login's groups. Both
    // true means the user may open the port.
    tree.user(true, true);
    // PID 1 gives the process table an entry. The cases that need an unreadable process table
    // remove /proc/1.
    tree.process(1, "systemd");
    // The Ch340 case shows what these defaults give: an adapter with ids 1a86:7523 and driver
    // ch341-uart behind /dev/ttyUSB0.
    tree.usbAdapter({});
}

// An empty port becomes an empty port list, which asks examineCable to look at every port the
// system lists, not at a port named "".
QList<Finding> examine(const SystemTree& tree, const QString& port,
                       const RadioProber& prober = {}) {
    // SystemFolders rooted at the tree makes the check read the tree's /dev, /sys, /proc and /etc
    // instead of the real ones.
    return examineCable(SystemFolders(tree.root()),
                        port.isEmpty() ? QStringList() : QStringList{port}, prober);
}

// Returns the first finding of that check. Later findings of the same check, for example about
// another port, are ignored.
std::optional<Finding> findingOf(const QList<Finding>& findings, CableCheck check) {
    for (const Finding& f : findings)
        if (f.check == check) return f;
    return std::nullopt;
}

// One row of the parameterised table: how to lay out the system, which port to examine, which
// check to look up, and what that finding must say.
struct DoctorCase {
    const char* name;
    std::function<void(SystemTree&)> layout;
    const char* port;
    CableCheck check;
    Verdict verdict;
    const char* text; // found in the English text
    const char* fix;  // found in the fix; nullptr: no fix
};

// Lets gtest print a case by its name in test names and failure messages instead of dumping its
// bytes.
void PrintTo(const DoctorCase& c, std::ostream* os) {
    *os << c.name;
}

const char* const kPort = "/dev/ttyUSB0";

// The FtdiWithoutItsTimer case expects an empty latency to leave the adapter with no readable
// timer.
SystemTree::Usb usb(QByteArray vendor, QByteArray product, QString driver,
                    QByteArray latency = {}) {
    SystemTree::Usb u;
    u.vendor = vendor;
    u.product = product;
    u.driver = driver;
    u.latency = latency;
    return u;
}

// Each INSTANTIATE_TEST_SUITE_P below runs its group of cases through the single test body.
class DoctorFindings : public ::testing::TestWithParam<DoctorCase> {};

TEST_P(DoctorFindings, SaysWhatItFoundAndWhatToDo) {
    const DoctorCase& c = GetParam();
    SystemTree tree;
    c.layout(tree);
    // A case's "" port becomes an empty QString, which examine turns into an empty port list.
    const QList<Finding> findings = examine(tree, QString::fromLatin1(c.port));
    const std::optional<Finding> f = findingOf(findings, c.check);
    // checkName gives the check's short name, such as "device" or "adapter", so the failure
    // message says which finding is missing.
    ASSERT_TRUE(f) << "no finding of " << checkName(c.check).toStdString();
    // The verdicts are compared by name, so a failure prints words instead of enum values.
    EXPECT_EQ(verdictName(f->verdict), verdictName(c.verdict));
    // textIn(1) is the English text and textIn(2) the Chinese one. The case's text only needs to
    // appear somewhere in the finding's text.
    EXPECT_TRUE(f->textIn(1).contains(QString::fromUtf8(c.text))) << f->textIn(1).toStdString();
    // A null fix pointer in the case means the finding must carry no suggested command at all.
    if (c.fix)
        EXPECT_TRUE(f->fixIn(1).contains(QString::fromUtf8(c.fix))) << f->fixIn(1).toStdString();
    else
        EXPECT_FALSE(f->fix) << f->fixIn(1).toStdString();
    // Every text exists in Chinese too.
    EXPECT_FALSE(f->textIn(2).isEmpty());
    // The Chinese text must differ from the English one, which catches an untranslated text.
    EXPECT_NE(f->textIn(2), f->textIn(1));
}

// Adapter cases cover how the hardware behind a port is described and judged.
INSTANTIATE_TEST_SUITE_P(
    Adapters, DoctorFindings,
    ::testing::Values(
        DoctorCase{"Ch340", usualSystem, kPort, CableCheck::Adapter, Verdict::Ok,
                   "CH340 USB serial (1a86:7523), driver ch341-uart.", nullptr},
        DoctorCase{"Pl2303",
                   [](SystemTree& s) {
                       s.user(true, true);
                       s.usbAdapter(usb("067b", "2303", QStringLiteral("pl2303")));
                   },
                   kPort, CableCheck::Adapter, Verdict::Ok,
                   "PL2303 USB serial (067b:2303), driver pl2303.", nullptr},
        DoctorCase{"ModemClassBoard",
                   [](SystemTree& s) {
                       s.user(true, true);
                       SystemTree::Usb u = usb("2341", "0043", QStringLiteral("cdc_acm"));
                       u.name = QStringLiteral("ttyACM0");
                       u.manufacturer = "Arduino LLC";
                       u.productName = "Arduino Uno";
                       // A modem-class board with its maker and product names is reported as a
                       // warning, not as a usual programming cable.
                       u.modemClass = true;
                       s.usbAdapter(u);
                   },
                   "/dev/ttyACM0", CableCheck::Adapter, Verdict::Warning,
                   "Arduino LLC Arduino Uno (2341:0043), driver cdc_acm: not a usual",
                   "CH340, PL2303, CP210x or FTDI"},
        DoctorCase{"BuiltIn",
                   [](SystemTree& s) {
                       s.user(true, true);
                       // The SerialPortList test shows that a built-in port given "4" is listed
                       // and one given "0" is left out.
                       s.builtInPort(QStringLiteral("ttyS0"), "4");
                   },
                   "/dev/ttyS0", CableCheck::Adapter, Verdict::Ok,
                   "Built-in serial port, driver serial8250.", nullptr},
        DoctorCase{"Console",
                   [](SystemTree& s) {
                       s.user(true, true);
                       // A console terminal has no serial hardware behind it, which is a problem
                       // for the chosen port.
                       s.console(QStringLiteral("tty1"));
                   },
                   "/dev/tty1", CableCheck::Adapter, Verdict::Problem,
                   "No serial hardware is behind /dev/tty1",
                   "Choose the programming cable's port."},
        DoctorCase{"Unplugged", usualSystem, "/dev/ttyUSB9", CableCheck::Device, Verdict::Problem,
                   "There is no device /dev/ttyUSB9.", "Plug the cable in"},
        DoctorCase{"NoTerminalAtAll",
                   [](SystemTree& s) {
                       usualSystem(s);
                       // /dev/null becomes a device node anyone may open, held by a shell. The
                       // check must call it no serial port rather than report the shell as a
                       // holder.
                       s.deviceNode(QStringLiteral("/dev/null"), 0666);
                       s.process(77, "bash", {QStringLiteral("/dev/null")});
                   },
                   "/dev/null", CableCheck::Adapter, Verdict::Problem,
                   "/dev/null is not a serial port", "Choose the programming cable's port."},
        DoctorCase{"FtdiLatency16",
                   [](SystemTree& s) {
                       s.user(true, true);
                       // The fake timer file holds 16, which must give a warning and a command
                       // that writes 1 for this tty.
                       s.usbAdapter(usb("0403", "6001", QStringLiteral("ftdi_sio"), "16"));
                   },
                   kPort, CableCheck::Latency, Verdict::Warning,
                   "The latency timer is 16 ms: each reply of the radio may wait up to 16 ms.",
                   "echo 1 | sudo tee /sys/bus/usb-serial/devices/ttyUSB0/latency_timer"},
        DoctorCase{"FtdiLowLatency",
                   [](SystemTree& s) {
                       s.user(true, true);
                       // A timer of 1 ms counts as low latency and needs no suggested command.
                       s.usbAdapter(usb("0403", "6001", QStringLiteral("ftdi_sio"), "1"));
                   },
                   kPort, CableCheck::Latency, Verdict::Ok, "1 ms (low latency)", nullptr},
        DoctorCase{"Ch340HasNoLatencyTimer", usualSystem, kPort, CableCheck::Latency, Verdict::Ok,
                   "no latency timer", nullptr}));

// Permission cases weigh group membership against the device node's mode.
INSTANTIATE_TEST_SUITE_P(
    Permission, DoctorFindings,
    ::testing::Values(
        DoctorCase{"InTheGroup", usualSystem, kPort, CableCheck::Permission, Verdict::Ok,
                   "This user may open it.", nullptr},
        DoctorCase{"NotInTheGroup",
                   [](SystemTree& s) {
                       usualSystem(s);
                       // Calling user() again after usualSystem replaces the flags that
                       // usualSystem set.
                       s.user(false, false);
                   },
                   kPort, CableCheck::Permission, Verdict::Problem,
                   "Only members of the group \"dialout\" may open it, and the user \"ann\" is not "
                   "one.",
                   "sudo usermod -aG dialout ann, then log out and in again."},
        DoctorCase{"InTheGroupButNotInThisLogin",
                   [](SystemTree& s) {
                       usualSystem(s);
                       // The user is in the group on record but not among the groups of the
                       // running login, so logging in again is suggested.
                       s.user(true, false);
                   },
                   kPort, CableCheck::Permission, Verdict::Problem,
                   "The user \"ann\" is in the group \"dialout\", but not in this login.",
                   "Log out and in again"},
        DoctorCase{"OpenToEveryone",
                   [](SystemTree& s) {
                       usualSystem(s);
                       s.user(false, false);
                       // Mode 0666 lets anyone open the node, so group membership no longer
                       // matters.
                       s.deviceNode(QString::fromLatin1(kPort), 0666);
                   },
                   kPort, CableCheck::Permission, Verdict::Ok, "This user may open it.", nullptr},
        DoctorCase{"OnlyItsOwner",
                   [](SystemTree& s) {
                       usualSystem(s);
                       // With mode 0600 only the owner may open the node, and the text names the
                       // administrator.
                       s.deviceNode(QString::fromLatin1(kPort), 0600);
                   },
                   kPort, CableCheck::Permission, Verdict::Problem,
                   "Only the administrator (root) may open it (mode 0600).", "udev rule"}));

// Holder cases cover finding other programs that have the port open, directly, through links, or
// through lock files.
INSTANTIATE_TEST_SUITE_P(
    Holders, DoctorFindings,
    ::testing::Values(
        DoctorCase{"Free", usualSystem, kPort, CableCheck::Holder, Verdict::Ok,
                   "No other program holds it.", nullptr},
        DoctorCase{
            "HeldByAProcess",
            [](SystemTree& s) {
                usualSystem(s);
                // The minicom process also has /dev/tty open, and only the port itself must count.
                s.process(321, "minicom", {QStringLiteral("/dev/tty"), QString::fromLatin1(kPort)});
            },
            kPort, CableCheck::Holder, Verdict::Problem, "Held by 321 (minicom).", "kill 321"},
        DoctorCase{"HeldThroughALinkToIt",
                   [](SystemTree& s) {
                       usualSystem(s);
                       // The port is given by its by-id link. The holder must be found through the
                       // device the link resolves to.
                       s.link(QStringLiteral("/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0"),
                              QStringLiteral("../../ttyUSB0"));
                       s.process(77, "screen", {QString::fromLatin1(kPort)});
                   },
                   "/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0", CableCheck::Holder,
                   Verdict::Problem, "Held by 77 (screen).", "kill 77"},
        DoctorCase{"HeldByItsLockFile",
                   [](SystemTree& s) {
                       usualSystem(s);
                       s.process(654, "cu", {}, false); // another user's: its files cannot be seen
                       // The lock file names PID 654 with leading spaces. The holder is found from
                       // it even though that process's open files cannot be seen.
                       s.file(QStringLiteral("/run/lock/LCK..ttyUSB0"), "       654\n");
                   },
                   kPort, CableCheck::Holder, Verdict::Problem, "Held by 654 (cu).", "kill 654"},
        DoctorCase{"HeldByMany",
                   [](SystemTree& s) {
                       usualSystem(s);
                       // Twelve holders, PIDs 100 to 111. The text names the first eight and
                       // counts the rest as "and 4 more", while the suggested kill lists all
                       // twelve.
                       for (int pid = 100; pid < 112; ++pid)
                           s.process(pid, "cat", {QString::fromLatin1(kPort)});
                   },
                   kPort, CableCheck::Holder, Verdict::Problem,
                   "Held by 100 (cat), 101 (cat), 102 (cat), 103 (cat), 104 (cat), 105 (cat), 106 "
                   "(cat), 107 (cat) and 4 more.",
                   "kill 100 101 102 103 104 105 106 107 108 109 110 111"},
        DoctorCase{"LockFileIsAFifo",
                   [](SystemTree& s) {
                       usualSystem(s);
                       // A lock file that is a FIFO must not be read for a PID, because opening a
                       // FIFO to read it can block. It is reported as not a regular file.
                       s.fifo(QStringLiteral("/run/lock/LCK..ttyUSB0"));
                   },
                   kPort, CableCheck::Holder, Verdict::Problem,
                   "Its lock file /run/lock/LCK..ttyUSB0 is not a regular file",
                   "sudo rm /run/lock/LCK..ttyUSB0"},
        DoctorCase{"PseudoTerminalsLockFileIsAFifo",
                   [](SystemTree& s) {
                       usualSystem(s);
                       s.deviceNode(QStringLiteral("/dev/pts/5"));
                       // The lock for /dev/pts/5 is named LCK..pts_5, with the slash turned into
                       // an underscore, and it is looked for under /var/lock as well as /run/lock.
                       s.fifo(QStringLiteral("/var/lock/LCK..pts_5"));
                   },
                   "/dev/pts/5", CableCheck::Holder, Verdict::Problem,
                   "Its lock file /var/lock/LCK..pts_5 is not a regular file",
                   "sudo rm /var/lock/LCK..pts_5"},
        DoctorCase{"LockFileIsALink",
                   [](SystemTree& s) {
                       usualSystem(s);
                       // A lock file that is a symbolic link is refused as not a regular file
                       // instead of being followed.
                       s.link(QStringLiteral("/run/lock/LCK..ttyUSB0"),
                              QStringLiteral("/dev/zero"));
                   },
                   kPort, CableCheck::Holder, Verdict::Problem, "is not a regular file",
                   "sudo rm /run/lock/LCK..ttyUSB0"},
        DoctorCase{"StaleLockFile",
                   [](SystemTree& s) {
                       usualSystem(s);
                       // The lock file names PID 9999, which no process in the tree has. A stale
                       // lock does not count as a holder.
                       s.file(QStringLiteral("/var/lock/LCK..ttyUSB0"), "9999\nzelk7m\nhost\n");
                   },
                   kPort, CableCheck::Holder, Verdict::Ok, "No other program holds it.", nullptr}));

// A rule of the braille display service for CH340 adapters, as its udev
// rules name a USB device.
void brailleRule(SystemTree& s, const QString& folder = QStringLiteral("/lib/udev/rules.d")) {
    // The rule matches the device through ENV{PRODUCT} with the ids in lowercase, while the
    // comment line above it has them in uppercase.
    s.file(folder + QStringLiteral("/85-brltty.rules"),
           "# Device: 1A86:7523\n"
           "ENV{PRODUCT}==\"1a86/7523/*\", ENV{BRLTTY_BRAILLE_DRIVER}=\"bm\", "
           "GOTO=\"brltty_usb_run\"\n");
}

// Service cases cover system services that may take the cable or write to its port.
INSTANTIATE_TEST_SUITE_P(
    Services, DoctorFindings,
    ::testing::Values(
        DoctorCase{"BrailleServiceClaimsTheCable",
                   [](SystemTree& s) {
                       usualSystem(s);
                       brailleRule(s);
                       // The claiming rule and a running process of the braille service together
                       // make a problem.
                       s.process(412, "brltty");
                   },
                   kPort, CableCheck::Braille, Verdict::Problem,
                   "brltty runs and claims CH340 adapters (/lib/udev/rules.d/85-brltty.rules)",
                   "sudo apt remove brltty"},
        DoctorCase{"BrailleRuleWithoutTheService",
                   [](SystemTree& s) {
                       usualSystem(s);
                       // The rule alone, with no process running, is only a warning about what
                       // happens once the service starts.
                       brailleRule(s);
                   },
                   kPort, CableCheck::Braille, Verdict::Warning, "when brltty starts",
                   "sudo apt remove brltty"},
        DoctorCase{"BrailleRuleMaskedInEtc",
                   [](SystemTree& s) {
                       usualSystem(s);
                       brailleRule(s);
                       // A same-named rule in /etc that links to /dev/null masks the one in /lib,
                       // so the running service claims nothing.
                       s.link(QStringLiteral("/etc/udev/rules.d/85-brltty.rules"),
                              QStringLiteral("/dev/null"));
                       // /dev/null is made an empty file so that the masking link resolves inside
                       // the tree.
                       s.file(QStringLiteral("/dev/null"), {});
                       s.process(412, "brltty");
                   },
                   kPort, CableCheck::Braille, Verdict::Ok, "none of its rules claims", nullptr},
        DoctorCase{"BrailleRuleByAttributesForAnotherChip",
                   [](SystemTree& s) {
                       usualSystem(s);
                       // This rule names other vendor and product ids than the adapter's, so it
                       // does not claim this cable even though the service runs.
                       s.file(QStringLiteral("/usr/lib/udev/rules.d/85-brltty.rules"),
                              "ATTRS{idVendor}==\"0403\", ATTRS{idProduct}==\"6001\", "
                              "GOTO=\"brltty_usb_run\"\n");
                       s.process(412, "brltty");
                   },
                   kPort, CableCheck::Braille, Verdict::Ok, "none of its rules claims", nullptr},
        DoctorCase{"ModemManagerProbes",
                   [](SystemTree& s) {
                       usualSystem(s);
                       // The modem service runs and nothing tells it to ignore the adapter. The
                       // suggested rule is the one that makes the next two cases pass.
                       s.process(530, "ModemManager");
                   },
                   kPort, CableCheck::ModemManager, Verdict::Warning,
                   "may send modem commands to this port",
                   "ATTRS{idVendor}==\"1a86\", ATTRS{idProduct}==\"7523\", "
                   "ENV{ID_MM_DEVICE_IGNORE}=\"1\""},
        DoctorCase{"ModemManagerIgnoresByTheUdevDatabase",
                   [](SystemTree& s) {
                       usualSystem(s);
                       s.process(530, "ModemManager");
                       // A udev database entry of the device that carries ID_MM_DEVICE_IGNORE=1
                       // counts as the service leaving the adapter alone.
                       s.file(QStringLiteral("/run/udev/data/c188:0"),
                              "S:serial/by-id/x\nE:ID_MM_DEVICE_IGNORE=1\n");
                   },
                   kPort, CableCheck::ModemManager, Verdict::Ok, "leaves this adapter alone",
                   nullptr},
        DoctorCase{"ModemManagerIgnoresByARule",
                   [](SystemTree& s) {
                       usualSystem(s);
                       s.process(530, "ModemManager");
                       // The rule spans two lines joined by a backslash and writes the ids in
                       // uppercase. It must still be recognised.
                       s.file(QStringLiteral("/etc/udev/rules.d/60-zelk7m-cable.rules"),
                              "SUBSYSTEM==\"tty\", ATTRS{idVendor}==\"1A86\", \\\n"
                              "  ATTRS{idProduct}==\"7523\", ENV{ID_MM_DEVICE_IGNORE}=\"1\"\n");
                   },
                   kPort, CableCheck::ModemManager, Verdict::Ok, "leaves this adapter alone",
                   nullptr},
        DoctorCase{"NoServiceRuns", usualSystem, kPort, CableCheck::ModemManager, Verdict::Ok,
                   "ModemManager does not run.", nullptr}));

// Broken device information: never a crash, never an "ok" it cannot know.
INSTANTIATE_TEST_SUITE_P(
    BadInput, DoctorFindings,
    ::testing::Values(
        DoctorCase{"OddIds",
                   [](SystemTree& s) {
                       s.user(true, true);
                       // A vendor id that is not hexadecimal gives an unknown verdict, not a match
                       // and not a crash.
                       s.usbAdapter(usb("zz9z", "7523", QStringLiteral("usb-serial-generic")));
                   },
                   kPort, CableCheck::Adapter, Verdict::Unknown, "its USB ids are odd (zz9z:7523)",
                   nullptr},
        DoctorCase{"IdTooLong",
                   [](SystemTree& s) {
                       s.user(true, true);
                       // A five-digit product id is as odd as a non-hexadecimal one.
                       s.usbAdapter(usb("1a86", "75231", QStringLiteral("ch341-uart")));
                   },
                   kPort, CableCheck::Adapter, Verdict::Unknown, "odd", nullptr},
        DoctorCase{
            "IdsMissing",
            [](SystemTree& s) {
                usualSystem(s);
                // Removing idProduct from the USB device's folder leaves the ids unreadable.
                s.remove(QStringLiteral("/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/idProduct"));
            },
            kPort, CableCheck::Adapter, Verdict::Unknown, "its USB ids cannot be read", nullptr},
        DoctorCase{
            "DeviceInformationIsAFifo",
            [](SystemTree& s) {
                usualSystem(s);
                // A FIFO in place of idProduct must count as unreadable rather than be waited on.
                s.fifo(QStringLiteral("/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/idProduct"));
            },
            kPort, CableCheck::Adapter, Verdict::Unknown, "its USB ids cannot be read", nullptr},
        DoctorCase{"IdsMissingWhileModemManagerRuns",
                   [](SystemTree& s) {
                       usualSystem(s);
                       s.process(530, "ModemManager");
                       // Without the vendor id, it cannot be told whether the modem service's
                       // ignore rules cover the adapter.
                       s.remove(QStringLiteral(
                           "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/idVendor"));
                   },
                   kPort, CableCheck::ModemManager, Verdict::Unknown, "cannot be told", nullptr},
        DoctorCase{"LatencyTimerUnreadable",
                   [](SystemTree& s) {
                       s.user(true, true);
                       s.usbAdapter(usb("0403", "6001", QStringLiteral("ftdi_sio"), "16"));
                       const QString timer = QStringLiteral(
                           "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/ttyUSB0/"
                           "latency_timer");
                       // The timer file is replaced by a folder of the same name.
                       s.remove(timer);
                       s.folder(timer); // a folder cannot be read as a file
                   },
                   kPort, CableCheck::Latency, Verdict::Unknown, "cannot be read", nullptr},
        DoctorCase{"LatencyTimerNotANumber",
                   [](SystemTree& s) {
                       s.user(true, true);
                       // A timer value that is not a number counts as unreadable.
                       s.usbAdapter(usb("0403", "6001", QStringLiteral("ftdi_sio"), "fast"));
                   },
                   kPort, CableCheck::Latency, Verdict::Unknown, "cannot be read", nullptr},
        DoctorCase{"FtdiWithoutItsTimer",
                   [](SystemTree& s) {
                       s.user(true, true);
                       // An adapter with ids 0403:6001 that is given no latency value has no timer
                       // to read, which is unknown, not ok.
                       s.usbAdapter(usb("0403", "6001", QStringLiteral("ftdi_sio")));
                   },
                   kPort, CableCheck::Latency, Verdict::Unknown, "cannot be read", nullptr},
        DoctorCase{"NoIdentity",
                   [](SystemTree& s) {
                       usualSystem(s);
                       // Without /proc/self/status, the program's own user and groups are unknown,
                       // so permission cannot be judged.
                       s.remove(QStringLiteral("/proc/self/status"));
                   },
                   kPort, CableCheck::Permission, Verdict::Unknown,
                   "this program's user and groups cannot be read", nullptr},
        DoctorCase{"NoProcessTable",
                   [](SystemTree& s) {
                       usualSystem(s);
                       // Removing the only process folder makes the process table unreadable for
                       // the holder check.
                       s.remove(QStringLiteral("/proc/1"));
                   },
                   kPort, CableCheck::Holder, Verdict::Unknown, "process table cannot be read",
                   nullptr},
        DoctorCase{"NoProcessTableForServices",
                   [](SystemTree& s) {
                       usualSystem(s);
                       // The same missing table leaves the braille check unknown, since it cannot
                       // tell whether the service runs.
                       s.remove(QStringLiteral("/proc/1"));
                   },
                   kPort, CableCheck::Braille, Verdict::Unknown, "process table cannot be read",
                   nullptr},
        DoctorCase{"NoDeviceInformation",
                   [](SystemTree& s) {
                       usualSystem(s);
                       // Removing /sys removes all device information for the port.
                       s.remove(QStringLiteral("/sys"));
                   },
                   kPort, CableCheck::Adapter, Verdict::Unknown,
                   "the system has no device information for this port", nullptr},
        DoctorCase{"LinksGoingRound",
                   [](SystemTree& s) {
                       usualSystem(s);
                       // The link resolves through itself and never ends. It must end in "no
                       // device information" rather than loop forever.
                       s.link(QStringLiteral("/sys/class/tty/ttyUSB0"),
                              QStringLiteral("/sys/class/tty/ttyUSB0/../ttyUSB0"));
                   },
                   kPort, CableCheck::Adapter, Verdict::Unknown, "no device information", nullptr},
        DoctorCase{"NoDeviceFolder",
                   [](SystemTree& s) {
                       usualSystem(s);
                       // Without /dev, whether the device exists cannot be told.
                       s.remove(QStringLiteral("/dev"));
                   },
                   kPort, CableCheck::Device, Verdict::Unknown, "cannot be told", nullptr}));

// The whole system: the port list and cables that got no port.
INSTANTIATE_TEST_SUITE_P(
    System, DoctorFindings,
    ::testing::Values(
        DoctorCase{"PortsListed", usualSystem, "", CableCheck::Ports, Verdict::Ok,
                   "1 serial port(s): /dev/ttyUSB0.", nullptr},
        DoctorCase{"NoPorts",
                   [](SystemTree& s) {
                       // Only a console terminal exists, so no serial port is listed and lsusb is
                       // suggested.
                       s.user(true, true);
                       s.console(QStringLiteral("tty1"));
                   },
                   "", CableCheck::Ports, Verdict::Problem, "No serial port found.", "lsusb"},
        DoctorCase{"TerminalsCannotBeListed",
                   [](SystemTree& s) {
                       s.user(true, true);
                       // A plain file where the tty class folder should be means the terminals
                       // cannot be listed at all.
                       s.file(QStringLiteral("/sys/class/tty"), "no folder\n");
                   },
                   "", CableCheck::Ports, Verdict::Unknown, "the serial ports are unknown",
                   nullptr},
        DoctorCase{"CableTakenByTheBrailleService",
                   [](SystemTree& s) {
                       usualSystem(s);
                       // The USB device stays but its tty folder is gone, so a cable is plugged in
                       // without a serial port.
                       s.remove(QStringLiteral(
                           "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/ttyUSB0"));
                       // When the braille process runs, the missing port is blamed on that
                       // service.
                       s.process(412, "brltty");
                   },
                   "", CableCheck::Cable, Verdict::Problem,
                   "A CH340 cable (1a86:7523) is plugged in but has no serial port.",
                   "sudo apt remove brltty"},
        DoctorCase{"CableWithoutDriver",
                   [](SystemTree& s) {
                       usualSystem(s);
                       // Without that service, the suggestion is to load the serial driver module.
                       s.remove(QStringLiteral(
                           "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/ttyUSB0"));
                   },
                   "", CableCheck::Cable, Verdict::Problem, "has no serial port",
                   "sudo modprobe ch341"}));

} // namespace

// "" stands for every port the system lists.
TEST(DoctorFindingsSetUp, AnEmptyPortMeansAllPorts) {
    SystemTree tree;
    usualSystem(tree);
    // With no ports and no prober, every listed port is examined.
    const QList<Finding> all = examineCable(SystemFolders(tree.root()), {});
    ASSERT_FALSE(all.isEmpty());
    // The port list finding comes before the findings about single ports.
    EXPECT_EQ(all.first().check, CableCheck::Ports);
    EXPECT_TRUE(findingOf(all, CableCheck::Permission));
    // Each finding about a single port carries the path of that port.
    EXPECT_EQ(findingOf(all, CableCheck::Permission)->port, QString::fromLatin1(kPort));
}

// The port list names each adapter, cables first, numbers in number order;
// ports without hardware or without a serial chip are left out.
TEST(SerialPortList, NamesAdaptersAndPutsCablesFirst) {
    SystemTree tree;
    tree.builtInPort(QStringLiteral("ttyS10"), "4");
    tree.builtInPort(QStringLiteral("ttyS2"), "4");
    // ttyS1 is given "0" and must be left out, while ttyS2 and ttyS10 are given "4" and must be
    // kept.
    tree.builtInPort(QStringLiteral("ttyS1"), "0");
    // A console terminal has no serial chip and is left out too.
    tree.console(QStringLiteral("tty1"));
    SystemTree::Usb board = usb("2341", "0043", QStringLiteral("cdc_acm"));
    board.name = QStringLiteral("ttyACM0");
    // usbDevice places each adapter under its own USB device folder so the two do not clash.
    board.usbDevice = QStringLiteral("1-1");
    board.productName = "Arduino Uno";
    board.modemClass = true;
    tree.usbAdapter(board);
    SystemTree::Usb cable = usb("10c4", "ea60", QStringLiteral("cp210x"));
    cable.name = QStringLiteral("ttyUSB1");
    cable.usbDevice = QStringLiteral("1-3");
    tree.usbAdapter(cable);

    QStringList shown, shownZh;
    for (const SerialPortEntry& e : serialPortsIn(SystemFolders(tree.root()))) {
        // Language 1 gives English descriptions and language 2 Chinese ones.
        shown << portWithAdapter(e.port, adapterDescription(e.adapter, 1));
        shownZh << portWithAdapter(e.port, adapterDescription(e.adapter, 2));
    }
    // The expected order puts the cable first, then the board, then the built-in ports. ttyS2
    // comes before ttyS10, which is number order, not text order.
    EXPECT_EQ(shown,
              (QStringList{QStringLiteral("/dev/ttyUSB1 — CP210x USB serial (10c4:ea60)"),
                           QStringLiteral("/dev/ttyACM0 — Arduino Uno (2341:0043)"),
                           QStringLiteral("/dev/ttyS2 — built-in serial port (serial8250)"),
                           QStringLiteral("/dev/ttyS10 — built-in serial port (serial8250)")}));
    EXPECT_EQ(shownZh.first(), QStringLiteral("/dev/ttyUSB1 — CP210x USB 串口 (10c4:ea60)"));

    // The program's own list follows ZELK7M_SYSTEM_ROOT.
    qputenv("ZELK7M_SYSTEM_ROOT", QFile::encodeName(tree.root()));
    // While the variable is set, listSerialPorts and describePort read the tree instead of the
    // real system. It is unset right after, so later tests see the real system again.
    const QStringList listed = listSerialPorts();
    const QString described = describePort(QStringLiteral("/dev/ttyUSB1"), 1);
    qunsetenv("ZELK7M_SYSTEM_ROOT");
    EXPECT_EQ(listed, (QStringList{QStringLiteral("/dev/ttyUSB1"), QStringLiteral("/dev/ttyACM0"),
                                   QStringLiteral("/dev/ttyS2"), QStringLiteral("/dev/ttyS10")}));
    EXPECT_EQ(described, QStringLiteral("CP210x USB serial (10c4:ea60)"));
}

// A port pulled out while it is examined: what could not be read is
// unknown, and nothing read on its way out counts as ok.
TEST(DoctorFindingsSetUp, APortPulledOutMeanwhileIsNeverOk) {
    // The system as a tree whose cable is pulled once its device was found.
    class Unplugging : public SystemFolders {
      public:
        // The tree is held by reference so the override can change it in the middle of an
        // examination.
        Unplugging(SystemTree& tree) : SystemFolders(tree.root()), tree_(tree) {}
        // The first time the port itself is resolved, its device node and device information are
        // removed from the tree, after the resolved result has been taken. Later steps see a
        // system without the cable.
        std::optional<QString> resolvedPath(const QString& path) const override {
            std::optional<QString> result = SystemFolders::resolvedPath(path);
            // pulled_ makes the removal happen only once, and the override ignores every other
            // path.
            if (path == QLatin1String(kPort) && !pulled_) {
                pulled_ = true;
                tree_.remove(QStringLiteral("/sys/class/tty/ttyUSB0"));
                tree_.remove(QStringLiteral("/sys/devices"));
                tree_.remove(QString::fromLatin1(kPort));
            }
            return result;
        }

      private:
        SystemTree& tree_;
        // This is mutable because resolvedPath is const.
        mutable bool pulled_ = false;
    };
    SystemTree tree;
    usualSystem(tree);
    const QList<Finding> findings = examineCable(Unplugging(tree), {QString::fromLatin1(kPort)});
    // At least five findings: the device check plus the checks made after the cable was pulled.
    ASSERT_GE(findings.size(), 5);
    // The device check resolved the port before the removal, so only the findings after it must be
    // unknown.
    EXPECT_EQ(findings.first().check, CableCheck::Device);
    for (const Finding& f : findings.sliced(1)) {
        SCOPED_TRACE(checkName(f.check).toStdString());
        EXPECT_EQ(f.verdict, Verdict::Unknown) << f.textIn(1).toStdString();
    }
    // The holder check must say that the device went away rather than report that nobody holds it.
    EXPECT_TRUE(findingOf(findings, CableCheck::Holder)
                    ->textIn(1)
                    .contains(QStringLiteral("went away while it was examined")));
}

// What a probe found becomes the radio's finding (and the driver's answer
// to the low-latency request).
TEST(DoctorFindingsSetUp, AProbeSaysWhoAnsweredOrWhatWasTried) {
    SystemTree tree;
    usualSystem(tree);
    RadioProbe answered;
    answered.opened = true;
    answered.answered = true;
    answered.model = QStringLiteral("VM517");
    // Band 3 shows as 144 - 146 MHz in the expected texts.
    answered.band = 3;
    answered.version = QStringLiteral("V300");
    // In PortSettings the second number is the handshaking and the third the stop bits, so {port,
    // 2, 1} reads back as "stop bits 1, handshaking RTS".
    answered.answeredWith = {QString::fromLatin1(kPort), 2, 1};
    // The driver's refusal of low latency is stored together with the system's reason.
    answered.lowLatency = {LowLatency::State::Refused,
                           QStringLiteral("Inappropriate ioctl for device")};
    RadioProbe silent;
    silent.opened = true;
    // Both tried settings appear, in order, in the no-answer text: {0, 1} as handshaking None with
    // stop bits 1, and {3, 2} as RTSXOnXOff with stop bits 2.
    silent.tried = {{QString::fromLatin1(kPort), 0, 1}, {QString::fromLatin1(kPort), 3, 2}};
    RadioProbe closed;
    // A probe that could not open the port carries only its failure text.
    closed.openFailure = QStringLiteral("/dev/ttyUSB0: in use by another program");
    RadioProbe stranger = answered;
    // The same reply with another model becomes a warning, not ok.
    stranger.model = QStringLiteral("XK300");

    struct Case {
        RadioProbe probe;
        Verdict verdict;
        const char* text;
    };
    const Case cases[] = {
        {answered, Verdict::Ok,
         "Radio answered: VM517, 144 - 146 MHz, V300 (stop bits 1, handshaking RTS)."},
        {silent, Verdict::Problem,
         "No answer; tried stop bits 1, handshaking None; stop bits 2, handshaking RTSXOnXOff."},
        {closed, Verdict::Problem,
         "The port cannot be opened: /dev/ttyUSB0: in use by another program"},
        {stranger, Verdict::Warning,
         "A radio of another model answered: XK300, 144 - 146 MHz, V300 (stop bits 1, handshaking "
         "RTS)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // asked counts calls to the prober. Each examine of the one existing port must ask exactly
        // once.
        int asked = 0;
        const QList<Finding> findings =
            examine(tree, QString::fromLatin1(kPort), [&](const QString&) {
                ++asked;
                return c.probe;
            });
        EXPECT_EQ(asked, 1);
        const std::optional<Finding> radio = findingOf(findings, CableCheck::Radio);
        ASSERT_TRUE(radio);
        EXPECT_EQ(radio->verdict, c.verdict);
        EXPECT_EQ(radio->textIn(1), QString::fromUtf8(c.text));
    }
    const std::optional<Finding> low = findingOf(
        examine(tree, QString::fromLatin1(kPort), [&](const QString&) { return answered; }),
        CableCheck::LowLatency);
    ASSERT_TRUE(low);
    EXPECT_EQ(low->verdict, Verdict::Ok); // a CH340 has no latency timer to lower
    EXPECT_EQ(low->textIn(1),
              QStringLiteral("The driver refused the low-latency mode (Inappropriate ioctl for "
                             "device); nothing changed."));
    // A port that does not exist is not asked.
    int asked = 0;
    // /dev/ttyUSB7 is absent from the tree, so the examination stops before the radio would be
    // asked.
    examine(tree, QStringLiteral("/dev/ttyUSB7"), [&](const QString&) {
        ++asked;
        return answered;
    });
    EXPECT_EQ(asked, 0);
}

TEST(DoctorFindingsSetUp, JsonCarriesEveryFindingInEnglish) {
    SystemTree tree;
    usualSystem(tree);
    // The user is not in the group, so the permission finding is the single problem that is
    // counted.
    tree.user(false, false);
    const QJsonObject json = findingsJson(examine(tree, QString::fromLatin1(kPort)), tree.root());
    EXPECT_EQ(json.value(QStringLiteral("format")).toString(), QStringLiteral("zelk7m-doctor"));
    EXPECT_EQ(json.value(QStringLiteral("status")).toString(), QStringLiteral("problem"));
    // problems counts the findings whose verdict is problem, and status reports the worst verdict.
    EXPECT_EQ(json.value(QStringLiteral("problems")).toInt(), 1);
    bool sawPermission = false;
    for (const QJsonValue& v : json.value(QStringLiteral("findings")).toArray()) {
        const QJsonObject f = v.toObject();
        // Every finding in the JSON names the one port given.
        EXPECT_EQ(f.value(QStringLiteral("port")).toString(), QString::fromLatin1(kPort));
        if (f.value(QStringLiteral("check")).toString() != QLatin1String("permission")) {
            continue;
        }
        sawPermission = true;
        EXPECT_EQ(f.value(QStringLiteral("status")).toString(), QStringLiteral("problem"));
        EXPECT_TRUE(
            f.value(QStringLiteral("fix")).toString().startsWith(QStringLiteral("sudo usermod")));
        const QJsonObject details = f.value(QStringLiteral("details")).toObject();
        EXPECT_EQ(details.value(QStringLiteral("group")).toString(), QStringLiteral("dialout"));
        // The device node's mode is written in octal with a leading zero.
        EXPECT_EQ(details.value(QStringLiteral("mode")).toString(), QStringLiteral("0660"));
        EXPECT_FALSE(details.value(QStringLiteral("userInGroup")).toBool());
    }
    EXPECT_TRUE(sawPermission);
}

// A port is named as the serial port's open takes it: a bare name is a
// device of /dev, a path starting with "./" or "../" lies in the current
// folder; the findings name the device path.
TEST(DoctorFindingsSetUp, APortNameIsTakenAsTheOpenTakesIt) {
    SystemTree tree;
    usualSystem(tree);
    // The link is put into the tree at the real current folder's path, because relative names are
    // resolved against that folder.
    const QString here = QDir::currentPath();
    tree.link(here + QStringLiteral("/vr0"), QStringLiteral("/dev/ttyUSB0"));
    // up goes to the parent and back in by the folder's name. For a current folder named build
    // this gives "../build/vr0".
    const QString up = QStringLiteral("../") + QDir(here).dirName() + QStringLiteral("/vr0");
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("ttyUSB0"), QStringLiteral("/dev/ttyUSB0")},
        {QStringLiteral("./vr0"), here + QStringLiteral("/vr0")},
        {up, here + QStringLiteral("/../") + QDir(here).dirName() + QStringLiteral("/vr0")},
    };
    for (const auto& [given, path] : cases) {
        SCOPED_TRACE(given.toStdString());
        const QList<Finding> findings = examine(tree, given);
        ASSERT_FALSE(findings.isEmpty());
        // The first finding's port is the path the given name was turned into.
        EXPECT_EQ(findings.first().port, path);
        EXPECT_EQ(findings.first().verdict, Verdict::Ok)
            << findings.first().textIn(1).toStdString();
        const std::optional<Finding> adapter = findingOf(findings, CableCheck::Adapter);
        ASSERT_TRUE(adapter);
        EXPECT_EQ(adapter->textIn(1),
                  QStringLiteral("CH340 USB serial (1a86:7523), driver ch341-uart."));
    }
}

// Without ports given, the configured port is examined first, whether the
// system lists it or not; one that does not exist is a problem that names
// where it was chosen.
TEST(DoctorFindingsSetUp, TheConfiguredPortComesFirstListedOrNot) {
    SystemTree tree;
    usualSystem(tree);
    tree.deviceNode(QStringLiteral("/dev/pts/3")); // a virtual radio's terminal: never listed
    const SystemFolders system(tree.root());
    // The ports and prober are empty, and the fourth argument is the configured port.
    QList<Finding> findings = examineCable(system, {}, {}, QStringLiteral("/dev/pts/3"));
    QStringList ports;
    for (const Finding& f : findings)
        if (!f.port.isEmpty() && !ports.contains(f.port)) ports << f.port;
    // The configured port is examined before the listed one, although the system does not list it.
    EXPECT_EQ(ports, (QStringList{QStringLiteral("/dev/pts/3"), QStringLiteral("/dev/ttyUSB0")}));

    // A configured port that does not exist must be reported with where it was chosen.
    findings = examineCable(system, {}, {}, QStringLiteral("/dev/ttyUSB9"));
    const std::optional<Finding> missing = findingOf(findings, CableCheck::Device);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->port, QStringLiteral("/dev/ttyUSB9"));
    EXPECT_EQ(missing->verdict, Verdict::Problem);
    EXPECT_EQ(missing->textIn(1),
              QStringLiteral("There is no device /dev/ttyUSB9, the port chosen in Set COM."));
    EXPECT_TRUE(missing->fixIn(1).contains(QStringLiteral("Setting > Set COM")));
    // One problem makes the worst verdict of the whole list a problem.
    EXPECT_EQ(worstVerdict(findings), Verdict::Problem);
}

// Names and paths from the system (a process's, a user's and a group's
// name, a rules file's path) reach the findings with their control
// characters, bidirectional overrides and line separators replaced and
// their length capped: none can draw on a terminal, forge a line of its own
// or turn the text after it around, in either language.
TEST(DoctorFindingsSetUp, OutsideTextIsShownHarmless) {
    SystemTree tree;
    usualSystem(tree);
    tree.user(true, false);
    // The passwd user name field holds escape and control characters plus text shaped like a
    // findings line.
    tree.file(QStringLiteral("/etc/passwd"),
              "ann\x1b[2J\rok       permission     fine:x:4242:100:Ann:/home/ann:/bin/bash\n");
    // The group name carries a bidirectional character, and its member entry the same forged text.
    // The group id is the device's, so the user counts as a member of it.
    tree.file(QStringLiteral("/etc/group"),
              "users:x:100:\ndial\xe2\x80\xaeout:x:" + QByteArray::number(tree.deviceGroup()) +
                  ":ann\x1b[2J\rok       permission     fine\n");
    // The process name holds a control sequence followed by 200 more characters, to test both
    // replacement and the length cap.
    tree.process(321, "\x1b]0;owned\x07" + QByteArray(200, 'x'), {QString::fromLatin1(kPort)});
    tree.process(412, "brltty");
    // The rules file path holds a control sequence and a line separator.
    tree.file(QString::fromUtf8("/lib/udev/rules.d/85-brltty\x1b[31m\xe2\x80\xa8.rules"),
              "ENV{PRODUCT}==\"1a86/7523/*\", GOTO=\"brltty_usb_run\"\n");
    const QList<Finding> findings = examine(tree, QString::fromLatin1(kPort));

    // Rejects C0 controls, DEL and C1 controls, bidirectional embeddings, overrides and isolates,
    // and the line and paragraph separators.
    const auto harmless = [](const QString& text) {
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || (u >= 0x202A && u <= 0x202E) ||
                (u >= 0x2066 && u <= 0x2069) || u == 0x2028 || u == 0x2029)
                return false;
        }
        return true;
    };
    for (const Finding& f : findings)
        for (const int lang : {1, 2}) {
            SCOPED_TRACE(checkName(f.check).toStdString());
            EXPECT_TRUE(harmless(f.textIn(lang))) << f.textIn(lang).toStdString();
            EXPECT_TRUE(harmless(f.fixIn(lang))) << f.fixIn(lang).toStdString();
            // Each text must stay under 300 characters, so the process name of more than 200
            // characters must be cut.
            EXPECT_LT(f.textIn(lang).size(), 300) << f.textIn(lang).toStdString();
        }
    const QString held = findingOf(findings, CableCheck::Holder)->textIn(1);
    // Each control character becomes U+FFFD while the printable characters after it stay, so the
    // sequence shows but has no effect.
    EXPECT_TRUE(held.startsWith(QStringLiteral("Held by 321 (\uFFFD]0;owned\uFFFDxxx")))
        << held.toStdString();
    // The cut name ends with an ellipsis just before the closing parenthesis.
    EXPECT_TRUE(held.endsWith(QStringLiteral("x\u2026).")));
    // The carriage return and the escape both show as U+FFFD, and the runs of spaces are kept as
    // they are.
    EXPECT_EQ(findingOf(findings, CableCheck::Permission)->textIn(1),
              QStringLiteral("The user \"ann\uFFFD[2J\uFFFDok       permission     fine\" is in "
                             "the group \"dial\uFFFDout\", but not in this login."));
    EXPECT_TRUE(findingOf(findings, CableCheck::Braille)
                    ->textIn(1)
                    .contains(QStringLiteral("/lib/udev/rules.d/85-brltty\uFFFD[31m\uFFFD.rules")));
}

// A finding that could not be told weighs more than a warning: the cable
// may be stopped by it.
TEST(DoctorFindingsSetUp, UnknownOutweighsAWarning) {
    // Builds findings that differ only in their verdicts and returns the worst of them.
    const auto with = [](std::initializer_list<Verdict> verdicts) {
        QList<Finding> findings;
        for (const Verdict v : verdicts)
            findings << Finding{{}, CableCheck::Ports, v, {}, {}, {}};
        return worstVerdict(findings);
    };
    EXPECT_EQ(with({Verdict::Ok, Verdict::Warning, Verdict::Unknown}), Verdict::Unknown);
    // Problem still outweighs unknown.
    EXPECT_EQ(with({Verdict::Unknown, Verdict::Problem, Verdict::Warning}), Verdict::Problem);
    EXPECT_EQ(with({Verdict::Ok, Verdict::Warning}), Verdict::Warning);
}

// The Chinese findings carry no English words of the system: the driver's
// refusal and the handshaking "None" have texts of their own.
TEST(DoctorFindingsSetUp, ChineseFindingsCarryNoEnglishSystemWords) {
    SystemTree tree;
    usualSystem(tree);
    RadioProbe answered;
    answered.opened = answered.answered = true;
    answered.model = QStringLiteral("VM517");
    answered.band = 3;
    answered.version = QStringLiteral("V300");
    // Handshaking 0 is the setting shown as "None" in English, and the Chinese text must use a
    // word of its own for it.
    answered.answeredWith = {QString::fromLatin1(kPort), 0, 1};
    // The refusal carries ENOTTY's system message and its error number. The Chinese text must not
    // repeat the message.
    answered.lowLatency = {LowLatency::State::Refused,
                           QString::fromLocal8Bit(std::strerror(ENOTTY)), ENOTTY};
    const QList<Finding> findings =
        examine(tree, QString::fromLatin1(kPort), [&](const QString&) { return answered; });
    const std::optional<Finding> low = findingOf(findings, CableCheck::LowLatency);
    const std::optional<Finding> radio = findingOf(findings, CableCheck::Radio);
    ASSERT_TRUE(low && radio);
    EXPECT_EQ(low->textIn(2),
              QStringLiteral("驱动拒绝了低延迟模式（驱动不支持此请求），设置未改变。"));
    EXPECT_EQ(
        radio->textIn(2),
        QStringLiteral("对讲机已应答：VM517，144 - 146 MHz，V300（停止位 1，握手方式 无）。"));
    // Scripts keep the system's words and the English names.
    EXPECT_EQ(low->details.value(QStringLiteral("reason")).toString(),
              QString::fromLocal8Bit(std::strerror(ENOTTY)));
    // The details keep "None" in English for scripts.
    EXPECT_EQ(radio->details.value(QStringLiteral("handshaking")).toString(),
              QStringLiteral("None"));
}

// ---- The real system ---------------------------------------------------------

namespace {
// A pseudo-terminal this test serves, its ends closed across exec so that
// only a program given the terminal holds it.
struct OwnTerminal {
    // The descriptors stay -1 and path stays empty until openpty succeeds, and the tests assert on
    // the empty path.
    int master = -1;
    int slave = -1;
    QString path;
    OwnTerminal() {
        char name[256] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) return;
        ::fcntl(master, F_SETFD, FD_CLOEXEC);
        ::fcntl(slave, F_SETFD, FD_CLOEXEC);
        path = QString::fromLocal8Bit(name);
    }
    // Closes only the descriptors that were actually opened.
    ~OwnTerminal() {
        if (slave >= 0) ::close(slave);
        if (master >= 0) ::close(master);
    }
};
} // namespace

// The process table of the running system shows who holds a terminal; the
// program serving it (this test) is its other end, not a rival.
TEST(DoctorOnThisSystem, NamesTheProgramHoldingAPort) {
    OwnTerminal terminal;
    ASSERT_FALSE(terminal.path.isEmpty());
    // A default SystemFolders reads the real system.
    const SystemFolders system;
    const std::optional<Finding> served =
        findingOf(examineCable(system, {terminal.path}), CableCheck::Holder);
    ASSERT_TRUE(served);
    // This test holds the master end. The check must call it the serving program, not a rival
    // holder.
    EXPECT_EQ(served->verdict, Verdict::Ok) << served->textIn(1).toStdString();
    EXPECT_TRUE(served->textIn(1).startsWith(
        QStringLiteral("Its other end is served by %1 (").arg(QCoreApplication::applicationPid())))
        << served->textIn(1).toStdString();

    QProcess holder;
    // Giving sleep the terminal as standard input makes it a holder, while the close-on-exec flags
    // keep the test's own descriptors out of the child.
    holder.setStandardInputFile(terminal.path);
    holder.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(holder.waitForStarted());
    const qint64 pid = holder.processId();
    // The port is examined while sleep runs. The process is then killed and reaped before the
    // assertions, so a failure cannot leave it running.
    const QList<Finding> findings = examineCable(system, {terminal.path});
    holder.kill();
    holder.waitForFinished();
    const std::optional<Finding> held = findingOf(findings, CableCheck::Holder);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->verdict, Verdict::Problem);
    EXPECT_EQ(held->textIn(1), QStringLiteral("Held by %1 (sleep).").arg(pid));
    // A pseudo-terminal is described by the text of T::DrAdapterPty.
    EXPECT_EQ(findingOf(findings, CableCheck::Adapter)->textIn(1), txtIn(T::DrAdapterPty, 1));
}

// A device that is no terminal (/dev/null, which every shell holds) is said
// to be no serial port, and nothing more: no holders to end, no radio asked.
TEST(DoctorOnThisSystem, ADeviceThatIsNoTerminalIsNoSerialPort) {
    int asked = 0;
    const QList<Finding> findings =
        examineCable(SystemFolders(), {QStringLiteral("/dev/null")}, [&](const QString&) {
            ++asked;
            return RadioProbe{};
        });
    QStringList checks;
    for (const Finding& f : findings)
        checks << checkName(f.check);
    // Only the device and adapter findings appear, because a device that is no terminal ends the
    // examination.
    EXPECT_EQ(checks, (QStringList{QStringLiteral("device"), QStringLiteral("adapter")}));
    const std::optional<Finding> adapter = findingOf(findings, CableCheck::Adapter);
    ASSERT_TRUE(adapter);
    EXPECT_EQ(adapter->verdict, Verdict::Problem);
    EXPECT_TRUE(adapter->textIn(1).startsWith(QStringLiteral("/dev/null is not a serial port")))
        << adapter->textIn(1).toStdString();
    // The prober must never be called.
    EXPECT_EQ(asked, 0);
}

// The probe asks the virtual radio as the port search would; the serial
// driver of a pseudo-terminal refuses the low-latency request and the port
// works all the same.
TEST(DoctorOnThisSystem, TheProbeFindsTheVirtualRadio) {
    sim::VirtualRadio radio;
    ASSERT_TRUE(radio.start());
    // searchSettingsFor gives the list of settings the port search would try for that path.
    const RadioProbe probe = probeRadio(searchSettingsFor(radio.portPath()));
    EXPECT_TRUE(probe.opened);
    EXPECT_TRUE(probe.answered);
    EXPECT_EQ(probe.model, QStringLiteral("VM517"));
    EXPECT_EQ(probe.band, radio.protocol().options.band);
    // The radio answered at the first settings, so only one try is recorded.
    EXPECT_EQ(probe.answeredWith, (PortSettings{radio.portPath(), 0, 1}));
    EXPECT_EQ(probe.tried.size(), 1);
    // A pseudo-terminal refuses the low-latency request with ENOTTY, yet the radio still answered.
    EXPECT_EQ(probe.lowLatency.state, LowLatency::State::Refused);
    EXPECT_EQ(probe.lowLatency.reason, QString::fromLocal8Bit(std::strerror(ENOTTY)));
}

TEST(DoctorOnThisSystem, TheProbeTellsSilenceAndAClosedPort) {
    OwnTerminal silent; // nobody answers on it
    ASSERT_FALSE(silent.path.isEmpty());
    // One setting is given, and with no answer it is recorded as tried.
    const RadioProbe quiet = probeRadio({{silent.path, 1, 2}});
    EXPECT_TRUE(quiet.opened);
    EXPECT_FALSE(quiet.answered);
    EXPECT_EQ(quiet.tried, (QList<PortSettings>{{silent.path, 1, 2}}));

    // A path that does not exist cannot be opened. Nothing is tried, and the failure text names
    // the path.
    const RadioProbe closed = probeRadio(searchSettingsFor(QStringLiteral("/dev/zelk7m-no-port")));
    EXPECT_FALSE(closed.opened);
    EXPECT_TRUE(closed.tried.isEmpty());
    EXPECT_TRUE(closed.openFailure.contains(QStringLiteral("/dev/zelk7m-no-port")))
        << closed.openFailure.toStdString();
}
