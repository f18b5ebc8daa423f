// SPDX-License-Identifier: GPL-3.0-or-later
#include "fm_radio.h"

#include "frequency.h"
#include "image.h"
#include "text_codecs.h"

#include <charconv>
#include <cmath>

namespace zelk7m {

namespace {
constexpr int PresetAddress = 0x09B0;
constexpr int ModeAddress = 0x09D8;
constexpr int UseRadioAddress = 0x09D9;
constexpr int WorkChannelAddress = 0x09DA;
constexpr int ScanFreqAddress = 0x09DB;
constexpr quint16 NoFrequency = 0xFFFF;
} // namespace

quint16 FmFreqToCode(QByteArrayView text) {
    const std::optional<double> f = ParseNumber(TrimmedView(text));
    if (!f || *f < 76.0 || *f > 108.0) return NoFrequency;
    const double hundredths = std::nearbyint(*f * 100.0);
    return quint16(std::nearbyint((hundredths - 7600.0) / 5.0));
}

ShortText FmCodeToText(quint16 code) {
    // Hundredths of a megahertz: 7600 + 5 N, valid from 76.00 to 108.00.
    const int hundredths = 7600 + 5 * int(code);
    ShortText out;
    if (hundredths > 10800) return out;
    char digits[8];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, hundredths / 100);
    Q_UNUSED(error);
    out.append(QByteArrayView(digits, end - digits));
    out.append('.');
    out.append(char('0' + hundredths / 10 % 10));
    out.append(char('0' + hundredths % 10));
    return out;
}

QByteArray FmCodeToFreq(quint16 code) {
    return FmCodeToText(code).toByteArray();
}

double StepRadio(double mhz) {
    qint64 x = qint64(std::nearbyint(mhz * 100.0));
    const qint64 r = x % 5;
    x = (r == 3 || r == 4) ? x - r + 5 : x - r;
    return double(x) / 100.0;
}

QByteArray CheckRadioFre(const QString& text) {
    if (text.trimmed().isEmpty()) return {};
    // A text that is no number becomes the lower limit rather than a stray 0.00.
    const double f = ParseNumber(text).value_or(76.0);
    if (f < 76.0) return FormatFixed(76.0, 2);
    if (f > 108.0) return FormatFixed(108.0, 2);
    return FormatFixed(StepRadio(f), 2);
}

void EncodeFmRadio(const FmRadio& fm, RadioImage& image) {
    for (int i = 0; i < FmPresetCount; ++i)
        image.setBe16(PresetAddress + 2 * i, FmFreqToCode(fm.FmPreset[i].view()));
    image.setU8(ModeAddress, unsigned(fm.FmMode));
    image.setU8(UseRadioAddress, unsigned(fm.FmUseRadio));
    image.setU8(WorkChannelAddress, unsigned(fm.FmWorkChannel));
    image.setBe16(ScanFreqAddress, FmFreqToCode(fm.FmScanFreq.view()));
}

void DecodeFmRadio(const RadioImage& image, FmRadio& fm) {
    for (int i = 0; i < FmPresetCount; ++i)
        fm.FmPreset[i].assign(FmCodeToText(image.be16(PresetAddress + 2 * i)));
    fm.FmMode = image.u8(ModeAddress);
    fm.FmUseRadio = image.u8(UseRadioAddress);
    fm.FmWorkChannel = image.u8(WorkChannelAddress);
    fm.FmScanFreq.assign(FmCodeToText(image.be16(ScanFreqAddress)));
}

} // namespace zelk7m
