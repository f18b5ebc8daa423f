// SPDX-License-Identifier: GPL-3.0-or-later
#include "cable_doctor.h"

#include "serial_ports.h"
#include "system_facts.h"

#include "lang/texts.h"
#include "model/band.h"

#include <QJsonArray>

#include <cerrno>

namespace zelk7m {

namespace {

using Says = std::function<QString(int)>;

// The pattern with %1..%9 replaced in one pass, so that an argument holding
// "%1" (a maker's product name) stays as it is.
QString fillIn(const QString& pattern, const QStringList& args) {
    // Builds the result one character at a time and never scans what it has inserted, so a "%1"
    // inside an argument stays as it is. For example, the pattern "%1 of %2" with the arguments
    // {"a%1", "b"} gives "a%1 of b".
    QString text;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // Only one digit is read after the percent sign, so "%10" is taken as argument 1 followed
        // by a literal "0".
        if (c == u'%' && i + 1 < pattern.size() && pattern.at(i + 1).isDigit()) {
            const int n = pattern.at(i + 1).digitValue();
            // A "%0", or a number past the last argument, falls through and is copied unchanged.
            // For example, "%3" with two arguments stays "%3".
            if (n >= 1 && n <= args.size()) {
                text += args.at(n - 1);
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}

// The arguments of a text as it shows them: most come from outside (names
// and paths of the system, a radio's answer), and none may carry a control
// character into a terminal or a window.
QStringList shownArgs(const QStringList& args) {
    // Each argument is passed through shownOutsideText once, when the text is built, and not again
    // each time it is rendered in a language.
    QStringList shown;
    for (const QString& arg : args)
        shown << shownOutsideText(arg);
    return shown;
}

// Captures the id and the cleaned arguments, and returns a function of the language. The text is
// therefore produced only when a caller asks for it in a given language: the window may use 2, and
// findingsJson always uses 1.
Says says(T id, const QStringList& args = {}) {
    return [id, args = shownArgs(args)](int lang) { return fillIn(txtIn(id, lang), args); };
}

// A text whose argument is itself a text of the table.
Says saysWith(T id, T inner, const QStringList& innerArgs = {}) {
    // Fills the inner text first, in the same language as the outer one, and makes the result the
    // outer text's only argument %1. Only the inner arguments are cleaned, because the inner text
    // comes from the table.
    return [id, inner, innerArgs = shownArgs(innerArgs)](int lang) {
        return fillIn(txtIn(id, lang), {fillIn(txtIn(inner, lang), innerArgs)});
    };
}

// Names and paths differ only in the second argument they pass to shownOutsideText.
QString shownName(const QString& name) {
    return shownOutsideText(name, kShownNameChars);
}
QString shownPath(const QString& path) {
    return shownOutsideText(path, kShownPathChars);
}

// At most this many holders are named; the rest are counted.
constexpr qsizetype kHoldersNamed = 8;

// An empty port marks a finding about the whole system. An empty fix means no advice, and
// findingsJson then writes the fix as null.
Finding finding(const QString& port, CableCheck check, Verdict verdict, Says text, Says fix = {},
                QVariantMap details = {}) {
    return Finding{port, check, verdict, std::move(text), std::move(fix), std::move(details)};
}

// Keeps the permission bits together with the set-id and sticky bits, padded to four octal digits.
// For example, a character device of mode 020660 shows as "0660".
QString octal(uint mode) {
    return QStringLiteral("%1").arg(mode & 07777, 4, 8, QLatin1Char('0'));
}

// Writes the vendor and product ids joined by a colon. For example, the ids "abcd" and "1234" give
// "abcd:1234".
QString idsText(const PortAdapter& a) {
    return QStringLiteral("%1:%2").arg(a.vendorId, a.productId);
}

// The kernel module that drives a chip, for a cable that got no port.
QString moduleOfChip(const QString& chip) {
    // Any chip that none of these tests match, including an empty one, is given ftdi_sio. The
    // "CH34" prefix covers every chip name that begins with it.
    if (chip.startsWith(QLatin1String("CH34"))) return QStringLiteral("ch341");
    if (chip == QLatin1String("PL2303")) return QStringLiteral("pl2303");
    if (chip == QLatin1String("CP210x")) return QStringLiteral("cp210x");
    return QStringLiteral("ftdi_sio");
}

// What every port's checks share: read once per examination.
struct SystemFacts {
    // A reference, so a SystemFacts must not outlive the SystemView it was built from.
    // examineCable builds one on its own stack for each examination.
    const SystemView& system;
    ProcessTable processes;
    std::optional<UserIdentity> user;
    QList<GroupRecord> groups;
    QList<UdevRulesFile> rules;
};

// ---- The whole system ------------------------------------------------------

Finding portsFinding(const SystemView& system, const QList<SerialPortEntry>& listed) {
    // The text shows the cleaned paths, while the details keep the raw paths for scripts.
    QStringList names;
    QVariantList ports;
    for (const SerialPortEntry& e : listed) {
        names << shownPath(e.port);
        ports << e.port;
    }
    // The order decides the verdict. Any listed port gives Ok. No ports and an unlistable
    // /sys/class/tty gives Unknown. No ports in a folder that could be listed gives Problem, with
    // advice.
    if (!listed.isEmpty())
        return finding({}, CableCheck::Ports, Verdict::Ok,
                       says(T::DrPortsFound, {QString::number(listed.size()), names.join(u", ")}),
                       {}, {{QStringLiteral("ports"), ports}});
    // A folder that cannot be listed tells nothing about the ports in it.
    if (!system.folderList(QStringLiteral("/sys/class/tty")))
        return finding({}, CableCheck::Ports, Verdict::Unknown, says(T::DrPortsUnknown));
    return finding({}, CableCheck::Ports, Verdict::Problem, says(T::DrNoPorts),
                   says(T::DrFixNoPorts));
}

// Whether a USB device has a serial port: a "ttyUSB0" folder (or a "tty"
// folder for a modem-class port) in one of its interfaces.
bool usbDeviceHasPort(const SystemView& system, const QString& device) {
    // Only folders whose names hold a colon are taken as interfaces; these are the USB interface
    // folders in sysfs. The device's own attribute files are skipped, and so are any other
    // entries.
    for (const QString& iface : system.folderEntries(device)) {
        if (!iface.contains(u':')) continue;
        for (const QString& entry : system.folderEntries(device + u'/' + iface))
            if (entry.startsWith(QLatin1String("tty"))) return true;
    }
    return false;
}

// A device counts as driven as soon as any one of its interfaces has a "driver" link that
// resolves.
bool usbDeviceHasDriver(const SystemView& system, const QString& device) {
    for (const QString& iface : system.folderEntries(device))
        if (iface.contains(u':') &&
            system.linkTarget(device + u'/' + iface + QStringLiteral("/driver")))
            return true;
    return false;
}

// A cable on a usual chip that is plugged in but got no serial port: the
// braille display service took it, or its driver is missing.
QList<Finding> cablesWithoutPort(const SystemFacts& facts) {
    // Every entry of the bus folder is tried. Entries for which usbIdOf yields no vendor, or whose
    // ids cableChipOf does not know as a cable chip, are skipped. So are devices that already have
    // a tty folder.
    QList<Finding> found;
    const QString bus = QStringLiteral("/sys/bus/usb/devices");
    for (const QString& name : facts.system.folderEntries(bus)) {
        const QString device = bus + u'/' + name;
        const QString vendor = usbIdOf(
            facts.system.readLine(device + QStringLiteral("/idVendor")).value_or(QString()));
        const QString product = usbIdOf(
            facts.system.readLine(device + QStringLiteral("/idProduct")).value_or(QString()));
        const QString chip = cableChipOf(vendor, product, {});
        if (vendor.isEmpty() || chip.isEmpty() || usbDeviceHasPort(facts.system, device)) continue;
        Says fix;
        // The advice is chosen in this order: a running brltty is named first, even when a driver
        // is also missing. Next comes a missing driver, with the module that moduleOfChip names.
        // Otherwise a general advice is given.
        if (facts.processes.runs(QStringLiteral("brltty")))
            fix = says(T::DrFixCableBrltty);
        else if (!usbDeviceHasDriver(facts.system, device))
            fix = says(T::DrFixCableDriver, {moduleOfChip(chip)});
        else
            fix = says(T::DrFixCableOther);
        found << finding({}, CableCheck::Cable, Verdict::Problem,
                         says(T::DrCableWithoutPort, {chip, vendor, product}), fix,
                         {{QStringLiteral("usbDevice"), name},
                          {QStringLiteral("vendorId"), vendor},
                          {QStringLiteral("productId"), product},
                          {QStringLiteral("chip"), chip}});
    }
    return found;
}

// ---- One port ---------------------------------------------------------------

Finding adapterFinding(const QString& port, const PortAdapter& a) {
    // The name is always recorded; each other field is recorded only when it is non-empty, so the
    // JSON has no empty keys.
    QVariantMap details{{QStringLiteral("name"), a.name}};
    const auto put = [&details](const char* key, const QString& value) {
        if (!value.isEmpty()) details.insert(QString::fromLatin1(key), value);
    };
    put("driver", a.driver);
    put("vendorId", a.vendorId);
    put("productId", a.productId);
    put("manufacturer", a.manufacturer);
    put("product", a.product);
    put("chip", a.chip);
    // An empty driver is shown as "?" in the texts, while the details leave it out.
    const QString driver = a.driver.isEmpty() ? QStringLiteral("?") : a.driver;
    // Copies the adapter and the driver into the function, so the description can be rendered in
    // any language after this call has returned. %1 is adapterDescription(a, lang) and %2 is the
    // driver.
    const auto described = [a, driver](T id) -> Says {
        return [a, driver, id](int lang) {
            return fillIn(txtIn(id, lang), {adapterDescription(a, lang), driver});
        };
    };
    // For a USB serial adapter the tests run in this order: odd ids give Unknown, ids that could
    // not be read give Unknown, a known cable chip gives Ok, and any other USB adapter gives a
    // Warning with advice. Kind::Unknown leaves the switch and reaches the final Unknown.
    switch (a.kind) {
    case PortAdapter::Kind::UsbSerial:
        if (!a.oddIds.isEmpty())
            return finding(port, CableCheck::Adapter, Verdict::Unknown,
                           saysWith(T::DrAdapterUnknown, T::DrReasonIdsOdd, {a.oddIds}), {},
                           details);
        if (!a.idsKnown())
            return finding(port, CableCheck::Adapter, Verdict::Unknown,
                           saysWith(T::DrAdapterUnknown, T::DrReasonIdsUnreadable), {}, details);
        if (a.knownCableChip())
            return finding(port, CableCheck::Adapter, Verdict::Ok, described(T::DrAdapterCable), {},
                           details);
        return finding(port, CableCheck::Adapter, Verdict::Warning, described(T::DrAdapterOtherUsb),
                       says(T::DrFixAdapterOtherUsb), details);
    case PortAdapter::Kind::BuiltIn:
        return finding(port, CableCheck::Adapter, Verdict::Ok, says(T::DrAdapterBuiltIn, {driver}),
                       {}, details);
    case PortAdapter::Kind::PseudoTerminal:
        return finding(port, CableCheck::Adapter, Verdict::Ok, says(T::DrAdapterPty), {}, details);
    case PortAdapter::Kind::NoHardware:
        return finding(port, CableCheck::Adapter, Verdict::Problem,
                       says(T::DrAdapterNoHardware, {shownPath(port)}), says(T::DrFixChoosePort),
                       details);
    case PortAdapter::Kind::NotSerial:
        return finding(port, CableCheck::Adapter, Verdict::Problem,
                       says(T::DrNotSerial, {shownPath(port)}), says(T::DrFixChoosePort), details);
    case PortAdapter::Kind::Unknown:
        break;
    }
    return finding(port, CableCheck::Adapter, Verdict::Unknown,
                   saysWith(T::DrAdapterUnknown, T::DrReasonNoDeviceInfo), {}, details);
}

// The owner and permission bits grant reading and writing to the user.
bool modeGrants(const FileStatus& file, const UserIdentity& user) {
    // Follows the Unix rule of one class only. The owner bits apply when the uid matches, even if
    // the group or others would allow more. Otherwise the group bits apply when the file's group
    // is one of the login groups, and else the others bits. Both read (4) and write (2) are
    // needed. For example, mode 0660 for a group member gives 6, so true; for anyone else it gives
    // 0, so false.
    if (user.uid == 0) return true;
    uint bits = file.mode & 07;
    if (user.uid == file.uid)
        bits = (file.mode >> 6) & 07;
    else if (user.loginGroups.contains(file.gid))
        bits = (file.mode >> 3) & 07;
    return (bits & 06) == 06;
}

Finding permissionFinding(const SystemFacts& facts, const QString& port) {
    // The system's own answer to whether the port may be read and written is used first. The mode
    // bits are worked out only when it gives none.
    const std::optional<FileStatus> file = facts.system.status(port);
    std::optional<bool> may = facts.system.mayReadWrite(port);
    if (!file)
        return finding(port, CableCheck::Permission, Verdict::Unknown,
                       saysWith(T::DrPermissionUnknown, T::DrReasonNoStatus));
    // groupNameOf turns the file's gid into a name from the group records that were read.
    const QString group = groupNameOf(facts.groups, file->gid);
    const QString groupShown = shownName(group);
    QVariantMap details{{QStringLiteral("mode"), octal(file->mode)},
                        {QStringLiteral("group"), group},
                        {QStringLiteral("gid"), file->gid}};
    // With neither the system's answer nor the user's identity, nothing can be concluded, but the
    // mode and group are still reported in the details.
    if (!may && !facts.user)
        return finding(port, CableCheck::Permission, Verdict::Unknown,
                       saysWith(T::DrPermissionUnknown, T::DrReasonNoIdentity), {}, details);
    if (!may) may = modeGrants(*file, *facts.user);
    if (*may)
        return finding(port, CableCheck::Permission, Verdict::Ok, says(T::DrMayOpen), {}, details);
    // Falls back to the literal text "$USER" when the identity is unknown.
    const QString user = facts.user ? shownName(facts.user->name) : QStringLiteral("$USER");
    // The group can open the port only when the group has both read and write (060) and that group
    // is not gid 0. For example, 0600 gives DrOnlyRoot, while 0660 with group 20 carries on to the
    // tests of membership.
    const bool groupGrants = (file->mode & 060) == 060 && file->gid != 0;
    if (!groupGrants)
        return finding(port, CableCheck::Permission, Verdict::Problem,
                       says(T::DrOnlyRoot, {octal(file->mode)}), says(T::DrFixUdevGroup), details);
    // Login groups are those of the running session, and database membership comes from the group
    // records. This splits the advice three ways: a member in this login who still cannot open the
    // port, a member who must log in again, and a user who is not in the group at all.
    const bool inLogin = facts.user && facts.user->loginGroups.contains(file->gid);
    const bool inDatabase = facts.user && databaseGroupsUser(facts.groups, *facts.user, file->gid);
    // True when the user is in the group by either source.
    details.insert(QStringLiteral("userInGroup"), inDatabase || inLogin);
    details.insert(QStringLiteral("groupInThisLogin"), inLogin);
    if (inLogin)
        return finding(port, CableCheck::Permission, Verdict::Problem,
                       says(T::DrMayNotOpen, {octal(file->mode), groupShown}),
                       says(T::DrFixUdevGroup), details);
    if (inDatabase)
        return finding(port, CableCheck::Permission, Verdict::Problem,
                       says(T::DrGroupNotInLogin, {groupShown, user}), says(T::DrFixLogInAgain),
                       details);
    return finding(port, CableCheck::Permission, Verdict::Problem,
                   says(T::DrNotInGroup, {groupShown, user}),
                   says(T::DrFixJoinGroup, {groupShown, user}), details);
}

// Gives the pid and the cleaned name, for example "1234 (minicom)".
QString processText(const RunningProcess& p) {
    return QStringLiteral("%1 (%2)").arg(p.pid).arg(shownName(p.name));
}

// The processes named, the first few of a long list with the rest counted.
Says heldBy(const QStringList& processes) {
    // kHoldersNamed is 8. With eleven holders the first eight are named and "3" is the count of
    // the rest, which DrAndMore then fills in.
    if (processes.size() <= kHoldersNamed) return says(T::DrHeldBy, {processes.join(u", ")});
    const QStringList named = processes.first(kHoldersNamed);
    const QString more = QString::number(processes.size() - kHoldersNamed);
    return [named, more](int lang) {
        return fillIn(txtIn(T::DrHeldBy, lang),
                      {fillIn(txtIn(T::DrAndMore, lang), {named.join(u", "), more})});
    };
}

// The port's lock files: one that is no regular file stops every program
// that opens the port (it would wait on it for ever), this one included.
std::optional<Finding> lockFinding(const QString& port, const QList<PortLockFile>& locks) {
    // The first lock file that is not a regular file decides the finding. Regular lock files are
    // not judged here; their holders are gathered by holderFinding.
    for (const PortLockFile& lock : locks)
        if (!lock.regular)
            return finding(port, CableCheck::Holder, Verdict::Problem,
                           says(T::DrLockNotRegular, {shownPath(lock.path)}),
                           says(T::DrFixLockNotRegular, {shownPath(lock.path)}),
                           {{QStringLiteral("lockFile"), lock.path}});
    return std::nullopt;
}

Finding holderFinding(const SystemFacts& facts, const QString& port, const QString& given,
                      const PortAdapter& adapter) {
    // When the path cannot be resolved, the port path is used as the device, so the matches below
    // still work on the name that was given.
    const QString device = facts.system.resolvedPath(port).value_or(port);
    // The lock file is named after the port as a program gave it to the
    // open: the name given here, the device path, and the device itself.
    QStringList lockNames;
    // Names that portLockFileName maps to the same lock file are listed only once.
    for (const QString& name : {given, port, device})
        if (!lockNames.contains(portLockFileName(name))) lockNames << portLockFileName(name);
    const QList<PortLockFile> locks = portLockFiles(facts.system, lockNames);
    // Returns before the process table is read. The finding's "lockFile" detail is what
    // examinePort later tests to skip asking the radio.
    if (std::optional<Finding> planted = lockFinding(port, locks)) return *planted;
    // An unreadable process table gives Unknown, even when a lock file names a holder.
    if (!facts.processes.readable)
        return finding(port, CableCheck::Holder, Verdict::Unknown, says(T::DrHolderUnknown));
    QList<const RunningProcess*> holders;
    // A process holds the port when it has either path open.
    for (const RunningProcess& p : facts.processes.processes)
        if (p.devices.contains(port) || p.devices.contains(device)) holders << &p;
    // Lock holders found by pid are added only when they are not already in the list; the test
    // compares pointers into the same table.
    for (const PortLockFile& lock : locks)
        if (const RunningProcess* p = lock.holder ? facts.processes.find(*lock.holder) : nullptr;
            p && !holders.contains(p))
            holders << p;
    // The program serving a pseudo-terminal holds its other end (the
    // multiplexer) as well; it is the terminal's device, not a rival.
    QStringList rivals, ends;
    QVariantList rivalList;
    for (const RunningProcess* p : holders) {
        // Only for a pseudo-terminal port, a holder that also has the multiplexer open is taken as
        // the terminal's own end and not as a rival.
        const bool servesTerminal = adapter.kind == PortAdapter::Kind::PseudoTerminal &&
                                    (p->devices.contains(QStringLiteral("/dev/ptmx")) ||
                                     p->devices.contains(QStringLiteral("/dev/pts/ptmx")));
        (servesTerminal ? ends : rivals) << processText(*p);
        if (!servesTerminal)
            rivalList << QVariantMap{{QStringLiteral("pid"), p->pid},
                                     {QStringLiteral("name"), p->name}};
    }
    QVariantMap details{{QStringLiteral("heldBy"), rivalList}};
    if (!rivals.isEmpty()) {
        // The pids for the advice are taken in the order of the holders. A holder whose
        // processText also matches a rival's text is included.
        QStringList pids;
        for (const RunningProcess* p : holders)
            if (rivals.contains(processText(*p))) pids << QString::number(p->pid);
        return finding(port, CableCheck::Holder, Verdict::Problem, heldBy(rivals),
                       says(T::DrFixClose, {pids.join(u' ')}), details);
    }
    // With no rivals, the other end of a terminal gives Ok with its own text.
    if (!ends.isEmpty())
        return finding(port, CableCheck::Holder, Verdict::Ok,
                       says(T::DrPtyOtherEnd, {ends.join(u", ")}), {}, details);
    // When some processes could not be looked into, a different Ok text is chosen than when all of
    // them were seen.
    if (facts.processes.unseen > 0)
        return finding(port, CableCheck::Holder, Verdict::Ok, says(T::DrNotHeldOwn), {}, details);
    return finding(port, CableCheck::Holder, Verdict::Ok, says(T::DrNotHeld), {}, details);
}

Finding brailleFinding(const SystemFacts& facts, const QString& port, const PortAdapter& a) {
    // A udev rule is looked for only when both ids are known.
    const std::optional<QString> rule =
        a.idsKnown() ? brailleRuleClaiming(facts.system, facts.rules, a.vendorId, a.productId)
                     : std::nullopt;
    const bool runs = facts.processes.runs(QStringLiteral("brltty"));
    QVariantMap details{{QStringLiteral("running"), runs}};
    if (rule) {
        details.insert(QStringLiteral("rule"), *rule);
        // The chip name is used when it is a known cable chip, and the raw ids otherwise.
        const QString what = a.knownCableChip() ? a.chip : idsText(a);
        const QString ruleShown = shownPath(*rule);
        // A rule claiming the adapter together with a running brltty gives Problem; a rule alone
        // gives Warning. Both give the same advice.
        return runs ? finding(port, CableCheck::Braille, Verdict::Problem,
                              says(T::DrBrailleClaims, {what, ruleShown}), says(T::DrFixBrltty),
                              details)
                    : finding(port, CableCheck::Braille, Verdict::Warning,
                              says(T::DrBrailleRule, {what, ruleShown}), says(T::DrFixBrltty),
                              details);
    }
    // These tests are reached only without a claiming rule, so an unreadable process table is
    // reported here rather than earlier.
    if (!facts.processes.readable)
        return finding(port, CableCheck::Braille, Verdict::Unknown, says(T::DrServicesUnknown));
    if (!runs)
        return finding(port, CableCheck::Braille, Verdict::Ok, says(T::DrBrailleNone), {}, details);
    // brltty is running, but with unknown ids it cannot be told whether it claims this adapter.
    if (!a.idsKnown())
        return finding(port, CableCheck::Braille, Verdict::Unknown, says(T::DrBrailleRunsUnknown),
                       {}, details);
    return finding(port, CableCheck::Braille, Verdict::Ok, says(T::DrBrailleRunsNoClaim), {},
                   details);
}

Finding modemFinding(const SystemFacts& facts, const QString& port, const PortAdapter& a) {
    // Unlike brailleFinding, this gives Unknown first when the process table cannot be read.
    if (!facts.processes.readable)
        return finding(port, CableCheck::ModemManager, Verdict::Unknown,
                       says(T::DrServicesUnknown));
    const bool runs = facts.processes.runs(QStringLiteral("ModemManager"));
    QVariantMap details{{QStringLiteral("running"), runs}};
    if (!runs)
        return finding(port, CableCheck::ModemManager, Verdict::Ok, says(T::DrModemNone), {},
                       details);
    // The test also uses the device numbers, so it can succeed even when the ids are unknown. This
    // is why it comes before the test of the ids.
    const bool ignores =
        modemManagerIgnores(facts.system, facts.rules, a.deviceNumbers, a.vendorId, a.productId);
    details.insert(QStringLiteral("ignoresThisAdapter"), ignores);
    if (ignores)
        return finding(port, CableCheck::ModemManager, Verdict::Ok, says(T::DrModemIgnores), {},
                       details);
    if (!a.idsKnown())
        return finding(port, CableCheck::ModemManager, Verdict::Unknown,
                       says(T::DrModemRunsUnknown), {}, details);
    // A udev line for the adapter's ids. For example, "abcd" and "1234" give
    // ATTRS{idVendor}=="abcd", ATTRS{idProduct}=="1234", ENV{ID_MM_DEVICE_IGNORE}="1".
    const QString rule =
        QStringLiteral(
            "ATTRS{idVendor}==\"%1\", ATTRS{idProduct}==\"%2\", ENV{ID_MM_DEVICE_IGNORE}=\"1\"")
            .arg(a.vendorId, a.productId);
    return finding(port, CableCheck::ModemManager, Verdict::Warning, says(T::DrModemProbes),
                   says(T::DrFixModemIgnore, {rule}), details);
}

// The latency timer in milliseconds; nothing when the adapter has none;
// -1 when it has one that cannot be read.
std::optional<int> latencyTimer(const SystemView& system, const PortAdapter& a) {
    // The file lies in the adapter's port folder.
    const QString file = a.portFolder + QStringLiteral("/latency_timer");
    // Without a port folder or a latency_timer file, an ftdi_sio adapter still gives -1
    // (unreadable), and any other driver gives nothing.
    if (a.portFolder.isEmpty() || !system.exists(file))
        return a.driver == QLatin1String("ftdi_sio") ? std::optional<int>(-1) : std::nullopt;
    bool ok = false;
    const int ms = system.readLine(file).value_or(QString()).toInt(&ok);
    // Any value outside 0..255, or one that does not parse, gives -1. For example, "16" gives 16,
    // while "abc" or "300" gives -1.
    return ok && ms >= 0 && ms <= 255 ? ms : -1;
}

Finding latencyFinding(const SystemFacts& facts, const QString& port, const PortAdapter& a) {
    // An unknown adapter is reported as Unknown before any file is read.
    if (a.kind == PortAdapter::Kind::Unknown)
        return finding(port, CableCheck::Latency, Verdict::Unknown, says(T::DrLatencyUnknown));
    const std::optional<int> ms = latencyTimer(facts.system, a);
    if (!ms) return finding(port, CableCheck::Latency, Verdict::Ok, says(T::DrLatencyNone));
    if (*ms < 0)
        return finding(port, CableCheck::Latency, Verdict::Unknown, says(T::DrLatencyUnknown));
    const QVariantMap details{{QStringLiteral("latencyTimerMs"), *ms}};
    // 0 or 1 ms gives Ok. For example, 16 ms gives a Warning whose advice names the sysfs file to
    // write.
    if (*ms <= 1)
        return finding(port, CableCheck::Latency, Verdict::Ok, says(T::DrLatencyLow), {}, details);
    // The path is built from the adapter's cleaned name.
    const QString file =
        QStringLiteral("/sys/bus/usb-serial/devices/%1/latency_timer").arg(shownName(a.name));
    return finding(port, CableCheck::Latency, Verdict::Warning,
                   says(T::DrLatencyHigh, {QString::number(*ms)}), says(T::DrFixLatency, {file}),
                   details);
}

// Why the driver refused, in the language given: the system's own words
// are English, so the usual reasons have texts of their own in the table.
QString refusalReason(const LowLatency& low, int lang) {
    // In English the system's own reason is shown, cleaned. Other languages map the error code:
    // ENOTTY and EINVAL mean not supported, and EPERM and EACCES mean not allowed.
    if (lang == 1) return shownOutsideText(low.reason);
    switch (low.errorCode) {
    case ENOTTY:
    case EINVAL:
        return txtIn(T::DrReasonNotSupported, lang);
    case EPERM:
    case EACCES:
        return txtIn(T::DrReasonNotAllowed, lang);
    default:
        break;
    }
    // Any other code is shown as a number. For example, errorCode 5 fills %1 with "5".
    return fillIn(txtIn(T::DrReasonSystemError, lang), {QString::number(low.errorCode)});
}

Finding lowLatencyFinding(const SystemFacts& facts, const QString& port, const PortAdapter& a,
                          const LowLatency& low) {
    // Called only for a state other than NotAsked, so any state but On is treated here as refused.
    if (low.state == LowLatency::State::On)
        return finding(port, CableCheck::LowLatency, Verdict::Ok, says(T::DrLowLatencyOn), {},
                       {{QStringLiteral("lowLatency"), QStringLiteral("on")}});
    // Refused: that matters only where a latency timer holds replies back.
    const std::optional<int> ms = latencyTimer(facts.system, a);
    const Says text = [low](int lang) {
        return fillIn(txtIn(T::DrLowLatencyRefused, lang), {refusalReason(low, lang)});
    };
    // A timer that cannot be read (-1) fails "*ms > 1", so it leaves the refusal at Ok.
    return finding(port, CableCheck::LowLatency, ms && *ms > 1 ? Verdict::Warning : Verdict::Ok,
                   text, {},
                   {{QStringLiteral("lowLatency"), QStringLiteral("refused")},
                    {QStringLiteral("reason"), low.reason}});
}

// The handshaking's name: "None" in the language given, the others as the
// Set COM list names them; English for scripts.
QString handshakingName(int handshaking, int lang = 1) {
    // kNames[0] is never used, because 0 returns the translated "None". Values outside 0..3 are
    // shown as numbers, for example 7 as "7".
    static const char* const kNames[] = {"None", "XOnXOff", "RTS", "RTSXOnXOff"};
    if (handshaking == 0) return txtIn(T::HandshakingNone, lang);
    return handshaking > 0 && handshaking <= 3 ? QString::fromLatin1(kNames[handshaking])
                                               : QString::number(handshaking);
}

Finding radioFinding(const QString& port, const RadioProbe& probe) {
    // The details always list every setting tried, with English names, whatever the outcome.
    QVariantList tried;
    for (const PortSettings& s : probe.tried)
        tried << QVariantMap{{QStringLiteral("stopBits"), s.stopBits},
                             {QStringLiteral("handshaking"), handshakingName(s.handshaking)}};
    QVariantMap details{{QStringLiteral("tried"), tried}};
    // The open failure is cleaned and passed 1024 as the second argument of shownOutsideText.
    if (!probe.opened)
        return finding(port, CableCheck::Radio, Verdict::Problem,
                       says(T::DrRadioCannotOpen, {shownOutsideText(probe.openFailure, 1024)}), {},
                       details);
    if (!probe.answered) {
        // Each tried setting becomes one DrTriedSetting text in the language asked, and these are
        // joined with "; ". For example, two settings give "A; B".
        const Says text = [probe](int lang) {
            QStringList settings;
            for (const PortSettings& s : probe.tried)
                settings << fillIn(
                    txtIn(T::DrTriedSetting, lang),
                    {QString::number(s.stopBits), handshakingName(s.handshaking, lang)});
            return fillIn(txtIn(T::DrRadioNoAnswer, lang), {settings.join(QStringLiteral("; "))});
        };
        return finding(port, CableCheck::Radio, Verdict::Problem, text, says(T::DrFixNoAnswer),
                       details);
    }
    // A band outside 0..kBandCount-1 is shown by number, for example "band 9".
    const QString band = probe.band >= 0 && probe.band < kBandCount
                             ? bandTextOf(probe.band)
                             : QStringLiteral("band %1").arg(probe.band);
    details.insert(QStringLiteral("model"), probe.model);
    details.insert(QStringLiteral("band"), band);
    details.insert(QStringLiteral("version"), probe.version);
    details.insert(QStringLiteral("stopBits"), probe.answeredWith.stopBits);
    details.insert(QStringLiteral("handshaking"), handshakingName(probe.answeredWith.handshaking));
    // What the radio told is outside text too.
    const QStringList told{shownName(probe.model), band, shownName(probe.version),
                           QString::number(probe.answeredWith.stopBits)};
    const int handshaking = probe.answeredWith.handshaking;
    const auto answered = [told, handshaking](T id) -> Says {
        return [id, told, handshaking](int lang) {
            return fillIn(txtIn(id, lang), told + QStringList{handshakingName(handshaking, lang)});
        };
    };
    // Only the model code of a default RadioIdentity counts as the expected radio; any other model
    // gives a Warning.
    if (probe.model == RadioIdentity().modelCode)
        return finding(port, CableCheck::Radio, Verdict::Ok, answered(T::DrRadioAnswered), {},
                       details);
    return finding(port, CableCheck::Radio, Verdict::Warning, answered(T::DrRadioOtherModel),
                   says(T::DrFixOtherModel), details);
}

// One port to examine: its device path, the name it was given by (the
// lock file's name follows it), and whether it is the configured port.
struct PortToExamine {
    // The device path, as portDevicePath gives it; ports are compared by it.
    QString path;
    // The name exactly as the caller or the system list gave it.
    QString given;
    // True only when the path equals the configured port's path.
    bool configured = false;
};

QList<Finding> examinePort(const SystemFacts& facts, const PortToExamine& examined,
                           const RadioProber& prober) {
    // The first finding is always the Device one, which is why the pulled-cable pass below starts
    // at index 1.
    QList<Finding> found;
    const SystemView& system = facts.system;
    const QString& port = examined.path;
    const QString shown = shownPath(port);
    const std::optional<QString> device = system.resolvedPath(port);
    // With no resolved path, a port that exists but could not be resolved, or a missing /dev,
    // gives Unknown. A port that is truly absent gives Problem, with a separate text when it is
    // the configured port.
    if (!device) {
        if (system.exists(port) || !system.exists(QStringLiteral("/dev")))
            found << finding(port, CableCheck::Device, Verdict::Unknown,
                             says(T::DrDeviceUnknown, {shown}));
        else if (examined.configured)
            found << finding(port, CableCheck::Device, Verdict::Problem,
                             says(T::DrConfiguredMissing, {shown}),
                             says(T::DrFixConfiguredMissing));
        else
            found << finding(port, CableCheck::Device, Verdict::Problem,
                             says(T::DrDeviceMissing, {shown}), says(T::DrFixDeviceMissing));
        return found;
    }
    found << finding(port, CableCheck::Device, Verdict::Ok, says(T::DrDevicePresent, {shown}), {},
                     {{QStringLiteral("device"), *device}});
    // adapterOf decides the kind, and the kind selects which checks follow.
    const PortAdapter adapter = adapterOf(system, port);
    found << adapterFinding(port, adapter);
    // No terminal at all: whoever holds it and whatever its permissions say
    // nothing about a cable, and no radio is asked there.
    if (adapter.kind == PortAdapter::Kind::NotSerial) return found;
    found << permissionFinding(facts, port);
    const Finding holder = holderFinding(facts, port, examined.given, adapter);
    found << holder;
    // An adapter of unknown kind is checked as if it were USB, since it may be one.
    const bool usb =
        adapter.kind == PortAdapter::Kind::UsbSerial || adapter.kind == PortAdapter::Kind::Unknown;
    if (usb) {
        found << brailleFinding(facts, port, adapter);
        found << modemFinding(facts, port, adapter);
    }
    // There is no latency timer to look for on a pseudo-terminal or on a port with no hardware.
    if (adapter.kind != PortAdapter::Kind::PseudoTerminal &&
        adapter.kind != PortAdapter::Kind::NoHardware)
        found << latencyFinding(facts, port, adapter);
    // A lock file that no program can open the port past: no radio is asked.
    const bool lockPlanted = holder.details.contains(QStringLiteral("lockFile"));
    // An empty prober skips the radio, and so does a planted lock file.
    if (prober && !lockPlanted) {
        const RadioProbe probe = prober(port);
        // The LowLatency finding comes before the Radio finding, and only when the port was opened
        // and low latency was asked for.
        if (probe.opened && probe.lowLatency.state != LowLatency::State::NotAsked)
            found << lowLatencyFinding(facts, port, adapter, probe.lowLatency);
        found << radioFinding(port, probe);
    }
    // A cable pulled while it was examined: what looked fine may have been
    // read from a port on its way out.
    if (!system.resolvedPath(port)) {
        for (qsizetype i = 1; i < found.size(); ++i)
            if (Finding& f = found[i]; f.verdict == Verdict::Ok) {
                f.verdict = Verdict::Unknown;
                f.text = says(T::DrPortWentAway, {shown});
                f.details.clear();
            }
    }
    return found;
}

} // namespace

RadioProbe probeWithSearchSettings(const QString& port) {
    // Tries the radio with the settings that searchSettingsFor gives for this port.
    return probeRadio(searchSettingsFor(port));
}

QList<Finding> examineCable(const SystemView& system, const QStringList& ports,
                            const RadioProber& prober, const QString& configuredPort) {
    // The identity, the processes, the groups and the udev rules are read once, so every port is
    // judged against the same snapshot.
    const std::optional<UserIdentity> user = readUserIdentity(system);
    SystemFacts facts{system, readProcessTable(system, user), user, readGroups(system),
                      readUdevRuleFiles(system)};
    // portDevicePath is applied to the configured port, so that a differently given name of the
    // same device still matches it.
    const QString configured = portDevicePath(configuredPort);
    QList<PortToExamine> examined;
    // Ports are deduplicated by device path; the first given name is kept with its configured
    // flag.
    const auto add = [&examined, &configured](const QString& given) {
        const QString path = portDevicePath(given);
        for (const PortToExamine& e : examined)
            if (e.path == path) return;
        examined << PortToExamine{path, given, !configured.isEmpty() && path == configured};
    };
    QList<Finding> found;
    // With no ports given, the system's ports are listed and the configured port is added first.
    // With ports given, only those are examined, and the configured port is flagged only if it is
    // one of them.
    if (ports.isEmpty()) {
        const QList<SerialPortEntry> listed = serialPortsIn(system);
        found << portsFinding(system, listed);
        // The configured port first, listed or not (a virtual radio's
        // terminal never is, and a pulled cable's port no longer is).
        if (!configuredPort.isEmpty()) add(configuredPort);
        for (const SerialPortEntry& e : listed)
            add(e.port);
    } else {
        for (const QString& port : ports)
            add(port);
    }
    // Cables without a port are always looked for. The findings come in this order: the Ports
    // finding (only when ports were listed), then these, then each port's findings.
    found << cablesWithoutPort(facts);
    for (const PortToExamine& port : examined)
        found << examinePort(facts, port, prober);
    return found;
}

Verdict worstVerdict(const QList<Finding>& findings) {
    // The weights run Problem 3, Unknown 2, Warning 1, Ok 0. An empty list gives Ok. Only a
    // strictly heavier verdict replaces the current one.
    const auto weight = [](Verdict v) {
        switch (v) {
        case Verdict::Problem:
            return 3;
        case Verdict::Unknown:
            return 2;
        case Verdict::Warning:
            return 1;
        case Verdict::Ok:
            break;
        }
        return 0;
    };
    Verdict worst = Verdict::Ok;
    for (const Finding& f : findings)
        if (weight(f.verdict) > weight(worst)) worst = f.verdict;
    return worst;
}

int countVerdict(const QList<Finding>& findings, Verdict verdict) {
    // Counts the findings that have exactly this verdict. For example, two Problems and one Ok
    // with Verdict::Problem give 2.
    return int(std::count_if(findings.cbegin(), findings.cend(),
                             [verdict](const Finding& f) { return f.verdict == verdict; }));
}

// These English keys are what findingsJson writes as status. They do not follow the language.
QString verdictName(Verdict verdict) {
    switch (verdict) {
    case Verdict::Ok:
        return QStringLiteral("ok");
    case Verdict::Warning:
        return QStringLiteral("warning");
    case Verdict::Problem:
        return QStringLiteral("problem");
    case Verdict::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

// The title of the verdict in the language given, from the table.
QString verdictTitle(Verdict verdict, int langIndex) {
    switch (verdict) {
    case Verdict::Ok:
        return txtIn(T::DrOk, langIndex);
    case Verdict::Warning:
        return txtIn(T::DrWarning, langIndex);
    case Verdict::Problem:
        return txtIn(T::DrProblem, langIndex);
    case Verdict::Unknown:
        break;
    }
    return txtIn(T::DrUnknown, langIndex);
}

namespace {
// One row for each check: its key in the JSON and the table text of its title.
struct CheckNames {
    CableCheck check;
    const char* name;
    T title;
};
constexpr CheckNames kCheckNames[] = {
    {CableCheck::Ports, "ports", T::DrCheckPorts},
    {CableCheck::Cable, "cable", T::DrCheckCable},
    {CableCheck::Device, "device", T::DrCheckDevice},
    {CableCheck::Adapter, "adapter", T::DrCheckAdapter},
    {CableCheck::Permission, "permission", T::DrCheckPermission},
    {CableCheck::Holder, "holder", T::DrCheckHolder},
    {CableCheck::Braille, "braille", T::DrCheckBraille},
    {CableCheck::ModemManager, "modem-manager", T::DrCheckModemManager},
    {CableCheck::Latency, "latency", T::DrCheckLatency},
    {CableCheck::LowLatency, "low-latency", T::DrCheckLowLatency},
    {CableCheck::Radio, "radio", T::DrCheckRadio},
};
} // namespace

// A check with no row gives an empty string from both lookups.
QString checkName(CableCheck check) {
    for (const CheckNames& c : kCheckNames)
        if (c.check == check) return QString::fromLatin1(c.name);
    return {};
}

QString checkTitle(CableCheck check, int langIndex) {
    for (const CheckNames& c : kCheckNames)
        if (c.check == check) return txtIn(c.title, langIndex);
    return {};
}

// Texts and fixes are always rendered in English (1). An empty port is written as null, and so is
// a missing fix. The summary takes the worst verdict and the three counts: for example, one
// Problem and two Oks give status "problem", problems 1, warnings 0 and unknowns 0.
QJsonObject findingsJson(const QList<Finding>& findings, const QString& root) {
    QJsonArray list;
    for (const Finding& f : findings) {
        QJsonObject item{{QStringLiteral("port"), f.port.isEmpty() ? QJsonValue() : f.port},
                         {QStringLiteral("check"), checkName(f.check)},
                         {QStringLiteral("status"), verdictName(f.verdict)},
                         {QStringLiteral("text"), f.textIn(1)},
                         {QStringLiteral("fix"), f.fix ? QJsonValue(f.fixIn(1)) : QJsonValue()},
                         {QStringLiteral("details"), QJsonObject::fromVariantMap(f.details)}};
        list << item;
    }
    return {{QStringLiteral("format"), QStringLiteral("zelk7m-doctor")},
            {QStringLiteral("version"), 1},
            {QStringLiteral("systemRoot"), root},
            {QStringLiteral("status"), verdictName(worstVerdict(findings))},
            {QStringLiteral("problems"), countVerdict(findings, Verdict::Problem)},
            {QStringLiteral("warnings"), countVerdict(findings, Verdict::Warning)},
            {QStringLiteral("unknowns"), countVerdict(findings, Verdict::Unknown)},
            {QStringLiteral("findings"), list}};
}

} // namespace zelk7m
