// SPDX-License-Identifier: GPL-3.0-or-later
// The batch channel editor as a user meets it: its switches and
// BatchFun.ini, the range boxes, Apply, and the channel windows afterwards.
#include "support/printers.h"

#include "editors/channels/batch_window.h"
#include "editors/channels/channel_edit_dialog.h"
#include "editors/channels/channel_editing.h"
#include "editors/channels/channel_grid.h"
#include "editors/channels/scan_window.h"
#include "files/app_state.h"
#include "files/program_folder.h"
#include "files/settings_files.h"
#include "lang/texts.h"
#include "model/text_codecs.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace zelk7m;

namespace {

// BatchFun.ini in the program folder: the window reads and writes it there, and the tests inspect
// it there.
QString batchFile() {
    return programPath(QStringLiteral("BatchFun.ini"));
}
// Returns the whole file, or an empty array when it cannot be opened, so a missing file never
// equals a non-empty pattern.
QByteArray fileBytes() {
    QFile file(batchFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Holds the application state, the ChannelEditing built over it, and the window under test. told
// and asked collect what the window would show in message boxes; answer is the reply to every
// question.
class BatchWindow : public ::testing::Test {
  protected:
    AppState state;
    QStringList told;
    QStringList asked;
    bool answer = true; // OK to every question
    std::unique_ptr<ChannelEditing> editing;
    std::unique_ptr<BatchEditWindow> window;

    // English, band 3, new-data defaults and the default switch pattern. ChannelEditing is created
    // here because every window and dialog in the tests is built on it.
    void SetUp() override {
        setLangIndex(1);
        state.workspace.identity.setBandIndex(3);
        fillNewDataDefaults(data(), state.workspace.identity);
        state.batchFunctions = defaultBatchFunctions();
        editing = std::make_unique<ChannelEditing>(state, nullptr);
    }
    // Passes two callbacks in place of message boxes. It then activates the window and processes
    // events so focus and key clicks reach it. Calling open() again destroys the previous window
    // and builds a fresh one from the current state and language.
    void open() {
        window = std::make_unique<BatchEditWindow>(
            *editing, [this](QWidget*, const QString& text) { told << text; },
            [this](QWidget*, const QString& question) {
                asked << question;
                return answer;
            });
        window->show();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
    }
    RadioData& data() { return state.workspace.curData; }
    QPushButton* button(const char* name) {
        return window->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Clears the box through the keyboard (select all, then Backspace) and then types key by key.
    // Each key passes the box's input rules, as a user's would.
    void type(QLineEdit* box, const QString& keys) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, keys);
    }
    void choose(const char* option) { window->option(QString::fromLatin1(option))->click(); }
    // Select None first, so each click turns its function on rather than toggling it off.
    void onlyFunctions(std::initializer_list<BatchFunction> functions) {
        button("CommandSelNone")->click();
        for (BatchFunction f : functions)
            window->functionSwitch(int(f))->click();
    }
};

} // namespace

TEST_F(BatchWindow, AMissingBatchFunIniIsCreatedWithTheDefaultPattern) {
    QFile::remove(batchFile());
    // With no pattern in the state, the window must get one from a file. The file is removed, so
    // the window has to write it.
    state.batchFunctions.clear(); // as if start-up had not read it
    open();
    EXPECT_EQ(fileBytes(), QByteArray::fromHex("010101010101000101010000000001000101010000"));
    EXPECT_EQ(state.batchFunctions, fileBytes());
    // Each byte of the file drives one function. A nonzero byte means the switch is checked and
    // its settings row is visible.
    for (int i = 0; i < kBatchFunctionCount; ++i) {
        const bool on = fileBytes()[i] != 0;
        EXPECT_EQ(window->functionSwitch(i)->isChecked(), on) << i;
        EXPECT_EQ(window->functionRow(i)->isVisibleTo(window.get()), on) << i;
    }
}

TEST_F(BatchWindow, EverySwitchChangeIsWrittenAndShowsOrHidesItsControls) {
    open();
    QPushButton* fun = button("CommandFun");
    EXPECT_EQ(fun->text(), getLangText(29005));
    // CommandFun flips between the two panels. Index 1 is the function panel, and the button's
    // text changes from text 29005 to text 29006.
    fun->click();
    EXPECT_EQ(window->panels()->currentIndex(), 1);
    EXPECT_EQ(fun->text(), getLangText(29006));

    const int name = int(BatchFunction::ChannelName), idCode = int(BatchFunction::IdCode);
    window->functionSwitch(name)->click();   // off
    window->functionSwitch(idCode)->click(); // on
    // Clicking toggles a switch, so the expected file is the default pattern with those two bytes
    // flipped.
    QByteArray want = defaultBatchFunctions();
    want[name] = 0;
    want[idCode] = 1;
    EXPECT_EQ(fileBytes(), want);
    // The settings panel (hidden behind the function panel now) follows at once.
    EXPECT_TRUE(window->functionRow(name)->isHidden());
    EXPECT_FALSE(window->functionRow(idCode)->isHidden());

    // Select All and Select None each write the file at once: kBatchFunctionCount bytes of 1, then
    // of 0.
    button("CommandSelAll")->click();
    EXPECT_EQ(fileBytes(), QByteArray(kBatchFunctionCount, 1));
    button("CommandSelNone")->click();
    EXPECT_EQ(fileBytes(), QByteArray(kBatchFunctionCount, 0));
    fun->click();
    EXPECT_EQ(window->panels()->currentIndex(), 0);
    // isVisibleTo judges each row relative to the window, so a row counts as visible on the
    // settings panel even while another panel is in front.
    for (int i = 0; i < kBatchFunctionCount; ++i)
        EXPECT_FALSE(window->functionRow(i)->isVisibleTo(window.get())) << i;
    // The next window starts with what the file now holds.
    EXPECT_EQ(loadBatchFunctions(batchFile()), QByteArray(kBatchFunctionCount, 0));
}

TEST_F(BatchWindow, RangeBoxesHoldOnlyChannelNumbers) {
    open();
    EXPECT_FALSE(window->firstBox()->isEnabled()); // "all channels" first
    choose("channelRange");
    ASSERT_TRUE(window->firstBox()->isEnabled());
    const struct {
        const char* keys;
        const char* shown;
    } cases[] = {{"500", "128"}, {"129", "128"}, {"0", "1"}, {"64", "64"}, {"7x", "7"}};
    for (const auto& c : cases)
        for (QLineEdit* box : {window->firstBox(), window->lastBox()}) {
            type(box, QString::fromLatin1(c.keys));
            EXPECT_EQ(box->text(), QString::fromLatin1(c.shown)) << c.keys;
        }
    // Frequency, step, name and digit boxes take only what they can hold.
    type(window->valueBox(0), QStringLiteral("14a5.0-0,1234567"));
    EXPECT_EQ(window->valueBox(0)->text(), QStringLiteral("145.00123"));
    // The name box upper-cases and drops the space and "x", and here it stops at 3 characters
    // because running-number mode is on by default.
    type(window->valueBox(7), QStringLiteral("rpt 12x4"));
    EXPECT_EQ(window->valueBox(7)->text(), QStringLiteral("RPT")); // room for 3 digits
    choose("sameName"); // the same name everywhere: 6 characters
    type(window->valueBox(7), QStringLiteral("rpt 12x4"));
    EXPECT_EQ(window->valueBox(7)->text(), QStringLiteral("RPT12X"));
    choose("runningNumber");
    // None of the keys 0, 9, 7 is kept in the digit-count box, while 4 is.
    type(window->valueBox(9), QStringLiteral("097"));
    EXPECT_EQ(window->valueBox(9)->text(), QString());
    type(window->valueBox(9), QStringLiteral("4"));
    EXPECT_EQ(window->valueBox(9)->text(), QStringLiteral("4"));
}

TEST_F(BatchWindow, ApplyShowsInTheGridTheEditDialogAndTheScanWindow) {
    ChannelGridWindow grid(*editing);
    ChannelEditWindow dialog(*editing);
    ScanSettingsWindow scan(*editing);
    editing->setCurrentRow(4); // the dialog shows channel 3
    open();
    choose("channelRange");
    type(window->firstBox(), QStringLiteral("3"));
    type(window->lastBox(), QStringLiteral("5"));
    // Start 145.5 with step 25 numbers channels 3, 4, 5 as 145.50000, 145.52500, 145.55000.
    type(window->valueBox(0), QStringLiteral("145.5"));
    type(window->valueBox(1), QStringLiteral("25"));
    // With the offset rule set to "-", channel 5 transmits below its receive frequency: 145.55000
    // − 0.6 = 144.95000. The 0.6 comes from the offset box, which the test leaves untouched.
    choose("useOffset");                 // the offset rule
    choose("offsetMinus");               // "-"
    window->list(0)->setCurrentIndex(9); // 88.5
    window->toneSwitch(2)->click();      // encode as decode
    window->list(2)->setCurrentIndex(0); // Low
    type(window->valueBox(7), QStringLiteral("RPT"));
    button("CommandApply")->click();
    QApplication::processEvents();

    // Reads the display text of the grid model's cell at that row and column.
    const auto cell = [&](int channel, int col) {
        return grid.grid()->model()->index(channel, col).data().toString();
    };
    EXPECT_EQ(cell(3, 1), QStringLiteral("145.50000"));
    EXPECT_EQ(cell(5, 1), QStringLiteral("145.55000"));
    EXPECT_EQ(cell(5, 3), QStringLiteral("144.95000"));
    EXPECT_EQ(cell(4, 4), QStringLiteral("88.5"));
    EXPECT_EQ(cell(4, 5), QStringLiteral("88.5"));
    EXPECT_EQ(cell(4, 6), QStringLiteral("Low"));
    // The row after the range stays empty: Apply created no channel outside 3 to 5.
    EXPECT_EQ(cell(6, 1), QString());
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("rxFrequency"))->text(),
              QStringLiteral("145.50000"));
    // The name box's "RPT" gets a running number, and the first channel of the range gets 001.
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("channelName"))->text(),
              QStringLiteral("RPT001")); // the first channel of the range
    // After Apply only channels 3, 4 and 5 exist, so the scan window's priority list offers
    // exactly three.
    EXPECT_EQ(scan.list(7)->count(), 3); // the priority channel list offers 3, 4, 5
    EXPECT_TRUE(told.isEmpty());
}

TEST_F(BatchWindow, OutOfBandFrequenciesAreToldOnce) {
    open();
    // Only receive frequency is on, over all channels, starting at 145.9 with step 25. The
    // out-of-range message is told once, not once per channel. The count stays 128, and channel
    // 128 ends up holding 146.00000.
    onlyFunctions({BatchFunction::RxFrequency});
    type(window->valueBox(0), QStringLiteral("145.9"));
    type(window->valueBox(1), QStringLiteral("25"));
    button("CommandApply")->click();
    EXPECT_EQ(told, QStringList{QStringLiteral("Frequency is out of range.")});
    EXPECT_EQ(data().channelCount, 128);
    EXPECT_EQ(trimAtNul(data().findChannel(128)->rxFreq.view()), QByteArray("146.00000"));
}

// Each pass of the loop builds a new window in that language, so the checks after the loop are on
// the Chinese window.
TEST_F(BatchWindow, LabelsNameTheirControlsAndModesExplainThemselves) {
    for (int lang : {1, 2}) {
        setLangIndex(lang);
        open();
        // Select All turns every function on, so no settings row is hidden during the checks.
        button("CommandSelAll")->click();
        for (QLabel* label : window->findChildren<QLabel*>()) {
            EXPECT_NE(label->buddy(), nullptr) << label->objectName().toStdString();
            EXPECT_FALSE(label->text().isEmpty()) << label->objectName().toStdString();
        }
        for (QComboBox* list : window->findChildren<QComboBox*>())
            EXPECT_TRUE(list->accessibleName().isEmpty()) << list->objectName().toStdString();
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            EXPECT_FALSE(b->text().isEmpty()) << b->objectName().toStdString();
        // Every mode choice of the frequency, offset, tone-step and name functions.
        for (const char* name : {"rxUp", "rxDown", "useTxFrequency", "useOffset", "txUp", "txDown",
                                 "offsetOff", "offsetMinus", "offsetPlus", "runningNumber",
                                 "sameName", "numberByChannel", "numberConsecutive", "decodeToneUp",
                                 "decodeToneDown", "encodeToneUp", "encodeToneDown"})
            EXPECT_FALSE(window->option(QString::fromLatin1(name))->toolTip().isEmpty()) << name;
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(window->toneSwitch(i)->toolTip().isEmpty()) << i;
        for (int box : {8, 9})
            EXPECT_FALSE(window->valueBox(box)->toolTip().isEmpty()) << box;
        // A row's first box is read by the function's name, not by "Start" or
        // a unit beside it.
        const std::pair<QWidget*, BatchFunction> firstFields[] = {
            {window->valueBox(0), BatchFunction::RxFrequency},
            {window->valueBox(2), BatchFunction::TxFrequency},
            {window->valueBox(4), BatchFunction::Offset},
            {window->valueBox(7), BatchFunction::ChannelName},
            {window->valueBox(10), BatchFunction::IdCode}};
        // The accessible name of a row's first box must equal the text of that row's function
        // switch.
        for (const auto& [field, function] : firstFields)
            EXPECT_EQ(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name),
                      window->functionSwitch(int(function))->text())
                << field->objectName().toStdString();
    }
    EXPECT_EQ(window->windowTitle(), QStringLiteral("批量信道编辑"));
    EXPECT_EQ(window->list(2)->itemText(1), QStringLiteral("高"));
    // The language setting outlives this test, so English is restored for the tests that follow.
    setLangIndex(1);
}

TEST_F(BatchWindow, ApplyAsksBeforeItRemovesChannelsInEitherLanguage) {
    // Channels 2, 3, 4 and 9 exist before the loop. The range 3 to 9 therefore removes three of
    // them (3, 4, 9), and the question names 3.
    ChannelStoreContext context{data(), FreqLimits::of(state.workspace.identity, 0), false};
    for (int n : {2, 3, 4, 9})
        addChannel(context, n, QStringLiteral("145"));
    for (int lang : {1, 2}) {
        setLangIndex(lang);
        open();
        onlyFunctions({BatchFunction::RxFrequency});
        choose("channelRange");
        type(window->firstBox(), QStringLiteral("3"));
        type(window->lastBox(), QStringLiteral("9"));
        type(window->valueBox(0), QString()); // an empty start removes the range
        // A snapshot, so a Cancel can be shown to leave the data unchanged.
        const RadioData before = data();
        asked.clear();
        answer = false;
        button("CommandApply")->click();
        EXPECT_EQ(asked, QStringList{lang == 1 ? QStringLiteral("Delete 3 channel(s)?")
                                               : QStringLiteral("删除 3 个信道？")});
        EXPECT_TRUE(data() == before); // Cancel changes nothing
    }
    setLangIndex(1);
    asked.clear();
    answer = true;
    // The window is still the last one opened. This time the answer is yes, and only channel 2
    // remains, so the count is 1.
    button("CommandApply")->click();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(data().channelCount, 1);
    // Nothing to remove: no question.
    type(window->valueBox(0), QStringLiteral("145.5"));
    asked.clear();
    button("CommandApply")->click();
    EXPECT_TRUE(asked.isEmpty());
    // Now the start frequency fills every number from 3 to 9: 7 channels plus channel 2 gives 8.
    EXPECT_EQ(data().channelCount, 8);
}

TEST_F(BatchWindow, TheNameBoxLeavesRoomForTheRunningNumber) {
    open();
    QLineEdit* name = window->valueBox(7);
    // The name box holds 6 minus the digit count: 3 digits leave 3 characters, and 2 digits leave
    // 4.
    type(window->valueBox(9), QStringLiteral("3"));
    type(name, QStringLiteral("ABCDE"));
    EXPECT_EQ(name->text(), QStringLiteral("ABC"));
    EXPECT_EQ(name->toolTip(), QStringLiteral("At most 3 characters: the 3-digit running number "
                                              "fills the name's 6 characters."));
    type(window->valueBox(9), QStringLiteral("2"));
    type(name, QStringLiteral("ABCDE"));
    EXPECT_EQ(name->text(), QStringLiteral("ABCD"));
    choose("sameName"); // the same name everywhere
    type(name, QStringLiteral("ABCDEFGH"));
    EXPECT_EQ(name->text(), QStringLiteral("ABCDEF"));
    EXPECT_EQ(name->toolTip(), QStringLiteral("At most 6 characters."));
    // Returning to running numbers cuts the name back to 4 characters, because 2 digits are still
    // set.
    choose("runningNumber");
    EXPECT_EQ(name->text(), QStringLiteral("ABCD"));

    // Apply gives every channel its number.
    onlyFunctions({BatchFunction::RxFrequency, BatchFunction::ChannelName});
    choose("channelRange");
    type(window->firstBox(), QStringLiteral("1"));
    type(window->lastBox(), QStringLiteral("3"));
    // Numbering starts at 98, so channels 1 to 3 get 98, 99 and 100. 100 needs three digits, so
    // the name is shortened to ABC to keep 6 characters.
    type(window->valueBox(8), QStringLiteral("98"));
    button("CommandApply")->click();
    const auto stored = [&](int n) { return trimAtNul(data().findChannel(n)->chName.view()); };
    EXPECT_EQ(stored(1), QByteArray("ABCD98"));
    EXPECT_EQ(stored(2), QByteArray("ABCD99"));
    EXPECT_EQ(stored(3), QByteArray("ABC100")); // the number stays whole
}
