// SPDX-License-Identifier: GPL-3.0-or-later
#include "function_test_keys.h"
#include "support/printers.h"

#include "editors/functions/embedded_message_window.h"
#include "editors/functions/key_assignment_window.h"
#include "editors/functions/radio_info_window.h"
#include "lang/texts.h"
#include "model/key_settings.h"
#include "model/messages.h"
#include "model/radio_info.h"
#include "model/text_codecs.h"

#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>

#include <gtest/gtest.h>

using namespace zelk7m;
using test::ChooseByKeys;
using test::Entries;
using test::TypeOver;

namespace {

// ---- Key Setting -------------------------------------------------------------

struct KeyCase {
    // PF2 value put into KeySettings before the window is built; 5 and -1 lie outside the two
    // entries the window offers.
    qint16 stored;
    // Text the PF2 combo box must show right after construction.
    const char* shown;
    // What keys.pf2Key holds once the window exists: a value outside the entries is rewritten to 0
    // during construction, not only when the user chooses.
    qint16 after;
};
// gtest calls this to name each parameter in its output, so a failing case reads as its stored PF2
// value.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << "PF2 " << c.stored;
}

class KeySetting : public ::testing::TestWithParam<KeyCase> {
  protected:
    // The expected entry texts are the English ones, so every case builds its window under
    // language 1.
    void SetUp() override { setLangIndex(1); }
};

TEST_P(KeySetting, ShowsPf2AndStoresTheEntryShown) {
    KeySettings keys;
    keys.pf2Key = GetParam().stored;
    keys.pf1LongKey = 9; // the PF1 keys are not offered: kept as they are
    keys.pf1ShortKey = 7;
    KeyAssignmentWindow window(keys);
    // Order matters: the position of an entry in this list is the value written to pf2Key.
    EXPECT_EQ(Entries(window.pf2()), (QStringList{QStringLiteral("Transient Squelch Off"),
                                                  QStringLiteral("Squelch Off")}));
    EXPECT_EQ(window.pf2()->currentText(), QString::fromUtf8(GetParam().shown));
    EXPECT_EQ(keys.pf2Key, GetParam().after);
    EXPECT_EQ(keys.pf1LongKey, 9);
    EXPECT_EQ(keys.pf1ShortKey, 7);
}

// Traced: {1, "Squelch Off", 1} keeps its value, while {-1, ...} and {5, ...} both fall to index 0
// and store 0.
INSTANTIATE_TEST_SUITE_P(Values, KeySetting,
                         ::testing::Values(KeyCase{0, "Transient Squelch Off", 0},
                                           KeyCase{1, "Squelch Off", 1},
                                           KeyCase{5, "Transient Squelch Off", 0},
                                           KeyCase{-1, "Transient Squelch Off", 0}));

// A keyboard choice is written to pf2Key at once, with no confirm step. A second window built
// after switching to language 2 takes its texts from the language active at construction.
TEST(KeySettingWindow, TheKeyboardChoosesAndStores) {
    setLangIndex(1);
    KeySettings keys;
    KeyAssignmentWindow window(keys);
    ChooseByKeys(window.pf2(), QStringLiteral("Squelch Off"));
    EXPECT_EQ(keys.pf2Key, 1);
    ChooseByKeys(window.pf2(), QStringLiteral("Transient Squelch Off"));
    EXPECT_EQ(keys.pf2Key, 0);
    setLangIndex(2);
    KeyAssignmentWindow chinese(keys);
    EXPECT_EQ(chinese.windowTitle(), QStringLiteral("按键设置"));
    // Item 1 is the "Squelch Off" entry, so this checks the translation of the second entry and
    // not only the title.
    EXPECT_EQ(chinese.pf2()->itemText(1), QStringLiteral("静噪关闭"));
    // Later tests expect the English texts.
    setLangIndex(1);
}

// ---- Embedded Message ----------------------------------------------------------

QByteArray padded(QByteArray text) {
    // Pads with spaces to the 32-byte field: "OLD" gets 29 spaces. Callers pass at most 32 bytes.
    return text + QByteArray(32 - text.size(), ' ');
}

struct MessageCase {
    const char* what;
    const char* typed;
    QByteArray stored; // the 32-byte field afterwards
};
void PrintTo(const MessageCase& c, std::ostream* os) {
    *os << c.what;
}

class EmbeddedMessage : public ::testing::TestWithParam<MessageCase> {
  protected:
    // Declared before window, so it is destroyed after the window that was built over it.
    EmbeddedMessages messages;
    std::unique_ptr<EmbeddedMessageWindow> window;
    void SetUp() override {
        setLangIndex(1);
        // A known old value lets the test tell whether typing alone already wrote anything.
        messages.message1.assign("OLD");
        window = std::make_unique<EmbeddedMessageWindow>(messages);
        // Shown and made active so key clicks land and QApplication::focusWidget reports the move
        // to the next line.
        window->show();
        QApplication::setActiveWindow(window.get());
    }
};

// Only Return commits a line. The stored field holds the ASCII characters of the text cut to 32
// bytes, then a NUL if shorter than 32, then space padding.
TEST_P(EmbeddedMessage, StoresTheLineWhenEnterLeavesIt) {
    TypeOver(window->line(0), QString::fromUtf8(GetParam().typed));
    EXPECT_EQ(messages.message1.bytes(), QByteArray(padded("OLD"))); // not yet
    QTest::keyClick(window->line(0), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), window->line(1));
    // Typed text is committed over the whole 32-byte field, replacing the old padded "OLD".
    EXPECT_EQ(messages.message1.bytes(), GetParam().stored);
}

// Traced: "Hello" becomes 5 bytes, a NUL and 26 spaces. Exactly 32 characters fill the field with
// no NUL. 36 characters keep the first 32. Empty gives a NUL and 31 spaces. In the non-ASCII case
// the multi-byte UTF-8 sequences are dropped, leaving "Gre " (4 bytes), a NUL and 27 spaces.
INSTANTIATE_TEST_SUITE_P(
    Lines, EmbeddedMessage,
    ::testing::Values(MessageCase{"short", "Hello", padded(QByteArray("Hello\0", 6))},
                      MessageCase{"exactly 32", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345",
                                  "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"},
                      MessageCase{"longer than 32", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789",
                                  "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"},
                      MessageCase{"empty", "", padded(QByteArray(1, '\0'))},
                      MessageCase{"non ASCII dropped",
                                  "Gr\xc3\xbc\xc3\x9f"
                                  "e \xe4\xb8\xad",
                                  padded(QByteArray("Gre \0", 5))}),
    [](const auto& p) { return test::CaseName(p.param.what); });

// Ctrl+V is swallowed, but text inserted through the line's API still passes the same filter: the
// multi-byte character and the tab are removed, so "A" plus the insert reads "ABC".
TEST_F(EmbeddedMessage, ClipboardKeysAreIgnoredAndPastingKeepsSevenBitText) {
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    TypeOver(window->line(1), QStringLiteral("A"));
    QTest::keyClick(window->line(1), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(window->line(1)->text(), QStringLiteral("A"));
    window->line(1)->insert(QStringLiteral("\xe4\xb8\xad"
                                           "B\tC"));
    EXPECT_EQ(window->line(1)->text(), QStringLiteral("ABC"));
}

// commitPendingInput stores the line still being typed without waiting for Return, so a write to
// the radio picks it up.
TEST_F(EmbeddedMessage, AWriteCommitsTheLineStillBeingTyped) {
    TypeOver(window->line(1), QStringLiteral("Typed"));
    window->commitPendingInput();
    EXPECT_EQ(messages.message2.bytes(), padded(QByteArray("Typed\0", 6)));
    // The untouched line keeps its bytes (no NUL added).
    EXPECT_EQ(messages.message1.bytes(), padded("OLD"));
}

// The line shows the stored bytes up to the first NUL: "Hi\0xyz" shows "Hi". A default message
// shows as an empty line.
TEST(EmbeddedMessageWindow, ShowsTheStoredTextInChinese) {
    setLangIndex(2);
    EmbeddedMessages messages;
    messages.message2.assign(QByteArray("Hi\0xyz", 6));
    EmbeddedMessageWindow window(messages);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("嵌入信息"));
    EXPECT_EQ(window.line(1)->text(), QStringLiteral("Hi"));
    EXPECT_EQ(window.line(0)->text(), QString());
    setLangIndex(1);
}

// ---- Radio information -----------------------------------------------------------

RadioInfo fullInfo() {
    // Text fields are filled with the wide letters W and M, so the width check meets the widest
    // text each field can hold.
    RadioInfo info;
    info.bandIndex = 2;
    info.areaCode = "0086";
    info.serialNumber = "2026121299999999";
    info.productionDate = "2026-12-12 23:59";
    info.maintenanceDate = "WWWWWWWWWWWWWWWW";
    info.manufactureCode = "MMMMMMMM";
    info.userCode = "WWWW";
    info.dealerCode = "WWWWWWWWWWWWWWWW";
    info.stockDate = "2026-12-12 08:00";
    info.sellDate = "2026-12-13 08:00";
    // Seller is stored as bytes of the ANSI codec. It reads back as Chinese only while the GBK
    // page is set, as the test below does.
    info.seller = AnsiCodec::fromUnicode(QStringLiteral("对讲机销售有限公司"));
    info.maintenanceReason = QByteArray(96, 'W');
    info.infoFirmwareVersion = "V300";
    return info;
}

// The width a line edit gives its text.
int textRoom(const QLineEdit* box) {
    // Builds the frame option for the box's own style, so the content rectangle matches the one
    // the box lays its text in.
    QStyleOptionFrame option;
    option.initFrom(box);
    // Sets the frame width the same way QLineEdit's own style option does; without it
    // subElementRect would give a different rectangle.
    option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
    const QRect r = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    const QMargins m = box->textMargins();
    return r.width() - m.left() - m.right() - 4; // QLineEdit keeps 2 pixels each side
}

// The parameter is the language index passed to setLangIndex.
class RadioInformation : public ::testing::TestWithParam<int> {};

TEST_P(RadioInformation, ShowsEveryFieldInFullWidth) {
    setLangIndex(GetParam());
    // The process-wide code page is saved here and put back at the end, so later tests keep their
    // page.
    const AnsiCodec::Page page = AnsiCodec::page();
    AnsiCodec::setPage(AnsiCodec::Page::Gbk);
    RadioInfoWindow window(fullInfo(), QStringLiteral("ZEL-K7M"));
    window.show();
    // Lets show and layout events run, so the boxes have their final widths before they are
    // measured.
    QApplication::processEvents();
    const QList<QLineEdit*> boxes = window.findChildren<QLineEdit*>();
    ASSERT_EQ(boxes.size(), 13); // radio type, band and eleven fields
    for (QLineEdit* box : boxes) {
        EXPECT_TRUE(box->isReadOnly());
        // A box passes when the full advance of its text fits the room textRoom computes, so no
        // field is cut off.
        EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), textRoom(box))
            << box->objectName().toStdString() << " cuts " << box->text().toStdString();
    }
    EXPECT_EQ(window.field(1)->text(), QStringLiteral("2026121299999999"));
    EXPECT_EQ(window.field(11)->text(), QStringLiteral("对讲机销售有限公司"));
    EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("band"))->text(),
              QStringLiteral("400 - 480 MHz"));
    // All 96 characters are shown with no scroll range in either direction, so the reason box is
    // large enough for a full field.
    EXPECT_EQ(window.reason()->toPlainText(), QString(96, QLatin1Char('W')));
    EXPECT_EQ(window.reason()->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(window.reason()->horizontalScrollBar()->maximum(), 0);
    // Every label has a buddy, so its mnemonic moves focus to a field.
    for (QLabel* label : window.findChildren<QLabel*>())
        EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
    EXPECT_EQ(window.windowTitle(),
              GetParam() == 2 ? QStringLiteral("嵌入信息") : QStringLiteral("Embedded Message"));
    AnsiCodec::setPage(page);
    setLangIndex(1);
}

// Names the instances by language instead of by the bare index.
INSTANTIATE_TEST_SUITE_P(Languages, RadioInformation, ::testing::Values(1, 2), [](const auto& p) {
    return std::string(p.param == 2 ? "Chinese" : "English");
});

// Band 2 shows "400 - 480 MHz" in fullInfo. Index 9 lies outside the list and falls back to index
// 0, "136 - 174 MHz", instead of failing.
TEST(RadioInformationWindow, ABandOutsideTheListShowsTheFirstBand) {
    setLangIndex(1);
    RadioInfo info = fullInfo();
    info.bandIndex = 9;
    RadioInfoWindow window(info, QStringLiteral("ZEL-K7M"));
    EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("band"))->text(),
              QStringLiteral("136 - 174 MHz"));
}

} // namespace
