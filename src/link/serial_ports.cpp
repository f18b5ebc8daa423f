// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial_ports.h"

#include "lang/texts.h"

#include <QDir>
#include <QRegularExpression>
#ifndef Q_OS_LINUX
#include <QSerialPortInfo>
#endif

#include <algorithm>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstring>
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif

namespace zelk7m {

namespace {

// One row of the cable-chip table; cableChipOf matches both ids as exact text, so ids have to
// arrive as four lower-case hex digits (from usbIdOf or the zero-padded formatting in portsOfQt)
// to find a row.
struct CableChip {
    const char* vendorId;
    const char* productId;
    const char* chip;
};
// The chips programming cables are built on.
constexpr CableChip kCableChips[] = {
    {"1a86", "7523", "CH340"},  {"1a86", "7522", "CH340"},  {"1a86", "5523", "CH341"},
    {"067b", "2303", "PL2303"}, {"067b", "23a3", "PL2303"}, {"067b", "23c3", "PL2303"},
    {"067b", "23d3", "PL2303"}, {"10c4", "ea60", "CP210x"}, {"10c4", "ea70", "CP210x"},
    {"10c4", "ea71", "CP210x"}, {"0403", "6001", "FTDI"},   {"0403", "6010", "FTDI"},
    {"0403", "6011", "FTDI"},   {"0403", "6014", "FTDI"},   {"0403", "6015", "FTDI"},
};
// The same chips under a maker's own ids, by their Linux driver.
constexpr std::pair<const char*, const char*> kCableDrivers[] = {
    {"ch341-uart", "CH340"}, {"ch341", "CH340"},   {"pl2303", "PL2303"},
    {"cp210x", "CP210x"},    {"ftdi_sio", "FTDI"},
};

// How far above the port's folder the USB device's folder may lie: one
// level for a modem-class port, two for a USB serial adapter's port.
constexpr int kUsbFolderLevels = 4;

// Takes the text after the last slash, and the whole text when there is none (lastIndexOf gives
// -1, so mid starts at 0): "/dev/ttyUSB0" gives "ttyUSB0", and a trailing slash gives an empty
// name.
QString lastName(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// A slash at position 0 or no slash at all both give "/", so "/sys" and "tty" have "/" as parent;
// readUsbDevice relies on reaching "/" to stop its walk upward.
QString parentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// A short readable text from the device information (a maker's name):
// control characters removed, at most 64 characters.
QString cleanLabel(const std::optional<QString>& text) {
    // A field the system could not read comes in as nullopt and leaves the label empty, so callers
    // treat unreadable and blank alike.
    if (!text) return {};
    QString clean;
    for (const QChar c : *text)
        if (c.isPrint()) clean += c;
    // The 64-character cut comes after simplified() has collapsed whitespace runs and trimmed the
    // ends, so spaces do not use up the limit.
    return clean.simplified().left(64);
}

// "ttyS2" before "ttyS10": names compared with their numbers as numbers.
bool portNameLess(const QString& a, const QString& b) {
    // The lazy first group with the greedy trailing digits splits "ttyS10" into "ttyS" and "10",
    // and "ttyUSB" into "ttyUSB" and "". The pattern is static, so it is compiled once.
    static const QRegularExpression kSplit(QStringLiteral("^(.*?)(\\d*)$"));
    const QRegularExpressionMatch ma = kSplit.match(a);
    const QRegularExpressionMatch mb = kSplit.match(b);
    if (ma.captured(1) != mb.captured(1)) return ma.captured(1) < mb.captured(1);
    const QString na = ma.captured(2);
    const QString nb = mb.captured(2);
    // With equal prefixes, a shorter digit run is a smaller number ("2" before "10"); runs of
    // equal length compare as text, which for digits of equal length is numeric order.
    if (na.size() != nb.size()) return na.size() < nb.size();
    return na < nb;
}

// Both steps are stable: the name sort is done first, and the partition then moves cable-chip
// ports ahead while keeping that order inside each group. With byName false, the order the caller
// supplied is kept within each group.
void orderPorts(QList<SerialPortEntry>& ports, bool byName) {
    if (byName)
        std::stable_sort(ports.begin(), ports.end(),
                         [](const auto& a, const auto& b) { return portNameLess(a.port, b.port); });
    std::stable_partition(ports.begin(), ports.end(),
                          [](const SerialPortEntry& e) { return e.adapter.knownCableChip(); });
}

void readUsbDevice(const SystemView& system, PortAdapter& adapter) {
    QString folder = adapter.portFolder;
    // Levels 0 to kUsbFolderLevels inclusive are tried, so the port folder and up to four
    // ancestors are checked; the walk also stops at "/". The first folder holding idVendor is
    // taken as the USB device.
    for (int level = 0; level <= kUsbFolderLevels && folder != QLatin1String("/"); ++level) {
        if (system.exists(folder + QStringLiteral("/idVendor"))) {
            adapter.usbFolder = folder;
            break;
        }
        folder = parentOf(folder);
    }
    // A port whose path runs under a "/usb" folder still counts as USB serial when no idVendor
    // file was found; it then keeps empty ids and names, because the early return below skips the
    // reads.
    const bool onUsb =
        !adapter.usbFolder.isEmpty() || adapter.portFolder.contains(QLatin1String("/usb"));
    if (!onUsb) {
        adapter.kind = PortAdapter::Kind::BuiltIn;
        return;
    }
    adapter.kind = PortAdapter::Kind::UsbSerial;
    if (adapter.usbFolder.isEmpty()) return;
    const std::optional<QString> vendor =
        system.readLine(adapter.usbFolder + QStringLiteral("/idVendor"));
    const std::optional<QString> product =
        system.readLine(adapter.usbFolder + QStringLiteral("/idProduct"));
    adapter.vendorId = usbIdOf(vendor.value_or(QString()));
    adapter.productId = usbIdOf(product.value_or(QString()));
    // When both files were read but either is not four hex digits, both ids are cleared so
    // idsKnown() is false and the id lookup cannot match, and the raw pair is kept as text: "1a86"
    // and "75230" give oddIds "1a86:75230". If either file is missing, oddIds stays empty.
    if (vendor && product && !adapter.idsKnown()) {
        adapter.vendorId.clear();
        adapter.productId.clear();
        adapter.oddIds = cleanLabel(QStringLiteral("%1:%2").arg(*vendor, *product));
    }
    adapter.manufacturer =
        cleanLabel(system.readLine(adapter.usbFolder + QStringLiteral("/manufacturer")));
    adapter.product = cleanLabel(system.readLine(adapter.usbFolder + QStringLiteral("/product")));
}

// Whether the system's list offers the port: hardware behind it, and, for
// a built-in port, a serial chip the system found there (type 0 stands for
// a place where no chip answered).
bool isOfferedPort(const SystemView& system, const QString& name) {
    // A missing type file counts as offered, so the only port with hardware behind it that is
    // dropped is one whose type reads exactly "0".
    const QString entry = QStringLiteral("/sys/class/tty/") + name;
    if (!system.resolvedPath(entry + QStringLiteral("/device"))) return false;
    const std::optional<QString> type = system.readLine(entry + QStringLiteral("/type"));
    return !type || *type != QLatin1String("0");
}

#ifndef Q_OS_LINUX
// Builds the list from Qt's port enumeration: Windows keeps the short name ("COM3"), other systems
// the device path. Vendor and product ids are zero-padded to four lower-case hex digits (0x403
// gives "0403") to match the chip table. With no driver name, the chip comes from the ids alone. A
// port without both ids keeps kind Unknown, for which adapterDescription returns an empty
// description.
QList<SerialPortEntry> portsOfQt() {
    QList<SerialPortEntry> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        SerialPortEntry entry;
#ifdef Q_OS_WIN
        entry.port = info.portName();
#else
        entry.port = info.systemLocation();
#endif
        PortAdapter& adapter = entry.adapter;
        adapter.name = info.portName();
        if (info.hasVendorIdentifier() && info.hasProductIdentifier()) {
            adapter.kind = PortAdapter::Kind::UsbSerial;
            adapter.vendorId =
                QStringLiteral("%1").arg(info.vendorIdentifier(), 4, 16, QLatin1Char('0'));
            adapter.productId =
                QStringLiteral("%1").arg(info.productIdentifier(), 4, 16, QLatin1Char('0'));
        }
        adapter.manufacturer = cleanLabel(info.manufacturer());
        adapter.product = cleanLabel(info.description());
        adapter.chip = cableChipOf(adapter.vendorId, adapter.productId, {});
        ports << entry;
    }
    orderPorts(ports, false);
    return ports;
}
#endif

} // namespace

// The match is anchored and needs exactly four hex digits: "1A86" gives "1a86", while "1a8",
// "01a86" or text with surrounding spaces give an empty string.
QString usbIdOf(const QString& text) {
    static const QRegularExpression kHex(QStringLiteral("^[0-9A-Fa-f]{4}$"));
    return kHex.match(text).hasMatch() ? text.toLower() : QString();
}

// The id table is tried before the driver table, so ids that are known decide the chip even when
// the driver name differs. Every table entry is non-empty, so empty ids or an empty driver match
// nothing and give an empty result.
QString cableChipOf(const QString& vendorId, const QString& productId, const QString& driver) {
    for (const CableChip& c : kCableChips)
        if (vendorId == QLatin1String(c.vendorId) && productId == QLatin1String(c.productId))
            return QString::fromLatin1(c.chip);
    for (const auto& [name, chip] : kCableDrivers)
        if (driver == QLatin1String(name)) return QString::fromLatin1(chip);
    return {};
}

// "./vr0" becomes the current folder plus "/vr0", but "../vr0" is appended whole
// ("/home/u/../vr0") and is not normalised. An empty name stays empty.
QString portDevicePath(const QString& port) {
#ifdef Q_OS_UNIX
    if (port.isEmpty() || port.startsWith(u'/')) return port;
    if (port.startsWith(QLatin1String("./"))) return QDir::currentPath() + u'/' + port.mid(2);
    if (port.startsWith(QLatin1String("../"))) return QDir::currentPath() + u'/' + port;
    return QStringLiteral("/dev/") + port;
#else
    return port;
#endif
}

// Unlike portDevicePath, a relative path is not made absolute. Tracing the code: "/dev/pts/5"
// drops "/dev/" and gives "LCK..pts_5", and "./vr0" keeps its dot and gives "LCK..._vr0".
QString portLockFileName(const QString& port) {
    // The serial port's open names the lock by the path as given, only a
    // bare name gaining "/dev/".
    const bool path = port.startsWith(u'/') || port.startsWith(QLatin1String("./")) ||
                      port.startsWith(QLatin1String("../"));
    QString name = path ? port : QStringLiteral("/dev/") + port;
    if (name.startsWith(QLatin1String("/dev/"))) name.remove(0, 5);
    name.replace(u'/', u'_');
    return QStringLiteral("LCK..") + name;
}

// Links such as by-id names are followed to the real device, and the port text is used as given
// when it cannot be resolved. Pseudo-terminals are recognised by their /dev/pts/ path alone,
// before /sys is consulted.
PortAdapter adapterOf(const SystemView& system, const QString& port) {
    PortAdapter adapter;
    const std::optional<QString> resolved = system.resolvedPath(port);
    const QString device = resolved.value_or(port);
    adapter.name = lastName(device);
    if (device.startsWith(QLatin1String("/dev/pts/"))) {
        adapter.kind = PortAdapter::Kind::PseudoTerminal;
        return adapter;
    }
    const QString entry = QStringLiteral("/sys/class/tty/") + adapter.name;
    // NotSerial is set only when the device resolved, has a name, has no entry of its own, and the
    // tty folder could be listed. Any other case here keeps Unknown, so an unreadable /sys does
    // not label a real port as no terminal.
    if (adapter.name.isEmpty() || !system.resolvedPath(entry)) {
        // The system lists each of its terminals there (pseudo-terminals
        // aside): a device that it can show and does not is no terminal.
        if (resolved && !adapter.name.isEmpty() && !system.exists(entry) &&
            system.folderList(QStringLiteral("/sys/class/tty")))
            adapter.kind = PortAdapter::Kind::NotSerial;
        return adapter;
    }
    // The "major:minor" text is what modemManagerIgnores uses to find the port's udev database
    // entry; it stays empty when the file is unreadable.
    adapter.deviceNumbers = system.readLine(entry + QStringLiteral("/dev")).value_or(QString());
    const std::optional<QString> folder = system.resolvedPath(entry + QStringLiteral("/device"));
    // A tty entry with no device link behind it is a console or virtual terminal.
    if (!folder) {
        adapter.kind = PortAdapter::Kind::NoHardware;
        return adapter;
    }
    adapter.portFolder = *folder;
    // The driver is the last part of the driver link's target, stored in the form shownOutsideText
    // gives it with the name limit; cableChipOf then compares against that stored form.
    if (const std::optional<QString> driver =
            system.linkTarget(*folder + QStringLiteral("/driver")))
        adapter.driver = shownOutsideText(lastName(*driver), kShownNameChars);
    readUsbDevice(system, adapter);
    // This runs after readUsbDevice, because that step may clear ids it could not accept; the
    // driver table then decides the chip instead.
    adapter.chip = cableChipOf(adapter.vendorId, adapter.productId, adapter.driver);
    return adapter;
}

// Names come from /sys/class/tty and are filtered by isOfferedPort. Each is turned into a /dev
// path before adapterOf, which may resolve that path further.
QList<SerialPortEntry> serialPortsIn(const SystemView& system) {
    QList<SerialPortEntry> ports;
    for (const QString& name : system.folderEntries(QStringLiteral("/sys/class/tty"))) {
        if (!isOfferedPort(system, name)) continue;
        const QString port = QStringLiteral("/dev/") + name;
        ports << SerialPortEntry{port, adapterOf(system, port)};
    }
    orderPorts(ports, true);
    return ports;
}

QList<SerialPortEntry> listSerialPortEntries() {
#ifdef Q_OS_LINUX
    return serialPortsIn(*currentSystem());
#else
    return portsOfQt();
#endif
}

// The chip wording needs both a known chip and acceptable ids, so a chip found only through its
// driver, with odd ids, falls through to the maker's names. The manufacturer is put in front
// unless the product text already contains it: "FTDI" and "FT232R USB UART" give "FTDI FT232R USB
// UART".
QString adapterDescription(const PortAdapter& adapter, int langIndex) {
    switch (adapter.kind) {
    case PortAdapter::Kind::UsbSerial: {
        const QString ids = adapter.idsKnown()
                                ? QStringLiteral("%1:%2").arg(adapter.vendorId, adapter.productId)
                                : QString();
        if (adapter.knownCableChip() && !ids.isEmpty())
            return txtIn(T::PortUsbChip, langIndex).arg(adapter.chip, ids);
        QString name = adapter.product;
        if (!adapter.manufacturer.isEmpty() && !name.contains(adapter.manufacturer))
            name = name.isEmpty() ? adapter.manufacturer : adapter.manufacturer + u' ' + name;
        if (name.isEmpty())
            return ids.isEmpty()
                       ? txtIn(T::PortUsbSerial, langIndex)
                       : txtIn(T::PortUsbSerial, langIndex) + QStringLiteral(" (") + ids + u')';
        return ids.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, ids);
    }
    case PortAdapter::Kind::BuiltIn:
        return adapter.driver.isEmpty() ? txtIn(T::PortBuiltIn, langIndex)
                                        : txtIn(T::PortBuiltIn, langIndex) + QStringLiteral(" (") +
                                              adapter.driver + u')';
    case PortAdapter::Kind::PseudoTerminal:
        return txtIn(T::PortPseudoTerminal, langIndex);
    case PortAdapter::Kind::NoHardware:
    // These kinds give an empty description, so portWithAdapter shows the port alone.
    case PortAdapter::Kind::NotSerial:
    case PortAdapter::Kind::Unknown:
        break;
    }
    return {};
}

// The port is passed through shownOutsideText with the path limit, and an em dash separates it
// from the description.
QString portWithAdapter(const QString& port, const QString& description) {
    const QString shown = shownOutsideText(port, kShownPathChars);
    return description.isEmpty() ? shown : shown + QStringLiteral(" \u2014 ") + description;
}

// On Unix the answer is whether the device path, after portDevicePath, resolves on the current
// system; an empty name gives false. Elsewhere nullopt means the answer is unknown.
std::optional<bool> portPresent(const QString& port) {
#ifdef Q_OS_UNIX
    return !port.isEmpty() && currentSystem()->resolvedPath(portDevicePath(port)).has_value();
#else
    Q_UNUSED(port);
    return std::nullopt;
#endif
}

// On Linux, only this port's /sys information is read. Elsewhere the whole Qt list is rebuilt and
// the name must match an entry exactly; no match gives an empty description.
QString describePort(const QString& port, int langIndex) {
#ifdef Q_OS_LINUX
    return adapterDescription(adapterOf(*currentSystem(), portDevicePath(port)), langIndex);
#else
    for (const SerialPortEntry& entry : portsOfQt())
        if (entry.port == port) return adapterDescription(entry.adapter, langIndex);
    return {};
#endif
}

// The serial settings are read, the flag is added and the settings are written back, so the
// driver's other flags are kept. The first ioctl that fails reports errno through the refused
// lambda. Other systems return the default NotAsked state.
LowLatency requestLowLatency(int fd) {
#ifdef Q_OS_LINUX
    const auto refused = [] {
        return LowLatency{LowLatency::State::Refused, QString::fromLocal8Bit(std::strerror(errno)),
                          errno};
    };
    serial_struct settings{};
    if (::ioctl(fd, TIOCGSERIAL, &settings) != 0) return refused();
    settings.flags |= ASYNC_LOW_LATENCY;
    if (::ioctl(fd, TIOCSSERIAL, &settings) != 0) return refused();
    return {LowLatency::State::On, {}, 0};
#else
    Q_UNUSED(fd);
    return {};
#endif
}

} // namespace zelk7m
