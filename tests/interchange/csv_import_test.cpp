// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixtures.h"
#include "support/printers.h"

#include "interchange/csv_channels.h"
#include "interchange/input_file.h"
#include "model/text_codecs.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zelk7m;
using zelk7m::test::Tone;

namespace {

// The full 21-column header of the common radio CSV format, ending in a newline so rows can be
// appended directly; the "the header 21" counts in the skip notes are counted against these
// columns.
const QByteArray header = "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
                          "DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,"
                          "RPT1CALL,RPT2CALL,DVCODE\n";

// Pairs the import result with its notes rendered to text, so tests compare whole report lines
// rather than note objects.
struct Imported {
    CsvImport result;
    QStringList notes;

    // Looks a channel up by its channel number, not by list position, and gives nullptr when no
    // channel has that number, as the kept-data test checks for channel 9.
    const ChannelRecord* channel(int n) const { return result.data.findChannel(n); }
};

// Imports against base with an identity set to band index 3, the 144 - 146 MHz band of the
// fixtures; renumber fills the first member of the import options, so false keeps each row's
// Location.
Imported importInto(const RadioData& base, const QByteArray& csv, bool renumber = false) {
    RadioIdentity identity;
    identity.setBandIndex(3);
    // The notes list starts empty and is filled from the result below, so it holds exactly one
    // rendered line per note the import made.
    Imported i{importChannelsCsv(csv, base, identity, {renumber}), {}};
    for (const ImportNote& note : i.result.notes)
        i.notes << note.render(1);
    return i;
}

// Starts from a data set with no channels, so every channel in the result comes from the file.
Imported importCsv(const QByteArray& csv, bool renumber = false) {
    RadioIdentity identity;
    return importInto(test::EmptyData(identity), csv, renumber);
}

// A full row at channel 1, 145 MHz, with the given tone columns.
QByteArray toneRow(const char* tone, const char* r, const char* c, const char* dtcs,
                   const char* polarity, const char* rxDtcs, const char* cross) {
    // Only the seven tone columns vary; Location 1, 145 MHz inside the band, FM and 5.0W keep the
    // row valid, and the four trailing commas supply the last five empty columns so the row has
    // all 21.
    return QByteArray("1,,145.000000,,0.000000,") + tone + ',' + r + ',' + c + ',' + dtcs + ',' +
           polarity + ',' + rxDtcs + ',' + cross + ",FM,5.00,,5.0W,,,,,\n";
}

// One row's tone columns and what it must turn into: the transmit and receive tones as list texts,
// plus the single report line expected, if any.
struct ToneCase {
    const char* tone;
    const char* r;
    const char* c;
    const char* dtcs;
    const char* polarity;
    const char* rxDtcs;
    const char* cross;
    const char* tx; // expected codes as list texts, "" for none
    const char* rx;
    const char* note = ""; // "" none
};

TEST(CsvImport, ReadsEveryToneModeIntoTheRadiosTones) {
    const ToneCase cases[] = {
        {"", "100.0", "131.8", "754", "RR", "754", "Tone->Tone", "", ""},
        {"Tone", "100.0", "88.5", "023", "NN", "023", "Tone->Tone", "100.0", ""},
        {"TSQL", "88.5", "131.8", "023", "NN", "023", "Tone->Tone", "131.8", "131.8",
         "Line 2, channel 1: TSQL with rToneFreq 88.5 and cToneFreq 131.8; the tone 131.8 is "
         "used."},
        {"TSQL", "", "131.8", "023", "NN", "023", "Tone->Tone", "131.8", "131.8"},
        {"TSQL", "abc", "100.0", "023", "NN", "023", "Tone->Tone", "100.0", "100.0",
         "Line 2, channel 1: TSQL with rToneFreq abc and cToneFreq 100.0; the tone 100.0 is "
         "used."},
        {"DTCS", "88.5", "88.5", "754", "NR", "023", "Tone->Tone", "D754N", "D754I"},
        {"DTCS", "88.5", "88.5", "23", "RR", "023", "Tone->Tone", "D023I", "D023I"},
        {"Cross", "67.0", "254.1", "023", "NN", "023", "Tone->Tone", "67.0", "254.1"},
        {"Cross", "88.5", "88.5", "023", "NR", "125", "Tone->DTCS", "88.5", "D125I"},
        {"Cross", "88.5", "100.0", "017", "NN", "023", "DTCS->Tone", "D017N", "100.0"},
        {"Cross", "88.5", "88.5", "023", "NR", "754", "DTCS->DTCS", "D023N", "D754I"},
        {"Cross", "88.5", "123.0", "023", "NN", "023", "->Tone", "", "123.0"},
        {"Cross", "88.5", "88.5", "023", "NR", "071", "->DTCS", "", "D071I"},
        {"Cross", "88.5", "88.5", "017", "RN", "023", "DTCS->", "D017I", ""},
        {"Cross", "141.3", "88.5", "023", "NN", "023", "Tone->", "141.3", ""},
        {"TSQL", "88.5", "88.50", "023", "NN", "023", "", "88.5", "88.5"},
    };
    for (const ToneCase& c : cases) {
        const Imported i =
            importCsv(header + toneRow(c.tone, c.r, c.c, c.dtcs, c.polarity, c.rxDtcs, c.cross));
        // Several cases share a tone and cross mode, so on a failure the expected values in the
        // message also help tell them apart.
        SCOPED_TRACE(std::string(c.tone) + " " + c.cross);
        // ASSERT returns from the whole test, so a row that was not imported never reaches
        // channel(1), which would then be nullptr.
        ASSERT_EQ(i.result.imported, 1) << i.notes.join(QLatin1Char('\n')).toStdString();
        // An empty expectation means tone code 0, no tone; Tone() maps every other text to its
        // code.
        EXPECT_EQ(i.channel(1)->txTone, *c.tx ? Tone(c.tx) : 0);
        EXPECT_EQ(i.channel(1)->rxTone, *c.rx ? Tone(c.rx) : 0);
        // Each case expects either exactly its one note or no notes at all.
        EXPECT_EQ(i.notes, *c.note ? QStringList{QString::fromUtf8(c.note)} : QStringList());
    }
}

// The header lists only five columns, in a shuffled order, so columns must be found by name; the
// rows exercise a quoted comma, a doubled quote and a quoted frequency.
TEST(CsvImport, ReadsAnyColumnOrderByteOrderMarkLineEndsAndQuotes) {
    const QByteArray rows[] = {"Frequency,Name,Location,Tone,rToneFreq",
                               "145.5,\"A, b\",3,Tone,88.5", "\"145.600000\",\"Q\"\"T\",1,,88.5"};
    for (const char* lineEnd : {"\r\n", "\n", "\r"}) {
        // A UTF-8 byte order mark leads the file, and Frequency is the first header cell, so a
        // mark left on that cell would hide the one column the import requires.
        QByteArray csv = "\xEF\xBB\xBF";
        for (const QByteArray& row : rows)
            csv += row + lineEnd;
        const Imported i = importCsv(csv);
        // The line end is traced in hex because a raw CR or LF would not print readably.
        SCOPED_TRACE(QByteArray(lineEnd).toHex().toStdString());
        ASSERT_EQ(i.result.imported, 2);
        // "A, b" is upper-cased and loses its comma and space, which the note below reports.
        EXPECT_EQ(trimAtNul(i.channel(3)->chName.view()), "AB");
        // "145.5" is stored as text with five decimals.
        EXPECT_EQ(trimAtNul(i.channel(3)->rxFreq.view()), "145.50000");
        // With Tone "Tone", rToneFreq becomes the transmit tone; the second row's empty Tone
        // leaves its 88.5 unused.
        EXPECT_EQ(i.channel(3)->txTone, Tone("88.5"));
        EXPECT_EQ(trimAtNul(i.channel(1)->chName.view()), "QT");
        EXPECT_EQ(
            i.notes,
            QStringList({QStringLiteral("Line 2, channel 3: the name \"A, b\" became \"AB\"."),
                         QStringLiteral("Line 3, channel 1: the name \"Q\"T\" became \"QT\".")}));
    }
}

TEST(CsvImport, ReadsOlderHeadersThatLackColumns) {
    // No RxDtcsCode, CrossMode or Power: DTCS codes come from DtcsCode, the
    // power keeps the new channel's High.
    const QByteArray csv =
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
        "DtcsPolarity,Mode,TStep,Skip,Comment,URCALL,RPT1CALL,RPT2CALL\n"
        "1,GMRS,145.500000,off,0.000000,,88.5,88.5,023,NN,FM,5.00,,,,,\n"
        "2,DCS,145.500000,,0.000000,DTCS,88.5,88.5,445,RN,NFM,5.00,S,,,,\n"
        "3,X,145.500000,,0.000000,Cross,88.5,88.5,445,NR,NFM,5.00,S,,,,\n";
    const Imported i = importCsv(csv);
    ASSERT_EQ(i.result.imported, 3) << i.notes.join(QLatin1Char('\n')).toStdString();
    // Duplex "off" makes the channel receive only.
    EXPECT_EQ(i.channel(1)->chTxStop, 1);
    // Without RxDtcsCode both codes come from DtcsCode 445; polarity "RN" inverts only the
    // transmit side.
    EXPECT_EQ(i.channel(2)->txTone, Tone("D445I"));
    EXPECT_EQ(i.channel(2)->rxTone, Tone("D445N"));
    // NFM gives spacing 0, where FM gives 1 in the trailing-columns test.
    EXPECT_EQ(i.channel(2)->spacing, 0);
    // Skip "S" leaves the channel out of the scan, where an empty Skip gives scanAdd 1.
    EXPECT_EQ(i.channel(2)->scanAdd, 0);
    EXPECT_EQ(i.channel(2)->txPower, 1);
    // A cross row without CrossMode is Tone->Tone.
    EXPECT_EQ(i.channel(3)->txTone, Tone("88.5"));
    EXPECT_EQ(i.channel(3)->rxTone, Tone("88.5"));
}

TEST(CsvImport, PlacesRowsByLocationThenTheRestInTheLowestFreeChannels) {
    const QByteArray csv = "Location,Name,Frequency\n"
                           "5,A,145.1\n"
                           "0,B,145.2\n"
                           "5,C,145.3\n"
                           "200,D,145.4\n"
                           "1,E,145.5\n"
                           ",F,145.6\n";
    const Imported byLocation = importCsv(csv);
    EXPECT_EQ(byLocation.result.imported, 5);
    // Pairs of channel number and the name expected there, traced from the rows above.
    const std::pair<int, const char*> placed[] = {{5, "A"}, {1, "E"}, {2, "B"}, {3, "D"}, {4, "F"}};
    for (const auto& [n, name] : placed)
        EXPECT_EQ(trimAtNul(byLocation.channel(n)->chName.view()), name) << n;
    EXPECT_EQ(
        byLocation.notes,
        QStringList({QStringLiteral("Line 3, channel 2: the Location \"0\" is not a channel 1 to "
                                    "128; placed in channel 2."),
                     QStringLiteral("Line 4: skipped: channel 5 is already taken by line 2."),
                     QStringLiteral("Line 5, channel 3: the Location \"200\" is not a channel 1 "
                                    "to 128; placed in channel 3."),
                     QStringLiteral("Line 7, channel 4: the Location \"\" is not a channel 1 to "
                                    "128; placed in channel 4.")}));
    // The list is in channel order, as a read from the radio leaves it.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(byLocation.result.data.channels[k].chNo, k + 1);

    // Renumbering ignores Location: the six rows take channels 1 to 6 in file order, so the
    // duplicate C is kept and no row needs a note.
    const Imported renumbered = importCsv(csv, true);
    EXPECT_EQ(renumbered.result.imported, 6);
    EXPECT_TRUE(renumbered.notes.isEmpty());
    int n = 1;
    for (const char* name : {"A", "B", "C", "D", "E", "F"})
        EXPECT_EQ(trimAtNul(renumbered.channel(n++)->chName.view()), name);
}

TEST(CsvImport, SkipsRowsPastTheLastFreeChannel) {
    QByteArray csv = "Name,Frequency\n"; // no Location: rows fill the channels in order
    for (int k = 0; k < 130; ++k)
        csv += "N" + QByteArray::number(k) + ",145.0\n";
    const Imported i = importCsv(csv);
    EXPECT_EQ(i.result.imported, 128);
    EXPECT_EQ(i.result.data.channelCount, 128);
    EXPECT_EQ(i.notes,
              QStringList({QStringLiteral("Line 130: skipped: no free channel is left."),
                           QStringLiteral("Line 131: skipped: no free channel is left.")}));
}

// The expected names are upper-cased, lose spaces and punctuation, map "é" to "E", stop at six
// characters ("Simplex" to "SIMPLE") and drop characters with no counterpart, which can leave the
// name empty.
TEST(CsvImport, TurnsNamesIntoWhatTheRadioShows) {
    const std::pair<const char*, const char*> names[] = {{"ABC12", "ABC12"}, {"Simplex", "SIMPLE"},
                                                         {"rpt 1", "RPT1"},  {"Café-2", "CAFE2"},
                                                         {"中继站", ""},     {"", ""}};
    for (const auto& [written, shown] : names) {
        const Imported i =
            importCsv("Location,Name,Frequency\n1,\"" + QByteArray(written) + "\",145\n");
        ASSERT_EQ(i.result.imported, 1);
        EXPECT_EQ(trimAtNul(i.channel(1)->chName.view()), shown);
        // A note is expected only when the shown name differs from the text written; "ABC12" and
        // "" pass unchanged.
        const bool changed = QByteArray(written) != shown;
        EXPECT_EQ(i.notes.size(), changed ? 1 : 0) << written;
    }
}

// One row's receive frequency, Duplex and Offset, with the expected duplex code, stored offset
// text, TxStop flag and single note.
struct DuplexCase {
    const char* rx;
    const char* duplex;
    const char* offset;
    int wantDuplex;
    const char* wantOffset;
    int wantTxStop;
    const char* note; // "" none
};

TEST(CsvImport, TakesDuplexSplitAndOffFromTheRow) {
    const DuplexCase cases[] = {
        {"145.000000", "+", "0.600000", 2, "0.60000", 0, ""},
        {"145.000000", "-", "0.600000", 1, "0.60000", 0, ""},
        {"145.000000", "", "5.000000", 0, "0.00000", 0, ""},
        {"145.000000", "split", "145.800000", 2, "0.80000", 0, ""},
        {"145.800000", "split", "145.000000", 1, "0.80000", 0, ""},
        {"145.000000", "off", "0.000000", 0, "0.00000", 1, ""},
        {"145.000000", "+", "0.000000", 2, "0.00000", 0, ""},
        {"144.300000", "-", "0.600000", 0, "0.00000", 1,
         "Line 2, channel 1: the transmit frequency 143.70000 MHz is outside the band 144 - 146 "
         "MHz; "
         "the channel only receives (TxStop)."},
        {"145.000000", "split", "440.000000", 0, "0.00000", 1,
         "Line 2, channel 1: the transmit frequency 440.000000 MHz is outside the band 144 - 146 "
         "MHz; the channel only receives (TxStop)."},
        {"145.000000", "+", "0.600100", 2, "0.60000", 0,
         "Line 2, channel 1: the transmit frequency 145.60010 became 145.60000 MHz (250 Hz "
         "steps)."},
    };
    for (const DuplexCase& c : cases) {
        // A four-column header is enough, since only these columns are under test.
        const Imported i = importCsv("Location,Frequency,Duplex,Offset\n1," + QByteArray(c.rx) +
                                     ',' + c.duplex + ',' + c.offset + '\n');
        SCOPED_TRACE(std::string(c.duplex) + " " + c.offset);
        ASSERT_EQ(i.result.imported, 1);
        EXPECT_EQ(i.channel(1)->duplex, c.wantDuplex);
        EXPECT_EQ(trimAtNul(i.channel(1)->offsetFreq.view()), c.wantOffset);
        EXPECT_EQ(i.channel(1)->chTxStop, c.wantTxStop);
        EXPECT_EQ(i.notes, *c.note ? QStringList{QString::fromUtf8(c.note)} : QStringList());
    }
}

// Each row breaks one rule and must be skipped with a note naming it; "1,A" ends before the
// Frequency column, where the trailing-columns test shows a short row that reaches Frequency is
// still imported.
TEST(CsvImport, SkipsRowsTheRadioCannotTakeAndSaysWhy) {
    const std::pair<const char*, const char*> cases[] = {
        {"1,A,abc,,0,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,5.0W,,,,,",
         "Line 2: skipped: the frequency \"abc\" is not a number."},
        {"1,A,440.000000,,0,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,5.0W,,,,,",
         "Line 2: skipped: 440.000000 MHz is outside the band 144 - 146 MHz."},
        {"1,A,145.000000,,0,,88.5,88.5,023,NN,023,Tone->Tone,AM,5.00,,5.0W,,,,,",
         "Line 2: skipped: the mode \"AM\" is neither FM nor NFM."},
        {"1,A,145.000000,,0,Tone,69.4,88.5,023,NN,023,Tone->Tone,FM,5.00,,5.0W,,,,,",
         "Line 2: skipped: the radio has no CTCSS tone \"69.4\"."},
        {"1,A,145.000000,,0,DTCS,88.5,88.5,999,NN,023,Tone->Tone,FM,5.00,,5.0W,,,,,",
         "Line 2: skipped: the radio has no DCS code \"999\"."},
        {"1,A,145.000000,,0,DTCS,88.5,88.5,023,NX,023,Tone->Tone,FM,5.00,,5.0W,,,,,",
         "Line 2: skipped: the DCS polarity \"NX\" is not two letters, each N or R."},
        {"1,A,145.000000,,0,TSQL-R,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,5.0W,,,,,",
         "Line 2: skipped: the radio has no tone mode \"TSQL-R\"."},
        {"1,A,145.000000,,0,Cross,88.5,88.5,023,NN,023,Tone->Foo,FM,5.00,,5.0W,,,,,",
         "Line 2: skipped: the radio has no cross mode \"Tone->Foo\"."},
        {"1,A,145.000000,x,0,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,5.0W,,,,,",
         "Line 2: skipped: the duplex \"x\" is none of \"\", \"+\", \"-\", \"split\", \"off\"."},
        {"1,A,145.000000,+,abc,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,5.0W,,,,,",
         "Line 2: skipped: the offset \"abc\" is not a number."},
        {"1,A", "Line 2: skipped: the row has 2 columns, the header 21 (cut off?)."},
    };
    for (const auto& [row, note] : cases) {
        const Imported i = importCsv(header + row + '\n');
        // A bad row is only a note: the import as a whole stays ok, unlike the refused files
        // below.
        EXPECT_TRUE(i.result.ok);
        EXPECT_EQ(i.result.imported, 0) << row;
        EXPECT_EQ(i.notes, QStringList{QString::fromUtf8(note)});
    }
}

// The expectations put the line between 2.9 W (Low) and 3 W (High), accept the words Low, L and
// HIGH in any case, and keep the new channel's High for an empty or unreadable value; only "abc"
// earns a note.
TEST(CsvImport, MapsThePowerColumnToHighAndLow) {
    const std::pair<const char*, int> cases[] = {{"5.0W", 1}, {"4.0W", 1}, {"3W", 1}, {"2.9W", 0},
                                                 {"0.5W", 0}, {"Low", 0},  {"L", 0},  {"HIGH", 1},
                                                 {"", 1},     {"abc", 1}};
    for (const auto& [power, level] : cases) {
        const Imported i = importCsv("Location,Frequency,Power\n1,145," + QByteArray(power) + '\n');
        ASSERT_EQ(i.result.imported, 1);
        EXPECT_EQ(i.channel(1)->txPower, level) << power;
        // An empty Power is expected silently, while "abc" must be reported.
        EXPECT_EQ(i.notes.size(), QByteArray(power) == "abc" ? 1 : 0) << power;
    }
}

TEST(CsvImport, SnapsFrequenciesToTheRadiosSteps) {
    // 145.0001 MHz is 100 Hz past a 250 Hz step and rounds down with a note; 145.000250 is already
    // on a step, so it gives none.
    const Imported i = importCsv("Location,Frequency\n1,145.0001\n2,145.000250\n");
    EXPECT_EQ(trimAtNul(i.channel(1)->rxFreq.view()), "145.00000");
    EXPECT_EQ(trimAtNul(i.channel(2)->rxFreq.view()), "145.00025");
    EXPECT_EQ(
        i.notes,
        QStringList{QStringLiteral(
            "Line 2, channel 1: the frequency 145.0001 became 145.00000 MHz (250 Hz steps).")});
}

// The base holds channel 4 with settings the CSV has no columns for, plus channel 9, set as the
// priority channel, which the file leaves out.
TEST(CsvImport, ReplacesTheChannelListButKeepsWhatTheFileDoesNotCarry) {
    RadioIdentity identity;
    RadioData base = test::EmptyData(identity);
    ChannelRecord& kept = test::AddTestChannel(base, 4, "144.50000");
    kept.pttId = 3;
    kept.chCompander = 1;
    // Value 2 of chBusyLockout depends on a receive tone, which the import must notice once the
    // tones are cleared.
    kept.chBusyLockout = 2; // on the receive tone
    kept.rxTone = qint16(Tone("100.0"));
    kept.chName.assign(QByteArray("OLD"));
    test::AddTestChannel(base, 9, "144.90000");
    base.scan.priorityChannel = 9;
    base.messages.message1.assign("KEEP ME");

    const Imported i = importInto(base, "Location,Frequency\n4,145.5\n7,145.7\n");
    ASSERT_EQ(i.result.imported, 2);
    // Channel 9 is not in the file, so the list is replaced rather than merged and holds only the
    // two rows.
    EXPECT_EQ(i.result.data.channelCount, 2);
    const ChannelRecord* four = i.channel(4);
    EXPECT_EQ(trimAtNul(four->rxFreq.view()), "145.50000");
    EXPECT_EQ(four->pttId, 3);
    EXPECT_EQ(four->chCompander, 1);
    // The name is kept only because this file has no Name column.
    EXPECT_EQ(trimAtNul(four->chName.view()), "OLD"); // no Name column
    EXPECT_EQ(four->rxTone, 0);                       // the file says: no tones
    EXPECT_EQ(four->chBusyLockout, 1);                // so no lock-out on a receive tone
    EXPECT_EQ(i.channel(7)->pttId, 0);                // a new channel's defaults
    EXPECT_EQ(i.channel(9), nullptr);
    // The priority channel is gone: it becomes the last channel, as deleting it does.
    EXPECT_EQ(i.result.data.scan.priorityChannel, 7);
    EXPECT_EQ(i.result.data.messages, base.messages);
    EXPECT_EQ(i.result.data.vfo, base.vfo);
}

TEST(CsvImport, RefusesFilesThatAreNoChannelListNamingTheLine) {
    const std::pair<QByteArray, const char*> cases[] = {
        {"", "Line 1: the file is empty."},
        {"\r\n \r\n", "Line 1: the file is empty."},
        {"Name,Freq\n1,145\n",
         "Line 1: the header has no Frequency column; this is not a channel list in the common "
         "radio CSV format."},
        {"\n\n1,A,145.5\n",
         "Line 3: the header has no Frequency column; this is not a channel list in the common "
         "radio CSV format."},
        {"{\"format\": \"zelk7m-data\"}\n",
         "Line 1: the header has no Frequency column; this is not a channel list in the common "
         "radio CSV format."},
        {QByteArray("Location,Frequency\n1,145\n\x89PNG\x00\x01", 31),
         "Line 3: the file holds binary data, not text."},
        {"Location,Name,Frequency\n1,A,145\n2,\"B,145\n3,C,145\n",
         "Line 3: a quoted field is not closed; the file may be cut off."},
    };
    for (const auto& [bytes, error] : cases) {
        const Imported i = importCsv(bytes);
        EXPECT_FALSE(i.result.ok) << bytes.constData();
        EXPECT_EQ(i.result.error.render(1), QString::fromUtf8(error));
        EXPECT_EQ(i.result.imported, 0);
    }
}

TEST(CsvImport, CountsLinesOfMultiLineFields) {
    const Imported i = importCsv("Location,Name,Frequency\n1,\"A\nB\",145\n2,C,abc\n");
    EXPECT_EQ(i.notes.last(),
              QStringLiteral("Line 4: skipped: the frequency \"abc\" is not a number."));
}

TEST(CsvImport, FindsTheBandThatHoldsMostRows) {
    // Two of three rows lie in band 2, so it wins over the band holding only 145.0.
    EXPECT_EQ(bandHoldingMostRows("Frequency\n446.0\n440.1\n145.0\n"), 2);
    // 146.9 lies outside band 3's 144 - 146 MHz, so band 0, which holds both rows, is expected.
    EXPECT_EQ(bandHoldingMostRows("Frequency\n146.9\n145.0\n"), 0);
    EXPECT_EQ(bandHoldingMostRows("Frequency\n145.0\n145.5\n"), 3); // 136-174 holds them as well
    // No band holds 27 MHz, and a file without a Frequency column yields no band either.
    EXPECT_EQ(bandHoldingMostRows("Frequency\n27.0\n"), std::nullopt);
    EXPECT_EQ(bandHoldingMostRows("not,a,list\n"), std::nullopt);
}

// Spreadsheets leave out the empty cells at the end of a row.
TEST(CsvImport, TakesMissingTrailingColumnsAsEmpty) {
    RadioIdentity identity;
    RadioData base = test::EmptyData(identity);
    // A preset channel 2 set to Low shows whether an empty Power cell overwrites the existing
    // power.
    test::AddTestChannel(base, 2, "144.50000").txPower = 0;
    // Row 1 stops after Frequency, row 2 after Tone and the header's 21 columns, while row "3" has
    // only its Location and is skipped.
    const Imported i = importInto(base, header + "1,A,145.5\n2,B,145.6,-,0.6,Tone,100.0\n3\n");
    ASSERT_EQ(i.result.imported, 2);
    EXPECT_EQ(trimAtNul(i.channel(1)->chName.view()), "A");
    EXPECT_EQ(i.channel(1)->spacing, 1); // an empty Mode is FM
    EXPECT_EQ(i.channel(1)->scanAdd, 1);
    EXPECT_EQ(i.channel(2)->duplex, 1);
    EXPECT_EQ(i.channel(2)->txTone, Tone("100.0"));
    EXPECT_EQ(i.channel(2)->txPower, 0); // an empty Power keeps the channel's
    EXPECT_EQ(i.notes, QStringList{QStringLiteral(
                           "Line 4: skipped: the row has 1 columns, the header 21 (cut off?).")});
}

// A spreadsheet in a language with decimal commas separates by semicolons.
TEST(CsvImport, ReadsSemicolonSeparatedFilesWithDecimalCommas) {
    // Only the header's commas become semicolons; row 1 uses decimal commas and a quoted name
    // holding a semicolon, row 2 keeps decimal points and stops after 16 columns.
    const QByteArray csv = QByteArray(header).replace(',', ';') +
                           "1;\"Rpt; 1\";145,600000;-;0,600000;Tone;88,5;88,5;023;NN;023;"
                           "Tone->Tone;NFM;12,50;;1,0W;;;;;\n"
                           "2;B;145.5;;0;TSQL;100.0;100.0;023;NN;023;Tone->Tone;FM;5;;5W\n";
    const Imported i = importCsv(csv);
    ASSERT_TRUE(i.result.ok) << i.result.error.render(1).toStdString();
    ASSERT_EQ(i.result.imported, 2) << i.notes.join(QLatin1Char('\n')).toStdString();
    const ChannelRecord* one = i.channel(1);
    EXPECT_EQ(trimAtNul(one->rxFreq.view()), "145.60000");
    EXPECT_EQ(one->duplex, 1);
    EXPECT_EQ(trimAtNul(one->offsetFreq.view()), "0.60000");
    EXPECT_EQ(one->txTone, Tone("88.5"));
    // NFM gives spacing 0, and "1,0W" is 1.0 W, below the 3 W line, so Low.
    EXPECT_EQ(one->spacing, 0);
    EXPECT_EQ(one->txPower, 0);
    EXPECT_EQ(trimAtNul(i.channel(2)->rxFreq.view()), "145.50000");
    EXPECT_EQ(i.channel(2)->rxTone, Tone("100.0"));
    EXPECT_EQ(i.notes, QStringList{QStringLiteral(
                           "Line 2, channel 1: the name \"Rpt; 1\" became \"RPT1\".")});
    // Band detection reads the same semicolon and decimal-comma form, finding band 2 as for the
    // comma file.
    EXPECT_EQ(bandHoldingMostRows("Location;Frequency\n1;446,00625\n2;440,1\n"), 2);
    // A comma file stays a comma file, semicolons in its names and all.
    const Imported commas = importCsv("Location,Name,Frequency\n1,A;B,145.5\n");
    ASSERT_EQ(commas.result.imported, 1);
    // In a comma file the semicolon is just part of the name and is dropped when the name is
    // cleaned.
    EXPECT_EQ(trimAtNul(commas.channel(1)->chName.view()), "AB");
}

// A report line is one line, whatever the file's cells hold.
TEST(CsvImport, ShowsLineBreaksAndControlCharactersInReportedCellsAsEscapes) {
    const Imported i = importCsv("Location,Name,Frequency,Duplex\n"
                                 "1,\"A\nB\",145.5,\n"
                                 "2,C,145.6,\"x\r\n\ty\x1b\"\n");
    EXPECT_EQ(i.notes,
              QStringList({QStringLiteral("Line 2, channel 1: the name \"A\\nB\" became \"AB\"."),
                           QStringLiteral("Line 4: skipped: the duplex \"x\\n\\ty\\x1B\" is none "
                                          "of \"\", \"+\", \"-\", \"split\", \"off\".")}));
}

// A cell guarded against spreadsheet formulas (as the export and the group
// write log write it) is read without its apostrophe; "-" stays a duplex.
TEST(CsvImport, ReadsCellsGuardedAgainstFormulasAsTheirText) {
    // The expected notes show a leading apostrophe removed before "-" and "@" but kept before a
    // letter, where it is part of the written name; "'-" in Duplex must read as "-" and so give
    // duplex 1.
    const Imported i = importCsv("Location,Name,Frequency,Duplex,Offset\n"
                                 "1,'-RPT,145.6,-,0.6\n"
                                 "2,'@HOME,145.5,'-,0.6\n"
                                 "3,'ABC,145.4,,\n");
    ASSERT_EQ(i.result.imported, 3);
    EXPECT_EQ(i.channel(1)->duplex, 1);
    EXPECT_EQ(i.channel(2)->duplex, 1);
    EXPECT_EQ(
        i.notes,
        QStringList({QStringLiteral("Line 2, channel 1: the name \"-RPT\" became \"RPT\"."),
                     QStringLiteral("Line 3, channel 2: the name \"@HOME\" became \"HOME\"."),
                     QStringLiteral("Line 4, channel 3: the name \"'ABC\" became \"ABC\".")}));
}

// The file is made 100 MiB by resizing alone, so the size check must refuse it from its size
// rather than after reading its bytes.
TEST(InputFile, RefusesAHugeFileBeforeReadingIt) {
    QTemporaryDir dir;
    QFile huge(dir.filePath(QStringLiteral("huge.csv")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(100LL * 1024 * 1024)); // sparse: no time spent writing
    huge.close();
    const InputBytes in = readInputFile(huge.fileName(), kCsvInputLimit);
    ASSERT_TRUE(in.error.has_value());
    // 100 * 1024 * 1024 is 104857600, and the limit reported is 4194304.
    EXPECT_EQ(in.error->render(1),
              QStringLiteral("The file is too large (104857600 bytes; at most 4194304)."));
    EXPECT_TRUE(in.bytes.isEmpty());
    // The error optional converts to true when set, so a missing file must yield an error too.
    EXPECT_TRUE(readInputFile(dir.filePath(QStringLiteral("missing.csv")), kCsvInputLimit).error);
}

} // namespace
