// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace zelk7m {

// Squelch tone codes: 0 "OFF", 1-50 CTCSS, 51-166 DCS normal, 167-282 DCS inverted.
inline constexpr int kToneCount = 283;

// The text at that list position; a code outside the list gives an empty text.
QString toneText(int code);
// The code of a list text, or -1.
int toneCodeOf(const QString& text);

struct ToneImage {
    quint8 byte = 0;
    bool flag = false; // inverted DCS polarity
};
// Codes up to 166 are stored as they are; larger ones as code - 116 with the flag.
ToneImage toneToImage(int code);
int imageToTone(quint8 byte, bool flag);

} // namespace zelk7m
