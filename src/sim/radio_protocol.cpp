// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio_protocol.h"

namespace zelk7m::sim {

namespace {
constexpr QByteArrayView Program("PROGRAM");
constexpr int PasswordAddress = 0x1A4C;
constexpr int TestDataAddress = 0x1C10;
} // namespace

void SetRadioPassword(QByteArray& memory, QByteArrayView password) {
    for (int i = 0; i < 4; ++i)
        memory[PasswordAddress + i] = i < password.size() ? password[i] : '\xFF';
}

RadioProtocol::RadioProtocol(RadioOptions options)
    : Memory(MemorySize, '\0'), Options(std::move(options)) {
    SetRadioPassword(Memory, Options.Password);
    for (int i = 0; i < 16; ++i)
        Memory[TestDataAddress + i] = char(Options.TestData[i]);
}

QByteArray RadioProtocol::Identification() const {
    QByteArray id("P");
    id += Options.ModelCode.left(5).leftJustified(5, '\0');
    id += char(Options.Band);
    id += '\0';
    id += Options.Version.left(4).leftJustified(4, '\0');
    id += QByteArray("\xF7\x00", 2);
    return id;
}

void RadioProtocol::reset() {
    input_.clear();
}

bool RadioProtocol::silent() const {
    return (Options.SilentAfterBlocks >= 0 && BlocksServed >= Options.SilentAfterBlocks) ||
           (Options.SilentAfterReplies >= 0 && RepliesSent >= Options.SilentAfterReplies);
}

QByteArray RadioProtocol::answer(QByteArray reply) {
    if (silent()) return {};
    ++RepliesSent;
    return reply + QByteArray(Options.TrailingBytes, '\x55');
}

QByteArray RadioProtocol::blockReply(int address, int length) {
    ++BlocksServed;
    QByteArray reply;
    int named = address;
    if (BlocksServed == Options.WrongAddressBlock) named = address + length;
    reply.append('W').append(char(named >> 8)).append(char(named)).append(char(length));
    for (int i = 0; i < length; ++i)
        reply.append(address + i < MemorySize ? Memory[address + i] : '\0');
    if (BlocksServed == Options.MalformedBlock) reply.chop(1);
    return reply;
}

QByteArray RadioProtocol::feed(QByteArrayView bytes) {
    input_.append(bytes);
    QByteArray out;
    while (!input_.isEmpty()) {
        const char c = input_[0];
        if (c == 'P') {
            if (input_.size() < Program.size()) {
                if (!Program.startsWith(QByteArrayView(input_))) input_.remove(0, 1);
                break;
            }
            if (!input_.startsWith(Program)) {
                input_.remove(0, 1);
                continue;
            }
            input_.remove(0, Program.size());
            if (++OpenAttempts >= Options.AnswerOpenAt) {
                InProgramMode = true;
                EndReceived = false;
                out += answer(QByteArray(1, '\x06'));
            }
            continue;
        }
        if (!InProgramMode) {
            input_.remove(0, 1);
            continue;
        }
        if (c == '\x02') {
            input_.remove(0, 1);
            out += answer(Identification());
        } else if (c == '\x06') {
            input_.remove(0, 1);
            out += answer(QByteArray(1, '\x06'));
        } else if (c == 'R') {
            if (input_.size() < 4) break;
            const int address = quint8(input_[1]) << 8 | quint8(input_[2]);
            const int length = quint8(input_[3]);
            input_.remove(0, 4);
            if (!silent()) out += answer(blockReply(address, length));
        } else if (c == 'W') {
            if (input_.size() < 4 || input_.size() < 4 + quint8(input_[3])) break;
            const int address = quint8(input_[1]) << 8 | quint8(input_[2]);
            const int length = quint8(input_[3]);
            if (!silent()) {
                for (int i = 0; i < length && address + i < MemorySize; ++i)
                    Memory[address + i] = input_[4 + i];
                const int bad = Options.CorruptWriteAddress;
                if (bad >= address && bad < address + length && bad < MemorySize)
                    Memory[bad] = char(Memory[bad] ^ 0x01);
                ++BlocksWritten;
                ++BlocksServed;
                out += answer(QByteArray(1, '\x06'));
            }
            input_.remove(0, 4 + length);
        } else if (c == 'E') {
            input_.remove(0, 1);
            InProgramMode = false;
            EndReceived = true;
            OpenAttempts = 0;
            if (!Options.NeverAckEnd) out += answer(QByteArray(1, '\x06'));
        } else {
            input_.remove(0, 1); // not a command: the radio drops it
        }
    }
    return out;
}

} // namespace zelk7m::sim
