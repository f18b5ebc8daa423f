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
std::optional<double> parseNumber(QByteArrayView text);
std::optional<double> parseNumber(const QString& text);
inline std::optional<double> parseNumber(const QByteArray& text) {
    return parseNumber(QByteArrayView(text));
}
// The number of a text, or 0 when it is not numeric.
double numberOrZero(QByteArrayView text);

// Formats with exactly `decimals` decimals and "."; halves are rounded away
// from zero on the number's shortest decimal form (145.000125 -> 145.00013).
QByteArray formatFixed(double value, int decimals);
// Frequency texts: "#0.00000" megahertz.
inline QByteArray formatMHz(double mhz) {
    return formatFixed(mhz, 5);
}
ShortText formatHzAsMHz(qint64 hz);

std::array<quint8, 4> freqToImage(QByteArrayView text);
ShortText imageToFreq(const std::array<quint8, 4>& bytes);
QByteArray normalizeFreqText(QByteArrayView text);
// Duplex 0 "Off", 1 "-", 2 "+".
QByteArray txFreqOf(QByteArrayView rx, QByteArrayView offset, int duplex);

// The limits every typed frequency is checked against.
struct FreqLimits {
    QString bandText;
    double bandLowMHz = 0;
    double bandHighMHz = 0;
    bool bandExtension = false; // lifts the upper limit of 400-480 MHz to 520 MHz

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

double snapToGrid(double mhz, const FreqLimits& limits);
CheckedFreq checkFreq(double mhz, const FreqLimits& limits);
CheckedText validateFreqInput(const QString& value, const FreqLimits& limits);
CheckedText normalizeOffset(QByteArrayView rx, int duplex, QByteArrayView offset,
                            const FreqLimits& limits);

} // namespace zelk7m
