// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text_codecs.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace zelk7m {

struct RadioIdentity;

// Reads a number written with "." whatever the user's locale; blanks around
// it are ignored. Empty, non-numeric and non-finite texts give nothing.
std::optional<double> ParseNumber(QByteArrayView text);
std::optional<double> ParseNumber(const QString& text);
inline std::optional<double> ParseNumber(const QByteArray& text) {
    return ParseNumber(QByteArrayView(text));
}
// The number of a text, or 0 when it is not numeric.
double NumberOrZero(QByteArrayView text);

// Formats with exactly `decimals` decimals and "."; halves are rounded away
// from zero on the number's shortest decimal form (145.000125 -> 145.00013).
QByteArray FormatFixed(double value, int decimals);
// Frequency texts: "#0.00000" megahertz.
inline QByteArray FormatMHz(double mhz) {
    return FormatFixed(mhz, 5);
}
ShortText FormatHzAsMHz(qint64 hz);

std::array<quint8, 4> FreqToImage(QByteArrayView text);
ShortText ImageToFreq(const std::array<quint8, 4>& bytes);
QByteArray NormalizeFreqText(QByteArrayView text);
// Duplex 0 "Off", 1 "-", 2 "+".
QByteArray TxFreqOf(QByteArrayView rx, QByteArrayView offset, int duplex);

// The limits every typed frequency is checked against.
struct FreqLimits {
    QString BandText;
    double BandLowMHz = 0;
    double BandHighMHz = 0;
    bool BandExtension = false; // lifts the upper limit of 400-480 MHz to 520 MHz

    static FreqLimits of(const RadioIdentity& identity, int bandExtension);
    double upperLimit() const;
};

// A checked frequency and whether "Frequency is out of range." is due.
struct CheckedFreq {
    double value = 0;
    bool outOfRange = false;
};
struct CheckedText {
    QByteArray text;
    bool outOfRange = false;
};

double SnapToGrid(double mhz, const FreqLimits& limits);
CheckedFreq CheckFreq(double mhz, const FreqLimits& limits);
CheckedText ValidateFreqInput(const QString& value, const FreqLimits& limits);
CheckedText NormalizeOffset(QByteArrayView rx, int duplex, QByteArrayView offset,
                            const FreqLimits& limits);

} // namespace zelk7m
