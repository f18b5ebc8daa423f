// SPDX-License-Identifier: GPL-3.0-or-later
// The Radio Setting window driven with keys: presets, work channel lists,
// the scan frequency and the switches.
#include "support/printers.h"
#include "support/widget_helpers.h"

#include "editors/channels/radio_window.h"
#include "lang/texts.h"
#include "model/band.h"
#include "model/radio_data.h"
#include "model/text_codecs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace zelk7m;

namespace {

// Fixture for the FM radio window. It uses English (language 1) and default data, with preset 3
// set to "99.10", and work channel 2, which the first list shows as "3".
class RadioWindow : public ::testing::Test {
  protected:
    RadioData data;
    std::unique_ptr<FmRadioWindow> window;

    void SetUp() override {
        setLangIndex(1);
        fillNewDataDefaults(data, RadioIdentity());
        data.fm.fmPreset[2].assign("99.10");
        data.fm.fmWorkChannel = 2;
        open();
    }
    // Re-creates the window over data.fm, so tests can change the data first and reopen.
    // Processing events lets showing and activation finish before any input.
    void open() {
        window = std::make_unique<FmRadioWindow>(data.fm);
        window->show();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
    }
    QTableWidget* grid() { return window->grid(); }
    // Preset numbers are 1-based: preset n is row n - 1, and its frequency is in column 1.
    QString preset(int n) { return grid()->item(n - 1, 1)->text(); }
    // The stored preset bytes, up to the first NUL.
    QByteArray stored(int n) { return trimAtNul(data.fm.fmPreset[n - 1].view()); }
    void clickPreset(int n) {
        const QRect cell = grid()->visualItemRect(grid()->item(n - 1, 1));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QApplication::processEvents();
    }
    // The focused line edit, which after a cell click is the cell's editor; null when focus is
    // elsewhere.
    QLineEdit* editor() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    // Replaces the editor's whole text with keys and presses Return. An empty keys string clears
    // the preset.
    void typeEnter(const QString& keys) {
        QLineEdit* edit = editor();
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, keys);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    }
    QStringList entries(int list) { return test::Entries(window->list(list)); }
};

} // namespace

// Typed values are clamped and rounded: 87.96 gives 87.95, 87.98 gives 88.00, 120 gives 108.00 and
// 50 gives 76.00. The stored bytes match what is shown.
TEST_F(RadioWindow, TypedPresetsFollowTheBroadcastRuleAndEnterMovesDown) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Radio Setting"));
    EXPECT_EQ(preset(1), QStringLiteral("88.80"));
    clickPreset(5);
    ASSERT_NE(editor(), nullptr);
    const struct {
        const char* typed;
        const char* shown;
    } rows[] = {{"87.96", "87.95"}, {"87.98", "88.00"}, {"120", "108.00"}, {"50", "76.00"}};
    for (int i = 0; i < 4; ++i) {
        typeEnter(QString::fromLatin1(rows[i].typed)); // presets 5, 6, 7, 8 in turn
        EXPECT_EQ(preset(5 + i), QString::fromLatin1(rows[i].shown));
        EXPECT_EQ(stored(5 + i), QByteArray(rows[i].shown));
    }
    // Each Return moved the editor down one row: four entries from preset 5 leave row 8, that is
    // preset 9, open.
    EXPECT_EQ(grid()->currentRow(), 8); // preset 9 is open now
    // The work channel lists hold only filled presets: 1 from the defaults, 3 from SetUp, and 5 to
    // 8 typed above.
    EXPECT_EQ(entries(1), QStringLiteral("1 3 5 6 7 8").split(QLatin1Char(' ')));
    EXPECT_EQ(entries(2), entries(1));

    // After preset 20, Enter goes round to preset 1.
    clickPreset(20);
    typeEnter(QStringLiteral("101.7"));
    // Row 0, because Return on the last preset wraps round to the first.
    EXPECT_EQ(grid()->currentRow(), 0);
    EXPECT_EQ(editor()->text(), QStringLiteral("88.80"));
}

// Typing "9a,-8.x9" keeps only "98.9", and the paste adds nothing. Of the four zeros only two fit,
// and committing stores the text as "98.90".
TEST_F(RadioWindow, TheEditorTakesOnlyDigitsAndAPointAndNoPaste) {
    clickPreset(2);
    QLineEdit* edit = editor();
    ASSERT_NE(edit, nullptr);
    QApplication::clipboard()->setText(QStringLiteral("99.9"));
    QTest::keyClicks(edit, QStringLiteral("9a,-8.x9"));
    QTest::keySequence(edit, QKeySequence::Paste);
    EXPECT_EQ(edit->text(), QStringLiteral("98.9"));
    QTest::keyClicks(edit, QStringLiteral("0000"));
    EXPECT_EQ(edit->text().size(), 6); // a preset holds six characters
    // Leaving the cell stores it, as a write to the radio does.
    window->commitPendingInput();
    EXPECT_EQ(stored(2), QByteArray("98.90"));
}

TEST_F(RadioWindow, AClearedPresetLeavesTheWorkChannelLists) {
    // fmWorkChannel 2 is stored one below the number shown, hence "3".
    ASSERT_EQ(window->list(1)->currentText(), QStringLiteral("3"));
    clickPreset(3);
    typeEnter(QString());
    EXPECT_EQ(preset(3), QString());
    EXPECT_EQ(stored(3), QByteArray());
    EXPECT_EQ(entries(1), QStringList{QStringLiteral("1")});
    EXPECT_EQ(window->list(1)->currentIndex(), -1);
    // The list loses preset 3 and shows nothing, but the stored work channel is not touched by
    // that.
    EXPECT_EQ(data.fm.fmWorkChannel, 2); // kept until another entry is chosen
    window->list(1)->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the test emits it by hand the way a user's
    // choice would; choosing "1" stores 0.
    emit window->list(1)->activated(0);
    EXPECT_EQ(data.fm.fmWorkChannel, 0);
}

// Reopens with new values, checks what each control shows, and then checks that each change is
// stored as soon as it is made.
TEST_F(RadioWindow, TheOtherControlsStoreAtOnce) {
    data.fm.fmScanFreq.assign("95");
    data.fm.fmUseRadio = 1;
    data.fm.fmMode = 1;
    data.fm.fmWorkChannel2 = 2;
    open();
    EXPECT_EQ(window->scanFrequency()->text(), QStringLiteral("95.00"));
    EXPECT_TRUE(window->useRadio()->isChecked());
    EXPECT_EQ(window->list(0)->currentText(), QStringLiteral("Channel"));
    EXPECT_EQ(window->list(2)->currentText(), QStringLiteral("3"));

    window->list(0)->setCurrentIndex(0);
    emit window->list(0)->activated(0);
    EXPECT_EQ(data.fm.fmMode, 0);
    window->useRadio()->click();
    EXPECT_EQ(data.fm.fmUseRadio, 0);
    window->list(2)->setCurrentIndex(0);
    emit window->list(2)->activated(0);
    EXPECT_EQ(data.fm.fmWorkChannel2, 0);

    QLineEdit* scan = window->scanFrequency();
    scan->setFocus();
    scan->selectAll();
    QTest::keyClicks(scan, QStringLiteral("98.33"));
    QTest::keyClick(scan, Qt::Key_Return); // Enter acts as Tab and stores
    EXPECT_FALSE(scan->hasFocus());
    // 98.33 is rounded to 98.35, both in the box and in the stored bytes.
    EXPECT_EQ(scan->text(), QStringLiteral("98.35"));
    EXPECT_EQ(trimAtNul(data.fm.fmScanFreq.view()), QByteArray("98.35"));
}

// Checks labels and lists in English and then Chinese, reopening the window for each language. The
// window left open afterwards is the Chinese one.
TEST_F(RadioWindow, EveryLabelNamesItsControlInBothLanguages) {
    for (int lang : {1, 2}) {
        setLangIndex(lang);
        open();
        for (QLabel* label : window->findChildren<QLabel*>()) {
            EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
            EXPECT_FALSE(label->objectName().isEmpty());
        }
        for (QComboBox* list : window->findChildren<QComboBox*>())
            EXPECT_TRUE(list->accessibleName().isEmpty()) << list->objectName().toStdString();
    }
    EXPECT_EQ(window->windowTitle(), QStringLiteral("收音机设置"));
    EXPECT_EQ(grid()->horizontalHeaderItem(1)->text(), QStringLiteral("频率[MHz]"));
    // Returns to language 1, the one SetUp chooses, so later tests do not inherit Chinese.
    setLangIndex(1);
}
