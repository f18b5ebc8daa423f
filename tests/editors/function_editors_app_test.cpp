// SPDX-License-Identifier: GPL-3.0-or-later
// The function editors inside the main window: opening from the menu and the
// tree, one instance each, and writes to the virtual radio.
#include "function_test_keys.h"
#include "support/main_window_fixture.h"
#include "support/printers.h"
#include "support/scripted_prompter.h"

#include "app/main_window.h"
#include "editors/functions/dtmf_window.h"
#include "editors/functions/embedded_message_window.h"
#include "editors/functions/key_assignment_window.h"
#include "editors/functions/option_features_window.h"
#include "files/app_state.h"
#include "files/data_file.h"
#include "lang/texts.h"
#include "sim/virtual_radio.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include <functional>

#include <gtest/gtest.h>

using namespace zelk7m;

namespace {

// Fixture for editors opened inside the full main window; it adds clickTreeNode to the window,
// actions, prompter and state that MainWindowFixture supplies.
class FunctionEditors : public test::MainWindowFixture {
  protected:
    // Searches only the direct children of the tree's first top-level item, matching the key kept
    // under Qt::UserRole in column 0. It then clicks the centre of that row in the viewport, as a
    // user would, and returns at the first match.
    void clickTreeNode(const char* key) {
        QTreeWidget* tree = window->tree();
        QTreeWidgetItem* root = tree->topLevelItem(0);
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->data(0, Qt::UserRole).toString() == QLatin1String(key)) {
                const QRect rect = tree->visualItemRect(root->child(i));
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
                return;
            }
        // A non-fatal failure, so the calling test still runs its later checks and reports them
        // too.
        ADD_FAILURE() << "no tree node " << key;
    }
};

// One editor under test: the object name of its widget, the name of the menu action that opens it,
// its key in the tree, and its expected English title.
struct EditorCase {
    const char* window;
    const char* menu;
    const char* node;
    const char* caption;
};
// Gives gtest a short, readable parameter in failure messages: the window name only.
void PrintTo(const EditorCase& c, std::ostream* os) {
    *os << c.window;
}

class FunctionEditorOpening : public FunctionEditors,
                              public ::testing::WithParamInterface<EditorCase> {};

// Opens the editor from the menu, puts another editor in front, then clicks the editor's tree
// node. The same sub-window must come back to the front, and exactly one instance of it may exist.
TEST_P(FunctionEditorOpening, FromTheMenuAndTheTreeOnceAndBackToTheFront) {
    const EditorCase c = GetParam();
    act(c.menu)->trigger();
    QMdiSubWindow* first = window->editor(QString::fromLatin1(c.window));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), QString::fromUtf8(c.caption));
    // Because a different editor is active here, the activeSubWindow check below shows the tree
    // click raised the editor, not merely that it stayed in front.
    window->showEditor(QStringLiteral("frmCommChInfo")); // another window in front
    clickTreeNode(c.node);
    EXPECT_EQ(window->editor(QString::fromLatin1(c.window)), first);
    EXPECT_EQ(window->mdiArea()->activeSubWindow(), first);
    int instances = 0;
    // Counts sub-windows whose content carries this object name; each comparison adds 0 or 1.
    for (QMdiSubWindow* sub : window->mdiArea()->subWindowList())
        instances += sub->widget()->objectName() == QLatin1String(c.window);
    EXPECT_EQ(instances, 1);

    // Every control is named and announced by its caption; a list keeps its
    // value readable (no accessible name of its own).
    for (QWidget* w : first->widget()->findChildren<QWidget*>()) {
        // Only lists, text boxes and check boxes are checked; every other widget is skipped.
        if (!qobject_cast<QComboBox*>(w) && !qobject_cast<QLineEdit*>(w) &&
            !qobject_cast<QCheckBox*>(w))
            continue;
        EXPECT_FALSE(w->objectName().isEmpty()) << c.window;
        // A check box shows its own text, so it needs only an object name and skips the caption
        // checks below.
        if (qobject_cast<QCheckBox*>(w)) continue;
        // Lists and text boxes must have no accessible name of their own, so that what is
        // announced comes from the label whose buddy they are.
        EXPECT_TRUE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
        // The control counts as captioned when any label in the editor has it as buddy and shows
        // non-empty text.
        bool captioned = false;
        for (QLabel* label : first->widget()->findChildren<QLabel*>())
            captioned |= label->buddy() == w && !label->text().isEmpty();
        EXPECT_TRUE(captioned) << w->objectName().toStdString();
    }
}

// Each case is named after its window, for example FrmDTMF, through the lambda at the end.
INSTANTIATE_TEST_SUITE_P(
    Windows, FunctionEditorOpening,
    ::testing::Values(EditorCase{"FrmOptFeatures", "mnuOptFeature", "N2", "Function Setup"},
                      EditorCase{"FrmKeyAssignm", "mnuKeyAssignm", "N3", "Key Setting"},
                      EditorCase{"FrmDTMF", "mnuDTMF", "N5", "DTMF"},
                      EditorCase{"FrmEmbMsg", "mnuEmbeddedMsg", "N8", "Embedded Message"}),
    [](const auto& p) { return std::string(p.param.window); });

// A value edited in each window reaches the radio's memory.
struct WriteCase {
    const char* window;
    // Drives the opened editor widget the way a user would, leaving the last edit unfinished where
    // the case says so.
    std::function<void(QWidget*)> edit;
    // Start of the bytes in the virtual radio's memory that the edit must change.
    int address;
    // The exact bytes expected at that address after the write.
    QByteArray bytes;
};
void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.window;
}

class FunctionEditorWriting : public FunctionEditors,
                              public ::testing::WithParamInterface<WriteCase> {};

// Reads the radio into the application, edits one value, writes back, and compares the radio's
// memory at the case's address with the expected bytes.
TEST_P(FunctionEditorWriting, AnEditedValueReachesTheRadio) {
    const WriteCase& c = GetParam();
    agreeToTransfers();
    sim::VirtualRadio radio;
    ASSERT_TRUE(radio.start());
    // Fills the first 0x1A00 bytes of the simulated memory with the demo memory for the radio's
    // band, so the read starts from known content.
    radio.protocol().memory.replace(
        0, 0x1A00, sim::demoRadioMemory(radio.protocol().options.band).left(0x1A00));
    // Points the application's serial port at the simulator, so the menu read and write talk to
    // it.
    state.setup.comPort = radio.portPath();
    act("mnuReadFromRadio")->trigger();
    ASSERT_TRUE(prompter.wasAsked(QStringLiteral("Read Data Completed.")));
    // The expected bytes must not already be there. Otherwise the final check would pass even if
    // the write changed nothing.
    EXPECT_NE(radio.protocol().memory.mid(c.address, c.bytes.size()), c.bytes);

    window->showEditor(QString::fromLatin1(c.window));
    QWidget* editor = window->editor(QString::fromLatin1(c.window))->widget();
    // Makes the main window active so that focus and key events reach the editor's controls.
    QApplication::setActiveWindow(window.get());
    c.edit(editor);
    // The write is triggered with focus still in the edited control. It therefore has to take up
    // input that was never committed by leaving the field.
    act("WriteRadio")->trigger(); // while the value may still be being typed
    ASSERT_TRUE(
        waitFor([&] { return prompter.wasAsked(QStringLiteral("Write Data Completed.")); }));
    // Comparing the hex forms makes a failure print both byte runs readably.
    EXPECT_EQ(radio.protocol().memory.mid(c.address, c.bytes.size()).toHex(' '),
              c.bytes.toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, FunctionEditorWriting,
    ::testing::Values(
        WriteCase{"FrmOptFeatures",
                  [](QWidget* w) {
                      // Picks "7" in list 0 with arrow keys; the case expects the single byte 07
                      // at 0x08B4.
                      test::ChooseByKeys(static_cast<OptionFeaturesWindow*>(w)->list(0),
                                         QStringLiteral("7"));
                  },
                  0x08B4, QByteArray::fromHex("07")},
        WriteCase{"FrmKeyAssignm",
                  [](QWidget* w) {
                      // Picks "Squelch Off" for pf2; the case expects byte 01 at 0x08D2.
                      test::ChooseByKeys(static_cast<KeyAssignmentWindow*>(w)->pf2(),
                                         QStringLiteral("Squelch Off"));
                  },
                  0x08D2, QByteArray::fromHex("01")},
        WriteCase{"FrmDTMF",
                  [](QWidget* w) {
                      auto* dtmf = static_cast<DtmfWindow*>(w);
                      QTabBar* bar = dtmf->tabs()->tabBar();
                      // Clicks the third tab (index 2), the one that holds the autodial grid.
                      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
                      QTableWidget* grid = dtmf->autodialGrid();
                      // The cell at row 2, column 1; clicking it opens a text editor in that cell.
                      const QRect cell = grid->visualRect(grid->model()->index(2, 1));
                      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
                      // Lets the click finish opening the cell editor, so it holds focus before it
                      // is looked up.
                      QApplication::processEvents();
                      auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                      // A failed ASSERT here returns only from this lambda; the test body still
                      // goes on to trigger the write.
                      ASSERT_NE(editor, nullptr);
                      editor->selectAll();
                      // The expected 16 bytes show the mapping: "12*#" is stored as 01 02 0E 0F,
                      // and the remaining twelve bytes are FF.
                      QTest::keyClicks(editor, QStringLiteral("12*#")); // left open
                  },
                  0x0A90, QByteArray::fromHex("01020E0FFFFFFFFFFFFFFFFFFFFFFFFF")},
        WriteCase{"FrmEmbMsg",
                  [](QWidget* w) {
                      test::TypeOver(static_cast<EmbeddedMessageWindow*>(w)->line(0),
                                     QStringLiteral("Hello")); // focus stays in the box
                  },
                  0x0A10, QByteArray("Hello") + QByteArray(27, char(0xFF))}),
    [](const auto& p) { return std::string(p.param.window); });

// After switching to language index 2 and calling changeLanguage, the window title and the DTMF
// window's first tab must appear in Chinese.
TEST_F(FunctionEditors, TheWindowsOpenInChinese) {
    setLangIndex(2);
    window->changeLanguage();
    act("mnuOptFeature")->trigger();
    act("mnuDTMF")->trigger();
    EXPECT_EQ(window->editor(QStringLiteral("FrmOptFeatures"))->windowTitle(),
              QStringLiteral("功能设置"));
    EXPECT_EQ(content<DtmfWindow>("FrmDTMF")->tabs()->tabText(0), QStringLiteral("编码"));
}

} // namespace

// A message line that a Chinese system stored in GBK shows its characters,
// and a character typed at its end keeps every byte before it.
TEST_F(FunctionEditors, AChineseMessageLineKeepsItsBytesThroughAnEditAndASave) {
    // Eight bytes in all: four GBK bytes for the two characters, then " GBK".
    const QByteArray gbk = QByteArray::fromHex("C4E3BAC3") + " GBK"; // 你好 GBK
    // Works on a copy of the current record, so the saved file can later be compared against it
    // field by field.
    RadioData d = state.workspace.curData;
    // The terminating NUL marks where the message ends inside its fixed-size field.
    d.messages.message2.assign(gbk + '\0');
    const QString file = path("gbk.dat");
    ASSERT_TRUE(writeDataFile(file, d).ok());
    // Opens the written file, so the editors show this record rather than the workspace default.
    ASSERT_TRUE(window->openPath(file));
    QApplication::setActiveWindow(window.get());
    act("mnuEmbeddedMsg")->trigger();
    auto* messages = content<EmbeddedMessageWindow>("FrmEmbMsg");
    ASSERT_NE(messages, nullptr);
    QLineEdit* line = messages->line(1);
    EXPECT_EQ(line->text(), QStringLiteral(u"你好 GBK"));

    line->setFocus();
    QTest::keyClick(line, Qt::Key_End);
    QTest::keyClicks(line, QStringLiteral("!"));
    QKeyEvent chinese(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral(u"中"));
    QApplication::sendEvent(line, &chinese); // typed, so not taken
    // Return ends the edit; the expected text shows "!" was added and the non-ASCII key was not.
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(line->text(), QStringLiteral(u"你好 GBK!"));
    // Saving over the opened file prompts first; answering Ok lets the save go ahead.
    prompter.AnswerTo[QStringLiteral("\"gbk.dat\" will be overwritten. Continue?")] =
        Prompter::Answer::Ok;
    act("mnuFileSave")->trigger();

    RadioData saved;
    ASSERT_TRUE(readDataFile(file, saved).ok());
    // Worked size: 8 GBK bytes, then "!", then NUL, then 32 - 8 - 2 = 22 spaces, filling the
    // 32-byte field.
    EXPECT_EQ(saved.messages.message2.bytes(),
              gbk + "!" + '\0' + QByteArray(32 - gbk.size() - 2, ' '));
    // Copies back the original messages, so the equality below compares only the other fields.
    saved.messages = d.messages;
    EXPECT_TRUE(saved == d); // nothing else changed
}
