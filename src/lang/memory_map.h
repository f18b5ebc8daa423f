// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/image.h"

#include <QList>
#include <QString>

namespace zelk7m {

// A write sends the radio memory 0x0000-0x19EF in 16-byte blocks; the
// password and the radio information lie above and are never written.
inline constexpr int kWrittenImageEnd = 0x19F0;

// One value of the radio memory that two images hold differently, named by
// what it affects: where ("Channel 12", "Function Setup", "DTMF autodial
// memory 3"), the field ("RX frequency"; empty where the place is one value)
// and both values as the program's windows show them (the bytes in
// hexadecimal where the value alone would not show the difference).
struct MemoryDifference {
    int channel = -1; // the channel, 0 the VFO; -1 elsewhere
    int address = 0;  // the first byte that differs
    QString where;
    QString field;
    QString first;
    QString second;
    // Bits without a meaning of their own to the user: a channel's unused
    // bits, memory no value claims, and the identification, which follows
    // from the model code and band.
    bool reserved = false;
};

// Every value of the memory below `end` that differs between the two images,
// in the words of the language (1 English, 2 Chinese): the channels in
// number order (the VFO first), then the rest by address. Differing bytes
// that no value claims come as runs of neighbouring bytes.
QList<MemoryDifference> compareMemory(const RadioImage& first, const RadioImage& second,
                                      int langIndex, int end = kWrittenImageEnd);

} // namespace zelk7m
