// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m-cli export, import, check, diff and report, run as a user runs them.
#include "cli_runner.h"
#include "support/printers.h"
#include "support/rich_data.h"

#include "files/data_file.h"
#include "model/frequency.h"
#include "model/text_codecs.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zelk7m;

namespace {

using test::CliRun;
using test::ReadWholeFile;

// Cuts the fixed 9-byte text at its first NUL before parsing, so NUL padding after the digits
// doesn't reach numberOrZero and two offsets can be compared as numbers instead of as padded
// bytes.
double NumberOrZeroText(const FixedText<9>& text) {
    return numberOrZero(trimAtNul(text.view()));
}

// Each test gets a fresh fixture, so every test writes into its own temporary directory. Files
// from one test are never seen by another.
class CliInterchange : public ::testing::Test {
  protected:
    // QTemporaryDir deletes the directory and everything in it when the fixture is destroyed, so
    // tests don't need to clean up.
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Runs with an English system locale unless `locale` names another.
    CliRun cli(const QStringList& args, const QByteArray& input = {},
               const QString& locale = QStringLiteral("C.UTF-8")) {
        // The lambda captures `locale` by value and runs on the process before it starts. It
        // copies the whole system environment and overrides only LC_ALL. With the default C.UTF-8,
        // every expected message in these tests can be compared as English text.
        return test::RunCli(args, input, [locale](QProcess& p) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("LC_ALL"), locale);
            p.setProcessEnvironment(env);
        });
    }
    void write(const char* name, const QByteArray& bytes) {
        QFile f(path(name));
        // ASSERT_TRUE in a void helper only returns from the helper. The calling test goes on and
        // fails later on the missing or partly written file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void writeData(const char* name, const RadioData& d) {
        // Writes through the program's own data file writer, so the CLI reads files in exactly the
        // format it produces.
        ASSERT_TRUE(writeDataFile(path(name), d).ok());
    }
    RadioData readData(const char* name) {
        RadioData d;
        // Uses EXPECT rather than ASSERT so a helper that returns a value still compiles. On a
        // read failure it returns a default-constructed RadioData, and the caller's checks then
        // fail on it.
        EXPECT_TRUE(readDataFile(path(name), d).ok());
        return d;
    }
    // Rebuilt from scratch on every call, so a test can mutate its copy and still call rich() for
    // the untouched original. The tests' messages show that band 2 is 400 - 480 MHz.
    static RadioData rich() {
        RadioData d = test::RichData();
        d.model.modelCodeText.assign("VM517");
        d.model.bandCode = 2;
        return d;
    }
    // Channels 128 and 127 of the rich data, both named `name`: one problem.
    static RadioData twoChannels(const QByteArray& name) {
        RadioData d = rich();
        // Only the first two list entries count. The comment above, and the check messages, show
        // that channels[0] is channel 128 and channels[1] is channel 127.
        d.channelCount = 2;
        // Both options point at the same value, so they add no problem of their own. The fixture's
        // contract is that check reports exactly one problem, the shared name.
        d.options.workChannel = d.options.optPriorityChannel = 126;
        // Both channels get the same name and have signalling and duplex cleared, so nothing else
        // on them differs or gets reported.
        for (ChannelRecord* ch : {&d.channels[0], &d.channels[1]}) {
            ch->chName.assign(name);
            ch->optSignal = 0;
            ch->duplex = 0;
        }
        // Keeps the scan list non-empty. When CheckPrintsOneJsonDocument clears this, check adds a
        // second problem of kind scanListEmpty.
        d.channels[0].scanAdd = 1;
        return d;
    }
};

// Round trip: export to CSV, then import back with --base. Fields the CSV doesn't carry come from
// the base file, and the columns it does carry must survive unchanged.
TEST_F(CliInterchange, CsvExportAndImportKeepTheChannelsOfARichDataSet) {
    writeData("rich.dat", rich());
    const CliRun exported =
        cli({QStringLiteral("export"), path("rich.dat"), QStringLiteral("-o"), path("rich.csv")});
    ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
    const CliRun imported = cli({QStringLiteral("import"), path("rich.csv"), QStringLiteral("-o"),
                                 path("back.dat"), QStringLiteral("--base"), path("rich.dat")});
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    // The summary line goes to stderr, as does every import message, so stdout stays free for "-o
    // -" output.
    EXPECT_TRUE(imported.err.contains("128 channel(s) imported, 0 row(s) skipped"))
        << imported.err.toStdString();
    // The scan priority channel 0 does not exist: the import makes it the
    // last channel, and says so.
    EXPECT_TRUE(imported.err.contains(
        "rich.csv: Outside the channel list: Scan Information: Priority Channel: 0 → 128\n"))
        << imported.err.toStdString();
    EXPECT_TRUE(imported.err.contains(
        "Line 2, channel 1: the transmit frequency 399.90000 MHz is outside the band 400 - 480 "
        "MHz; the channel only receives (TxStop)."))
        << imported.err.toStdString();

    // Safe to rebuild because rich() is deterministic. It gives the same data that was written to
    // rich.dat.
    const RadioData before = rich();
    const RadioData after = readData("back.dat");
    ASSERT_EQ(after.channelCount, 128);
    // Looks channels up by channel number, not by array index. The two files may store channels in
    // different orders, and the rich data keeps channel 1 at index 127.
    for (int n = 1; n <= 128; ++n) {
        const ChannelRecord* a = before.findChannel(n);
        const ChannelRecord* b = after.findChannel(n);
        ASSERT_NE(b, nullptr) << n;
        EXPECT_EQ(trimAtNul(b->rxFreq.view()), trimAtNul(a->rxFreq.view())) << n;
        EXPECT_EQ(b->rxTone, a->rxTone) << n;
        EXPECT_EQ(b->txTone, a->txTone) << n;
        EXPECT_EQ(b->spacing, a->spacing) << n;
        EXPECT_EQ(b->scanAdd, a->scanAdd) << n;
        EXPECT_EQ(b->txPower, a->txPower) << n;
        EXPECT_EQ(b->chName, a->chName) << n;
        // A transmit frequency below the band makes a receive-only channel.
        const double tx = numberOrZero(txFreqOf(a->rxFreq.view(), a->offsetFreq.view(), a->duplex));
        const bool txOutside = tx < 400;
        // The conditional binds loosest, so this reads as (a->chTxStop || txOutside) ? 1 : 0. The
        // result is 1 for a channel that was already TxStop or that transmits below 400 MHz.
        EXPECT_EQ(b->chTxStop, a->chTxStop || txOutside ? 1 : 0) << n;
        EXPECT_EQ(b->pttId, a->pttId) << n; // not in the file: kept from the base
        // Duplex and offset are held to the base only for a channel that transmits inside the band
        // with a non-zero offset. On the other channels they are not compared.
        if (a->chTxStop == 0 && !txOutside && a->duplex != 0 &&
            NumberOrZeroText(a->offsetFreq) != 0) {
            EXPECT_EQ(b->duplex, a->duplex) << n;
            EXPECT_EQ(NumberOrZeroText(b->offsetFreq), NumberOrZeroText(a->offsetFreq)) << n;
        }
    }
}

// One good row is enough for the import to succeed and write the file. When every row is skipped,
// it exits 1 and leaves an existing output file as it was.
TEST_F(CliInterchange, ImportReportsRowsAndWritesOnlyWhenARowWasImported) {
    // With --band 3, which is 144 - 146 MHz, 145.5 fits the band and "abc" fails the number parse.
    write("mixed.csv", "Location,Name,Frequency\n1,GOOD,145.5\n2,BAD,abc\n");
    const CliRun mixed = cli({QStringLiteral("import"), path("mixed.csv"), QStringLiteral("-o"),
                              path("mixed.dat"), QStringLiteral("--band"), QStringLiteral("3")});
    EXPECT_EQ(mixed.status, 0);
    EXPECT_TRUE(mixed.err.contains("Line 3: skipped: the frequency \"abc\" is not a number."))
        << mixed.err.toStdString();
    EXPECT_EQ(readData("mixed.dat").channelCount, 1);

    // These bytes are not a valid data file. They only prove the failed import never touched the
    // output path.
    write("old.dat", "previous content");
    write("bad.csv", "Location,Name,Frequency\n1,BAD,440\n");
    const CliRun bad = cli({QStringLiteral("import"), path("bad.csv"), QStringLiteral("-o"),
                            path("old.dat"), QStringLiteral("--band"), QStringLiteral("3")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_TRUE(bad.err.contains("Line 2: skipped: 440 MHz is outside the band 144 - 146 MHz."));
    EXPECT_EQ(ReadWholeFile(path("old.dat")), "previous content");
}

// With --strict a row skipped or changed fails the import; without it the
// summary counts them.
TEST_F(CliInterchange, StrictImportFailsOnAnySkippedOrChangedRow) {
    write("clean.csv", "Location,Name,Frequency\n1,GOOD,145.5\n");
    // The second row is still imported (2 channels) but counted as changed, which is enough to
    // fail --strict.
    write("changed.csv", "Location,Name,Frequency\n1,GOOD,145.5\n2,bad name,145.6\n");
    write("skipped.csv", "Location,Name,Frequency\n1,GOOD,145.5\n2,BAD,abc\n");
    struct Case {
        const char* input;
        int strictStatus;
        const char* summary;
    };
    const Case cases[] = {
        {"clean.csv", 0, "1 channel(s) imported, 0 row(s) skipped, 0 row(s) changed"},
        {"changed.csv", 1, "2 channel(s) imported, 0 row(s) skipped, 1 row(s) changed"},
        {"skipped.csv", 1, "1 channel(s) imported, 1 row(s) skipped, 0 row(s) changed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // Clears any output from the previous case, so the existence check below reflects only
        // this case's runs.
        QFile::remove(path("out.dat"));
        const QStringList args = {QStringLiteral("import"), path(c.input),
                                  QStringLiteral("-o"),     path("out.dat"),
                                  QStringLiteral("--band"), QStringLiteral("3")};
        const CliRun lenient = cli(args);
        EXPECT_EQ(lenient.status, 0);
        EXPECT_TRUE(lenient.err.contains(c.summary)) << lenient.err.toStdString();
        // Two things at once: the lenient run must have written the file, and the strict run then
        // starts with no output present.
        ASSERT_TRUE(QFile::remove(path("out.dat")));
        const CliRun strict = cli(args + QStringList{QStringLiteral("--strict")});
        EXPECT_EQ(strict.status, c.strictStatus);
        EXPECT_TRUE(strict.err.contains(c.summary)) << strict.err.toStdString();
        // With --strict, output is written only when no row was skipped or changed.
        EXPECT_EQ(QFile::exists(path("out.dat")), c.strictStatus == 0);
        if (c.strictStatus != 0) {
            // Each failing case has exactly one skipped or changed row, which gives the count of 1
            // in the expected text.
            EXPECT_TRUE(strict.err.contains("--strict: 1 row(s) skipped or changed; " +
                                            path("out.dat").toUtf8() + " was not written"))
                << strict.err.toStdString();
        }
    }
}

TEST_F(CliInterchange, ImportChoosesTheBandOfTheFrequenciesAndSaysSo) {
    // There is no --band, so the import picks the band from the rows. Both 446.00625 and 440.1 lie
    // in 400 - 480 MHz, which gives band 2.
    write("uhf.csv", "Location,Frequency\n1,446.00625\n2,440.1\n");
    const CliRun run =
        cli({QStringLiteral("import"), path("uhf.csv"), QStringLiteral("-o"), path("uhf.dat")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("band 2 (400 - 480 MHz)"));
    const RadioData d = readData("uhf.dat");
    EXPECT_EQ(d.model.bandCode, 2);
    EXPECT_EQ(d.channelCount, 2);
}

// JSON must carry the whole data set. Importing it without --base has to rebuild rich.dat byte for
// byte, both from a file and through stdout and stdin.
TEST_F(CliInterchange, JsonRoundTripsAFileAndAPipeByteForByte) {
    writeData("rich.dat", rich());
    ASSERT_EQ(
        cli({QStringLiteral("export"), path("rich.dat"), QStringLiteral("-o"), path("rich.json")})
            .status,
        0);
    ASSERT_EQ(
        cli({QStringLiteral("import"), path("rich.json"), QStringLiteral("-o"), path("a.dat")})
            .status,
        0);
    EXPECT_EQ(ReadWholeFile(path("a.dat")), ReadWholeFile(path("rich.dat")));

    // With "-o -" there is no extension to infer the format from, so --format json names it. The
    // document goes to stdout.
    const CliRun piped =
        cli({QStringLiteral("export"), path("rich.dat"), QStringLiteral("-o"), QStringLiteral("-"),
             QStringLiteral("--format"), QStringLiteral("json")});
    ASSERT_EQ(piped.status, 0);
    // "-" reads the document from stdin, which is fed the bytes the previous run printed. This
    // import is given no --format.
    const CliRun back =
        cli({QStringLiteral("import"), QStringLiteral("-"), QStringLiteral("-o"), path("b.dat")},
            piped.out);
    ASSERT_EQ(back.status, 0) << back.err.toStdString();
    EXPECT_EQ(ReadWholeFile(path("b.dat")), ReadWholeFile(path("rich.dat")));
}

TEST_F(CliInterchange, BadInputEndsWithTheLineAndNoOutput) {
    writeData("rich.dat", rich());
    ASSERT_EQ(
        cli({QStringLiteral("export"), path("rich.dat"), QStringLiteral("-o"), path("rich.json")})
            .status,
        0);
    const QByteArray json = ReadWholeFile(path("rich.json"));
    // Half of the exported JSON is cut off, so the parser sees an unterminated document.
    write("cut.json", json.left(json.size() / 2));
    // Works only if the export writes exactly this key, spacing and value. If the text changes,
    // replace() does nothing and the case fails on its exit status.
    write("text.json",
          QByteArray(json).replace("\"RxFreq\": \"464.00000\"", "\"RxFreq\": \"abc\""));
    // A CSV of arbitrary bytes that the import must reject as binary before parsing any rows.
    write("binary.csv", test::ArbitraryBytes(4096, 7));
    // The header is split on commas, so this semicolon header is a single column with no
    // Frequency.
    write("wrong.csv", "Channel;Freq\n1;145.5\n");
    {
        // The block closes the file before the CLI runs. resize() extends the file to 100 × 1024 ×
        // 1024 = 104857600 bytes, the size the message reports.
        QFile huge(path("huge.csv"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(100LL * 1024 * 1024));
    }
    const std::pair<const char*, const char*> cases[] = {
        {"cut.json", "not valid JSON"},
        {"text.json", "Line 8: channels[0].RxFreq: \"abc\" is not a frequency."},
        {"binary.csv", "binary data"},
        {"wrong.csv", "Line 1: the header has no Frequency column"},
        {"huge.csv", "The file is too large (104857600 bytes"},
    };
    for (const auto& [input, message] : cases) {
        const CliRun run = cli({QStringLiteral("import"), path(input), QStringLiteral("-o"),
                                path("out.dat"), QStringLiteral("--format"),
                                QString::fromLatin1(input).section(QLatin1Char('.'), 1)});
        EXPECT_EQ(run.status, 1) << input;
        EXPECT_TRUE(run.err.contains(message)) << input << ": " << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(path("out.dat"))) << input;
    }
}

TEST_F(CliInterchange, UsageErrorsExitWithTwo) {
    writeData("rich.dat", rich());
    write("list.csv", "Location,Frequency\n1,440\n");
    // Each entry is a combination the argument parser must reject: a missing or extra argument, an
    // unknown output extension, an option that conflicts with another, an out-of-range value, an
    // unsupported language or an unknown option.
    const QList<QStringList> cases = {
        {QStringLiteral("export"), path("rich.dat")},
        {QStringLiteral("export"), path("rich.dat"), path("extra"), QStringLiteral("-o"),
         path("x.csv")},
        {QStringLiteral("export"), path("rich.dat"), QStringLiteral("-o"), path("x.txt")},
        {QStringLiteral("import"), path("list.csv"), QStringLiteral("-o"), path("x.dat"),
         QStringLiteral("--band"), QStringLiteral("2"), QStringLiteral("--base"), path("rich.dat")},
        {QStringLiteral("import"), path("list.csv"), QStringLiteral("-o"), path("x.dat"),
         QStringLiteral("--band"), QStringLiteral("7")},
        {QStringLiteral("import"), path("list.csv"), QStringLiteral("-o"), path("x.dat"),
         QStringLiteral("--format"), QStringLiteral("json"), QStringLiteral("--renumber")},
        {QStringLiteral("check")},
        {QStringLiteral("check"), path("rich.dat"), path("rich.dat")},
        {QStringLiteral("diff"), path("rich.dat")},
        {QStringLiteral("report"), path("rich.dat"), QStringLiteral("-o"), path("r.pdf"),
         QStringLiteral("--lang"), QStringLiteral("fr")},
        {QStringLiteral("report"), path("rich.dat"), QStringLiteral("-o"), path("r.doc")},
        {QStringLiteral("import"), path("list.csv"), QStringLiteral("-o"), path("x.dat"),
         QStringLiteral("--no-such-option")},
        {QStringLiteral("import"), path("list.csv"), QStringLiteral("-o"), path("x.dat"),
         QStringLiteral("--format"), QStringLiteral("json"), QStringLiteral("--strict")},
        {QStringLiteral("check"), path("rich.dat"), QStringLiteral("--lang"), QStringLiteral("fr")},
        {QStringLiteral("diff"), path("rich.dat"), path("rich.dat"), QStringLiteral("--lang"),
         QStringLiteral("de")},
        {QStringLiteral("diff"), QStringLiteral("-"), QStringLiteral("-")},
        {QStringLiteral("diff"), path("rich.dat"), path("rich.dat"), QStringLiteral("--bogus")},
    };
    for (const QStringList& args : cases) {
        const CliRun run = cli(args);
        EXPECT_EQ(run.status, 2) << args.join(QLatin1Char(' ')).toStdString();
        // The message names the program and the subcommand, which is the first argument of each
        // case.
        EXPECT_TRUE(run.err.contains("zelk7m-cli " + args.first().toLatin1()))
            << run.err.toStdString();
    }
    // No case may have got as far as writing its output file.
    EXPECT_FALSE(QFile::exists(path("x.dat")));
}

TEST_F(CliInterchange, CheckListsProblemsAndExitsOneWhenThereAreAny) {
    RadioData d = rich();
    d.channelCount = 2; // channels 128 and 127 of the rich data
    d.options.workChannel = 126;
    d.options.optPriorityChannel = 126;
    d.channels[0].chName.assign("SAME");
    d.channels[1].chName.assign("SAME");
    d.channels[0].optSignal = d.channels[1].optSignal = 0;
    d.channels[0].duplex = d.channels[1].duplex = 0;
    d.channels[0].scanAdd = 1;
    d.keys.pf1LongKey = 9; // a key function the radio does not have
    writeData("two.dat", d);
    const CliRun problems = cli({QStringLiteral("check"), path("two.dat")});
    EXPECT_EQ(problems.status, 1);
    // Exact text on stdout, one line per problem. Channel problems come before setting problems.
    EXPECT_EQ(problems.out, "Channel 128: the name \"SAME\" is also on channel 127.\n"
                            "Key Setting, PF1 Long Key: the value 9 is not in its list.\n");

    // Renaming one channel and using a valid key function removes both problems.
    d.channels[0].chName.assign("OTHER");
    d.keys.pf1LongKey = 1;
    writeData("clean.dat", d);
    const CliRun clean = cli({QStringLiteral("check"), path("clean.dat")});
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.out, "No problems found.\n");

    // Trouble is 2, as cmp and diff give it.
    const CliRun missing = cli({QStringLiteral("check"), path("missing.dat")});
    // Exit 2 means the file could not be read. It is distinct from 1, which means problems were
    // found.
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.out.isEmpty());
    // The error goes to stderr with the program prefix, and stdout stays empty.
    EXPECT_TRUE(missing.err.startsWith("zelk7m-cli: ")) << missing.err.toStdString();
}

TEST_F(CliInterchange, CheckSpeaksTheSystemsLanguageOrTheOneAskedFor) {
    writeData("two.dat", twoChannels("SAME"));
    // Only the name problem from twoChannels is expected, in Chinese, with full-width punctuation.
    const QByteArray chinese = QStringLiteral("信道 128：名称“SAME”与信道 127 重复。\n").toUtf8();
    // The language follows LC_ALL when no --lang is given.
    EXPECT_EQ(
        cli({QStringLiteral("check"), path("two.dat")}, {}, QStringLiteral("zh_CN.UTF-8")).out,
        chinese);
    EXPECT_EQ(cli({QStringLiteral("check"), path("two.dat"), QStringLiteral("--lang"),
                   QStringLiteral("zh")})
                  .out,
              chinese);
    // An explicit --lang en overrides a Chinese system locale.
    EXPECT_EQ(cli({QStringLiteral("check"), path("two.dat"), QStringLiteral("--lang"),
                   QStringLiteral("en")},
                  {}, QStringLiteral("zh_CN.UTF-8"))
                  .out,
              "Channel 128: the name \"SAME\" is also on channel 127.\n");
}

TEST_F(CliInterchange, CheckPrintsOneJsonDocument) {
    RadioData d = twoChannels("SAME");
    d.channels[0].scanAdd = d.channels[1].scanAdd = 0; // and the scan list is empty
    writeData("two.dat", d);
    const CliRun run = cli({QStringLiteral("check"), path("two.dat"), QStringLiteral("--json")});
    EXPECT_EQ(run.status, 1);
    QJsonParseError error;
    // The whole of stdout must parse as a single JSON document, with nothing printed before or
    // after it.
    const QJsonDocument doc = QJsonDocument::fromJson(run.out, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    // "file" echoes the path exactly as it was passed on the command line.
    EXPECT_EQ(doc.object().value(QStringLiteral("file")).toString(), path("two.dat"));
    const QJsonArray problems = doc.object().value(QStringLiteral("problems")).toArray();
    // Two problems in order: first the name clash, then the empty scan list.
    ASSERT_EQ(problems.size(), 2);
    const QJsonObject name = problems[0].toObject();
    EXPECT_EQ(name.value(QStringLiteral("channel")).toInt(), 128);
    EXPECT_EQ(name.value(QStringLiteral("kind")).toString(), QStringLiteral("sameName"));
    // "values" holds the message arguments as strings, including the channel number 127.
    EXPECT_EQ(name.value(QStringLiteral("values")).toArray(),
              QJsonArray({QStringLiteral("SAME"), QStringLiteral("127")}));
    EXPECT_EQ(name.value(QStringLiteral("text")).toString(),
              QStringLiteral("Channel 128: the name \"SAME\" is also on channel 127."));
    const QJsonObject scan = problems[1].toObject();
    // A problem about the whole data set has a null channel rather than a missing key.
    EXPECT_TRUE(scan.value(QStringLiteral("channel")).isNull());
    EXPECT_EQ(scan.value(QStringLiteral("kind")).toString(), QStringLiteral("scanListEmpty"));

    // A fresh copy restores the scan flag on channels[0], so renaming one channel leaves no
    // problem at all.
    d = twoChannels("SAME");
    d.channels[0].chName.assign(QByteArray("OTHER"));
    writeData("clean.dat", d);
    const CliRun clean =
        cli({QStringLiteral("check"), path("clean.dat"), QStringLiteral("--json")});
    EXPECT_EQ(clean.status, 0);
    // A clean file still reports "problems", as an empty array.
    EXPECT_EQ(QJsonDocument::fromJson(clean.out).object().value(QStringLiteral("problems")),
              QJsonArray());
}

TEST_F(CliInterchange, DiffPrintsWhatDiffersAndExitsOneWhenItDoes) {
    RadioData a = rich();
    writeData("a.dat", a);
    writeData("same.dat", a);
    a.options.squelchLevel = 9;
    a.channels[127].chName.assign("NEW"); // channel 1
    writeData("b.dat", a);
    const CliRun equal = cli({QStringLiteral("diff"), path("a.dat"), path("same.dat")});
    EXPECT_EQ(equal.status, 0);
    EXPECT_EQ(equal.out, "The data are equal.\n");
    const CliRun differ = cli({QStringLiteral("diff"), path("a.dat"), path("b.dat")});
    EXPECT_EQ(differ.status, 1);
    // Channel differences are listed before setting differences. Each line shows the old value, an
    // arrow and the new value.
    EXPECT_EQ(differ.out, "Channel 1: name: \"A\" → \"NEW\"\n"
                          "Function Setup: Squelch Level: 4 → 9\n");
    const CliRun chinese = cli({QStringLiteral("diff"), path("a.dat"), path("b.dat"),
                                QStringLiteral("--lang"), QStringLiteral("zh")});
    // --lang zh translates section and field names but keeps the data values and the arrow.
    EXPECT_EQ(chinese.out, QStringLiteral("信道 1：名称：\"A\" → \"NEW\"\n"
                                          "功能设置：静噪等级：4 → 9\n")
                               .toUtf8());

    // Trouble is 2: a file that cannot be read.
    const CliRun missing = cli({QStringLiteral("diff"), path("a.dat"), path("missing.dat")});
    // An unreadable second file is trouble (exit 2), not a difference, and nothing is printed on
    // stdout.
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.out.isEmpty());
}

// Output that cannot be written is trouble, never silence.
TEST_F(CliInterchange, CheckAndDiffExitTwoWhenTheOutputCannotBeWritten) {
    writeData("a.dat", rich());
    const QList<QStringList> cases = {
        {QStringLiteral("check"), path("a.dat")},
        {QStringLiteral("diff"), path("a.dat"), path("a.dat"), QStringLiteral("--json")},
    };
    for (const QStringList& args : cases) {
        // Calls RunCli directly, without the locale override, and sends stdout to /dev/full, where
        // every write fails with ENOSPC.
        const CliRun run = test::RunCli(
            args, {}, [](QProcess& p) { p.setStandardOutputFile(QStringLiteral("/dev/full")); });
        // Both plain text and --json output have to detect the failed write and exit 2.
        EXPECT_EQ(run.status, 2) << args.first().toStdString();
        EXPECT_TRUE(run.err.contains("No space left on device")) << run.err.toStdString();
    }
}

// Texts from a data file reach the terminal with their control characters
// shown, never raw.
TEST_F(CliInterchange, CheckAndDiffShowControlCharactersOfTheData) {
    // The name is an escape sequence that would clear a terminal. check prints its ESC byte as
    // \x1B.
    RadioData d = twoChannels("\x1b[2J");
    writeData("a.dat", d);
    EXPECT_EQ(cli({QStringLiteral("check"), path("a.dat")}).out,
              "Channel 128: the name \"\\x1B[2J\" is also on channel 127.\n");
    // A tab in a name is shown as \t in diff output.
    d.channels[1].chName.assign(QByteArray("OK\tX"));
    writeData("b.dat", d);
    EXPECT_EQ(cli({QStringLiteral("diff"), path("a.dat"), path("b.dat")}).out,
              "Channel 127: name: \"\\x1B[2J\" → \"OK\\tX\"\n");
}

// The reserved and derived values count, but are listed only with --all.
TEST_F(CliInterchange, DiffListsReservedValuesOnlyWhenAskedTo) {
    RadioData a = rich();
    writeData("a.dat", a);
    // Changing only reserved or derived fields makes the data differ without any listed
    // difference.
    a.channels[127].chTextMaxLen = 3; // channel 1
    a.fleetSync.ownFleet = 7;
    writeData("b.dat", a);
    const CliRun quiet = cli({QStringLiteral("diff"), path("a.dat"), path("b.dat")});
    // Differences that are not listed don't count toward the exit status. Only a count and a hint
    // about --all are printed.
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out, "Not listed: 2 difference(s) in reserved or derived values. (--all)\n");
    const CliRun all =
        cli({QStringLiteral("diff"), path("a.dat"), path("b.dat"), QStringLiteral("--all")});
    // --all lists these values, and then the differences decide the exit status.
    EXPECT_EQ(all.status, 1);
    EXPECT_EQ(all.out, "Channel 1: ChTextMaxLen: 10 → 3\nfleetSync: OwnFleet: 255 → 7\n");
}

TEST_F(CliInterchange, DiffPrintsOneJsonDocument) {
    RadioData a = rich();
    writeData("a.dat", a);
    // Dropping the last list entry removes channel 1, so the comparison has a channel present only
    // in the first file.
    a.channelCount = 127; // the last list entry, channel 1, is gone
    a.options.squelchLevel = 9;
    writeData("b.dat", a);
    const CliRun run =
        cli({QStringLiteral("diff"), path("a.dat"), path("b.dat"), QStringLiteral("--json")});
    EXPECT_EQ(run.status, 1);
    QJsonParseError error;
    const QJsonObject doc = QJsonDocument::fromJson(run.out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    EXPECT_EQ(doc.value(QStringLiteral("first")).toString(), path("a.dat"));
    EXPECT_EQ(doc.value(QStringLiteral("second")).toString(), path("b.dat"));
    // Neither change here is a reserved or derived value, so nothing is left unlisted.
    EXPECT_EQ(doc.value(QStringLiteral("notListed")).toInt(), 0);
    const QJsonArray differences = doc.value(QStringLiteral("differences")).toArray();
    ASSERT_EQ(differences.size(), 2) << run.out.toStdString();
    const QJsonObject gone = differences[0].toObject();
    EXPECT_EQ(gone.value(QStringLiteral("channel")).toInt(), 1);
    // A missing channel is described by its frequency and name in "first", and "second" is null.
    EXPECT_EQ(gone.value(QStringLiteral("first")).toString(), QStringLiteral("400.500000 A"));
    EXPECT_TRUE(gone.value(QStringLiteral("second")).isNull());
    // A difference in whether a channel is present has no address.
    EXPECT_TRUE(gone.value(QStringLiteral("address")).isNull());
    EXPECT_EQ(gone.value(QStringLiteral("text")).toString(),
              QStringLiteral("Channel 1: only in a.dat (400.500000 A)"));
    const QJsonObject squelch = differences[1].toObject();
    EXPECT_TRUE(squelch.value(QStringLiteral("channel")).isNull());
    EXPECT_EQ(squelch.value(QStringLiteral("where")).toString(), QStringLiteral("Function Setup"));
    EXPECT_EQ(squelch.value(QStringLiteral("field")).toString(), QStringLiteral("Squelch Level"));
    EXPECT_EQ(squelch.value(QStringLiteral("first")).toString(), QStringLiteral("4"));
    EXPECT_EQ(squelch.value(QStringLiteral("second")).toString(), QStringLiteral("9"));
    // A setting difference reports the address of its field, and is flagged as reserved or not.
    EXPECT_EQ(squelch.value(QStringLiteral("address")).toInt(), 0x08B4);
    EXPECT_FALSE(squelch.value(QStringLiteral("reserved")).toBool());
}

TEST_F(CliInterchange, ReportWritesPdfAndHtmlInEitherLanguage) {
    writeData("rich.dat", rich());
    const CliRun pdf = cli({QStringLiteral("report"), path("rich.dat"), QStringLiteral("-o"),
                            path("rich.pdf"), QStringLiteral("--lang"), QStringLiteral("zh")});
    ASSERT_EQ(pdf.status, 0) << pdf.err.toStdString();
    // A successful report writes nothing to stderr.
    EXPECT_TRUE(pdf.err.isEmpty()) << pdf.err.toStdString();
    EXPECT_TRUE(ReadWholeFile(path("rich.pdf")).startsWith("%PDF-"));
    QProcess text;
    // The pdftotext tool extracts the PDF's text to stdout ("-") and must be installed. The
    // Chinese heading has to survive as text, not only as drawn glyphs.
    text.start(QStringLiteral("pdftotext"), {path("rich.pdf"), QStringLiteral("-")});
    // Waits up to 60 seconds for the text extraction to finish.
    ASSERT_TRUE(text.waitForFinished(60000));
    EXPECT_TRUE(
        QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("信道列表")));

    const CliRun html = cli({QStringLiteral("report"), path("rich.dat"), QStringLiteral("-o"),
                             path("rich.html"), QStringLiteral("--lang"), QStringLiteral("en")});
    ASSERT_EQ(html.status, 0);
    // The HTML report carries the English section heading when --lang en is given.
    EXPECT_TRUE(ReadWholeFile(path("rich.html")).contains("<h2>Channel List</h2>"));
}

} // namespace
