// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison of what a write sent with the radio read back: every byte
// a write sends is named by what it affects.
#include "support/printers.h"

#include "link/verify.h"
#include "model/band.h"
#include "model/radio_data.h"

#include <gtest/gtest.h>

using namespace zelk7m;

namespace {

// Twelve channels; channel 12 a named repeater with a tone, some settings
// away from their defaults.
RadioImage SentImage() {
    // The same identity fills the defaults and later encodes the image, so the image matches the
    // band and settings the defaults were made for.
    RadioIdentity identity;
    RadioData d;
    fillNewDataDefaults(d, identity);
    // Channel n goes to index n - 1, so channel 12 is channels[11]; every channel starts on
    // 145.00000 and the lines below change only channel 12.
    for (int n = 1; n <= 12; ++n)
        d.channels[n - 1] = newChannelRecord("145.00000", n, 0);
    // Only twelve channels count as used, so slot 13 holds no channel record; the ID-code case for
    // channel 13 expects an empty text as written.
    d.channelCount = 12;
    ChannelRecord& ch12 = d.channels[11];
    ch12.rxFreq.assign("145.33750");
    ch12.chName.assign("RPT12");
    ch12.rxTone = 9; // 88.5
    d.messages.message1.assign("HELLO");
    // Autodial index 2 is the one the expected texts call "DTMF autodial memory 3", and fmPreset
    // index 4 is "preset 5".
    d.dtmf.autodial[2].code.assign("123");
    d.fm.fmPreset[4].assign("88.80");
    RadioImage image;
    encodeImage(d, identity, image);
    return image;
}

// One injected read-back error: the image address to spoil, a mask XORed into the byte there, and
// the exact English line the comparison must produce for it.
struct Fault {
    int address;
    quint8 flip; // the bits the radio got wrong
    const char* expected;
};

// Gives each parameter a short readable name in gtest failure output, instead of a dump of the
// struct's bytes.
void PrintTo(const Fault& c, std::ostream* os) {
    *os << "address " << c.address << ", bits " << int(c.flip);
}

class OneWrongByte : public ::testing::TestWithParam<Fault> {};

// Spoils one byte in a copy of the sent image and compares in language 1. Exactly one mismatch
// must come back, carrying the expected text and the address of the spoiled byte.
TEST_P(OneWrongByte, IsNamedByWhatItAffects) {
    const Fault f = GetParam();
    const RadioImage sent = SentImage();
    RadioImage back = sent;
    // XOR with a nonzero mask always changes the byte. For example, 0x01 at slot12 + 3 turns
    // 145.337500 into 145.337501.
    back.setU8(f.address, sent.u8(f.address) ^ f.flip);
    // The third argument selects the language of the texts; SpeaksTheUsersLanguage passes 2 and
    // gets Chinese.
    const QList<WriteMismatch> found = compareWrittenImage(sent, back, 1);
    // An ASSERT, so found[0] is never read from an empty list; the expected text is printed to
    // show which case failed.
    ASSERT_EQ(found.size(), 1) << f.expected;
    EXPECT_EQ(found[0].text(), QString::fromUtf8(f.expected));
    EXPECT_EQ(found[0].address, f.address);
}

// Going by the expected texts, the offsets inside a channel slot hold these fields: +3 the RX
// frequency, +8 and +10 the decode tone, +11 TX power, and +14 unused bits.
const int slot12 = slotAddress(12);
// Each Values entry becomes one test instance. The entries cover channel slots, the name table,
// the channel-list and scan-add bits of channel 12, a slot past the channel count, the VFO,
// settings bytes, DTMF, the message, an FM preset, the identification, and an unused byte.
INSTANTIATE_TEST_SUITE_P(
    Places, OneWrongByte,
    ::testing::Values(
        Fault{slot12 + 3, 0x01,
              "Channel 12: RX frequency: written 145.337500, read back 145.337501"},
        Fault{slot12 + 8, 0x01, "Channel 12: CTCSS/DCS decode: written 88.5, read back 85.4"},
        Fault{slot12 + 10, 0x80, "Channel 12: CTCSS/DCS decode: written 88.5, read back D413N"},
        Fault{slot12 + 11, 0x08, "Channel 12: TX power: written High, read back Low"},
        Fault{slot12 + 14, 0x20,
              "Channel 12: unused bits: written 00 00 00 00, read back 00 00 20 00"},
        Fault{nameAddress(12) + 2, 0x01,
              "Channel 12: name: written \"RPT12\", read back \"RPU12\""},
        Fault{0x0891, 0x08, "Channel 12: in the channel list: written yes, read back no"},
        Fault{0x08A1, 0x08, "Channel 12: scan add: written Add, read back Del"},
        Fault{slotAddress(13) + 0x1000, 0x41, "Channel 13: ID code: written \"\", read back \"A\""},
        Fault{0x09E0 + 3, 0x10, "VFO: RX frequency: written 145.000000, read back 145.000016"},
        Fault{0x08B4, 0x01, "Function Setup: Squelch Level: written 4, read back 5"},
        Fault{0x08B2, 0x02, "Function Setup: byte 0x08B2: written 1, read back 3"},
        Fault{0x0A67, 0x01, "Function Setup: Autodial Memory: written 1, read back 2"},
        Fault{0x08D2, 0x01,
              "Key Setting: PF2 Key: written Transient Squelch Off, read back Squelch Off"},
        Fault{0x08C6, 0x01, "Function Setup: Work Mode: written Frequency, read back Channel"},
        Fault{0x0A70 + 32, 0x01, "DTMF autodial memory 3: written \"123\", read back \"023\""},
        Fault{0x0B70, 0xFE, "DTMF: PTT ID Starting(BOT): written \"\", read back \"1\""},
        Fault{0x0A10, 0x01, "Embedded message line 1: written \"HELLO\", read back \"IELLO\""},
        Fault{0x09B0 + 9, 0x01, "Radio Setting: preset 5: written \"88.80\", read back \"88.85\""},
        Fault{0x0A52, 0x01,
              "Radio identification: written 00 56 4D 35 31 37 03 00 00 00 00 00 00 00, "
              "read back 00 56 4C 35 31 37 03 00 00 00 00 00 00 00"},
        Fault{0x01F0, 0x01, "Memory 0x01F0 (not used): written 00, read back 01"}));

TEST(VerifyCompare, EqualMemoryHasNothingToSay) {
    const RadioImage sent = SentImage();
    EXPECT_TRUE(compareWrittenImage(sent, sent, 1).isEmpty());
}

// What a write never sends (0x19F0 on: read-only bytes, the password and the
// radio information) is no difference.
TEST(VerifyCompare, BytesNeverWrittenAreNotCompared) {
    // Bytes from kWrittenImageEnd up to the image size may read back as anything; 0x5A in all of
    // them still yields an empty list.
    const RadioImage sent = SentImage();
    RadioImage back = sent;
    for (int a = kWrittenImageEnd; a < RadioImage::kSize; ++a)
        back.setU8(a, 0x5A);
    EXPECT_TRUE(compareWrittenImage(sent, back, 1).isEmpty());
}

// A value that reads the same though its bytes differ (past the end of a
// text) shows the bytes; a run of unused bytes is one line.
TEST(VerifyCompare, HiddenDifferencesShowTheirBytes) {
    const RadioImage sent = SentImage();
    RadioImage back = sent;
    // The text still reads "HELLO", so the mismatch shows raw bytes. The written side begins 48 45
    // 4C 4C 4F FF: the five letters, then the 0xFF fill.
    back.setU8(0x0A10 + 20, 0xFE); // after "HELLO": 0xFF in the write
    // Twelve adjacent unused bytes, 0x1900 to 0x190B, give one mismatch for the whole run, with
    // each byte list cut to eight bytes and "...".
    for (int a = 0x1900; a < 0x190C; ++a)
        back.setU8(a, 0xFF);
    const QList<WriteMismatch> found = compareWrittenImage(sent, back, 1);
    // Two mismatches: the message comes first, then the unused run, which lies at a higher
    // address.
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].where, QStringLiteral("Embedded message line 1"));
    EXPECT_TRUE(found[0].written.startsWith(QStringLiteral("48 45 4C 4C 4F FF")));
    EXPECT_TRUE(found[0].readBack.contains(QStringLiteral("FE")))
        << found[0].readBack.toStdString();
    EXPECT_EQ(found[1].text(), QStringLiteral("Memory 0x1900-0x190B (not used): written 00 00 00 "
                                              "00 00 00 00 00 ..., read back FF FF FF FF FF FF FF "
                                              "FF ..."));
}

// Channels come first in number order, then the blocks by address; each
// field of a wrong byte is named.
TEST(VerifyCompare, SeveralFaultsInTheirOrder) {
    const RadioImage sent = SentImage();
    RadioImage back = sent;
    back.setU8(0x08B4, 9);
    // XOR 0x03 flips two bits of one byte, and each bit belongs to a different field, so one wrong
    // byte yields two mismatches: signalling relation, then whisper.
    back.setU8(slotAddress(12) + 10, sent.u8(slotAddress(12) + 10) ^ 0x03); // relation, whisper
    // Channel 2 is spoiled last and the squelch byte first, yet the expected order puts channels
    // first by number and the settings block last.
    back.setU8(slotAddress(2), sent.u8(slotAddress(2)) ^ 0x01);
    const QList<WriteMismatch> found = compareWrittenImage(sent, back, 1);
    QStringList lines;
    for (const WriteMismatch& m : found)
        lines << m.where + QStringLiteral(": ") + m.field;
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Channel 2: RX frequency"),
                                  QStringLiteral("Channel 12: signalling relation"),
                                  QStringLiteral("Channel 12: whisper"),
                                  QStringLiteral("Function Setup: Squelch Level")}));
    // A mismatch inside a channel carries its number; one outside any channel carries -1.
    EXPECT_EQ(found[0].channel, 2);
    EXPECT_EQ(found[3].channel, -1);
}

TEST(VerifyCompare, SpeaksTheUsersLanguage) {
    const RadioImage sent = SentImage();
    RadioImage back = sent;
    // These are the same two faults as the language-1 cases for the RX frequency and autodial
    // memory 3, so only the labels and punctuation change while the values stay.
    back.setU8(slotAddress(12) + 3, sent.u8(slotAddress(12) + 3) ^ 0x01);
    back.setU8(0x0A70 + 32, 0);
    const QList<WriteMismatch> found = compareWrittenImage(sent, back, 2);
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].text(),
              QString::fromUtf8("信道 12：接收频率：写入 145.337500，读回 145.337501"));
    EXPECT_EQ(found[1].text(),
              QString::fromUtf8("DTMF 自动拨号存储器 3：写入 \"123\"，读回 \"023\""));
}

} // namespace
