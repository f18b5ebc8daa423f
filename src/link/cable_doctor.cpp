// SPDX-License-Identifier: GPL-3.0-or-later
#include "cable_doctor.h"

#include "serial_ports.h"
#include "system_facts.h"

#include "lang/texts.h"
#include "model/band.h"

#include <QJsonArray>

namespace zelk7m {

namespace {

using Says = std::function<QString(int)>;

// The pattern with %1..%9 replaced in one pass, so that an argument holding
// "%1" (a maker's product name) stays as it is.
QString fillIn(const QString& pattern, const QStringList& args) {
    QString text;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'%' && i + 1 < pattern.size() && pattern.at(i + 1).isDigit()) {
            const int n = pattern.at(i + 1).digitValue();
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

Says says(T id, const QStringList& args = {}) {
    return [id, args](int lang) { return fillIn(txtIn(id, lang), args); };
}

// A text whose argument is itself a text of the table.
Says saysWith(T id, T inner, const QStringList& innerArgs = {}) {
    return [id, inner, innerArgs](int lang) {
        return fillIn(txtIn(id, lang), {fillIn(txtIn(inner, lang), innerArgs)});
    };
}

Finding finding(const QString& port, CableCheck check, Verdict verdict, Says text, Says fix = {},
                QVariantMap details = {}) {
    return Finding{port, check, verdict, std::move(text), std::move(fix), std::move(details)};
}

QString octal(uint mode) {
    return QStringLiteral("%1").arg(mode & 07777, 4, 8, QLatin1Char('0'));
}

QString idsText(const PortAdapter& a) {
    return QStringLiteral("%1:%2").arg(a.vendorId, a.productId);
}

// The kernel module that drives a chip, for a cable that got no port.
QString moduleOfChip(const QString& chip) {
    if (chip.startsWith(QLatin1String("CH34"))) return QStringLiteral("ch341");
    if (chip == QLatin1String("PL2303")) return QStringLiteral("pl2303");
    if (chip == QLatin1String("CP210x")) return QStringLiteral("cp210x");
    return QStringLiteral("ftdi_sio");
}

// What every port's checks share: read once per examination.
struct SystemFacts {
    const SystemView& system;
    ProcessTable processes;
    std::optional<UserIdentity> user;
    QList<GroupRecord> groups;
    QList<UdevRulesFile> rules;
};

// ---- The whole system ------------------------------------------------------

Finding portsFinding(const SystemView& system, const QList<SerialPortEntry>& listed) {
    QStringList names;
    QVariantList ports;
    for (const SerialPortEntry& e : listed) {
        names << e.port;
        ports << e.port;
    }
    if (!listed.isEmpty())
        return finding({}, CableCheck::Ports, Verdict::Ok,
                       says(T::DrPortsFound, {QString::number(listed.size()), names.join(u", ")}),
                       {}, {{QStringLiteral("ports"), ports}});
    if (!system.exists(QStringLiteral("/sys/class/tty")))
        return finding({}, CableCheck::Ports, Verdict::Unknown, says(T::DrPortsUnknown));
    return finding({}, CableCheck::Ports, Verdict::Problem, says(T::DrNoPorts),
                   says(T::DrFixNoPorts));
}

// Whether a USB device has a serial port: a "ttyUSB0" folder (or a "tty"
// folder for a modem-class port) in one of its interfaces.
bool usbDeviceHasPort(const SystemView& system, const QString& device) {
    for (const QString& iface : system.folderEntries(device)) {
        if (!iface.contains(u':')) continue;
        for (const QString& entry : system.folderEntries(device + u'/' + iface))
            if (entry.startsWith(QLatin1String("tty"))) return true;
    }
    return false;
}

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
    const QString driver = a.driver.isEmpty() ? QStringLiteral("?") : a.driver;
    const auto described = [a, driver](T id) -> Says {
        return [a, driver, id](int lang) {
            return fillIn(txtIn(id, lang), {adapterDescription(a, lang), driver});
        };
    };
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
                       says(T::DrAdapterNoHardware, {port}), says(T::DrFixChoosePort), details);
    case PortAdapter::Kind::Unknown:
        break;
    }
    return finding(port, CableCheck::Adapter, Verdict::Unknown,
                   saysWith(T::DrAdapterUnknown, T::DrReasonNoDeviceInfo), {}, details);
}

// The owner and permission bits grant reading and writing to the user.
bool modeGrants(const FileStatus& file, const UserIdentity& user) {
    if (user.uid == 0) return true;
    uint bits = file.mode & 07;
    if (user.uid == file.uid)
        bits = (file.mode >> 6) & 07;
    else if (user.loginGroups.contains(file.gid))
        bits = (file.mode >> 3) & 07;
    return (bits & 06) == 06;
}

Finding permissionFinding(const SystemFacts& facts, const QString& port) {
    const std::optional<FileStatus> file = facts.system.status(port);
    std::optional<bool> may = facts.system.mayReadWrite(port);
    if (!file)
        return finding(port, CableCheck::Permission, Verdict::Unknown,
                       saysWith(T::DrPermissionUnknown, T::DrReasonNoStatus));
    const QString group = groupNameOf(facts.groups, file->gid);
    QVariantMap details{{QStringLiteral("mode"), octal(file->mode)},
                        {QStringLiteral("group"), group},
                        {QStringLiteral("gid"), file->gid}};
    if (!may && !facts.user)
        return finding(port, CableCheck::Permission, Verdict::Unknown,
                       saysWith(T::DrPermissionUnknown, T::DrReasonNoIdentity), {}, details);
    if (!may) may = modeGrants(*file, *facts.user);
    if (*may)
        return finding(port, CableCheck::Permission, Verdict::Ok, says(T::DrMayOpen), {}, details);
    const QString user = facts.user ? facts.user->name : QStringLiteral("$USER");
    const bool groupGrants = (file->mode & 060) == 060 && file->gid != 0;
    if (!groupGrants)
        return finding(port, CableCheck::Permission, Verdict::Problem,
                       says(T::DrOnlyRoot, {octal(file->mode)}), says(T::DrFixUdevGroup), details);
    const bool inLogin = facts.user && facts.user->loginGroups.contains(file->gid);
    const bool inDatabase = facts.user && databaseGroupsUser(facts.groups, *facts.user, file->gid);
    details.insert(QStringLiteral("userInGroup"), inDatabase || inLogin);
    details.insert(QStringLiteral("groupInThisLogin"), inLogin);
    if (inLogin)
        return finding(port, CableCheck::Permission, Verdict::Problem,
                       says(T::DrMayNotOpen, {octal(file->mode), group}), says(T::DrFixUdevGroup),
                       details);
    if (inDatabase)
        return finding(port, CableCheck::Permission, Verdict::Problem,
                       says(T::DrGroupNotInLogin, {group, user}), says(T::DrFixLogInAgain),
                       details);
    return finding(port, CableCheck::Permission, Verdict::Problem,
                   says(T::DrNotInGroup, {group, user}), says(T::DrFixJoinGroup, {group, user}),
                   details);
}

QString processText(const RunningProcess& p) {
    return QStringLiteral("%1 (%2)").arg(p.pid).arg(p.name);
}

Finding holderFinding(const SystemFacts& facts, const QString& port, const PortAdapter& adapter) {
    if (!facts.processes.readable)
        return finding(port, CableCheck::Holder, Verdict::Unknown, says(T::DrHolderUnknown));
    const QString device = facts.system.resolvedPath(port).value_or(port);
    QList<const RunningProcess*> holders;
    for (const RunningProcess& p : facts.processes.processes)
        if (p.devices.contains(port) || p.devices.contains(device)) holders << &p;
    if (const std::optional<int> pid = lockFileHolder(facts.system, adapter.name))
        if (const RunningProcess* p = facts.processes.find(*pid); p && !holders.contains(p))
            holders << p;
    // The program serving a pseudo-terminal holds its other end (the
    // multiplexer) as well; it is the terminal's device, not a rival.
    QStringList rivals, ends;
    QVariantList rivalList;
    for (const RunningProcess* p : holders) {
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
        QStringList pids;
        for (const RunningProcess* p : holders)
            if (rivals.contains(processText(*p))) pids << QString::number(p->pid);
        return finding(port, CableCheck::Holder, Verdict::Problem,
                       says(T::DrHeldBy, {rivals.join(u", ")}),
                       says(T::DrFixClose, {pids.join(u' ')}), details);
    }
    if (!ends.isEmpty())
        return finding(port, CableCheck::Holder, Verdict::Ok,
                       says(T::DrPtyOtherEnd, {ends.join(u", ")}), {}, details);
    if (facts.processes.unseen > 0)
        return finding(port, CableCheck::Holder, Verdict::Ok, says(T::DrNotHeldOwn), {}, details);
    return finding(port, CableCheck::Holder, Verdict::Ok, says(T::DrNotHeld), {}, details);
}

Finding brailleFinding(const SystemFacts& facts, const QString& port, const PortAdapter& a) {
    const std::optional<QString> rule =
        a.idsKnown() ? brailleRuleClaiming(facts.system, facts.rules, a.vendorId, a.productId)
                     : std::nullopt;
    const bool runs = facts.processes.runs(QStringLiteral("brltty"));
    QVariantMap details{{QStringLiteral("running"), runs}};
    if (rule) {
        details.insert(QStringLiteral("rule"), *rule);
        const QString what = a.knownCableChip() ? a.chip : idsText(a);
        return runs
                   ? finding(port, CableCheck::Braille, Verdict::Problem,
                             says(T::DrBrailleClaims, {what, *rule}), says(T::DrFixBrltty), details)
                   : finding(port, CableCheck::Braille, Verdict::Warning,
                             says(T::DrBrailleRule, {what, *rule}), says(T::DrFixBrltty), details);
    }
    if (!facts.processes.readable)
        return finding(port, CableCheck::Braille, Verdict::Unknown, says(T::DrServicesUnknown));
    if (!runs)
        return finding(port, CableCheck::Braille, Verdict::Ok, says(T::DrBrailleNone), {}, details);
    if (!a.idsKnown())
        return finding(port, CableCheck::Braille, Verdict::Unknown, says(T::DrBrailleRunsUnknown),
                       {}, details);
    return finding(port, CableCheck::Braille, Verdict::Ok, says(T::DrBrailleRunsNoClaim), {},
                   details);
}

Finding modemFinding(const SystemFacts& facts, const QString& port, const PortAdapter& a) {
    if (!facts.processes.readable)
        return finding(port, CableCheck::ModemManager, Verdict::Unknown,
                       says(T::DrServicesUnknown));
    const bool runs = facts.processes.runs(QStringLiteral("ModemManager"));
    QVariantMap details{{QStringLiteral("running"), runs}};
    if (!runs)
        return finding(port, CableCheck::ModemManager, Verdict::Ok, says(T::DrModemNone), {},
                       details);
    const bool ignores =
        modemManagerIgnores(facts.system, facts.rules, a.deviceNumbers, a.vendorId, a.productId);
    details.insert(QStringLiteral("ignoresThisAdapter"), ignores);
    if (ignores)
        return finding(port, CableCheck::ModemManager, Verdict::Ok, says(T::DrModemIgnores), {},
                       details);
    if (!a.idsKnown())
        return finding(port, CableCheck::ModemManager, Verdict::Unknown,
                       says(T::DrModemRunsUnknown), {}, details);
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
    const QString file = a.portFolder + QStringLiteral("/latency_timer");
    if (a.portFolder.isEmpty() || !system.exists(file))
        return a.driver == QLatin1String("ftdi_sio") ? std::optional<int>(-1) : std::nullopt;
    bool ok = false;
    const int ms = system.readLine(file).value_or(QString()).toInt(&ok);
    return ok && ms >= 0 && ms <= 255 ? ms : -1;
}

Finding latencyFinding(const SystemFacts& facts, const QString& port, const PortAdapter& a) {
    if (a.kind == PortAdapter::Kind::Unknown)
        return finding(port, CableCheck::Latency, Verdict::Unknown, says(T::DrLatencyUnknown));
    const std::optional<int> ms = latencyTimer(facts.system, a);
    if (!ms) return finding(port, CableCheck::Latency, Verdict::Ok, says(T::DrLatencyNone));
    if (*ms < 0)
        return finding(port, CableCheck::Latency, Verdict::Unknown, says(T::DrLatencyUnknown));
    const QVariantMap details{{QStringLiteral("latencyTimerMs"), *ms}};
    if (*ms <= 1)
        return finding(port, CableCheck::Latency, Verdict::Ok, says(T::DrLatencyLow), {}, details);
    const QString file = QStringLiteral("/sys/bus/usb-serial/devices/%1/latency_timer").arg(a.name);
    return finding(port, CableCheck::Latency, Verdict::Warning,
                   says(T::DrLatencyHigh, {QString::number(*ms)}), says(T::DrFixLatency, {file}),
                   details);
}

Finding lowLatencyFinding(const SystemFacts& facts, const QString& port, const PortAdapter& a,
                          const LowLatency& low) {
    if (low.state == LowLatency::State::On)
        return finding(port, CableCheck::LowLatency, Verdict::Ok, says(T::DrLowLatencyOn), {},
                       {{QStringLiteral("lowLatency"), QStringLiteral("on")}});
    // Refused: that matters only where a latency timer holds replies back.
    const std::optional<int> ms = latencyTimer(facts.system, a);
    return finding(port, CableCheck::LowLatency, ms && *ms > 1 ? Verdict::Warning : Verdict::Ok,
                   says(T::DrLowLatencyRefused, {low.reason}), {},
                   {{QStringLiteral("lowLatency"), QStringLiteral("refused")},
                    {QStringLiteral("reason"), low.reason}});
}

QString handshakingName(int handshaking) {
    static const char* const kNames[] = {"None", "XOnXOff", "RTS", "RTSXOnXOff"};
    return handshaking >= 0 && handshaking <= 3 ? QString::fromLatin1(kNames[handshaking])
                                                : QString::number(handshaking);
}

Finding radioFinding(const QString& port, const RadioProbe& probe) {
    QVariantList tried;
    for (const PortSettings& s : probe.tried)
        tried << QVariantMap{{QStringLiteral("stopBits"), s.stopBits},
                             {QStringLiteral("handshaking"), handshakingName(s.handshaking)}};
    QVariantMap details{{QStringLiteral("tried"), tried}};
    if (!probe.opened)
        return finding(port, CableCheck::Radio, Verdict::Problem,
                       says(T::DrRadioCannotOpen, {probe.openFailure}), {}, details);
    if (!probe.answered) {
        const Says text = [probe](int lang) {
            QStringList settings;
            for (const PortSettings& s : probe.tried)
                settings << fillIn(txtIn(T::DrTriedSetting, lang),
                                   {QString::number(s.stopBits), handshakingName(s.handshaking)});
            return fillIn(txtIn(T::DrRadioNoAnswer, lang), {settings.join(QStringLiteral("; "))});
        };
        return finding(port, CableCheck::Radio, Verdict::Problem, text, says(T::DrFixNoAnswer),
                       details);
    }
    const QString band = probe.band >= 0 && probe.band < kBandCount
                             ? bandTextOf(probe.band)
                             : QStringLiteral("band %1").arg(probe.band);
    details.insert(QStringLiteral("model"), probe.model);
    details.insert(QStringLiteral("band"), band);
    details.insert(QStringLiteral("version"), probe.version);
    details.insert(QStringLiteral("stopBits"), probe.answeredWith.stopBits);
    details.insert(QStringLiteral("handshaking"), handshakingName(probe.answeredWith.handshaking));
    const QStringList args{probe.model, band, probe.version,
                           QString::number(probe.answeredWith.stopBits),
                           handshakingName(probe.answeredWith.handshaking)};
    if (probe.model == RadioIdentity().modelCode)
        return finding(port, CableCheck::Radio, Verdict::Ok, says(T::DrRadioAnswered, args), {},
                       details);
    return finding(port, CableCheck::Radio, Verdict::Warning, says(T::DrRadioOtherModel, args),
                   says(T::DrFixOtherModel), details);
}

QList<Finding> examinePort(const SystemFacts& facts, const QString& port,
                           const RadioProber& prober) {
    QList<Finding> found;
    const SystemView& system = facts.system;
    const std::optional<QString> device = system.resolvedPath(port);
    if (!device) {
        if (system.exists(port) || !system.exists(QStringLiteral("/dev")))
            found << finding(port, CableCheck::Device, Verdict::Unknown,
                             says(T::DrDeviceUnknown, {port}));
        else
            found << finding(port, CableCheck::Device, Verdict::Problem,
                             says(T::DrDeviceMissing, {port}), says(T::DrFixDeviceMissing));
        return found;
    }
    found << finding(port, CableCheck::Device, Verdict::Ok, says(T::DrDevicePresent, {port}), {},
                     {{QStringLiteral("device"), *device}});
    const PortAdapter adapter = adapterOf(system, port);
    found << adapterFinding(port, adapter);
    found << permissionFinding(facts, port);
    found << holderFinding(facts, port, adapter);
    const bool usb =
        adapter.kind == PortAdapter::Kind::UsbSerial || adapter.kind == PortAdapter::Kind::Unknown;
    if (usb) {
        found << brailleFinding(facts, port, adapter);
        found << modemFinding(facts, port, adapter);
    }
    if (adapter.kind != PortAdapter::Kind::PseudoTerminal &&
        adapter.kind != PortAdapter::Kind::NoHardware)
        found << latencyFinding(facts, port, adapter);
    if (prober) {
        const RadioProbe probe = prober(port);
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
                f.text = says(T::DrPortWentAway, {port});
                f.details.clear();
            }
    }
    return found;
}

} // namespace

RadioProbe probeWithSearchSettings(const QString& port) {
    return probeRadio(searchSettingsFor(port));
}

QList<Finding> examineCable(const SystemView& system, const QStringList& ports,
                            const RadioProber& prober) {
    const std::optional<UserIdentity> user = readUserIdentity(system);
    SystemFacts facts{system, readProcessTable(system, user), user, readGroups(system),
                      readUdevRuleFiles(system)};
    QList<Finding> found;
    QStringList examined = ports;
    if (ports.isEmpty()) {
        const QList<SerialPortEntry> listed = serialPortsIn(system);
        found << portsFinding(system, listed);
        for (const SerialPortEntry& e : listed)
            examined << e.port;
    }
    found << cablesWithoutPort(facts);
    for (const QString& port : examined)
        found << examinePort(facts, port, prober);
    return found;
}

Verdict worstVerdict(const QList<Finding>& findings) {
    const auto weight = [](Verdict v) {
        switch (v) {
        case Verdict::Problem:
            return 3;
        case Verdict::Warning:
            return 2;
        case Verdict::Unknown:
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
    return int(std::count_if(findings.cbegin(), findings.cend(),
                             [verdict](const Finding& f) { return f.verdict == verdict; }));
}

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
            {QStringLiteral("findings"), list}};
}

} // namespace zelk7m
