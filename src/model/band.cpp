// SPDX-License-Identifier: GPL-3.0-or-later
#include "band.h"

#include "text_codecs.h"

#include <array>

namespace zelk7m {

namespace {
const std::array<const char*, BandCount> bandTexts = {"136 - 174 MHz", "200 - 260 MHz",
                                                      "400 - 480 MHz", "144 - 146 MHz"};
}

QString BandTextOf(int index) {
    if (index == 0 || index == 1 || index == 3) return QString::fromLatin1(bandTexts[index]);
    return QString::fromLatin1(bandTexts[2]);
}

int BandIndexOf(const QString& text) {
    for (int i = 0; i < BandCount; ++i)
        if (text == QLatin1String(bandTexts[i])) return i;
    return 0;
}

QString NormalizeVersion(const QString& version) {
    const QString v = TrimAtNul(version);
    return v == QLatin1String("V200") ? QStringLiteral("V100") : v;
}

bool VersionCompatible(const QString& ours, const QString& radio) {
    const QString o = TrimAtNul(ours);
    const QString r = TrimAtNul(radio);
    return o == QLatin1String("V300") &&
           (r == QLatin1String("V300") || r == QLatin1String("V200") || r == QLatin1String("V100"));
}

void RadioIdentity::setBandText(const QString& text) {
    BandText = text;
    ParseBandLimits();
}

void RadioIdentity::ParseBandLimits() {
    BandLowMHz = BandText.left(3).trimmed().toDouble();
    BandHighMHz = BandText.mid(6, 3).trimmed().toDouble();
}

} // namespace zelk7m
