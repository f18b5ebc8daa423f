// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link_host.h"
#include "serial_ports.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSerialPort>
#include <QTimer>

#include <functional>

namespace zelk7m {

class CloneEngine;

// The clone engine's port and reply timer on a real serial port. Bytes that
// arrive are gathered until the expected reply length is waiting, then
// handed to the engine with everything that waits.
//
// Every transfer starts on a quiet line: after the port opens, whatever
// arrives (the rest of a reply the radio was sending when an earlier
// transfer stopped, a probed device's chatter) is discarded until nothing
// has arrived for the time of the longest reply. A message sent meanwhile
// waits, and so does its reply timer.
class SerialLink : public QObject, public LinkIo {
    Q_OBJECT
  public:
    // A 64-byte block with its 4-byte header at 9600 baud, 10 bits a byte.
    static constexpr int kQuietLineMs = (68 * 10 * 1000 + 9599) / 9600;
    // A line that never falls quiet is waited for no longer than this.
    static constexpr int kQuietLineLimitMs = 2000;

    explicit SerialLink(QObject* parent = nullptr);
    ~SerialLink() override;

    // Where complete replies and reply timeouts go; setEngine wires both to
    // an engine.
    std::function<void(QByteArrayView)> onReply;
    std::function<void()> onReplyTimeout;
    void setEngine(CloneEngine* engine);
    // Where the port search finds its ports; the system's list when unset.
    std::function<QStringList()> portLister;

    bool openPort(const PortSettings& settings, QString* reason) override;
    void closePort() override;
    bool isPortOpen() const override;
    void send(QByteArrayView bytes, int replyLength) override;
    void startReplyTimer() override;
    void stopReplyTimer() override;
    QStringList listPorts() override;
    // What the serial driver did with the low-latency request of the last open.
    LowLatency lowLatency() const { return lowLatency_; }

    // Bytes exchanged since the last reset, for the wire time of a transfer.
    qint64 bytesSent = 0;
    qint64 bytesReceived = 0;
    // Bytes thrown away while the line settled after an open.
    qint64 bytesDiscarded = 0;

  private:
    void onReadyRead();
    void onTimeout();
    void onLineQuiet();
    void write(QByteArrayView bytes);

    QSerialPort port_;
    QTimer timer_;
    QByteArray input_;
    int expected_ = 1;
    LowLatency lowLatency_;

    QTimer quietTimer_;
    QElapsedTimer settlingFor_;
    bool settling_ = false;
    QByteArray heldMessage_;
    bool replyTimerHeld_ = false;
};

// The serial ports the system lists, those on a usual programming-cable chip
// first: "COM3" on Windows, the device path ("/dev/ttyUSB0") elsewhere.
QStringList listSerialPorts();
// The lock file the serial port's open takes for the port on this system
// ("/var/lock/LCK..ttyUSB0"); empty where there is none.
QString serialLockFilePath(const QString& port);
// Why a port could not be opened, in plain words (a permission error names
// the group that owns the device).
QString portOpenFailure(const QString& port, QSerialPort::SerialPortError error,
                        const QString& systemText);

} // namespace zelk7m
