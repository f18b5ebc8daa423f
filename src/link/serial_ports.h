// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "system_view.h"

#include <QList>
#include <QString>

namespace zelk7m {

// The adapter behind a serial port, as the system's device information
// tells it.
struct PortAdapter {
    enum class Kind {
        Unknown,        // the system tells nothing about the port
        UsbSerial,      // a USB serial adapter (a programming cable, usually)
        BuiltIn,        // a serial port of the computer itself
        PseudoTerminal, // a terminal another program serves (a virtual radio)
        NoHardware,     // a console or virtual terminal
        NotSerial,      // no terminal at all (/dev/null, a file, a folder)
    };
    Kind kind = Kind::Unknown;
    QString name;         // the port's name in the system ("ttyUSB0")
    QString driver;       // the port's kernel driver ("ch341-uart"), as shown; empty when unknown
    QString vendorId;     // four hex digits, lower case ("1a86"); empty when unknown
    QString productId;    // ("7523")
    QString oddIds;       // the ids as the system gave them, when they are no USB ids
    QString manufacturer; // as the adapter names itself
    QString product;
    QString chip;          // "CH340", "PL2303", "CP210x", "FTDI" for a usual cable chip
    QString portFolder;    // the port's device folder under /sys
    QString usbFolder;     // the USB device's folder under /sys
    QString deviceNumbers; // "188:0", the device's major and minor number

    bool idsKnown() const { return !vendorId.isEmpty() && !productId.isEmpty(); }
    bool knownCableChip() const { return !chip.isEmpty(); }
};

// A port of the system's list with its adapter.
struct SerialPortEntry {
    QString port; // "/dev/ttyUSB0" ("COM3" on Windows)
    PortAdapter adapter;
};

// The chip of a usual programming cable by its USB ids, or by its driver
// when the ids are a maker's own: "CH340" for 1a86:7523 or ch341-uart.
QString cableChipOf(const QString& vendorId, const QString& productId, const QString& driver);
// Four hex digits in lower case, or nothing for anything else ("1A86" -> "1a86").
QString usbIdOf(const QString& text);

// The device path a port's name stands for, as the serial port's open takes
// it: a name ("ttyUSB0") is a device of /dev ("/dev/ttyUSB0"); a path
// ("/dev/pts/3", "./vr0", "../vr0") is that path, a relative one taken from
// the current folder. Elsewhere than on Unix the name stays ("COM3").
QString portDevicePath(const QString& port);
// The name of the lock file the serial port's open takes for the port, as
// it is given to the open: its path without "/dev/", each "/" as "_"
// ("LCK..ttyUSB0", "LCK..pts_5", "LCK.._tmp_vr0").
QString portLockFileName(const QString& port);

// What the device information says about the port (a device path such as
// "/dev/ttyUSB0", or a link to one such as "/dev/serial/by-id/...").
PortAdapter adapterOf(const SystemView& system, const QString& port);
// The serial ports the system shows: ports with hardware behind them, and
// no built-in port the system knows to have no serial chip. Ports on a
// usual programming-cable chip come first, the rest after them, each in
// name order ("ttyS2" before "ttyS10").
QList<SerialPortEntry> serialPortsIn(const SystemView& system);
// The ports of the running system (or of ZELK7M_SYSTEM_ROOT), as above.
QList<SerialPortEntry> listSerialPortEntries();

// The adapter in a few words for the port lists, in the language given:
// "CH340 USB serial (1a86:7523)", "built-in serial port (serial8250)";
// empty when nothing is known.
QString adapterDescription(const PortAdapter& adapter, int langIndex);
// "/dev/ttyUSB0 — CH340 USB serial (1a86:7523)", or the port alone; a
// port's path as shownOutsideText shows it.
QString portWithAdapter(const QString& port, const QString& description);
// The description of one port of the running system.
QString describePort(const QString& port, int langIndex);
// Whether the port's device exists on the running system (or in
// ZELK7M_SYSTEM_ROOT); nothing where the system's files cannot tell (Windows).
std::optional<bool> portPresent(const QString& port);

// Whether the serial driver took the low-latency mode when the port opened.
struct LowLatency {
    enum class State { NotAsked, On, Refused };
    State state = State::NotAsked;
    QString reason;    // the system's words when refused
    int errorCode = 0; // the system's error number when refused (errno)
};
// Asks the serial driver of an open port for low-latency mode (on Linux an
// unprivileged request; the FTDI driver then sets its latency timer to
// 1 ms). A driver that refuses (a pseudo-terminal: "Inappropriate ioctl for
// device") leaves the port as it was.
LowLatency requestLowLatency(int fd);

} // namespace zelk7m
