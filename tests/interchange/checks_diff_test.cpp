// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixtures.h"
#include "support/printers.h"

#include "interchange/data_checks.h"
#include "interchange/data_diff.h"

#include <gtest/gtest.h>

using namespace zelk7m;
using zelk7m::test::Tone;

namespace {

QStringList checked(const RadioData& d, const RadioIdentity& identity) {
    QStringList lines;
    for (const Problem& p : CheckData(d, identity))
        lines << p.render(1);
    return lines;
}

// Two channels that a radio programmer would write without a second look.
RadioData cleanData(RadioIdentity& identity) {
    RadioData d = test::EmptyData(identity);
    ChannelRecord& one = test::AddTestChannel(d, 1, "145.50000");
    one.ChName.assign("SIMPLX");
    ChannelRecord& two = test::AddTestChannel(d, 2, "145.60000");
    two.Duplex = 1;
    two.OffsetFreq.assign("0.60000");
    two.TxTone = qint16(Tone("88.5"));
    two.OptSignal = 1;
    two.ChAutodialNo = 3;
    d.Dtmf.Autodial[2].Code.assign("123");
    d.Options.WorkMode = 1;           // channel mode
    d.Options.WorkChannel = 1;        // channel 2
    d.Options.OptPriorityChannel = 0; // channel 1
    d.Scan.ScanPriority = 1;
    d.Scan.PriorityChannel = 2;
    return d;
}

TEST(DataChecks, FindNothingInCleanData) {
    RadioIdentity identity;
    EXPECT_EQ(checked(cleanData(identity), identity), QStringList());
}

struct CheckCase {
    const char* what;
    void (*spoil)(RadioData&);
    QStringList expected;
};

TEST(DataChecks, ReportEachProblemWithItsChannel) {
    const CheckCase cases[] = {
        {"TX outside the band",
         [](RadioData& d) { d.Channels[1].OffsetFreq.assign("2.00000"); },
         {QStringLiteral(
             "Channel 2: TX frequency 143.60000 MHz is outside the band 144 - 146 MHz.")}},
        {"TX outside, but TX Stop",
         [](RadioData& d) {
             d.Channels[1].OffsetFreq.assign("2.00000");
             d.Channels[1].ChTxStop = 1;
         },
         {}},
        {"RX outside the band",
         [](RadioData& d) { d.Channels[0].RxFreq.assign("150.00000"); },
         {QStringLiteral(
             "Channel 1: RX frequency 150.00000 MHz is outside the band 144 - 146 MHz.")}},
        {"same RX and tones",
         [](RadioData& d) {
             ChannelRecord& ch = test::AddTestChannel(d, 9, "145.5");
             ch.ChName.assign("OTHER");
         },
         {QStringLiteral("Channel 9: same RX frequency and tones as channel 1.")}},
        {"same RX, other tones",
         [](RadioData& d) {
             test::AddTestChannel(d, 9, "145.50000").RxTone = qint16(Tone("D023N"));
         },
         {}},
        {"repeater without offset",
         [](RadioData& d) { d.Channels[1].OffsetFreq.assign("0"); },
         {QStringLiteral("Channel 2: repeater duplex \"-\" with an offset of 0.")}},
        {"empty scan list",
         [](RadioData& d) { d.Channels[0].ScanAdd = d.Channels[1].ScanAdd = 0; },
         {QStringLiteral("The scan list is empty: no channel has Scan Add.")}},
        {"missing scan priority channel",
         [](RadioData& d) { d.Scan.PriorityChannel = 5; },
         {QStringLiteral("The scan priority channel 5 does not exist.")}},
        {"unset scan priority channel",
         [](RadioData& d) { d.Scan.PriorityChannel = 255; },
         {QStringLiteral("The scan priority is fixed but no priority channel is set.")}},
        {"priority channel unused without fixed priority",
         [](RadioData& d) {
             d.Scan.ScanPriority = 0;
             d.Scan.PriorityChannel = 5;
         },
         {}},
        {"missing priority channel",
         [](RadioData& d) { d.Options.OptPriorityChannel = 6; },
         {QStringLiteral("The priority channel 7 of Function Setup does not exist.")}},
        {"missing work channel",
         [](RadioData& d) { d.Options.WorkChannel = 99; },
         {QStringLiteral("The work channel 100 does not exist.")}},
        {"work channel unused in frequency mode",
         [](RadioData& d) {
             d.Options.WorkChannel = 99;
             d.Options.WorkMode = 0;
         },
         {}},
        {"empty autodial memory",
         [](RadioData& d) { d.Dtmf.Autodial[2].Code.assign(""); },
         {QStringLiteral("Channel 2: DTMF signalling with autodial memory 3, which is empty.")}},
        {"autodial memory out of range",
         [](RadioData& d) { d.Channels[1].ChAutodialNo = 17; },
         {QStringLiteral("Channel 2: DTMF signalling with autodial memory 17, which is empty.")}},
        {"repeated name",
         [](RadioData& d) { test::AddTestChannel(d, 5, "144.1").ChName.assign("SIMPLX"); },
         {QStringLiteral("Channel 5: the name \"SIMPLX\" is also on channel 1.")}},
        {"empty names repeat freely",
         [](RadioData& d) {
             test::AddTestChannel(d, 5, "144.1");
             test::AddTestChannel(d, 6, "144.2");
         },
         {}},
        {"VFO outside the band",
         [](RadioData& d) { d.Vfo.RxFreq.assign("440.00000"); },
         {QStringLiteral("VFO: RX frequency 440.00000 MHz is outside the band 144 - 146 MHz.")}},
    };
    for (const CheckCase& c : cases) {
        RadioIdentity identity;
        RadioData d = cleanData(identity);
        c.spoil(d);
        EXPECT_EQ(checked(d, identity), c.expected) << c.what;
    }
}

TEST(DataChecks, ListChannelProblemsInChannelOrderThenTheWholeData) {
    RadioIdentity identity;
    RadioData d = cleanData(identity);
    // Added at the end of the list, numbered before the others.
    ChannelRecord& zero = test::AddTestChannel(d, 3, "145.60000");
    zero.Duplex = 2;
    zero.OffsetFreq.assign("0");
    std::swap(d.Channels[0], d.Channels[2]);
    d.Options.WorkChannel = 50;
    EXPECT_EQ(checked(d, identity),
              QStringList({QStringLiteral("Channel 3: repeater duplex \"+\" with an offset of 0."),
                           QStringLiteral("The work channel 51 does not exist.")}));
}

TEST(DataChecks, UseTheExtendedUpperLimitOfTheUhfBand) {
    RadioIdentity identity;
    RadioData d = cleanData(identity);
    identity.setBandIndex(2);
    d.Vfo.RxFreq.assign("440.00000");
    d.Channels[0].RxFreq.assign("500.00000");
    d.Channels[1].RxFreq.assign("440.00000");
    d.Options.BandExtension = 1;
    EXPECT_EQ(checked(d, identity), QStringList());
    d.Options.BandExtension = 0;
    EXPECT_EQ(checked(d, identity), QStringList{QStringLiteral(
                                        "Channel 1: RX frequency 500.00000 MHz is outside the band "
                                        "400 - 480 MHz.")});
}

// ---- Comparison ---------------------------------------------------------------------

QStringList diffed(const RadioData& a, const RadioData& b) {
    QStringList lines;
    for (const Difference& d : DiffData(a, b))
        lines << d.render(1, QStringLiteral("A.dat"), QStringLiteral("B.dat"));
    return lines;
}

TEST(DataDiff, FindsNothingBetweenEqualData) {
    RadioIdentity identity;
    const RadioData a = cleanData(identity);
    EXPECT_EQ(diffed(a, a), QStringList());
}

TEST(DataDiff, ComparesWhatTheRadioHoldsNotHowItIsStored) {
    RadioIdentity identity;
    const RadioData a = cleanData(identity);
    RadioData b = a;
    std::swap(b.Channels[0], b.Channels[1]);                 // list order
    b.Channels[0].RxFreq.assign("145.6");                    // same frequency, other text
    b.Vfo.ChName.assign(QByteArrayView("\0xy", 3));          // empty either way
    b.Messages.Message1.assign(QByteArrayView("\0junk", 5)); // empty either way
    b.Channels[5].RxFreq.assign("999.00000");                // past the channel count
    EXPECT_EQ(diffed(a, b), QStringList());
}

TEST(DataDiff, ListsChannelsAndSettingsThatDiffer) {
    RadioIdentity identity;
    const RadioData a = cleanData(identity);
    RadioData b = a;
    b.Channels[0].RxFreq.assign("145.52500");
    b.Channels[0].RxTone = qint16(Tone("D023I"));
    b.Channels[1].ChNo = 4; // channel 2 is gone, channel 4 is new
    b.Vfo.ChName.assign("V");
    b.Options.SquelchLevel = 7;
    b.Dtmf.Autodial[2].Code.assign("12EF");
    b.Messages.Message2.assign("HELLO");
    EXPECT_EQ(diffed(a, b),
              QStringList({QStringLiteral("VFO: ChName: \"\" -> V"),
                           QStringLiteral("Channel 1: RxFreq: 145.50000 -> 145.52500"),
                           QStringLiteral("Channel 1: RxTone: OFF -> D023I"),
                           QStringLiteral("Channel 2: only in A.dat (145.60000)"),
                           QStringLiteral("Channel 4: only in B.dat (145.60000)"),
                           QStringLiteral("options: SquelchLevel: 4 -> 7"),
                           QStringLiteral("dtmf: Autodial3Code: 123 -> 12*#"),
                           QStringLiteral("messages: Message2: \"\" -> HELLO")}));
}

} // namespace
