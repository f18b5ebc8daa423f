// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo of the working data through the main window, and the save
// question before changed data is replaced or the program ends.
#include "editors/function_test_keys.h"
#include "support/main_window_fixture.h"
#include "support/printers.h"
#include "support/rich_data.h"
#include "support/scripted_prompter.h"

#include "app/main_window.h"
#include "app/test_data_window.h"
#include "editors/channels/batch_window.h"
#include "editors/channels/channel_edit_dialog.h"
#include "editors/channels/channel_editing.h"
#include "editors/channels/channel_grid.h"
#include "editors/channels/model_info_window.h"
#include "editors/channels/radio_window.h"
#include "editors/channels/scan_window.h"
#include "editors/data_history.h"
#include "editors/functions/dtmf_window.h"
#include "editors/functions/embedded_message_window.h"
#include "editors/functions/key_assignment_window.h"
#include "editors/functions/option_features_window.h"
#include "files/app_state.h"
#include "files/data_file.h"
#include "lang/texts.h"
#include "model/text_codecs.h"
#include "sim/virtual_radio.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace zelk7m;
using Answer = Prompter::Answer;

namespace {

const QString SaveQuestion = QStringLiteral("The file has been modified. Save it now?");

class Undo : public test::MainWindowFixture {
  public:
    std::unique_ptr<sim::VirtualRadio> radio;

    void SetUp() override {
        MainWindowFixture::SetUp();
        QApplication::setActiveWindow(window.get());
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    template <class W = QWidget> W* content(const QString& name) {
        QMdiSubWindow* sub = window->editor(name);
        return sub ? qobject_cast<W*>(sub->widget()) : nullptr;
    }
    // Opens a rich data file of the 144 - 146 MHz band with five channels.
    void openRichFile(const std::function<void(RadioData&)>& change = {}) {
        RadioData d = test::RichData();
        d.channelCount = 5;
        d.model.modelCodeText.assign("VM517");
        d.model.bandCode = 3;
        if (change) change(d);
        ASSERT_TRUE(writeDataFile(path(QStringLiteral("rich.dat")), d).ok());
        ASSERT_TRUE(window->openPath(path(QStringLiteral("rich.dat"))));
    }
    // Saves under a new name (Save As) and gives the file's bytes.
    QByteArray saveAs(const QString& name) {
        prompter.SaveNames = {path(name)};
        act("mnuFileSaveAs")->trigger();
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    }
    // The VFO's RX frequency typed into the grid: a recorded edit.
    void editVfo() {
        window->showEditor(QStringLiteral("frmCommChInfo"));
        QAbstractItemModel* model =
            content<ChannelGridWindow>(QStringLiteral("frmCommChInfo"))->grid()->model();
        ASSERT_TRUE(model->setData(model->index(0, 1), QStringLiteral("145.12500")));
        ASSERT_TRUE(window->history().canUndo());
    }
    QByteArray vfoRx() const { return trimAtNul(state.workspace.curData.vfo.rxFreq.view()); }
};

// One step away from the current entry, as one Down key does.
void ChooseNext(QComboBox* list) {
    list->setFocus();
    const int before = list->currentIndex();
    QTest::keyClick(list, before + 1 < list->count() ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_NE(list->currentIndex(), before);
}

void TypeAndEnter(QLineEdit* box, const QString& text) {
    test::TypeOver(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

QAbstractItemModel* GridModel(QWidget* w) {
    return static_cast<ChannelGridWindow*>(w)->grid()->model();
}

struct EditCase {
    const char* what;
    const char* window;
    std::function<void(QWidget*)> edit;
    std::function<QString(QWidget*)> shown; // what the window shows of the edited value, if any
    const char* step;                       // the Undo entry's name of the step
};

void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.what;
}

class UndoAnEdit : public Undo, public ::testing::WithParamInterface<EditCase> {};

// Saving after an edit and its undo gives the file saved before the edit,
// byte for byte; the window shows the value it had; redo gives the edit back.
TEST_P(UndoAnEdit, RestoresTheDataExactlyAndRedoGivesItBack) {
    const EditCase& c = GetParam();
    openRichFile();
    const QString name = QString::fromLatin1(c.window);
    window->showEditor(name);
    QWidget* editor = content(name);
    ASSERT_NE(editor, nullptr);
    window->history().clear(); // the window's own opening corrections are not this test's
    const QByteArray before = saveAs(QStringLiteral("before.dat"));
    const auto shown = [&] { return c.shown ? c.shown(editor) : QString(); };
    const QString shownBefore = shown();

    c.edit(editor);
    QApplication::processEvents();
    const QByteArray edited = saveAs(QStringLiteral("edited.dat"));
    ASSERT_FALSE(edited == before) << "the edit changed nothing";
    EXPECT_EQ(window->history().steps(), 1); // one edit, one step
    const QString shownEdited = shown();
    if (c.shown) {
        EXPECT_NE(shownEdited, shownBefore);
    }
    EXPECT_EQ(act("mnuUndo")->text(), QStringLiteral("&Undo ") + QLatin1String(c.step));
    EXPECT_FALSE(act("mnuRedo")->isEnabled());

    act("mnuUndo")->trigger();
    EXPECT_EQ(saveAs(QStringLiteral("undone.dat")).toHex(), before.toHex());
    EXPECT_EQ(shown(), shownBefore);
    EXPECT_FALSE(act("mnuUndo")->isEnabled());
    EXPECT_EQ(act("mnuRedo")->text(), QStringLiteral("R&edo ") + QLatin1String(c.step));

    act("mnuRedo")->trigger();
    EXPECT_EQ(saveAs(QStringLiteral("redone.dat")).toHex(), edited.toHex());
    EXPECT_EQ(shown(), shownEdited);
}

INSTANTIATE_TEST_SUITE_P(
    EveryEditorKind, UndoAnEdit,
    ::testing::Values(
        EditCase{"grid cell", "frmCommChInfo",
                 [](QWidget* w) {
                     QAbstractItemModel* m = GridModel(w);
                     ASSERT_TRUE(m->setData(m->index(2, 1), QStringLiteral("145.55")));
                 },
                 [](QWidget* w) { return GridModel(w)->index(2, 1).data().toString(); },
                 "Channel 2 RX Frequency"},
        EditCase{"grid cell that adds a channel", "frmCommChInfo",
                 [](QWidget* w) {
                     QAbstractItemModel* m = GridModel(w);
                     ASSERT_TRUE(m->setData(m->index(40, 1), QStringLiteral("144.5")));
                 },
                 [](QWidget* w) { return GridModel(w)->index(40, 1).data().toString(); },
                 "Channel 40 RX Frequency"},
        EditCase{"edit dialog field", "FrmCHInfoEdit",
                 [](QWidget* w) {
                     TypeAndEnter(static_cast<ChannelEditWindow*>(w)->text(0), QStringLiteral("145.3"));
                 },
                 [](QWidget* w) { return static_cast<ChannelEditWindow*>(w)->text(0)->text(); },
                 "VFO RX Frequency"},
        EditCase{"scan window", "FrmScanInfo",
                 [](QWidget* w) { ChooseNext(static_cast<ScanSettingsWindow*>(w)->list(5)); },
                 [](QWidget* w) { return static_cast<ScanSettingsWindow*>(w)->list(5)->currentText(); },
                 "Scan Information: Dropout Delay Time[s]"},
        EditCase{"function setup", "FrmOptFeatures",
                 [](QWidget* w) { ChooseNext(static_cast<OptionFeaturesWindow*>(w)->list(0)); },
                 [](QWidget* w) { return static_cast<OptionFeaturesWindow*>(w)->list(0)->currentText(); },
                 "Function Setup: Squelch Level"},
        EditCase{"key setting", "FrmKeyAssignm",
                 [](QWidget* w) { ChooseNext(static_cast<KeyAssignmentWindow*>(w)->pf2()); },
                 [](QWidget* w) { return static_cast<KeyAssignmentWindow*>(w)->pf2()->currentText(); },
                 "Key Setting: PF2 Key"},
        // Every character stores the code; the typing is one step.
        EditCase{"DTMF code typed", "FrmDTMF",
                 [](QWidget* w) {
                     test::TypeOver(static_cast<DtmfWindow*>(w)->codeBox(0), QStringLiteral("159"));
                 },
                 [](QWidget* w) { return static_cast<DtmfWindow*>(w)->codeBox(0)->text(); },
                 "DTMF: PTT ID Starting(BOT)"},
        EditCase{"embedded message", "FrmEmbMsg",
                 [](QWidget* w) {
                     TypeAndEnter(static_cast<EmbeddedMessageWindow*>(w)->line(0), QStringLiteral("Howdy"));
                 },
                 [](QWidget* w) { return static_cast<EmbeddedMessageWindow*>(w)->line(0)->text(); },
                 "Embedded Message: Message 1"},
        EditCase{"radio setting", "FrmRadio",
                 [](QWidget* w) { ChooseNext(static_cast<FmRadioWindow*>(w)->list(0)); },
                 [](QWidget* w) { return static_cast<FmRadioWindow*>(w)->list(0)->currentText(); },
                 "Radio Setting: Mode"},
        // Many channels at once: one step.
        EditCase{"batch apply", "FrmBatch",
                 [](QWidget* w) {
                     auto* batch = static_cast<BatchEditWindow*>(w);
                     test::TypeOver(batch->valueBox(0), QStringLiteral("145.5"));
                     test::TypeOver(batch->valueBox(1), QStringLiteral("25"));
                     batch->findChild<QPushButton*>(QStringLiteral("CommandApply"))->click();
                 },
                 nullptr, "Batch Channel Edit"}),
    [](const auto& p) { return test::CaseName(p.param.what); });

} // namespace

// What an editor corrects when it opens (a key function outside its list) is
// one step of its own; its undo gives back the file's value.
TEST_F(Undo, AnEditorsOpeningCorrectionsAreOneStep) {
    openRichFile([](RadioData& d) { d.keys.pf2Key = 99; });
    const QByteArray before = saveAs(QStringLiteral("before.dat"));
    window->showEditor(QStringLiteral("FrmKeyAssignm"));
    EXPECT_NE(state.workspace.curData.keys.pf2Key, 99);
    EXPECT_EQ(window->history().steps(), 1);
    EXPECT_EQ(act("mnuUndo")->text(), QStringLiteral("&Undo Key Setting opening corrections"));
    act("mnuUndo")->trigger();
    EXPECT_EQ(state.workspace.curData.keys.pf2Key, 99);
    EXPECT_EQ(saveAs(QStringLiteral("undone.dat")).toHex(), before.toHex());
}

// The entries name the step in the current language, take the usual keys
// and are disabled when there is nothing to undo or redo.
TEST_F(Undo, TheEditMenuEntriesNameTheStepInBothLanguages) {
    EXPECT_FALSE(act("mnuUndo")->isEnabled());
    EXPECT_FALSE(act("mnuRedo")->isEnabled());
    EXPECT_EQ(act("mnuUndo")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(act("mnuRedo")->shortcuts(),
              (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                                   QKeySequence(QStringLiteral("Ctrl+Y"))}));
    editVfo();
    EXPECT_EQ(act("mnuUndo")->text(), QStringLiteral("&Undo VFO RX Frequency"));
    setLangIndex(2);
    window->changeLanguage();
    EXPECT_EQ(act("mnuUndo")->text(), QStringLiteral("撤销 VFO 接收频率(&U)"));
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(vfoRx(), QByteArray("145.00000"));
    EXPECT_EQ(act("mnuRedo")->text(), QStringLiteral("重做 VFO 接收频率(&E)"));
    QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(vfoRx(), QByteArray("145.12500"));
}

struct Command {
    const char* name;
    std::function<void(Undo&)> run;
    std::function<bool(Undo&)> done; // whether the command went on
};

void PrintTo(const Command& c, std::ostream* os) {
    *os << c.name;
}

const Command Exit{"Exit", [](Undo& t) { t.window->close(); },
                   [](Undo& t) { return !t.window->isVisible(); }};
const Command ToolbarNew{"toolbar New", [](Undo& t) { t.act("新建")->trigger(); },
                         [](Undo& t) { return t.vfoRx() == "145.00000"; }};
const Command MenuNew{"menu New",
                      [](Undo& t) {
                          t.prompter.AnswerTo[QStringLiteral("All data will be cleared.")] =
                              Answer::Ok;
                          t.act("mnuFileNew")->trigger();
                      },
                      [](Undo& t) {
                          return t.prompter.wasAsked(QStringLiteral("All data will be cleared.")) &&
                                 t.vfoRx() == "145.00000";
                      }};
const Command Open{"Open",
                   [](Undo& t) {
                       RadioData d = test::RichData();
                       d.model.modelCodeText.assign("VM517");
                       d.model.bandCode = 3;
                       ASSERT_TRUE(writeDataFile(t.path(QStringLiteral("other.dat")), d).ok());
                       t.prompter.OpenNames = {t.path(QStringLiteral("other.dat"))};
                       t.act("mnuFileOpen")->trigger();
                   },
                   [](Undo& t) { return t.window->windowTitle().contains(u"other.dat"); }};
const Command Read{
    "Read",
    [](Undo& t) {
        t.radio = std::make_unique<sim::VirtualRadio>();
        ASSERT_TRUE(t.radio->start());
        t.radio->protocol().memory.replace(
            0, 0x1A00, sim::demoRadioMemory(t.radio->protocol().options.band).left(0x1A00));
        t.state.setup.comPort = t.radio->portPath();
        t.agreeToTransfers();
        t.act("mnuReadFromRadio")->trigger();
    },
    [](Undo& t) { return t.prompter.wasAsked(QStringLiteral("Read Data Completed.")); }};

// Another band starts new data: no value checked against the old band can
// come back.
const Command BandChange{
    "band change",
    [](Undo& t) {
        t.window->showEditor(QStringLiteral("FrmModelInfo"));
        auto* dialog = t.content<ModelInfoWindow>(QStringLiteral("FrmModelInfo"));
        ASSERT_NE(dialog, nullptr);
        dialog->bandList()->setCurrentIndex(0);
        t.prompter.AnswerTo[QStringLiteral("Frequency data will be cleared.")] = Answer::Ok;
        dialog->findChild<QPushButton*>(QStringLiteral("ok"))->click();
        t.waitFor([&t] { return t.vfoRx() == "155.00000"; }); // new data comes queued
    },
    [](Undo& t) {
        return t.state.workspace.identity.bandHighMHz == 174 && t.vfoRx() == "155.00000";
    }};

class ClearedBy : public Undo, public ::testing::WithParamInterface<Command> {};

// New data, an opened file and read data start without steps: nothing of the
// data they replaced can come back.
TEST_P(ClearedBy, NothingIsLeftToUndo) {
    editVfo();
    prompter.AnswerTo[SaveQuestion] = Answer::No;
    GetParam().run(*this);
    ASSERT_TRUE(GetParam().done(*this));
    EXPECT_FALSE(window->history().canUndo());
    EXPECT_FALSE(act("mnuUndo")->isEnabled());
    EXPECT_EQ(act("mnuUndo")->text(), QStringLiteral("&Undo"));
}

INSTANTIATE_TEST_SUITE_P(Commands, ClearedBy,
                         ::testing::Values(ToolbarNew, MenuNew, Open, Read, BandChange),
                         [](const auto& p) { return test::CaseName(p.param.name); });

struct SaveAnswer {
    const char* what;
    Answer answer;
    const char* saveName; // Save As: nullptr cancels
    bool goesOn;
};

void PrintTo(const SaveAnswer& c, std::ostream* os) {
    *os << c.what;
}

class AskToSave : public Undo,
                  public ::testing::WithParamInterface<std::tuple<Command, SaveAnswer>> {};

// Changed data ("*" in the caption) is offered for saving before a command
// replaces it or the program ends; Cancel or a cancelled Save As keeps it.
TEST_P(AskToSave, BeforeChangedDataIsReplaced) {
    const auto& [command, a] = GetParam();
    editVfo();
    ASSERT_TRUE(window->windowTitle().endsWith(QStringLiteral("new.dat*]")));
    prompter.AnswerTo[SaveQuestion] = a.answer;
    prompter.SaveNames = {a.saveName ? path(QLatin1String(a.saveName)) : QString()};
    command.run(*this);
    EXPECT_TRUE(prompter.wasAsked(SaveQuestion));
    EXPECT_EQ(command.done(*this), a.goesOn);
    EXPECT_EQ(prompter.SaveDialogs, a.answer == Answer::Yes ? 1 : 0);
    if (a.saveName) {
        RadioData saved;
        ASSERT_TRUE(readDataFile(path(QLatin1String(a.saveName)), saved).ok());
        EXPECT_EQ(trimAtNul(saved.vfo.rxFreq.view()), QByteArray("145.12500"));
    }
    if (!a.goesOn) {
        EXPECT_EQ(vfoRx(), QByteArray("145.12500"));
        EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral("new.dat*]")));
        EXPECT_TRUE(window->history().canUndo());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, AskToSave,
    ::testing::Combine(::testing::Values(Exit, ToolbarNew, MenuNew, Read),
                       ::testing::Values(SaveAnswer{"Yes", Answer::Yes, "kept.dat", true},
                                         SaveAnswer{"Yes but no name", Answer::Yes, nullptr, false},
                                         SaveAnswer{"No", Answer::No, nullptr, true},
                                         SaveAnswer{"Cancel", Answer::Cancel, nullptr, false})),
    [](const auto& p) {
        return test::CaseName(std::get<0>(p.param).name) + "_" +
               test::CaseName(std::get<1>(p.param).what);
    });

// Unchanged data is replaced without a question.
TEST_F(Undo, UnchangedDataIsReplacedWithoutAQuestion) {
    openRichFile();
    EXPECT_FALSE(window->windowTitle().contains(u'*'));
    editVfo();
    act("mnuUndo")->trigger(); // an edit and its undo leave the data unchanged
    EXPECT_FALSE(window->windowTitle().contains(u'*'));
    act("新建")->trigger();
    EXPECT_FALSE(prompter.wasAsked(SaveQuestion));
    EXPECT_EQ(vfoRx(), QByteArray("145.00000"));
}
// Undo is linear: a choice that depends on a channel goes before the channel
// does. An undo that changes the channel list shows in the grid, the edit
// dialog and the scan window's priority channel list.
TEST_F(Undo, AnUndoThatChangesTheChannelListShowsInEveryChannelWindow) {
    openRichFile();
    window->showEditor(QStringLiteral("FrmCHInfoEdit"));
    window->showEditor(QStringLiteral("FrmScanInfo"));
    window->showEditor(QStringLiteral("frmCommChInfo"));
    window->history().clear();
    auto* grid = content<ChannelGridWindow>(QStringLiteral("frmCommChInfo"))->grid();
    auto* dialog = content<ChannelEditWindow>(QStringLiteral("FrmCHInfoEdit"));
    auto* scan = content<ScanSettingsWindow>(QStringLiteral("FrmScanInfo"));
    QAbstractItemModel* model = grid->model();
    grid->setCurrentIndex(model->index(40, 1)); // the dialog follows channel 40
    ASSERT_TRUE(model->setData(model->index(40, 1), QStringLiteral("144.5")));
    ASSERT_GE(scan->list(7)->findText(QStringLiteral("40")), 0);
    scan->list(7)->setCurrentIndex(scan->list(7)->findText(QStringLiteral("40")));
    emit scan->list(7)->activated(scan->list(7)->currentIndex());
    ASSERT_EQ(state.workspace.curData.scan.priorityChannel, 40);
    const auto shown = [&] {
        return QStringList{model->index(40, 1).data().toString(), dialog->text(0)->text(),
                           scan->list(7)->findText(QStringLiteral("40")) >= 0
                               ? QStringLiteral("listed")
                               : QStringLiteral("not listed")};
    };
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("144.50000"), QStringLiteral("144.50000"),
                                    QStringLiteral("listed")}));

    act("mnuUndo")->trigger(); // the priority channel
    EXPECT_NE(state.workspace.curData.scan.priorityChannel, 40);
    act("mnuUndo")->trigger(); // channel 40
    EXPECT_EQ(shown(), (QStringList{QString(), QString(), QStringLiteral("not listed")}));
    act("mnuRedo")->trigger();
    act("mnuRedo")->trigger();
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("144.50000"), QStringLiteral("144.50000"),
                                    QStringLiteral("listed")}));
    EXPECT_EQ(scan->list(7)->currentText(), QStringLiteral("40"));
}

// The factory test bytes are working data too: OK in their window is a step.
TEST_F(Undo, TheTestBytesOfTheirWindowAreOneStep) {
    const TestBytes before = state.workspace.testData;
    window->showEditor(QStringLiteral("FrmTestData"));
    auto* bytes = content<TestDataWindow>(QStringLiteral("FrmTestData"));
    ASSERT_NE(bytes, nullptr);
    test::TypeOver(bytes->field(0), QStringLiteral("77"));
    bytes->findChild<QPushButton*>(QStringLiteral("CommandOK"))->click();
    ASSERT_EQ(state.workspace.testData[0], 77);
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral("*]")));
    EXPECT_EQ(act("mnuUndo")->text(), QStringLiteral("&Undo Test Data"));
    act("mnuUndo")->trigger();
    EXPECT_EQ(state.workspace.testData, before);
    EXPECT_FALSE(window->windowTitle().contains(u'*'));
    act("mnuRedo")->trigger();
    EXPECT_EQ(state.workspace.testData[0], 77);
}

// An undo while an autodial memory is being typed closes its box without
// storing: the grid shows the restored memory, also once the user moves on.
TEST_F(Undo, AnUndoWhileAMemoryIsTypedShowsTheRestoredMemory) {
    openRichFile();
    window->showEditor(QStringLiteral("FrmDTMF"));
    auto* dtmf = content<DtmfWindow>(QStringLiteral("FrmDTMF"));
    window->history().clear();
    QTableWidget* grid = dtmf->autodialGrid();
    const QString before = grid->item(2, 1)->text();
    dtmf->tabs()->setCurrentIndex(2);
    grid->setCurrentCell(2, 1);
    grid->editItem(grid->item(2, 1)); // the memory's box
    auto* box = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(2, 1)));
    ASSERT_NE(box, nullptr);
    test::TypeOver(box, QStringLiteral("55"));
    ASSERT_EQ(window->history().steps(), 1);
    act("mnuUndo")->trigger();
    grid->setCurrentCell(5, 1); // moves on
    QApplication::processEvents();
    EXPECT_EQ(grid->item(2, 1)->text(), before);
    EXPECT_EQ(trimAtNul(state.workspace.curData.dtmf.autodial[2].code.view()), before.toLatin1());
    EXPECT_FALSE(window->history().canUndo());
}

// Enter through empty presets that a read left holding a NUL shows nothing
// new: no byte changes and no step is recorded.
TEST_F(Undo, EnterThroughEmptyPresetsChangesNoByteAndIsNoStep) {
    openRichFile([](RadioData& d) {
        for (int i = 5; i < kFmPresetCount; ++i)
            d.fm.fmPreset[i].assign(QByteArrayView("\0", 1));
    });
    const QByteArray before = saveAs(QStringLiteral("before.dat"));
    window->showEditor(QStringLiteral("FrmRadio"));
    QApplication::processEvents(); // the window area settles its windows
    QApplication::setActiveWindow(window.get());
    auto* broadcast = content<FmRadioWindow>(QStringLiteral("FrmRadio"));
    ASSERT_NE(broadcast, nullptr);
    QTableWidget* presets = broadcast->grid();
    presets->setFocus();
    presets->setCurrentCell(5, 1); // the cell's box opens
    for (int k = 0; k < 8; ++k) {
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(box, nullptr) << k;
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
    }
    EXPECT_EQ(presets->currentRow(), 13);
    EXPECT_EQ(window->history().steps(), 0);
    EXPECT_FALSE(window->windowTitle().contains(u'*'));
    EXPECT_TRUE(saveAs(QStringLiteral("after.dat")) == before) << "a byte changed";
}

// A batch Apply that removes channels asks first; Cancel changes nothing and
// OK is one step.
TEST_F(Undo, ABatchRemovalAsksFirstAndIsOneStep) {
    openRichFile();
    const QByteArray before = saveAs(QStringLiteral("before.dat"));
    window->showEditor(QStringLiteral("FrmBatch"));
    auto* batch = content<BatchEditWindow>(QStringLiteral("FrmBatch"));
    ASSERT_NE(batch, nullptr);
    test::TypeOver(batch->valueBox(0), QString()); // an empty RX start removes
    QPushButton* apply = batch->findChild<QPushButton*>(QStringLiteral("CommandApply"));
    prompter.Answers = {Answer::Cancel};
    apply->click();
    EXPECT_EQ(prompter.Asked, QStringList{QStringLiteral("Delete 5 channel(s)?")});
    EXPECT_EQ(window->history().steps(), 0);
    EXPECT_EQ(saveAs(QStringLiteral("cancelled.dat")).toHex(), before.toHex());

    prompter.Answers = {Answer::Ok};
    apply->click();
    EXPECT_EQ(state.workspace.curData.channelCount, 0);
    EXPECT_EQ(window->history().steps(), 1);
    act("mnuUndo")->trigger();
    EXPECT_EQ(saveAs(QStringLiteral("undone.dat")).toHex(), before.toHex());
}
