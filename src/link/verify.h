// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/ted_file.h"
#include "lang/memory_map.h"
#include "model/image.h"

#include <QList>
#include <QString>

namespace zelk7m {

class CloneEngine;

// One place where the radio, read back after a write, holds other bytes than
// the write sent, named by what they affect: where ("Channel 12", "Function
// Setup", "DTMF autodial memory 3"), the field ("RX frequency"; empty where
// the place is one value) and both values as the program shows them (the
// bytes in hexadecimal where the value alone would not show the difference).
struct WriteMismatch {
    int channel = -1; // the channel, 0 the VFO; -1 elsewhere
    int address = 0;  // the first byte that differs
    QString where;
    QString field;
    QString written;
    QString readBack;
    int langIndex = 1;

    // "Channel 12: RX frequency: written 145.337500, read back 145.337501"
    QString text() const;
};

// Compares every byte a write sends with the radio's memory as read back,
// in the words of the language (1 English, 2 Chinese); the values are named
// and shown as a comparison of two data sets names them (compareMemory).
QList<WriteMismatch> compareWrittenImage(const RadioImage& sent, const RadioImage& readBack,
                                         int langIndex);

// What a write sent, kept for the comparison while the engine reads the
// radio back into its image.
struct WrittenData {
    RadioImage image;
    bool testMode = false;
    TestBytes testData{};
};
WrittenData takeWrittenData(const CloneEngine& engine);
// The image and, in test mode, the test bytes.
QList<WriteMismatch> compareReadBack(const WrittenData& written, const CloneEngine& engine,
                                     int langIndex);

} // namespace zelk7m
