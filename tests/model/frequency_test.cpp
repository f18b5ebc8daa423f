// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/printers.h"

#include "model/band.h"
#include "model/frequency.h"

#include <gtest/gtest.h>

using namespace zelk7m;

namespace {
// Builds limits the way the program does, from a RadioIdentity whose band index is set.
// bandExtension is passed on unchanged to FreqLimits::of.
FreqLimits limitsOf(int band, int bandExtension = 0) {
    RadioIdentity identity;
    identity.setBandIndex(band);
    return FreqLimits::of(identity, bandExtension);
}
} // namespace

namespace {
// One row of the validation table: the text typed, the band and extension it is checked against,
// the text validateFreqInput must store, and whether it must report the input as out of range.
struct InputCase {
    int band;
    int bandExtension;
    const char* typed;
    const char* stored;
    bool message;
};

// Names a failing row by band, typed text and stored text, so GoogleTest does not print the struct
// as raw bytes.
void PrintTo(const InputCase& c, std::ostream* os) {
    *os << "band " << c.band << (c.bandExtension ? " extended" : "") << ", \"" << c.typed
        << "\" -> \"" << c.stored << '"' << (c.message ? ", told" : "");
}

class ValidateFreqInputCases : public ::testing::TestWithParam<InputCase> {};
} // namespace

TEST_P(ValidateFreqInputCases, ClampsSnapsAndReports) {
    const InputCase c = GetParam();
    const CheckedText result =
        validateFreqInput(QString::fromLatin1(c.typed), limitsOf(c.band, c.bandExtension));
    EXPECT_EQ(result.text, QByteArray(c.stored));
    EXPECT_EQ(result.outOfRange, c.message);
}

// Band 0 runs from 136 to 174. "145.0001" snaps to 145.00000 with no report, and "174.00001" is
// clamped to 174.00000 and reported. Unreadable, empty and comma text all fall to 136.00000 and
// are reported. Band 2 reaches 520 with extension 1, so 500 is kept there, but 500 clamps to 480
// without it. Surrounding spaces are ignored.
INSTANTIATE_TEST_SUITE_P(
    Band, ValidateFreqInputCases,
    ::testing::Values(
        InputCase{0, 0, "145.0001", "145.00000", false},
        InputCase{0, 0, "145.00025", "145.00025", false},
        InputCase{0, 0, "174", "174.00000", false}, InputCase{0, 0, "136", "136.00000", false},
        InputCase{0, 0, "174.00001", "174.00000", true},
        InputCase{0, 0, "135.9", "136.00000", true}, InputCase{0, 0, "abc", "136.00000", true},
        InputCase{0, 0, "", "136.00000", true},
        InputCase{0, 0, "145,5", "136.00000", true}, // "," is never a decimal point
        InputCase{2, 1, "500", "500.00000", false}, InputCase{2, 1, "521", "520.00000", true},
        InputCase{2, 0, "500", "480.00000", true}, InputCase{3, 0, " 145.5 ", "145.50000", false}));

// The four bytes are the frequency in hertz, most significant first. 446.00625 MHz is 446006250
// Hz.
TEST(FreqToImage, HertzBigEndianWithHalvesToEven) {
    EXPECT_EQ(freqToImage("446.00625"), (std::array<quint8, 4>{0x1A, 0x95, 0x83, 0xEA}));
    EXPECT_EQ(freqToImage(""), (std::array<quint8, 4>{0, 0, 0, 0}));
    EXPECT_EQ(freqToImage("abc"), (std::array<quint8, 4>{0, 0, 0, 0}));
    // This nine-byte view holds "145.5", a NUL and spaces. It gives the same image as "145.50000",
    // so everything from the NUL on is ignored.
    EXPECT_EQ(freqToImage(QByteArrayView("145.5\0   ", 9)), freqToImage("145.50000"));
    // 0.0000005 MHz is half a hertz: it goes to the even neighbour.
    EXPECT_EQ(freqToImage("0.0000005"), (std::array<quint8, 4>{0, 0, 0, 0}));
    // 0.0000015 MHz is 1.5 Hz. Its even neighbour is 2, so it is stored as 2, not 1.
    EXPECT_EQ(freqToImage("0.0000015"), (std::array<quint8, 4>{0, 0, 0, 2}));
}

// The image is read as a signed count. 0xFFFFFFF6 is -10 Hz, shown as -0.00001. -1 Hz rounds to
// 0.00000 with no sign. Formatting rounds a trailing half hertz up: 446006255 gives 446.00626.
TEST(ImageToFreq, SignedHertzToFiveDecimals) {
    EXPECT_EQ(imageToFreq({0, 0, 0, 0}).toByteArray(), QByteArray("0.00000"));
    EXPECT_EQ(imageToFreq({0x1A, 0x95, 0x83, 0xEA}).toByteArray(), QByteArray("446.00625"));
    EXPECT_EQ(formatHzAsMHz(446006255).toByteArray(), QByteArray("446.00626"));
    EXPECT_EQ(formatHzAsMHz(446006254).toByteArray(), QByteArray("446.00625"));
    EXPECT_EQ(imageToFreq({0xFF, 0xFF, 0xFF, 0xF6}).toByteArray(), QByteArray("-0.00001"));
    EXPECT_EQ(imageToFreq({0xFF, 0xFF, 0xFF, 0xFF}).toByteArray(), QByteArray("0.00000"));
}

// Halves round away from zero on the decimal value: 145.000125 gives 145.00013 and 87.955 gives
// 87.96. Large values such as 1e20 are written out in full digits, not in exponent form.
TEST(FormatFixed, RoundsHalvesAwayFromZeroOnTheDecimalValue) {
    EXPECT_EQ(formatMHz(145.000125), QByteArray("145.00013"));
    EXPECT_EQ(formatMHz(155), QByteArray("155.00000"));
    EXPECT_EQ(formatMHz(0.999999), QByteArray("1.00000"));
    EXPECT_EQ(formatMHz(-1.5), QByteArray("-1.50000"));
    EXPECT_EQ(formatFixed(87.955, 2), QByteArray("87.96"));
    EXPECT_EQ(formatFixed(1e20, 2), QByteArray("100000000000000000000.00"));
}

// Duplex 1 subtracts the offset, 2 adds it, and 0 keeps the receive frequency. An unreadable
// offset leaves the receive frequency as it is, with its NUL padding dropped and five decimals
// restored.
TEST(TxFreqOf, DuplexAddsOrSubtractsTheOffset) {
    EXPECT_EQ(txFreqOf("145.50000", "0.60000", 0), QByteArray("145.50000"));
    EXPECT_EQ(txFreqOf("145.50000", "0.60000", 1), QByteArray("144.90000"));
    EXPECT_EQ(txFreqOf("145.50000", "0.60000", 2), QByteArray("146.10000"));
    EXPECT_EQ(txFreqOf(QByteArrayView("145.5\0", 6), "junk", 2), QByteArray("145.50000"));
}

// Band 2 ends at 480. 479 + 5 would leave it, so the offset shrinks to 1.00000 and is reported.
// 450 - 5 stays inside, so 5 is kept. An unreadable offset becomes 0.00000.
TEST(NormalizeOffset, PullsTheTransmitFrequencyBackIntoTheBand) {
    const FreqLimits uhf = limitsOf(2);
    CheckedText r = normalizeOffset("479.00000", 2, "5", uhf);
    EXPECT_EQ(r.text, QByteArray("1.00000"));
    EXPECT_TRUE(r.outOfRange);
    r = normalizeOffset("450.00000", 1, "5", uhf);
    EXPECT_EQ(r.text, QByteArray("5.00000"));
    EXPECT_FALSE(r.outOfRange);
    r = normalizeOffset("450.00000", 0, "x", uhf);
    EXPECT_EQ(r.text, QByteArray("0.00000"));
}

TEST(SnapToGrid, CountsTheGridFromTheBandsLowerLimit) {
    const FreqLimits vhf = limitsOf(0);
    EXPECT_DOUBLE_EQ(snapToGrid(145.00024, vhf), 145.0);
    EXPECT_DOUBLE_EQ(snapToGrid(145.0005, vhf), 145.0005);
}
