#include "serial_link.h"

#include "clone_engine.h"

#include <QFileInfo>
#include <QSerialPortInfo>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <sys/stat.h>
#endif

namespace zelk7m {

SerialLink::SerialLink(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(CloneEngine::ReplyTimeoutMs);
    connect(&timer_, &QTimer::timeout, this, &SerialLink::onTimeout);
    connect(&port_, &QSerialPort::readyRead, this, &SerialLink::onReadyRead);
}

SerialLink::~SerialLink() {
    closePort();
}

void SerialLink::setEngine(CloneEngine* engine) {
    onReply = [engine](QByteArrayView reply) { engine->OnReceive(reply); };
    onReplyTimeout = [engine] { engine->OnReplyTimeout(); };
}

QString PortOpenFailure(const QString& port, QSerialPort::SerialPortError error,
                        const QString& systemText) {
    QString text = QStringLiteral("%1: %2").arg(port, systemText);
#ifdef Q_OS_UNIX
    if (error == QSerialPort::PermissionError) {
        struct stat info {};
        QString group = QStringLiteral("dialout");
        if (::stat(QFile::encodeName(port).constData(), &info) == 0)
            if (const ::group* g = ::getgrgid(info.st_gid))
                group = QString::fromLocal8Bit(g->gr_name);
        text +=
            QStringLiteral("\nTo use this port your user must be in the group \"%1\" that owns the "
                           "device (sudo usermod -aG %1 $USER, then log in again).")
                .arg(group);
    }
#else
    Q_UNUSED(error);
#endif
    return text;
}

bool SerialLink::openPort(const PortSettings& settings, QString* reason) {
    closePort();
    port_.setPortName(settings.Port);
    port_.setBaudRate(QSerialPort::Baud9600);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(settings.StopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    // Handshaking 2 and 3 use RTS/CTS. XON/XOFF (1 and 3) is never put on
    // the line: the clone protocol is binary, and the terminal would take
    // every 0x11 and 0x13 out of the radio's replies.
    port_.setFlowControl(settings.Handshaking >= 2 ? QSerialPort::HardwareControl
                                                   : QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
        if (reason) *reason = PortOpenFailure(settings.Port, port_.error(), port_.errorString());
        return false;
    }
    input_.clear();
    return true;
}

void SerialLink::closePort() {
    if (port_.isOpen()) port_.close();
    input_.clear();
}

bool SerialLink::isPortOpen() const {
    return port_.isOpen();
}

void SerialLink::send(QByteArrayView bytes, int replyLength) {
    expected_ = replyLength;
    input_.clear();
    if (!port_.isOpen()) return;
    port_.clear(QSerialPort::AllDirections);
    port_.write(bytes.data(), bytes.size());
    bytesSent += bytes.size();
}

void SerialLink::startReplyTimer() {
    timer_.start();
}
void SerialLink::stopReplyTimer() {
    timer_.stop();
}
QStringList SerialLink::listPorts() {
    return portLister ? portLister() : ListSerialPorts();
}

void SerialLink::onReadyRead() {
    const QByteArray chunk = port_.readAll();
    bytesReceived += chunk.size();
    input_ += chunk;
    if (input_.size() < expected_ || !onReply) return;
    const QByteArray reply = std::exchange(input_, {});
    onReply(reply);
}

void SerialLink::onTimeout() {
    if (onReplyTimeout) onReplyTimeout();
}

QStringList ListSerialPorts() {
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
#ifdef Q_OS_WIN
        ports << info.portName();
#else
        ports << info.systemLocation();
#endif
    }
    return ports;
}

} // namespace zelk7m
