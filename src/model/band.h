// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace zelk7m {

inline constexpr int BandCount = 4;

// "136 - 174 MHz" (0), "200 - 260 MHz" (1), "400 - 480 MHz" (2), "144 - 146 MHz" (3);
// any other index gives "400 - 480 MHz".
QString BandTextOf(int index);
// The index of the exact band text; 0 for a text not in the list.
int BandIndexOf(const QString& text);

bool VersionCompatible(const QString& ours, const QString& radio);
QString NormalizeVersion(const QString& version);

// The identity and band the program works with. Changing the band text
// recomputes the limits, as every band change must.
struct RadioIdentity {
    QString ProductName = QStringLiteral("ZEL-K7M");
    QString ModelCode = QStringLiteral("VM517");
    QString SoftwareVersion = QStringLiteral("V300");
    QString BandText;
    double BandLowMHz = 0;
    double BandHighMHz = 0;

    RadioIdentity() { setBandText(QStringLiteral("144 - 146 MHz")); }
    void setBandText(const QString& text);
    void setBandIndex(int index) { setBandText(BandTextOf(index)); }
    int bandIndex() const { return BandIndexOf(BandText); }
    // Recomputes BandLowMHz and BandHighMHz from the first three characters
    // and the three characters from position 7 of BandText.
    void ParseBandLimits();
};

} // namespace zelk7m
