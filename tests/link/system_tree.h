// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A system laid out as a folder tree, for the cable check: the device
// information of serial adapters (/sys), the process table (/proc), the user
// and groups databases and the udev rules, as Linux shows them.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace zelk7m::test {

class SystemTree {
  public:
    // The user the tree stands for: never the owner of the tree's files.
    static constexpr uint kUid = 4242;
    static constexpr const char* kUser = "ann";

    QString root() const { return dir_.path(); }
    QString host(const QString& path) const { return dir_.path() + path; }

    void file(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(host(path)).path());
        QFile f(host(path));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
    }
    void link(const QString& path, const QString& target) {
        QDir().mkpath(QFileInfo(host(path)).path());
        QFile::remove(host(path));
        const int made = ::symlink(QFile::encodeName(target).constData(),
                                   QFile::encodeName(host(path)).constData());
        EXPECT_EQ(made, 0) << path.toStdString();
    }
    void folder(const QString& path) { QDir().mkpath(host(path)); }
    void remove(const QString& path) {
        const QFileInfo info(host(path));
        if (info.isDir() && !info.isSymLink())
            QDir(host(path)).removeRecursively();
        else
            QFile::remove(host(path));
    }

    // The user, the groups of this login and the groups database. The
    // device nodes belong to `deviceGroup()`, named "dialout".
    void user(bool inDialout, bool dialoutInThisLogin) {
        QByteArray groups = "100";
        if (dialoutInThisLogin) groups += " " + QByteArray::number(deviceGroup());
        file(QStringLiteral("/proc/self/status"),
             "Name:\tzelk7m\nUid:\t4242\t4242\t4242\t4242\nGid:\t100\t100\t100\t100\nGroups:\t" +
                 groups + "\n");
        file(QStringLiteral("/etc/passwd"),
             "root:x:0:0:root:/root:/bin/bash\nann:x:4242:100:Ann:/home/ann:/bin/bash\n");
        file(QStringLiteral("/etc/group"),
             "root:x:0:\nusers:x:100:\ndialout:x:" + QByteArray::number(deviceGroup()) + ":" +
                 (inDialout ? "bob,ann" : "bob") + "\n");
    }
    // The group the tree's files belong to (never root's: as root the
    // device node is given the group 20).
    uint deviceGroup() const { return ::getgid() == 0 ? 20 : uint(::getgid()); }

    // A device node with its permission bits, in the device group.
    void deviceNode(const QString& path, uint mode = 0660) {
        file(path, {});
        const QByteArray local = QFile::encodeName(host(path));
        if (::getgid() == 0) [[maybe_unused]]
            int r = ::chown(local.constData(), 0, 20);
        ::chmod(local.constData(), mode);
    }

    // A USB serial adapter on port `name`, as Linux shows it: the USB device
    // folder with its ids, the interface, the port folder with its driver (and
    // the latency timer of FTDI adapters), the tty class entry and the node.
    struct Usb {
        QString name = QStringLiteral("ttyUSB0");
        QString usbDevice = QStringLiteral("1-2");
        QByteArray vendor = "1a86";
        QByteArray product = "7523";
        QByteArray manufacturer;
        QByteArray productName = "USB Serial";
        QString driver = QStringLiteral("ch341-uart");
        QByteArray latency; // empty: no latency timer
        QByteArray numbers = "188:0";
        bool modemClass = false; // a ttyACM port of a modem-class device
    };
    void usbAdapter(const Usb& u) {
        const QString usb =
            QStringLiteral("/sys/devices/pci0000:00/0000:00:14.0/usb1/") + u.usbDevice;
        const QString iface = usb + u'/' + u.usbDevice + QStringLiteral(":1.0");
        file(usb + QStringLiteral("/idVendor"), u.vendor + "\n");
        file(usb + QStringLiteral("/idProduct"), u.product + "\n");
        if (!u.manufacturer.isEmpty())
            file(usb + QStringLiteral("/manufacturer"), u.manufacturer + "\n");
        if (!u.productName.isEmpty()) file(usb + QStringLiteral("/product"), u.productName + "\n");
        const QString port = u.modemClass ? iface : iface + u'/' + u.name;
        const QString classEntry = port + QStringLiteral("/tty/") + u.name;
        folder(QStringLiteral("/sys/bus/usb-serial/drivers/") + u.driver);
        link(port + QStringLiteral("/driver"),
             QStringLiteral("../../../../../../../bus/usb-serial/drivers/") + u.driver);
        if (!u.latency.isEmpty()) file(port + QStringLiteral("/latency_timer"), u.latency + "\n");
        file(classEntry + QStringLiteral("/dev"), u.numbers + "\n");
        link(classEntry + QStringLiteral("/device"),
             u.modemClass ? QStringLiteral("../../../") + u.usbDevice + QStringLiteral(":1.0")
                          : QStringLiteral("../../../") + u.name);
        link(QStringLiteral("/sys/class/tty/") + u.name,
             QStringLiteral("../..") + classEntry.mid(4));
        link(QStringLiteral("/sys/bus/usb/devices/") + u.usbDevice,
             QStringLiteral("../../..") + usb.mid(4));
        deviceNode(QStringLiteral("/dev/") + u.name);
    }
    // A built-in serial port with its chip type (0: no chip answered there).
    void builtInPort(const QString& name, const QByteArray& type) {
        const QString device = QStringLiteral("/sys/devices/platform/serial8250");
        const QString classEntry = device + QStringLiteral("/tty/") + name;
        folder(QStringLiteral("/sys/bus/platform/drivers/serial8250"));
        link(device + QStringLiteral("/driver"),
             QStringLiteral("../../../bus/platform/drivers/serial8250"));
        file(classEntry + QStringLiteral("/type"), type + "\n");
        link(classEntry + QStringLiteral("/device"), QStringLiteral("../../../serial8250"));
        link(QStringLiteral("/sys/class/tty/") + name, QStringLiteral("../..") + classEntry.mid(4));
        deviceNode(QStringLiteral("/dev/") + name);
    }
    // A virtual console: a tty class entry without hardware.
    void console(const QString& name) {
        const QString entry = QStringLiteral("/sys/devices/virtual/tty/") + name;
        file(entry + QStringLiteral("/dev"), "4:1\n");
        link(QStringLiteral("/sys/class/tty/") + name, QStringLiteral("../..") + entry.mid(4));
        deviceNode(QStringLiteral("/dev/") + name);
    }

    // A process of the process table holding the devices given open (and
    // /dev/null); another user's process shows no open files.
    void process(int pid, const QByteArray& name, const QStringList& devices = {},
                 bool filesSeen = true) {
        const QString folder = QStringLiteral("/proc/%1").arg(pid);
        file(folder + QStringLiteral("/comm"), name + "\n");
        if (!filesSeen) return;
        link(folder + QStringLiteral("/fd/0"), QStringLiteral("/dev/null"));
        int fd = 3;
        for (const QString& device : devices)
            link(folder + QStringLiteral("/fd/%1").arg(fd++), device);
    }

  private:
    QTemporaryDir dir_;
};

} // namespace zelk7m::test
