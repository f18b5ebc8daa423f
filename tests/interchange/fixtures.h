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
    FillNewDataDefaults(d, identity);
    d.Model.ModelCodeText.assign("VM517");
    d.Model.BandCode = 3;
    return d;
}

// Appends a channel with the defaults of a typed one.
inline ChannelRecord& AddTestChannel(RadioData& d, int number, const char* rx) {
    d.Channels[d.ChannelCount] = NewChannelRecord(rx, number, d.Dtmf.DecodeType);
    return d.Channels[d.ChannelCount++];
}

// The tone code of a list text ("88.5", "D023N", ...).
int Tone(const char* text);

} // namespace zelk7m::test
