// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/main_window_fixture.h"
#include "support/printers.h"
#include "support/rich_data.h"
#include "support/scripted_prompter.h"

#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/program_icon.h"
#include "app/startup.h"
#include "app/window_placement.h"
#include "editors/channels/channel_edit_dialog.h"
#include "editors/channels/channel_editing.h"
#include "editors/channels/channel_grid.h"
#include "files/app_state.h"
#include "files/program_folder.h"
#include "lang/language_dialog.h"
#include "lang/texts.h"
#include "lang/toolkit_texts.h"
#include "model/text_codecs.h"
#include "sim/virtual_radio.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using namespace zelk7m;
using Answer = Prompter::Answer;

namespace {

// Fixture for main window tests. It adds helpers that build the expected caption, write a data
// file into the test folder, drag a file onto the window, and put a virtual radio on a
// pseudo-terminal that becomes the configured port.
class MainWindowTest : public test::MainWindowFixture {
  protected:
    // Builds the main window's expected title from a band range and a file name. Callers pass a
    // name such as "new.dat*" when the data counts as changed.
    QString caption(const char* band, const char* file) const {
        return QStringLiteral("ZEL_K7M[ZEL-K7M:%1][File Name:%2]")
            .arg(QLatin1String(band), QLatin1String(file));
    }
    // Writes RichData with the given band code and channel count. The free function is qualified
    // because this member of the same name hides it. As the tests show, band 0 shows as 136 - 174
    // MHz, 1 as 200 - 260, 2 as 400 - 480 and 3 as 144 - 146.
    void writeDataFile(const char* name, int band, int channels = 3) {
        RadioData d = test::RichData();
        d.channelCount = qint16(channels);
        d.model.modelCodeText.assign("VM517");
        d.model.bandCode = qint16(band);
        ASSERT_TRUE(zelk7m::writeDataFile(path(name), d).ok());
    }
    // Drags a file over the window and drops it; whether the drag was taken.
    bool drop(const QString& file) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(file)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &dropped);
        return true;
    }
    // Starts a virtual radio with the given options, loads the demo memory for its own band around
    // the kept bytes, and makes its port the configured one. The caller must keep the returned
    // radio for as long as the test talks to it.
    std::unique_ptr<sim::VirtualRadio> radioOnPort(sim::RadioOptions options) {
        auto radio = std::make_unique<sim::VirtualRadio>(std::move(options));
        EXPECT_TRUE(radio->start());
        // The demo memory is taken for the radio's own band, so the band the radio reports and its
        // memory agree.
        const QByteArray demo = sim::demoRadioMemory(radio->protocol().options.band);
        radio->protocol().memory.replace(0, 0x1A4C,
                                         demo.left(0x1A4C)); // the password stays the radio's
        // The copy resumes after the kept bytes, so everything but that gap is the demo image.
        radio->protocol().memory.replace(0x1A50, 0x1B0, demo.mid(0x1A50, 0x1B0));
        // Read and Write open the configured port, so this points every transfer of the test at
        // this radio.
        state.setup.comPort = radio->portPath();
        return radio;
    }
};

} // namespace

// Only the PRC locale picks Chinese (index 2); Chinese for Taiwan, English and German all fall
// back to English (index 1).
TEST(Language, ChineseOnlyForThePrcLocale) {
    EXPECT_EQ(langIndexForLocale(QLocale(QLocale::Chinese, QLocale::China)), 2);
    EXPECT_EQ(langIndexForLocale(QLocale(QLocale::Chinese, QLocale::Taiwan)), 1);
    EXPECT_EQ(langIndexForLocale(QLocale(QLocale::English, QLocale::UnitedStates)), 1);
    EXPECT_EQ(langIndexForLocale(QLocale(QLocale::German, QLocale::Germany)), 1);
    EXPECT_EQ(txtIn(T::MenuOpen, 2), QStringLiteral("打开(&O)"));
    EXPECT_EQ(txtIn(T::MenuHelpAbout, 2), QStringLiteral("关于 ZEL_K7M(&A)"));
    EXPECT_EQ(txtIn(T::NeedOneChannel, 1),
              QStringLiteral("The data can be written only when it holds at least one channel."));
    // Every text id up to T::Count must have an English text, so any id added without a text fails
    // here.
    for (int id = 0; id < int(T::Count); ++id)
        EXPECT_FALSE(txtIn(T(id), 1).isEmpty()) << id;
}

// Language file texts are looked up by number. An unknown number gives an empty string rather than
// an error. The language is a global setting, so the test puts it back to English for later tests.
TEST(Language, LanguageFileTextsByNumber) {
    setLangIndex(2);
    EXPECT_EQ(getLangText(9010), QStringLiteral("正在匹配串口配置"));
    EXPECT_EQ(getLangText(10000), QStringLiteral("批量信道编辑"));
    EXPECT_EQ(getLangText(9999), QString()); // missing: empty, no error
    setLangIndex(1);
    EXPECT_EQ(getLangText(9010), QStringLiteral("Search for communication setting"));
}

// Windows whose caption is longer than their contents are made wide enough
// to show it whole, in both languages.
TEST(Dialogs, ShowTheirWholeCaptions) {
    // adjustSize gives each window the size it opens with, before the user touches it. That size
    // is compared with titleWidth, the width its caption needs.
    const auto shownWidth = [](QWidget& w) {
        w.adjustSize(); // the size it opens with
        return w.width();
    };
    for (int lang : {1, 2}) {
        setLangIndex(lang);
        PasswordDialog password{QString()};
        EXPECT_GE(shownWidth(password), titleWidth(&password)) << lang;
        LanguageDialog language;
        EXPECT_GE(shownWidth(language), titleWidth(&language)) << lang;
        TransferProgressDialog progress(txt(T::ReadCaption));
        progress.show();
        // The longer search caption only appears while the window is open, so the test checks that
        // the window widens then and not just on creation.
        progress.setSearching(true); // the long caption comes while the window is open
        EXPECT_EQ(progress.windowTitle(), txt(T::SearchMessage));
        EXPECT_GE(progress.width(), titleWidth(&progress)) << lang;
    }
    // The language is process-wide state, so it is set back to English for the tests that follow.
    setLangIndex(1);
}

// Lists are named by their labels, so a screen reader still reads their value.
TEST(Dialogs, ListsAreLabelledNotNamed) {
    // Each combo box must have no accessible name of its own and must be the buddy of some label.
    // The check runs over the channel edit window, Set COM and the language dialog.
    setLangIndex(1);
    test::ScriptedPrompter prompter;
    AppState state;
    MainWindow window(state, prompter);
    window.showEditor(QStringLiteral("FrmCHInfoEdit"));
    PortSettingsDialog com(QStringLiteral("/dev/ttyUSB0"), 0);
    LanguageDialog language;
    const QList<QWidget*> windows{window.editor(QStringLiteral("FrmCHInfoEdit"))->widget(), &com,
                                  &language};
    for (QWidget* w : windows) {
        // Collects the buddy of every label, so each list can be looked up among them.
        QList<const QWidget*> labelled;
        for (const QLabel* label : w->findChildren<QLabel*>())
            labelled << label->buddy();
        for (const QComboBox* list : w->findChildren<QComboBox*>()) {
            EXPECT_TRUE(list->accessibleName().isEmpty()) << list->objectName().toStdString();
            EXPECT_TRUE(labelled.contains(list)) << list->objectName().toStdString();
        }
    }
}

// The port search shows what it tries in the words of the language file.
TEST(Dialogs, ThePortSearchSpeaksWithTheLanguageFile) {
    setLangIndex(2);
    TransferProgressDialog progress(txt(T::ReadCaption));
    progress.setSearching(true);
    // The fields are port, handshaking and stop bits, as the expected text shows: handshaking 2
    // and stop bits 1 for /dev/ttyS0.
    progress.setSearchTrying({QStringLiteral("/dev/ttyS0"), 2, 1});
    EXPECT_EQ(progress.searchLabel()->text(),
              QStringLiteral("正在匹配串口配置\n正在尝试串口 /dev/ttyS0   停止位 1   握手方式 2\n"
                             "可能需要几分钟，请等待。。。"));
    // Leaving the search hides its label and brings back the read caption.
    progress.setSearching(false);
    EXPECT_TRUE(progress.searchLabel()->isHidden());
    EXPECT_EQ(progress.windowTitle(), QStringLiteral("从对讲机读取数据"));
    setLangIndex(1);
}

TEST(Dialogs, EnterInTheLanguageListMovesOn) {
    setLangIndex(1);
    LanguageDialog dialog;
    dialog.show();
    // The dialog is made active first, because setFocus takes effect only in the active window.
    QApplication::setActiveWindow(&dialog);
    dialog.list()->setFocus();
    ASSERT_TRUE(dialog.list()->hasFocus());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return on the list moves the focus on to OK rather than accepting the dialog.
    QCoreApplication::sendEvent(dialog.list(), &enter);
    EXPECT_TRUE(dialog.isVisible()); // not accepted
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(QApplication::focusWidget(),
              dialog.findChild<QPushButton*>(QStringLiteral("CommandOK")));
}

// A fresh start shows new data for the 144 - 146 MHz band, opens the channel grid editor, hides
// the entries that do nothing, and fills the tree in its own order.
TEST_F(MainWindowTest, StartsWithNewDataTheMenusAndTheTree) {
    EXPECT_EQ(window->windowTitle(), caption("144 - 146 MHz", "new.dat"));
    EXPECT_NE(window->editor(QStringLiteral("frmCommChInfo")), nullptr);
    // These entries are hidden rather than removed, so act still finds them and the check is on
    // visibility.
    for (const char* hidden : {"mnuFleetSync", "mnuGroupWrite", "mnuTestMode", "mnuTools",
                               "mnuHelpTopics", "mnuWindowTileHorizontal", "mnuWindowTileVertical",
                               "mnuWindowArrangeIcons", "mnuTestData"})
        EXPECT_FALSE(act(hidden)->isVisible()) << hidden;
    EXPECT_TRUE(act("mnuFilePrint")->isVisible()); // prints the channel list
    // Toolbar actions are looked up by these object names, including the toolbar's New, and each
    // must have an icon.
    for (const char* key :
         {"新建", "打开", "保存", "ReadRadio", "CommSet", "WriteRadio", "About"}) {
        ASSERT_NE(act(key), nullptr) << key;
        EXPECT_FALSE(act(key)->icon().isNull()) << key;
    }
    // The tree has one top-level item. Each child carries its key in Qt::UserRole, and the test
    // reads the keys in order, N7 before N5.
    QTreeWidgetItem* root = window->tree()->topLevelItem(0);
    QStringList keys;
    for (int i = 0; i < root->childCount(); ++i)
        keys << root->child(i)->data(0, Qt::UserRole).toString();
    EXPECT_EQ(keys, QStringLiteral("N1 N2 N3 N7 N5 N8 N9").split(QLatin1Char(' ')));
    EXPECT_EQ(root->child(0)->text(0), QStringLiteral("Channel Information"));
    // Clicking a node does what its menu entry does.
    window->closeCurAllWindows();
    // All windows are closed first, so the editor found afterwards can only have been opened by
    // the click. The signal is emitted directly, which acts as a click without any mouse events.
    emit window->tree()->itemClicked(root->child(1), 0);
    EXPECT_NE(window->editor(QStringLiteral("FrmOptFeatures")), nullptr);
}

// Opened editors cascade as Window > Cascade puts them; every child window
// carries the program's icon.
TEST_F(MainWindowTest, EditorsCascadeAndCarryTheProgramsIcon) {
    // Icons are compared as 16-pixel images, since two QIcon objects cannot be compared directly.
    const QImage icon = programIcon().pixmap(16).toImage();
    EXPECT_EQ(window->windowIcon().pixmap(16).toImage(), icon);
    for (const char* name :
         {"FrmOptFeatures", "FrmKeyAssignm", "FrmScanInfo", "FrmDTMF", "FrmCHInfoEdit"}) {
        // After each new editor opens, all geometries are recorded, Cascade is run, and the two
        // lists must be equal. In other words, opening an editor already places every window where
        // Cascade would.
        window->showEditor(QString::fromLatin1(name));
        QApplication::processEvents();
        QList<QRect> shown;
        for (QMdiSubWindow* sub : window->mdiArea()->subWindowList())
            shown << sub->geometry();
        act("mnuWindowCascade")->trigger();
        QList<QRect> cascaded;
        for (QMdiSubWindow* sub : window->mdiArea()->subWindowList())
            cascaded << sub->geometry();
        EXPECT_EQ(shown, cascaded) << name;
    }
    for (QMdiSubWindow* sub : window->mdiArea()->subWindowList())
        EXPECT_EQ(sub->windowIcon().pixmap(16).toImage(), icon) << sub->objectName().toStdString();
}

// Help > About (and the toolbar's About) names the version, the licence and
// the project's home page as a link, in either language.
TEST_F(MainWindowTest, AboutShowsTheVersionTheLicenceAndTheHomePage) {
    for (const int lang : {1, 2}) {
        SCOPED_TRACE(lang);
        setLangIndex(lang);
        // changeLanguage applies the newly set language to the window that is already open.
        window->changeLanguage();
        // The menu entry and the toolbar button must each give exactly one message, with the same
        // content.
        for (const char* entry : {"mnuHelpAbout", "About"}) {
            prompter.Asked.clear();
            act(entry)->trigger();
            ASSERT_EQ(prompter.Asked.size(), 1) << entry;
            const QString text = prompter.Asked.first();
            EXPECT_TRUE(text.contains(txt(T::Version) + QStringLiteral(ZELK7M_VERSION)));
            EXPECT_TRUE(text.contains(QStringLiteral("GPL-3.0-or-later")));
            // The notice is checked HTML-escaped because the message is rich text, as the
            // mightBeRichText check confirms.
            EXPECT_TRUE(text.contains(txt(T::AboutLicenceNotice).toHtmlEscaped()));
            EXPECT_TRUE(text.contains(QStringLiteral("<a href=\"" ZELK7M_HOMEPAGE "\">")));
            EXPECT_TRUE(Qt::mightBeRichText(text)); // shown as a link to follow
        }
    }
}

TEST_F(MainWindowTest, TheFileMenuHasTheUsualKeys) {
    const std::pair<const char*, const char*> keys[] = {{"mnuFileNew", "Ctrl+N"},
                                                        {"mnuFileOpen", "Ctrl+O"},
                                                        {"mnuFileSave", "Ctrl+S"},
                                                        {"mnuFileSaveAs", "Ctrl+Shift+S"},
                                                        {"mnuFileExit", "Ctrl+Q"}};
    // Each shortcut is compared with a sequence parsed from its portable text form.
    for (const auto& [name, sequence] : keys)
        EXPECT_EQ(act(name)->shortcut(), QKeySequence(QString::fromLatin1(sequence))) << name;
}

// The file dialogs start in the folder used last, also in the next run.
TEST(FileDialogs, RememberTheLastFolder) {
    // Uses the real DialogPrompter. A timer checks every 20 ms for the modal file dialog, records
    // the folder it starts in, types the chosen name and accepts it. The settings key gives the
    // first dialog its starting folder.
    QTemporaryDir first, second;
    QSettings().setValue(QStringLiteral("Settings/LastFolder"), first.path());
    // The file is created so that the name picked in the open dialog exists.
    QFile(first.filePath(QStringLiteral("a.dat"))).open(QIODevice::WriteOnly);
    QStringList startedIn;
    QString choose;
    QTimer chooser;
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        startedIn << dialog->directory().absolutePath();
        // The name typed into the dialog's name box.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(choose);
        // accept is called by name, through the meta-object system, once the name has been typed
        // in.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    chooser.start(20);
    DialogPrompter prompter;
    // Worked through: the open starts in first, where a.dat is picked. The first save also starts
    // in first, and saves into second. The third dialog then starts in second.
    choose = first.filePath(QStringLiteral("a.dat"));
    EXPECT_EQ(prompter.openFileName(nullptr, QStringLiteral("Data File (*.dat)")), choose);
    choose = second.filePath(QStringLiteral("b.dat"));
    EXPECT_EQ(prompter.saveFileName(nullptr, QStringLiteral("new.dat"),
                                    QStringLiteral("Data File (*.dat)")),
              choose);
    choose = second.filePath(QStringLiteral("c.dat"));
    prompter.saveFileName(nullptr, QStringLiteral("new.dat"), QStringLiteral("Data File (*.dat)"));
    EXPECT_EQ(startedIn, (QStringList{first.path(), first.path(), second.path()}));
    // The key is removed so that later tests do not start in these temporary folders, which are
    // deleted when the test ends.
    QSettings().remove(QStringLiteral("Settings/LastFolder"));
}

// Both offer changed data for saving first (answered No here).
TEST_F(MainWindowTest, TheToolbarsNewDoesNotAskButTheMenusDoes) {
    // A new VFO RX frequency makes the data differ from what New would give.
    state.workspace.curData.vfo.rxFreq.assign("145.12500");
    // The answers are used in order: No to saving, then Cancel to the warning that all data will
    // be cleared.
    prompter.Answers = {Answer::No, Answer::Cancel};
    act("mnuFileNew")->trigger();
    EXPECT_EQ(prompter.Asked,
              (QStringList{QStringLiteral("The file has been modified. Save it now?"),
                           QStringLiteral("All data will be cleared.")}));
    // Cancel on the clear warning leaves the data untouched.
    EXPECT_EQ(state.workspace.curData.vfo.rxFreq.bytes(), QByteArray("145.12500"));
    prompter.Asked.clear();
    prompter.Answers = {Answer::No};
    // The toolbar's New asks only the save question and then clears the data, as the default VFO
    // frequency shows.
    act("新建")->trigger();
    EXPECT_EQ(prompter.Asked,
              (QStringList{QStringLiteral("The file has been modified. Save it now?")}));
    EXPECT_EQ(state.workspace.curData.vfo.rxFreq.bytes(), QByteArray("145.00000"));
}

TEST_F(MainWindowTest, SaveAsksForANameOnNewDataAndForOverwriteOnOpenedData) {
    // On new data, Save opens the save dialog, proposing new.dat.
    prompter.SaveNames = {path("first.dat")};
    act("mnuFileSave")->trigger();
    EXPECT_EQ(prompter.SaveDialogs, 1);
    EXPECT_EQ(prompter.SaveStarts.first(), QStringLiteral("new.dat"));
    EXPECT_TRUE(QFile::exists(path("first.dat")));
    EXPECT_EQ(window->windowTitle(), caption("144 - 146 MHz", "first.dat"));

    prompter.AnswerTo[QStringLiteral("\"first.dat\" will be overwritten. Continue?")] = Answer::Ok;
    // Once the data has been saved, Save asks only before writing over the file and opens no
    // dialog, so the dialog count stays at 1.
    act("mnuFileSave")->trigger(); // opened (saved) data: only the overwrite question
    EXPECT_EQ(prompter.SaveDialogs, 1);
    EXPECT_TRUE(prompter.wasAsked(QStringLiteral("\"first.dat\" will be overwritten. Continue?")));

    prompter.SaveNames = {path("second.dat")};
    act("mnuFileSaveAs")->trigger();
    EXPECT_EQ(window->windowTitle(), caption("144 - 146 MHz", "second.dat"));
    // An empty name acts as a cancelled dialog, so neither the caption nor the file changes.
    prompter.SaveNames = {QString()};
    act("mnuFileSaveAs")->trigger(); // cancelled dialog: nothing happens
    EXPECT_EQ(window->windowTitle(), caption("144 - 146 MHz", "second.dat"));
}

// A value typed into a channel cell but not yet confirmed is saved by every
// way of saving, as a write sends it.
TEST_F(MainWindowTest, EverySaveStoresTheValueStillTyped) {
    // Each case runs on fresh data. savedBefore saves with Save As first, so the action under test
    // meets data that is already saved.
    struct Case {
        const char* name;
        const char* action;
        bool savedBefore; // Save then only asks before overwriting the file
    };
    const Case cases[] = {{"Save on new data", "mnuFileSave", false},
                          {"Save on saved data", "mnuFileSave", true},
                          {"Save As", "mnuFileSaveAs", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh data for each case; processing events lets the windows closed by this take effect
        // before the grid is looked up.
        window->loadNewDoc(false);
        QApplication::processEvents(); // the closed windows go
        const QString file = path("typed.dat");
        // The file is removed so that what is read back later comes from this case alone.
        QFile::remove(file);
        prompter.SaveNames = {file};
        if (c.savedBefore) act("mnuFileSaveAs")->trigger();
        auto* grid = window->editor(QStringLiteral("frmCommChInfo"))->findChild<ChannelGridView*>();
        ASSERT_NE(grid, nullptr);
        grid->setCurrentIndex(grid->model()->index(1, 1)); // channel 1's RX cell opens its editor
        QApplication::processEvents();
        // The delegate gives the cell's open line editor, and the test types into it without
        // confirming.
        auto* editor = qobject_cast<QLineEdit*>(grid->delegate()->openEditor());
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("145.125")); // typed, not confirmed
        // The name answers a save dialog and Ok answers an overwrite question, whichever of the
        // two the case meets.
        prompter.SaveNames = {file};
        prompter.Answers = {Answer::Ok}; // overwrite the file saved before
        act(c.action)->trigger();
        RadioData saved;
        ASSERT_TRUE(readDataFile(file, saved).ok());
        // The typed "145.125" is stored padded to "145.12500". trimAtNul strips the field's
        // trailing NULs before the comparison.
        EXPECT_EQ(trimAtNul(saved.channels[0].rxFreq.view()), QByteArray("145.12500"));
        prompter.Answers.clear();
    }
}

namespace {
// One answer to the save question, and what it must lead to: whether mine.dat got the changed data
// and whether vhf.dat was opened.
struct OpenCase {
    Answer answer;
    bool savedFirst;
    bool opened;
};

// Lets gtest print a case readably. The table is indexed by the enum's value, so its order must
// follow Answer: Ok, Cancel, Yes, No.
void PrintTo(const OpenCase& c, std::ostream* os) {
    static const char* const answers[] = {"Ok", "Cancel", "Yes", "No"};
    *os << answers[int(c.answer)] << (c.savedFirst ? ", saved first" : "")
        << (c.opened ? ", opened" : ", not opened");
}

class OpenQuestion : public MainWindowTest, public ::testing::WithParamInterface<OpenCase> {};
} // namespace

// Worked through: Yes saves mine.dat and then opens vhf.dat; No opens without saving; Cancel does
// neither. vhf.dat has band 0, so an opened file shows as 136 - 174 MHz.
TEST_P(OpenQuestion, ChangedDataAsksFirst) {
    const OpenCase c = GetParam();
    writeDataFile("vhf.dat", 0);
    // mine.dat is saved first, so Yes to the question writes to that file without asking for a
    // name.
    prompter.SaveNames = {path("mine.dat")};
    act("mnuFileSaveAs")->trigger();
    state.workspace.curData.vfo.rxFreq.assign("145.50000"); // now it differs from the file
    prompter.Answers = {c.answer};
    prompter.OpenNames = {path("vhf.dat")};
    act("mnuFileOpen")->trigger();
    EXPECT_TRUE(prompter.wasAsked(QStringLiteral("The file has been modified. Save it now?")));
    RadioData saved;
    ASSERT_TRUE(readDataFile(path("mine.dat"), saved).ok());
    EXPECT_EQ(saved.vfo.rxFreq.bytes() == QByteArray("145.50000"), c.savedFirst);
    EXPECT_EQ(window->windowTitle() == caption("136 - 174 MHz", "vhf.dat"), c.opened);
    // Cancel shows no open dialog at all, so the question comes before the dialog.
    EXPECT_EQ(prompter.OpenDialogs, c.opened ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, OpenQuestion,
                         ::testing::Values(OpenCase{Answer::Yes, true, true},
                                           OpenCase{Answer::No, false, true},
                                           OpenCase{Answer::Cancel, false, false}));

// Unchanged data opens without any question. A file of 100 zero bytes is reported as a version
// error, and a missing file as a file error. A failed open leaves the caption as it was.
TEST_F(MainWindowTest, UnchangedDataOpensWithoutAQuestionAndBadFilesSaySo) {
    writeDataFile("uhf.dat", 2);
    prompter.OpenNames = {path("uhf.dat")};
    act("mnuFileOpen")->trigger();
    EXPECT_TRUE(prompter.Asked.isEmpty());
    EXPECT_EQ(window->windowTitle(), caption("400 - 480 MHz", "uhf.dat"));
    // Band code 2 sets the top of the band to 480 MHz.
    EXPECT_EQ(state.workspace.identity.bandHighMHz, 480);

    QFile shortFile(path("short.dat"));
    ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
    shortFile.write(QByteArray(100, '\0'));
    shortFile.close();
    EXPECT_FALSE(window->openPath(path("short.dat")));
    EXPECT_FALSE(window->openPath(path("missing.dat")));
    EXPECT_EQ(prompter.Asked,
              (QStringList{QStringLiteral("file version error."), QStringLiteral("file error.")}));
    EXPECT_EQ(window->windowTitle(), caption("400 - 480 MHz", "uhf.dat"));
}

// Row 1 of the language list is Chinese, and accepting the dialog sets language index 2. The
// switch takes effect when the main window gets an activation change, which the test sends by
// hand. The other editors then close and the channel window reopens in Chinese.
TEST_F(MainWindowTest, ALanguageSwitchReopensTheChannelWindowInChinese) {
    window->showEditor(QStringLiteral("FrmDTMF"));
    LanguageDialog dialog(window.get());
    dialog.list()->setCurrentIndex(1);
    dialog.accept();
    EXPECT_EQ(langIndex(), 2);
    QEvent activation(QEvent::ActivationChange);
    QCoreApplication::sendEvent(window.get(), &activation);
    EXPECT_EQ(window->editor(QStringLiteral("FrmDTMF")), nullptr);
    ASSERT_NE(window->editor(QStringLiteral("frmCommChInfo")), nullptr);
    EXPECT_EQ(window->editor(QStringLiteral("frmCommChInfo"))->windowTitle(),
              QStringLiteral("信道信息[信道 - VFO]"));
    EXPECT_EQ(act("mnuFileOpen")->text(), QStringLiteral("打开(&O)"));
    // The DTMF window put its list values into the data when it opened: "*".
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("ZEL_K7M[ZEL-K7M:144 - 146 MHz][文件名:new.dat*]"));
    // Qt's own buttons speak Chinese too.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("是(&Y)"));

    // The same language again changes nothing.
    LanguageDialog again(window.get());
    // The list now names its languages in Chinese. Accepting the language already in use leaves
    // the index at 2.
    EXPECT_EQ(again.list()->itemText(0), QStringLiteral("英语"));
    again.accept();
    EXPECT_EQ(langIndex(), 2);

    LanguageDialog back(window.get());
    back.list()->setCurrentIndex(0);
    back.accept();
    // Going back to English also needs the activation event, and it brings Qt's own button texts
    // back to English too.
    QCoreApplication::sendEvent(window.get(), &activation);
    EXPECT_EQ(act("mnuFileOpen")->text(), QStringLiteral("&Open"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
}

// The radio uses band 2 and a password. The password typed for the read must also serve the write,
// with no second dialog.
TEST_F(MainWindowTest, ReadAndWriteThroughTheWindowsWithAPassword) {
    agreeToTransfers();
    sim::RadioOptions options;
    options.band = 2;
    options.password = "77";
    auto radio = radioOnPort(options);
    prompter.Passwords = {QStringLiteral("77")};
    act("ReadRadio")->trigger();
    EXPECT_TRUE(
        prompter.wasAsked(QStringLiteral("Read data from radio.\r\nDo you wish to continue?")));
    EXPECT_EQ(prompter.PasswordDialogs, 1);
    EXPECT_TRUE(prompter.wasAsked(QStringLiteral("Read Data Completed.")));
    // The radio's data is in no file yet: it counts as changed.
    EXPECT_EQ(window->windowTitle(), caption("400 - 480 MHz", "new.dat*"));
    // After the read, the data has as many channels as the radio's demo memory holds, and it
    // counts as changed.
    EXPECT_EQ(state.workspace.curData.channelCount, 128);
    EXPECT_TRUE(state.workspace.dataModified);

    // Channel 1 is renamed, so the write can be checked in the radio's memory.
    state.workspace.curData.channels[0].chName.assign("GUI");
    act("WriteRadio")->trigger();
    // A write runs in the background, so the test waits for its completion message before looking
    // at the radio.
    ASSERT_TRUE(
        waitFor([&] { return prompter.wasAsked(QStringLiteral("Write Data Completed.")); }));
    EXPECT_EQ(prompter.PasswordDialogs, 1); // the password entered once serves the write
    EXPECT_EQ(radio->protocol().memory.mid(0x0C10, 3), QByteArray("GUI"));
}

TEST_F(MainWindowTest, AWriteStartedMidEditSendsTheTypedValue) {
    agreeToTransfers();
    // The radio is read first, so the grid holds the radio's channels before the cell is edited.
    auto radio = radioOnPort({});
    act("ReadRadio")->trigger();
    ASSERT_TRUE(prompter.wasAsked(QStringLiteral("Read Data Completed.")));
    auto* grid = window->editor(QStringLiteral("frmCommChInfo"))->findChild<ChannelGridView*>();
    ASSERT_NE(grid, nullptr);
    grid->setCurrentIndex(grid->model()->index(2, 1)); // channel 2's RX cell opens its editor
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(grid->delegate()->openEditor());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("145.125")); // typed, not confirmed
    prompter.Answers = {Answer::Ok}; // written although channel 94 has the same frequency
    act("WriteRadio")->trigger();
    ASSERT_TRUE(
        waitFor([&] { return prompter.wasAsked(QStringLiteral("Write Data Completed.")); }));
    // The four bytes at the start of channel 2's slot are compared with the encoding the existing
    // comment names.
    const int slot = slotAddress(2);
    EXPECT_EQ(radio->protocol().memory.mid(slot, 4),
              QByteArray::fromHex("08A66E88")); // 145.125 MHz
}

TEST_F(MainWindowTest, APasswordGivenInAdvanceServesTheNextRead) {
    agreeToTransfers();
    sim::RadioOptions options;
    options.password = "4321";
    auto radio = radioOnPort(options);
    prompter.Passwords = {QStringLiteral("4321")};
    // The password menu entry takes the password ahead of time; the read that follows then asks
    // for none.
    act("MnuProPassWord")->trigger();
    act("mnuReadFromRadio")->trigger();
    EXPECT_EQ(prompter.PasswordDialogs, 1); // only the one from the menu
    EXPECT_TRUE(prompter.wasAsked(QStringLiteral("Read Data Completed.")));
}

TEST_F(MainWindowTest, SetComStoresATypedPort) {
    // The timer fills in the Set COM dialog once it opens, types a port that the system does not
    // list, and accepts.
    QTimer typer; // the dialog is modal: fill it in once it shows
    QObject::connect(&typer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog->findChild<QComboBox*>(QStringLiteral("port"))
                ->setCurrentText(QStringLiteral("/dev/ttyACM7"));
            dialog->accept();
        }
    });
    typer.start(20);
    act("CommSet")->trigger();
    EXPECT_EQ(state.setup.comPort, QStringLiteral("/dev/ttyACM7"));
    // The port is kept in the program state, written to the setup file and shown in the status
    // bar.
    EXPECT_EQ(readSetupIni(state.setupIniPath()).comPort, QStringLiteral("/dev/ttyACM7"));
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("portStatus"))->text(),
              QStringLiteral("/dev/ttyACM7"));
}

// COM names are translated in Chinese, so COM3 shows as its Chinese form with the 3 kept. Device
// paths are shown unchanged in both languages.
TEST_F(MainWindowTest, TheStatusBarNamesThePortAndStaysWhileMenusAreHovered) {
    struct Case {
        const char* port;
        int lang;
        const char* shown;
    };
    const Case cases[] = {{"COM3", 1, "COM3"},
                          {"COM3", 2, "通信口3"},
                          {"/dev/ttyUSB0", 1, "/dev/ttyUSB0"},
                          {"/dev/pts/4", 2, "/dev/pts/4"},
                          {"/dev/rfcomm0", 1, "/dev/rfcomm0"}};
    auto* panel = window->findChild<QLabel*>(QStringLiteral("portStatus"));
    for (const Case& c : cases) {
        setLangIndex(c.lang);
        state.setup.comPort = QString::fromUtf8(c.port);
        window->changeLanguage();
        EXPECT_EQ(panel->text(), QString::fromUtf8(c.shown)) << c.port << " " << c.lang;
    }
    setLangIndex(1);
    // A menu entry's status tip takes the bar's message area, not the panels.
    window->statusBar()->showMessage(QStringLiteral("Open a data file"));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("modelStatus"))->isVisible());
}

// Worked through: a configured port that exists is kept even when the system does not list it; a
// listed port is kept; a missing one or COM3 gives the first listed port; with nothing listed,
// even a missing port is kept.
TEST(Startup, AConfiguredPortThatExistsIsKept) {
    sim::VirtualRadio radio; // a pseudo-terminal: never listed by the system
    ASSERT_TRUE(radio.start());
    const QStringList listed{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyUSB1")};
    EXPECT_EQ(startupPort(radio.portPath(), listed), radio.portPath());
    EXPECT_EQ(startupPort(QStringLiteral("/dev/ttyUSB1"), listed), QStringLiteral("/dev/ttyUSB1"));
    EXPECT_EQ(startupPort(QStringLiteral("/dev/zelk7m-unplugged"), listed),
              QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(startupPort(QStringLiteral("COM3"), listed), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(startupPort(QStringLiteral("/dev/zelk7m-unplugged"), {}),
              QStringLiteral("/dev/zelk7m-unplugged"));
}

TEST_F(MainWindowTest, ACancelledRetryKeepsTheDataAsItWas) {
    sim::RadioOptions options;
    // The radio stops answering after six blocks, so the read asks whether to retry.
    options.silentAfterBlocks = 6;
    auto radio = radioOnPort(options);
    writeDataFile("kept.dat", 3, 5);
    ASSERT_TRUE(window->openPath(path("kept.dat")));
    // The whole data is copied, so the test can prove that nothing changed.
    const RadioData before = state.workspace.curData;
    // Ok answers the read question and Cancel answers the retry.
    prompter.Answers = {Answer::Ok, Answer::Cancel}; // read: yes; retry: cancel
    act("mnuReadFromRadio")->trigger();
    EXPECT_TRUE(prompter.wasAsked(QStringLiteral("Check Connection. Retry or Cancel?")));
    EXPECT_FALSE(prompter.wasAsked(QStringLiteral("Read Data Completed.")));
    EXPECT_EQ(state.workspace.curData, before);
    EXPECT_EQ(window->windowTitle(), caption("144 - 146 MHz", "kept.dat"));
}

namespace {
// One transfer and how the Escape key must end it: whether it is a write, the answer to the stop
// question (asked only for a write), and whether the transfer stopped.
struct StopCase {
    bool write;
    Answer toStopQuestion; // a write asks first; a read stops at once
    bool stopped;
};

// The table is indexed by the enum's value and must follow Answer's order: Ok, Cancel, Yes, No.
void PrintTo(const StopCase& c, std::ostream* os) {
    static const char* const answers[] = {"Ok", "Cancel", "Yes", "No"};
    *os << (c.write ? "write, " : "read, ") << answers[int(c.toStopQuestion)]
        << (c.stopped ? ", stopped" : ", goes on");
}

class StopATransfer : public MainWindowTest, public ::testing::WithParamInterface<StopCase> {};
} // namespace

// Escape on the progress window stops the transfer; it never leaves it
// running unseen, and the next read works at once.
TEST_P(StopATransfer, EscapeStopsItCleanly) {
    const StopCase c = GetParam();
    auto radio = radioOnPort({});
    // Pacing makes the virtual radio take real line time, so the transfer is slow enough for the
    // timer to catch it.
    radio->setPaced(true); // real line time, so there is time to press Escape
    agreeToTransfers();
    writeDataFile("kept.dat", 3, 5);
    ASSERT_TRUE(window->openPath(path("kept.dat")));
    const RadioData before = state.workspace.curData;
    bool escaped = false;
    QTimer presser;
    QObject::connect(&presser, &QTimer::timeout, [&] {
        auto* progress = window->findChild<TransferProgressDialog*>(QStringLiteral("FrmProgress"));
        // The flag sends Escape only once, even though the timer keeps firing.
        if (escaped || !progress || progress->bar()->value() < 10) return;
        escaped = true;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(progress, &escape);
    });
    presser.start(10);
    prompter.AnswerTo[QStringLiteral("Stop the transfer? The radio may be left partly written.")] =
        c.toStopQuestion;
    if (c.write) {
        prompter.Answers = {Answer::Ok}; // write the data despite its problems
        act("mnuWriteToRadio")->trigger();
        // A write runs in the background, so the test waits for either of its two end messages.
        ASSERT_TRUE(waitFor([&] {
            return prompter.wasAsked(QStringLiteral("Write Data Completed.")) ||
                   prompter.wasAsked(
                       QStringLiteral("The radio was not completely written. Write it again."));
        }));
    } else {
        // The read returns only when it ends, so the timer presses Escape from inside it. That is
        // why escaped can be checked as soon as the call returns.
        act("mnuReadFromRadio")->trigger();
    }
    ASSERT_TRUE(escaped);
    EXPECT_FALSE(window->engine().isRunning());
    EXPECT_FALSE(window->link().isPortOpen());
    EXPECT_EQ(window->findChild<TransferProgressDialog*>(), nullptr);
    EXPECT_EQ(prompter.wasAsked(
                  QStringLiteral("Stop the transfer? The radio may be left partly written.")),
              c.write);
    if (c.write) {
        EXPECT_EQ(prompter.wasAsked(
                      QStringLiteral("The radio was not completely written. Write it again.")),
                  c.stopped);
        EXPECT_EQ(prompter.wasAsked(QStringLiteral("Write Data Completed.")), !c.stopped);
        // A block already on the line when the write stopped still reaches
        // the radio: count once the line has been quiet for two block times.
        int written = -1;
        // Samples the radio's block count every 150 ms, for at most 20 tries, until two samples in
        // a row agree. This lets a block still on the line arrive before the count is taken.
        for (int tries = 0; tries < 20 && written != radio->protocol().blocksWritten; ++tries) {
            written = radio->protocol().blocksWritten;
            waitFor([] { return false; }, 150);
        }
        // A stopped write leaves the count under 415; a write that went on reaches at least that.
        EXPECT_EQ(written < 415, c.stopped);
        // A wait whose condition never holds keeps events flowing for 300 ms. The count must not
        // change during it.
        waitFor([] { return false; }, 300); // nothing goes on behind the user's back
        EXPECT_EQ(radio->protocol().blocksWritten, written);
    } else {
        EXPECT_FALSE(prompter.wasAsked(QStringLiteral("Read Data Completed.")));
        EXPECT_EQ(state.workspace.curData, before); // a stopped read keeps the data
        EXPECT_EQ(window->windowTitle(), caption("144 - 146 MHz", "kept.dat"));
    }

    // The next read works at once.
    radio->setPaced(false);
    prompter.Asked.clear();
    act("mnuReadFromRadio")->trigger();
    EXPECT_TRUE(prompter.wasAsked(QStringLiteral("Read Data Completed.")));
    // The radio's data is in no file yet: it counts as changed.
    EXPECT_EQ(window->windowTitle(), caption("144 - 146 MHz", "new.dat*"));
}

// For a read the stop answer is never used. For a write, Ok stops it and Cancel lets it complete.
INSTANTIATE_TEST_SUITE_P(Transfers, StopATransfer,
                         ::testing::Values(StopCase{false, Answer::Ok, true},
                                           StopCase{true, Answer::Ok, true},
                                           StopCase{true, Answer::Cancel, false}));

// The radio does not answer the opening, so the read falls into the port search. The lister is
// replaced so the search tries only this one port. Ok answers the read question and Cancel answers
// the retry.
TEST_F(MainWindowTest, ASilentRadioStartsThePortSearchUnderItsCaption) {
    sim::RadioOptions options;
    options.answerOpenAt = 1000;
    auto radio = radioOnPort(options);
    const QString port = radio->portPath();
    window->link().portLister = [port] { return QStringList{port}; };
    QStringList captions;
    QStringList tried;
    QTimer sampler;
    // Every 50 ms the timer records each new caption of the progress window, and each new search
    // text shown while the search label is visible.
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        if (auto* progress = window->findChild<TransferProgressDialog*>(QStringLiteral("FrmProgress"))) {
            if (!captions.contains(progress->windowTitle())) captions << progress->windowTitle();
            const QString text = progress->searchLabel()->text();
            if (progress->searchLabel()->isVisible() && !tried.contains(text)) tried << text;
        }
    });
    sampler.start(50);
    prompter.Answers = {Answer::Ok, Answer::Cancel};
    act("mnuReadFromRadio")->trigger();
    // The search tries every setting of the one listed port, then asks.
    EXPECT_EQ(captions,
              (QStringList{
                  QStringLiteral("Read data from radio"),
                  QStringLiteral(
                      "Searching for the communication settings, please wait a few minutes...")}));
    ASSERT_EQ(prompter.Asked.size(), 2);
    EXPECT_EQ(prompter.Asked[1], QStringLiteral("Check Connection. Retry or Cancel?"));
    // AskedOver holds the caption of the window a question was asked over; for the retry, the read
    // caption is back.
    EXPECT_EQ(prompter.AskedOver[1], QStringLiteral("Read data from radio")); // caption restored
    EXPECT_EQ(radio->protocol().openAttempts, 3 + 8 * 3);
    // What the search tries, in the language file's words, the port named
    // with its adapter.
    EXPECT_TRUE(tried.contains(QStringLiteral("Search for communication setting\nTrying port %1"
                                              " — pseudo-terminal   Stop bits 2   Handshaking 3\n"
                                              "Please wait for a few minutes...")
                                   .arg(port)))
        << tried.join(QLatin1Char('|')).toStdString();
}

// A write is refused while the data holds no channel. With one channel but a port that does not
// exist, it fails to open the port and says so.
TEST_F(MainWindowTest, AWriteNeedsAChannelAndAnOpenPort) {
    act("mnuWriteToRadio")->trigger();
    ASSERT_TRUE(waitFor([&] { return !prompter.Asked.isEmpty(); }));
    EXPECT_EQ(prompter.Asked.first(),
              QStringLiteral("The data can be written only when it holds at least one channel."));
    prompter.Asked.clear();
    state.workspace.curData.channelCount = 1;
    state.workspace.curData.channels[0] = newChannelRecord("145.00000", 1, 0);
    state.setup.comPort = QStringLiteral("/dev/zelk7m-no-such-port");
    act("mnuWriteToRadio")->trigger();
    ASSERT_TRUE(waitFor([&] { return !prompter.Asked.isEmpty(); }));
    EXPECT_TRUE(
        prompter.Asked.first().startsWith(QStringLiteral("Cannot Open Communication Port.\n")));
}

TEST_F(MainWindowTest, LocalMessageShowsTheRadioInformation) {
    auto radio = radioOnPort({});
    // The information window is modal, so a timer closes whichever modal window is active.
    QTimer closer; // the information window is modal: close it once it shows
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    closer.start(20);
    // Local Message reads the radio's information into the workspace, where the test checks the
    // serial number and dealer code.
    act("mnuEMG")->trigger();
    EXPECT_EQ(state.workspace.info.serialNumber, QByteArray("2026121200000001"));
    EXPECT_EQ(state.workspace.info.dealerCode, QByteArray("VIRTUAL"));
}

TEST_F(MainWindowTest, ADroppedDataFileOpensAsOpenDoes) {
    writeDataFile("dropped.dat", 1);
    EXPECT_TRUE(drop(path("dropped.dat")));
    // Opening a dropped file is not finished when the drop returns, so the test waits for the
    // caption. Band 1 shows as 200 - 260 MHz.
    waitFor([&] { return window->windowTitle() == caption("200 - 260 MHz", "dropped.dat"); });
    EXPECT_EQ(window->windowTitle(), caption("200 - 260 MHz", "dropped.dat"));
}

namespace {
// One way of replacing changed data with other.dat, and whether other.dat must end up open.
struct ReplaceCase {
    bool drop;            // dropped, else the Open command
    bool newData;         // never saved (Yes runs Save As), else saved to mine.dat
    Answer answer;        // to "The file has been modified. Save it now?"
    const char* saveName; // Save As: nullptr cancels; saved data: nullptr removes its folder
    bool opened;
};

// Lets gtest print a case. The answer table must follow Answer's order; a null saveName is printed
// as a cancelled save.
void PrintTo(const ReplaceCase& c, std::ostream* os) {
    static const char* const answers[] = {"Ok", "Cancel", "Yes", "No"};
    *os << (c.drop ? "dropped" : "opened") << (c.newData ? ", new data, " : ", saved data, ")
        << answers[int(c.answer)] << ", save as " << (c.saveName ? c.saveName : "(cancelled)")
        << (c.opened ? ", opened" : ", not opened");
}
} // namespace

// Combines the main window fixture with one ReplaceCase per instance.
class ReplaceChangedData : public MainWindowTest,
                           public ::testing::WithParamInterface<ReplaceCase> {};

// Changed data is offered for saving before a file replaces it; a cancelled
// or failed save keeps it and opens nothing.
TEST_P(ReplaceChangedData, SavesFirstOrKeepsIt) {
    const ReplaceCase c = GetParam();
    writeDataFile("other.dat", 0);
    const QString mine = dir.filePath(QStringLiteral("sub/mine.dat"));
    if (!c.newData) {
        QDir().mkpath(dir.filePath(QStringLiteral("sub")));
        prompter.SaveNames = {mine};
        act("mnuFileSaveAs")->trigger();
        ASSERT_TRUE(QFile::exists(mine));
        if (!c.saveName) QDir(dir.filePath(QStringLiteral("sub"))).removeRecursively();
    }
    state.workspace.curData.vfo.rxFreq.assign("145.50000");
    // Recording an edit step together with the change makes the window mark the data as changed,
    // which the caption's "*" confirms.
    window->history().record(channelStep(0, ChannelField::RxFrequency, false));
    const QString title = window->windowTitle();
    ASSERT_TRUE(title.endsWith(QStringLiteral("*]")));
    prompter.Answers = {c.answer};
    // An empty name cancels the Save As dialog. Saved data never reaches that dialog, because it
    // is saved back to mine.dat.
    prompter.SaveNames = {c.newData && c.saveName ? path(c.saveName) : QString()};
    prompter.OpenNames = {path("other.dat")};
    if (c.drop) {
        ASSERT_TRUE(drop(path("other.dat")));
        // The dropped file is handled after the drop returns, so the test waits for the question
        // and then processes events once more, so the opening can finish.
        waitFor([&] { return !prompter.Asked.isEmpty(); });
        QCoreApplication::processEvents();
    } else {
        act("mnuFileOpen")->trigger();
    }
    EXPECT_TRUE(prompter.wasAsked(QStringLiteral("The file has been modified. Save it now?")));
    EXPECT_EQ(window->windowTitle(), c.opened ? caption("136 - 174 MHz", "other.dat") : title);
    if (!c.opened) {
        // When nothing opened, the changed data must still be in the workspace.
        EXPECT_EQ(trimAtNul(state.workspace.curData.vfo.rxFreq.view()), QByteArray("145.50000"));
    }
    // Worked through: Yes with a name in a missing folder, or Yes on saved data whose folder is
    // gone, fails to save and reports "file error.". Yes with a cancelled dialog fails quietly.
    const bool saveFails = c.answer == Answer::Yes && !c.opened && (c.saveName || !c.newData);
    EXPECT_EQ(prompter.wasAsked(QStringLiteral("file error.")), saveFails);
}

// An empty saveName is not null, so for saved data the folder is kept and saving back works.
INSTANTIATE_TEST_SUITE_P(OpenAndDrop, ReplaceChangedData,
                         ::testing::Values(ReplaceCase{false, true, Answer::Yes, nullptr, false},
                                           ReplaceCase{false, true, Answer::Yes, "missing/new.dat",
                                                       false},
                                           ReplaceCase{false, true, Answer::Yes, "saved.dat", true},
                                           ReplaceCase{false, false, Answer::Yes, nullptr, false},
                                           ReplaceCase{true, false, Answer::Cancel, "", false},
                                           ReplaceCase{true, false, Answer::No, "", true},
                                           ReplaceCase{true, false, Answer::Yes, "", true},
                                           ReplaceCase{true, true, Answer::Yes, nullptr, false}));

// What a middle-button click does to a text box: on X11 it pastes the
// selection; everywhere it moves the cursor.
void middleClick(QWidget* box) {
    // The click lands 2 px from the left edge, which for a normal line edit would put the cursor
    // in front of the text.
    const QPointF at(2, box->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, box->mapToGlobal(at), Qt::MiddleButton,
                      Qt::MiddleButton, Qt::NoModifier);
    // The release reports no buttons held, as a real release does.
    QMouseEvent release(QEvent::MouseButtonRelease, at, box->mapToGlobal(at), Qt::MiddleButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &press);
    QCoreApplication::sendEvent(box, &release);
}

// Sends only the key press; a line edit acts on its editing shortcuts when the key is pressed.
void controlKey(QWidget* box, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
    QCoreApplication::sendEvent(box, &press);
}

// In test mode, the Test Data window saves its 16 bytes to a .ted file. It proposes a name taken
// from the data file, refuses the .dat file itself, and blocks every kind of paste.
TEST(TestMode, TheTestDataWindowSavesOnlyTedFilesAndTakesNoPaste) {
    test::ScriptedPrompter prompter;
    AppState state;
    state.workspace.testModeOn = true;
    setLangIndex(1);
    MainWindow window(state, prompter);
    QTemporaryDir dir;
    const QString dat = dir.filePath(QStringLiteral("radio.dat"));
    prompter.SaveNames = {dat};
    // The data is saved as radio.dat first, which gives the window the name it proposes,
    // radio.ted.
    window.findChild<QAction*>(QStringLiteral("mnuFileSaveAs"))->trigger();
    QFile datFile(dat);
    ASSERT_TRUE(datFile.open(QIODevice::ReadOnly));
    const QByteArray datBefore = datFile.readAll();
    datFile.close();

    window.showEditor(QStringLiteral("FrmTestData"));
    QMdiSubWindow* sub = window.editor(QStringLiteral("FrmTestData"));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("Test Data"));
    auto* field = sub->findChild<QLineEdit*>(QStringLiteral("testByte_0"));
    field->setText(QStringLiteral("7"));
    auto* save = sub->findChild<QPushButton*>(QStringLiteral("CommandSave"));

    // The companion name is proposed; the data file itself is refused.
    prompter.SaveNames = {dat};
    save->click();
    EXPECT_EQ(prompter.SaveStarts.last(), dir.filePath(QStringLiteral("radio.ted")));
    EXPECT_TRUE(prompter.wasAsked(
        QStringLiteral("Test data is saved in a .ted file, not in a data file (.dat).")));
    ASSERT_TRUE(datFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(datFile.readAll(), datBefore);
    datFile.close();

    // A longer file is replaced by exactly the 16 bytes.
    const QString ted = dir.filePath(QStringLiteral("bench.ted"));
    QFile longer(ted);
    ASSERT_TRUE(longer.open(QIODevice::WriteOnly));
    longer.write(QByteArray(40, '\x55'));
    longer.close();
    prompter.SaveNames = {ted};
    save->click();
    ASSERT_TRUE(longer.open(QIODevice::ReadOnly));
    // testByte_0 holds 7, so the file is one 0x07 byte and fifteen zero bytes, replacing the 40
    // bytes it had before.
    EXPECT_EQ(longer.readAll(), QByteArray(1, '\x07') + QByteArray(15, '\0'));

    // No clipboard keys and no middle-button paste.
    QApplication::clipboard()->setText(QStringLiteral("99"));
    // A selection clipboard exists only on some systems, such as X11, so it is filled only where
    // it is supported.
    if (QApplication::clipboard()->supportsSelection())
        QApplication::clipboard()->setText(QStringLiteral("99"), QClipboard::Selection);
    field->setText(QStringLiteral("12"));
    field->selectAll();
    // Cut on the selected text and paste after it both leave "12", so neither key acts on the
    // field.
    controlKey(field, Qt::Key_X);
    controlKey(field, Qt::Key_V);
    EXPECT_EQ(field->text(), QStringLiteral("12"));
    // With the cursor at the end, a click that the field handled would move it to the front.
    // Keeping position 2 shows the middle button is ignored.
    field->setCursorPosition(2);
    middleClick(field);
    EXPECT_EQ(field->text(), QStringLiteral("12"));
    EXPECT_EQ(field->cursorPosition(), 2);
}

// A field that gets the focus has its whole text selected: a typed value
// replaces the old one.
TEST(TestMode, AFieldThatGetsTheFocusSelectsItsText) {
    test::ScriptedPrompter prompter;
    AppState state;
    state.workspace.testModeOn = true;
    // Byte 1 starts at 200, so selecting the field's whole text gives "200".
    state.workspace.testData[1] = 200;
    setLangIndex(1);
    MainWindow window(state, prompter);
    window.show();
    window.showEditor(QStringLiteral("FrmTestData"));
    QApplication::processEvents(); // the window area settles its windows
    // The main window is made active, because focus is only taken inside an active window.
    QApplication::setActiveWindow(&window);
    auto* field = window.editor(QStringLiteral("FrmTestData"))
                      ->findChild<QLineEdit*>(QStringLiteral("testByte_1"));
    ASSERT_NE(field, nullptr);
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    // The selection is made after the focus arrives, so events run before it is checked.
    QApplication::processEvents();
    EXPECT_EQ(field->selectedText(), QStringLiteral("200"));
    QKeyEvent nine(QEvent::KeyPress, Qt::Key_9, Qt::NoModifier, QStringLiteral("9"));
    QCoreApplication::sendEvent(field, &nine);
    EXPECT_EQ(field->text(), QStringLiteral("9"));
}

TEST(TestMode, TheTestDataWindowIsCalledTestDataInChinese) {
    setLangIndex(2);
    test::ScriptedPrompter prompter;
    AppState state;
    state.workspace.testModeOn = true;
    MainWindow window(state, prompter);
    window.showEditor(QStringLiteral("FrmTestData"));
    EXPECT_EQ(window.editor(QStringLiteral("FrmTestData"))->windowTitle(),
              QStringLiteral("测试数据"));
    setLangIndex(1);
}

// The channel edit dialog stores a box still being typed in when the program
// closes it, before any window is taken apart.
TEST_F(MainWindowTest, ClosingTheProgramStoresTheEditStillTyped) {
    // One channel is set up, so the edit window has a channel whose name can be typed.
    state.workspace.curData.channelCount = 1;
    state.workspace.curData.channels[0] = newChannelRecord("145.00000", 1, 0);
    window->channels().setCurrentRow(2);
    window->showEditor(QStringLiteral("FrmCHInfoEdit"));
    auto* dialog = window->editor(QStringLiteral("FrmCHInfoEdit"))->findChild<ChannelEditWindow*>();
    ASSERT_NE(dialog, nullptr);
    QApplication::setActiveWindow(window.get());
    dialog->text(3)->setFocus();
    dialog->text(3)->setText(QStringLiteral("AB1"));
    ASSERT_TRUE(dialog->text(3)->hasFocus());
    // Destroying the window closes the program while the name box still has the focus. The typed
    // name must be stored before that, padded with spaces to six characters.
    window.reset();
    EXPECT_EQ(state.workspace.curData.channels[0].chName.bytes(), QByteArray("AB1   "));
}

TEST_F(MainWindowTest, ExitWritesBackTheFeatureFlagsAndTheWindowPosition) {
    // The flags are written back to the settings file when the window closes.
    state.featureFlags = {1, 0, 0, 1, 0, 0};
    window->setGeometry(40, 50, 800, 600);
    window->close();
    EXPECT_EQ(readFeatureFlags(state.settingIniPath()), (FeatureFlagArray{1, 0, 0, 1, 0, 0}));
    QSettings settings;
    // The stored width is the pixel width times 15, so 800 px is stored as 12000.
    EXPECT_EQ(settings.value(QStringLiteral("Settings/MainWidth")).toInt(), 800 * 15);
}

namespace {
// The length of the template file written, and whether it must be reported.
struct TemplateCase {
    int templateBytes; // -1: no template at all
    bool reported;
};

void PrintTo(const TemplateCase& c, std::ostream* os) {
    *os << "template of " << c.templateBytes << " bytes" << (c.reported ? ", reported" : "");
}

// Needs no main window fixture: each case builds its own window after pointing the program folder
// at a temporary home.
class TemplateProblems : public ::testing::TestWithParam<TemplateCase> {};
} // namespace

// A template of the wrong length says "file version error." with its path; a
// missing one leaves the defaults without a word.
TEST_P(TemplateProblems, AreReportedAsForDataFiles) {
    const TemplateCase c = GetParam();
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Init"));
    const QString file = home.filePath(QStringLiteral("Init/VM517_3.dat"));
    if (c.templateBytes >= 0) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(c.templateBytes, '\0'));
    }
    // The old value is kept, so the environment can be put back after the window is gone.
    const QByteArray savedHome = qgetenv("ZELK7M_HOME");
    qputenv("ZELK7M_HOME", home.path().toLocal8Bit());
    // The program folder is looked up again, so the new ZELK7M_HOME is used.
    resetProgramFolder();
    setLangIndex(1);
    test::ScriptedPrompter prompter;
    AppState state;
    {
        MainWindow window(state, prompter);
        window.findChild<QAction*>(QStringLiteral("新建"))->trigger(); // New does the same
    }
    qputenv("ZELK7M_HOME", savedHome);
    resetProgramFolder();
    const QString message = QStringLiteral("file version error.\n") + file;
    EXPECT_EQ(prompter.Asked, c.reported ? (QStringList{message, message}) : QStringList());
    EXPECT_EQ(state.workspace.curData.channelCount, 0);
    EXPECT_EQ(trimAtNul(state.workspace.curData.vfo.rxFreq.view()), QByteArray("145.00000"));
}

INSTANTIATE_TEST_SUITE_P(Templates, TemplateProblems,
                         ::testing::Values(TemplateCase{100, true}, TemplateCase{11186, true},
                                           TemplateCase{-1, false}));

// A fresh, empty program folder is filled from the installed files.
TEST(Startup, AnEmptyProgramFolderIsFilledFromTheInstalledFiles) {
    // Runs the program in a child process with an empty home, its own config folder and the C
    // locale. It must start without stopping at a message, print its caption and fill the home
    // from the installed files.
    QTemporaryDir home;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZELK7M_HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("ZELK7M_BIN") + QStringLiteral("/zelk7m"),
            {QStringLiteral("--no-splash"), QStringLiteral("--report-start")});
    // The child is killed if it runs too long, so a start that waits on a message cannot hang the
    // test run.
    const bool finished = p.waitForFinished(15000); // a message box would wait forever
    if (!finished) p.kill();
    ASSERT_TRUE(finished) << "the program stopped at a message";
    EXPECT_TRUE(p.readAllStandardOutput().contains("ZEL_K7M[ZEL-K7M:144 - 146 MHz]"));
    for (const char* name : {"dec.tbl", "Init/VM517_3.dat", "language/english.ini",
                             "language/chinese.ini", "language/mysetup.ini"})
        EXPECT_TRUE(QFile::exists(home.filePath(QString::fromLatin1(name)))) << name;
}

// The first start after 0.1.0 says once, through the program's prompts, which
// changed program file of the user's old folder stays in use; New starts from
// that file.
TEST(Startup, TellsOnceWhichChangedProgramFileStaysInUse) {
    // Builds an installed folder and an old user folder with the same files. The old folder's
    // template is then replaced with the user's own, and the environment points the data dirs at
    // these folders.
    QTemporaryDir root;
    const QString bin = qEnvironmentVariable("ZELK7M_BIN");
    const QString installed = root.filePath(QStringLiteral("system/zelk7m"));
    const QString old = root.filePath(QStringLiteral("data/zelk7m"));
    for (const QString& folder : {installed, old}) {
        for (const char* sub : {"Init", "language"}) {
            const QString from = bin + QLatin1Char('/') + QLatin1String(sub);
            QDir().mkpath(folder + QLatin1Char('/') + QLatin1String(sub));
            for (const QString& name : QDir(from).entryList(QDir::Files))
                QFile::copy(from + QLatin1Char('/') + name, folder + QLatin1Char('/') +
                                                                QLatin1String(sub) +
                                                                QLatin1Char('/') + name);
        }
        QFile::copy(bin + QStringLiteral("/dec.tbl"), folder + QStringLiteral("/dec.tbl"));
    }
    // The user's own 144-146 MHz template: every channel filled.
    Workspace mine;
    mine.curData = test::RichData();
    const QString changed = old + QStringLiteral("/Init/VM517_3.dat");
    QFile::remove(changed);
    // The user's template holds every channel of RichData, so a New that reads it gets that
    // channel count.
    ASSERT_TRUE(mine.saveDataFile(changed).ok());

    // An empty value means the variable is unset during the test.
    const std::pair<const char*, QString> set[] = {
        {"ZELK7M_HOME", QString()},
        {"XDG_DATA_DIRS", root.filePath(QStringLiteral("system"))},
        {"XDG_DATA_HOME", root.filePath(QStringLiteral("data"))},
        {"XDG_CONFIG_HOME", root.filePath(QStringLiteral("config"))},
    };
    std::vector<std::pair<const char*, QByteArray>> saved;
    for (const auto& [name, value] : set) {
        // Each old value is kept, so it can be put back afterwards.
        saved.emplace_back(name, qgetenv(name));
        value.isEmpty() ? qunsetenv(name) : qputenv(name, QFile::encodeName(value));
    }
    setLangIndex(1);
    test::ScriptedPrompter prompter;
    AppState state;
    // Two program starts in a row. Only the first takes over the old folder and tells about it, so
    // the prompter ends with a single message.
    for (int start = 0; start < 2; ++start) {
        resetProgramFolder();
        currentProgramFolders();
        tellKeptProgramFiles(programFoldersTakenOver(), prompter);
    }
    {
        MainWindow window(state, prompter);
        window.findChild<QAction*>(QStringLiteral("新建"))->trigger();
    }
    // A value that reads back null is unset again; the others are restored.
    for (const auto& [name, value] : saved)
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
    resetProgramFolder();

    EXPECT_EQ(prompter.Asked,
              QStringList{QStringLiteral("These program files in %1 differ from the installed "
                                         "ones and are used instead of them:\n"
                                         "Init/VM517_3.dat\n"
                                         "Delete them to use the installed files.")
                              .arg(old)});
    EXPECT_EQ(state.workspace.curData.channelCount, test::RichData().channelCount);
    // The settings now live in the config folder; the old folder keeps only
    // the changed template.
    EXPECT_TRUE(QFile::exists(root.filePath(QStringLiteral("config/zelk7m/mysetup.ini"))));
    // The old folder keeps only the changed template. Its unchanged files, such as the other
    // template and the table, are gone.
    EXPECT_FALSE(QFile::exists(old + QStringLiteral("/Init/VM517_2.dat")));
    EXPECT_FALSE(QFile::exists(old + QStringLiteral("/dec.tbl")));
}

namespace {
// Whether the grid shows offset columns or a TX column, and the language, since both change the
// grid's width.
struct FitCase {
    bool offsetDisplay;
    int lang;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << (c.offsetDisplay ? "offset columns" : "TX column") << ", language " << c.lang;
}

// Builds its own main window for each case after setting the language and the display flag.
class FirstWindow : public ::testing::TestWithParam<FitCase> {};
} // namespace

// The main window's first size shows the whole channel grid window with its
// buttons, fits a 1280 x 800 screen, and the grid window is no wider than
// its columns.
TEST_P(FirstWindow, ShowsTheWholeChannelGrid) {
    const FitCase c = GetParam();
    setLangIndex(c.lang);
    test::ScriptedPrompter prompter;
    AppState state;
    // habitFlags[4] picks offset columns when it is -1 and a TX column when it is 0, as PrintTo
    // names them.
    state.habitFlags[4] = c.offsetDisplay ? -1 : 0;
    MainWindow window(state, prompter);
    const QSize first = window.sizeHint();
    EXPECT_LE(first.width(), 1280 - kFrameRoomWidth);
    EXPECT_LE(first.height(), 800 - kFrameRoomHeight);
    window.resize(first);
    window.show();
    QApplication::processEvents();
    QMdiSubWindow* sub = window.editor(QStringLiteral("frmCommChInfo"));
    ASSERT_NE(sub, nullptr);
    const QRect area = window.mdiArea()->viewport()->rect();
    EXPECT_TRUE(area.contains(sub->geometry()))
        << "grid window " << sub->geometry().width() << "x" << sub->geometry().height() << " in "
        << area.width() << "x" << area.height();
    for (const char* button : {"CommandCHInfoEdit", "CommandClose"}) {
        auto* b = sub->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(
            area.contains(QRect(b->mapTo(window.mdiArea()->viewport(), QPoint()), b->size())))
            << button;
    }
    auto* grid = sub->findChild<ChannelGridView*>();
    // The gap between the grid's viewport and its columns: below 0 would hide a column, above 2
    // would leave an empty band.
    const int slack = grid->viewport()->width() - grid->horizontalHeader()->length();
    EXPECT_GE(slack, 0); // every column in view
    EXPECT_LE(slack, 2); // and no empty band beside them
    setLangIndex(1);
}

INSTANTIATE_TEST_SUITE_P(Displays, FirstWindow,
                         ::testing::Values(FitCase{false, 1}, FitCase{true, 1}, FitCase{false, 2},
                                           FitCase{true, 2}));

namespace {
// Where a user must be able to get to: a control, a tab, or a row of a list.
struct Target {
    QString what;
    QWidget* widget;
    std::function<QRect()> show; // brings it to the front; its place in `widget`
};

// The tab page a widget sits on becomes the current one.
void ShowItsTab(QWidget* w) {
    for (QWidget* p = w; p && p->parentWidget(); p = p->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget()->parentWidget()))
            if (tabs->indexOf(p) >= 0) tabs->setCurrentWidget(p);
}

// Header views are skipped. An item view gives one target per model row, in column 0, placed in
// its viewport. A tab bar gives one per tab, and each plain control is one target. Labels and
// frames give none.
QList<Target> TargetsOf(QWidget* editor) {
    QList<Target> targets;
    for (QWidget* w : editor->findChildren<QWidget*>()) {
        const QString name =
            QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
        if (qobject_cast<QHeaderView*>(w)) continue; // captions, not rows
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            // The model is checked on each pass, so a view without one gives no rows.
            for (int row = 0; view->model() && row < view->model()->rowCount(); ++row)
                targets.push_back(
                    {name + QStringLiteral(" row %1").arg(row + 1), view->viewport(), [view, row] {
                         ShowItsTab(view);
                         const QModelIndex index = view->model()->index(row, 0);
                         view->scrollTo(index);
                         return view->visualRect(index);
                     }});
        } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < bar->count(); ++i)
                targets.push_back({name + QStringLiteral(" tab %1").arg(i + 1), bar, [bar, i] {
                                       ShowItsTab(bar);
                                       return bar->tabRect(i);
                                   }});
        } else if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                   qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                   qobject_cast<QPlainTextEdit*>(w)) {
            targets.push_back({name, w, [w] {
                                   ShowItsTab(w);
                                   return w->rect();
                               }});
        }
    }
    return targets;
}

// One window size and language in which every editor is checked.
struct AreaCase {
    const char* what;
    QSize windowSize; // empty: the first size of the main window
    int lang;
};

void PrintTo(const AreaCase& c, std::ostream* os) {
    *os << c.what;
}

// Builds its own main window for each size and language.
class EditorsInTheArea : public ::testing::TestWithParam<AreaCase> {};
} // namespace

// Every editor opens inside the window area, no larger than it; what does
// not fit scrolls, and every control, tab and list row can be scrolled into
// view (Call Response and Close of Function Setup, autodial memories 13-16).
TEST_P(EditorsInTheArea, OpenInsideItAndReachEveryControl) {
    const AreaCase c = GetParam();
    setLangIndex(c.lang);
    test::ScriptedPrompter prompter;
    AppState state;
    MainWindow window(state, prompter);
    window.resize(c.windowSize.isEmpty() ? window.sizeHint() : c.windowSize);
    window.show();
    QApplication::processEvents();
    QWidget* area = window.mdiArea()->viewport();
    const char* editors[] = {"frmCommChInfo", "FrmOptFeatures", "FrmKeyAssignm", "FrmScanInfo",
                             "FrmRadio",      "FrmDTMF",        "FrmEmbMsg",     "FrmModelInfo",
                             "FrmCHInfoEdit", "FrmBatch"};
    for (const char* name : editors) {
        SCOPED_TRACE(name);
        window.showEditor(QString::fromLatin1(name));
        QApplication::processEvents();
        auto* sub = qobject_cast<EditorSubWindow*>(window.editor(QString::fromLatin1(name)));
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(area->rect().contains(sub->geometry()))
            << sub->geometry().x() << "," << sub->geometry().y() << " " << sub->width() << "x"
            << sub->height() << " in " << area->width() << "x" << area->height();
        // In the small window these two editors are taller than the area, which proves the
        // scrolling path is taken.
        if (!c.windowSize.isEmpty() && (QLatin1String(name) == QLatin1String("FrmOptFeatures") ||
                                        QLatin1String(name) == QLatin1String("FrmDTMF"))) {
            EXPECT_GT(sub->wholeSizeHint().height(), area->height()); // so it must scroll
        }
        QScrollArea* scroll = sub->scrollArea();
        ASSERT_NE(scroll, nullptr);
        // The editor's widget sits directly in the scroll area's viewport, so scrolling moves it.
        EXPECT_EQ(sub->widget()->parentWidget(), scroll->viewport());
        int reached = 0;
        for (const Target& t : TargetsOf(sub->widget())) {
            const QRect rect = t.show();
            QApplication::processEvents();
            if (!t.widget->isVisibleTo(sub->widget())) continue; // hidden, as for another band
            // The target's rectangle is mapped to editor coordinates, which is where ensureVisible
            // works.
            const QRect inEditor(t.widget->mapTo(sub->widget(), rect.topLeft()), rect.size());
            // ensureVisible is given the centre with margins of half the size plus one, so the
            // whole rectangle, not just its centre, comes into view.
            scroll->ensureVisible(inEditor.center().x(), inEditor.center().y(),
                                  inEditor.width() / 2 + 1, inEditor.height() / 2 + 1);
            QApplication::processEvents();
            const QRect seen(t.widget->mapTo(scroll->viewport(), rect.topLeft()), rect.size());
            const QRect inArea(t.widget->mapTo(area, rect.topLeft()), rect.size());
            EXPECT_TRUE(scroll->viewport()->rect().contains(seen) && area->rect().contains(inArea))
                << t.what.toStdString() << " at " << inArea.x() << "," << inArea.y() << " "
                << inArea.width() << "x" << inArea.height() << " seen at " << seen.x() << ","
                << seen.y() << " of " << scroll->viewport()->width() << "x"
                << scroll->viewport()->height() << " area " << area->width() << "x"
                << area->height();
            ++reached;
        }
        // An editor with no visible target would pass the loop without checking anything.
        EXPECT_GT(reached, 0);
    }
    // The area itself scrolls to a child window that reaches past it.
    QMdiSubWindow* grid = window.editor(QStringLiteral("frmCommChInfo"));
    // The grid window is moved so that only 20 px of it lie inside the area, which must make both
    // of the area's scroll bars appear.
    grid->move(area->width() - 20, area->height() - 20);
    QApplication::processEvents();
    EXPECT_TRUE(window.mdiArea()->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(window.mdiArea()->verticalScrollBar()->isVisible());
    setLangIndex(1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, EditorsInTheArea,
                         ::testing::Values(AreaCase{"first size, English", {}, 1},
                                           AreaCase{"first size, Chinese", {}, 2},
                                           AreaCase{"small window", QSize(640, 400), 1}),
                         [](const auto& p) {
                             std::string name = p.param.what;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(WindowPlacement, TheFrameAndItsTitleBarStayOnTheScreen) {
    const QRect screen(0, 0, 1280, 800);
    struct Case {
        QRect wanted;
        QRect placed;
    };
    // The room left on a 1280 x 800 screen once the frame's room is taken off.
    const int w = 1280 - kFrameRoomWidth, h = 800 - kFrameRoomHeight;
    // Worked through: a place left of the screen moves to 0,0; one far right and below is pushed
    // back until its corner meets the room, at w - 966, h - 700; one larger than the room shrinks
    // to the whole room; a title bar above the top moves down to 0.
    const Case cases[] = {
        {{6, 6, 966, 700}, {6, 6, 966, 700}},        // as stored
        {{-2000, -300, 966, 700}, {0, 0, 966, 700}}, // a screen that is gone
        {{3000, 2000, 966, 700}, {w - 966, h - 700, 966, 700}},
        {{100, 100, 1600, 1200}, {0, 0, w, h}}, // larger than the screen
        {{0, -20, 800, 600}, {0, 0, 800, 600}}, // title bar above the top
    };
    for (const Case& c : cases)
        EXPECT_EQ(placeOnScreen(c.wanted, screen), c.placed) << c.wanted.x() << "," << c.wanted.y();
}

TEST_F(MainWindowTest, AStoredPlaceOffTheScreenComesBackOnIt) {
    // The first window is destroyed, so the next one reads the settings written here.
    window.reset();
    QSettings settings;
    // The place is stored as strings, far off the screen and larger than it. The new window must
    // land on the available screen and come out 600 x 400.
    settings.setValue(QStringLiteral("Settings/MainLeft"), QStringLiteral("-30000"));
    settings.setValue(QStringLiteral("Settings/MainTop"), QStringLiteral("-3000"));
    settings.setValue(QStringLiteral("Settings/MainWidth"), QStringLiteral("9000"));
    settings.setValue(QStringLiteral("Settings/MainHeight"), QStringLiteral("6000"));
    window = std::make_unique<MainWindow>(state, prompter);
    const QRect available = window->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(window->pos())) << window->pos().x() << "," << window->pos().y();
    EXPECT_EQ(window->size(), QSize(600, 400));
    // What is saved comes back the same.
    window->move(40, 50);
    window->close();
    window = std::make_unique<MainWindow>(state, prompter);
    EXPECT_EQ(window->pos(), QPoint(40, 50));
    EXPECT_EQ(window->size(), QSize(600, 400));
    // The whole Settings group is removed, so other tests start from a fresh placement.
    settings.remove(QStringLiteral("Settings"));
}

// The program as a user starts it: language from the locale, caption, quit.
TEST(Startup, ADataFileOnTheCommandLineIsOpened) {
    // The file has band 2, so the caption printed at start must show 400 - 480 MHz and the file's
    // name.
    QTemporaryDir dir;
    RadioData d = test::RichData();
    d.model.modelCodeText.assign("VM517");
    d.model.bandCode = 2;
    const QString file = dir.filePath(QStringLiteral("given.dat"));
    ASSERT_TRUE(writeDataFile(file, d).ok());
    QProcess p;
    p.start(qEnvironmentVariable("ZELK7M_BIN") + QStringLiteral("/zelk7m"),
            {QStringLiteral("--no-splash"), QStringLiteral("--report-start"), file});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_TRUE(
        p.readAllStandardOutput().contains("ZEL_K7M[ZEL-K7M:400 - 480 MHz][File Name:given.dat]"));
}

TEST(Startup, LanguageFollowsTheLocaleOfTheProcess) {
    // LANG and LC_ALL are both set for each child. Only the mainland Chinese locale gives the
    // Chinese caption word; the Taiwan and US locales give English.
    for (const auto& [lang, word] : {std::pair{"zh_CN.UTF-8", "文件名"},
                                     {"zh_TW.UTF-8", "File Name"},
                                     {"en_US.UTF-8", "File Name"}}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LANG"), QString::fromLatin1(lang));
        env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(lang));
        p.setProcessEnvironment(env);
        p.start(qEnvironmentVariable("ZELK7M_BIN") + QStringLiteral("/zelk7m"),
                {QStringLiteral("--no-splash"), QStringLiteral("--report-start")});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(out.contains(QString::fromUtf8(word)))
            << lang << ": " << out.toStdString() << p.readAllStandardError().toStdString();
    }
}

// --help and --version answer without a display (over ssh, in a package
// build); a start without one still needs the window system.
TEST(Startup, HelpAndVersionNeedNoDisplay) {
    // Every variable that names a display or platform is removed from the child's environment.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    struct Case {
        const char* option;
        const char* shows;
    };
    // Each option must end the program normally with code 0, and print the text it is expected to
    // show.
    for (const Case c : {Case{"--help", "--virtual-radio"}, Case{"-h", "--no-splash"},
                         Case{"--version", ZELK7M_VERSION}}) {
        SCOPED_TRACE(c.option);
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(qEnvironmentVariable("ZELK7M_BIN") + QStringLiteral("/zelk7m"),
                {QString::fromLatin1(c.option)});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        EXPECT_TRUE(p.readAllStandardOutput().contains(c.shows));
    }
}
