// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>

namespace zelk7m::sim {

// What the virtual radio is and how it misbehaves.
struct RadioOptions {
    QByteArray modelCode = "VM517";
    int band = 3;
    QByteArray version = "V300";
    QByteArray password;               // up to 4 characters; empty: none
    std::array<quint8, 16> testData{}; // at radio address 0x1C10

    int answerOpenAt = 1;        // acknowledge only the Nth "PROGRAM"
    int silentAfterBlocks = -1;  // stop answering after K block requests or data blocks
    int silentAfterReplies = -1; // stop answering after K replies of any kind
    int malformedBlock = -1;     // the Kth block reply is one byte short (once)
    int wrongAddressBlock = -1;  // the Kth block reply names the next address (once)
    int trailingBytes = 0;       // extra bytes after every reply
    bool neverAckEnd = false;
    // A failing memory cell: the byte written to this address is stored with
    // its lowest bit flipped (-1: none).
    int corruptWriteAddress = -1;

    // Answer only while the port is set so (the port search tests).
    int onlyStopBits = 0;     // 0: any
    int onlyHandshaking = -1; // -1: any
    // For a scripted link that reports the program's handshaking setting.
    bool acceptsPort(int stopBits, int handshaking) const {
        return (onlyStopBits == 0 || onlyStopBits == stopBits) &&
               (onlyHandshaking < 0 || onlyHandshaking == handshaking);
    }
    // For a real line, which shows only whether RTS/CTS is on: the program
    // never puts XON/XOFF on the line, so handshaking 1 looks like 0 and 3
    // like 2.
    bool acceptsLine(int stopBits, bool rtsCts) const {
        return (onlyStopBits == 0 || onlyStopBits == stopBits) &&
               (onlyHandshaking < 0 || (onlyHandshaking >= 2) == rtsCts);
    }
};

// Puts a programming password of up to 4 characters into a radio memory
// (0x1A4C-0x1A4F, 0xFF after its end; all 0xFF: no password).
void setRadioPassword(QByteArray& memory, QByteArrayView password);

// The radio's side of the clone protocol over a memory of 8 KiB (the radio
// image at 0x0000-0x1BFF and the test data at 0x1C10). Feed it what the
// program sends; it returns what the radio answers.
class RadioProtocol {
  public:
    static constexpr int kMemorySize = 0x2000;

    explicit RadioProtocol(RadioOptions chosen = {});

    QByteArray feed(QByteArrayView bytes);
    void reset(); // forget a half-received command (cable pulled)

    QByteArray memory;
    RadioOptions options;

    int openAttempts = 0;
    int blocksServed = 0; // block requests and data blocks answered
    int repliesSent = 0;
    int blocksWritten = 0;
    bool inProgramMode = false;
    bool endReceived = false;
    QByteArray identification() const;

  private:
    QByteArray answer(QByteArray reply);
    QByteArray blockReply(int address, int length);
    bool silent() const;

    QByteArray input_;
};

} // namespace zelk7m::sim
