// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/printers.h"

#include "model/band.h"
#include "model/channel_store.h"
#include "model/text_codecs.h"

#include <gtest/gtest.h>

using namespace zelk7m;

namespace {

// Fixture for storing typed grid values; context is declared after data and identity, so it is
// built on the already constructed data that every store writes into and every check reads back.
class ChannelStore : public ::testing::Test {
  protected:
    RadioData data;
    RadioIdentity identity;
    ChannelStoreContext context{data, {}, false};

    void SetUp() override { useBand(0); }
    // Resets the data to the chosen band's defaults, then derives the limits from the band and the
    // band extension option those defaults set, so the limits always follow the data; tests that
    // change band call it before typing anything.
    void useBand(int band) {
        identity.setBandIndex(band);
        fillNewDataDefaults(data, identity);
        context.limits = FreqLimits::of(identity, data.options.bandExtension);
    }
    // Grid rows are offset by one: row 1 is the VFO and row n+1 is channel n, so type(2, …) edits
    // channel 1 and type(10, …) edits channel 9.
    StoreResult type(int row, ChannelField field, const QString& value) {
        return storeTypedValue(context, row, field, value);
    }
    const ChannelRecord& channel(int n) { return *data.findChannel(n); }
    QByteArray rx(int n) { return trimAtNul(channel(n).rxFreq.view()); }
    QByteArray offset(int n) { return trimAtNul(channel(n).offsetFreq.view()); }
};

} // namespace

// Row 3 creates channel 2 first; channel 9 from row 10 then sits at list index 1 behind it and
// gets the new channel defaults checked below: no tones, scan on, power 1, spacing 1, no PTT ID,
// and transmit equal to receive.
TEST_F(ChannelStore, TypingRxIntoAnEmptyRowAddsTheChannelAtTheEnd) {
    type(3, ChannelField::RxFrequency, QStringLiteral("150"));
    const StoreResult r = type(10, ChannelField::RxFrequency, QStringLiteral("145.5"));
    EXPECT_EQ(r.rangeMessages, 0);
    EXPECT_TRUE(r.listChanged);
    ASSERT_EQ(data.channelCount, 2);
    const ChannelRecord& ch = data.channels[1];
    EXPECT_EQ(ch.chNo, 9);
    EXPECT_EQ(trimAtNul(ch.rxFreq.view()), QByteArray("145.50000"));
    EXPECT_EQ(txFreqOf(ch.rxFreq.view(), ch.offsetFreq.view(), ch.duplex), QByteArray("145.50000"));
    EXPECT_EQ(ch.rxTone, 0);
    EXPECT_EQ(ch.txTone, 0);
    EXPECT_EQ(ch.scanAdd, 1);
    EXPECT_EQ(ch.txPower, 1);
    EXPECT_EQ(ch.spacing, 1);
    EXPECT_EQ(ch.pttId, 0);
    EXPECT_EQ(data.scan.priorityChannel,
              2); // channel 0 never existed: the first added one took over
}

// Duplex and offset follow from the transmit frequency the user typed: RX 145 with TX 145.6 gives
// "+" and 0.6; moving RX to 146 keeps TX at 145.6, so the channel becomes "-" with 0.4; TX typed
// equal to RX gives simplex with offset 0.
TEST_F(ChannelStore, TheGridKeepsTheTransmitFrequencyTheUserSees) {
    type(2, ChannelField::RxFrequency, QStringLiteral("145"));
    type(2, ChannelField::TxFrequency, QStringLiteral("145.6"));
    EXPECT_EQ(channel(1).duplex, 2);
    EXPECT_EQ(offset(1), QByteArray("0.60000"));
    type(2, ChannelField::RxFrequency, QStringLiteral("146"));
    EXPECT_EQ(channel(1).duplex, 1);
    EXPECT_EQ(offset(1), QByteArray("0.40000"));
    EXPECT_EQ(txFreqOf(channel(1).rxFreq.view(), channel(1).offsetFreq.view(), 1),
              QByteArray("145.60000"));
    type(2, ChannelField::TxFrequency, QStringLiteral("146"));
    EXPECT_EQ(channel(1).duplex, 0);
    EXPECT_EQ(offset(1), QByteArray("0.00000"));
}

// Band 0 clamps to 136–174 MHz: RX 500 is stored as 174 and TX 100 as 136, each with one range
// message; text that is no number on the VFO row becomes the lower limit and is also reported.
TEST_F(ChannelStore, OutOfRangeValuesAreClampedStoredAndReported) {
    EXPECT_EQ(type(2, ChannelField::RxFrequency, QStringLiteral("500")).rangeMessages, 1);
    EXPECT_EQ(rx(1), QByteArray("174.00000"));
    EXPECT_EQ(type(2, ChannelField::TxFrequency, QStringLiteral("100")).rangeMessages, 1);
    EXPECT_EQ(txFreqOf(channel(1).rxFreq.view(), channel(1).offsetFreq.view(), channel(1).duplex),
              QByteArray("136.00000"));
    EXPECT_EQ(type(1, ChannelField::RxFrequency, QStringLiteral("abc")).rangeMessages, 1);
    EXPECT_EQ(trimAtNul(data.vfo.rxFreq.view()), QByteArray("136.00000"));
}

// Rows 4, 8, 6 and 10 create channels 3, 7, 5 and 9, kept sorted by number.
TEST_F(ChannelStore, ClearingRxRemovesAChannelButNeverTheLastOrTheVfo) {
    for (int n : {3, 7, 5, 9})
        type(n + 1, ChannelField::RxFrequency, QStringLiteral("150"));
    data.scan.priorityChannel = 7;
    // Clearing channel 7 removes it, and the priority channel that pointed at it moves to 9, the
    // number of the last remaining entry.
    EXPECT_TRUE(type(8, ChannelField::RxFrequency, QString()).listChanged);
    ASSERT_EQ(data.channelCount, 3);
    EXPECT_EQ(data.channels[0].chNo, 3);
    EXPECT_EQ(data.channels[1].chNo, 5);
    EXPECT_EQ(data.channels[2].chNo, 9);
    EXPECT_EQ(data.scan.priorityChannel, 9); // the last list entry's number
    type(4, ChannelField::RxFrequency, QString()), type(6, ChannelField::RxFrequency, QString());
    // Channel 9 is then the only channel, so clearing its RX leaves the list unchanged; clearing
    // the VFO row also leaves the VFO with a frequency.
    EXPECT_FALSE(type(10, ChannelField::RxFrequency, QString()).listChanged);
    EXPECT_EQ(data.channelCount, 1);
    type(1, ChannelField::RxFrequency, QString());
    EXPECT_EQ(trimAtNul(data.vfo.rxFreq.view()), QByteArray("155.00000"));
    // Only a direct deleteChannel removes the last channel; an empty list sets the priority
    // channel to 255.
    deleteChannel(data, 1);
    EXPECT_EQ(data.channelCount, 0);
    EXPECT_EQ(data.scan.priorityChannel, 255);
}

namespace {
struct ToneCase {
    int rxBefore, txBefore, busyBefore;
    bool encode; // the encode tone is set, else the decode tone
    int value;
    int rxAfter, txAfter, busyAfter;
};

void PrintTo(const ToneCase& c, std::ostream* os) {
    *os << "rx " << c.rxBefore << " tx " << c.txBefore << " busy " << c.busyBefore << ", "
        << (c.encode ? "encode" : "decode") << " = " << c.value << " -> rx " << c.rxAfter << " tx "
        << c.txAfter << " busy " << c.busyAfter;
}

// Runs the ChannelStore fixture once per ToneCase.
class ToneStore : public ChannelStore, public ::testing::WithParamInterface<ToneCase> {};
} // namespace

// A tone typed into one direction is copied into the other only while the other is 0; setting
// "None" (0) also turns the busy lock-out 2 ("Repeater") into 1.
TEST_P(ToneStore, TheFirstToneSetsBothDirections) {
    const ToneCase c = GetParam();
    type(2, ChannelField::RxFrequency, QStringLiteral("150"));
    ChannelRecord& ch = data.channels[0];
    ch.rxTone = qint16(c.rxBefore), ch.txTone = qint16(c.txBefore),
    ch.chBusyLockout = qint16(c.busyBefore);
    type(2, c.encode ? ChannelField::EncodeTone : ChannelField::DecodeTone,
         QString::number(c.value));
    EXPECT_EQ(ch.rxTone, c.rxAfter);
    EXPECT_EQ(ch.txTone, c.txAfter);
    EXPECT_EQ(ch.chBusyLockout, c.busyAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Tones, ToneStore,
    ::testing::Values(ToneCase{0, 0, 0, false, 52, 52, 52, 0}, // decode sets encode too
                      ToneCase{0, 9, 0, false, 52, 52, 9, 0},  // encode already set
                      ToneCase{0, 0, 0, true, 9, 9, 9, 0},     // encode sets decode too
                      ToneCase{5, 0, 0, true, 9, 5, 9, 0},     // decode already set
                      ToneCase{52, 52, 2, false, 0, 0, 52, 1}, // "None" drops Repeater
                      ToneCase{0, 0, 2, true, 0, 0, 0, 1}));

// Name is cut to 6 bytes ("ABCDEFGH" keeps "ABCDEF"), the ID code is padded with blanks to 10
// bytes, and scan add on the VFO row stays 0.
TEST_F(ChannelStore, ListAndSwitchFieldsStoreTheirValues) {
    type(2, ChannelField::RxFrequency, QStringLiteral("150"));
    const ChannelRecord& ch = data.channels[0];
    type(2, ChannelField::TxPower, QStringLiteral("0")),
        type(2, ChannelField::ScanAdd, QStringLiteral("0")),
        type(2, ChannelField::PttId, QStringLiteral("3"));
    type(2, ChannelField::Spacing, QStringLiteral("0")),
        type(2, ChannelField::OptSignal, QStringLiteral("1"));
    EXPECT_EQ(ch.txPower, 0);
    EXPECT_EQ(ch.scanAdd, 0);
    EXPECT_EQ(ch.pttId, 3);
    EXPECT_EQ(ch.spacing, 0);
    EXPECT_EQ(ch.optSignal, 1);
    type(1, ChannelField::ScanAdd, QStringLiteral("1"));
    EXPECT_EQ(data.vfo.scanAdd, 0); // the VFO is never scanned
    type(2, ChannelField::Name, QStringLiteral("ABCDEFGH"));
    EXPECT_EQ(ch.chName.bytes(), QByteArray("ABCDEF"));
    type(2, ChannelField::IdCode, QStringLiteral("123"));
    EXPECT_EQ(ch.chText.bytes(), QByteArray("123       "));
    // Talk around and reverse exclude each other: turning one on ends the other.
    type(2, ChannelField::TalkAround, QStringLiteral("1"));
    EXPECT_EQ(ch.chTalkAround, 1);
    type(2, ChannelField::Reverse, QStringLiteral("1"));
    EXPECT_EQ(ch.chReverse, 1);
    EXPECT_EQ(ch.chTalkAround, 0);
    type(2, ChannelField::TalkAround, QStringLiteral("1"));
    EXPECT_EQ(ch.chReverse, 0);
    type(2, ChannelField::TalkAround, QStringLiteral("0"));
    EXPECT_EQ(ch.chTalkAround, 0);
    // A row without a channel takes nothing but an RX frequency.
    type(20, ChannelField::TxPower, QStringLiteral("1"));
    EXPECT_EQ(data.findChannel(19), nullptr);
    // The hidden duplex column stores nothing without the offset display.
    type(2, ChannelField::Duplex, QStringLiteral("2"));
    EXPECT_EQ(ch.duplex, 0);
}

// Band 2 is 400–480 MHz with the extension off: RX 479 with "+" and offset 5 would transmit at
// 484, so the offset is cut to 1 MHz to put TX on the 480 edge, with one range message.
TEST_F(ChannelStore, TheOffsetDisplayPullsTheTransmitFrequencyIntoTheBand) {
    useBand(2);
    context.limits.bandExtension = false; // no 520 MHz upper limit
    context.displayOffset = true;
    type(2, ChannelField::RxFrequency, QStringLiteral("479"));
    type(2, ChannelField::Duplex, QStringLiteral("2"));
    const StoreResult r = type(2, ChannelField::TxFrequency, QStringLiteral("5"));
    EXPECT_EQ(r.rangeMessages, 1);
    EXPECT_EQ(channel(1).duplex, 2);
    EXPECT_EQ(offset(1), QByteArray("1.00000"));
}

// A repeater typed onto the band edge has nowhere to transmit beyond it: the
// TX is pulled onto the RX and the channel becomes simplex, in either
// direction, whether the RX or the direction was typed last.
TEST_F(ChannelStore, TheOffsetDisplayMakesARepeaterAtTheBandEdgeSimplex) {
    useBand(3); // 144 - 146 MHz
    context.displayOffset = true;
    const struct {
        const char* rx;
        const char* duplex;
        bool rxLast;
    } cases[] = {{"144", "1", true}, {"146", "2", true}, {"144", "1", false}, {"146", "2", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rx) + (c.rxLast ? " typed last" : " typed first"));
        // Each case first resets RX to 145 so the previous case's simplex result does not carry
        // over; the two branches differ only in whether the edge RX or the direction is typed
        // last, and that last store is the one that reports the range message.
        type(2, ChannelField::RxFrequency, QStringLiteral("145"));
        if (c.rxLast) {
            type(2, ChannelField::Duplex, QString::fromLatin1(c.duplex));
            type(2, ChannelField::TxFrequency, QStringLiteral("0.6"));
            EXPECT_EQ(type(2, ChannelField::RxFrequency, QString::fromLatin1(c.rx)).rangeMessages, 1);
        } else {
            type(2, ChannelField::Duplex, QStringLiteral("0"));
            type(2, ChannelField::TxFrequency, QStringLiteral("0.6"));
            type(2, ChannelField::RxFrequency, QString::fromLatin1(c.rx));
            EXPECT_EQ(type(2, ChannelField::Duplex, QString::fromLatin1(c.duplex)).rangeMessages, 1);
        }
        EXPECT_EQ(channel(1).duplex, 0);
        EXPECT_EQ(offset(1), QByteArray("0.00000"));
    }
}
