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

RadioIdentity uhf() {
    RadioIdentity identity;
    identity.setBandIndex(2);
    return identity;
}

RadioData newData() {
    RadioData d;
    FillNewDataDefaults(d, uhf());
    return d;
}

RadioImage encode(RadioData d) {
    RadioImage image;
    EncodeImage(d, uhf(), image);
    return image;
}

void addChannel(RadioData& d, int number, const char* rx = "450.00000") {
    d.Channels[d.ChannelCount++] = NewChannelRecord(rx, number, 0);
}

} // namespace

namespace {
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

TEST_P(SlotAddresses, SkipTheEndsOfEach512ByteBlock) {
    const SlotCase c = GetParam();
    EXPECT_EQ(SlotAddress(c.channel), c.slot);
    EXPECT_EQ(NameAddress(c.channel), c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Channels, SlotAddresses,
    ::testing::Values(SlotCase{1, 0x0010, 0x0C10}, SlotCase{30, 0x01E0, 0x0CBE},
                      SlotCase{31, 0x0210, 0x0CC4}, SlotCase{61, 0x0410, 0x0D78},
                      SlotCase{80, 0x0540, 0x0DEA}, SlotCase{81, 0x0550, 0x0E10},
                      SlotCase{121, 0x0810, 0x0F00}, SlotCase{128, 0x0880, 0x0F2A},
                      SlotCase{0, -1, -1}, SlotCase{129, -1, -1}));

TEST(ChannelPass, NoChannelsWritesTheVfoAndAnEmptyBitmap) {
    RadioData d = newData();
    d.Channels[0] = NewChannelRecord("450.00000", 1, 0); // stale entry past the count
    const RadioImage image = encode(d);
    EXPECT_EQ(image.slice(0x0890, 32), QByteArray(32, '\0'));
    EXPECT_EQ(image.slice(0x0010, 16), QByteArray(16, '\0'));
    EXPECT_EQ(image.slice(0x09E0, 4), QByteArray::fromHex("1A39DE00")); // 440 MHz
}

TEST(ChannelPass, SlotBytesFollowTheMap) {
    RadioData d = newData();
    addChannel(d, 31, "446.00625");
    ChannelRecord& ch = d.Channels[0];
    ch.OffsetFreq.assign("5");
    ch.RxTone = 167; // D017I: 51 with the receive flag (bit 7)
    ch.TxTone = 166; // D765N: no flag
    ch.Duplex = 1;   // "-" is stored as 2
    ch.PttId = 3;
    ch.ChWhisper = 1;
    ch.ChSignalRelation = 0;
    ch.ChBusyLockout = 2;
    ch.TxPower = 1;
    ch.ChReverse = 1; // pair code 2
    ch.Spacing = 0;
    ch.ChTxStop = 1;
    ch.OptSignal = 1;
    ch.ChCompander = 1;
    ch.ChToneEncrypt = 0;
    ch.ChAutodialNo = 16;
    ch.ChName.assign("ABCDEF");
    ch.ChText.assign("123");
    const RadioImage image = encode(d);
    EXPECT_EQ(image.slice(0x0210, 16), QByteArray::fromHex("1A9583EA004C4B4033A6AEAA50100000"));
    EXPECT_EQ(image.slice(NameAddress(31), 6), QByteArray("ABCDEF"));
    EXPECT_EQ(image.slice(0x1210, 16), QByteArray("123").leftJustified(16, '\0'));
    EXPECT_EQ(image.u8(0x0893), 0x40); // channel 31 is bit 6 of the fourth byte
    EXPECT_EQ(image.u8(0x08A3), 0x40);
}

TEST(ChannelPass, ToneFlagsRxInBit7TxInBit6) {
    RadioData d = newData();
    addChannel(d, 1);
    d.Channels[0].RxTone = 282;
    d.Channels[0].TxTone = 50;
    RadioImage image = encode(d);
    EXPECT_EQ(image.u8(0x0018), 166);
    EXPECT_EQ(image.u8(0x0019), 50);
    EXPECT_EQ(image.u8(0x001A) & 0xC0, 0x80);
    d.Channels[0].RxTone = 0;
    d.Channels[0].TxTone = 167;
    image = encode(d);
    EXPECT_EQ(image.u8(0x001A) & 0xC0, 0x40);
    RadioData back = newData();
    DecodeImage(image, back);
    EXPECT_EQ(back.Channels[0].RxTone, 0);
    EXPECT_EQ(back.Channels[0].TxTone, 167);
}

namespace {
struct PairCase {
    int talkAround, reverse, code, talkAroundBack, reverseBack;
};

void PrintTo(const PairCase& c, std::ostream* os) {
    *os << "talk around " << c.talkAround << ", reverse " << c.reverse << " -> code " << c.code;
}

class PairCode : public ::testing::TestWithParam<PairCase> {};
} // namespace

TEST_P(PairCode, TalkAroundWinsOverReverse) {
    const PairCase c = GetParam();
    RadioData d = newData();
    addChannel(d, 5);
    d.Channels[0].ChTalkAround = qint16(c.talkAround);
    d.Channels[0].ChReverse = qint16(c.reverse);
    const RadioImage image = encode(d);
    EXPECT_EQ(image.bits(SlotAddress(5) + 11, 4, 2), unsigned(c.code));
    RadioData back = newData();
    DecodeImage(image, back);
    EXPECT_EQ(back.Channels[0].ChTalkAround, c.talkAroundBack);
    EXPECT_EQ(back.Channels[0].ChReverse, c.reverseBack);
}

INSTANTIATE_TEST_SUITE_P(Pairs, PairCode,
                         ::testing::Values(PairCase{0, 0, 0, 0, 0}, PairCase{0, 1, 2, 0, 1},
                                           PairCase{1, 0, 3, 1, 0}, PairCase{1, 1, 3, 1, 0}));

TEST(ChannelPass, DuplexCodesSwapMinusAndPlusAndAStoredThreeKeepsTheRecord) {
    for (auto [duplex, code] : {std::pair{0, 0}, {1, 2}, {2, 1}}) {
        RadioData d = newData();
        addChannel(d, 2);
        d.Channels[0].Duplex = qint16(duplex);
        const RadioImage image = encode(d);
        EXPECT_EQ(image.bits(SlotAddress(2) + 10, 4, 2), unsigned(code));
        RadioData back = newData();
        DecodeImage(image, back);
        EXPECT_EQ(back.Channels[0].Duplex, duplex);
    }
    RadioImage image = encode(newData());
    image.setBit(0x0890, 0, true);
    image.setU8(0x001A, 0x30);
    RadioData back = newData();
    back.Channels[0].Duplex = 2;
    DecodeImage(image, back);
    EXPECT_EQ(back.Channels[0].Duplex, 2);
}

TEST(ChannelPass, ReadListsChannelsInAscendingOrderAndKeepsFieldsTheImageLacks) {
    RadioData d = newData();
    for (int n : {90, 3, 31, 128})
        addChannel(d, n);
    const RadioImage image = encode(d);
    RadioData back = newData();
    back.Channels[1].ChReserveA = 7;
    back.Channels[1].ChTextMaxLen = 3;
    DecodeImage(image, back);
    ASSERT_EQ(back.ChannelCount, 4);
    EXPECT_EQ(back.Channels[0].ChNo, 3);
    EXPECT_EQ(back.Channels[1].ChNo, 31);
    EXPECT_EQ(back.Channels[2].ChNo, 90);
    EXPECT_EQ(back.Channels[3].ChNo, 128);
    EXPECT_EQ(back.Channels[1].ChReserveA, 7);
    EXPECT_EQ(back.Channels[1].ChTextMaxLen, 3);
}

TEST(ChannelPass, NamesEndAtZeroOrFfAndGetANulWhenShort) {
    RadioImage image = encode(newData());
    image.setBit(0x0890, 0, true);
    image.setBit(0x0890, 1, true);
    image.write(NameAddress(1), "ABCDEF");
    image.write(NameAddress(2), QByteArray::fromHex("4142FF4344"));
    image.write(0x1010, QByteArray("0123456789ABCDEF"));
    RadioData back = newData();
    DecodeImage(image, back);
    EXPECT_EQ(back.Channels[0].ChName.bytes(), QByteArray("ABCDEF"));
    EXPECT_EQ(back.Channels[1].ChName.bytes(), QByteArray("AB\0   ", 6));
    EXPECT_EQ(back.Channels[0].ChText.bytes(), QByteArray("0123456789")); // 10 at most
}

TEST(ChannelPass, ValuesFromAnyFileStayInsideTheirSlots) {
    RadioData d = newData();
    d.ChannelCount = 900;
    for (int i = 0; i < MaxChannels; ++i)
        d.Channels[i] = NewChannelRecord("450", i + 1, 0);
    d.Channels[0].ChNo = 0;
    d.Channels[1].ChNo = 500;
    d.Channels[2].ChNo = -3;
    d.Channels[3].PttId = 7; // two bits wide
    d.Channels[3].ChTalkAround = 255;
    d.Channels[3].RxTone = 30000;
    d.Channels[3].ChText.assign("0123456789");
    const RadioImage image = encode(d);
    EXPECT_FALSE(image.bit(0x0890, 0));
    EXPECT_FALSE(image.bit(0x0890, 1));
    EXPECT_EQ(image.bits(SlotAddress(4) + 10, 2, 2), 3u);
    EXPECT_EQ(image.bits(SlotAddress(4) + 11, 4, 2), 3u);
    EXPECT_EQ(image.u8(SlotAddress(4) + 14), 0); // bytes 14-15 are never written
    d.ChannelCount = -5;
    EXPECT_EQ(encode(d).slice(0x0890, 16), QByteArray(16, '\0'));
}

TEST(OptionFeaturesPass, BytesFollowTheMapIncludingTheSwappedPair) {
    RadioData d = newData();
    d.Options.ChannelShowType = 2;
    d.Options.VoxCancelOperation = 0;
    d.Options.WorkMode = 1;
    d.Options.ResetAllowed = 1;
    d.Options.AutodialMemory = 5;
    d.Options.StartupText.assign("Hi");
    const RadioImage image = encode(d);
    EXPECT_EQ(image.u8(0x08B7), 0);
    EXPECT_EQ(image.u8(0x08B8), 2);
    EXPECT_EQ(image.u8(0x08C6), 0);
    EXPECT_EQ(image.u8(0x08CB), 1);
    EXPECT_EQ(image.u8(0x08BB), 30);
    EXPECT_EQ(image.u8(0x0A67), 4);
    EXPECT_EQ(image.slice(0x0F40, 6), QByteArray("Hi\0\0\0\0", 6));

    RadioImage read = image;
    read.setU8(0x08CB, 0xFF);
    read.setU8(0x08C6, 1);
    read.write(0x0F40, QByteArray(6, '\xFF'));
    RadioData back = newData();
    back.Options.OffsetStep = 6;
    DecodeImage(read, back);
    EXPECT_EQ(back.Options.ResetAllowed, 1);
    EXPECT_EQ(back.Options.WorkMode, 0);
    EXPECT_EQ(back.Options.OffsetStep, 6);
    EXPECT_EQ(back.Options.AutodialMemory, 5);
    EXPECT_EQ(TrimAtNul(back.Options.StartupText.view()), QByteArray());
}

TEST(KeySettingsPass, ImageOrderIsLongShortPf2) {
    RadioImage image;
    image.write(0x08D0, QByteArray::fromHex("020301"));
    RadioData back = newData();
    DecodeImage(image, back);
    EXPECT_EQ(back.Keys.Pf1LongKey, 2);
    EXPECT_EQ(back.Keys.Pf1ShortKey, 3);
    EXPECT_EQ(back.Keys.Pf2Key, 1);
    EXPECT_EQ(encode(back).slice(0x08D0, 3), QByteArray::fromHex("020301"));
}

TEST(DtmfPass, SettingsCodesAndTheUnusedByte) {
    RadioData d = newData();
    d.Dtmf.GroupCode = 14;
    d.Dtmf.FirstDigitTime = 0;
    d.Dtmf.Bot.Code.assign("12EF");
    d.Dtmf.Autodial[15].Code.assign("0123456789ABCDEF");
    const RadioImage image = encode(d);
    EXPECT_EQ(image.slice(0x0A60, 14), QByteArray::fromHex("14140000010000000000000F0E0A"));
    EXPECT_EQ(image.slice(0x0B70, 4), QByteArray::fromHex("01020E0F"));
    EXPECT_EQ(image.slice(0x0B80, 16), QByteArray(16, '\xFF'));
    EXPECT_EQ(image.slice(0x0B60, 16), QByteArray::fromHex("000102030405060708090A0B0C0D0E0F"));
    RadioData back = newData();
    DecodeImage(image, back);
    EXPECT_EQ(back.Dtmf.Bot.Code.bytes(), QByteArray("12EF\0           ", 16));
    EXPECT_EQ(back.Dtmf.GroupCode, 14);
    EXPECT_EQ(back.Dtmf.Bot.Length, 0); // lengths live only in the record
}

namespace {
struct MessageCase {
    const char* text;
    QByteArray bytes;
};

void PrintTo(const MessageCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" as " << c.bytes.toHex(' ').toStdString();
}

class MessagePass : public ::testing::TestWithParam<MessageCase> {};
} // namespace

TEST_P(MessagePass, TextThenFfBytes) {
    const MessageCase c = GetParam();
    RadioData d = newData();
    d.Messages.Message2.assign(c.text);
    const RadioImage image = encode(d);
    EXPECT_EQ(image.slice(0x0A30, 32), c.bytes);
    RadioData back = newData();
    DecodeImage(image, back);
    EXPECT_EQ(TrimAtNul(back.Messages.Message2.view()), QByteArray(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MessagePass,
    ::testing::Values(MessageCase{"Hello", QByteArray("Hello") + QByteArray(27, '\xFF')},
                      MessageCase{"", QByteArray(32, '\xFF')},
                      MessageCase{"0123456789ABCDEFGHIJKLMNOPQRSTUV",
                                  QByteArray("0123456789ABCDEFGHIJKLMNOPQRSTUV")}));

namespace {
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

TEST_P(FmPass, PresetCodeAndReadBack) {
    const FmCase c = GetParam();
    RadioData d = newData();
    d.Fm.FmPreset[7].assign(c.text);
    const RadioImage image = encode(d);
    EXPECT_EQ(image.be16(0x09B0 + 14), c.code);
    RadioData back = newData();
    DecodeImage(image, back);
    EXPECT_EQ(TrimAtNul(back.Fm.FmPreset[7].view()), QByteArray(c.readBack));
}

INSTANTIATE_TEST_SUITE_P(Presets, FmPass,
                         ::testing::Values(FmCase{"88.80", 256, "88.80"}, FmCase{"76", 0, "76.00"},
                                           FmCase{"108.00", 640, "108.00"}, FmCase{"", 0xFFFF, ""},
                                           FmCase{"abc", 0xFFFF, ""}, FmCase{"75.99", 0xFFFF, ""},
                                           FmCase{"108.01", 0xFFFF, ""}));

TEST(FmPass, ModeSwitchChannelAndCurrentFrequency) {
    RadioData d = newData();
    d.Fm.FmMode = 1;
    d.Fm.FmUseRadio = 1;
    d.Fm.FmWorkChannel = 19;
    d.Fm.FmWorkChannel2 = 4;
    const RadioImage image = encode(d);
    EXPECT_EQ(image.slice(0x09D8, 5), QByteArray::fromHex("0101130100"));
    RadioData back = newData();
    DecodeImage(image, back);
    EXPECT_EQ(back.Fm.FmWorkChannel, 19);
    EXPECT_EQ(back.Fm.FmWorkChannel2, 0); // not in the image: kept as it was
    EXPECT_EQ(TrimAtNul(back.Fm.FmScanFreq.view()), QByteArray("88.80"));
}

TEST(ModelBlockPass, ModelCodeAndBandFromTheCurrentIdentity) {
    RadioData d = newData();
    d.Model.ModelCodeText.assign("XXXXX");
    RadioImage image;
    EncodeImage(d, uhf(), image);
    EXPECT_EQ(image.slice(0x0A50, 8), QByteArray::fromHex("00564D3531370200"));
    EXPECT_EQ(d.Model.BandCode, 2);
}

TEST(FullPass, EncodeDecodeEncodeIsStableAndKeepsEveryImageField) {
    const RadioData rich = test::RichData();
    const RadioImage first = encode(rich);
    RadioData back = newData();
    DecodeImage(first, back);
    EXPECT_EQ(encode(back), first);

    ASSERT_EQ(back.ChannelCount, MaxChannels);
    for (int i = 0; i < MaxChannels; ++i) {
        const ChannelRecord& a = *rich.findChannel(i + 1);
        const ChannelRecord& b = back.Channels[i];
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(b.ChNo, i + 1);
        EXPECT_EQ(TrimAtNul(b.RxFreq.view()), TrimAtNul(a.RxFreq.view()));
        EXPECT_EQ(TrimAtNul(b.OffsetFreq.view()), TrimAtNul(a.OffsetFreq.view()));
        EXPECT_EQ(TrimAtNul(b.ChName.view()), TrimAtNul(a.ChName.view()));
        EXPECT_EQ(TrimAtNul(b.ChText.view()), TrimAtNul(a.ChText.view()));
        for (auto field :
             {&ChannelRecord::RxTone, &ChannelRecord::TxTone, &ChannelRecord::ScanAdd,
              &ChannelRecord::PttId, &ChannelRecord::Spacing, &ChannelRecord::TxPower,
              &ChannelRecord::ChBusyLockout, &ChannelRecord::OptSignal,
              &ChannelRecord::ChAutodialNo, &ChannelRecord::Duplex, &ChannelRecord::ChWhisper,
              &ChannelRecord::ChSignalRelation, &ChannelRecord::ChTxStop,
              &ChannelRecord::ChToneEncrypt, &ChannelRecord::ChCompander})
            EXPECT_EQ(b.*field, a.*field);
        EXPECT_EQ(b.ChTalkAround, a.ChTalkAround);
        EXPECT_EQ(b.ChReverse, a.ChTalkAround ? 0 : a.ChReverse);
    }
    OptionFeatures options = rich.Options;
    options.StartupText = back.Options.StartupText;
    EXPECT_EQ(back.Options, options);
    EXPECT_EQ(TrimAtNul(back.Options.StartupText.view()),
              TrimAtNul(rich.Options.StartupText.view()));
    EXPECT_EQ(back.Keys, rich.Keys);
    for (int k = 0; k < AutodialCount; ++k)
        EXPECT_EQ(TrimAtNul(back.Dtmf.Autodial[k].Code.view()),
                  TrimAtNul(rich.Dtmf.Autodial[k].Code.view()));
    EXPECT_EQ(TrimAtNul(back.Messages.Message2.view()), TrimAtNul(rich.Messages.Message2.view()));
}

TEST(FeatureFlags, ZeroFlagsTakeTheRadiosBitsAndSetFlagsStay) {
    RadioImage image;
    image.setU8(0x0A80, 0b101001);
    std::array<qint16, FeatureFlagCount> flags = {0, -1, 0, 1, 0, 0};
    CompleteFeatureFlags(flags, image);
    const qint16 expected[FeatureFlagCount] = {1, -1, 0, 1, 0, 1};
    for (int k = 0; k < FeatureFlagCount; ++k)
        EXPECT_EQ(flags[k], expected[k]) << k;
}

TEST(RadioInfoDecoding, FieldsEndAtZeroOrFfAndKeepDoubleByteText) {
    RadioImage image;
    image.write(0x1A11, "VM517");
    image.setU8(0x1A16, 2);
    image.write(0x1A18, "0086");
    image.write(0x1A20, QByteArray(16, '\xFF'));
    image.write(0x1A30, "2026-12-12");
    image.write(0x1A90, QByteArray::fromHex("D6D0CEC4"));
    const RadioInfo info = DecodeRadioInfo(image, "V300");
    EXPECT_EQ(info.InfoModelCode, QByteArray("VM517"));
    EXPECT_EQ(info.BandIndex, 2);
    EXPECT_EQ(info.AreaCode, QByteArray("0086"));
    EXPECT_EQ(info.SerialNumber, QByteArray());
    EXPECT_EQ(info.ProductionDate, QByteArray("2026-12-12"));
    EXPECT_EQ(info.InfoFirmwareVersion, QByteArray("V300"));
    AnsiCodec::setPage(AnsiCodec::Page::Gbk);
    EXPECT_EQ(AnsiCodec::toUnicode(info.Seller), QStringLiteral(u"中文"));
    AnsiCodec::setPage(AnsiCodec::Page::Windows1252);
}

namespace {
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
    QByteArray block = QByteArray::fromHex("571A4010") + QByteArray(12, 'x') + c.radio;
    EXPECT_EQ(PasswordMatches(block, QString::fromLatin1(c.entered)), c.matches);
}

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

TEST(Password, AShortBlockNeverReadsPastItsEnd) {
    EXPECT_TRUE(PasswordMatches(QByteArray::fromHex("571A40"), QStringLiteral("x")));
}
