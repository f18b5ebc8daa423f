// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/printers.h"
#include "support/rich_data.h"

#include "model/band.h"
#include "model/image.h"
#include "model/radio_data.h"
#include "model/radio_info.h"
#include "model/text_codecs.h"

#include <gtest/gtest.h>

using namespace zelk7m;

namespace {

// Every helper here uses band 2, so encoding and decoding see the same identity.
RadioIdentity uhf() {
    RadioIdentity identity;
    identity.setBandIndex(2);
    return identity;
}

// Starts from the program's new-data defaults, so each test sets only the fields it checks.
RadioData newData() {
    RadioData d;
    fillNewDataDefaults(d, uhf());
    return d;
}

// Takes the data by value and encodes it into a fresh image. Bytes the passes never write keep the
// fresh image's content.
RadioImage encode(RadioData d) {
    RadioImage image;
    encodeImage(d, uhf(), image);
    return image;
}

// Appends at position channelCount, so a record's array position follows the order of the calls,
// not its channel number.
void addChannel(RadioData& d, int number, const char* rx = "450.00000") {
    d.channels[d.channelCount++] = newChannelRecord(rx, number, 0);
}

} // namespace

namespace {
// Expected slot and name addresses for one channel number. -1 marks numbers outside 1 to 128.
struct SlotCase {
    int channel;
    int slot;
    int name;
};

void PrintTo(const SlotCase& c, std::ostream* os) {
    *os << "channel " << c.channel << ", slot " << c.slot << ", name " << c.name;
}

class SlotAddresses : public ::testing::TestWithParam<SlotCase> {};
} // namespace

// Slots are 16 bytes. Channel 1 is at 0x0010 and channel 30 at 0x0010 + 29*16 = 0x01E0, while
// channel 31 jumps to 0x0210. So each 512-byte block holds 30 slots and leaves its first and last
// 16 bytes unused.
TEST_P(SlotAddresses, SkipTheEndsOfEach512ByteBlock) {
    const SlotCase c = GetParam();
    EXPECT_EQ(slotAddress(c.channel), c.slot);
    EXPECT_EQ(nameAddress(c.channel), c.name);
}

// Names are 6 bytes each. Channel 30's name is at 0x0C10 + 29*6 = 0x0CBE and channel 31's follows
// straight on at 0x0CC4. Channel 80 ends at 0x0DF0, and channel 81 skips to 0x0E10, over the end
// of one block and the start of the next. Numbers 0 and 129 have no address.
INSTANTIATE_TEST_SUITE_P(
    Channels, SlotAddresses,
    ::testing::Values(SlotCase{1, 0x0010, 0x0C10}, SlotCase{30, 0x01E0, 0x0CBE},
                      SlotCase{31, 0x0210, 0x0CC4}, SlotCase{61, 0x0410, 0x0D78},
                      SlotCase{80, 0x0540, 0x0DEA}, SlotCase{81, 0x0550, 0x0E10},
                      SlotCase{121, 0x0810, 0x0F00}, SlotCase{128, 0x0880, 0x0F2A},
                      SlotCase{0, -1, -1}, SlotCase{129, -1, -1}));

// Only records below channelCount are written. With a count of 0, the stale channel 1 leaves the
// two 16-byte bitmaps at 0x0890 and its slot all zero, while the VFO record is still written at
// 0x09E0.
TEST(ChannelPass, NoChannelsWritesTheVfoAndAnEmptyBitmap) {
    RadioData d = newData();
    d.channels[0] = newChannelRecord("450.00000", 1, 0); // stale entry past the count
    const RadioImage image = encode(d);
    EXPECT_EQ(image.slice(0x0890, 32), QByteArray(32, '\0'));
    EXPECT_EQ(image.slice(0x0010, 16), QByteArray(16, '\0'));
    EXPECT_EQ(image.slice(0x09E0, 4), QByteArray::fromHex("1A39DE00")); // 440 MHz
}

// Sets every field of one slot on channel 31. The slot then starts with the hertz count of
// 446.00625, as in the frequency tests, followed by the offset of 5 MHz.
TEST(ChannelPass, SlotBytesFollowTheMap) {
    RadioData d = newData();
    addChannel(d, 31, "446.00625");
    ChannelRecord& ch = d.channels[0];
    ch.offsetFreq.assign("5");
    ch.rxTone = 167; // D017I: 51 with the receive flag (bit 7)
    ch.txTone = 166; // D765N: no flag
    ch.duplex = 1;   // "-" is stored as 2
    ch.pttId = 3;
    ch.chWhisper = 1;
    ch.chSignalRelation = 0;
    ch.chBusyLockout = 2;
    ch.txPower = 1;
    ch.chReverse = 1; // pair code 2
    ch.spacing = 0;
    ch.chTxStop = 1;
    ch.optSignal = 1;
    ch.chCompander = 1;
    ch.chToneEncrypt = 0;
    ch.chAutodialNo = 16;
    ch.chName.assign("ABCDEF");
    ch.chText.assign("123");
    const RadioImage image = encode(d);
    // 0x0210 is channel 31's slot, taken from the address table.
    EXPECT_EQ(image.slice(0x0210, 16), QByteArray::fromHex("1A9583EA004C4B4033A6AEAA50100000"));
    EXPECT_EQ(image.slice(nameAddress(31), 6), QByteArray("ABCDEF"));
    // Channel texts follow the slot layout moved up by 0x1000, so channel 31's 16 text bytes are
    // at 0x1210, zero-padded.
    EXPECT_EQ(image.slice(0x1210, 16), QByteArray("123").leftJustified(16, '\0'));
    // Channel 31 is map index 30. 30 / 8 = 3 picks byte 0x0893 and 30 % 8 = 6 picks the bit. The
    // second bitmap, 16 bytes later at 0x08A3, carries the same bit here.
    EXPECT_EQ(image.u8(0x0893), 0x40); // channel 31 is bit 6 of the fourth byte
    EXPECT_EQ(image.u8(0x08A3), 0x40);
}

// Channel 1's slot is at 0x0010, so bytes 8 and 9 (0x0018, 0x0019) hold the receive and transmit
// tone codes and byte 10 holds their flags. Tones above 166 are stored 116 lower with a flag: 282
// becomes 166 with bit 7, and 167 as the transmit tone becomes 51 with bit 6. Decoding adds the
// 116 back where the flag is set.
TEST(ChannelPass, ToneFlagsRxInBit7TxInBit6) {
    RadioData d = newData();
    addChannel(d, 1);
    d.channels[0].rxTone = 282;
    d.channels[0].txTone = 50;
    RadioImage image = encode(d);
    EXPECT_EQ(image.u8(0x0018), 166);
    EXPECT_EQ(image.u8(0x0019), 50);
    EXPECT_EQ(image.u8(0x001A) & 0xC0, 0x80);
    d.channels[0].rxTone = 0;
    d.channels[0].txTone = 167;
    image = encode(d);
    EXPECT_EQ(image.u8(0x001A) & 0xC0, 0x40);
    RadioData back = newData();
    decodeImage(image, back);
    EXPECT_EQ(back.channels[0].rxTone, 0);
    EXPECT_EQ(back.channels[0].txTone, 167);
}

namespace {
// Talk-around and reverse as set, the two-bit code expected in bits 4-5 of slot byte 11, and the
// values decoding gives back.
struct PairCase {
    int talkAround, reverse, code, talkAroundBack, reverseBack;
};

void PrintTo(const PairCase& c, std::ostream* os) {
    *os << "talk around " << c.talkAround << ", reverse " << c.reverse << " -> code " << c.code;
}

class PairCode : public ::testing::TestWithParam<PairCase> {};
} // namespace

// Reverse alone gives code 2. Talk-around gives code 3 whether reverse is on or not, so a channel
// with both on reads back with reverse 0.
TEST_P(PairCode, TalkAroundWinsOverReverse) {
    const PairCase c = GetParam();
    RadioData d = newData();
    addChannel(d, 5);
    d.channels[0].chTalkAround = qint16(c.talkAround);
    d.channels[0].chReverse = qint16(c.reverse);
    const RadioImage image = encode(d);
    EXPECT_EQ(image.bits(slotAddress(5) + 11, 4, 2), unsigned(c.code));
    RadioData back = newData();
    decodeImage(image, back);
    EXPECT_EQ(back.channels[0].chTalkAround, c.talkAroundBack);
    EXPECT_EQ(back.channels[0].chReverse, c.reverseBack);
}

// The last row loses reverse on the round trip: code 3 only says talk-around.
INSTANTIATE_TEST_SUITE_P(Pairs, PairCode,
                         ::testing::Values(PairCase{0, 0, 0, 0, 0}, PairCase{0, 1, 2, 0, 1},
                                           PairCase{1, 0, 3, 1, 0}, PairCase{1, 1, 3, 1, 0}));

// Duplex sits in bits 4-5 of slot byte 10. Values 1 and 2 are stored as 2 and 1.
TEST(ChannelPass, DuplexCodesSwapMinusAndPlusAndAStoredThreeKeepsTheRecord) {
    for (auto [duplex, code] : {std::pair{0, 0}, {1, 2}, {2, 1}}) {
        RadioData d = newData();
        addChannel(d, 2);
        d.channels[0].duplex = qint16(duplex);
        const RadioImage image = encode(d);
        EXPECT_EQ(image.bits(slotAddress(2) + 10, 4, 2), unsigned(code));
        RadioData back = newData();
        decodeImage(image, back);
        EXPECT_EQ(back.channels[0].duplex, duplex);
    }
    RadioImage image = encode(newData());
    // Marks channel 1 as present, so the decoder reads its slot.
    image.setBit(0x0890, 0, true);
    // Writes 3 into the duplex bits, which maps to no duplex. The record's earlier value of 2 then
    // survives the decode. This also clears both tone flags.
    image.setU8(0x001A, 0x30);
    RadioData back = newData();
    back.channels[0].duplex = 2;
    decodeImage(image, back);
    EXPECT_EQ(back.channels[0].duplex, 2);
}

// Channels are added as 90, 3, 31 and 128 but come back sorted by number. Decoding writes into the
// records already in place, so fields the image has no room for, set on position 1, stay as they
// were.
TEST(ChannelPass, ReadListsChannelsInAscendingOrderAndKeepsFieldsTheImageLacks) {
    RadioData d = newData();
    for (int n : {90, 3, 31, 128})
        addChannel(d, n);
    const RadioImage image = encode(d);
    RadioData back = newData();
    back.channels[1].chReserveA = 7;
    back.channels[1].chTextMaxLen = 3;
    decodeImage(image, back);
    ASSERT_EQ(back.channelCount, 4);
    EXPECT_EQ(back.channels[0].chNo, 3);
    EXPECT_EQ(back.channels[1].chNo, 31);
    EXPECT_EQ(back.channels[2].chNo, 90);
    EXPECT_EQ(back.channels[3].chNo, 128);
    EXPECT_EQ(back.channels[1].chReserveA, 7);
    EXPECT_EQ(back.channels[1].chTextMaxLen, 3);
}

// A name ends at its first 0x00 or 0xFF. The bytes after that end in the image are not copied:
// only one NUL is put after the text.
TEST(ChannelPass, NamesEndAtZeroOrFfAndGetANulWhenShort) {
    RadioImage image = encode(newData());
    image.setBit(0x0890, 0, true);
    image.setBit(0x0890, 1, true);
    // A full six-character name has no terminator in the image and is read whole.
    image.write(nameAddress(1), "ABCDEF");
    image.write(nameAddress(2), QByteArray::fromHex("4142FF4344"));
    image.write(0x1010, QByteArray("0123456789ABCDEF"));
    RadioData back = newData();
    decodeImage(image, back);
    EXPECT_EQ(back.channels[0].chName.bytes(), QByteArray("ABCDEF"));
    EXPECT_EQ(back.channels[1].chName.bytes(), QByteArray("AB\0   ", 6));
    // The text area at 0x1010 has 16 bytes, but only the first 10 are read.
    EXPECT_EQ(back.channels[0].chText.bytes(), QByteArray("0123456789")); // 10 at most
}

// Any file can hold out-of-range values. A count of 900 and channel numbers 0, 500 and -3 must not
// write outside the slots or the bitmaps, and wide field values must not spill into neighbouring
// bits or bytes.
TEST(ChannelPass, ValuesFromAnyFileStayInsideTheirSlots) {
    RadioData d = newData();
    d.channelCount = 900;
    for (int i = 0; i < kMaxChannels; ++i)
        d.channels[i] = newChannelRecord("450", i + 1, 0);
    d.channels[0].chNo = 0;
    d.channels[1].chNo = 500;
    d.channels[2].chNo = -3;
    // Encodes as 3 in its two-bit field.
    d.channels[3].pttId = 7; // two bits wide
    // Any non-zero talk-around counts as on, giving pair code 3.
    d.channels[3].chTalkAround = 255;
    d.channels[3].rxTone = 30000;
    d.channels[3].chText.assign("0123456789");
    const RadioImage image = encode(d);
    EXPECT_FALSE(image.bit(0x0890, 0));
    EXPECT_FALSE(image.bit(0x0890, 1));
    EXPECT_EQ(image.bits(slotAddress(4) + 10, 2, 2), 3u);
    EXPECT_EQ(image.bits(slotAddress(4) + 11, 4, 2), 3u);
    EXPECT_EQ(image.u8(slotAddress(4) + 14), 0); // bytes 14-15 are never written
    // A negative count writes no channel at all.
    d.channelCount = -5;
    EXPECT_EQ(encode(d).slice(0x0890, 16), QByteArray(16, '\0'));
}

// 0x0A67 holds the autodial memory one lower, 5 as 4. workMode is inverted: 1 is written as 0.
TEST(OptionFeaturesPass, BytesFollowTheMapIncludingTheSwappedPair) {
    RadioData d = newData();
    d.options.channelShowType = 2;
    d.options.voxCancelOperation = 0;
    d.options.workMode = 1;
    d.options.resetAllowed = 1;
    d.options.autodialMemory = 5;
    d.options.startupText.assign("Hi");
    const RadioImage image = encode(d);
    EXPECT_EQ(image.u8(0x08B7), 0);
    EXPECT_EQ(image.u8(0x08B8), 2);
    EXPECT_EQ(image.u8(0x08C6), 0);
    EXPECT_EQ(image.u8(0x08CB), 1);
    EXPECT_EQ(image.u8(0x08BB), 30);
    EXPECT_EQ(image.u8(0x0A67), 4);
    EXPECT_EQ(image.slice(0x0F40, 6), QByteArray("Hi\0\0\0\0", 6));

    RadioImage read = image;
    // An 0xFF byte here still decodes to a resetAllowed of 1.
    read.setU8(0x08CB, 0xFF);
    // A stored workMode byte of 1 reads back as 0, the inverse of the encoding.
    read.setU8(0x08C6, 1);
    // Six 0xFF bytes make the startup text read back empty.
    read.write(0x0F40, QByteArray(6, '\xFF'));
    RadioData back = newData();
    // offsetStep has no bytes in this image, so the value set beforehand must survive decoding.
    back.options.offsetStep = 6;
    decodeImage(read, back);
    EXPECT_EQ(back.options.resetAllowed, 1);
    EXPECT_EQ(back.options.workMode, 0);
    EXPECT_EQ(back.options.offsetStep, 6);
    EXPECT_EQ(back.options.autodialMemory, 5);
    EXPECT_EQ(trimAtNul(back.options.startupText.view()), QByteArray());
}

// The three key bytes at 0x08D0 are read into the long, short and second key fields, and encoding
// writes them back in the same order.
TEST(KeySettingsPass, ImageOrderIsLongShortPf2) {
    RadioImage image;
    image.write(0x08D0, QByteArray::fromHex("020301"));
    RadioData back = newData();
    decodeImage(image, back);
    EXPECT_EQ(back.keys.pf1LongKey, 2);
    EXPECT_EQ(back.keys.pf1ShortKey, 3);
    EXPECT_EQ(back.keys.pf2Key, 1);
    EXPECT_EQ(encode(back).slice(0x08D0, 3), QByteArray::fromHex("020301"));
}

// Each DTMF code character is stored as its hex digit value, so "12EF" becomes 01 02 0E 0F. The
// autodial entry with index 15 lands at 0x0B60, and the 16 bytes at 0x0B80 are written as 0xFF.
TEST(DtmfPass, SettingsCodesAndTheUnusedByte) {
    RadioData d = newData();
    d.dtmf.groupCode = 14;
    d.dtmf.firstDigitTime = 0;
    d.dtmf.bot.code.assign("12EF");
    d.dtmf.autodial[15].code.assign("0123456789ABCDEF");
    const RadioImage image = encode(d);
    EXPECT_EQ(image.slice(0x0A60, 14), QByteArray::fromHex("14140000010000000000000F0E0A"));
    EXPECT_EQ(image.slice(0x0B70, 4), QByteArray::fromHex("01020E0F"));
    EXPECT_EQ(image.slice(0x0B80, 16), QByteArray(16, '\xFF'));
    EXPECT_EQ(image.slice(0x0B60, 16), QByteArray::fromHex("000102030405060708090A0B0C0D0E0F"));
    RadioData back = newData();
    decodeImage(image, back);
    EXPECT_EQ(back.dtmf.bot.code.bytes(), QByteArray("12EF\0           ", 16));
    EXPECT_EQ(back.dtmf.groupCode, 14);
    // Decoding fills in the code text but not its length field.
    EXPECT_EQ(back.dtmf.bot.length, 0); // lengths live only in the record
}

namespace {
// A line of text for message 2 and the 32 bytes expected at 0x0A30.
struct MessageCase {
    const char* text;
    QByteArray bytes;
};

void PrintTo(const MessageCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" as " << c.bytes.toHex(' ').toStdString();
}

class MessagePass : public ::testing::TestWithParam<MessageCase> {};
} // namespace

// The text is followed by 0xFF padding. A 32-character message fills the area with no terminator
// and still reads back whole.
TEST_P(MessagePass, TextThenFfBytes) {
    const MessageCase c = GetParam();
    RadioData d = newData();
    d.messages.message2.assign(c.text);
    const RadioImage image = encode(d);
    EXPECT_EQ(image.slice(0x0A30, 32), c.bytes);
    RadioData back = newData();
    decodeImage(image, back);
    EXPECT_EQ(trimAtNul(back.messages.message2.view()), QByteArray(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MessagePass,
    ::testing::Values(MessageCase{"Hello", QByteArray("Hello") + QByteArray(27, '\xFF')},
                      MessageCase{"", QByteArray(32, '\xFF')},
                      MessageCase{"0123456789ABCDEFGHIJKLMNOPQRSTUV",
                                  QByteArray("0123456789ABCDEFGHIJKLMNOPQRSTUV")}));

namespace {
// Text written to FM preset 7, the 16-bit code expected for it, and the text decoding gives back.
struct FmCase {
    const char* text;
    quint16 code;
    const char* readBack;
};

void PrintTo(const FmCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" code " << c.code << " read back \"" << c.readBack << '"';
}

class FmPass : public ::testing::TestWithParam<FmCase> {};
} // namespace

// Presets are two bytes each, most significant first, so preset 7 is at 0x09B0 + 14.
TEST_P(FmPass, PresetCodeAndReadBack) {
    const FmCase c = GetParam();
    RadioData d = newData();
    d.fm.fmPreset[7].assign(c.text);
    const RadioImage image = encode(d);
    EXPECT_EQ(image.be16(0x09B0 + 14), c.code);
    RadioData back = newData();
    decodeImage(image, back);
    EXPECT_EQ(trimAtNul(back.fm.fmPreset[7].view()), QByteArray(c.readBack));
}

// The code counts 0.05 MHz steps from 76: (88.80 - 76) * 20 = 256 and (108 - 76) * 20 = 640. Text
// that is empty, unreadable or outside 76 to 108 is stored as 0xFFFF and reads back empty. Valid
// text reads back with two decimals.
INSTANTIATE_TEST_SUITE_P(Presets, FmPass,
                         ::testing::Values(FmCase{"88.80", 256, "88.80"}, FmCase{"76", 0, "76.00"},
                                           FmCase{"108.00", 640, "108.00"}, FmCase{"", 0xFFFF, ""},
                                           FmCase{"abc", 0xFFFF, ""}, FmCase{"75.99", 0xFFFF, ""},
                                           FmCase{"108.01", 0xFFFF, ""}));

// fmWorkChannel 19 is the 0x13 in the middle of these five bytes.
TEST(FmPass, ModeSwitchChannelAndCurrentFrequency) {
    RadioData d = newData();
    d.fm.fmMode = 1;
    d.fm.fmUseRadio = 1;
    d.fm.fmWorkChannel = 19;
    d.fm.fmWorkChannel2 = 4;
    const RadioImage image = encode(d);
    EXPECT_EQ(image.slice(0x09D8, 5), QByteArray::fromHex("0101130100"));
    RadioData back = newData();
    decodeImage(image, back);
    EXPECT_EQ(back.fm.fmWorkChannel, 19);
    EXPECT_EQ(back.fm.fmWorkChannel2, 0); // not in the image: kept as it was
    // The last two bytes, 0x0100 = 256, match 88.80 under the preset code.
    EXPECT_EQ(trimAtNul(back.fm.fmScanFreq.view()), QByteArray("88.80"));
}

// The model block comes from the identity, not from the data. The "XXXXX" set here is never
// written.
TEST(ModelBlockPass, ModelCodeAndBandFromTheCurrentIdentity) {
    RadioData d = newData();
    d.model.modelCodeText.assign("XXXXX");
    RadioImage image;
    encodeImage(d, uhf(), image);
    EXPECT_EQ(image.slice(0x0A50, 8), QByteArray::fromHex("00564D3531370200"));
    EXPECT_EQ(modelBlockOf(uhf()).modelCodeText.bytes(), QByteArray("VM517"));
    EXPECT_EQ(modelBlockOf(uhf()).bandCode, 2);
}

// RichData lists the channels from highest to lowest number, so position i of the decoded data
// must hold channel i + 1. A second encode must repeat the first image byte for byte.
TEST(FullPass, EncodeDecodeEncodeIsStableAndKeepsEveryImageField) {
    const RadioData rich = test::RichData();
    const RadioImage first = encode(rich);
    RadioData back = newData();
    decodeImage(first, back);
    EXPECT_EQ(encode(back), first);

    ASSERT_EQ(back.channelCount, kMaxChannels);
    for (int i = 0; i < kMaxChannels; ++i) {
        const ChannelRecord& a = *rich.findChannel(i + 1);
        const ChannelRecord& b = back.channels[i];
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(b.chNo, i + 1);
        EXPECT_EQ(trimAtNul(b.rxFreq.view()), trimAtNul(a.rxFreq.view()));
        EXPECT_EQ(trimAtNul(b.offsetFreq.view()), trimAtNul(a.offsetFreq.view()));
        EXPECT_EQ(trimAtNul(b.chName.view()), trimAtNul(a.chName.view()));
        EXPECT_EQ(trimAtNul(b.chText.view()), trimAtNul(a.chText.view()));
        for (auto field :
             {&ChannelRecord::rxTone, &ChannelRecord::txTone, &ChannelRecord::scanAdd,
              &ChannelRecord::pttId, &ChannelRecord::spacing, &ChannelRecord::txPower,
              &ChannelRecord::chBusyLockout, &ChannelRecord::optSignal,
              &ChannelRecord::chAutodialNo, &ChannelRecord::duplex, &ChannelRecord::chWhisper,
              &ChannelRecord::chSignalRelation, &ChannelRecord::chTxStop,
              &ChannelRecord::chToneEncrypt, &ChannelRecord::chCompander})
            EXPECT_EQ(b.*field, a.*field);
        EXPECT_EQ(b.chTalkAround, a.chTalkAround);
        // Reverse is lost wherever talk-around is on, since the pair code then says only
        // talk-around.
        EXPECT_EQ(b.chReverse, a.chTalkAround ? 0 : a.chReverse);
    }
    OptionFeatures options = rich.options;
    // Takes the decoded startup text, so the two whole-struct comparisons do not depend on the
    // bytes after its NUL. The text itself is compared trimmed just below.
    options.startupText = back.options.startupText;
    EXPECT_EQ(back.options, options);
    EXPECT_EQ(trimAtNul(back.options.startupText.view()),
              trimAtNul(rich.options.startupText.view()));
    EXPECT_EQ(back.keys, rich.keys);
    for (int k = 0; k < kAutodialCount; ++k)
        EXPECT_EQ(trimAtNul(back.dtmf.autodial[k].code.view()),
                  trimAtNul(rich.dtmf.autodial[k].code.view()));
    EXPECT_EQ(trimAtNul(back.messages.message2.view()), trimAtNul(rich.messages.message2.view()));
}

// 0b101001 sets bits 0, 3 and 5. Zero flags take their bit: flag 0 gets 1, flags 2 and 4 get 0,
// and flag 5 gets 1. The flags set to -1 and 1 keep their values.
TEST(FeatureFlags, ZeroFlagsTakeTheRadiosBitsAndSetFlagsStay) {
    RadioImage image;
    image.setU8(0x0A80, 0b101001);
    std::array<qint16, kFeatureFlagCount> flags = {0, -1, 0, 1, 0, 0};
    completeFeatureFlags(flags, image);
    const qint16 expected[kFeatureFlagCount] = {1, -1, 0, 1, 0, 1};
    for (int k = 0; k < kFeatureFlagCount; ++k)
        EXPECT_EQ(flags[k], expected[k]) << k;
}

// Each field ends at its first 0x00 or 0xFF, so the 0xFF-filled serial number reads back empty.
// The firmware version comes from the second argument, not from the image. The seller bytes are
// kept raw and read as Chinese once the codec page is GBK.
TEST(RadioInfoDecoding, FieldsEndAtZeroOrFfAndKeepDoubleByteText) {
    RadioImage image;
    image.write(0x1A11, "VM517");
    image.setU8(0x1A16, 2);
    image.write(0x1A18, "0086");
    image.write(0x1A20, QByteArray(16, '\xFF'));
    image.write(0x1A30, "2026-12-12");
    image.write(0x1A90, QByteArray::fromHex("D6D0CEC4"));
    const RadioInfo info = decodeRadioInfo(image, "V300");
    EXPECT_EQ(info.infoModelCode, QByteArray("VM517"));
    EXPECT_EQ(info.bandIndex, 2);
    EXPECT_EQ(info.areaCode, QByteArray("0086"));
    EXPECT_EQ(info.serialNumber, QByteArray());
    EXPECT_EQ(info.productionDate, QByteArray("2026-12-12"));
    EXPECT_EQ(info.infoFirmwareVersion, QByteArray("V300"));
    // The codec page is global. It is reset after the check so later tests read text as before.
    AnsiCodec::setPage(AnsiCodec::Page::Gbk);
    EXPECT_EQ(AnsiCodec::toUnicode(info.seller), QStringLiteral(u"中文"));
    AnsiCodec::setPage(AnsiCodec::Page::Windows1252);
}

namespace {
// The four password bytes held by the radio, the text entered, and whether they must match.
struct PasswordCase {
    QByteArray radio; // the four password bytes
    const char* entered;
    bool matches;
};

void PrintTo(const PasswordCase& c, std::ostream* os) {
    *os << "radio " << c.radio.toHex(' ').toStdString() << ", entered \"" << c.entered << "\" "
        << (c.matches ? "matches" : "differs");
}

class Password : public ::testing::TestWithParam<PasswordCase> {};
} // namespace

TEST_P(Password, MatchesTheRadiosBytesUpToZeroOrFf) {
    const PasswordCase c = GetParam();
    // The block's first 16 bytes are a header and filler, so the radio's password bytes are at
    // offset 16.
    QByteArray block = QByteArray::fromHex("571A4010") + QByteArray(12, 'x') + c.radio;
    EXPECT_EQ(passwordMatches(block, QString::fromLatin1(c.entered)), c.matches);
}

// The stored password ends at its first 0x00 or 0xFF: "12" plus NULs matches "12", and "1"
// followed by 0xFF matches "1". An all-zero password accepts any entry. The comparison is
// case-sensitive.
INSTANTIATE_TEST_SUITE_P(Cases, Password,
                         ::testing::Values(PasswordCase{QByteArray(4, '\xFF'), "", true},
                                           PasswordCase{QByteArray(4, '\0'), "anything", true},
                                           PasswordCase{QByteArray("12\0\0", 4), "12", true},
                                           PasswordCase{QByteArray("1234"), "1234", true},
                                           PasswordCase{QByteArray("1234"), "1235", false},
                                           PasswordCase{QByteArray("abcd"), "ABCD", false},
                                           PasswordCase{QByteArray("1\xFF"
                                                                   "34",
                                                                   4),
                                                        "1", true}));

// Three bytes stop short of the password, and the call returns true without reading further.
TEST(Password, AShortBlockNeverReadsPastItsEnd) {
    EXPECT_TRUE(passwordMatches(QByteArray::fromHex("571A40"), QStringLiteral("x")));
}
