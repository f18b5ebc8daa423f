// SPDX-License-Identifier: GPL-3.0-or-later
#include "function_test_keys.h"
#include "support/editor_fixture.h"
#include "support/printers.h"

#include "editors/channels/channel_edit_dialog.h"
#include "editors/channels/channel_editing.h"
#include "editors/functions/dtmf_window.h"
#include "editors/functions/option_features_window.h"
#include "files/app_state.h"
#include "lang/texts.h"
#include "model/text_codecs.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace zelk7m;
using test::ChooseByKeys;
using test::Entries;
using test::TypeOver;

namespace {

// Shared setup for the DTMF window tests: the window is built only in open(), after a test has
// prepared the stored values.
class Dtmf : public test::EditorFixture {
  protected:
    std::unique_ptr<DtmfWindow> window;

    void SetUp() override {
        EditorFixture::SetUp();
        // Gives channels 1 to 3 a receive frequency through the editing cells at rows 2 to 4. The
        // tests then read channel(1) to channel(3) and dereference them without a check.
        for (int n : {1, 2, 3})
            editing->storeCell(n + 1, ChannelField::RxFrequency, QStringLiteral("150"));
    }
    void open() {
        // The window reads the stored settings when it is built, so tests must change dtmf() or
        // the channels before calling open().
        window = std::make_unique<DtmfWindow>(*editing);
        window->show();
        // Making the window active lets the simulated key presses reach its focused widget.
        QApplication::setActiveWindow(window.get());
    }
    DtmfSettings& dtmf() { return state.workspace.curData.dtmf; }
    ChannelRecord& channel(int n) { return *state.workspace.curData.findChannel(n); }
    QString idCode(int n) { return QString::fromLatin1(trimAtNul(channel(n).chText.view())); }
    // Memories are numbered from 1 while grid rows count from 0. Column 1 holds the code.
    QString cell(int memory) { return window->autodialGrid()->item(memory - 1, 1)->text(); }
    // Clicks a memory's cell (which opens its editor) and types over it.
    QLineEdit* typeMemory(int memory, const QString& keys) {
        QTableWidget* grid = window->autodialGrid();
        QTest::mouseClick(window->tabs()->tabBar(), Qt::LeftButton, {},
                          window->tabs()->tabBar()->tabRect(2).center());
        const QRect rect = grid->visualRect(grid->model()->index(memory - 1, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
        QApplication::processEvents();
        auto* editor =
            qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(memory - 1, 1)));
        // When the editor is not an index widget, the focused line edit is taken instead.
        if (!editor) editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        EXPECT_NE(editor, nullptr);
        if (!editor) return nullptr;
        editor->selectAll();
        // Empty keys erase the selected text with Backspace, which empties the memory.
        if (keys.isEmpty())
            QTest::keyClick(editor, Qt::Key_Backspace);
        else
            test::TypeKeys(editor, keys);
        return editor;
    }
};

// What opening the window shows for a stored value, and what it stores back.
struct OpenCase {
    const char* what;
    qint16 DtmfSettings::*field;
    qint16 stored;
    bool decodeTab;
    int list;
    const char* shown;
    qint16 after;
};
void PrintTo(const OpenCase& c, std::ostream* os) {
    *os << c.what;
}

class DtmfOpening : public Dtmf, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(DtmfOpening, ShowsTheEntryAndStoresItsValue) {
    const OpenCase c = GetParam();
    dtmf().*c.field = c.stored;
    open();
    QComboBox* combo = c.decodeTab ? window->decodeList(c.list) : window->encodeList(c.list);
    EXPECT_EQ(combo->currentText(), QString::fromUtf8(c.shown));
    EXPECT_EQ(dtmf().*c.field, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Values, DtmfOpening,
    ::testing::Values(
        OpenCase{"speed of a new record", &DtmfSettings::dtmfSpeed, 20, false, 0, "50", 1},
        OpenCase{"speed 500 ms", &DtmfSettings::dtmfSpeed, 10, false, 0, "500", 10},
        OpenCase{"first digit off", &DtmfSettings::firstDigitTime, 0, false, 1, "Off", 0},
        OpenCase{"first digit 150 ms", &DtmfSettings::firstDigitTime, 30, false, 1, "150", 30},
        OpenCase{"delay between steps", &DtmfSettings::firstDigitDelay, 25, false, 2, "Off", 0},
        OpenCase{"star tone 1000 ms", &DtmfSettings::starHashTone, 200, false, 3, "1000", 200},
        OpenCase{"D code 16 s", &DtmfSettings::dCodeAssignment, 16, false, 4, "16s", 16},
        OpenCase{"D code past the list", &DtmfSettings::dCodeAssignment, 17, false, 4, "D Code", 0},
        OpenCase{"group code star", &DtmfSettings::groupCode, 14, true, 4, "*", 14},
        OpenCase{"group code digit", &DtmfSettings::groupCode, 5, true, 4, "Off", 0},
        OpenCase{"interval hash", &DtmfSettings::intervalCharacter, 15, true, 3, "#", 15},
        OpenCase{"response past the list", &DtmfSettings::decodingResponse, 7, true, 1, "Off", 0},
        OpenCase{"reset timer 15 s", &DtmfSettings::autoResetTimer, 15, true, 5, "15", 15}),
    [](const auto& p) { return test::CaseName(p.param.what); });

// Each list's entries at their places, and the value an entry stores.
struct ListCase {
    bool decodeTab;
    int list;
    int count;
    int position;
    const char* entry;
    const char* choose;
    qint16 DtmfSettings::*field;
    qint16 stores;
};
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << (c.decodeTab ? "decode list " : "encode list ") << c.list << ": " << c.choose;
}

class DtmfLists : public Dtmf, public ::testing::WithParamInterface<ListCase> {};

TEST_P(DtmfLists, HoldTheirEntriesAndStoreTheChosenOne) {
    const ListCase c = GetParam();
    // The interval character list is enabled only for this decode type, as the DecodeCase test
    // also checks.
    dtmf().decodeType = 1; // Interval Character enabled
    open();
    QComboBox* combo = c.decodeTab ? window->decodeList(c.list) : window->encodeList(c.list);
    ASSERT_EQ(combo->count(), c.count);
    EXPECT_EQ(combo->itemText(c.position), QString::fromUtf8(c.entry));
    ChooseByKeys(combo, QString::fromUtf8(c.choose));
    EXPECT_EQ(dtmf().*c.field, c.stores);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, DtmfLists,
    ::testing::Values(ListCase{false, 0, 10, 9, "500", "500", &DtmfSettings::dtmfSpeed, 10},
                      ListCase{false, 1, 20, 1, "100", "1000", &DtmfSettings::firstDigitTime, 200},
                      ListCase{false, 2, 20, 19, "1000", "Off", &DtmfSettings::firstDigitDelay, 0},
                      ListCase{false, 3, 20, 0, "Off", "150", &DtmfSettings::starHashTone, 30},
                      ListCase{false, 4, 17, 1, "1s", "16s", &DtmfSettings::dCodeAssignment, 16},
                      ListCase{true, 3, 16, 14, "*", "D", &DtmfSettings::intervalCharacter, 13},
                      ListCase{true, 4, 7, 1, "A", "*", &DtmfSettings::groupCode, 14},
                      ListCase{true, 4, 7, 6, "#", "A", &DtmfSettings::groupCode, 10},
                      ListCase{true, 5, 16, 15, "15", "Off", &DtmfSettings::autoResetTimer, 0}));

// The four code boxes show the stored form, the grid shows "*" and "#".
struct TypingCase {
    const char* what;
    bool grid;
    const char* typed;
    const char* shown;
    const char* stored;
};
void PrintTo(const TypingCase& c, std::ostream* os) {
    *os << c.what;
}

class DtmfTyping : public Dtmf, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(DtmfTyping, KeepsOnlyDtmfCharactersUpToSixteen) {
    const TypingCase c = GetParam();
    open();
    if (c.grid) {
        QLineEdit* editor = typeMemory(3, QString::fromUtf8(c.typed));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), QString::fromUtf8(c.shown));
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(cell(3), QString::fromUtf8(c.shown));
        EXPECT_EQ(trimAtNul(dtmf().autodial[2].code.view()), QByteArray(c.stored));
        // The length field must equal the number of stored characters.
        EXPECT_EQ(dtmf().autodial[2].length, qsizetype(strlen(c.stored)));
    } else {
        TypeOver(window->codeBox(0), QString::fromUtf8(c.typed));
        EXPECT_EQ(window->codeBox(0)->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(trimAtNul(dtmf().bot.code.view()), QByteArray(c.stored));
        EXPECT_EQ(dtmf().bot.length, qsizetype(strlen(c.stored)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, DtmfTyping,
    ::testing::Values(TypingCase{"box star and hash", false, "12*#", "12EF", "12EF"},
                      TypingCase{"box small letters", false, "abcd", "ABCD", "ABCD"},
                      TypingCase{"box other characters", false, "1-x 2+", "12", "12"},
                      TypingCase{"box seventeen digits", false, "12345678901234567",
                                 "1234567890123456", "1234567890123456"},
                      TypingCase{"box non ASCII", false,
                                 "1\xc3\xa9\xe4\xb8\xad"
                                 "2",
                                 "12", "12"},
                      TypingCase{"grid star and hash", true, "12*#", "12*#", "12EF"},
                      TypingCase{"grid letters for star and hash", true, "9ef", "9*#", "9EF"},
                      TypingCase{"grid small letters", true, "abcdx", "ABCD", "ABCD"},
                      TypingCase{"grid seventeen digits", true, "*234567890123456#",
                                 "*234567890123456", "E234567890123456"}),
    [](const auto& p) { return test::CaseName(p.param.what); });

TEST_F(Dtmf, PastedTextKeepsOnlyDtmfCharacters) {
    open();
    // Text inserted in one piece is filtered the same way as typing, and is stored as well as
    // shown.
    window->codeBox(2)->insert(QStringLiteral("0-800-*55#x"));
    EXPECT_EQ(window->codeBox(2)->text(), QStringLiteral("0800E55F"));
    EXPECT_EQ(trimAtNul(dtmf().stun.code.view()), QByteArray("0800E55F"));
    QGuiApplication::clipboard()->setText(QStringLiteral("77"));
    window->codeBox(3)->setFocus();
    QTest::keyClicks(window->codeBox(3), QStringLiteral("99"));
    // Ctrl+V is ignored, so the clipboard's "77" must not appear, and only the typed "99" is
    // stored.
    QTest::keyClick(window->codeBox(3), Qt::Key_V, Qt::ControlModifier); // ignored
    EXPECT_EQ(trimAtNul(dtmf().kill.code.view()), QByteArray("99"));
}

TEST_F(Dtmf, StoredCodesShowAsStoredInTheBoxesAndWithStarAndHashInTheGrid) {
    // Both codes carry a trailing NUL. The test checks that opening only shows them, without
    // rewriting them.
    dtmf().stun.code.assign(QByteArray("12EF\0", 5));
    dtmf().autodial[0].code.assign(QByteArray("12EF\0", 5));
    const DtmfSettings before = dtmf();
    open();
    EXPECT_EQ(window->codeBox(2)->text(), QStringLiteral("12EF"));
    EXPECT_EQ(cell(1), QStringLiteral("12*#"));
    EXPECT_EQ(dtmf().stun, before.stun);
    EXPECT_EQ(dtmf().autodial, before.autodial);
}

// A decode type sets every channel's ID-code limit; a channel whose limit
// changes loses its ID code.
struct DecodeCase {
    // choose is the decode type entry, limit is the ID-code limit every channel must get, and
    // intervalEnabled is whether the interval list is enabled afterwards.
    const char* choose;
    int limit;
    bool intervalEnabled;
    const char* codes; // ID codes of channels 1-3 afterwards
};
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.choose;
}

class DtmfDecodeType : public Dtmf, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(DtmfDecodeType, SetsTheChannelsIdCodeLimit) {
    const DecodeCase c = GetParam();
    channel(1).chTextMaxLen = 10;
    channel(1).chText.assign("12345");
    channel(2).chTextMaxLen = 3;
    channel(2).chText.assign("123");
    // A limit of 0 does not count as a change. Channel 3 keeps "45" under either type.
    channel(3).chTextMaxLen = 0; // as a read from the radio leaves it
    channel(3).chText.assign("45");
    // Stores the other type, so that choosing c.choose is a real change. "Selective Call" starts
    // from 0 and "Code Squelch" starts from 1.
    dtmf().decodeType = 1 - (QLatin1String(c.choose) == QLatin1String("Selective Call"));
    open();
    EXPECT_EQ(channel(1).chTextMaxLen, 10); // opening changes no channel
    EXPECT_EQ(idCode(1), QStringLiteral("12345"));
    editing->setCurrentRow(2);
    // The dialog is open during the change, so it is checked to follow the new code and limit of
    // its channel.
    ChannelEditWindow dialog(*editing); // shows channel 1
    QTest::mouseClick(window->tabs()->tabBar(), Qt::LeftButton, {},
                      window->tabs()->tabBar()->tabRect(1).center());
    ChooseByKeys(window->decodeList(0), QString::fromLatin1(c.choose));
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(channel(n).chTextMaxLen, c.limit) << n;
    EXPECT_EQ(QStringList({idCode(1), idCode(2), idCode(3)}).join(QLatin1Char(' ')),
              QString::fromLatin1(c.codes));
    EXPECT_EQ(window->decodeList(3)->isEnabled(), c.intervalEnabled);
    EXPECT_EQ(dialog.text(2)->text(), idCode(1));
    EXPECT_EQ(dialog.text(2)->maxLength(), c.limit);
}

INSTANTIATE_TEST_SUITE_P(Types, DtmfDecodeType,
                         ::testing::Values(DecodeCase{"Selective Call", 3, true, "000 123 45"},
                                           DecodeCase{"Code Squelch", 10, false, "12345 000 45"}));

// Auto Answer answers only with "Beep Tone & Response"; otherwise "Beep".
struct AnswerCase {
    // response is the stored decoding response and choose an optional new one. enabled, shown and
    // answer are the expected state of the Auto Answer list and the stored value.
    qint16 response;
    const char* choose;
    bool enabled;
    const char* shown;
    qint16 answer;
};
void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << "response " << c.response << " then " << (c.choose ? c.choose : "nothing");
}

class DtmfAutoAnswer : public Dtmf, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(DtmfAutoAnswer, FollowsTheDecodingResponse) {
    const AnswerCase c = GetParam();
    dtmf().decodingResponse = c.response;
    // Each case starts from autoAnswer 2, so a stored 0 shows that it was reset.
    dtmf().autoAnswer = 2;
    open();
    if (c.choose) ChooseByKeys(window->decodeList(1), QString::fromUtf8(c.choose));
    EXPECT_EQ(window->decodeList(2)->isEnabled(), c.enabled);
    EXPECT_EQ(window->decodeList(2)->currentText(), QString::fromUtf8(c.shown));
    EXPECT_EQ(dtmf().autoAnswer, c.answer);
}

INSTANTIATE_TEST_SUITE_P(Responses, DtmfAutoAnswer,
                         ::testing::Values(AnswerCase{2, nullptr, true, "Auto Answer Code", 2},
                                           AnswerCase{1, nullptr, false, "Beep", 0},
                                           AnswerCase{2, "Beep Tone", false, "Beep", 0},
                                           AnswerCase{2, "Off", false, "Beep", 0},
                                           AnswerCase{0, "Beep Tone & Response", true, "Beep", 0}));

TEST_F(Dtmf, EditingAMemoryRefreshesTheChannelDialogAndFunctionSetup) {
    // Memory 2 is the only memory with a code. Channel 1 uses it, channel 2 is off and channel 3
    // names memory 20, which has no code.
    dtmf().autodial[1].code.assign("22");
    channel(1).chAutodialNo = 2;
    channel(2).chAutodialNo = 0;
    channel(3).chAutodialNo = 20;
    state.workspace.curData.options.autodialMemory = 2;
    editing->setCurrentRow(2);
    ChannelEditWindow dialog(*editing); // channel 1
    OptionFeaturesWindow setup(*editing, state.featureFlags);
    open();
    // The dialog's list offers "Off" and the memories that hold a code.
    EXPECT_EQ(Entries(dialog.list(9)), (QStringList{QStringLiteral("Off"), QStringLiteral("2")}));

    QLineEdit* editor = typeMemory(4, QStringLiteral("5"));
    ASSERT_NE(editor, nullptr);
    // At once, while the memory is still being typed.
    EXPECT_EQ(Entries(dialog.list(9)),
              (QStringList{QStringLiteral("Off"), QStringLiteral("2"), QStringLiteral("4")}));
    EXPECT_EQ(Entries(setup.list(19)), (QStringList{QStringLiteral("2"), QStringLiteral("4")}));
    EXPECT_EQ(channel(2).chAutodialNo, 0); // "Off" stays
    // Once the memories change, channel 3's reference to memory 20 is expected at 1.
    EXPECT_EQ(channel(3).chAutodialNo, 1); // no memory 20: memory 1
    QTest::keyClick(editor, Qt::Key_Return);

    typeMemory(2, QString()); // memory 2 emptied
    // After memory 2 is emptied, channel 1 holds 1 and its dialog shows "Off", while channel 2
    // stays at 0.
    EXPECT_EQ(channel(1).chAutodialNo, 1);
    EXPECT_EQ(channel(2).chAutodialNo, 0);
    EXPECT_EQ(dialog.list(9)->currentText(), QStringLiteral("Off"));
    // Function Setup's memory 2 became memory 1, which its list lacks: it
    // shows and stores the first memory left.
    EXPECT_EQ(Entries(setup.list(19)), QStringList{QStringLiteral("4")});
    EXPECT_EQ(state.workspace.curData.options.autodialMemory, 4);
}

TEST_F(Dtmf, EnterMovesToTheNextMemory) {
    open();
    QLineEdit* editor = typeMemory(1, QStringLiteral("1"));
    ASSERT_NE(editor, nullptr);
    // Enter commits memory 1 and opens memory 2's editor with focus, so the next keys go to
    // autodial[1] while cell 1 keeps "1".
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    auto* next = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(next, nullptr);
    QTest::keyClicks(next, QStringLiteral("2"));
    EXPECT_EQ(trimAtNul(dtmf().autodial[1].code.view()), QByteArray("2"));
    EXPECT_EQ(cell(1), QStringLiteral("1"));
}

TEST_F(Dtmf, SpeaksChinese) {
    // The language is set before open(), because the window takes its texts when it is built.
    setLangIndex(2);
    open();
    EXPECT_EQ(window->tabs()->tabText(0), QStringLiteral("编码"));
    EXPECT_EQ(window->tabs()->tabText(1), QStringLiteral("解码"));
    EXPECT_EQ(window->tabs()->tabText(2), QStringLiteral("自动拨号存储器"));
    EXPECT_EQ(window->encodeList(1)->itemText(0), QStringLiteral("关"));
    EXPECT_EQ(window->encodeList(4)->itemText(3), QStringLiteral("3秒"));
    EXPECT_EQ(window->autodialGrid()->horizontalHeaderItem(0)->text(), QStringLiteral("序号"));
}

} // namespace
