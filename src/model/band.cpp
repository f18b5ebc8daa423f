// SPDX-License-Identifier: GPL-3.0-or-later
#include "band.h"

#include "text_codecs.h"

#include <array>

namespace zelk7m {

namespace {
const std::array<const char*, kBandCount> kBandTexts = {"136 - 174 MHz", "200 - 260 MHz",
                                                        "400 - 480 MHz", "144 - 146 MHz"};
}

QString bandTextOf(int index) {
    // Index 2 and every other value, negative or too large, fall to the third text, so kBandTexts
    // is never indexed out of range.
    if (index == 0 || index == 1 || index == 3) return QString::fromLatin1(kBandTexts[index]);
    return QString::fromLatin1(kBandTexts[2]);
}

int bandIndexOf(const QString& text) {
    // The comparison is exact: "144-146 MHz" without spaces gives 0.
    for (int i = 0; i < kBandCount; ++i)
        if (text == QLatin1String(kBandTexts[i])) return i;
    return 0;
}

QString normalizeVersion(const QString& version) {
    const QString v = trimAtNul(version);
    // Only "V200" is changed, to "V100"; any other text just loses whatever follows a NUL.
    return v == QLatin1String("V200") ? QStringLiteral("V100") : v;
}

bool versionCompatible(const QString& ours, const QString& radio) {
    const QString o = trimAtNul(ours);
    const QString r = trimAtNul(radio);
    // True only when our version is "V300" and the radio's is "V300", "V200" or "V100".
    return o == QLatin1String("V300") &&
           (r == QLatin1String("V300") || r == QLatin1String("V200") || r == QLatin1String("V100"));
}

void RadioIdentity::setBandText(const QString& text) {
    // Every band change goes through here, so the limits always follow the text.
    bandText = text;
    parseBandLimits();
}

void RadioIdentity::parseBandLimits() {
    // For "144 - 146 MHz", left(3) gives "144" and mid(6, 3) gives "146"; a text that is no number
    // gives 0.
    bandLowMHz = bandText.left(3).trimmed().toDouble();
    bandHighMHz = bandText.mid(6, 3).trimmed().toDouble();
}

} // namespace zelk7m
