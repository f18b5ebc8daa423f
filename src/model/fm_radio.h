// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fixed_text.h"
#include "text_codecs.h"

#include <QtGlobal>

#include <array>

namespace zelk7m {

class RadioImage;

inline constexpr int FmPresetCount = 20;

// The broadcast FM receiver: presets as "#0.00" MHz texts or empty.
struct FmRadio {
    std::array<FixedText<6>, FmPresetCount> FmPreset{};
    qint16 FmMode = 0;
    qint16 FmUseRadio = 0;
    qint16 FmWorkChannel = 0;
    qint16 FmWorkChannel2 = 0; // no place in the image
    FixedText<6> FmScanFreq;

    template <class V> void visit(V&& v) {
        for (auto& preset : FmPreset)
            v(preset);
        v(FmMode), v(FmUseRadio), v(FmWorkChannel), v(FmWorkChannel2), v(FmScanFreq);
    }
    bool operator==(const FmRadio&) const = default;
};

// 76.00 MHz + N x 0.05 MHz as a big-endian N; FF FF for an empty preset.
quint16 FmFreqToCode(QByteArrayView text);
QByteArray FmCodeToFreq(quint16 code);
// The same as a short text, for the image-to-records pass.
ShortText FmCodeToText(quint16 code);

// Broadcast frequency entry: clamped to 76-108 MHz and rounded to 50 kHz.
double StepRadio(double mhz);
QByteArray CheckRadioFre(const QString& text);

void EncodeFmRadio(const FmRadio& fm, RadioImage& image);
void DecodeFmRadio(const RadioImage& image, FmRadio& fm);

} // namespace zelk7m
