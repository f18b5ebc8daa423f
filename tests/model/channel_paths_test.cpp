// SPDX-License-Identifier: GPL-3.0-or-later
// The ways a channel is changed (the grid and the edit dialog, a batch edit,
// a CSV import) give the same channel for the same values: band limits,
// frequency grid, duplex and offset, tones and the busy lock-out rule.
#include "support/printers.h"

#include "interchange/csv_channels.h"
#include "model/band.h"
#include "model/batch_edit.h"
#include "model/channel_store.h"
#include "model/text_codecs.h"
#include "model/tone.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace zelk7m;

namespace {

struct PathCase {
    const char* rx;
    int duplex; // 0 "Off", 1 "-", 2 "+"
    const char* offset;
    int tone; // decode and encode tone (CTCSS), 0 none
    // The channel every path leaves.
    const char* rxAfter;
    const char* offsetAfter;
    int busyAfter;
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.rx << " duplex " << c.duplex << " offset " << c.offset << " tone " << c.tone;
}

// Channel 1 of every path starts at 145 MHz with tone squelch and a busy
// lock-out on the tone ("Repeater").
class ChannelPaths : public ::testing::TestWithParam<PathCase> {
  protected:
    RadioIdentity identity;
    RadioData base;
    FreqLimits limits;

    void SetUp() override {
        identity.setBandIndex(3); // 144 - 146 MHz
        fillNewDataDefaults(base, identity);
        limits = FreqLimits::of(identity, 0);
        ChannelStoreContext context{base, limits, false};
        addChannel(context, 1, QStringLiteral("145"));
        ChannelRecord& ch = *base.findChannel(1);
        ch.rxTone = ch.txTone = 8;
        ch.chBusyLockout = 2;
    }

    // The grid in the offset display; the edit dialog stores through the same path.
    ChannelRecord typed(const PathCase& c) const {
        RadioData data = base;
        ChannelStoreContext context{data, limits, true};
        const auto type = [&](ChannelField field, const QString& value) {
            storeTypedValue(context, 2, field, value);
        };
        type(ChannelField::RxFrequency, QString::fromLatin1(c.rx));
        type(ChannelField::Duplex, QString::number(c.duplex));
        type(ChannelField::TxFrequency, QString::fromLatin1(c.offset));
        type(ChannelField::DecodeTone, QString::number(c.tone));
        type(ChannelField::EncodeTone, QString::number(c.tone));
        return *data.findChannel(1);
    }

    ChannelRecord batch(const PathCase& c) const {
        RadioData data = base;
        BatchSettings s;
        s.on = {};
        for (BatchFunction f : {BatchFunction::RxFrequency, BatchFunction::Offset,
                                BatchFunction::DecodeTone, BatchFunction::EncodeTone})
            s.setOn(f, true);
        s.allChannels = false;
        s.firstText = s.lastText = QStringLiteral("1");
        s.rxStart = QString::fromLatin1(c.rx);
        s.offset = QString::fromLatin1(c.offset);
        s.offsetDuplex = c.duplex;
        s.decode.code = s.encode.code = c.tone;
        applyBatch(data, limits, s);
        return *data.findChannel(1);
    }

    ChannelRecord imported(const PathCase& c) const {
        const QString duplex = c.duplex == 1   ? QStringLiteral("-")
                               : c.duplex == 2 ? QStringLiteral("+")
                                               : QString();
        const QString tone = c.tone == 0 ? QString() : toneText(c.tone);
        const QString csv =
            QStringLiteral("Location,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq\r\n"
                           "1,%1,%2,%3,%4,%5,%5\r\n")
                .arg(QString::fromLatin1(c.rx), duplex, QString::fromLatin1(c.offset),
                     c.tone == 0 ? QString() : QStringLiteral("TSQL"), tone);
        const CsvImport result = importChannelsCsv(csv.toUtf8(), base, identity, {});
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.imported, 1);
        return *result.data.findChannel(1);
    }
};

TEST_P(ChannelPaths, EveryPathGivesTheSameChannel) {
    const PathCase c = GetParam();
    const struct {
        const char* path;
        ChannelRecord channel;
    } results[] = {{"grid", typed(c)}, {"batch", batch(c)}, {"import", imported(c)}};
    for (const auto& [path, ch] : results) {
        SCOPED_TRACE(path);
        EXPECT_EQ(trimAtNul(ch.rxFreq.view()), QByteArray(c.rxAfter));
        EXPECT_EQ(ch.duplex, c.duplex);
        EXPECT_EQ(trimAtNul(ch.offsetFreq.view()), QByteArray(c.offsetAfter));
        EXPECT_EQ(ch.rxTone, c.tone);
        EXPECT_EQ(ch.txTone, c.tone);
        EXPECT_EQ(ch.chBusyLockout, c.busyAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Channels, ChannelPaths,
    ::testing::Values(
        // Simplex without a tone: the busy lock-out on the tone becomes "Carrier".
        PathCase{"145.5", 0, "0", 0, "145.50000", "0.00000", 1},
        PathCase{"145.2", 2, "0.6", 8, "145.20000", "0.60000", 2},
        PathCase{"145.7", 1, "0.6", 8, "145.70000", "0.60000", 2},
        // Off the frequency grid: down onto it; the offset keeps its size.
        PathCase{"145.00001", 2, "0.5", 0, "145.00000", "0.50000", 1}));

} // namespace
