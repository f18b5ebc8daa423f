// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixtures.h"
#include "support/printers.h"
#include "support/rich_data.h"

#include "files/data_file.h"
#include "interchange/json_data.h"
#include "model/text_codecs.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace zelk7m;

namespace {

// Reads a binary data file, exports it to JSON and imports it back, then serializes again; the
// result equals the input only if no byte was lost on the way, and is empty when the import fails.
QByteArray roundTrip(const QByteArray& file, QString* error = nullptr) {
    RadioData data;
    // EXPECT rather than ASSERT, because ASSERT cannot return from a function that returns a
    // value; a failed read still goes on to the JSON pass.
    EXPECT_TRUE(deserializeRadioData(file, data));
    const JsonImport back = importDataJson(exportDataJson(data));
    if (error) *error = back.error.render(1);
    return back.ok ? serializeRadioData(back.data) : QByteArray();
}

// Switches the process-wide ANSI code page for one scope and restores the previous page on
// destruction, so one test's page cannot affect the tests that follow.
class CodePageScope {
  public:
    explicit CodePageScope(AnsiCodec::Page page) : before_(AnsiCodec::page()) {
        AnsiCodec::setPage(page);
    }
    ~CodePageScope() { AnsiCodec::setPage(before_); }

  private:
    AnsiCodec::Page before_;
};

// The four .dat templates under the Init folder of ZELK7M_BIN must each come back byte for byte; a
// different count fails before any comparison.
TEST(Json, EveryTemplateComesBackByteForByte) {
    const QDir init(qEnvironmentVariable("ZELK7M_BIN") + QStringLiteral("/Init"));
    const QStringList templates = init.entryList({QStringLiteral("*.dat")}, QDir::Files);
    ASSERT_EQ(templates.size(), 4);
    for (const QString& name : templates) {
        QFile file(init.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QString error;
        EXPECT_EQ(roundTrip(bytes, &error), bytes) << name.toStdString() << error.toStdString();
    }
}

TEST(Json, RichAndArbitraryDataComeBackByteForByteInBothCodePages) {
    for (AnsiCodec::Page page : {AnsiCodec::Page::Windows1252, AnsiCodec::Page::Gbk}) {
        CodePageScope scope(page);
        const QByteArray rich = serializeRadioData(test::RichData());
        EXPECT_EQ(roundTrip(rich), rich);
        // Channel counts the list cannot hold travel as they are.
        for (qint16 count : {qint16(-32768), qint16(-1), qint16(129), qint16(32767)}) {
            RadioData d = test::RichData();
            d.channelCount = count;
            const QByteArray bytes = serializeRadioData(d);
            EXPECT_EQ(roundTrip(bytes), bytes) << count;
        }
        // Every byte arbitrary: texts that are no text, counts out of range,
        // stale list entries.
        for (quint32 seed : {1u, 2u, 3u, 42u, 2024u}) {
            const QByteArray arbitrary = test::ArbitraryBytes(kDataFileSize, seed);
            QString error;
            EXPECT_EQ(roundTrip(arbitrary, &error), arbitrary)
                << "seed " << seed << " " << error.toStdString();
        }
    }
}

// The name is encoded and exported under GBK; the JSON must record "GBK" and hold the name as
// Unicode, so an import while Windows-1252 is active must still yield the same bytes.
TEST(Json, KeepsTheCodePageItWasWrittenIn) {
    RadioData d = test::RichData();
    QByteArray json;
    {
        CodePageScope gbk(AnsiCodec::Page::Gbk);
        d.channels[0].chName.assign(AnsiCodec::fromUnicode(QStringLiteral("中继")));
        json = exportDataJson(d);
    }
    EXPECT_TRUE(json.contains("\"textEncoding\": \"GBK\""));
    EXPECT_TRUE(json.contains(QStringLiteral("\"ChName\": \"中继\"").toUtf8()));
    CodePageScope latin(AnsiCodec::Page::Windows1252);
    const JsonImport back = importDataJson(json);
    ASSERT_TRUE(back.ok) << back.error.render(1).toStdString();
    EXPECT_EQ(back.data.channels[0].chName, d.channels[0].chName);
}

TEST(Json, WritesReadableFieldsAndOneChannelPerLine) {
    RadioIdentity identity;
    RadioData d = test::EmptyData(identity);
    ChannelRecord& ch = test::AddTestChannel(d, 7, "145.50000");
    ch.chName.assign(QByteArrayView("RPT\0", 4));
    const QByteArray json = exportDataJson(d);
    EXPECT_TRUE(json.startsWith("{\n  \"format\": \"zelk7m-data\",\n  \"version\": 1,\n"));
    // The header keys, then the channel on one line with ChNo first, are matched as exact text.
    const qsizetype at =
        json.indexOf("\"channels\": [\n    {\"ChNo\": 7, \"ChUsed\": 1, \"RxFreq\": "
                     "\"145.50000\", \"OffsetFreq\": \"0\",");
    EXPECT_GE(at, 0) << json.left(2000).constData();
    EXPECT_TRUE(json.contains("\"ChName\": \"RPT\\u0000\"")); // the NUL that ends the name
    EXPECT_TRUE(json.contains("\n    \"SquelchLevel\": 4,\n"));
}

TEST(Json, ReadsAnEditedValue) {
    RadioIdentity identity;
    RadioData d = test::EmptyData(identity);
    test::AddTestChannel(d, 7, "145.50000");
    QByteArray json = exportDataJson(d);
    // The edited frequency has three decimals; the import keeps the text as written instead of
    // padding it to five.
    json.replace("\"RxFreq\": \"145.50000\"", "\"RxFreq\": \"145.525\"");
    json.replace("\"SquelchLevel\": 4", "\"SquelchLevel\": 7");
    const JsonImport back = importDataJson(json);
    ASSERT_TRUE(back.ok) << back.error.render(1).toStdString();
    EXPECT_EQ(trimAtNul(back.data.channels[0].rxFreq.view()), "145.525");
    EXPECT_EQ(back.data.options.squelchLevel, 7);
}

// One edit of a valid export and the complete error text it must produce.
struct BadJson {
    const char* from; // replaced in a valid export ("" replaces nothing)
    const char* to;
    const char* error;
};

// Each case breaks one field of a valid export; the expected errors name the file line and the
// path of the field.
TEST(Json, RefusesWhatIsNotADataSetNamingTheLine) {
    RadioIdentity identity;
    RadioData d = test::EmptyData(identity);
    test::AddTestChannel(d, 7, "145.50000");
    const QByteArray good = exportDataJson(d);
    // The vfo is line 5, the one channel line 8, the options block starts on line 143.
    const BadJson cases[] = {
        {"\"format\": \"zelk7m-data\"", "\"format\": \"chirp\"",
         "Line 2: format: this JSON is not a zelk7m data set."},
        {"\"version\": 1", "\"version\": 2",
         "Line 3: version: version 2 is not read by this program (it reads version 1)."},
        {"\"textEncoding\": \"windows-1252\"", "\"textEncoding\": \"ebcdic\"",
         "Line 4: textEncoding: unknown text encoding \"ebcdic\"."},
        {"\"RxFreq\": \"145.50000\"", "\"RxFreq\": \"abc\"",
         "Line 8: channels[0].RxFreq: \"abc\" is not a frequency."},
        {"\"RxFreq\": \"145.50000\"", "\"RxFreq\": 145.5",
         "Line 8: channels[0].RxFreq: expected a text or {\"hex\": ...}."},
        {"\"ChName\": \"\\u0000\"", "\"ChName\": \"TOOLONG\"",
         "Line 5: vfo.ChName: the text is longer than the field's 6 bytes."},
        {"\"ChName\": \"\\u0000\"", "\"ChName\": \"中\"",
         "Line 5: vfo.ChName: \"中\" cannot be written in windows-1252."},
        {"\"ChName\": \"\\u0000\"", "\"ChName\": {\"hex\": \"41\"}",
         "Line 5: vfo.ChName: \"hex\" must hold exactly 6 bytes as hexadecimal digits."},
        {"\"ChNo\": 7", "\"ChNo\": 70000",
         "Line 8: channels[0].ChNo: expected a whole number from -32768 to 32767."},
        {"\"ChNo\": 7", "\"ChNo\": 7.5",
         "Line 8: channels[0].ChNo: expected a whole number from -32768 to 32767."},
        {"\"ChNo\": 7, ", "", "Line 8: channels[0].ChNo is missing."},
        {"\"ChNo\": 7", "\"ChNo\": 7, \"Power\": 5", "Line 8: channels[0].Power: unknown key."},
        {"\"channelCount\": 1", "\"channelCount\": 2",
         "Line 7: channels: channelCount is 2 but 1 channels are listed."},
        {"\"channelCount\": 1,", "", "Line 1: channelCount is missing."},
        {"\"SquelchLevel\": 4,", "", "Line 143: options.SquelchLevel is missing."},
        {"\"version\": 1,", "\"version\": 1,,",
         "Line 3, column 17: not valid JSON (unterminated object)."},
    };
    for (const BadJson& c : cases) {
        QByteArray json = good;
        ASSERT_TRUE(json.contains(c.from)) << c.from;
        // Only the first occurrence is replaced, so a key that appears both in the vfo and in the
        // channels is broken in the vfo.
        json.replace(json.indexOf(c.from), qsizetype(strlen(c.from)), c.to);
        const JsonImport back = importDataJson(json);
        EXPECT_FALSE(back.ok) << c.to;
        EXPECT_EQ(back.error.render(1), QString::fromUtf8(c.error));
    }
}

TEST(Json, RefusesCutAndForeignFiles) {
    const QByteArray good = exportDataJson(test::RichData());
    const std::pair<QByteArray, const char*> cases[] = {
        {good.left(good.size() / 2), "Line 77, column 349: not valid JSON (unterminated object)."},
        {"[1, 2]", "Line 1: format: this JSON is not a zelk7m data set."},
        {"", "Line 1, column "},
        {QByteArray("\x89PNG\r\n\x1a\n\0\0", 10), "Line 1, column "},
    };
    for (const auto& [bytes, error] : cases) {
        const JsonImport back = importDataJson(bytes);
        EXPECT_FALSE(back.ok);
        EXPECT_TRUE(back.error.render(1).contains(QString::fromUtf8(error)))
            << back.error.render(1).toStdString();
    }
}

TEST(Json, FindsTheLineOfAPath) {
    const QByteArray json =
        "{\n \"a\": 1,\n \"b\": [\n  {\"c\": 2},\n  {\"c\": 3,\n   \"d\": \"x,}]\"}\n ]\n}";
    EXPECT_EQ(jsonLineOf(json, {QStringLiteral("a")}), 2);
    EXPECT_EQ(jsonLineOf(json, {QStringLiteral("b"), QStringLiteral("[1]"), QStringLiteral("d")}),
              6);
    EXPECT_EQ(jsonLineOf(json, {QStringLiteral("b"), QStringLiteral("[1]"), QStringLiteral("e")}),
              5);
    EXPECT_EQ(jsonLineOf(json, {QStringLiteral("zz")}), 1);
}

} // namespace
