// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/printers.h"

#include "model/band.h"
#include "model/channel_store.h"
#include "model/text_codecs.h"

#include <gtest/gtest.h>

using namespace zelk7m;

namespace {

class ChannelStore : public ::testing::Test {
  protected:
    RadioData data;
    RadioIdentity identity;
    ChannelStoreContext context{data, {}, false};

    void SetUp() override { useBand(0); }
    void useBand(int band) {
        identity.setBandIndex(band);
        FillNewDataDefaults(data, identity);
        context.limits = FreqLimits::of(identity, data.Options.BandExtension);
    }
    // As the grid stores a cell: the row's current RX, duplex and TX texts.
    StoreResult type(int row, int col, const QString& value) {
        const ChannelRecord* r = RecordOfRow(data, row);
        const QString rx = r ? QString::fromLatin1(NormalizeFreqText(r->RxFreq.view())) : QString();
        const int duplex = r ? r->Duplex : 0;
        const QString tx =
            !r ? QString()
            : context.displayOffset
                ? QString::fromLatin1(NormalizeFreqText(r->OffsetFreq.view()))
                : QString::fromLatin1(TxFreqOf(r->RxFreq.view(), r->OffsetFreq.view(), r->Duplex));
        if (col == 1)
            return StoreChannelValue(context, row, 1, value, QStringLiteral("0"), duplex, tx);
        if (col == 3)
            return StoreChannelValue(context, row, 3, value, rx, duplex, QStringLiteral("0"));
        return StoreChannelValue(context, row, col, value, QStringLiteral("0"), 0,
                                 QStringLiteral("0"));
    }
    const ChannelRecord& channel(int n) { return *data.findChannel(n); }
    QByteArray rx(int n) { return TrimAtNul(channel(n).RxFreq.view()); }
    QByteArray offset(int n) { return TrimAtNul(channel(n).OffsetFreq.view()); }
};

} // namespace

TEST_F(ChannelStore, TypingRxIntoAnEmptyRowAddsTheChannelAtTheEnd) {
    type(3, 1, QStringLiteral("150"));
    const StoreResult r = type(10, 1, QStringLiteral("145.5"));
    EXPECT_EQ(r.rangeMessages, 0);
    EXPECT_TRUE(r.listChanged);
    ASSERT_EQ(data.ChannelCount, 2);
    const ChannelRecord& ch = data.Channels[1];
    EXPECT_EQ(ch.ChNo, 9);
    EXPECT_EQ(TrimAtNul(ch.RxFreq.view()), QByteArray("145.50000"));
    EXPECT_EQ(TxFreqOf(ch.RxFreq.view(), ch.OffsetFreq.view(), ch.Duplex), QByteArray("145.50000"));
    EXPECT_EQ(ch.RxTone, 0);
    EXPECT_EQ(ch.TxTone, 0);
    EXPECT_EQ(ch.ScanAdd, 1);
    EXPECT_EQ(ch.TxPower, 1);
    EXPECT_EQ(ch.Spacing, 1);
    EXPECT_EQ(ch.PttId, 0);
    EXPECT_EQ(data.Scan.PriorityChannel,
              2); // channel 0 never existed: the first added one took over
}

TEST_F(ChannelStore, TheGridKeepsTheTransmitFrequencyTheUserSees) {
    type(2, 1, QStringLiteral("145"));
    type(2, 3, QStringLiteral("145.6"));
    EXPECT_EQ(channel(1).Duplex, 2);
    EXPECT_EQ(offset(1), QByteArray("0.60000"));
    type(2, 1, QStringLiteral("146"));
    EXPECT_EQ(channel(1).Duplex, 1);
    EXPECT_EQ(offset(1), QByteArray("0.40000"));
    EXPECT_EQ(TxFreqOf(channel(1).RxFreq.view(), channel(1).OffsetFreq.view(), 1),
              QByteArray("145.60000"));
    type(2, 3, QStringLiteral("146"));
    EXPECT_EQ(channel(1).Duplex, 0);
    EXPECT_EQ(offset(1), QByteArray("0.00000"));
}

TEST_F(ChannelStore, OutOfRangeValuesAreClampedStoredAndReported) {
    EXPECT_EQ(type(2, 1, QStringLiteral("500")).rangeMessages, 1);
    EXPECT_EQ(rx(1), QByteArray("174.00000"));
    EXPECT_EQ(type(2, 3, QStringLiteral("100")).rangeMessages, 1);
    EXPECT_EQ(TxFreqOf(channel(1).RxFreq.view(), channel(1).OffsetFreq.view(), channel(1).Duplex),
              QByteArray("136.00000"));
    EXPECT_EQ(type(1, 1, QStringLiteral("abc")).rangeMessages, 1);
    EXPECT_EQ(TrimAtNul(data.Vfo.RxFreq.view()), QByteArray("136.00000"));
}

TEST_F(ChannelStore, ClearingRxRemovesAChannelButNeverTheLastOrTheVfo) {
    for (int n : {3, 7, 5, 9})
        type(n + 1, 1, QStringLiteral("150"));
    data.Scan.PriorityChannel = 7;
    EXPECT_TRUE(type(8, 1, QString()).listChanged);
    ASSERT_EQ(data.ChannelCount, 3);
    EXPECT_EQ(data.Channels[0].ChNo, 3);
    EXPECT_EQ(data.Channels[1].ChNo, 5);
    EXPECT_EQ(data.Channels[2].ChNo, 9);
    EXPECT_EQ(data.Scan.PriorityChannel, 9); // the last list entry's number
    type(4, 1, QString()), type(6, 1, QString());
    EXPECT_FALSE(type(10, 1, QString()).listChanged);
    EXPECT_EQ(data.ChannelCount, 1);
    type(1, 1, QString());
    EXPECT_EQ(TrimAtNul(data.Vfo.RxFreq.view()), QByteArray("155.00000"));
    DeleteChannel(data, 1);
    EXPECT_EQ(data.ChannelCount, 0);
    EXPECT_EQ(data.Scan.PriorityChannel, 255);
}

namespace {
struct ToneCase {
    int rxBefore, txBefore, busyBefore;
    int col;
    int value;
    int rxAfter, txAfter, busyAfter;
};

void PrintTo(const ToneCase& c, std::ostream* os) {
    *os << "rx " << c.rxBefore << " tx " << c.txBefore << " busy " << c.busyBefore << ", column "
        << c.col << " = " << c.value << " -> rx " << c.rxAfter << " tx " << c.txAfter << " busy "
        << c.busyAfter;
}

class ToneStore : public ChannelStore, public ::testing::WithParamInterface<ToneCase> {};
} // namespace

TEST_P(ToneStore, TheFirstToneSetsBothDirections) {
    const ToneCase c = GetParam();
    type(2, 1, QStringLiteral("150"));
    ChannelRecord& ch = data.Channels[0];
    ch.RxTone = qint16(c.rxBefore), ch.TxTone = qint16(c.txBefore),
    ch.ChBusyLockout = qint16(c.busyBefore);
    type(2, c.col, QString::number(c.value));
    EXPECT_EQ(ch.RxTone, c.rxAfter);
    EXPECT_EQ(ch.TxTone, c.txAfter);
    EXPECT_EQ(ch.ChBusyLockout, c.busyAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Tones, ToneStore,
    ::testing::Values(ToneCase{0, 0, 0, 4, 52, 52, 52, 0}, // decode sets encode too
                      ToneCase{0, 9, 0, 4, 52, 52, 9, 0},  // encode already set
                      ToneCase{0, 0, 0, 5, 9, 9, 9, 0},    // encode sets decode too
                      ToneCase{5, 0, 0, 5, 9, 5, 9, 0},    // decode already set
                      ToneCase{52, 52, 2, 4, 0, 0, 52, 1}, // "None" drops Repeater
                      ToneCase{0, 0, 2, 5, 0, 0, 0, 1}));

TEST_F(ChannelStore, ListColumnsAndDialogCodesStoreTheirFields) {
    type(2, 1, QStringLiteral("150"));
    const ChannelRecord& ch = data.Channels[0];
    type(2, 6, QStringLiteral("0")), type(2, 7, QStringLiteral("0")),
        type(2, 9, QStringLiteral("3"));
    type(2, 10, QStringLiteral("0")), type(2, 8, QStringLiteral("1"));
    EXPECT_EQ(ch.TxPower, 0);
    EXPECT_EQ(ch.ScanAdd, 0);
    EXPECT_EQ(ch.PttId, 3);
    EXPECT_EQ(ch.Spacing, 0);
    EXPECT_EQ(ch.OptSignal, 1);
    type(1, 7, QStringLiteral("1"));
    EXPECT_EQ(data.Vfo.ScanAdd, 0); // the VFO is never scanned
    type(2, 302, QStringLiteral("ABCDEFGH"));
    EXPECT_EQ(ch.ChName.bytes(), QByteArray("ABCDEF"));
    type(2, 301, QStringLiteral("123"));
    EXPECT_EQ(ch.ChText.bytes(), QByteArray("123       "));
    type(2, 202, QStringLiteral("1"));
    EXPECT_EQ(ch.ChTalkAround, 1);
    // A row without a channel takes nothing but an RX frequency.
    type(20, 6, QStringLiteral("1"));
    EXPECT_EQ(data.findChannel(19), nullptr);
    // The hidden duplex column stores nothing without the offset display.
    type(2, 2, QStringLiteral("2"));
    EXPECT_EQ(ch.Duplex, 0);
}

TEST_F(ChannelStore, TheOffsetDisplayPullsTheTransmitFrequencyIntoTheBand) {
    useBand(2);
    context.limits.BandExtension = false; // no 520 MHz upper limit
    context.displayOffset = true;
    type(2, 1, QStringLiteral("479"));
    type(2, 2, QStringLiteral("2"));
    const StoreResult r = type(2, 3, QStringLiteral("5"));
    EXPECT_EQ(r.rangeMessages, 1);
    EXPECT_EQ(channel(1).Duplex, 2);
    EXPECT_EQ(offset(1), QByteArray("1.00000"));
}
