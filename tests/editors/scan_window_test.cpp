// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/editor_fixture.h"
#include "support/printers.h"
#include "support/widget_helpers.h"

#include "editors/channels/channel_editing.h"
#include "editors/channels/scan_window.h"
#include "files/app_state.h"
#include "lang/texts.h"

#include <QComboBox>

#include <gtest/gtest.h>

using namespace zelk7m;

namespace {

// Fixture for the scan settings window, with channels 3, 7 and 5 in use. The window is built but
// never shown.
class ScanWindow : public test::EditorFixture {
  protected:
    std::unique_ptr<ScanSettingsWindow> window;

    void SetUp() override {
        EditorFixture::SetUp();
        for (int n : {3, 7, 5})
            editing->storeCell(n + 1, ChannelField::RxFrequency, QStringLiteral("150"));
    }
    void open() { window = std::make_unique<ScanSettingsWindow>(*editing); }
    ScanSettings& scan() { return state.workspace.curData.scan; }
    void choose(int list, const QString& text) { test::Choose(window->list(list), text); }
    QStringList entries(int list) { return test::Entries(window->list(list)); }
};

} // namespace

// Times are stored in tenths of a second: 20 shows as "2.0", choosing "3.5" stores 35, and "5.0"
// for the TX dwell stores 50.
TEST_F(ScanWindow, TimesShowAsSecondsAndStoreTenths) {
    scan().lookBackTimeA = 20;
    open();
    EXPECT_EQ(window->list(2)->currentText(), QStringLiteral("2.0"));
    EXPECT_EQ(entries(5).size(), 9);
    choose(2, QStringLiteral("3.5"));
    EXPECT_EQ(scan().lookBackTimeA, 35);
    choose(6, QStringLiteral("5.0"));
    EXPECT_EQ(scan().txDwellTime, 50);
}

namespace {
// Priority and revert values before the change, the priority mode chosen, and the expected revert
// entry count and revert value afterwards.
struct RevertCase {
    int priorityBefore, revertBefore;
    const char* priorityAfter;
    int entries;
    int revertAfter;
};

void PrintTo(const RevertCase& c, std::ostream* os) {
    *os << "priority " << c.priorityBefore << ", revert " << c.revertBefore << " -> "
        << c.priorityAfter << ", " << c.entries << " entries, revert " << c.revertAfter;
}

class RevertList : public ScanWindow, public ::testing::WithParamInterface<RevertCase> {};
} // namespace

// From priority 1 with revert 3, choosing "None" leaves two entries and resets revert to 1, while
// "Selected" keeps 3. From revert 0, "Selected" gives 2, and "Fixed" offers four entries.
TEST_P(RevertList, TheTalkBackChoiceSurvivesAChangeOfMode) {
    const RevertCase c = GetParam();
    scan().scanPriority = qint16(c.priorityBefore);
    scan().revertChannel = qint16(c.revertBefore);
    open();
    choose(0, QString::fromLatin1(c.priorityAfter));
    EXPECT_EQ(window->list(4)->count(), c.entries);
    EXPECT_EQ(scan().revertChannel, c.revertAfter);
}

INSTANTIATE_TEST_SUITE_P(Modes, RevertList,
                         ::testing::Values(RevertCase{1, 3, "None", 2, 1},
                                           RevertCase{1, 3, "Selected", 2, 3},
                                           RevertCase{1, 0, "Selected", 2, 2},
                                           RevertCase{0, 1, "Fixed", 4, 1}));

// Priority mode 2 disables list 7 and enables list 2. "Fixed" enables list 7 again, and "None"
// disables both.
TEST_F(ScanWindow, EnablingFollowsThePriorityMode) {
    scan().scanPriority = 2;
    scan().priorityChannel = 5;
    open();
    EXPECT_FALSE(window->list(7)->isEnabled());
    EXPECT_TRUE(window->list(2)->isEnabled());
    EXPECT_EQ(entries(4),
              (QStringList{QStringLiteral("Priority"), QStringLiteral("Priority+Talk Back")}));
    choose(0, QStringLiteral("Fixed"));
    EXPECT_TRUE(window->list(7)->isEnabled());
    choose(0, QStringLiteral("None"));
    EXPECT_FALSE(window->list(2)->isEnabled());
    EXPECT_FALSE(window->list(7)->isEnabled());
}

// Unlike the function setup window, this window stores the priority channel as the number shown.
// Clearing channel 7 moves it to 5.
TEST_F(ScanWindow, DeletingThePriorityChannelRefreshesTheList) {
    scan().scanPriority = 1;
    scan().priorityChannel = 7;
    open();
    EXPECT_EQ(entries(7), QStringLiteral("3 5 7").split(QLatin1Char(' ')));
    EXPECT_EQ(window->list(7)->currentText(), QStringLiteral("7"));
    editing->storeCell(8, ChannelField::RxFrequency, QString()); // clear channel 7's RX in the grid
    EXPECT_EQ(scan().priorityChannel, 5);
    EXPECT_EQ(entries(7), QStringLiteral("3 5").split(QLatin1Char(' ')));
    EXPECT_EQ(window->list(7)->currentText(), QStringLiteral("5"));
}
