// SPDX-License-Identifier: GPL-3.0-or-later
// The virtual radio on arbitrary input: what a program sends on its line,
// and the lines of its control FIFO.
//
// Input: [0] even: protocol. Then events: a byte N followed by N bytes the
// program sends at once; the radio answers with well-formed replies only
// (an acknowledge, its identification, or a block of its memory) and keeps
// a memory of its size. Odd: control. The rest arrives on the control FIFO
// in pieces of [1] + 1 bytes; a line the radio refuses leaves it as it was,
// and no line is held longer than the limit.
#include "fuzz_support.h"

#include "sim/radio_control.h"
#include "sim/radio_protocol.h"

using namespace zelk7m;
using namespace zelk7m::fuzz;

namespace {

// The replies, one after another, each whole.
void checkReplies(QByteArrayView out, const sim::RadioProtocol& radio) {
    const QByteArray id = radio.identification();
    while (!out.isEmpty()) {
        if (out[0] == '\x06') {
            out = out.sliced(1);
        } else if (out.startsWith(id)) {
            out = out.sliced(id.size());
        } else {
            Expect(out.size() >= 4 && out[0] == 'W', "a reply is an acknowledge, the "
                                                     "identification or a block");
            const int address = quint8(out[1]) << 8 | quint8(out[2]);
            const int length = quint8(out[3]);
            Expect(out.size() >= 4 + length, "a block reply is whole");
            for (int i = 0; i < length; ++i) {
                const char held = address + i < sim::RadioProtocol::kMemorySize
                                      ? radio.memory[address + i]
                                      : '\0';
                Expect(out[4 + i] == held, "a block reply holds the radio's memory");
            }
            out = out.sliced(4 + length);
        }
    }
}

void protocol(QByteArrayView input) {
    sim::RadioProtocol radio;
    for (int i = 0; i < 0x1A00; ++i)
        radio.memory[i] = char(i * 7);
    while (!input.isEmpty()) {
        const qsizetype length = std::min<qsizetype>(quint8(input[0]), input.size() - 1);
        const QByteArrayView sent = input.sliced(1, length);
        input = input.sliced(1 + length);
        const QByteArray before = radio.memory;
        const QByteArray out = radio.feed(sent);
        Expect(radio.memory.size() == sim::RadioProtocol::kMemorySize, "the memory keeps its size");
        // A block read before a write in the same piece holds the memory as
        // it was then: the replies are held against the memory when the
        // piece wrote nothing.
        if (radio.memory == before) checkReplies(out, radio);
    }
}

struct Snapshot {
    QByteArray memory;
    QByteArray model;
    int band;
    int corruptWrite;
    int silentAfter;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshotOf(const sim::RadioProtocol& radio) {
    const sim::RadioOptions& o = radio.options;
    return {radio.memory, o.modelCode, o.band, o.corruptWriteAddress, o.silentAfterBlocks};
}

void control(quint8 pieceSize, QByteArrayView input) {
    sim::RadioProtocol radio;
    sim::ControlLines lines(radio);
    Snapshot before = snapshotOf(radio);
    lines.applied = [&](const QString& line) {
        Expect(!line.isEmpty() && line.size() <= sim::ControlLines::kMaxLineBytes,
               "an applied line is a line");
        before = snapshotOf(radio);
    };
    lines.refused = [&](const QString& why) {
        Expect(!why.isEmpty(), "a refusal says why");
        Expect(snapshotOf(radio) == before, "a refused line leaves the radio as it was");
    };
    const qsizetype piece = qsizetype(pieceSize) + 1;
    for (qsizetype at = 0; at < input.size(); at += piece) {
        lines.feed(input.sliced(at, std::min(piece, input.size() - at)));
        Expect(lines.pendingBytes() <= sim::ControlLines::kMaxLineBytes,
               "no more than one line is held");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size < 2) return 0;
    if (bytes[0] % 2 == 0)
        protocol(QByteArrayView(bytes + 1, qsizetype(size - 1)));
    else
        control(bytes[1], QByteArrayView(bytes + 2, qsizetype(size - 2)));
    return 0;
}
