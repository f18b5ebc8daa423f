// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "message.h"

#include "model/radio_data.h"

#include <QList>
#include <QString>

namespace zelk7m {

// One difference between two data sets: a value of a channel (or of the
// VFO, or of a settings block) that is another in the second data set, or
// a channel that only one of them has. Named in the words of one language,
// as the verify after a write names what it finds.
struct Difference {
    enum class Side { Both, OnlyFirst, OnlySecond };
    int channel = -1; // the channel, 0 the VFO; -1 elsewhere
    int address = -1; // the first radio memory byte that differs; -1 for a
                      // value only data files keep
    QString where;    // "Channel 12", "VFO", "Function Setup", "Scan Information"
    QString field;    // "RX frequency"; empty where the place is one value
                      // and for a channel only one side has
    QString first;    // both values as the program shows them; for a channel
    QString second;   // only one side has, its RX frequency and name there
    Side side = Side::Both;
    // Bytes without a meaning of their own (unused bits, the data file's
    // reserved fields) and values that follow from others (the ID code
    // length, the DTMF code lengths, the radio identification): listed only
    // when every difference is asked for.
    bool reserved = false;

    // "Channel 12: RX frequency: 145.337500 → 145.350000",
    // "Channel 9: only in B.dat (145.600000 RPT2)".
    QString render(int langIndex, const QString& firstName, const QString& secondName) const;
    bool operator==(const Difference&) const = default;
};

// What differs between two data sets, in the words of the language (1
// English, 2 Chinese). What reaches the radio is compared as the radio
// would hold it (channels matched by number, texts up to a NUL, frequencies
// by value, values shown as the windows show them); the blocks only data
// files keep (model and band, scan settings, the second broadcast work
// channel, the reserved blocks) field by field. Channels come first in
// number order (the VFO first), then the model, the settings by their place
// in the radio's memory, the scan settings and the reserved blocks.
QList<Difference> diffData(const RadioData& first, const RadioData& second, int langIndex);

// The differences outside the channel list (settings, not channels or the
// VFO): what an import changed besides the channels.
QList<Difference> settingsDifferences(const RadioData& before, const RadioData& after,
                                      int langIndex);

} // namespace zelk7m
