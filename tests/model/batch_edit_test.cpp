// SPDX-License-Identifier: GPL-3.0-or-later
// The batch channel edit as data: ranges, stepped frequencies and tones,
// running names, and the channel rules every batch value passes.
#include "support/printers.h"
#include "support/rich_data.h"

#include "interchange/data_checks.h"
#include "model/band.h"
#include "model/batch_edit.h"
#include "model/text_codecs.h"
#include "model/tone.h"

#include <QList>

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

using namespace zelk7m;
using F = BatchFunction;

namespace {

// The fixture holds radio data, its identity and band limits, and the batch settings each test
// fills before calling apply().
class Batch : public ::testing::Test {
  protected:
    RadioData data;
    RadioIdentity identity;
    FreqLimits limits;
    BatchSettings s;

    // Band 3 is the 144 to 146 MHz band that the expected clamps to 144.00000 and 146.00000 below
    // rely on.
    void SetUp() override { useBand(3); }
    // This refills data with new defaults, so any channels added earlier are dropped; the limits
    // are taken for the band's first range (argument 0).
    void useBand(int band) {
        identity.setBandIndex(band);
        fillNewDataDefaults(data, identity);
        limits = FreqLimits::of(identity, 0);
    }
    // Adds channel n through the same store path the grid uses. The call must return false for the
    // test to go on, and the returned reference points at channel n inside data.channels.
    ChannelRecord& add(int n, const char* rx) {
        ChannelStoreContext context{data, limits, false};
        EXPECT_FALSE(addChannel(context, n, QString::fromLatin1(rx)));
        return *data.findChannel(n);
    }
    // Clears every function first, so apply() works with only the ones listed.
    void only(std::initializer_list<F> functions) {
        s.on = {};
        for (F f : functions)
            s.setOn(f, true);
    }
    // Switches from all channels to a typed range. With removeOutside set, apply() also deletes
    // channels outside first..last.
    void range(const char* first, const char* last, bool removeOutside = false) {
        s.allChannels = false;
        s.firstText = QString::fromLatin1(first);
        s.lastText = QString::fromLatin1(last);
        s.removeOutside = removeOutside;
    }
    BatchResult apply() { return applyBatch(data, limits, s); }
    // Lists channel numbers in storage order, not sorted, so tests can check where kept and new
    // channels sit.
    QList<int> numbers() const {
        QList<int> list;
        for (int i = 0; i < data.usedChannels(); ++i)
            list << data.channels[i].chNo;
        return list;
    }
    QByteArray rx(int n) { return trimAtNul(data.findChannel(n)->rxFreq.view()); }
    // Derives TX from RX, offset and duplex, so tests check the frequency the radio would send on
    // rather than the stored fields.
    QByteArray tx(int n) {
        const ChannelRecord& r = *data.findChannel(n);
        return txFreqOf(r.rxFreq.view(), r.offsetFreq.view(), r.duplex);
    }
};

// A channel as a new one with the given receive frequency, to be completed by a case.
ChannelRecord expectedNew(int n, const char* rxText) {
    return newChannelRecord(rxText, n, 0);
}

} // namespace

// Channels 2, 60 and 100 lie outside 3..6 and are removed (3). Channels 3, 4 and 6 are created
// (3). Channel 5 exists and is changed (1).
TEST_F(Batch, ARangeIsCreatedChangedAndTrimmedFieldByField) {
    ChannelRecord& two = add(2, "145.0");
    two.rxTone = two.txTone = 10;
    two.chName.assign("OLD");
    ChannelRecord& five = add(5, "144.5");
    five.chText.assign("123");
    five.pttId = 3;
    five.chTalkAround = 1;
    add(60, "145.5");
    add(100, "145.75");
    data.scan.priorityChannel = 60;
    // A copy taken before the apply, so the expected channel 5 keeps the fields no chosen function
    // touches, such as its ID text and PTT ID.
    const ChannelRecord fiveBefore = *data.findChannel(5);

    range("3", "6", true);
    only({F::RxFrequency, F::Offset, F::DecodeTone, F::EncodeTone, F::TxPower, F::ScanAdd,
          F::BusyLockout, F::ChannelName, F::Reverse});
    // Frequencies step by channel number from the first of the range. Channel 3 gets 145.1, and
    // channel 5 gets 145.1 + 2 × 12.5 kHz = 145.12500.
    s.rxStart = QStringLiteral("145.1");
    s.rxStep = QStringLiteral("12.5");
    s.offset = QStringLiteral("0.6");
    s.offsetDuplex = 2;
    // The rows expect tones 1, 3, 5 and 7 on channels 3 to 6, two list places per channel;
    // encodeSameAsDecode copies each to the transmit tone.
    s.decode = {1, true, QStringLiteral("2"), false};
    s.encodeSameAsDecode = true;
    s.txPower = 0;
    s.scanAdd = false;
    s.busyLockout = 2;
    s.name = QStringLiteral("RPT");
    // With two digits the names run RPT01 to RPT04, counting from channel 3 as the first of the
    // range.
    s.nameDigits = QStringLiteral("2");
    s.reverse = true;
    const BatchResult result = apply();

    EXPECT_EQ(result.removed, 3);
    EXPECT_EQ(result.created, 3);
    EXPECT_EQ(result.changed, 1);
    EXPECT_EQ(result.corrected, 0);
    EXPECT_EQ(numbers(), (QList<int>{5, 3, 4, 6})); // kept in place, new ones appended
    EXPECT_EQ(data.scan.priorityChannel, 5);        // its channel 60 went: the last one left

    const struct {
        int n;
        const char* rx;
        int tone;
        const char* name;
    } rows[] = {{3, "145.10000", 1, "RPT01"},
                {4, "145.11250", 3, "RPT02"},
                {5, "145.12500", 5, "RPT03"},
                {6, "145.13750", 7, "RPT04"}};
    for (const auto& row : rows) {
        // Channel 5 is expected from its saved copy and the created channels from a fresh record,
        // each then given the batch values.
        ChannelRecord want = row.n == 5 ? fiveBefore : expectedNew(row.n, row.rx);
        want.rxFreq.assign(row.rx);
        want.offsetFreq.assign("0.60000");
        want.duplex = 2;
        want.rxTone = want.txTone = qint16(row.tone);
        want.txPower = 0;
        want.scanAdd = 0;
        want.chBusyLockout = 2; // "Repeater": the channel has a receive tone
        want.chName.assign(row.name);
        want.chReverse = 1;
        want.chTalkAround = 0; // reverse and talk around exclude each other
        EXPECT_EQ(*data.findChannel(row.n), want) << "channel " << row.n;
    }
    // The ID text keeps its stored form, padded with spaces to ten bytes.
    EXPECT_EQ(data.findChannel(5)->chText.bytes(), QByteArray("123       ")); // function off
    EXPECT_EQ(data.findChannel(5)->pttId, 3);
}

TEST_F(Batch, AllChannelsWithStepsTonesAndRunningNames) {
    only({F::RxFrequency, F::TxFrequency, F::DecodeTone, F::EncodeTone, F::ChannelName, F::IdCode,
          F::Spacing});
    s.rxStart = QStringLiteral("144");
    s.rxStep = QStringLiteral("12.5");
    s.txStart = QStringLiteral("145.9875");
    s.txStep = QStringLiteral("12.5");
    s.txDown = true;
    s.decode = {50, true, QStringLiteral("1"), false}; // 254.1, then round to 67.0
    s.encode = {167, true, QStringLiteral("3"), true}; // D017I, downwards through DCS inverted
    s.idCode = QStringLiteral("4711");
    s.spacing = 0;
    const BatchResult result = apply();
    // With no channels present and the whole range chosen, every channel up to kMaxChannels is
    // created and none needs a correction.
    EXPECT_EQ(result.created, kMaxChannels);
    EXPECT_EQ(result.corrected, 0);
    ASSERT_EQ(data.channelCount, kMaxChannels);
    for (int n = 1; n <= kMaxChannels; ++n) {
        const int k = n - 1;
        ChannelRecord want = expectedNew(n, "");
        want.rxFreq.assign(formatMHz(144.0 + k * 0.0125));
        // Channel 128 (k = 127): RX 144 + 1.5875 = 145.5875 and TX 145.9875 - 1.5875 = 144.4. TX
        // is below RX, so duplex is 1 with offset 1.1875, matching the checks after the loop.
        const double txMHz = 145.9875 - k * 0.0125;
        const double rxMHz = 144.0 + k * 0.0125;
        want.duplex = formatMHz(txMHz) == formatMHz(rxMHz) ? 0 : txMHz < rxMHz ? 1 : 2;
        want.offsetFreq.assign(formatMHz(std::abs(txMHz - rxMHz)));
        // The decode tone starts at 50 and wraps inside codes 1..50: channel 1 gets 50, channel 2
        // gets 1.
        want.rxTone = qint16(1 + (49 + k) % 50);
        // The encode tone steps down by three inside codes 167..282: channel 1 gets 167, and
        // channel 2 gets 167 + 113 = 280.
        want.txTone = qint16(167 + ((0 - 3 * k) % 116 + 116) % 116);
        want.chName.assign(QStringLiteral("CH%1").arg(n, 3, 10, QLatin1Char('0')).toLatin1());
        want.chText.assign("4711");
        want.spacing = 0;
        ASSERT_EQ(data.channels[k], want) << "channel " << n;
    }
    EXPECT_EQ(rx(128), QByteArray("145.58750"));
    EXPECT_EQ(tx(128), QByteArray("144.40000"));
}

TEST_F(Batch, EachFunctionWritesOnlyItsOwnFields) {
    // Field positions in the record: see ChannelRecord.
    enum {
        RxFreq = 2,
        OffsetFreq,
        RxTone = 6,
        TxTone,
        ScanAdd,
        ChName,
        ChText,
        PttId,
        Spacing,
        TalkAround,
        Reverse,
        TxPower,
        Busy,
        OptSignal,
        Autodial,
        Duplex,
        Whisper,
        Relation,
        TxStop,
        Encrypt,
        Compander
    };
    // Some functions may touch neighbouring fields. A tone can drop busy lockout from "Repeater",
    // a frequency can change offset and duplex, and talk around and reverse clear each other.
    const std::map<F, std::set<int>> fields = {{F::RxFrequency, {RxFreq, OffsetFreq}},
                                               {F::TxFrequency, {OffsetFreq, Duplex}},
                                               {F::Offset, {OffsetFreq, Duplex}},
                                               {F::DecodeTone, {RxTone, TxTone, Busy}},
                                               {F::EncodeTone, {TxTone, RxTone, Busy}},
                                               {F::TxPower, {TxPower}},
                                               {F::OptSignal, {OptSignal}},
                                               {F::PttId, {PttId}},
                                               {F::Spacing, {Spacing}},
                                               {F::BusyLockout, {Busy}},
                                               {F::SignalRelation, {Relation}},
                                               {F::AutodialMemory, {Autodial}},
                                               {F::Whisper, {Whisper}},
                                               {F::ToneEncryption, {Encrypt}},
                                               {F::ScanAdd, {ScanAdd}},
                                               {F::Compander, {Compander}},
                                               {F::TalkAround, {TalkAround, Reverse}},
                                               {F::Reverse, {Reverse, TalkAround}},
                                               {F::ChannelName, {ChName}},
                                               {F::TxStop, {TxStop}},
                                               {F::IdCode, {ChText}}};
    // Every BatchFunction must have an entry; a function added without one fails here.
    ASSERT_EQ(int(fields.size()), kBatchFunctionCount);
    // Turns a record into one entry per field, with numbers as decimal text and the rest as raw
    // bytes, so two records compare field by field.
    const auto fieldBytes = [](ChannelRecord r) {
        QList<QByteArray> out;
        r.visit([&](auto& f) {
            if constexpr (std::is_integral_v<std::decay_t<decltype(f)>>)
                out << QByteArray::number(f);
            else
                out << f.bytes();
        });
        return out;
    };
    // Each function must change at least one field, checked after the apply, so these values have
    // to differ from what the rich data holds.
    s.rxStart = QStringLiteral("430");
    s.txStart = QStringLiteral("440");
    s.offset = QStringLiteral("5");
    s.decode.code = 60;
    s.encode.code = 70;
    s.autodialMemory = 7;
    s.whisper = s.toneEncryption = s.compander = s.talkAround = s.txStop = true;
    s.reverse = true;
    s.scanAdd = false;
    s.pttId = 2;
    s.busyLockout = 2;
    for (const auto& [function, allowed] : fields) {
        // Every function starts from the same full data on band 2, so the changes seen come from
        // that function alone.
        const RadioData before = test::RichData();
        data = before;
        identity.setBandIndex(2);
        limits = FreqLimits::of(identity, 0);
        only({function});
        apply();
        std::set<int> changed;
        for (int i = 0; i < kMaxChannels; ++i) {
            const QList<QByteArray> was = fieldBytes(before.channels[i]);
            const QList<QByteArray> now = fieldBytes(data.channels[i]);
            for (int f = 0; f < was.size(); ++f)
                if (was[f] != now[f]) changed.insert(f);
        }
        EXPECT_FALSE(changed.empty()) << int(function);
        for (int f : changed)
            EXPECT_TRUE(allowed.count(f)) << "function " << int(function) << " changed field " << f;
        // No function may touch the VFO or remove channels when the start frequencies are not
        // empty.
        EXPECT_EQ(data.vfo, before.vfo);
        EXPECT_EQ(data.channelCount, kMaxChannels);
    }
}

TEST_F(Batch, OutOfBandValuesAreClampedAsTheGridDoesAndCountedOnce) {
    range("1", "10");
    only({F::RxFrequency, F::Offset});
    // Channels 1 to 5 get 145.9 to 146.0 in 25 kHz steps. Channels 6 to 10 would pass 146 MHz and
    // are clamped, one correction each: 5.
    s.rxStart = QStringLiteral("145.9");
    s.rxStep = QStringLiteral("25");
    s.offset = QStringLiteral("0");
    s.offsetDuplex = 0;
    const BatchResult result = apply();
    EXPECT_EQ(rx(5), QByteArray("146.00000"));
    EXPECT_EQ(rx(6), QByteArray("146.00000")); // 146.025 is above the band
    EXPECT_EQ(rx(10), QByteArray("146.00000"));
    EXPECT_EQ(result.corrected, 5);

    // An offset that pushes TX out of the band is pulled back to the limit.
    only({F::Offset});
    // RX 145.9 and up plus 0.6 exceeds 146 on all ten channels, giving 10 corrections. Channel 1's
    // TX is held at 146.0, which leaves an offset of 0.1.
    s.offset = QStringLiteral("0.6");
    s.offsetDuplex = 2;
    EXPECT_EQ(apply().corrected, 10);
    EXPECT_EQ(tx(1), QByteArray("146.00000"));
    EXPECT_EQ(trimAtNul(data.findChannel(1)->offsetFreq.view()), QByteArray("0.10000"));

    // A start that is no number begins at the lower band limit, with one message.
    only({F::RxFrequency});
    // A start that is not a number begins at 144 and counts as one correction for the whole batch.
    // The 5 kHz step then gives channel 3 144.010.
    s.rxStart = QStringLiteral(".");
    s.rxStep = QStringLiteral("5");
    EXPECT_EQ(apply().corrected, 1);
    EXPECT_EQ(rx(1), QByteArray("144.00000"));
    EXPECT_EQ(rx(3), QByteArray("144.01000"));
}

TEST_F(Batch, FrequenciesAndStepsKeepToThe5And625KHzGrids) {
    range("1", "3");
    only({F::RxFrequency});
    // The start and the step are both moved down to the grid: 145.0074 becomes 145.005 and 7 kHz
    // becomes 5 kHz.
    s.rxStart = QStringLiteral("145.0074"); // moved down to 145.005
    s.rxStep = QStringLiteral("7");         // moved down to 5 kHz
    apply();
    EXPECT_EQ(rx(1), QByteArray("145.00500"));
    EXPECT_EQ(rx(2), QByteArray("145.01000"));
    EXPECT_EQ(rx(3), QByteArray("145.01500"));
    s.rxStart = QStringLiteral("145.00625");
    // On the 6.25 kHz grid the values are kept, and rxDown makes them step downwards from the
    // start.
    s.rxStep = QStringLiteral("6.25");
    s.rxDown = true;
    apply();
    EXPECT_EQ(rx(1), QByteArray("145.00625"));
    EXPECT_EQ(rx(2), QByteArray("145.00000"));
    EXPECT_EQ(rx(3), QByteArray("144.99375"));
}

TEST_F(Batch, RemovingLeavesNoGapsDuplicatesOrLostVfo) {
    // useBand refills data with defaults, so the rich data is assigned again after it.
    data = test::RichData(); // 128 channels, listed from 128 down to 1
    useBand(2);
    data = test::RichData();
    const ChannelRecord vfo = data.vfo;
    only({F::RxFrequency});
    s.rxStart = QStringLiteral("450");
    s.rxStep = QStringLiteral("25");
    // All 128 channels already exist, so none is created; each number must still appear exactly
    // once.
    EXPECT_EQ(apply().created, 0);
    const QList<int> list = numbers();
    const std::set<int> unique(list.begin(), list.end());
    EXPECT_EQ(unique.size(), size_t(kMaxChannels));
    EXPECT_EQ(data.channelCount, kMaxChannels);

    // An empty start removes the channels of the range; the rest close up.
    range("10", "120");
    s.rxStart.clear();
    // Channels 10 to 120 make 111; the others keep their order and close up.
    EXPECT_EQ(apply().removed, 111);
    EXPECT_EQ(numbers(),
              (QList<int>{128, 127, 126, 125, 124, 123, 122, 121, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    s.allChannels = true;
    apply();
    EXPECT_EQ(data.channelCount, 0);
    // With no channels left the priority channel becomes 255, and the VFO stays as it was.
    EXPECT_EQ(data.scan.priorityChannel, 255);
    EXPECT_EQ(data.vfo, vfo);
}

TEST_F(Batch, BusyLockOutRepeaterNeedsAReceiveTone) {
    add(1, "145"), add(2, "145");
    data.findChannel(2)->rxTone = 12;
    data.findChannel(2)->txTone = 12;
    only({F::BusyLockout});
    s.busyLockout = 2;
    apply();
    // Channel 1 has no receive tone, so "Repeater" (2) falls to 1; channel 2 has one and keeps 2.
    EXPECT_EQ(data.findChannel(1)->chBusyLockout, 1);
    EXPECT_EQ(data.findChannel(2)->chBusyLockout, 2);
    // Clearing the receive tone drops "Repeater" to "Carrier".
    only({F::DecodeTone});
    s.decode = {};
    apply();
    EXPECT_EQ(data.findChannel(2)->chBusyLockout, 1);
    EXPECT_EQ(data.findChannel(2)->txTone, 12); // the encode tone was already set
}

TEST_F(Batch, TheTransmitRuleDecidesWhenBothTransmitFunctionsAreOn) {
    add(1, "145");
    only({F::TxFrequency, F::Offset});
    // RX is 145 throughout. The Offset rule with duplex 1 gives TX 145 - 0.6 = 144.4, while
    // StartAndStep gives TX 145.5 with duplex 2.
    s.txStart = QStringLiteral("145.5");
    s.offset = QStringLiteral("0.6");
    s.offsetDuplex = 1;
    s.txRule = BatchSettings::TxRule::Offset;
    apply();
    EXPECT_EQ(tx(1), QByteArray("144.40000"));
    s.txRule = BatchSettings::TxRule::StartAndStep;
    apply();
    EXPECT_EQ(tx(1), QByteArray("145.50000"));
    EXPECT_EQ(data.findChannel(1)->duplex, 2);
    s.txStart.clear(); // transmit on the receive frequency
    apply();
    EXPECT_EQ(tx(1), QByteArray("145.00000"));
    EXPECT_EQ(data.findChannel(1)->duplex, 0);
    // A new receive frequency keeps the channel's shift.
    s.txRule = BatchSettings::TxRule::Offset;
    // Offset rule again gives TX 144.4; a new RX of 145.2 keeps the -0.6 shift, giving 144.6.
    apply();
    only({F::RxFrequency});
    s.rxStart = QStringLiteral("145.2");
    apply();
    EXPECT_EQ(tx(1), QByteArray("144.60000"));
}

TEST_F(Batch, NamesCountByChannelOrOverTheNamedChannels) {
    for (int n : {2, 4, 5, 9})
        add(n, "145");
    range("2", "9");
    only({F::ChannelName});
    s.name = QStringLiteral("AB");
    // Counting by channel number, channel 2 gets the start 7 and channel 9 gets 7 + 7 = 14.
    // Counting over the named channels, channels 2, 4, 5 and 9 get 07, 08, 09 and 10.
    s.nameStart = QStringLiteral("7");
    s.nameDigits = QStringLiteral("2");
    apply();
    const auto name = [&](int n) { return trimAtNul(data.findChannel(n)->chName.view()); };
    EXPECT_EQ(name(2), QByteArray("AB07"));
    EXPECT_EQ(name(9), QByteArray("AB14"));
    s.numberByChannel = false;
    apply();
    EXPECT_EQ(name(4), QByteArray("AB08"));
    EXPECT_EQ(name(9), QByteArray("AB10"));
    // With numbering off, every channel in the range gets the same text.
    s.numberedName = false;
    s.name = QStringLiteral("SAME");
    apply();
    EXPECT_EQ(name(5), QByteArray("SAME"));
}

TEST(BatchHelpers, StepFunctions) {
    struct Fre {
        double f, low, want;
    };
    // Values on the 6.25 kHz grid are kept; others move down to the 5 kHz grid. For example,
    // 145.0074 becomes 145.005 and 145.0030 becomes 145.0.
    for (const Fre c :
         {Fre{145.00625, 144, 145.00625}, Fre{145.0030, 144, 145.0}, Fre{145.005, 144, 145.005},
          Fre{145.0074, 144, 145.005}, Fre{446.00625, 400, 446.00625},
          Fre{145.00625, 136, 145.00625}, Fre{201.0031, 200, 201.0}})
        EXPECT_DOUBLE_EQ(stepDataFre(c.f, c.low), c.want) << c.f << " in band " << c.low;
    struct Free {
        const char* step;
        const char* want;
    };
    // The step is MHz text returned with five decimals. 0.007 drops to 0.005, while 0.0025 and a
    // non-number both give 0.
    for (const Free c : {Free{"0.00625", "0.00625"}, Free{"0.0125", "0.01250"},
                         Free{"0.025", "0.02500"}, Free{"0.007", "0.00500"},
                         Free{"0.0025", "0.00000"}, Free{"abc", "0.00000"}, Free{"1", "1.00000"}})
        EXPECT_EQ(stepDataFree(QString::fromLatin1(c.step)), QString::fromLatin1(c.want)) << c.step;
}

TEST(BatchHelpers, RangeBoxesAndRanges) {
    struct Typed {
        const char* typed;
        const char* shown;
    };
    // Typed channel numbers are limited to 1..128; an empty box stays empty.
    for (const Typed c : {Typed{"500", "128"}, Typed{"129", "128"}, Typed{"128", "128"},
                          Typed{"64", "64"}, Typed{"1", "1"}, Typed{"0", "1"}, Typed{"", ""}})
        EXPECT_EQ(limitChannelText(QString::fromLatin1(c.typed)), QString::fromLatin1(c.shown))
            << c.typed;
    struct Range {
        bool all;
        const char *first, *last;
        BatchRange want;
    };
    // Reversed ends are swapped, empty or out-of-range ends widen to 1..128, and all channels
    // ignores the texts.
    for (const Range c : {Range{true, "5", "9", {1, 128}}, Range{false, "5", "9", {5, 9}},
                          Range{false, "9", "5", {5, 9}}, Range{false, "", "", {1, 128}},
                          Range{false, "0", "500", {1, 128}}}) {
        BatchSettings s;
        s.allChannels = c.all;
        s.firstText = QString::fromLatin1(c.first);
        s.lastText = QString::fromLatin1(c.last);
        EXPECT_EQ(rangeOf(s), c.want) << c.first << ".." << c.last;
    }
    // defaultData keeps a number and otherwise returns the default; stepData turns a non-number
    // into "0".
    EXPECT_EQ(defaultData(QStringLiteral("12"), QStringLiteral("1")), QStringLiteral("12"));
    EXPECT_EQ(defaultData(QStringLiteral("x"), QStringLiteral("1")), QStringLiteral("1"));
    EXPECT_EQ(stepData(QStringLiteral("x")), QStringLiteral("0"));
}

TEST(BatchHelpers, TonesStepWithinTheirPartOfTheList) {
    struct Case {
        int code, places, want;
    };
    // Tones step within their part of the list: 1..50, 51..166 (116 codes, so +116 returns to the
    // start) and 167..282. Code 0 stays 0, and 10 + 100 is 10 because 100 is two full turns of 50.
    for (const Case c :
         {Case{1, 1, 2}, Case{50, 1, 1}, Case{1, -1, 50}, Case{51, 116, 51}, Case{166, 1, 51},
          Case{167, -1, 282}, Case{282, 1, 167}, Case{0, 5, 0}, Case{10, 100, 10}})
        EXPECT_EQ(stepTone(c.code, c.places), c.want) << c.code << " + " << c.places;
}

TEST(BatchHelpers, RunningNamesKeepTheirNumberWithinSixCharacters) {
    // The number is zero-padded to the digits but may grow past them, as 1000 does. The whole name
    // is at most six characters, so the text gets 6 minus the number's length.
    EXPECT_EQ(runningName(QStringLiteral("CH"), 1, 3), QStringLiteral("CH001"));
    EXPECT_EQ(runningName(QStringLiteral("CH"), 1000, 3), QStringLiteral("CH1000"));
    // The text gives way to the number.
    EXPECT_EQ(runningName(QStringLiteral("AB"), 12345, 3), QStringLiteral("A12345"));
    EXPECT_EQ(runningName(QStringLiteral("REPEAT"), 1, 2), QStringLiteral("REPE01"));
    EXPECT_EQ(runningName(QStringLiteral("ABCDE"), 7, 3), QStringLiteral("ABC007"));
    EXPECT_EQ(runningName(QString(), 7, 2), QStringLiteral("07"));
    // nameTextLimit gives 6 minus the digits: 3 for three digits and 0 for six.
    EXPECT_EQ(nameTextLimit(3), 3);
    EXPECT_EQ(nameTextLimit(6), 0);
}

// ---- An Apply keeps sound channels sound ---------------------------------------

namespace {

// Channels of band 144 - 146 MHz that pass the data checks: simplex ones at
// both band edges, "+" and "-" repeaters, repeaters whose transmit frequency
// a new receive frequency pushes out of the band, and a TX-stop channel whose
// transmit frequency lies outside the band already.
RadioData soundChannels(RadioIdentity& identity, FreqLimits& limits) {
    identity.setBandIndex(3);
    limits = FreqLimits::of(identity, 0);
    RadioData d;
    fillNewDataDefaults(d, identity);
    struct Row {
        int n;
        const char* rx;
        int duplex;
        const char* offset;
        bool txStop;
    };
    // Duplex 1 puts TX below RX and duplex 2 above it. Channel 4 (144.7 - 0.6 = 144.1) leaves the
    // band on a lower RX, while channel 6 sends at 146.4 with TX stop set.
    const Row rows[] = {
        {1, "145.00000", 0, "0", false},       {2, "145.60000", 1, "0.60000", false},
        {3, "144.40000", 2, "1.00000", false}, {4, "144.70000", 1, "0.60000", false},
        {5, "145.50000", 2, "0.40000", false}, {6, "145.80000", 2, "0.60000", true},
        {7, "144.00000", 0, "0", false},       {8, "146.00000", 1, "2.00000", false},
        {10, "144.60000", 1, "0.60000", false}};
    for (const Row& row : rows) {
        ChannelRecord& ch = d.channels[d.channelCount++];
        ch = newChannelRecord(row.rx, row.n, 0);
        ch.duplex = qint16(row.duplex);
        ch.offsetFreq.assign(row.offset);
        ch.chTxStop = row.txStop;
        ch.chName.assign(QByteArray("CH") + QByteArray::number(row.n));
    }
    // Autodial memory 3 holds a code, the value the random settings may pick, and the options and
    // scan settings are chosen so the data checks find nothing before any apply.
    d.dtmf.autodial[2].code.assign("123");
    d.options.workChannel = 0;
    d.options.optPriorityChannel = 0;
    d.scan.priorityChannel = 1;
    return d;
}

// The problems that come from a channel's frequencies: RX or TX outside the
// band, a repeater without offset. (Two channels on one frequency, or with
// one name, and DTMF on an empty memory follow from the values the user
// gives several channels, not from the Apply's arithmetic.)
QStringList frequencyProblems(const RadioData& d, const RadioIdentity& identity) {
    QStringList found;
    // Only out-of-band RX or TX and a zero-offset repeater are kept, rendered in language 1.
    for (const Problem& p : checkData(d, identity))
        if (p.text.text == T::CheckRxOutside || p.text.text == T::CheckTxOutside ||
            p.text.text == T::CheckZeroOffset)
            found << p.render(1);
    return found;
}

// Frequency settings of the batch, from ordinary ones to a start outside the
// band, a start that is no number and an empty start.
struct FrequencyVariant {
    const char* rxStart;
    const char* rxStep;
    bool rxDown;
    const char* txStart;
    const char* txStep;
    bool txDown;
    BatchSettings::TxRule txRule;
    const char* offset;
    int offsetDuplex;
};
constexpr auto Step = BatchSettings::TxRule::StartAndStep;
constexpr auto Offset = BatchSettings::TxRule::Offset;
// Seven variants: ordinary starts, a start above the band, texts that are not numbers, zero steps,
// and an empty start that removes channels.
const FrequencyVariant frequencyVariants[] = {
    {"144.0", "12.5", false, "", "12.5", false, Step, "0.6", 1},
    {"146.0", "25", true, "145.0", "5", false, Offset, "0.6", 2},
    {"145.9", "100", false, "144.05", "50", true, Step, "0", 2},
    {"150", "5", false, "140", "5", false, Offset, "5", 1},
    {".", "x", false, ".", "x", true, Offset, ".", 2},
    {"144.5", "0", false, "146", "0", false, Step, "1.5", 2},
    {"", "12.5", false, "", "12.5", false, Offset, "0", 0},
};

} // namespace

TEST(BatchProperty, AnApplyNeverTurnsASoundChannelIntoOneTheChecksReport) {
    RadioIdentity identity;
    FreqLimits limits;
    const RadioData before = soundChannels(identity, limits);
    ASSERT_EQ(checkData(before, identity), QList<Problem>());

    const F frequencyFunctions[] = {F::RxFrequency, F::TxFrequency, F::Offset, F::TxStop};
    // A fixed seed makes the random settings the same on every run.
    std::mt19937 random(7);
    int applies = 0;
    for (int mask = 0; mask < 16; ++mask) {
        for (const FrequencyVariant& v : frequencyVariants) {
            for (bool txStop : {false, true}) {
                for (int range = 0; range < 3; ++range) {
                    BatchSettings s;
                    // The other settings, shown or not, with values their lists offer.
                    for (int f = 0; f < kBatchFunctionCount; ++f)
                        s.on[f] = random() % 2;
                    for (int i = 0; i < 4; ++i)
                        s.setOn(frequencyFunctions[i], mask & (1 << i));
                    s.decode = {int(random() % kToneCount), bool(random() % 2), QStringLiteral("3"),
                                bool(random() % 2)};
                    s.encode = {int(random() % kToneCount), false, QStringLiteral("1"), false};
                    s.encodeSameAsDecode = random() % 2;
                    s.txPower = random() % 2;
                    s.optSignal = random() % 2;
                    s.pttId = random() % 4;
                    s.busyLockout = random() % 3;
                    s.autodialMemory = random() % 2 ? 3 : 0;
                    s.talkAround = random() % 2;
                    // Reverse is only chosen without talk around, since the two exclude each
                    // other.
                    s.reverse = !s.talkAround && random() % 2;
                    s.rxStart = QString::fromLatin1(v.rxStart);
                    s.rxStep = QString::fromLatin1(v.rxStep);
                    s.rxDown = v.rxDown;
                    s.txStart = QString::fromLatin1(v.txStart);
                    s.txStep = QString::fromLatin1(v.txStep);
                    s.txDown = v.txDown;
                    s.txRule = v.txRule;
                    s.offset = QString::fromLatin1(v.offset);
                    s.offsetDuplex = v.offsetDuplex;
                    s.txStop = txStop;
                    // Range 0 is all channels, range 1 is channels 2..8, and range 2 is channel 4
                    // alone with everything else removed.
                    s.allChannels = range == 0;
                    s.firstText = range == 1 ? QStringLiteral("2") : QStringLiteral("4");
                    s.lastText = range == 1 ? QStringLiteral("8") : QStringLiteral("4");
                    s.removeOutside = range == 2;

                    RadioData d = before;
                    const BatchResult result = applyBatch(d, limits, s);
                    ++applies;
                    SCOPED_TRACE(testing::Message()
                                 << "functions " << mask << ", RX start \"" << v.rxStart
                                 << "\", TX stop " << txStop << ", range " << range);
                    // batchRemovals must predict from the settings alone the count the apply
                    // reports.
                    EXPECT_EQ(batchRemovals(before, s), result.removed);
                    EXPECT_EQ(frequencyProblems(d, identity), QStringList());
                }
            }
        }
    }
    // 16 masks × 7 variants × 2 TX-stop values × 3 ranges = 672 applies.
    EXPECT_EQ(applies, 16 * 7 * 2 * 3);
}

TEST_F(Batch, ANewReceiveFrequencyKeepsTheShiftInsideTheBand) {
    const auto repeater = [&](int n, const char* rx, int duplex, const char* offset) {
        ChannelRecord& ch = add(n, rx);
        ch.duplex = qint16(duplex);
        ch.offsetFreq.assign(offset);
    };
    const auto shift = [&](int n) {
        const ChannelRecord& r = *data.findChannel(n);
        return QStringLiteral("%1 %2 %3")
            .arg(QString::fromLatin1(rx(n)), QString::number(r.duplex),
                 QString::fromLatin1(trimAtNul(r.offsetFreq.view())));
    };
    only({F::RxFrequency});
    // Inside the band the transmit frequency follows by the offset.
    repeater(3, "145.60000", 1, "0.60000");
    range("3", "3");
    s.rxStart = QStringLiteral("145.0");
    EXPECT_EQ(apply().corrected, 0);
    EXPECT_EQ(shift(3), QStringLiteral("145.00000 1 0.60000"));
    // 144.000 - 0.6 is below the band: TX is held at 144.000, which is RX,
    // so the channel becomes simplex (told once).
    s.rxStart = QStringLiteral("144.0");
    EXPECT_EQ(apply().corrected, 1);
    EXPECT_EQ(shift(3), QStringLiteral("144.00000 0 0.00000"));
    // A shift that still fits after the pull-back stays a shift.
    repeater(4, "144.80000", 1, "0.60000");
    range("4", "4");
    s.rxStart = QStringLiteral("144.3");
    // RX 144.3 - 0.6 = 143.7 is below the band, so TX is held at 144.0. The shift shrinks to 0.3
    // and stays negative: one correction.
    EXPECT_EQ(apply().corrected, 1);
    EXPECT_EQ(shift(4), QStringLiteral("144.30000 1 0.30000"));
    // With the offset applied too, the new receive frequency takes it as it is.
    only({F::RxFrequency, F::Offset});
    s.rxStart = QStringLiteral("145.8");
    s.offset = QStringLiteral("0.6");
    s.offsetDuplex = 1;
    // The offset is given with the new RX, so TX becomes 145.8 - 0.6 = 145.2 and nothing is
    // clamped.
    EXPECT_EQ(apply().corrected, 0);
    EXPECT_EQ(shift(4), QStringLiteral("145.80000 1 0.60000"));
    // An offset of 0 is simplex.
    only({F::Offset});
    s.offset = QStringLiteral("0");
    // A zero offset forces duplex 0 whatever duplex was asked for.
    s.offsetDuplex = 2;
    apply();
    EXPECT_EQ(shift(4), QStringLiteral("145.80000 0 0.00000"));
}

TEST_F(Batch, ClearingTxStopHoldsTheTransmitFrequencyInsideTheBand) {
    ChannelRecord& ch = add(6, "145.80000");
    ch.duplex = 2;
    ch.offsetFreq.assign("0.60000");
    ch.chTxStop = 1;
    ChannelRecord& other = add(7, "145.00000");
    other.duplex = 2;
    other.offsetFreq.assign("0.60000");
    only({F::TxStop});
    s.txStop = false;
    // Channel 6 sends at 145.8 + 0.6 = 146.4; clearing TX stop holds it at 146.0 with duplex still
    // 2, one correction.
    EXPECT_EQ(apply().corrected, 1);
    EXPECT_EQ(tx(6), QByteArray("146.00000"));
    EXPECT_EQ(data.findChannel(6)->duplex, 2);
    EXPECT_EQ(tx(7), QByteArray("145.60000")); // never had TX stop: as it was
}

TEST_F(Batch, RemovalsAreCountedBeforeTheApply) {
    for (int n : {1, 3, 5, 9, 40})
        add(n, "145");
    range("3", "9", true);
    only({F::TxPower});
    // Only channels outside 3..9 go while the RX frequency function is off. An empty RX start also
    // removes those inside the range, and without removeOutside only those inside go.
    EXPECT_EQ(batchRemovals(data, s), 2); // 1 and 40
    only({F::RxFrequency});
    s.rxStart.clear();
    EXPECT_EQ(batchRemovals(data, s), 5); // and 3, 5, 9
    s.removeOutside = false;
    EXPECT_EQ(batchRemovals(data, s), 3);
    s.rxStart = QStringLiteral("145");
    EXPECT_EQ(batchRemovals(data, s), 0);
}
