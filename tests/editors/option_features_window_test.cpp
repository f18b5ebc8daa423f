// SPDX-License-Identifier: GPL-3.0-or-later
#include "function_test_keys.h"
#include "support/editor_fixture.h"
#include "support/printers.h"

#include "editors/channels/channel_editing.h"
#include "editors/functions/option_features_window.h"
#include "files/app_state.h"
#include "lang/texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

using namespace zelk7m;
using test::ChooseByKeys;
using test::Entries;

namespace {

// Fixture for the Function Setup window. SetUp gives channels 7, 3 and 5 an RX frequency, so
// exactly those three count as in use; storeCell's first argument is the channel number plus one.
class FunctionSetup : public test::EditorFixture {
  protected:
    std::unique_ptr<OptionFeaturesWindow> window;

    void SetUp() override {
        EditorFixture::SetUp();
        for (int n : {7, 3, 5}) // channels 7, 3 and 5 in that list order
            editing->storeCell(n + 1, ChannelField::RxFrequency, QStringLiteral("150"));
    }
    // Builds the window from the current record and feature flags. Tests set their stored values
    // first, because the expectations depend on what the window reads when it opens.
    void open() {
        window = std::make_unique<OptionFeaturesWindow>(*editing, state.featureFlags);
        window->show();
    }
    // The record the window reads and writes; the tests check it directly after opening and after
    // each choice.
    OptionFeatures& options() { return state.workspace.curData.options; }
};

// What opening the window shows for a stored value, and what it stores back.
struct OpenCase {
    // Case description, also used through CaseName as the test name.
    const char* what;
    // Pointer to the OptionFeatures member under test, read and written through .*.
    qint16 OptionFeatures::*field;
    // Value placed in the record before opening.
    qint16 stored;
    int list; // the list's place in the store; -1 the call response, 300/301 the VOX lists
    // Entry the list must show once the window is open.
    const char* shown;
    // Value the record must hold after opening. Where the stored value has no entry, it differs
    // from stored: 30 becomes 1 for the VOX delay, and 41 becomes 0 for TOT.
    qint16 after;
    // Value for featureFlags[3]. With 1, the call response list also offers "Vibration"; with the
    // default 0, a stored 1 shows "Off" and is rewritten to 0.
    qint16 flag3 = 0;
};
void PrintTo(const OpenCase& c, std::ostream* os) {
    *os << c.what;
}

class FunctionSetupOpening : public FunctionSetup, public ::testing::WithParamInterface<OpenCase> {
  protected:
    // Maps a case's list id to its combo: -1 is the call response, 300 and up picks VOX list id -
    // 300, and any other id is a numbered list.
    QComboBox* listOf(int id) const {
        if (id == -1) return window->callResponse();
        if (id >= 300) return window->voxList(id - 300);
        return window->list(id);
    }
};

// Sets the flag and the stored value, opens the window, then checks both the entry shown and what
// the record now holds.
TEST_P(FunctionSetupOpening, ShowsTheEntryAndStoresItsValue) {
    const OpenCase c = GetParam();
    state.featureFlags[3] = c.flag3;
    options().*c.field = c.stored;
    open();
    EXPECT_EQ(listOf(c.list)->currentText(), QString::fromUtf8(c.shown));
    EXPECT_EQ(options().*c.field, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FunctionSetupOpening,
    ::testing::Values(
        OpenCase{"VOX delay of a new record", &OptionFeatures::voxDelay, 30, 301, "0.5", 1},
        OpenCase{"VOX delay 5 s", &OptionFeatures::voxDelay, 10, 301, "5.0", 10},
        OpenCase{"chord call response", &OptionFeatures::callResponse, 3, -1, "Off", 0, 1},
        OpenCase{"vibration offered", &OptionFeatures::callResponse, 1, -1, "Vibration", 1, 1},
        OpenCase{"vibration not offered", &OptionFeatures::callResponse, 1, -1, "Off", 0},
        OpenCase{"priority channel not in use", &OptionFeatures::optPriorityChannel, 9, 3, "3", 2},
        OpenCase{"priority channel in use", &OptionFeatures::optPriorityChannel, 4, 3, "5", 4},
        OpenCase{"work channel of a new record", &OptionFeatures::workChannel, 1, 18, "3", 2},
        OpenCase{"TOT past the list", &OptionFeatures::tot, 41, 9, "Off", 0},
        OpenCase{"TOT 600 s", &OptionFeatures::tot, 40, 9, "600", 40},
        OpenCase{"squelch from a radio byte", &OptionFeatures::squelchLevel, 255, 0, "0", 0},
        OpenCase{"negative backlight", &OptionFeatures::backlight, -1, 6, "Off", 0},
        OpenCase{"frequency mode", &OptionFeatures::workMode, 0, 14, "Frequency", 0},
        OpenCase{"channel mode", &OptionFeatures::workMode, 1, 14, "Channel", 1}),
    [](const auto& p) { return test::CaseName(p.param.what); });

// Each list's entries at their places, and the value the last entry stores.
struct ListCase {
    // List id, with 300 and 301 meaning the VOX level and VOX delay lists.
    int list;
    // Number of entries the list must hold.
    int count;
    // Position whose entry text is checked.
    int position;
    const char* entry;
    qint16 OptionFeatures::*field;
    // Value stored after the last entry is chosen with arrow keys.
    qint16 lastStores;
};
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << "list " << c.list << " entry " << c.entry;
}

class FunctionSetupLists : public FunctionSetup, public ::testing::WithParamInterface<ListCase> {};

// Checks the entry count and one entry's text. It then moves to the last entry by arrow keys and
// checks what that choice stores.
TEST_P(FunctionSetupLists, HoldTheirEntriesAndStoreTheChosenOne) {
    const ListCase c = GetParam();
    open();
    QComboBox* combo = c.list >= 300 ? window->voxList(c.list - 300) : window->list(c.list);
    ASSERT_EQ(combo->count(), c.count);
    EXPECT_EQ(combo->itemText(c.position), QString::fromUtf8(c.entry));
    ChooseByKeys(combo, combo->itemText(c.count - 1));
    EXPECT_EQ(options().*c.field, c.lastStores);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, FunctionSetupLists,
    ::testing::Values(ListCase{0, 10, 9, "9", &OptionFeatures::squelchLevel, 9},
                      ListCase{1, 9, 3, "12.5K", &OptionFeatures::rxStep, 8},
                      ListCase{3, 3, 0, "3", &OptionFeatures::optPriorityChannel, 6},
                      ListCase{4, 3, 2, "Channel Name+Channel No.",
                               &OptionFeatures::channelShowType, 2},
                      ListCase{5, 3, 2, "Orange", &OptionFeatures::backlightColor, 2},
                      ListCase{6, 2, 1, "On", &OptionFeatures::backlight, 1},
                      ListCase{9, 41, 1, "15", &OptionFeatures::tot, 40},
                      ListCase{10, 16, 15, "15", &OptionFeatures::totWarning, 15},
                      ListCase{11, 61, 0, "Off", &OptionFeatures::totRepressKey, 60},
                      ListCase{12, 31, 30, "30", &OptionFeatures::totReset, 30},
                      ListCase{16, 3, 1, "10", &OptionFeatures::scanDwellTime, 2},
                      ListCase{17, 4, 2, "1000Hz", &OptionFeatures::tbstFrequency, 3},
                      ListCase{18, 3, 2, "7", &OptionFeatures::workChannel, 6},
                      ListCase{300, 10, 0, "Off", &OptionFeatures::voxLevel, 9},
                      ListCase{301, 10, 9, "5.0", &OptionFeatures::voxDelay, 10}));

// SetUp added channels in the order 7, 3, 5, but both channel lists must show them ascending.
TEST_F(FunctionSetup, ChannelListsHoldTheChannelsInUseSorted) {
    open();
    const QStringList numbers = QStringLiteral("3 5 7").split(QLatin1Char(' '));
    EXPECT_EQ(Entries(window->list(3)), numbers);
    EXPECT_EQ(Entries(window->list(18)), numbers);
}

// With no channels, the priority list stays empty with no current entry, and the stored 40 is left
// as it was.
TEST_F(FunctionSetup, WithoutChannelsTheChannelListsChooseNothingAndStoreNothing) {
    state.workspace.curData.channelCount = 0;
    options().optPriorityChannel = 40;
    open();
    EXPECT_EQ(window->list(3)->count(), 0);
    EXPECT_EQ(window->list(3)->currentIndex(), -1);
    EXPECT_EQ(options().optPriorityChannel, 40);
}

// Memories 1 and 4 hold codes and appear as "2" and "5". Memory 6 starts with a NUL and counts as
// empty. Unlike the channel lists, this list stores the number shown.
TEST_F(FunctionSetup, TheAutodialListOffersTheFilledMemories) {
    state.workspace.curData.dtmf.autodial[1].code.assign("123");
    state.workspace.curData.dtmf.autodial[4].code.assign(QByteArray("9\0", 2));
    state.workspace.curData.dtmf.autodial[6].code.assign(QByteArray("\0"
                                                                    "77",
                                                                    3)); // empty
    // 7 has no entry, so opening falls back to the first entry, "2", and stores 2.
    options().autodialMemory = 7;
    open();
    EXPECT_EQ(Entries(window->list(19)), QStringLiteral("2 5").split(QLatin1Char(' ')));
    EXPECT_EQ(window->list(19)->currentText(), QStringLiteral("2"));
    EXPECT_EQ(options().autodialMemory, 2);
    ChooseByKeys(window->list(19), QStringLiteral("5"));
    EXPECT_EQ(options().autodialMemory, 5);
}

// Priority 6 shows as channel "7". Clearing channel 7 in the grid drops it from the list and moves
// the stored value to channel 3, stored as 2.
TEST_F(FunctionSetup, DeletingThePriorityChannelMovesItToTheLowestInUse) {
    options().optPriorityChannel = 6;
    open();
    EXPECT_EQ(window->list(3)->currentText(), QStringLiteral("7"));
    editing->storeCell(8, ChannelField::RxFrequency, QString()); // channel 7 cleared in the grid
    EXPECT_EQ(Entries(window->list(3)), QStringLiteral("3 5").split(QLatin1Char(' ')));
    EXPECT_EQ(options().optPriorityChannel, 2);
}

// The band extension box belongs to the 400-480 MHz radio only.
struct BandCase {
    // Band index given to setBandIndex.
    int band;
    // Whether check box 5 must be visible.
    bool shown;
    // Band extension value expected after opening, starting from 5. Only band 2 rewrites it, to 1.
    qint16 after;
};
void PrintTo(const BandCase& c, std::ostream* os) {
    *os << "band " << c.band;
}

class BandExtension : public FunctionSetup, public ::testing::WithParamInterface<BandCase> {};

TEST_P(BandExtension, ShowsOnlyOnTheUhfRadio) {
    state.workspace.identity.setBandIndex(GetParam().band);
    options().bandExtension = 5;
    open();
    // isVisible can be true only because open() shows the window.
    EXPECT_EQ(window->check(5)->isVisible(), GetParam().shown);
    EXPECT_EQ(options().bandExtension, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Bands, BandExtension,
                         ::testing::Values(BandCase{2, true, 1}, BandCase{0, false, 5},
                                           BandCase{1, false, 5}, BandCase{3, false, 5}));

// Sets in-range values plus fields the window has no control for, then requires the whole record
// to be unchanged after opening.
TEST_F(FunctionSetup, ValuesInRangeAndTheHiddenFieldsPassThroughUnchanged) {
    OptionFeatures& o = options();
    o.voxDelay = 4;
    o.optPriorityChannel = 4;
    o.workChannel = 6;
    o.voicePrompt = 7;
    o.tailEliminator = 9;
    o.startingDisplay = 5;
    o.inhibitInitialize = 3;
    o.channelLocked = 2;
    o.voxFunction = 4;
    o.offsetStep = 6;
    o.startupText.assign(QByteArray("Hi\0", 3));
    const OptionFeatures before = o;
    open();
    EXPECT_EQ(options(), before);
}

// One click each: check 1 turns beep on, VOX check 1 clears voxCancelOperation, and check 7 turns
// squelchTailNoSignal on.
TEST_F(FunctionSetup, ClickingACheckBoxStoresIt) {
    open();
    test::ClickCheckBox(window->check(1));
    EXPECT_EQ(options().beep, 1);
    test::ClickCheckBox(window->voxCheck(1));
    EXPECT_EQ(options().voxCancelOperation, 0);
    test::ClickCheckBox(window->check(7));
    EXPECT_EQ(options().squelchTailNoSignal, 1);
}

// Seventeen presses alternate Return (even i) and Tab (odd i). Both keys must move focus forward,
// giving eighteen names from squelchLevel down to voxDelay.
TEST_F(FunctionSetup, TabFollowsTheListsTopToBottom) {
    open();
    QApplication::setActiveWindow(window.get());
    window->list(0)->setFocus();
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 17; ++i) {
        QTest::keyClick(QApplication::focusWidget(), i % 2 ? Qt::Key_Tab : Qt::Key_Return);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited.join(QLatin1Char(' ')),
              QStringLiteral("squelchLevel rxFrequencyStep priorityChannel channelShowType "
                             "backlightColor backlight totTime totWarning totRepressKey totReset "
                             "workMode scanDwellTime workChannel autodialMemory tbstFrequency "
                             "callResponse voxLevel voxDelay"));
}

// Language index 2 with featureFlags[3] set, so the call response list has its two Chinese
// entries.
TEST_F(FunctionSetup, SpeaksChinese) {
    setLangIndex(2);
    state.featureFlags[3] = 1;
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("功能设置"));
    auto* label = window->findChild<QLabel*>(QStringLiteral("squelchLevelLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("静噪等级"));
    EXPECT_EQ(window->list(9)->itemText(0), QStringLiteral("关"));
    EXPECT_EQ(Entries(window->callResponse()),
              (QStringList{QStringLiteral("关"), QStringLiteral("振动")}));
    EXPECT_EQ(window->check(0)->text(), QStringLiteral("省电"));
}

} // namespace
