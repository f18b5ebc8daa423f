// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/band.h"
#include "model/radio_data.h"

#include <QByteArray>
#include <QString>

namespace zelk7m::test {

// A data set of band 144 - 146 MHz from the new-data defaults, no channels.
inline RadioData EmptyData(RadioIdentity& identity) {
    identity.setBandIndex(3);
    RadioData d;
    fillNewDataDefaults(d, identity);
    d.model.modelCodeText.assign("VM517");
    d.model.bandCode = 3;
    return d;
}

// Appends a channel with the defaults of a typed one.
inline ChannelRecord& AddTestChannel(RadioData& d, int number, const char* rx) {
    d.channels[d.channelCount] = newChannelRecord(rx, number, d.dtmf.decodeType);
    return d.channels[d.channelCount++];
}

// The tone code of a list text ("88.5", "D023N", ...).
int Tone(const char* text);

} // namespace zelk7m::test
