// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace zelk7m {

inline constexpr int kBandCount = 4;

// "136 - 174 MHz" (0), "200 - 260 MHz" (1), "400 - 480 MHz" (2), "144 - 146 MHz" (3);
// any other index gives "400 - 480 MHz".
QString bandTextOf(int index);
// The index of the exact band text; 0 for a text not in the list.
int bandIndexOf(const QString& text);

bool versionCompatible(const QString& ours, const QString& radio);
QString normalizeVersion(const QString& version);

// The identity and band the program works with. Changing the band text
// recomputes the limits, as every band change must.
struct RadioIdentity {
    QString productName = QStringLiteral("ZEL-K7M");
    QString modelCode = QStringLiteral("VM517");
    QString softwareVersion = QStringLiteral("V300");
    QString bandText;
    double bandLowMHz = 0;
    double bandHighMHz = 0;

    RadioIdentity() { setBandText(QStringLiteral("144 - 146 MHz")); }
    void setBandText(const QString& text);
    void setBandIndex(int index) { setBandText(bandTextOf(index)); }
    int bandIndex() const { return bandIndexOf(bandText); }
    // Recomputes bandLowMHz and bandHighMHz from the first three characters
    // and the three characters from position 7 of bandText.
    void parseBandLimits();
};

} // namespace zelk7m
