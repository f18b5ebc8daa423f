// SPDX-License-Identifier: GPL-3.0-or-later
// Channel rows on the clipboard: the internal form between instances of the
// program and the text for spreadsheets.
#include "fixtures.h"
#include "support/printers.h"
#include "support/rich_data.h"

#include "interchange/channel_clipboard.h"
#include "interchange/csv_table.h"
#include "model/text_codecs.h"

#include <gtest/gtest.h>

using namespace zelk7m;
using zelk7m::test::Tone;

namespace {

// Channels of 144 - 146 MHz that a channel list can carry: simplex and
// both duplex directions, receive-only, every kind of tone, names, narrow
// channels, channels out of the scan, low power.
QList<ChannelRow> listableRows() {
    RadioIdentity identity;
    RadioData d = test::EmptyData(identity);
    struct Row {
        int number;
        const char* rx;
        int duplex;
        const char* offset;
        const char* tx;
        const char* rxTone;
        const char* name;
    };
    const Row rows[] = {
        {1, "145.60000", 1, "0.60000", "88.5", "88.5", "REP1"},
        {2, "145.50000", 0, "0.00000", "", "", "CALL"},
        {3, "144.80000", 2, "0.60000", "D023N", "D023N", ""},
        {4, "145.22500", 0, "0.00000", "D754I", "D754I", "ABCDEF"},
        {5, "144.62500", 0, "0.00000", "67.0", "", "TONE"},
        {6, "145.75000", 1, "0.60000", "100.0", "D155N", "X1"},
        {7, "145.00000", 0, "0.00000", "", "254.1", "RONLY"},
    };
    QList<ChannelRow> list;
    for (const Row& r : rows) {
        ChannelRecord& ch = test::AddTestChannel(d, r.number, r.rx);
        ch.duplex = qint16(r.duplex);
        ch.offsetFreq.assign(r.offset);
        ch.txTone = qint16(*r.tx ? Tone(r.tx) : 0);
        ch.rxTone = qint16(*r.rxTone ? Tone(r.rxTone) : 0);
        ch.chName.assign(r.name);
        ch.spacing = qint16(r.number % 2);
        ch.scanAdd = qint16(r.number % 3 != 0);
        ch.txPower = qint16(r.number % 4 != 0);
        ch.chTxStop = qint16(r.number == 7);
        list << ch;
    }
    return list;
}

RadioData emptyData() {
    RadioIdentity identity;
    return test::EmptyData(identity);
}

RadioIdentity band(int index) {
    RadioIdentity identity;
    identity.setBandIndex(index);
    return identity;
}

// The fields a channel list carries, the others a new channel's.
ChannelRecord asListed(const ChannelRecord& ch, int number) {
    ChannelRecord expected = newChannelRecord(ch.rxFreq.view(), number, 0);
    expected.offsetFreq = ch.offsetFreq;
    expected.duplex = ch.duplex;
    expected.chTxStop = ch.chTxStop;
    expected.rxTone = ch.rxTone;
    expected.txTone = ch.txTone;
    expected.chName.assign(trimAtNul(ch.chName.view()));
    expected.spacing = ch.spacing;
    expected.scanAdd = ch.scanAdd;
    expected.txPower = ch.txPower;
    return expected;
}

QStringList rendered(const QList<ImportNote>& notes) {
    QStringList texts;
    for (const ImportNote& note : notes)
        texts << note.render(1);
    return texts;
}

} // namespace

// Every byte of every record, and the empty rows between, come back.
TEST(ClipboardRows, KeepsEveryFieldOfEveryRow) {
    const RadioData arbitrary = test::ArbitraryData(7);
    QList<ChannelRow> rows;
    for (int i = 0; i < kMaxChannels; ++i)
        rows << (i % 5 == 2 ? std::nullopt : ChannelRow(arbitrary.channels[i]));
    const std::optional<QList<ChannelRow>> back = decodeChannelRows(encodeChannelRows(rows));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, rows);
}

TEST(ClipboardRows, RefusesWhatItDidNotWrite) {
    const QByteArray good = encodeChannelRows(listableRows());
    auto with = [&](qsizetype at, char byte) {
        QByteArray b = good;
        b[at] = byte;
        return b;
    };
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"another magic", with(0, 'X')},
        {"another version", with(8, '\2')},
        {"no rows", encodeChannelRows({})},
        {"129 rows", encodeChannelRows(QList<ChannelRow>(129))},
        {"a cut record", good.chopped(1)},
        {"a byte more", good + '\0'},
        {"a row marker that is neither 0 nor 1", with(12, '\2')},
        {"the header alone", good.left(12)},
        {"text", QByteArray("Location\tName\tFrequency\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(decodeChannelRows(c.bytes).has_value());
    }
}

// The text is the channel-list export, tab-separated, for the rows holding
// a channel.
TEST(ClipboardText, IsTheExportsTableWithTabs) {
    RadioData data = emptyData();
    QList<ChannelRow> rows = listableRows();
    rows.insert(2, std::nullopt);
    for (const ChannelRow& row : rows)
        if (row) data.channels[data.channelCount++] = *row;
    const QString text = channelRowsText(rows, data);
    const CsvText exported = parseCsvText(exportChannelsCsv(data));
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), exported.records.size());
    EXPECT_EQ(lines.first(), csvColumns().join(QLatin1Char('\t')));
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].split(QLatin1Char('\t')), exported.records[i].fields) << i;
}

// Copy -> text -> paste into another data set gives the rows again, with
// every field the text carries; a field it has no column for keeps what the
// replaced channel held (here: none, so a new channel's).
TEST(ClipboardText, PastedIntoAnotherDataSetGivesTheRows) {
    const QList<ChannelRow> rows = listableRows();
    const QString text = channelRowsText(rows, emptyData());
    const PastedText pasted = readChannelRowsText(text, emptyData(), band(3), 20);
    ASSERT_TRUE(pasted.ok);
    EXPECT_TRUE(pasted.complete());
    EXPECT_TRUE(pasted.notes.isEmpty())
        << rendered(pasted.notes).join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(pasted.rows.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        ChannelRecord got = *pasted.rows[i];
        got.chNo = rows[i]->chNo;
        EXPECT_EQ(got, asListed(*rows[i], rows[i]->chNo));
    }
}

TEST(ClipboardText, AFieldWithoutAColumnKeepsTheReplacedChannels) {
    RadioData data = emptyData();
    ChannelRecord& old = test::AddTestChannel(data, 21, "144.50000");
    old.pttId = 3;
    old.chBusyLockout = 1;
    old.chCompander = 1;
    const PastedText pasted =
        readChannelRowsText(channelRowsText(listableRows(), emptyData()), data, band(3), 20);
    ASSERT_TRUE(pasted.complete());
    const ChannelRecord& second = *pasted.rows[1]; // goes to channel 21
    EXPECT_EQ(second.pttId, 3);
    EXPECT_EQ(second.chBusyLockout, 1);
    EXPECT_EQ(second.chCompander, 1);
    EXPECT_EQ(trimAtNul(second.rxFreq.view()), QByteArray("145.50000"));
    EXPECT_EQ(pasted.rows[0]->pttId, 0); // channel 20 held nothing
}

// What a spreadsheet puts on the clipboard: tabs, CRLF, cells in quotes
// (with "" for a quote and a line break inside), columns in its own order
// and a comment column; or the same as commas.
TEST(ClipboardText, ASpreadsheetsCopyIsReadByTheImportsRules) {
    const QString tabbed = QStringLiteral(
        "Frequency\tName\tLocation\tDuplex\tOffset\tTone\trToneFreq\tcToneFreq\tMode\tPower\t"
        "Comment\r\n"
        "145.600000\t\"Rep\"\"1\"\t7\t-\t0.600000\tTSQL\t88.5\t88.5\tFM\t5.0W\t\"two\r\nlines\"\r\n"
        "145.5121\tCALL\t8\t\t0\t\t\t\tNFM\t1.0W\t\"a\tb\"\r\n");
    QString commas = tabbed;
    commas.replace(QLatin1Char('\t'), QLatin1Char(','));
    for (const QString& text : {tabbed, commas}) {
        SCOPED_TRACE(text.toStdString());
        const PastedText pasted = readChannelRowsText(text, emptyData(), band(3), 50);
        ASSERT_TRUE(pasted.ok);
        ASSERT_TRUE(pasted.complete());
        ASSERT_EQ(pasted.rows.size(), 2);
        const ChannelRecord& rep = *pasted.rows[0];
        EXPECT_EQ(trimAtNul(rep.rxFreq.view()), QByteArray("145.60000"));
        EXPECT_EQ(rep.duplex, 1);
        EXPECT_EQ(rep.rxTone, Tone("88.5"));
        EXPECT_EQ(rep.txTone, Tone("88.5"));
        EXPECT_EQ(trimAtNul(rep.chName.view()), QByteArray("REP1"));
        const ChannelRecord& call = *pasted.rows[1];
        EXPECT_EQ(trimAtNul(call.rxFreq.view()), QByteArray("145.51200"));
        EXPECT_EQ(call.spacing, 0);
        EXPECT_EQ(call.txPower, 0);
        // The changes are told with the line of the text and the channel pasted to.
        EXPECT_EQ(rendered(pasted.notes),
                  QStringList({QStringLiteral("Line 2, channel 50: the name \"Rep\"1\" became "
                                              "\"REP1\"."),
                               QStringLiteral("Line 4, channel 51: the frequency 145.5121 became "
                                              "145.51200 MHz (250 Hz steps).")}));
    }
}

// The paste report shows a cell's bidirectional overrides and isolates as
// their codes, like any control character: a line reads in its own order.
TEST(ClipboardText, TheReportShowsBidirectionalControlsAsCodes) {
    const PastedText pasted = readChannelRowsText(
        QStringLiteral("Location\tName\tFrequency\n1\tA\u202EB\u2028C\u2066D\t145.5\n"),
        emptyData(), band(3), 1);
    ASSERT_TRUE(pasted.complete());
    EXPECT_EQ(rendered(pasted.notes),
              QStringList{QStringLiteral(
                  "Line 2, channel 1: the name \"A\\u202EB\\u2028C\\u2066D\" became \"ABCD\".")});
}

TEST(ClipboardText, RefusalsNameTheirReason) {
    struct Case {
        const char* what;
        QString text;
        bool ok;     // a channel list at all
        int rows;    // rows taken
        int skipped; // rows that stop the paste
    };
    const QString header = QStringLiteral("Location\tName\tFrequency\n");
    const Case cases[] = {
        {"no header", QStringLiteral("145.500\tCALL\n"), false, 0, 0},
        {"empty", QString(), false, 0, 0},
        {"another band", header + QStringLiteral("1\tA\t440.000000\n2\tB\t441.000000\n"), true, 0,
         2},
        {"one row of another band", header + QStringLiteral("1\tA\t145.000000\n2\tB\t441.0\n"),
         true, 1, 1},
        {"no frequency", header + QStringLiteral("1\tA\tabc\n"), true, 0, 1},
        {"an open quote", header + QStringLiteral("1\t\"A\t145.0\n"), false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PastedText pasted = readChannelRowsText(c.text, emptyData(), band(3), 1);
        EXPECT_EQ(pasted.ok, c.ok);
        EXPECT_FALSE(pasted.complete());
        EXPECT_EQ(pasted.rows.size(), c.rows);
        EXPECT_EQ(std::count_if(pasted.notes.begin(), pasted.notes.end(),
                                [](const ImportNote& n) { return n.skipped; }),
                  c.skipped);
    }
    const PastedText noHeader =
        readChannelRowsText(QStringLiteral("145.5\n"), emptyData(), band(3), 1);
    EXPECT_EQ(noHeader.error.render(1),
              QStringLiteral("The clipboard holds no channel list. Text to paste needs the header "
                             "line of a channel list:\n") +
                  csvColumns().join(QStringLiteral(", ")));
}
