// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_runner.h"
#include "support/file_helpers.h"
#include "support/printers.h"
#include "support/rich_data.h"

#include "files/data_file.h"
#include "files/workspace.h"
#include "model/image.h"
#include "model/text_codecs.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace zelk7m;

namespace {

using test::CliRun;
// Runs zelk7m-cli with no standard input and no setup; the status is -1 if the program crashed or
// did not end within the 60 seconds RunProgram waits.
CliRun cli(const QStringList& args) {
    return test::RunCli(args);
}
// Each test gets its own fresh temporary folder, so no test sees another's files; path() joins a
// Latin-1 file name onto it.
class Cli : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

} // namespace

// "new --band 1" must write a file of exactly kDataFileSize bytes. Both forms of show then read it
// back: the JSON holds band 1's text, a VFO on channel 0 at 230.0 MHz and an empty channel list,
// and the table also holds a "[dtmf]" section.
TEST_F(Cli, NewMakesTheBandsDataSetAndShowPrintsIt) {
    ASSERT_EQ(cli({QStringLiteral("new"), QStringLiteral("--band"), QStringLiteral("1"),
                   QStringLiteral("-o"), path("n.dat")})
                  .status,
              0);
    EXPECT_EQ(test::ReadWholeFile(path("n.dat")).size(), kDataFileSize);
    const CliRun shown = cli({QStringLiteral("show"), path("n.dat"), QStringLiteral("--json")});
    ASSERT_EQ(shown.status, 0) << shown.err.toStdString();
    // Output that is not JSON gives an empty object here, so the checks below fail instead of
    // crashing.
    const QJsonObject o = QJsonDocument::fromJson(shown.out).object();
    EXPECT_EQ(o.value(QStringLiteral("band")).toString(), QStringLiteral("200 - 260 MHz"));
    const QJsonObject vfo = o.value(QStringLiteral("vfo")).toObject();
    EXPECT_EQ(vfo.value(QStringLiteral("channel")), QJsonValue(0));
    EXPECT_EQ(vfo.value(QStringLiteral("rx")), QJsonValue(230.0));
    EXPECT_EQ(o.value(QStringLiteral("channelCount")), QJsonValue(0));
    EXPECT_TRUE(o.value(QStringLiteral("channels")).toArray().isEmpty());
    const CliRun table = cli({QStringLiteral("show"), path("n.dat")});
    EXPECT_TRUE(table.out.contains("200 - 260 MHz"));
    EXPECT_TRUE(table.out.contains("[dtmf]"));
}

// For scripts every number is a JSON number, and the VFO is a key of its
// own: "channels" holds the channel list alone and "channelCount" is its
// length. The table keeps the texts as the file stores them.
TEST_F(Cli, ShowJsonHoldsNumbersAndCountsTheChannelsItHolds) {
    // The model code and band code are set by hand; band code 2 is shown as "400 - 480 MHz" in the
    // table check at the end.
    RadioData d = test::RichData();
    d.model.modelCodeText.assign("VM517");
    d.model.bandCode = 2;
    // Only the first three entries of the channel list count, so "channels" must hold exactly
    // three objects.
    d.channelCount = 3;
    d.channels[2].rxFreq.assign("abc"); // no number: null
    ASSERT_TRUE(writeDataFile(path("three.dat"), d).ok());
    const CliRun shown = cli({QStringLiteral("show"), path("three.dat"), QStringLiteral("--json")});
    ASSERT_EQ(shown.status, 0) << shown.err.toStdString();
    // The parse error is checked so that output which is not JSON fails with that output printed.
    QJsonParseError error{};
    const QJsonObject o = QJsonDocument::fromJson(shown.out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << shown.out.toStdString();

    const QJsonArray channels = o.value(QStringLiteral("channels")).toArray();
    EXPECT_EQ(o.value(QStringLiteral("channelCount")), QJsonValue(3));
    ASSERT_EQ(channels.size(), 3);
    const QJsonObject first = channels[0].toObject(); // channel 128: 464 MHz, duplex +, 1.2 MHz
    EXPECT_EQ(first.value(QStringLiteral("channel")), QJsonValue(128));
    EXPECT_EQ(first.value(QStringLiteral("rx")), QJsonValue(464.0));
    EXPECT_EQ(first.value(QStringLiteral("tx")), QJsonValue(465.2));
    EXPECT_EQ(first.value(QStringLiteral("offset")), QJsonValue(1.2));
    EXPECT_EQ(first.value(QStringLiteral("busyLockout")), QJsonValue(0));
    // The third channel's RX text does not parse as a number, so its JSON value is null, not 0 and
    // not the raw text.
    EXPECT_TRUE(channels[2].toObject().value(QStringLiteral("rx")).isNull());
    const QJsonObject vfo = o.value(QStringLiteral("vfo")).toObject();
    EXPECT_EQ(vfo.value(QStringLiteral("channel")), QJsonValue(0));
    EXPECT_EQ(vfo.value(QStringLiteral("name")), QJsonValue(QStringLiteral("VFO")));
    const QJsonArray presets =
        o.value(QStringLiteral("fmRadio")).toObject().value(QStringLiteral("FmPreset")).toArray();
    // The FM presets come as 20 entries, each a JSON number or null, never a string.
    ASSERT_EQ(presets.size(), 20);
    EXPECT_EQ(presets[1], QJsonValue(108.0));
    for (const QJsonValue& p : presets)
        EXPECT_TRUE(p.isDouble() || p.isNull());

    const CliRun table = cli({QStringLiteral("show"), path("three.dat")});
    EXPECT_TRUE(table.out.contains("Model VM517, band 400 - 480 MHz, 3 channels"))
        << table.out.toStdString();
    // The table prints channel frequencies with five decimals and FM presets with two.
    EXPECT_TRUE(table.out.contains("464.00000 465.20000")) << table.out.toStdString();
    EXPECT_TRUE(table.out.contains("108.00")) << table.out.toStdString();
}

// Encodes the rich set and then checks every byte range the encoder fills: for channels 1 to 128
// the loop works out from RichData's rules what each field must hold and where it lies. After
// that, decoding and encoding again must give the same image.
TEST_F(Cli, EncodeAndDecodeAgreeWithTheImageMapForARichDataSet) {
    const RadioData rich = test::RichData();
    RadioData file = rich;
    file.model.modelCodeText.assign("VM517");
    file.model.bandCode = 2;
    ASSERT_TRUE(writeDataFile(path("rich.dat"), file).ok());
    const CliRun encoded =
        cli({QStringLiteral("encode"), path("rich.dat"), QStringLiteral("-o"), path("rich.img")});
    ASSERT_EQ(encoded.status, 0) << encoded.err.toStdString();
    const QByteArray bytes = test::ReadWholeFile(path("rich.img"));
    ASSERT_EQ(bytes.size(), RadioImage::kSize);
    const RadioImage image = RadioImage::fromByteArray(bytes);

    // The map, channel by channel, from the rich set's own rules.
    const int blockStart[] = {0x0010, 0x0210, 0x0410, 0x0610, 0x0810};
    for (int n = 1; n <= 128; ++n) {
        SCOPED_TRACE(n);
        const int slot = blockStart[(n - 1) / 30] + 16 * ((n - 1) % 30);
        // RX is stored big-endian in Hz. Channel 3 gives 401.5 MHz, so 401500000. lround keeps a
        // product such as 400.5e6, which the double may hold a little too low, from losing 1 Hz.
        const quint32 hz = quint32(std::lround((400 + n * 0.5) * 1e6));
        EXPECT_EQ(image.be32(slot), hz);
        // The offset follows at slot + 4: n % 7 * 0.6 MHz, so channel 3 gives 1800000.
        EXPECT_EQ(image.be32(slot + 4), quint32(std::lround(n % 7 * 0.6 * 1e6)));
        // Tone codes above 166 are stored minus 116, with bit 7 (RX) or bit 6 (TX) of byte 10 set.
        // Code 167 gives 51 with the flag set and 282 gives 166, so the byte alone cannot tell 51
        // from 167.
        const int tones[] = {0, 50, 51, 166, 167, 282};
        const int rx = tones[n % 6], tx = tones[(n + 1) % 6];
        EXPECT_EQ(image.u8(slot + 8), rx > 166 ? rx - 116 : rx);
        EXPECT_EQ(image.u8(slot + 9), tx > 166 ? tx - 116 : tx);
        EXPECT_EQ(image.bit(slot + 10, 7), rx > 166);
        EXPECT_EQ(image.bit(slot + 10, 6), tx > 166);
        // Duplex sits in bits 4 to 5 of byte 10, following n % 3: 0 is stored as 0, 1 as 2 and 2
        // as 1.
        const int duplexCode[] = {0, 2, 1};
        EXPECT_EQ(image.bits(slot + 10, 4, 2), unsigned(duplexCode[n % 3]));
        // Talk wins over reverse. Channel 9 has talk 1 and reverse 1, so it is stored as 3;
        // channel 6 has talk 0 and reverse 1, so it is stored as 2.
        const int talk = (n / 3) % 2, reverse = (n / 6) % 2;
        EXPECT_EQ(image.bits(slot + 11, 4, 2), unsigned(talk ? 3 : reverse ? 2 : 0));
        // Byte 13 holds n % 16 + 1, always in 1 to 16.
        EXPECT_EQ(image.u8(slot + 13), n % 16 + 1);
        // One bit per channel starting at 0x08A0, set for odd channels. Channel 9 is bit 0 of
        // 0x08A1.
        EXPECT_EQ(image.bit(0x08A0 + (n - 1) / 8, (n - 1) % 8), n % 2 == 1);
        // Names take 6 bytes, zero-padded: channels 1 to 80 start at 0x0C10 and the rest at
        // 0x0E10. A channel where n % 7 is 0 (channel 7, for example) has an empty name.
        const int name = n <= 80 ? 0x0C10 + 6 * (n - 1) : 0x0E10 + 6 * (n - 81);
        EXPECT_EQ(image.slice(name, 6), QByteArray("ABCDEF").left(n % 7).leftJustified(6, '\0'));
        // A second 16-byte text sits 0x1000 past each slot: the first n % 11 digits, padded with
        // zeros.
        EXPECT_EQ(image.slice(slot + 0x1000, 16),
                  QByteArray("0123456789").left(n % 11).leftJustified(16, '\0'));
    }
    EXPECT_EQ(image.slice(0x0890, 16), QByteArray(16, '\xFF'));
    // Fixed texts are padded with 0xFF, unlike the channel names, which are padded with zeros.
    EXPECT_EQ(image.slice(0x0A10, 32), QByteArray("Hello") + QByteArray(27, '\xFF'));
    EXPECT_EQ(image.slice(0x0A30, 32), QByteArray("0123456789ABCDEFGHIJKLMNOPQRSTUV"));
    EXPECT_EQ(image.slice(0x0B80, 16), QByteArray(16, '\xFF')); // empty EOT code
    EXPECT_EQ(image.slice(0x0B90, 16), QByteArray::fromHex("000102030405060708090A0B0C0D0E0F"));
    EXPECT_EQ(image.slice(0x0A70, 2), QByteArray::fromHex("00FF"));
    EXPECT_EQ(image.slice(0x09B0, 10), QByteArray::fromHex("010002800000FFFFFFFF"));
    EXPECT_EQ(image.slice(0x0A51, 6), QByteArray("VM517\x02"));
    // Nothing is written from 0x1890 to the end of the image, which stays all zeros.
    EXPECT_EQ(image.slice(0x1890, RadioImage::kSize - 0x1890),
              QByteArray(RadioImage::kSize - 0x1890, '\0'));

    const CliRun decoded =
        cli({QStringLiteral("decode"), path("rich.img"), QStringLiteral("-o"), path("back.dat")});
    ASSERT_EQ(decoded.status, 0) << decoded.err.toStdString();
    // The decoded file is read back through Workspace and encoded in memory; an equal image shows
    // the decode dropped nothing the image holds.
    Workspace back;
    ASSERT_TRUE(back.openDataFile(path("back.dat")).ok());
    EXPECT_EQ(back.identity.bandText, QStringLiteral("400 - 480 MHz"));
    EXPECT_EQ(back.identity.modelCode, QStringLiteral("VM517"));
    RadioImage again;
    encodeImage(back.curData, back.identity, again);
    EXPECT_EQ(again, image); // every field the image carries came back
}

// Each failing command must end with a nonzero status and a message on standard error, and a
// command that writes a file must leave no file behind.
TEST_F(Cli, BadInputFailsWithPlainWordsAndNoOutput) {
    QFile shortImage(path("short.img"));
    ASSERT_TRUE(shortImage.open(QIODevice::WriteOnly));
    shortImage.write(QByteArray(RadioImage::kSize - 1, '\0'));
    shortImage.close();
    CliRun r =
        cli({QStringLiteral("decode"), path("short.img"), QStringLiteral("-o"), path("x.dat")});
    EXPECT_NE(r.status, 0);
    // The image is one byte short, and the message must name the size an image needs.
    EXPECT_TRUE(r.err.contains("7168 bytes")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("x.dat")));

    r = cli({QStringLiteral("show"), path("short.img")});
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(r.err.contains("file version error.")) << r.err.toStdString();
    r = cli({QStringLiteral("encode"), path("missing.dat"), QStringLiteral("-o"), path("m.img")});
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(r.err.contains("file error.")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("m.img")));
    r = cli({QStringLiteral("new"), QStringLiteral("--band"), QStringLiteral("4"),
             QStringLiteral("-o"), path("n.dat")});
    EXPECT_NE(r.status, 0);

    // An unknown command gives status 2, which sets it apart from the status a failed command
    // gives.
    EXPECT_EQ(cli({QStringLiteral("frobnicate")}).status, 2);
    const CliRun help = cli({QStringLiteral("encode"), QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    // Help goes to standard output with status 0 and lists the -o option.
    EXPECT_TRUE(help.out.contains("-o")) << help.out.toStdString();
}
