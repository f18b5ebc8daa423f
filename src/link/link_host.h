// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

namespace zelk7m {

// How the program reaches the radio: a serial port by name ("COM3",
// "/dev/ttyUSB0", a pseudo-terminal path), its handshaking (0 None,
// 1 XOnXOff, 2 RTS, 3 RTSXOnXOff) and stop bits (1 or 2). Always 9600 baud,
// 8 data bits, no parity.
struct PortSettings {
    QString port;
    int handshaking = 0;
    int stopBits = 1;
    bool operator==(const PortSettings&) const = default;
};

// Kind of clone transfer.
enum class CloneOp { None = 0, Read = 1, Write = 2, RadioInfo = 3, PortSearch = 9 };

// The port and the reply timer, as the clone engine uses them. The Qt adapter
// drives a QSerialPort and a QTimer; tests drive a scripted radio.
class LinkIo {
  public:
    virtual ~LinkIo() = default;
    // Opens with the settings; on failure `reason` gets the system's words.
    virtual bool openPort(const PortSettings& settings, QString* reason) = 0;
    virtual void closePort() = 0;
    virtual bool isPortOpen() const = 0;
    // Clears both buffers, then sends. The reply is handed to the engine once
    // at least `replyLength` bytes are waiting, with everything that waits.
    virtual void send(QByteArrayView bytes, int replyLength) = 0;
    virtual void startReplyTimer() = 0; // 300 ms, single shot
    virtual void stopReplyTimer() = 0;
    virtual QStringList listPorts() = 0;
};

// What a transfer tells the user.
struct LinkNotice {
    enum Kind {
        CannotOpenPort, // detail: the system's reason
        ModelTypeWrong, // pc, radio: model codes
        VersionWrong,   // pc, radio: versions
        BandDifferent,  // a write to a radio of another band
        PasswordFailure,
        CheckConnection, // radio information read: OK only, then failure
    };
    Kind kind;
    QString pc;
    QString radio;
    QString detail;
};

// The user's side of a transfer: questions, messages, progress. The GUI shows
// dialogs; the command line asks on the terminal; tests answer from a script.
class LinkPrompts {
  public:
    virtual ~LinkPrompts() = default;
    // "Check Connection. Retry or Cancel?": true for OK (retry).
    virtual bool askRetry() = 0;
    // The password dialog, showing the current entry; nothing when cancelled.
    virtual std::optional<QString> askPassword(const QString& current) = 0;
    virtual void notify(const LinkNotice& notice) = 0;
    virtual void progress(int percent) = 0;
    // The port search runs (the progress window shows the search message) or ended.
    virtual void searching(bool on) = 0;
    // The port search sends its Open with these settings now.
    virtual void searchTrying(const PortSettings&) {}
    // The port search found a radio (or a candidate): store these settings.
    virtual void portSettingsFound(const PortSettings& settings) = 0;
    virtual void transferEnded(CloneOp op, bool success) = 0;
};

// The English text of a notice, as the radio's program words it.
QString englishText(const LinkNotice& notice);

} // namespace zelk7m
