// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fixed_text.h"
#include "text_codecs.h"

#include <QtGlobal>

#include <array>

namespace zelk7m {

class RadioImage;

inline constexpr int kFmPresetCount = 20;

// The broadcast FM receiver: presets as "#0.00" MHz texts or empty.
struct FmRadio {
    std::array<FixedText<6>, kFmPresetCount> fmPreset{};
    qint16 fmMode = 0;
    qint16 fmUseRadio = 0;
    qint16 fmWorkChannel = 0;
    qint16 fmWorkChannel2 = 0; // no place in the image
    FixedText<6> fmScanFreq;

    template <class V> void visit(V&& v) {
        for (auto& preset : fmPreset)
            v(preset);
        v(fmMode), v(fmUseRadio), v(fmWorkChannel), v(fmWorkChannel2), v(fmScanFreq);
    }
    bool operator==(const FmRadio&) const = default;
};

// 76.00 MHz + N x 0.05 MHz as a big-endian N; FF FF for an empty preset.
quint16 fmFreqToCode(QByteArrayView text);
QByteArray fmCodeToFreq(quint16 code);
// The same as a short text, for the image-to-records pass.
ShortText fmCodeToText(quint16 code);

// Broadcast frequency entry: clamped to 76-108 MHz and rounded to 50 kHz.
double stepRadio(double mhz);
QByteArray checkRadioFre(const QString& text);

void encodeFmRadio(const FmRadio& fm, RadioImage& image);
void decodeFmRadio(const RadioImage& image, FmRadio& fm);

} // namespace zelk7m
