// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/radio_data.h"

#include <QByteArray>

namespace zelk7m::test {

// A full data set that exercises every image field: all 128 channels (listed
// in descending order), tones 0, 50, 51, 166, 167, 282, every duplex with
// every talk-around/reverse pair, names of 0 to 6 characters, DTMF codes of
// 0 to 16 digits, messages empty, short and 32 characters long, and FM
// presets empty, inside and outside 76-108 MHz.
RadioData RichData();

// Channels 2, 3, 4, 6 and 9 of 136 - 174 MHz (142 to 149 MHz, names NX to
// NQ: the names sort the other way round), listed 9, 2, 6, 3, 4, each
// record different in many fields. Function Setup names channel 4 as its
// priority channel and channel 6 as its work channel; the scan priority
// channel is 9. The data of the tests of moving channels around.
RadioData referencedChannels();

// A record whose every byte in the data file is arbitrary (seeded).
RadioData ArbitraryData(quint32 seed);
QByteArray ArbitraryBytes(int size, quint32 seed);

} // namespace zelk7m::test
