// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>

namespace zelk7m::sim {

// What the virtual radio is and how it misbehaves.
struct RadioOptions {
    QByteArray ModelCode = "VM517";
    int Band = 3;
    QByteArray Version = "V300";
    QByteArray Password;               // up to 4 characters; empty: none
    std::array<quint8, 16> TestData{}; // at radio address 0x1C10

    int AnswerOpenAt = 1;        // acknowledge only the Nth "PROGRAM"
    int SilentAfterBlocks = -1;  // stop answering after K block requests or data blocks
    int SilentAfterReplies = -1; // stop answering after K replies of any kind
    int MalformedBlock = -1;     // the Kth block reply is one byte short (once)
    int WrongAddressBlock = -1;  // the Kth block reply names the next address (once)
    int TrailingBytes = 0;       // extra bytes after every reply
    bool NeverAckEnd = false;
    // A failing memory cell: the byte written to this address is stored with
    // its lowest bit flipped (-1: none).
    int CorruptWriteAddress = -1;

    // Answer only while the port is set so (the port search tests).
    int OnlyStopBits = 0;     // 0: any
    int OnlyHandshaking = -1; // -1: any
    // For a scripted link that reports the program's handshaking setting.
    bool acceptsPort(int stopBits, int handshaking) const {
        return (OnlyStopBits == 0 || OnlyStopBits == stopBits) &&
               (OnlyHandshaking < 0 || OnlyHandshaking == handshaking);
    }
    // For a real line, which shows only whether RTS/CTS is on: the program
    // never puts XON/XOFF on the line, so handshaking 1 looks like 0 and 3
    // like 2.
    bool acceptsLine(int stopBits, bool rtsCts) const {
        return (OnlyStopBits == 0 || OnlyStopBits == stopBits) &&
               (OnlyHandshaking < 0 || (OnlyHandshaking >= 2) == rtsCts);
    }
};

// Puts a programming password of up to 4 characters into a radio memory
// (0x1A4C-0x1A4F, 0xFF after its end; all 0xFF: no password).
void SetRadioPassword(QByteArray& memory, QByteArrayView password);

// The radio's side of the clone protocol over a memory of 8 KiB (the radio
// image at 0x0000-0x1BFF and the test data at 0x1C10). Feed it what the
// program sends; it returns what the radio answers.
class RadioProtocol {
  public:
    static constexpr int MemorySize = 0x2000;

    explicit RadioProtocol(RadioOptions options = {});

    QByteArray feed(QByteArrayView bytes);
    void reset(); // forget a half-received command (cable pulled)

    QByteArray Memory;
    RadioOptions Options;

    int OpenAttempts = 0;
    int BlocksServed = 0; // block requests and data blocks answered
    int RepliesSent = 0;
    int BlocksWritten = 0;
    bool InProgramMode = false;
    bool EndReceived = false;
    QByteArray Identification() const;

  private:
    QByteArray answer(QByteArray reply);
    QByteArray blockReply(int address, int length);
    bool silent() const;

    QByteArray input_;
};

} // namespace zelk7m::sim
