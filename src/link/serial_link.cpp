// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial_link.h"

#include "clone_engine.h"

#include "lang/texts.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zelk7m {

SerialLink::SerialLink(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(CloneEngine::kReplyTimeoutMs);
    connect(&timer_, &QTimer::timeout, this, &SerialLink::onTimeout);
    quietTimer_.setSingleShot(true);
    quietTimer_.setTimerType(Qt::PreciseTimer);
    quietTimer_.setInterval(kQuietLineMs);
    connect(&quietTimer_, &QTimer::timeout, this, &SerialLink::onLineQuiet);
    connect(&port_, &QSerialPort::readyRead, this, &SerialLink::onReadyRead);
}

SerialLink::~SerialLink() {
    closePort();
}

void SerialLink::setEngine(CloneEngine* engine) {
    onReply = [engine](QByteArrayView reply) { engine->onReceive(reply); };
    onReplyTimeout = [engine] { engine->onReplyTimeout(); };
}

QString portOpenFailure(const QString& port, QSerialPort::SerialPortError error,
                        const QString& systemText) {
#ifdef Q_OS_UNIX
    if (error == QSerialPort::PermissionError) {
        const QByteArray path = QFile::encodeName(port);
        struct stat info {};
        const bool exists = ::stat(path.constData(), &info) == 0;
        // Qt reports a port that another program holds (its lock file, or
        // the terminal's exclusive mode) as a permission error too: when
        // this user may open the device, that is what stopped it.
        if (exists && ::faccessat(AT_FDCWD, path.constData(), R_OK | W_OK, AT_EACCESS) == 0)
            return txt(T::PortInUse).arg(port);
        QString text = QStringLiteral("%1: %2").arg(port, systemText);
        // Joining a group helps only when the device has one other than root's.
        const ::group* owner = exists && info.st_gid != 0 ? ::getgrgid(info.st_gid) : nullptr;
        if (owner)
            text += u'\n' + txt(T::PortJoinGroup)
                                .arg(shownOutsideText(QString::fromLocal8Bit(owner->gr_name),
                                                      kShownNameChars));
        return text;
    }
#else
    Q_UNUSED(error);
#endif
    return QStringLiteral("%1: %2").arg(port, systemText);
}

QString serialLockFilePath(const QString& port) {
#ifdef Q_OS_UNIX
    // The folders the serial port's open tries, in its order: it takes the
    // first one this user may read and write.
    static const char* const kLockFolders[] = {
        "/var/lock", "/etc/locks", "/var/spool/locks",  "/var/spool/uucp",
        "/tmp",      "/var/tmp",   "/var/lock/lockdev", "/run/lock",
    };
    for (const char* folder : kLockFolders) {
        const QFileInfo info(QString::fromLatin1(folder));
        if (info.isReadable() && info.isWritable())
            return QString::fromLatin1(folder) + u'/' + portLockFileName(port);
    }
#else
    Q_UNUSED(port);
#endif
    return {};
}

namespace {
// What stops the port from being opened before the open is tried: its lock
// file when that is no regular file. The serial port's open reads an
// existing lock file to see whether its holder still runs; a FIFO there
// (anyone may make one in the shared lock folder) would make it wait for
// ever, past every signal but SIGKILL.
std::optional<QString> lockFileStops(const QString& port) {
#ifdef Q_OS_UNIX
    const QString lock = serialLockFilePath(port);
    struct stat info {};
    if (!lock.isEmpty() && ::lstat(QFile::encodeName(lock).constData(), &info) == 0 &&
        !S_ISREG(info.st_mode))
        return txt(T::PortLockNotRegular).arg(shownOutsideText(port, kShownPathChars), lock);
#else
    Q_UNUSED(port);
#endif
    return std::nullopt;
}
} // namespace

bool SerialLink::openPort(const PortSettings& settings, QString* reason) {
    closePort();
    lowLatency_ = {};
    if (const std::optional<QString> stop = lockFileStops(settings.port)) {
        if (reason) *reason = *stop;
        return false;
    }
    port_.setPortName(settings.port);
    port_.setBaudRate(QSerialPort::Baud9600);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(settings.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    // Handshaking 2 and 3 use RTS/CTS. XON/XOFF (1 and 3) is never put on
    // the line: the clone protocol is binary, and the terminal would take
    // every 0x11 and 0x13 out of the radio's replies.
    port_.setFlowControl(settings.handshaking >= 2 ? QSerialPort::HardwareControl
                                                   : QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
        if (reason) *reason = portOpenFailure(settings.port, port_.error(), port_.errorString());
        return false;
    }
    input_.clear();
    // Replies pass the adapter at once instead of waiting for its latency
    // timer; a driver that refuses keeps the port as it is.
#ifdef Q_OS_LINUX
    lowLatency_ = requestLowLatency(port_.handle());
#endif
    settling_ = true;
    settlingFor_.start();
    quietTimer_.start();
    return true;
}

void SerialLink::closePort() {
    if (port_.isOpen()) port_.close();
    input_.clear();
    settling_ = false;
    quietTimer_.stop();
    heldMessage_.clear();
    replyTimerHeld_ = false;
}

bool SerialLink::isPortOpen() const {
    return port_.isOpen();
}

void SerialLink::send(QByteArrayView bytes, int replyLength) {
    expected_ = replyLength;
    input_.clear();
    if (!port_.isOpen()) return;
    if (settling_) {
        heldMessage_ = bytes.toByteArray();
        return;
    }
    write(bytes);
}

void SerialLink::write(QByteArrayView bytes) {
    port_.clear(QSerialPort::AllDirections);
    port_.write(bytes.data(), bytes.size());
    bytesSent += bytes.size();
}

// While the line settles the reply timer waits for its message to go out.
void SerialLink::startReplyTimer() {
    if (settling_)
        replyTimerHeld_ = true;
    else
        timer_.start();
}
void SerialLink::stopReplyTimer() {
    replyTimerHeld_ = false;
    timer_.stop();
}
QStringList SerialLink::listPorts() {
    return portLister ? portLister() : listSerialPorts();
}

void SerialLink::onReadyRead() {
    const QByteArray chunk = port_.readAll();
    if (settling_) {
        bytesDiscarded += chunk.size();
        if (settlingFor_.elapsed() < kQuietLineLimitMs) quietTimer_.start();
        return;
    }
    bytesReceived += chunk.size();
    input_ += chunk;
    if (input_.size() < expected_ || !onReply) return;
    const QByteArray reply = std::exchange(input_, {});
    onReply(reply);
}

void SerialLink::onTimeout() {
    if (onReplyTimeout) onReplyTimeout();
}

void SerialLink::onLineQuiet() {
    if (!port_.isOpen()) return;
    // Bytes that came while this timer was due are noise too: onReadyRead
    // throws them away and waits on (unless the line has had its time).
    if (port_.waitForReadyRead(0) && quietTimer_.isActive()) return;
    settling_ = false;
    bytesDiscarded += port_.readAll().size();
    if (!heldMessage_.isEmpty()) write(std::exchange(heldMessage_, {}));
    if (std::exchange(replyTimerHeld_, false)) timer_.start();
}

QStringList listSerialPorts() {
    QStringList ports;
    for (const SerialPortEntry& entry : listSerialPortEntries())
        ports << entry.port;
    return ports;
}

} // namespace zelk7m
