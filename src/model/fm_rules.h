// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fm_radio.h"

#include <QList>
#include <QString>

namespace zelk7m {

// The broadcast radio window's rules on the FM block: what a preset shows,
// what a typed frequency stores and which presets the work channel lists
// offer. Presets are numbered 1 to 20.

// A preset's text as the window shows it: cut at the first NUL, and
// formatted "#0.00" when it is a number.
QString fmPresetDisplayText(const FmRadio& fm, int preset);
QString fmScanFreqDisplayText(const FmRadio& fm);
// The numbers of the presets that hold a frequency, in order.
QList<int> filledFmPresets(const FmRadio& fm);

// Stores a typed broadcast frequency (76-108 MHz on the 50 kHz grid; empty
// clears the preset) and returns the text stored. A frequency that shows as
// the field already shows changes no byte.
QString storeFmPreset(FmRadio& fm, int preset, const QString& typed);
QString storeFmScanFreq(FmRadio& fm, const QString& typed);
// The work channel lists: a preset number 1 to 20. The first list stores
// preset 1 for anything else; the second keeps its value then.
void storeFmWorkChannel(FmRadio& fm, int preset);
void storeFmWorkChannel2(FmRadio& fm, int preset);

} // namespace zelk7m
