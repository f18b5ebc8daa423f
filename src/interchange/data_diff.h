// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "message.h"

#include "model/radio_data.h"

#include <QList>
#include <QString>

namespace zelk7m {

// One difference between two data sets: a field of a channel (or of the
// VFO, or of a settings block) that holds another value, or a channel that
// only one of them has.
struct Difference {
    enum class Side { Both, OnlyFirst, OnlySecond };
    int channel = -1; // 0 the VFO; -1 a settings block
    QString block;    // the settings block ("options", "dtmf", ...) when channel is -1
    QString field;    // empty for a channel only one side has
    QString first;    // the values as shown; for a channel only one side
    QString second;   // has, its RX frequency and name on that side
    Side side = Side::Both;

    // "Channel 5" / "VFO" / the block name.
    QString where(int langIndex) const;
    // "Channel 5: RxFreq: 145.50000 -> 145.52500",
    // "Channel 9: only in B.dat (145.60000 RPT2)".
    QString render(int langIndex, const QString& firstName, const QString& secondName) const;
    bool operator==(const Difference&) const = default;
};

// Channels are matched by number whatever their place in the list; texts are
// compared as the radio shows them (up to a NUL, without padding) and
// frequencies by value. List entries past the channel count are not data.
QList<Difference> DiffData(const RadioData& first, const RadioData& second);

} // namespace zelk7m
