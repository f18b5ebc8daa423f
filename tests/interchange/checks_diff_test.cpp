// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixtures.h"
#include "support/printers.h"

#include "interchange/data_checks.h"
#include "interchange/data_diff.h"

#include <gtest/gtest.h>

using namespace zelk7m;
using zelk7m::test::Tone;

namespace {

// Renders each problem checkData finds in language 1, so a test compares whole report lines and
// their order at once; data with no problem gives an empty list.
QStringList checked(const RadioData& d, const RadioIdentity& identity) {
    QStringList lines;
    for (const Problem& p : checkData(d, identity))
        lines << p.render(1);
    return lines;
}

// Two channels that a radio programmer would write without a second look.
RadioData cleanData(RadioIdentity& identity) {
    // The identity is taken by reference so the caller checks the data against the same identity
    // it was built with; by the expected messages, the default identity's band is 144 - 146 MHz.
    RadioData d = test::EmptyData(identity);
    ChannelRecord& one = test::AddTestChannel(d, 1, "145.50000");
    one.chName.assign("SIMPLX");
    ChannelRecord& two = test::AddTestChannel(d, 2, "145.60000");
    // Duplex 1 with an offset of 0.60000 makes channel 2 a repeater transmitting below its RX
    // frequency: an offset of 2.00000 then gives the 143.60000 MHz TX frequency that the
    // out-of-band case expects.
    two.duplex = 1;
    two.offsetFreq.assign("0.60000");
    two.txTone = qint16(Tone("88.5"));
    two.optSignal = 1;
    // The channel names autodial memory 3 one-based, while the memory sits at autodial[2]. The
    // memory must hold a code, or the DTMF check reports it as empty.
    two.chAutodialNo = 3;
    d.dtmf.autodial[2].code.assign("123");
    d.options.workMode = 1;           // channel mode
    d.options.workChannel = 1;        // channel 2
    d.options.optPriorityChannel = 0; // channel 1
    // With fixed scan priority the scan priority channel is checked. It is stored as the channel
    // number itself (5 is reported as channel 5), unlike workChannel and optPriorityChannel, which
    // count from 0.
    d.scan.scanPriority = 1;
    d.scan.priorityChannel = 2;
    return d;
}

TEST(DataChecks, FindNothingInCleanData) {
    RadioIdentity identity;
    EXPECT_EQ(checked(cleanData(identity), identity), QStringList());
}

// A captureless lambda converts to this function pointer. An empty expected list means the change
// must pass unreported.
struct CheckCase {
    const char* what;
    void (*spoil)(RadioData&);
    QStringList expected;
};

TEST(DataChecks, ReportEachProblemWithItsChannel) {
    const CheckCase cases[] = {
        {"TX outside the band",
         [](RadioData& d) { d.channels[1].offsetFreq.assign("2.00000"); },
         {QStringLiteral(
             "Channel 2: TX frequency 143.60000 MHz is outside the band 144 - 146 MHz.")}},
        {"TX outside, but TX Stop",
         [](RadioData& d) {
             // With TX Stop set the channel never transmits, so its out-of-band TX frequency
             // raises no problem.
             d.channels[1].offsetFreq.assign("2.00000");
             d.channels[1].chTxStop = 1;
         },
         {}},
        {"RX outside the band",
         [](RadioData& d) { d.channels[0].rxFreq.assign("150.00000"); },
         {QStringLiteral(
             "Channel 1: RX frequency 150.00000 MHz is outside the band 144 - 146 MHz.")}},
        {"same RX and tones",
         [](RadioData& d) {
             // "145.5" is channel 1's "145.50000" written shorter, so duplicates are found by
             // frequency value rather than text, and a different name does not keep the two apart.
             ChannelRecord& ch = test::AddTestChannel(d, 9, "145.5");
             ch.chName.assign("OTHER");
         },
         {QStringLiteral("Channel 9: same RX frequency and tones as channel 1.")}},
        {"same RX, other tones",
         [](RadioData& d) {
             // A different decode tone alone keeps two channels on one RX frequency from being
             // reported.
             test::AddTestChannel(d, 9, "145.50000").rxTone = qint16(Tone("D023N"));
         },
         {}},
        {"repeater without offset",
         [](RadioData& d) { d.channels[1].offsetFreq.assign("0"); },
         {QStringLiteral("Channel 2: repeater duplex \"-\" with an offset of 0.")}},
        {"empty scan list",
         [](RadioData& d) { d.channels[0].scanAdd = d.channels[1].scanAdd = 0; },
         {QStringLiteral("The scan list is empty: no channel has Scan Add.")}},
        {"missing scan priority channel",
         [](RadioData& d) { d.scan.priorityChannel = 5; },
         {QStringLiteral("The scan priority channel 5 does not exist.")}},
        {"unset scan priority channel",
         [](RadioData& d) { d.scan.priorityChannel = 255; },
         {QStringLiteral("The scan priority is fixed but no priority channel is set.")}},
        {"priority channel unused without fixed priority",
         [](RadioData& d) {
             // Without fixed priority the scan priority channel is unused, so a channel 5 that
             // does not exist passes.
             d.scan.scanPriority = 0;
             d.scan.priorityChannel = 5;
         },
         {}},
        {"missing priority channel",
         [](RadioData& d) { d.options.optPriorityChannel = 6; },
         {QStringLiteral("The priority channel 7 of Function Setup does not exist.")}},
        {"missing work channel",
         [](RadioData& d) { d.options.workChannel = 99; },
         {QStringLiteral("The work channel 100 does not exist.")}},
        {"work channel unused in frequency mode",
         [](RadioData& d) {
             // Work mode 0 is frequency mode, in which the work channel is unused, so the missing
             // channel 100 passes.
             d.options.workChannel = 99;
             d.options.workMode = 0;
         },
         {}},
        {"empty autodial memory",
         [](RadioData& d) { d.dtmf.autodial[2].code.assign(""); },
         {QStringLiteral("Channel 2: DTMF signalling with autodial memory 3, which is empty.")}},
        {"autodial memory out of range",
         [](RadioData& d) { d.channels[1].chAutodialNo = 17; },
         {QStringLiteral("Channel 2: DTMF signalling with autodial memory 17, which is empty.")}},
        {"autodial Off", [](RadioData& d) { d.channels[1].chAutodialNo = 0; }, {}},
        {"repeated name",
         [](RadioData& d) { test::AddTestChannel(d, 5, "144.1").chName.assign("SIMPLX"); },
         {QStringLiteral("Channel 5: the name \"SIMPLX\" is also on channel 1.")}},
        {"empty names repeat freely",
         [](RadioData& d) {
             // Two channels with empty names are not reported as a repeated name.
             test::AddTestChannel(d, 5, "144.1");
             test::AddTestChannel(d, 6, "144.2");
         },
         {}},
        {"VFO outside the band",
         [](RadioData& d) { d.vfo.rxFreq.assign("440.00000"); },
         {QStringLiteral("VFO: RX frequency 440.00000 MHz is outside the band 144 - 146 MHz.")}},
    };
    // Each case starts from freshly built data and its own identity, so no case's change leaks
    // into the next.
    for (const CheckCase& c : cases) {
        RadioIdentity identity;
        RadioData d = cleanData(identity);
        c.spoil(d);
        EXPECT_EQ(checked(d, identity), c.expected) << c.what;
    }
}

// Channel problems come before problems of the whole data. The expected order holds even though
// channel 3 is stored first after the swap.
TEST(DataChecks, ListChannelProblemsInChannelOrderThenTheWholeData) {
    RadioIdentity identity;
    RadioData d = cleanData(identity);
    // Added at the end of the list, numbered before the others.
    ChannelRecord& zero = test::AddTestChannel(d, 3, "145.60000");
    // Duplex 2 is reported as "+". With an offset of 0 it is the one channel problem in this data.
    zero.duplex = 2;
    zero.offsetFreq.assign("0");
    std::swap(d.channels[0], d.channels[2]);
    // workChannel 50 counts from 0, so the report names channel 51.
    d.options.workChannel = 50;
    EXPECT_EQ(checked(d, identity),
              QStringList({QStringLiteral("Channel 3: repeater duplex \"+\" with an offset of 0."),
                           QStringLiteral("The work channel 51 does not exist.")}));
}

// Band index 2 is 400 - 480 MHz. bandExtension raises the upper limit: 500.00000 passes while it
// is 1 and is reported once it is 0. 440.00000 for the VFO and channel 2 passes either way.
TEST(DataChecks, UseTheExtendedUpperLimitOfTheUhfBand) {
    RadioIdentity identity;
    RadioData d = cleanData(identity);
    identity.setBandIndex(2);
    d.vfo.rxFreq.assign("440.00000");
    d.channels[0].rxFreq.assign("500.00000");
    d.channels[1].rxFreq.assign("440.00000");
    d.options.bandExtension = 1;
    EXPECT_EQ(checked(d, identity), QStringList());
    d.options.bandExtension = 0;
    EXPECT_EQ(checked(d, identity), QStringList{QStringLiteral(
                                        "Channel 1: RX frequency 500.00000 MHz is outside the band "
                                        "400 - 480 MHz.")});
}

struct SettingCase {
    const char* what;
    void (*spoil)(RadioData&);
    // A single expected line, unlike CheckCase, because each case spoils one setting.
    const char* expected; // "" for none
};

// Every settings field whose value its list does not offer is reported with
// its window, its caption and the value; the values a new data set holds (a
// VOX delay of 30, a DTMF speed of 20) are the radio's own and pass.
TEST(DataChecks, ReportEverySettingOutsideItsList) {
    // In-list values sit beside out-of-list ones so that both sides of each list are pinned. For
    // example, a first digit time of 0 (Off) passes while 25 fails, and group code 15 passes while
    // 5 fails.
    const SettingCase cases[] = {
        {"PF1 long key", [](RadioData& d) { d.keys.pf1LongKey = 9; },
         "Key Setting, PF1 Long Key: the value 9 is not in its list."},
        {"PF1 short key", [](RadioData& d) { d.keys.pf1ShortKey = 5; },
         "Key Setting, PF1 Short Key: the value 5 is not in its list."},
        {"PF2 key", [](RadioData& d) { d.keys.pf2Key = -1; },
         "Key Setting, PF2 Key: the value -1 is not in its list."},
        {"PF1 keys in their list", [](RadioData& d) { d.keys.pf1LongKey = d.keys.pf1ShortKey = 4; },
         ""},
        {"time-out timer", [](RadioData& d) { d.options.tot = 41; },
         "Function Setup, Time Out Timer(TOT)[s]: the value 41 is not in its list."},
        {"VOX delay", [](RadioData& d) { d.options.voxDelay = 0; },
         "Function Setup, VOX Delay Time[s]: the value 0 is not in its list."},
        {"VOX delay in its list", [](RadioData& d) { d.options.voxDelay = 10; }, ""},
        {"hidden voice prompt", [](RadioData& d) { d.options.voicePrompt = 3; },
         "Function Setup, Voice Prompt: the value 3 is not in its list."},
        {"check box", [](RadioData& d) { d.options.beep = 2; },
         "Function Setup, Beep: the value 2 is not in its list."},
        {"autodial memory", [](RadioData& d) { d.options.autodialMemory = 0; },
         "Function Setup, Autodial Memory: the value 0 is not in its list."},
        {"DTMF speed", [](RadioData& d) { d.dtmf.dtmfSpeed = 11; },
         "DTMF, DTMF Speed[ms]: the value 11 is not in its list."},
        {"first digit time between steps", [](RadioData& d) { d.dtmf.firstDigitTime = 25; },
         "DTMF, First Digit Time[ms]: the value 25 is not in its list."},
        {"first digit time off", [](RadioData& d) { d.dtmf.firstDigitTime = 0; }, ""},
        {"group code", [](RadioData& d) { d.dtmf.groupCode = 5; },
         "DTMF, Group Code: the value 5 is not in its list."},
        {"group code #", [](RadioData& d) { d.dtmf.groupCode = 15; }, ""},
        {"scan look back time", [](RadioData& d) { d.scan.lookBackTimeA = 12; },
         "Scan Information, Look Back Time A[s]: the value 12 is not in its list."},
        {"revert channel of another priority mode",
         [](RadioData& d) {
             // Revert channel 2 is reported only after scanPriority is set to 0, so the list
             // offered for Revert Channel depends on the scan priority mode.
             d.scan.scanPriority = 0;
             d.scan.revertChannel = 2;
         },
         "Scan Information, Revert Channel: the value 2 is not in its list."},
        {"broadcast mode", [](RadioData& d) { d.fm.fmMode = 2; },
         "Radio Setting, Mode: the value 2 is not in its list."},
        {"broadcast work channel", [](RadioData& d) { d.fm.fmWorkChannel = 20; },
         "Radio Setting, Work Channel: the value 20 is not in its list."},
    };
    for (const SettingCase& c : cases) {
        SCOPED_TRACE(c.what);
        RadioIdentity identity;
        RadioData d = cleanData(identity);
        c.spoil(d);
        // An empty expected string becomes an empty list, not a list holding one empty line.
        const QStringList expected =
            *c.expected ? QStringList{QString::fromUtf8(c.expected)} : QStringList();
        EXPECT_EQ(checked(d, identity), expected);
    }
}

TEST(DataChecks, NameSettingsInTheLanguageShownAfterTheOtherProblems) {
    RadioIdentity identity;
    RadioData d = cleanData(identity);
    d.keys.pf1LongKey = 7;
    d.options.workChannel = 50;
    // Problems hold no fixed text: each render call picks the language (1 English, 2 Chinese), and
    // kind() gives a name that stays the same across languages.
    const QList<Problem> problems = checkData(d, identity);
    // The work-channel problem comes first and the setting problem second, matching the order the
    // test name states.
    ASSERT_EQ(problems.size(), 2);
    EXPECT_EQ(problems[0].render(1), QStringLiteral("The work channel 51 does not exist."));
    EXPECT_EQ(problems[1].render(2), QStringLiteral("按键设置，PF1 长按键：值 7 不在其列表中。"));
    // Scripts tell the problems apart by their kind, whatever the language.
    EXPECT_EQ(problems[0].kind(), QStringLiteral("workChannelMissing"));
    EXPECT_EQ(problems[1].kind(), QStringLiteral("settingOutsideList"));
}

// ---- Comparison ---------------------------------------------------------------------

QStringList diffed(const RadioData& a, const RadioData& b, bool reserved = false, int lang = 1) {
    // Keeps only differences whose reserved flag equals the argument: by default the ones a user
    // sees, with true the reserved and derived ones. A.dat and B.dat label a channel found on one
    // side only.
    QStringList lines;
    for (const Difference& d : diffData(a, b, lang))
        if (d.reserved == reserved)
            lines << d.render(lang, QStringLiteral("A.dat"), QStringLiteral("B.dat"));
    return lines;
}

TEST(DataDiff, FindsNothingBetweenEqualData) {
    RadioIdentity identity;
    const RadioData a = cleanData(identity);
    // Comparing the data with itself must give no difference at all.
    EXPECT_TRUE(diffData(a, a, 1).isEmpty());
}

// Each change below alters storage only: list order, a shorter text for the same frequency, bytes
// after a NUL in a name or message, and slot 5, which lies past the two counted channels.
TEST(DataDiff, ComparesWhatTheRadioHoldsNotHowItIsStored) {
    RadioIdentity identity;
    const RadioData a = cleanData(identity);
    RadioData b = a;
    std::swap(b.channels[0], b.channels[1]);                 // list order
    b.channels[0].rxFreq.assign("145.6");                    // same frequency, other text
    b.vfo.chName.assign(QByteArrayView("\0xy", 3));          // empty either way
    b.messages.message1.assign(QByteArrayView("\0junk", 5)); // empty either way
    b.channels[5].rxFreq.assign("999.00000");                // past the channel count
    EXPECT_TRUE(diffData(a, b, 1).isEmpty());
}

// The expected lines run VFO, channels by number, Function Setup, messages, then DTMF. Frequencies
// show with six decimals, and the stored autodial digits E and F show as * and #.
TEST(DataDiff, NamesWhatDiffersAsTheVerifyAfterAWriteDoes) {
    RadioIdentity identity;
    const RadioData a = cleanData(identity);
    RadioData b = a;
    b.channels[0].rxFreq.assign("145.52500");
    b.channels[0].rxTone = qint16(Tone("D023I"));
    // Changing the second record's number makes channel 2 appear only in A and channel 4 only in
    // B. Each is listed with its frequency and, where set, its name.
    b.channels[1].chNo = 4; // channel 2 is gone, channel 4 is new
    b.channels[1].chName.assign("RPT2");
    b.vfo.chName.assign("V");
    b.options.squelchLevel = 7;
    b.dtmf.autodial[2].code.assign("12EF");
    b.messages.message2.assign("HELLO");
    EXPECT_EQ(diffed(a, b),
              QStringList({QStringLiteral("VFO: name: \"\" → \"V\""),
                           QStringLiteral("Channel 1: RX frequency: 145.500000 → 145.525000"),
                           QStringLiteral("Channel 1: CTCSS/DCS decode: None → D023I"),
                           QStringLiteral("Channel 2: only in A.dat (145.600000)"),
                           QStringLiteral("Channel 4: only in B.dat (145.600000 RPT2)"),
                           QStringLiteral("Function Setup: Squelch Level: 4 → 7"),
                           QStringLiteral("Embedded message line 2: \"\" → \"HELLO\""),
                           QStringLiteral("DTMF autodial memory 3: \"123\" → \"12*#\"")}));
    // In language 2 the same line uses full-width colons and translated captions, while the values
    // stay as they are.
    EXPECT_EQ(diffed(a, b, false, 2).first(), QStringLiteral("VFO：名称：\"\" → \"V\""));
}

// The settings show as their windows show them, in the user's language.
struct ShownCase {
    // The change is applied to a copy of the clean data, and the two texts are the one line each
    // language must show for it.
    const char* what;
    void (*change)(RadioData&);
    const char* english;
    const char* chinese;
};

TEST(DataDiff, ShowsSettingsAsTheirWindowsShowThem) {
    // Stored values are mapped as their windows show them. workMode 1 shows Channel and 0
    // Frequency. tot 4 shows 60. firstDigitTime 40 shows 200 ms. dropoutDelayTime 45 shows 4.5 s.
    // optPriorityChannel 1 and fmWorkChannel2 2 show as 2 and 3. A backlight colour of 9, outside
    // the list, shows as the raw value.
    const ShownCase cases[] = {
        {"work mode, stored inverted", [](RadioData& d) { d.options.workMode = 0; },
         "Function Setup: Work Mode: Channel → Frequency", "功能设置：工作模式：信道 → 频率"},
        {"time-out timer", [](RadioData& d) { d.options.tot = 4; },
         "Function Setup: Time Out Timer(TOT)[s]: Off → 60", "功能设置：发射限时[秒]：关 → 60"},
        {"check box", [](RadioData& d) { d.options.batterySave = 1; },
         "Function Setup: Battery Save: Off → On", "功能设置：省电：关 → 开"},
        {"priority channel from 1", [](RadioData& d) { d.options.optPriorityChannel = 1; },
         "Function Setup: Priority Channel: 1 → 2", "功能设置：优先信道：1 → 2"},
        {"PF2 key", [](RadioData& d) { d.keys.pf2Key = 1; },
         "Key Setting: PF2 Key: Transient Squelch Off → Squelch Off",
         "按键设置：PF2 键：瞬时静噪关闭 → 静噪关闭"},
        {"decode type", [](RadioData& d) { d.dtmf.decodeType = 1; },
         "DTMF: DTMF Decode Type: Code Squelch → Selective Call",
         "DTMF：DTMF 解码类型：编码静噪 → 选择呼叫"},
        {"digit time in ms", [](RadioData& d) { d.dtmf.firstDigitTime = 40; },
         "DTMF: First Digit Time[ms]: Off → 200", "DTMF：首位码时间[毫秒]：关 → 200"},
        {"group code", [](RadioData& d) { d.dtmf.groupCode = 14; }, "DTMF: Group Code: Off → *",
         "DTMF：组呼码：关 → *"},
        {"busy lock-out", [](RadioData& d) { d.channels[0].chBusyLockout = 1; },
         "Channel 1: busy channel lock-out: Off → Carrier", "信道 1：遇忙锁定：关 → 载波"},
        {"a value outside the list", [](RadioData& d) { d.options.backlightColor = 9; },
         "Function Setup: Backlight Color: Green → 9", "功能设置：背光颜色：绿色 → 9"},
        {"scan settings, kept in data files only", [](RadioData& d) { d.scan.priorityChannel = 1; },
         "Scan Information: Priority Channel: 2 → 1", "扫描信息：优先信道：2 → 1"},
        {"scan times", [](RadioData& d) { d.scan.dropoutDelayTime = 45; },
         "Scan Information: Dropout Delay Time[s]: 3.0 → 4.5",
         "扫描信息：扫描接收恢复延迟时间[秒]：3.0 → 4.5"},
        {"the band", [](RadioData& d) { d.model.bandCode = 2; },
         "Model Information: Band: 144 - 146 MHz → 400 - 480 MHz",
         "机型信息：频段：144 - 146 MHz → 400 - 480 MHz"},
        {"second broadcast work channel", [](RadioData& d) { d.fm.fmWorkChannel2 = 2; },
         "Radio Setting: Second Work Channel: 1 → 3", "收音机设置：第二工作信道：1 → 3"},
    };
    // Every case compares the same base data with its own fresh copy, so a single change yields
    // exactly one line in each language.
    RadioIdentity identity;
    const RadioData a = cleanData(identity);
    for (const ShownCase& c : cases) {
        SCOPED_TRACE(c.what);
        RadioData b = a;
        c.change(b);
        EXPECT_EQ(diffed(a, b), QStringList{QString::fromUtf8(c.english)});
        EXPECT_EQ(diffed(a, b, false, 2), QStringList{QString::fromUtf8(c.chinese)});
    }
}

// These fields are hidden from the default report. With reserved set to true they appear under
// their raw field names and sections, as "ChTextMaxLen" and "dtmf", rather than window captions.
TEST(DataDiff, MarksReservedAndDerivedValues) {
    RadioIdentity identity;
    const RadioData a = cleanData(identity);
    RadioData b = a;
    b.channels[0].chTextMaxLen = 3; // follows from the DTMF decode type
    b.channels[1].chReserveA = 7;   // reserved
    b.vfo.scanAdd = 1;              // no part of the radio's memory
    b.dtmf.bot.length = 4;          // follows from the code
    b.fleetSync.ownFleet = 12;      // no window shows it
    EXPECT_EQ(diffed(a, b), QStringList());
    EXPECT_EQ(diffed(a, b, true), QStringList({QStringLiteral("VFO: ScanAdd: 0 → 1"),
                                               QStringLiteral("Channel 1: ChTextMaxLen: 10 → 3"),
                                               QStringLiteral("Channel 2: ChReserveA: 0 → 7"),
                                               QStringLiteral("dtmf: BotLength: 0 → 4"),
                                               QStringLiteral("fleetSync: OwnFleet: 255 → 12")}));
}

// settingsDifferences leaves out the channel and VFO frequency changes and keeps only the scan
// setting. The labels are empty because no one-sided channel line needs a file name.
TEST(DataDiff, ListsOnlySettingsAsTheChangesOutsideTheChannelList) {
    RadioIdentity identity;
    const RadioData a = cleanData(identity);
    RadioData b = a;
    b.channels[0].rxFreq.assign("145.52500");
    b.vfo.rxFreq.assign("145.00000");
    b.scan.priorityChannel = 128;
    QStringList lines;
    for (const Difference& d : settingsDifferences(a, b, 1))
        lines << d.render(1, {}, {});
    EXPECT_EQ(lines, QStringList{QStringLiteral("Scan Information: Priority Channel: 2 → 128")});
}

} // namespace
