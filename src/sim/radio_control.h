// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio_protocol.h"

#include <QString>

namespace zelk7m::sim {

// Turns the virtual radio into another radio between transfers, so one
// virtual radio stands in for a dealer's bench of radios in turn. One
// command a line:
//   serial TEXT        the serial number in the radio information (16 characters at most)
//   band N             the band it reports and keeps in its information (0-3)
//   model CODE         the model code it reports (5 characters at most)
//   blank              erase the programmable memory (every byte 0xFF)
//   corrupt-write ADDR store the byte written to ADDR with its lowest bit flipped; "off": none
//   silent-after K     stop answering after K more blocks (the cable pulled); "off": answer again
// Returns false with `error` set for a line it does not know; the radio is
// then unchanged.
bool ApplyRadioCommand(RadioProtocol& radio, const QString& line, QString* error);

// The commands, one a line, for the program's help.
QString RadioCommandHelp();

} // namespace zelk7m::sim
