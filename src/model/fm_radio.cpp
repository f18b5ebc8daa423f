// SPDX-License-Identifier: GPL-3.0-or-later
#include "fm_radio.h"

#include "frequency.h"
#include "image.h"
#include "text_codecs.h"

#include <charconv>
#include <cmath>

namespace zelk7m {

namespace {
constexpr int kPresetAddress = 0x09B0;
constexpr int kModeAddress = 0x09D8;
constexpr int kUseRadioAddress = 0x09D9;
constexpr int kWorkChannelAddress = 0x09DA;
constexpr int kScanFreqAddress = 0x09DB;
constexpr quint16 kNoFrequency = 0xFFFF;
} // namespace

// Codes count steps of 0.05 MHz from 76.00, rounded to the nearest step. For example, 98.7 gives
// 9870 hundredths and (9870 - 7600) / 5 = 454, and 98.72 also gives 454. A text that is no number,
// or lies outside 76 to 108, becomes 0xFFFF.
quint16 fmFreqToCode(QByteArrayView text) {
    const std::optional<double> f = parseNumber(trimmedView(text));
    if (!f || *f < 76.0 || *f > 108.0) return kNoFrequency;
    const double hundredths = std::nearbyint(*f * 100.0);
    return quint16(std::nearbyint((hundredths - 7600.0) / 5.0));
}

// Code 454 gives 9870, which becomes "98.70". Code 0xFFFF lies far above 10800, so it yields an
// empty text; a preset that encodes as 0xFFFF therefore reads back empty.
ShortText fmCodeToText(quint16 code) {
    // Hundredths of a megahertz: 7600 + 5 N, valid from 76.00 to 108.00.
    const int hundredths = 7600 + 5 * int(code);
    ShortText out;
    if (hundredths > 10800) return out;
    char digits[8];
    // The error is ignored because the whole-MHz part is at most 108, which fits in the 8-byte
    // buffer.
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, hundredths / 100);
    Q_UNUSED(error);
    out.append(QByteArrayView(digits, end - digits));
    out.append('.');
    out.append(char('0' + hundredths / 10 % 10));
    out.append(char('0' + hundredths % 10));
    return out;
}

QByteArray fmCodeToFreq(quint16 code) {
    return fmCodeToText(code).toByteArray();
}

double stepRadio(double mhz) {
    qint64 x = qint64(std::nearbyint(mhz * 100.0));
    const qint64 r = x % 5;
    x = (r == 3 || r == 4) ? x - r + 5 : x - r;
    return double(x) / 100.0;
}

// A blank text stays empty. Otherwise the value is clamped to 76.00–108.00 and snapped to the
// grid, so 120 gives "108.00".
QByteArray checkRadioFre(const QString& text) {
    if (text.trimmed().isEmpty()) return {};
    // A text that is no number becomes the lower limit rather than a stray 0.00.
    const double f = parseNumber(text).value_or(76.0);
    if (f < 76.0) return formatFixed(76.0, 2);
    if (f > 108.0) return formatFixed(108.0, 2);
    return formatFixed(stepRadio(f), 2);
}

// Each preset takes two big-endian bytes from 0x09B0 onward, and the scan frequency takes two more
// at 0x09DB.
void encodeFmRadio(const FmRadio& fm, RadioImage& image) {
    for (int i = 0; i < kFmPresetCount; ++i)
        image.setBe16(kPresetAddress + 2 * i, fmFreqToCode(fm.fmPreset[i].view()));
    image.setU8(kModeAddress, unsigned(fm.fmMode));
    image.setU8(kUseRadioAddress, unsigned(fm.fmUseRadio));
    image.setU8(kWorkChannelAddress, unsigned(fm.fmWorkChannel));
    image.setBe16(kScanFreqAddress, fmFreqToCode(fm.fmScanFreq.view()));
}

void decodeFmRadio(const RadioImage& image, FmRadio& fm) {
    for (int i = 0; i < kFmPresetCount; ++i)
        fm.fmPreset[i].assign(fmCodeToText(image.be16(kPresetAddress + 2 * i)));
    fm.fmMode = image.u8(kModeAddress);
    fm.fmUseRadio = image.u8(kUseRadioAddress);
    fm.fmWorkChannel = image.u8(kWorkChannelAddress);
    fm.fmScanFreq.assign(fmCodeToText(image.be16(kScanFreqAddress)));
}

} // namespace zelk7m
