// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/editor_fixture.h"
#include "support/printers.h"
#include "support/widget_helpers.h"

#include "editors/channels/channel_edit_dialog.h"
#include "editors/channels/channel_editing.h"
#include "editors/channels/channel_grid.h"
#include "files/app_state.h"
#include "lang/texts.h"
#include "model/text_codecs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace zelk7m;

namespace {

class ChannelEditDialog : public test::EditorFixture {
  protected:
    std::unique_ptr<ChannelEditWindow> dialog;

    void SetUp() override {
        EditorFixture::SetUp();
        // Editing row 2 is channel 1, since row 1 is the VFO (see FollowsTheGridsChannel); storing
        // an RX frequency creates the record that channel() later dereferences.
        editing->storeCell(2, ChannelField::RxFrequency, QStringLiteral("150")); // channel 1
        editing->setCurrentRow(2);
        // The current row is set before the dialog is built, so the dialog opens on channel 1.
        dialog = std::make_unique<ChannelEditWindow>(*editing);
        dialog->show();
        // Making the dialog the active window lets focus and simulated keys reach its boxes.
        QApplication::setActiveWindow(dialog.get());
    }
    // Dereferences findChannel's result without a check, so call it only for channels that exist,
    // such as channel 1 from SetUp.
    ChannelRecord& channel(int n) { return *state.workspace.curData.findChannel(n); }
    void choose(int list, const QString& text) { test::Choose(dialog->list(list), text); }
    QStringList entries(int list) { return test::Entries(dialog->list(list)); }
    // Replaces the whole text of dialog box `box` with keys and confirms with Return, as a user
    // would.
    void typeInto(int box, const QString& keys) {
        QLineEdit* edit = dialog->text(box);
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, keys);
        QTest::keyClick(edit, Qt::Key_Return); // stores and moves on
        // Runs queued events so the stored value and the refreshed widgets are in place before the
        // test checks them.
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(ChannelEditDialog, FollowsTheGridsChannel) {
    EXPECT_EQ(dialog->selector()->currentText(), QStringLiteral("1"));
    // Stored frequencies are shown with five decimals: "150" reads back as "150.00000".
    EXPECT_EQ(dialog->text(0)->text(), QStringLiteral("150.00000"));
    editing->setCurrentRow(1);
    EXPECT_EQ(dialog->selector()->currentText(), QStringLiteral("VFO"));
    EXPECT_FALSE(dialog->text(3)->isVisible()); // the VFO has no name
    EXPECT_FALSE(dialog->check(0)->isEnabled());
}

TEST_F(ChannelEditDialog, RepeaterNeedsAReceiveTone) {
    // List 8 holds only two entries while channel 1 has no receive tone; choosing 88.5 in list 1
    // adds "Repeater".
    EXPECT_EQ(entries(8).size(), 2);
    choose(1, QStringLiteral("88.5"));
    EXPECT_EQ(entries(8), (QStringList{QStringLiteral("Off"), QStringLiteral("Carrier"),
                                       QStringLiteral("Repeater")}));
    choose(8, QStringLiteral("Repeater"));
    // The list position is stored as the value: Repeater is 2, and Carrier, chosen after the tone
    // is removed, is 1.
    EXPECT_EQ(channel(1).chBusyLockout, 2);
    choose(1, QStringLiteral("None"));
    EXPECT_EQ(channel(1).chBusyLockout, 1);
    EXPECT_EQ(entries(8).size(), 2);
    EXPECT_EQ(dialog->list(8)->currentText(), QStringLiteral("Carrier"));
}

TEST_F(ChannelEditDialog, TalkAroundAndReverseExcludeEachOther) {
    dialog->check(1)->click(); // Reverse
    EXPECT_EQ(channel(1).chReverse, 1);
    dialog->check(2)->click(); // Talk Around
    EXPECT_EQ(channel(1).chTalkAround, 1);
    EXPECT_EQ(channel(1).chReverse, 0);
    EXPECT_FALSE(dialog->check(1)->isChecked());
}

// Only autodial memories that hold a code are offered, each by its 1-based number: array entries 1
// and 4 appear as "2" and "5", and choosing "5" stores 5.
TEST_F(ChannelEditDialog, TheAutodialListOffersFilledMemories) {
    state.workspace.curData.dtmf.autodial[1].code.assign("123");
    state.workspace.curData.dtmf.autodial[4].code.assign("9");
    // The memories were changed straight in the data, so the dialog is told to reload before its
    // list is read.
    dialog->setGridEditData(true);
    EXPECT_EQ(entries(9),
              (QStringList{QStringLiteral("Off"), QStringLiteral("2"), QStringLiteral("5")}));
    choose(9, QStringLiteral("5"));
    EXPECT_EQ(channel(1).chAutodialNo, 5);
}

TEST_F(ChannelEditDialog, NamesTakeCapitalsAndDigitsOnly) {
    typeInto(3, QStringLiteral("abc 1"));
    // Lowercase is raised and the space dropped, so "abc 1" becomes "ABC1", padded with spaces to
    // six bytes.
    EXPECT_EQ(channel(1).chName.bytes(), QByteArray("ABC1  "));
    typeInto(2, QStringLiteral("12x3"));
    // The ID code box keeps digits only, so "12x3" is stored as "123".
    EXPECT_EQ(trimAtNul(channel(1).chText.view()), QByteArray("123"));
}

TEST_F(ChannelEditDialog, AMissingChannelTakesOnlyItsRx) {
    dialog->selector()->setCurrentIndex(17);
    // setCurrentIndex alone does not emit activated, since Qt emits that signal only for user
    // choices, so the test emits it by hand.
    emit dialog->selector()->activated(17);
    EXPECT_TRUE(dialog->text(0)->isEnabled());
    EXPECT_FALSE(dialog->text(1)->isEnabled());
    EXPECT_FALSE(dialog->list(3)->isEnabled());
    EXPECT_FALSE(dialog->check(4)->isEnabled());
    // Storing an RX frequency creates channel 17, after which its other settings become editable.
    typeInto(0, QStringLiteral("150"));
    ASSERT_NE(state.workspace.curData.findChannel(17), nullptr);
    EXPECT_TRUE(dialog->list(3)->isEnabled());
}

TEST_F(ChannelEditDialog, TransmitAndListsStoreThroughTheGridsPath) {
    // A TX of 150.6 over an RX of 150 gives duplex 2; Low power is stored as 0 and the PTT ID
    // choice "Both" as 3.
    typeInto(1, QStringLiteral("150.6"));
    EXPECT_EQ(channel(1).duplex, 2);
    choose(3, QStringLiteral("Low"));
    EXPECT_EQ(channel(1).txPower, 0);
    choose(6, QStringLiteral("Both"));
    EXPECT_EQ(channel(1).pttId, 3);
}

TEST_F(ChannelEditDialog, GridAndDialogShowTheSameData) {
    // A grid built on the same editing object: each change made in one window must show in the
    // other.
    ChannelGridWindow grid(*editing);
    grid.grid()->setCurrentIndex(
        grid.grid()->model()->index(1, 1)); // the dialog follows to channel 1
    EXPECT_EQ(dialog->selector()->currentText(), QStringLiteral("1"));
    const QModelIndex power = grid.grid()->model()->index(1, 6); // channel 1, TX Power
    choose(3, QStringLiteral("Low"));
    EXPECT_EQ(power.data().toString(), QStringLiteral("Low"));
    // The grid stores power 1, which the dialog shows as "High".
    grid.grid()->model()->setData(power, QStringLiteral("1"), Qt::EditRole);
    EXPECT_EQ(dialog->list(3)->currentText(), QStringLiteral("High"));
    grid.grid()->model()->setData(grid.grid()->model()->index(1, 1), QStringLiteral("151.00000"),
                                  Qt::EditRole);
    EXPECT_EQ(dialog->text(0)->text(), QStringLiteral("151.00000"));
}

// ---- Closing with an edit still in a box -----------------------------------

namespace {

struct ClosingCase {
    // Chooses whether the subwindow is closed and then deleted, or deleted without being closed.
    bool closeFirst; // the window is closed, else destroyed outright
    int box;         // 0 RX, 1 TX, 2 ID code, 3 name
    // Keys typed over the box's selected text; they are never confirmed.
    const char* typed;
};

// GoogleTest uses this overload to name each case in its output.
void PrintTo(const ClosingCase& c, std::ostream* os) {
    *os << (c.closeFirst ? "closed" : "destroyed") << ", box " << c.box << ", typed \"" << c.typed
        << '"';
}

class ClosingTheDialog : public ::testing::TestWithParam<ClosingCase> {};

} // namespace

// The edit still in a box is stored when the window closes, while it is
// whole; nothing is stored while it is being destroyed (a focus-out then
// would reach a window half taken apart).
TEST_P(ClosingTheDialog, StoresBeforeDestructionNeverDuring) {
    const ClosingCase c = GetParam();
    setLangIndex(1);
    // A private state and editing object are used instead of a fixture, because this test closes
    // or deletes the dialog's window itself.
    AppState state;
    state.workspace.identity.setBandIndex(0);
    fillNewDataDefaults(state.workspace.curData, state.workspace.identity);
    ChannelEditing editing(state, nullptr);
    editing.storeCell(2, ChannelField::RxFrequency, QStringLiteral("150"));
    editing.setCurrentRow(2);
    // A copy of channel 1 taken before the unconfirmed edit, for the final comparison.
    const ChannelRecord before = *state.workspace.curData.findChannel(1);

    auto area = std::make_unique<QMdiArea>();
    // The subwindow takes the dialog as its widget and the area takes the subwindow; with
    // WA_DeleteOnClose, close() schedules the subwindow's deletion.
    auto* dialog = new ChannelEditWindow(editing);
    auto* sub = new EditorSubWindow;
    sub->setWidget(dialog);
    area->addSubWindow(sub);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    area->show();
    QApplication::setActiveWindow(area.get());
    sub->show();
    QLineEdit* box = dialog->text(c.box);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::fromLatin1(c.typed));
    // Focus must still be in the box, so the edit is still pending and has not been stored by a
    // focus change.
    ASSERT_TRUE(box->hasFocus());

    int storesWhileDestroyed = 0;
    bool destroying = false;
    // Each rowChanged counts as a store, but it is added to the count only while the destroying
    // flag is set.
    QObject::connect(&editing, &ChannelEditing::rowChanged,
                     [&] { storesWhileDestroyed += destroying; });
    // The QPointer becomes null once the subwindow is deleted, so the delete below does nothing
    // when the scheduled deletion has already run.
    const QPointer<QMdiSubWindow> window(sub);
    if (c.closeFirst) sub->close();
    // A snapshot taken after any store caused by closing and before the destruction.
    const ChannelRecord afterClose = *state.workspace.curData.findChannel(1);
    destroying = true;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // a closed window goes
    delete window.data(); // one not closed is destroyed outright
    destroying = false;

    EXPECT_EQ(storesWhileDestroyed, 0);
    const ChannelRecord& now = *state.workspace.curData.findChannel(1);
    EXPECT_EQ(now, afterClose);
    // Closing stores the typed edit, so channel 1 differs from before; destroying the window
    // without closing it leaves channel 1 unchanged.
    EXPECT_EQ(now == before, !c.closeFirst);
}

// All four boxes are covered for a close, and RX and name for outright destruction.
INSTANTIATE_TEST_SUITE_P(Boxes, ClosingTheDialog,
                         ::testing::Values(ClosingCase{true, 0, "151"},
                                           ClosingCase{true, 1, "150.6"},
                                           ClosingCase{true, 2, "42"}, ClosingCase{true, 3, "ab1"},
                                           ClosingCase{false, 0, "151"},
                                           ClosingCase{false, 3, "ab1"}));
