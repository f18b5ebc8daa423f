// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "message.h"

#include "model/band.h"
#include "model/radio_data.h"

#include <QList>

namespace zelk7m {

// One thing a radio programmer wants to know before writing the data into
// the radio.
struct Problem {
    int channel = -1; // the channel it concerns: 0 the VFO, -1 the data as a whole
    Message text;

    // "Channel 7: ...", "VFO: ..." or the text alone.
    QString render(int langIndex) const;
    // What kind of problem it is, the same in every language, for scripts:
    // "rxOutsideBand", "sameName", ... ("other" for a text without a kind).
    QString kind() const;
    bool operator==(const Problem&) const = default;
};

// Frequencies outside the band (RX, and TX of a repeater channel that may
// transmit), channels with the same RX frequency and tones, a repeater duplex
// without offset, DTMF signalling on an empty autodial memory, repeated
// names, an empty scan list, a priority channel (or, in channel mode, a work
// channel) that does not exist, and every settings field (keys, Function
// Setup, DTMF, scan, broadcast radio) whose value its list does not offer.
// Channel problems come in channel order, then those of the whole data, then
// the settings.
QList<Problem> checkData(const RadioData& data, const RadioIdentity& identity);

} // namespace zelk7m
