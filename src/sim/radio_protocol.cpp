// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio_protocol.h"

namespace zelk7m::sim {

namespace {
// The opening command is matched byte for byte. Until it arrives, every other byte is dropped,
// because the check for program mode comes after the check for 'P'.
constexpr QByteArrayView kProgram("PROGRAM");
constexpr int kPasswordAddress = 0x1A4C;
constexpr int kTestDataAddress = 0x1C10;
} // namespace

// Always writes exactly four bytes and pads with 0xFF. The password "AB" becomes 'A', 'B', 0xFF,
// 0xFF; an empty one becomes four 0xFF. Only the first four characters of a longer password are
// used.
void setRadioPassword(QByteArray& memory, QByteArrayView password) {
    for (int i = 0; i < 4; ++i)
        memory[kPasswordAddress + i] = i < password.size() ? password[i] : '\xFF';
}

// The memory starts all zero. The password and the 16 test data bytes, 0x1C10 to 0x1C1F, are the
// only bytes set here.
RadioProtocol::RadioProtocol(RadioOptions chosen)
    : memory(kMemorySize, '\0'), options(std::move(chosen)) {
    setRadioPassword(memory, options.password);
    for (int i = 0; i < 16; ++i)
        memory[kTestDataAddress + i] = char(options.testData[i]);
}

// Builds 14 bytes: 'P', the model code cut or NUL-padded to 5 bytes, the band as one byte, a NUL,
// the version cut or padded to 4 bytes, then two fixed bytes. With the defaults this is 'P',
// "VM517", 3, 0, "V300", then the fixed pair.
QByteArray RadioProtocol::identification() const {
    QByteArray id("P");
    id += options.modelCode.left(5).leftJustified(5, '\0');
    id += char(options.band);
    id += '\0';
    id += options.version.left(4).leftJustified(4, '\0');
    id += QByteArray("\xF7\x00", 2);
    return id;
}

void RadioProtocol::reset() {
    input_.clear();
}

// A limit of -1 is off. Once either counter reaches its limit, the radio stays silent until the
// counters are changed from outside.
bool RadioProtocol::silent() const {
    return (options.silentAfterBlocks >= 0 && blocksServed >= options.silentAfterBlocks) ||
           (options.silentAfterReplies >= 0 && repliesSent >= options.silentAfterReplies);
}

// A silenced reply is not counted in repliesSent. Each reply that does go out gets trailingBytes
// extra bytes.
QByteArray RadioProtocol::answer(QByteArray reply) {
    if (silent()) return {};
    ++repliesSent;
    return reply + QByteArray(options.trailingBytes, '\x55');
}

QByteArray RadioProtocol::blockReply(int address, int length) {
    // The count goes up before the checks below, so malformedBlock and wrongAddressBlock count
    // from 1. With wrongAddressBlock 2, a second request for 0x40 bytes at 0x0100 is answered with
    // data from 0x0100 but names 0x0140.
    ++blocksServed;
    QByteArray reply;
    int named = address;
    if (blocksServed == options.wrongAddressBlock) named = address + length;
    reply.append('W').append(char(named >> 8)).append(char(named)).append(char(length));
    // Bytes past the 8 KiB memory read as zero. A request for 0x40 bytes at 0x1FF0 returns 16
    // memory bytes and 48 zeros.
    for (int i = 0; i < length; ++i)
        reply.append(address + i < kMemorySize ? memory[address + i] : '\0');
    if (blocksServed == options.malformedBlock) reply.chop(1);
    return reply;
}

// Input is buffered across calls, so a command split over several pieces is taken once its last
// byte is in.
QByteArray RadioProtocol::feed(QByteArrayView bytes) {
    input_.append(bytes);
    QByteArray out;
    while (!input_.isEmpty()) {
        const char c = input_[0];
        if (c == 'P') {
            // A partial "PROGRAM" such as "PRO" stays buffered. A 'P' that cannot begin it, such
            // as "PX", loses only its first byte, and the rest waits for the next call.
            if (input_.size() < kProgram.size()) {
                if (!kProgram.startsWith(QByteArrayView(input_))) input_.remove(0, 1);
                break;
            }
            if (!input_.startsWith(kProgram)) {
                input_.remove(0, 1);
                continue;
            }
            input_.remove(0, kProgram.size());
            // With answerOpenAt 3, the first two "PROGRAM" are swallowed without an answer and the
            // third is acknowledged. A "PROGRAM" inside program mode also restarts the session and
            // clears endReceived.
            if (++openAttempts >= options.answerOpenAt) {
                inProgramMode = true;
                endReceived = false;
                out += answer(QByteArray(1, '\x06'));
            }
            continue;
        }
        if (!inProgramMode) {
            input_.remove(0, 1);
            continue;
        }
        if (c == '\x02') {
            input_.remove(0, 1);
            out += answer(identification());
        } else if (c == '\x06') {
            input_.remove(0, 1);
            out += answer(QByteArray(1, '\x06'));
        } else if (c == 'R') {
            // A read request is 'R', a high address byte, a low address byte and a length byte. It
            // waits until all four bytes are in.
            if (input_.size() < 4) break;
            const int address = quint8(input_[1]) << 8 | quint8(input_[2]);
            const int length = quint8(input_[3]);
            input_.remove(0, 4);
            // Checking for silence before blockReply keeps blocksServed from growing while the
            // radio is silent.
            if (!silent()) out += answer(blockReply(address, length));
        } else if (c == 'W') {
            // A write waits for its 4 header bytes plus as many data bytes as the length byte
            // says. A length of 0x20 needs 36 bytes in all.
            if (input_.size() < 4 || input_.size() < 4 + quint8(input_[3])) break;
            const int address = quint8(input_[1]) << 8 | quint8(input_[2]);
            const int length = quint8(input_[3]);
            // While silent, the block is consumed but its data is not stored and no counter moves.
            if (!silent()) {
                for (int i = 0; i < length && address + i < kMemorySize; ++i)
                    memory[address + i] = input_[4 + i];
                const int bad = options.corruptWriteAddress;
                // The flip is applied after the whole block is stored, so only a block that covers
                // the address is affected. Writing 0x41 there stores 0x40.
                if (bad >= address && bad < address + length && bad < kMemorySize)
                    memory[bad] = char(memory[bad] ^ 0x01);
                ++blocksWritten;
                ++blocksServed;
                out += answer(QByteArray(1, '\x06'));
            }
            input_.remove(0, 4 + length);
        } else if (c == 'E') {
            input_.remove(0, 1);
            // endReceived, together with program mode being off, is what VirtualRadio::process
            // uses to report the end of a transfer. Resetting openAttempts makes answerOpenAt
            // count again from zero for the next session.
            inProgramMode = false;
            endReceived = true;
            openAttempts = 0;
            if (!options.neverAckEnd) out += answer(QByteArray(1, '\x06'));
        } else {
            input_.remove(0, 1); // not a command: the radio drops it
        }
    }
    return out;
}

} // namespace zelk7m::sim
