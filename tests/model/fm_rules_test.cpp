// SPDX-License-Identifier: GPL-3.0-or-later
// The broadcast radio rules: what a typed preset stores and which presets the
// work channel lists offer.
#include "support/printers.h"

#include "model/band.h"
#include "model/fm_rules.h"
#include "model/image.h"
#include "model/radio_data.h"

#include <gtest/gtest.h>

using namespace zelk7m;

namespace {

struct BroadcastCase {
    const char* typed;
    const char* stored;
};

void PrintTo(const BroadcastCase& c, std::ostream* os) {
    *os << '"' << c.typed << "\" stores \"" << c.stored << '"';
}

class BroadcastRule : public ::testing::TestWithParam<BroadcastCase> {};

} // namespace

TEST_P(BroadcastRule, TypedFrequenciesLandOnThe50KHzGridInsideTheBand) {
    const BroadcastCase c = GetParam();
    FmRadio fm;
    EXPECT_EQ(storeFmPreset(fm, 7, QString::fromLatin1(c.typed)), QString::fromLatin1(c.stored));
    EXPECT_EQ(fmPresetDisplayText(fm, 7), QString::fromLatin1(c.stored));
    EXPECT_EQ(storeFmScanFreq(fm, QString::fromLatin1(c.typed)), QString::fromLatin1(c.stored));
    // What is stored is what the radio gets: the image code of the same frequency.
    RadioImage image;
    encodeFmRadio(fm, image);
    FmRadio back;
    decodeFmRadio(image, back);
    EXPECT_EQ(fmPresetDisplayText(back, 7), QString::fromLatin1(c.stored));
}

INSTANTIATE_TEST_SUITE_P(
    Presets, BroadcastRule,
    ::testing::Values(BroadcastCase{"87.96", "87.95"}, BroadcastCase{"87.98", "88.00"},
                      BroadcastCase{"98.32", "98.30"}, BroadcastCase{"98.33", "98.35"},
                      BroadcastCase{"120", "108.00"}, BroadcastCase{"50", "76.00"},
                      BroadcastCase{"76", "76.00"}, BroadcastCase{"108", "108.00"},
                      BroadcastCase{"107.99", "108.00"}, BroadcastCase{"0088.8", "88.80"},
                      BroadcastCase{"", ""},
                      // Not a number: the lower limit, as a frequency entry elsewhere.
                      BroadcastCase{".", "76.00"}, BroadcastCase{"1.2.3", "76.00"}));

TEST(WorkChannelLists, OfferExactlyThePresetsThatHoldAFrequency) {
    RadioData data;
    fillNewDataDefaults(data, RadioIdentity());
    EXPECT_EQ(filledFmPresets(data.fm), QList<int>{1}); // a new data set: preset 1 only
    FmRadio& fm = data.fm;
    storeFmPreset(fm, 3, QStringLiteral("99.1"));
    storeFmPreset(fm, 20, QStringLiteral("101.7"));
    fm.fmPreset[11].assign(QByteArrayView("\0  95.00", 8)); // the text ends at the NUL
    EXPECT_EQ(filledFmPresets(fm), (QList<int>{1, 3, 20}));
    storeFmPreset(fm, 1, QString());
    EXPECT_EQ(filledFmPresets(fm), (QList<int>{3, 20}));
    EXPECT_EQ(fmPresetDisplayText(fm, 1), QString());
    // A preset that is no number shows as it is.
    fm.fmPreset[4].assign("FM");
    EXPECT_EQ(fmPresetDisplayText(fm, 5), QStringLiteral("FM"));
}

TEST(WorkChannelLists, StoreThePresetNumberLessOne) {
    struct Case {
        int chosen;
        int first, second; // stored after the choice; before: 5 and 7
    };
    for (const Case c : {Case{1, 0, 0}, Case{20, 19, 19}, Case{0, 0, 7}, Case{21, 0, 7}}) {
        FmRadio fm;
        fm.fmWorkChannel = 5;
        fm.fmWorkChannel2 = 7;
        storeFmWorkChannel(fm, c.chosen);
        storeFmWorkChannel2(fm, c.chosen);
        EXPECT_EQ(fm.fmWorkChannel, c.first) << c.chosen;
        EXPECT_EQ(fm.fmWorkChannel2, c.second) << c.chosen;
    }
}

TEST(BroadcastRule, AFrequencyThatShowsAsBeforeChangesNoByte) {
    FmRadio fm;
    fm.fmPreset[1].assign(QByteArrayView("\0", 1)); // empty, as a read leaves it
    fm.fmPreset[2].assign("88.8");                  // shown "88.80"
    fm.fmScanFreq.assign(QByteArrayView("\0", 1));
    const FmRadio before = fm;
    EXPECT_EQ(storeFmPreset(fm, 2, QString()), QString());
    EXPECT_EQ(storeFmPreset(fm, 3, QStringLiteral("88.80")), QStringLiteral("88.80"));
    EXPECT_EQ(storeFmPreset(fm, 3, QStringLiteral("88.82")), QStringLiteral("88.80"));
    EXPECT_EQ(storeFmScanFreq(fm, QString()), QString());
    EXPECT_TRUE(fm == before);
    EXPECT_EQ(storeFmPreset(fm, 3, QStringLiteral("88.85")), QStringLiteral("88.85"));
    EXPECT_EQ(fm.fmPreset[2].bytes(), QByteArray("88.85 "));
}
