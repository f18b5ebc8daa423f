// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio_protocol.h"

#include <QObject>
#include <QString>

#include <deque>
#include <memory>

class QSocketNotifier;

namespace zelk7m::sim {

// A radio on a pseudo-terminal: the program opens the terminal's path as its
// serial port and the radio answers the clone protocol from its memory.
// With pacing, bytes take their real time on a 9600-baud line in both
// directions (10 bits a byte, 1.0417 ms). When the program closes the port,
// a reply still on its way is dropped, as a closed port loses it: the next
// program to open the port finds a quiet line.
class VirtualRadio : public QObject {
    Q_OBJECT
  public:
    explicit VirtualRadio(RadioOptions options = {}, QObject* parent = nullptr);
    ~VirtualRadio() override;

    // Opens the pseudo-terminal; false with `error` set when it cannot.
    bool start(QString* error = nullptr);
    QString portPath() const { return path_; }

    // Switching pacing off drops a reply still being paced out.
    void setPaced(bool paced);
    RadioProtocol& protocol() { return protocol_; }

    // The port settings the program gave the terminal (stop bits, handshaking).
    int stopBits() const;
    int handshaking() const;

    static constexpr qint64 kByteNs = 10'000'000'000 / 9600;

  signals:
    // A transfer ended with "E"; `written` when blocks were written to the radio.
    void transferEnded(bool written);

  private:
    void onMasterReadable();
    void onTimer();
    void onPortEvents();
    void dropQueuedReply();
    void process(const QByteArray& bytes);
    void queueReply(const QByteArray& reply);
    void flushDue();
    void armTimer();
    void writeToMaster(const QByteArray& bytes);

    RadioProtocol protocol_;
    bool paced_ = false;
    int master_ = -1;
    int slave_ = -1;
    int timerFd_ = -1;
    int watchFd_ = -1; // inotify: the program opening and closing the terminal
    QString path_;
    std::unique_ptr<QSocketNotifier> readNotifier_;
    std::unique_ptr<QSocketNotifier> timerNotifier_;
    std::unique_ptr<QSocketNotifier> watchNotifier_;
    QByteArray unsent_; // what the terminal did not take yet

    struct Timed {
        qint64 at;
        QByteArray bytes;
    };
    std::deque<Timed> outgoing_; // replies, released byte by byte at their wire time
    qint64 rxBusyUntil_ = 0;
    qint64 txBusyUntil_ = 0;
    int writtenAtStart_ = 0;
};

// The 7168 bytes of a radio fresh from the dealer: a full channel list in
// the band and factory information.
QByteArray demoRadioMemory(int band);

// The band a radio memory holds in its copy of the identification (0x0A56),
// or -1 when that byte names no band.
int radioMemoryBand(const QByteArray& memory);
// Makes the radio information area tell `band`; an area without factory
// information (all zero, as in a data file or a read's image) gets the
// dealer's information of the demo radio.
void completeFactoryInformation(QByteArray& memory, int band);

// Loads a radio memory from a 7168-byte image or an 11185-byte data file.
bool loadRadioMemory(const QString& path, QByteArray& memory, QString* error);
// Saves the first 7168 bytes as an image, or as a data file for ".dat" paths.
bool saveRadioMemory(const QString& path, const QByteArray& memory, QString* error);

} // namespace zelk7m::sim
