// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixtures.h"
#include "support/printers.h"

#include "interchange/csv_channels.h"
#include "model/frequency.h"
#include "model/text_codecs.h"

#include <gtest/gtest.h>

using namespace zelk7m;
using zelk7m::test::Tone;

namespace {

// The first line of the export; like every row it ends in CR before the LF.
const char* const header =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
    "DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,"
    "RPT1CALL,RPT2CALL,DVCODE";

// One channel's fields and the whole row the export must write for it; the rows together cover
// each tone combination and each other column's mapping.
struct ExportCase {
    int channel;
    const char* rx;
    // 0 writes an empty Duplex, 1 writes "-", 2 writes "+"; the offset is written with six
    // decimals, e.g. "0.60000" becomes "0.600000".
    int duplex;
    const char* offset;
    // TX Stop writes Duplex "off" and offset 0 whatever duplex and offset hold, as in channel 20.
    bool txStop;
    const char* txTone; // "" none
    const char* rxTone;
    // 1 writes Mode FM, 0 writes NFM.
    int spacing;
    // 0 writes "S" in Skip; 1 leaves it empty.
    int scanAdd;
    // 1 writes 5.0W, 0 writes 1.0W.
    int power;
    const char* name;
    const char* expected; // the whole row
};

// Every tone combination the radio can hold and the other columns' mappings.
const ExportCase cases[] = {
    {1, "145.50000", 0, "0", false, "", "", 1, 1, 1, "SIMPLX",
     "1,SIMPLX,145.500000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,12.50,,5.0W,,,,,"},
    {2, "145.60000", 1, "0.60000", false, "100.0", "", 1, 1, 1, "RPT1",
     "2,RPT1,145.600000,-,0.600000,Tone,100.0,88.5,023,NN,023,Tone->Tone,FM,12.50,,5.0W,,,,,"},
    {3, "144.80000", 2, "1.00000", false, "131.8", "131.8", 1, 1, 1, "TSQL",
     "3,TSQL,144.800000,+,1.000000,TSQL,131.8,131.8,023,NN,023,Tone->Tone,FM,12.50,,5.0W,,,,,"},
    {4, "145.00000", 0, "0", false, "D754N", "D754I", 1, 1, 1, "",
     "4,,145.000000,,0.000000,DTCS,88.5,88.5,754,NR,754,Tone->Tone,FM,12.50,,5.0W,,,,,"},
    {5, "145.00000", 0, "0", false, "D023I", "D023I", 1, 1, 1, "",
     "5,,145.000000,,0.000000,DTCS,88.5,88.5,023,RR,023,Tone->Tone,FM,12.50,,5.0W,,,,,"},
    {6, "145.00000", 0, "0", false, "67.0", "254.1", 1, 1, 1, "",
     "6,,145.000000,,0.000000,Cross,67.0,254.1,023,NN,023,Tone->Tone,FM,12.50,,5.0W,,,,,"},
    {7, "145.00000", 0, "0", false, "88.5", "D125I", 1, 1, 1, "",
     "7,,145.000000,,0.000000,Cross,88.5,88.5,023,NR,125,Tone->DTCS,FM,12.50,,5.0W,,,,,"},
    {8, "145.00000", 0, "0", false, "D017N", "100.0", 1, 1, 1, "",
     "8,,145.000000,,0.000000,Cross,88.5,100.0,017,NN,023,DTCS->Tone,FM,12.50,,5.0W,,,,,"},
    {9, "145.00000", 0, "0", false, "D023N", "D754I", 1, 1, 1, "",
     "9,,145.000000,,0.000000,Cross,88.5,88.5,023,NR,754,DTCS->DTCS,FM,12.50,,5.0W,,,,,"},
    {10, "145.00000", 0, "0", false, "", "123.0", 1, 1, 1, "",
     "10,,145.000000,,0.000000,Cross,88.5,123.0,023,NN,023,->Tone,FM,12.50,,5.0W,,,,,"},
    {11, "145.00000", 0, "0", false, "", "D071I", 1, 1, 1, "",
     "11,,145.000000,,0.000000,Cross,88.5,88.5,023,NR,071,->DTCS,FM,12.50,,5.0W,,,,,"},
    {12, "145.00000", 0, "0", false, "D017I", "", 1, 1, 1, "",
     "12,,145.000000,,0.000000,Cross,88.5,88.5,017,RN,023,DTCS->,FM,12.50,,5.0W,,,,,"},
    {13, "145.00000", 0, "0", false, "D023N", "D025N", 1, 1, 1, "",
     "13,,145.000000,,0.000000,Cross,88.5,88.5,023,NN,025,DTCS->DTCS,FM,12.50,,5.0W,,,,,"},
    {14, "145.00000", 0, "0", false, "88.5", "100.0", 1, 1, 1, "",
     "14,,145.000000,,0.000000,Cross,88.5,100.0,023,NN,023,Tone->Tone,FM,12.50,,5.0W,,,,,"},
    // TX Stop wins over the duplex; narrow, out of the scan list, low power.
    {20, "145.20000", 2, "0.60000", true, "", "", 0, 0, 0, "WX",
     "20,WX,145.200000,off,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,12.50,S,1.0W,,,,,"},
    // A name a spreadsheet would run as a formula gets an apostrophe; the
    // duplex "-" is a word of the format and stays as it is.
    {21, "145.30000", 1, "0.60000", false, "", "", 1, 1, 1, "-RPT",
     "21,'-RPT,145.300000,-,0.600000,,88.5,88.5,023,NN,023,Tone->Tone,FM,12.50,,5.0W,,,,,"},
    {22, "145.40000", 0, "0", false, "", "", 1, 1, 1, "=A1",
     "22,'=A1,145.400000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,12.50,,5.0W,,,,,"},
    {128, "144.00025", 1, "0.00025", false, "", "", 0, 1, 0, "N128",
     "128,N128,144.000250,-,0.000250,,88.5,88.5,023,NN,023,Tone->Tone,NFM,12.50,,1.0W,,,,,"},
};

int toneOf(const char* text) {
    // An empty text stays 0, meaning no tone; any other text goes through Tone.
    return *text ? Tone(text) : 0;
}

RadioData exportFixture() {
    RadioIdentity identity;
    RadioData d = test::EmptyData(identity);
    // Every row's TStep therefore reads 12.50.
    d.options.rxStep = 3; // 12.5K
    // Listed backwards: the export goes by channel number, not list order.
    for (int i = int(std::size(cases)) - 1; i >= 0; --i) {
        const ExportCase& c = cases[i];
        ChannelRecord& ch = test::AddTestChannel(d, c.channel, c.rx);
        ch.duplex = qint16(c.duplex);
        ch.offsetFreq.assign(c.offset);
        ch.chTxStop = c.txStop;
        ch.txTone = qint16(toneOf(c.txTone));
        ch.rxTone = qint16(toneOf(c.rxTone));
        ch.spacing = qint16(c.spacing);
        ch.scanAdd = qint16(c.scanAdd);
        ch.txPower = qint16(c.power);
        ch.chName.assign(c.name);
    }
    return d;
}

TEST(CsvExport, WritesTheHeaderAndOneRowPerChannelInChannelOrder) {
    // Splitting on LF alone leaves each line's CR in place, so the CRLF ending is checked line by
    // line.
    const QList<QByteArray> lines = exportChannelsCsv(exportFixture()).split('\n');
    ASSERT_EQ(lines.size(),
              qsizetype(std::size(cases)) + 2); // header, rows, "" after the last CRLF
    EXPECT_EQ(lines.first(), QByteArray(header) + '\r');
    EXPECT_EQ(lines.last(), QByteArray());
    // cases is in ascending channel order, so row i+1 must match cases[i] even though the fixture
    // added them backwards.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(lines[qsizetype(i) + 1], QByteArray(cases[i].expected) + '\r')
            << "channel " << cases[i].channel;
}

// What the export writes, the import reads back: frequencies, duplex and
// offset, tones and the other columns; names as the radio can show them.
TEST(CsvExport, ReadsBackThroughTheImport) {
    const RadioData d = exportFixture();
    RadioIdentity identity;
    const CsvImport back =
        importChannelsCsv(exportChannelsCsv(d), test::EmptyData(identity), identity, {});
    // All 18 rows come back; none is skipped or merged.
    ASSERT_EQ(back.imported, int(std::size(cases)));
    for (const ExportCase& c : cases) {
        SCOPED_TRACE(c.channel);
        const ChannelRecord* ch = back.data.findChannel(c.channel);
        ASSERT_NE(ch, nullptr);
        EXPECT_EQ(trimAtNul(ch->rxFreq.view()), c.rx);
        EXPECT_EQ(ch->chTxStop, c.txStop ? 1 : 0);
        // With TX Stop the export wrote "off" and offset 0, so duplex and offset are not expected
        // to survive.
        if (!c.txStop) {
            EXPECT_EQ(ch->duplex, c.duplex);
            EXPECT_EQ(numberOrZero(trimAtNul(ch->offsetFreq.view())), numberOrZero(c.offset));
        }
        EXPECT_EQ(ch->txTone, toneOf(c.txTone));
        EXPECT_EQ(ch->rxTone, toneOf(c.rxTone));
        EXPECT_EQ(ch->spacing, c.spacing);
        EXPECT_EQ(ch->scanAdd, c.scanAdd);
        EXPECT_EQ(ch->txPower, c.power);
        // Names are compared with radioChannelName of the original, the form the radio can show,
        // not with the text written to the CSV.
        EXPECT_EQ(AnsiCodec::toUnicode(trimAtNul(ch->chName.view())),
                  radioChannelName(QString::fromLatin1(c.name)));
    }
}

TEST(CsvExport, WritesNoVfoAndNoListEntryPastTheChannelCount) {
    RadioData d = exportFixture();
    // Only entries 1 and 2 count; the rest of the list is still filled but must not be written.
    d.channelCount = 2; // entries 3 and later are stale
    const QByteArray csv = exportChannelsCsv(d);
    // Three LFs: the header and two rows. No row starts with "0,", so no VFO entry is written.
    EXPECT_EQ(csv.count('\n'), 3);
    EXPECT_FALSE(csv.contains("\n0,"));
}

TEST(CsvExport, QuotesNamesThatNeedItAndWritesUtf8) {
    RadioIdentity identity;
    RadioData d = test::EmptyData(identity);
    test::AddTestChannel(d, 1, "145.00000").chName.assign("A,\"B");
    const AnsiCodec::Page before = AnsiCodec::page();
    // The name is stored as GBK bytes; the page is restored before the assertions so a failure
    // cannot leave GBK set for later tests.
    AnsiCodec::setPage(AnsiCodec::Page::Gbk);
    test::AddTestChannel(d, 2, "145.00000")
        .chName.assign(AnsiCodec::fromUnicode(QStringLiteral("中继")));
    const QByteArray csv = exportChannelsCsv(d);
    AnsiCodec::setPage(before);
    // A comma or quote in a name forces quoting, with the inner quote doubled.
    EXPECT_TRUE(csv.contains("\r\n1,\"A,\"\"B\",145.000000,")) << csv.constData();
    // The GBK bytes come out as UTF-8 in the CSV.
    EXPECT_TRUE(csv.contains(QStringLiteral("\r\n2,中继,145.000000,").toUtf8())) << csv.constData();
}

} // namespace
