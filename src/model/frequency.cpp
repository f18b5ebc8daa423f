// SPDX-License-Identifier: GPL-3.0-or-later
#include "frequency.h"

#include "band.h"
#include "text_codecs.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <limits>

namespace zelk7m {

std::optional<double> parseNumber(QByteArrayView text) {
    // from_chars reads "." whatever the locale and allocates nothing.
    text = text.trimmed();
    // from_chars does not accept a leading '+', so it is stripped here; a '-' is left for
    // from_chars to read.
    if (text.startsWith('+')) text = text.sliced(1);
    double v = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, v);
    // The stop != end test rejects trailing characters such as "145.5x". A text that was only
    // blanks or a lone "+" fails as empty.
    if (text.isEmpty() || error != std::errc() || stop != end || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<double> parseNumber(const QString& text) {
    // Any character above 0x7F rejects the whole text, so toLatin1 never has to substitute a
    // character that might then parse.
    for (QChar c : text)
        if (c.unicode() > 0x7F) return std::nullopt;
    return parseNumber(QByteArrayView(text.toLatin1()));
}

double numberOrZero(QByteArrayView text) {
    return parseNumber(text).value_or(0.0);
}

// Adds one unit in the last place to a string of decimal digits.
static void incrementDigits(QByteArray& digits) {
    // Carries from the last digit: "129" becomes "130", and "99" becomes "00" and then "100"
    // through the prepend.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != '9') {
            digits[i] = char(digits[i] + 1);
            return;
        }
        digits[i] = '0';
    }
    digits.prepend('1');
}

QByteArray formatFixed(double value, int decimals) {
    if (!std::isfinite(value)) value = 0;
    QByteArray s =
        QByteArray::number(value, 'f', QLocale::FloatingPointShortest); // e.g. "-145.000125"
    const bool negative = s.startsWith('-');
    if (negative) s.remove(0, 1);
    const qsizetype dot = s.indexOf('.');
    QByteArray whole = dot < 0 ? s : s.left(dot);
    QByteArray fraction = dot < 0 ? QByteArray() : s.mid(dot + 1);
    // Only the first dropped digit of the shortest form decides. For 145.000125 with 5 decimals
    // the fraction is "000125", digit 5 is '5', so the value rounds up.
    const bool roundUp = fraction.size() > decimals && fraction[decimals] >= '5';
    fraction = fraction.left(decimals).leftJustified(decimals, '0');
    // Joining the whole and fraction digits lets a carry cross the point. For 9.995 with 2
    // decimals, "999" becomes "1000", which splits into "10" and "00", giving "10.00".
    QByteArray digits = whole + fraction;
    if (roundUp) incrementDigits(digits);
    whole = digits.left(digits.size() - decimals);
    if (whole.isEmpty()) whole = "0";
    fraction = digits.right(decimals);
    QByteArray out = decimals > 0 ? whole + '.' + fraction : whole;
    // A value that rounds to all zeros loses its sign, so -0.001 with 2 decimals gives "0.00", not
    // "-0.00".
    const bool zero = digits.count('0') == digits.size();
    return negative && !zero ? '-' + out : out;
}

ShortText formatHzAsMHz(qint64 hz) {
    // Units of 10 Hz, halves away from zero.
    qint64 units = hz / 10;
    const qint64 rest = hz % 10;
    if (rest >= 5) ++units;
    if (rest <= -5) --units;
    ShortText out;
    if (units < 0) out.append('-');
    const quint64 magnitude = units < 0 ? quint64(-units) : quint64(units);
    char digits[24];
    // Whole megahertz come first. For example, 145012345 Hz gives units 14501235, so whole is 145,
    // fraction is 1235 and the text is "145.01235".
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, magnitude / 100000);
    Q_UNUSED(error);
    out.append(QByteArrayView(digits, end - digits));
    out.append('.');
    quint64 fraction = magnitude % 100000;
    char decimals[5];
    // The five decimals are filled from the right, so leading zeros in the fraction are kept.
    for (int i = 4; i >= 0; --i, fraction /= 10)
        decimals[i] = char('0' + fraction % 10);
    out.append(QByteArrayView(decimals, 5));
    return out;
}

std::array<quint8, 4> freqToImage(QByteArrayView text) {
    // The text is megahertz, turned into whole hertz; a non-numeric text gives 0.
    const double hz = std::nearbyint(numberOrZero(trimmedView(text)) * 1'000'000.0);
    quint64 value = 0;
    constexpr double kLimit = 9.2e18; // beyond this no radio frequency is meant
    // A negative frequency keeps its 32-bit two's complement, which imageToFreq reads back as a
    // signed value. For example, -1 MHz is stored as 0xFFF0BDC0.
    if (hz >= 0 && hz < kLimit)
        value = quint64(hz);
    else if (hz < 0 && hz > -kLimit)
        value = quint64(qint64(hz)) & 0xFFFFFFFFu;
    // As 8 hexadecimal digits: a value that needs more keeps its leftmost 8.
    while (value > 0xFFFFFFFFu)
        value >>= 4;
    return {quint8(value >> 24), quint8(value >> 16), quint8(value >> 8), quint8(value)};
}

ShortText imageToFreq(const std::array<quint8, 4>& bytes) {
    const quint32 raw =
        quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | bytes[3];
    // The bytes are read big-endian and as a signed 32-bit number, so a value written from a
    // negative frequency reads back negative.
    return formatHzAsMHz(qint32(raw));
}

QByteArray normalizeFreqText(QByteArrayView text) {
    return formatMHz(numberOrZero(trimAtNul(text)));
}

QByteArray txFreqOf(QByteArrayView rx, QByteArrayView offset, int duplex) {
    const double r = numberOrZero(trimAtNul(rx));
    const double o = numberOrZero(trimAtNul(offset));
    // Duplex 1 subtracts the offset, 2 adds it, and any other value ignores it. For example, rx
    // 145.6 with offset 0.6 and duplex 1 gives "145.00000".
    if (duplex == 1) return formatMHz(r - o);
    if (duplex == 2) return formatMHz(r + o);
    return formatMHz(r);
}

FreqLimits FreqLimits::of(const RadioIdentity& identity, int bandExtension) {
    return FreqLimits{identity.bandText, identity.bandLowMHz, identity.bandHighMHz,
                      bandExtension == 1};
}

double FreqLimits::upperLimit() const {
    // The extension applies only when the band text is exactly "400 - 480 MHz"; every other band
    // keeps bandHighMHz.
    return bandText == QLatin1String("400 - 480 MHz") && bandExtension ? 520.0 : bandHighMHz;
}

double snapToGrid(double mhz, const FreqLimits& limits) {
    // Units of 10 Hz; the grid is 25 units (250 Hz) counted from the band's lower limit.
    qint64 u = qint64(std::nearbyint(mhz * 100000.0));
    const qint64 b = qint64(std::nearbyint(limits.bandLowMHz * 100000.0));
    // With a 400 MHz lower limit and 433.0001 MHz, u - b is 3300010 and r is 10, so the result is
    // 433.00000. For values above the lower limit the snap always moves down.
    const qint64 r = (u - b) % 25;
    if (r != 0) u -= r;
    return double(u) / 100000.0;
}

CheckedFreq checkFreq(double mhz, const FreqLimits& limits) {
    // Values outside the band are clamped to the nearest limit and flagged; only values inside are
    // snapped. A value exactly on a limit is not flagged.
    if (mhz < limits.bandLowMHz) return {limits.bandLowMHz, true};
    if (mhz > limits.upperLimit()) return {limits.upperLimit(), true};
    return {snapToGrid(mhz, limits), false};
}

CheckedText validateFreqInput(const QString& value, const FreqLimits& limits) {
    const std::optional<double> number = parseNumber(value);
    // A text that is not a number becomes the band's lower limit and is flagged as out of range.
    if (!number) return {formatMHz(limits.bandLowMHz), true};
    const CheckedFreq checked = checkFreq(*number, limits);
    return {formatMHz(checked.value), checked.outOfRange};
}

CheckedText normalizeOffset(QByteArrayView rx, int duplex, QByteArrayView offset,
                            const FreqLimits& limits) {
    const double r = numberOrZero(trimAtNul(rx));
    const double o = parseNumber(trimAtNul(offset)).value_or(0.0);
    // With duplex off, the offset is only reformatted and never checked against the band.
    if (duplex != 1 && duplex != 2) return {formatMHz(o), false};
    const double tx = duplex == 1 ? r - o : r + o;
    const CheckedFreq checked = checkFreq(tx, limits);
    // The offset is derived from the clamped transmit frequency's five-decimal text. For example,
    // rx 478, duplex 2 and offset 5 with a 480 upper limit gives "2.00000", flagged out of range.
    const double txText = numberOrZero(formatMHz(checked.value));
    return {formatMHz(std::fabs(r - txText)), checked.outOfRange};
}

} // namespace zelk7m
