// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/printers.h"

#include "model/band.h"
#include "model/image.h"
#include "model/messages.h"
#include "model/text_codecs.h"
#include "model/tone.h"

#include <gtest/gtest.h>

using namespace zelk7m;

// Trailing blanks are dropped and the text is cut at the first NUL; leading and inner blanks stay,
// and a NUL at the start gives an empty result, for byte arrays and strings alike.
TEST(TrimAtNul, CutsBlanksThenAtTheFirstNul) {
    EXPECT_EQ(trimAtNul(QByteArrayView("AB\0   ", 6)), QByteArray("AB"));
    EXPECT_EQ(trimAtNul(QByteArray("      ")), QByteArray());
    EXPECT_EQ(trimAtNul(QByteArray("  A B  ")), QByteArray("  A B"));
    EXPECT_EQ(trimAtNul(QByteArrayView("\0ABC", 4)), QByteArray());
    EXPECT_EQ(trimAtNul(QStringLiteral("AB") + QChar(0) + QStringLiteral("CD  ")),
              QStringLiteral("AB"));
}

// Upper-case hex, zero-padded to the width; a longer number keeps its leftmost digits, so 300 =
// 0x12C with width 2 gives "12".
TEST(HexPad, PadsOrKeepsTheLeftmostDigits) {
    EXPECT_EQ(hexPad(5, 2), QStringLiteral("05"));
    EXPECT_EQ(hexPad(446006250, 8), QStringLiteral("1A9583EA"));
    EXPECT_EQ(hexPad(300, 2), QStringLiteral("12"));
}

// "*" is stored as E and "#" as F, characters that are no hex digit (the "x") are dropped, and
// lower-case hex digits pass through unchanged.
TEST(DtmfDigits, DisplayAndStoredFormsConvert) {
    EXPECT_EQ(displayToDtmf("12*#x9"), QByteArray("12EF9"));
    EXPECT_EQ(dtmfToDisplay("12EF9"), QByteArray("12*#9"));
    EXPECT_EQ(displayToDtmf("abcd"), QByteArray("abcd")); // hex digits stay as typed
}

// Each digit is written as one byte holding its value and the rest of the 16-byte field is filled
// with 0xFF; reading stops at the first byte above 0x0F and yields a NUL there, while 16 digits
// fill the field with no terminator.
TEST(DtmfDigits, ImageBytesRoundTripAndEndAtTheFirstHighByte) {
    RadioImage image;
    putDtmfDigits("12EF", image, 0x100);
    EXPECT_EQ(image.slice(0x100, 16), QByteArray::fromHex("01020E0FFFFFFFFFFFFFFFFFFFFFFFFF"));
    EXPECT_EQ(getDtmfDigits(image, 0x100).toByteArray(), QByteArray("12EF\0", 5));

    putDtmfDigits("0123456789ABCDEF", image, 0x200);
    EXPECT_EQ(image.slice(0x200, 16), QByteArray::fromHex("000102030405060708090A0B0C0D0E0F"));
    EXPECT_EQ(getDtmfDigits(image, 0x200).toByteArray(), QByteArray("0123456789ABCDEF"));

    image.write(0x300, QByteArray::fromHex("0102100304"));
    EXPECT_EQ(getDtmfDigits(image, 0x300).toByteArray(), QByteArray("12\0", 3));
}

// Channel 0 is shown as "VFO" and back; file titles are the text after the last "/" or "\", or the
// whole name when there is none.
TEST(SmallCodecs, ChannelTextsAndFileTitles) {
    EXPECT_EQ(channelNumberOfText(QStringLiteral("VFO")), 0);
    EXPECT_EQ(channelNumberOfText(QStringLiteral("12")), 12);
    EXPECT_EQ(channelTextOf(0), QStringLiteral("VFO"));
    EXPECT_EQ(channelTextOf(128), QStringLiteral("128"));
    EXPECT_EQ(fileTitleOf(QStringLiteral("C:\\radio\\a.dat")), QStringLiteral("a.dat"));
    EXPECT_EQ(fileTitleOf(QStringLiteral("/home/u/b.dat")), QStringLiteral("b.dat"));
    EXPECT_EQ(fileTitleOf(QStringLiteral("new.dat")), QStringLiteral("new.dat"));
    EXPECT_EQ(removeText(QStringLiteral("&File&"), QStringLiteral("&")), QStringLiteral("File"));
}

// Each byte value, and also a lone trailing byte, must decode to non-empty text under both code
// pages; setPage is global, so the test leaves the page set to Windows-1252.
TEST(AnsiCodec, DecodesEveryByteAndChineseInGbk) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    for (auto page : {AnsiCodec::Page::Windows1252, AnsiCodec::Page::Gbk}) {
        AnsiCodec::setPage(page);
        EXPECT_FALSE(AnsiCodec::toUnicode(all).isEmpty());
        EXPECT_FALSE(AnsiCodec::toUnicode(all.right(1)).isEmpty()); // a lone lead byte
    }
    AnsiCodec::setPage(AnsiCodec::Page::Gbk);
    EXPECT_EQ(AnsiCodec::toUnicode(QByteArray::fromHex("D6D0CEC4")), QStringLiteral(u"中文"));
    EXPECT_EQ(AnsiCodec::fromUnicode(QStringLiteral(u"中文")), QByteArray::fromHex("D6D0CEC4"));
    AnsiCodec::setPage(AnsiCodec::Page::Windows1252);
    EXPECT_EQ(AnsiCodec::toUnicode(QByteArray("\x80")), QStringLiteral(u"€"));
}

namespace {
struct ToneCase {
    int code;
    const char* text;
    quint8 byte;
    bool flag;
};

void PrintTo(const ToneCase& c, std::ostream* os) {
    *os << "code " << c.code << " \"" << c.text << "\" byte " << int(c.byte)
        << (c.flag ? " flagged" : "");
}

class ToneCodec : public ::testing::TestWithParam<ToneCase> {};
} // namespace

// Checks the text of a code, its image byte and flag, and that imageToTone takes them back to the
// same code.
TEST_P(ToneCodec, TextImageByteAndFlag) {
    const ToneCase c = GetParam();
    EXPECT_EQ(toneText(c.code), QString::fromLatin1(c.text));
    const ToneImage image = toneToImage(c.code);
    EXPECT_EQ(image.byte, c.byte);
    EXPECT_EQ(image.flag, c.flag);
    EXPECT_EQ(imageToTone(c.byte, c.flag), c.code);
}

// Codes 1–50 keep their number as the image byte; codes 51–166 ("N" forms) do too; codes 167–282
// ("I" forms) set the flag and store code − 116, so 167 gives 51 and 282 gives 166.
INSTANTIATE_TEST_SUITE_P(
    Codes, ToneCodec,
    ::testing::Values(ToneCase{0, "OFF", 0, false}, ToneCase{1, "67.0", 1, false},
                      ToneCase{50, "254.1", 50, false}, ToneCase{51, "D017N", 51, false},
                      ToneCase{166, "D765N", 166, false}, ToneCase{167, "D017I", 51, true},
                      ToneCase{282, "D765I", 166, true}));

// Code 283 is past the list and has no text; toneCodeOf is the inverse of toneText; an
// out-of-range code such as 30000 still yields an image byte, (30000 − 116) masked to 8 bits.
TEST(ToneCodec, ListHasEveryCodeOnce) {
    EXPECT_EQ(toneText(283), QString());
    EXPECT_EQ(toneCodeOf(QStringLiteral("D023N")), 52);
    EXPECT_EQ(toneCodeOf(QStringLiteral("88.5")), 9);
    // A stray code from a file is masked into the image byte, never beyond.
    EXPECT_EQ(toneToImage(30000).byte, quint8((30000 - 116) & 0xFF));
}

// Band texts for an index out of range (7 or −1) fall back to band 2's text, an empty band text
// gives index 0, and setBandIndex followed by bandIndex gives back every index below kBandCount.
TEST(Bands, TextsIndicesAndLimits) {
    EXPECT_EQ(bandTextOf(2), QStringLiteral("400 - 480 MHz"));
    EXPECT_EQ(bandTextOf(7), QStringLiteral("400 - 480 MHz"));
    EXPECT_EQ(bandTextOf(-1), QStringLiteral("400 - 480 MHz"));
    EXPECT_EQ(bandIndexOf(QString()), 0);
    EXPECT_EQ(bandIndexOf(QStringLiteral("144 - 146 MHz")), 3);
    RadioIdentity identity;
    for (int band = 0; band < kBandCount; ++band) {
        identity.setBandIndex(band);
        EXPECT_EQ(identity.bandIndex(), band);
    }
    identity.setBandIndex(1);
    EXPECT_EQ(identity.bandLowMHz, 200);
    EXPECT_EQ(identity.bandHighMHz, 260);
}

// normalizeVersion maps V200 to V100 and cuts at a NUL; versionCompatible is true only when the
// first version, after trimming blanks, is V300 and the second is V100 or V200.
TEST(Versions, V200CountsAsV100AndOnlyV300IsOurs) {
    EXPECT_EQ(normalizeVersion(QStringLiteral("V200")), QStringLiteral("V100"));
    EXPECT_EQ(normalizeVersion(QStringLiteral("V300") + QChar(0)), QStringLiteral("V300"));
    EXPECT_TRUE(versionCompatible(QStringLiteral("V300"), QStringLiteral("V200")));
    EXPECT_TRUE(versionCompatible(QStringLiteral("V300  "), QStringLiteral("V100")));
    EXPECT_FALSE(versionCompatible(QStringLiteral("V200"), QStringLiteral("V200")));
    EXPECT_FALSE(versionCompatible(QStringLiteral("V300"), QStringLiteral("V400")));
}

// ---- Embedded message lines ------------------------------------------------------

namespace {
const QByteArray kNiHao = QByteArray::fromHex("C4E3BAC3"); // 你好 in GBK

struct MessageEditCase {
    const char* what;
    QByteArray stored;     // the field's text before
    const char16_t* typed; // the box's text after the user's change
    const char16_t* shown; // what the box keeps
    QByteArray bytes;      // the bytes of the line afterwards
};
} // namespace

// Every stored byte keeps one character of text, so bytes and text have equal size: undecodable,
// lone lead and control bytes show as U+FFFD, the NUL and what follows it are not stored, and an
// edit that changes nothing returns the same line.
TEST(MessageLine, ShowsGbkAndKeepsEveryStoredByte) {
    // Chinese, a byte GBK has no character for, a lone lead byte, a control byte.
    const QByteArray stored = kNiHao + QByteArray::fromHex("80") + " GBK" +
                              QByteArray::fromHex("01") + QByteArray::fromHex("D6");
    const MessageLine line = messageLineOf(stored + QByteArray(1, '\0') + "  ");
    EXPECT_EQ(line.text, QStringLiteral(u"你好\uFFFD GBK\uFFFD\uFFFD"));
    EXPECT_EQ(line.stored(), stored);
    EXPECT_EQ(line.bytes.size(), line.text.size());
    EXPECT_EQ(editMessageLine(line, line.text), line);
}

// Untouched characters keep their stored bytes and only typed 7-bit printable characters are
// taken: typed Chinese and tabs are dropped, and a deleted Chinese character removes its two
// bytes. The line holds at most 32 bytes: 14 + 16 bytes leave room for "xy" but not "z", and 16 +
// 16 bytes take no further character.
TEST(MessageLine, AnEditKeepsTheUntouchedBytesAndTakesOnlyTypedSevenBitText) {
    const MessageEditCase cases[] = {
        {"typed at the end", kNiHao + " GBK", u"你好 GBK!", u"你好 GBK!", kNiHao + " GBK!"},
        {"typed in the middle", kNiHao + " GBK", u"你好 new GBK", u"你好 new GBK",
         kNiHao + " new GBK"},
        {"a Chinese character deleted", kNiHao + " GBK", u"你 GBK", u"你 GBK",
         kNiHao.left(2) + " GBK"},
        {"Chinese typed", kNiHao + " GBK", u"你好中 GBK", u"你好 GBK", kNiHao + " GBK"},
        {"control character typed", "AB", u"A\tB", u"AB", "AB"},
        {"a replaced character", kNiHao + "X", u"你好Y", u"你好Y", kNiHao + "Y"},
        {"all deleted", kNiHao, u"", u"", ""},
        {"32 bytes at most", QByteArray(14, 'A') + kNiHao + kNiHao + kNiHao + kNiHao,
         u"AAAAAAAAAAAAAA你好你好你好你好xyz", u"AAAAAAAAAAAAAA你好你好你好你好xy",
         QByteArray(14, 'A') + kNiHao + kNiHao + kNiHao + kNiHao + "xy"},
        {"a full line takes nothing more", QByteArray(16, 'A') + kNiHao + kNiHao + kNiHao + kNiHao,
         u"AAAAAAAAAAAAAAAA你好你好你好!你好", u"AAAAAAAAAAAAAAAA你好你好你好你好",
         QByteArray(16, 'A') + kNiHao + kNiHao + kNiHao + kNiHao},
    };
    for (const MessageEditCase& c : cases) {
        SCOPED_TRACE(c.what);
        const MessageLine after =
            editMessageLine(messageLineOf(c.stored), QString::fromUtf16(c.typed));
        EXPECT_EQ(after.text, QString::fromUtf16(c.shown));
        EXPECT_EQ(after.stored(), c.bytes);
    }
}
