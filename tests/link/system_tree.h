// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A system laid out as a folder tree, for the cable check: the device
// information of serial adapters (/sys), the process table (/proc), the user
// and groups databases and the udev rules, as Linux shows them.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <list>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace zelk7m::test {

// A FIFO whose other end a thread opens and closes again for every reader,
// so that a reader who opens it gets an empty file instead of waiting for
// ever: a test of code that must never open a FIFO fails instead of hanging.
// The thread reaches the FIFO through a descriptor of its own, so that it
// ends even when the code under test removed the FIFO.
class ReleasedFifo {
  public:
    explicit ReleasedFifo(const QString& path) {
        const QByteArray local = QFile::encodeName(path);
        EXPECT_EQ(::mkfifo(local.constData(), 0644), 0) << local.constData();
        inode_ = ::open(local.constData(), O_PATH | O_CLOEXEC);
        EXPECT_GE(inode_, 0) << local.constData();
        if (inode_ < 0) return;
        reopen_ = "/proc/self/fd/" + QByteArray::number(inode_);
        writer_ = std::thread([this] {
            while (!stop_) {
                const int fd = ::open(reopen_.constData(), O_WRONLY | O_CLOEXEC);
                if (fd < 0) return;
                ::close(fd);
            }
        });
    }
    ~ReleasedFifo() {
        if (inode_ < 0) return;
        stop_ = true;
        // A reader of our own lets the writer's last open return.
        const int reader = ::open(reopen_.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        writer_.join();
        if (reader >= 0) ::close(reader);
        ::close(inode_);
    }
    ReleasedFifo(const ReleasedFifo&) = delete;
    ReleasedFifo& operator=(const ReleasedFifo&) = delete;

  private:
    int inode_ = -1;
    QByteArray reopen_;
    std::atomic<bool> stop_{false};
    std::thread writer_;
};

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
    // A FIFO where a file is expected (a lock file another user planted).
    void fifo(const QString& path) {
        QDir().mkpath(QFileInfo(host(path)).path());
        remove(path);
        fifos_.emplace_back(host(path));
    }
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
    std::list<ReleasedFifo> fifos_; // ended before the tree goes
};

} // namespace zelk7m::test
