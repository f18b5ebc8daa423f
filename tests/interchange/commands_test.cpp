// SPDX-License-Identifier: GPL-3.0-or-later
// The File and Program menu commands of channel lists, checks, comparison and
// the report, driven through the real main window.
#include "fixtures.h"
#include "support/main_window_fixture.h"
#include "support/printers.h"
#include "support/scripted_prompter.h"
#include "support/widget_helpers.h"

#include "app/interchange_commands.h"
#include "app/interchange_windows.h"
#include "app/main_window.h"
#include "editors/channels/channel_grid.h"
#include "editors/data_history.h"
#include "files/app_state.h"
#include "interchange/csv_channels.h"
#include "lang/texts.h"
#include "model/text_codecs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace zelk7m;
using Answer = Prompter::Answer;

namespace {

// Wraps the main window fixture with helpers that seed channels, write input files, answer modal
// dialogs and read the channel grid; every helper works on the same working data the window's
// commands read and change.
class InterchangeCommandsTest : public test::MainWindowFixture {
  protected:
    // The live working data the window edits; tests change it in place, so what they set here is
    // exactly what the next triggered command sees.
    RadioData& data() { return state.workspace.curData; }
    // Three channels; channel 7 carries the name of channel 1.
    void setChannels() {
        // Resetting the count first makes the list hold only these three channels, stored in the
        // order 1, 2, 7.
        data().channelCount = 0;
        test::AddTestChannel(data(), 1, "145.10000").chName.assign("ONE");
        test::AddTestChannel(data(), 2, "145.20000").chName.assign("TWO");
        // The repeated name is the one problem Check Data reports and the one the write question
        // lists.
        test::AddTestChannel(data(), 7, "145.70000").chName.assign("ONE");
    }
    void writeFile(const char* name, const QByteArray& bytes) {
        QFile f(path(name));
        // An ASSERT in a void helper returns only from the helper, so a failed open here does not
        // stop the calling test by itself.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Runs `act` on the modal dialog of type D once it shows.
    template <class D> void onModal(std::function<void(D*)> act) {
        // Each test calls this before triggering the command, because the modal dialog holds
        // trigger() until `act` closes it.
        test::OnModal<D>(window.get(), std::move(act));
    }
    ChannelGridView* grid() {
        // Null while the channel editor window is not open; callers assert non-null before reading
        // cells.
        QMdiSubWindow* sub = window->editor(QStringLiteral("frmCommChInfo"));
        return sub ? sub->findChild<ChannelGridView*>() : nullptr;
    }
    QString gridText(int row, int col) {
        // Rows are addressed by channel number and column 1 holds the receive frequency, e.g. row
        // 7 reads "145.70000" for channel 7 in setChannels().
        return grid()->model()->index(row, col).data().toString();
    }
};

TEST_F(InterchangeCommandsTest, MenusOfferTheCommandsInBothLanguages) {
    auto* file = window->findChild<QMenu*>(QStringLiteral("mnuFile"));
    QStringList order;
    for (QAction* a : file->actions())
        if (a->isVisible()) order << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    EXPECT_EQ(order, QStringList({QStringLiteral("mnuFileNew"), QStringLiteral("mnuFileOpen"),
                                  QStringLiteral("mnuFileSave"), QStringLiteral("mnuFileSaveAs"),
                                  QStringLiteral("-"), QStringLiteral("mnuImportChannels"),
                                  QStringLiteral("mnuExportChannels"),
                                  QStringLiteral("mnuCompareWith"), QStringLiteral("-"),
                                  QStringLiteral("mnuFilePrint"), QStringLiteral("mnuExportReport"),
                                  QStringLiteral("-"), QStringLiteral("mnuFileExit")}));
    auto* program = window->findChild<QMenu*>(QStringLiteral("mnuProgram"));
    EXPECT_TRUE(program->actions().contains(act("mnuCheckData")));
    EXPECT_EQ(act("mnuImportChannels")->text(), QStringLiteral("&Import Channels..."));
    EXPECT_EQ(act("mnuFilePrint")->text(), QStringLiteral("&Print..."));

    // Language index 2 gives the Chinese texts; index 1 is set again at the end.
    setLangIndex(2);
    window->changeLanguage();
    EXPECT_EQ(act("mnuImportChannels")->text(), QStringLiteral("导入信道(&I)..."));
    EXPECT_EQ(act("mnuCheckData")->text(), QStringLiteral("检查数据(&C)"));
    EXPECT_EQ(act("mnuFilePrint")->text(), QStringLiteral("打印(&P)..."));
    setLangIndex(1);
    window->changeLanguage();
}

TEST_F(InterchangeCommandsTest, ExportChannelsWritesTheWorkingChannels) {
    setChannels();
    // The name given has no extension; the command adds ".csv", and SaveStarts records the start
    // name it proposed.
    prompter.SaveNames = {path("mine")};
    act("mnuExportChannels")->trigger();
    EXPECT_EQ(prompter.SaveStarts, QStringList{QStringLiteral("new.csv")});
    QFile f(path("mine.csv")); // the extension is added
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), exportChannelsCsv(data()));
}

TEST_F(InterchangeCommandsTest, ImportShowsTheReportAndReplacesTheChannelsOnlyWhenAccepted) {
    setChannels();
    const RadioData before = data();
    // Each row tests one case: Location 0 is moved to channel 1 and its name uppercased, THREE is
    // clean, and 440 MHz is skipped as out of band.
    writeFile("list.csv", "Location,Name,Frequency\n"
                          "0,Zero,145.5\n"
                          "3,THREE,145.3\n"
                          "4,FAR,440\n");
    prompter.OpenNames = {path("list.csv")};
    QStringList shown;
    // The first run only collects the report notes and rejects the dialog, so the working data
    // must come out unchanged.
    onModal<ImportChannelsDialog>([&](ImportChannelsDialog* dialog) {
        for (int i = 0; i < dialog->notes()->count(); ++i)
            shown << dialog->notes()->item(i)->text();
        dialog->reject();
    });
    act("mnuImportChannels")->trigger();
    EXPECT_EQ(shown, QStringList(
                         {QStringLiteral("Line 2, channel 1: the Location \"0\" is not a channel 1 "
                                         "to 128; placed in channel 1."),
                          QStringLiteral("Line 2, channel 1: the name \"Zero\" became \"ZERO\"."),
                          QStringLiteral("Line 4: skipped: 440 MHz is outside the band 144 - 146 "
                                         "MHz."),
                          // The scan priority channel 0 does not exist: the last channel.
                          QStringLiteral("Outside the channel list: Scan Information: Priority "
                                         "Channel: 0 → 3")}));
    EXPECT_EQ(data(), before); // cancelled

    prompter.OpenNames = {path("list.csv")};
    bool replaceEnabled = false;
    onModal<ImportChannelsDialog>([&](ImportChannelsDialog* dialog) {
        // With renumbering the two kept rows become channels 1 and 2 in file order: Zero at 145.5,
        // THREE at 145.3; FAR was skipped, so the count is 2.
        dialog->renumberBox()->setChecked(true); // channels 1, 2 in file order
        replaceEnabled = dialog->replaceButton()->isEnabled();
        dialog->replaceButton()->click();
    });
    act("mnuImportChannels")->trigger();
    EXPECT_TRUE(replaceEnabled);
    EXPECT_EQ(data().channelCount, 2);
    EXPECT_EQ(trimAtNul(data().findChannel(2)->chName.view()), "THREE");
    ASSERT_NE(grid(), nullptr); // the grid shows the new list
    EXPECT_EQ(gridText(1, 1), QStringLiteral("145.50000"));
    EXPECT_EQ(gridText(2, 1), QStringLiteral("145.30000"));
    // Channel 7 of the old list is gone, so Replace swaps the whole list rather than merging into
    // it.
    EXPECT_EQ(gridText(7, 1), QString());
}

// An accepted import is one step: its undo gives back the channel list the
// import replaced, and the grid shows it.
TEST_F(InterchangeCommandsTest, AnImportIsOneStepToUndo) {
    setChannels();
    // Clearing the history makes the seeded list the base, so the import must be the only recorded
    // step.
    window->history().clear(); // these channels are the start
    const RadioData before = data();
    writeFile("list.csv", "Location,Name,Frequency\n3,THREE,145.3\n");
    prompter.OpenNames = {path("list.csv")};
    onModal<ImportChannelsDialog>([](ImportChannelsDialog* dialog) { dialog->replaceButton()->click(); });
    act("mnuImportChannels")->trigger();
    ASSERT_EQ(data().channelCount, 1);
    EXPECT_EQ(window->history().steps(), 1);
    EXPECT_EQ(act("mnuUndo")->text(), QStringLiteral("&Undo Import Channels"));
    act("mnuUndo")->trigger();
    EXPECT_EQ(data(), before);
    ASSERT_NE(grid(), nullptr);
    // After undo the grid shows the old channel 7 again and no channel 3; redo below swaps them
    // back, so the grid refreshes both ways.
    EXPECT_EQ(gridText(7, 1), QStringLiteral("145.70000"));
    EXPECT_EQ(gridText(3, 1), QString());
    act("mnuRedo")->trigger();
    EXPECT_EQ(gridText(3, 1), QStringLiteral("145.30000"));
    EXPECT_EQ(gridText(7, 1), QString());
}

TEST_F(InterchangeCommandsTest, ImportOfAFileThatIsNoChannelListTellsWhy) {
    setChannels();
    const RadioData before = data();
    writeFile("notes.csv", "Shopping,List\nmilk,2\n");
    prompter.OpenNames = {path("notes.csv")};
    act("mnuImportChannels")->trigger();
    // A file without a Frequency column stops before any dialog; the reason goes through the
    // prompter and the data stays as it was.
    EXPECT_EQ(prompter.Asked, QStringList{QStringLiteral(
                                  "Line 1: the header has no Frequency column; this is not a "
                                  "channel list in the common radio CSV format.")});
    EXPECT_EQ(data(), before);
}

TEST_F(InterchangeCommandsTest, CheckDataListsProblemsAndJumpsToTheChannel) {
    setChannels();
    act("mnuCheckData")->trigger();
    auto* check = window->findChild<CheckDataWindow*>();
    ASSERT_NE(check, nullptr);
    QTreeWidget* list = check->list();
    // The duplicate name is reported once, on channel 7, the later of the two channels: column 0
    // holds the channel, column 1 the text.
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("7"));
    EXPECT_EQ(list->topLevelItem(0)->text(1),
              QStringLiteral("The name \"ONE\" is also on channel 1."));
    // Activating the row selects channel 7's row in the grid and makes the channel editor the
    // active subwindow.
    emit list->itemActivated(list->topLevelItem(0), 0);
    EXPECT_EQ(grid()->currentIndex().row(), 7);
    EXPECT_EQ(window->mdiArea()->activeSubWindow(),
              window->editor(QStringLiteral("frmCommChInfo")));

    // Fixed in the data, the same window checks again.
    data().channels[2].chName.assign("SEVEN");
    // channels[2] is channel 7 in add order; triggering again reuses the open window, and the list
    // pointer kept above now shows the new result.
    act("mnuCheckData")->trigger();
    EXPECT_EQ(window->findChildren<CheckDataWindow*>().size(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("No problems found."));
}

TEST_F(InterchangeCommandsTest, AWriteWithProblemsAsksOnceAndStopsOnCancel) {
    setChannels();
    // A port path that cannot be opened lets the test see whether the write got past the question:
    // a port error appears only if it did.
    state.setup.comPort = QStringLiteral("/dev/zelk7m-no-such-port");
    const QString question = QStringLiteral(
        "The data has 1 problem(s):\nChannel 7: the name \"ONE\" is also on channel 1.\nWrite to "
        "the radio anyway?");
    prompter.Answers = {Answer::Cancel};
    act("mnuWriteToRadio")->trigger();
    // The question arrives through the event loop, so the test waits for it; processEvents then
    // lets any later prompt arrive, so the exact list proves nothing followed Cancel.
    ASSERT_TRUE(waitFor([&] { return !prompter.Asked.isEmpty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(prompter.Asked, QStringList{question}); // and no port was opened

    prompter.Asked.clear();
    prompter.Answers = {Answer::Ok};
    act("mnuWriteToRadio")->trigger();
    ASSERT_TRUE(waitFor([&] { return prompter.Asked.size() >= 2; }));
    // After Ok the question is asked once, and the second prompt is the port error, so the write
    // went on to open the port.
    EXPECT_EQ(prompter.Asked.count(question), 1);
    EXPECT_TRUE(prompter.Asked[1].startsWith(QStringLiteral("Cannot Open Communication Port.")));

    // Clean data is written without the question.
    data().channels[2].chName.assign("SEVEN");
    prompter.Asked.clear();
    act("mnuWriteToRadio")->trigger();
    ASSERT_TRUE(waitFor([&] { return !prompter.Asked.isEmpty(); }));
    EXPECT_TRUE(prompter.Asked[0].startsWith(QStringLiteral("Cannot Open Communication Port.")));
}

// The saved file holds the seeded data; the three changes below give one name difference, one
// derived value and one setup value.
TEST_F(InterchangeCommandsTest, CompareWithListsWhatDiffersFromAFile) {
    setChannels();
    ASSERT_TRUE(writeDataFile(path("saved.dat"), data()).ok());
    data().channels[1].chName.assign("CHANGE");
    data().channels[2].chTextMaxLen = 3; // derived: listed on request
    data().options.squelchLevel = 8;
    prompter.OpenNames = {path("saved.dat")};
    act("mnuCompareWith")->trigger();
    auto* compare = window->findChild<CompareWindow*>();
    ASSERT_NE(compare, nullptr);
    EXPECT_EQ(compare->windowTitle(), QStringLiteral("Compare With saved.dat"));
    QTreeWidget* list = compare->list();
    auto row = [list](int i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        return QStringList{item->text(0), item->text(1), item->text(2), item->text(3)};
    };
    // By default only two rows show; the derived ChTextMaxLen difference is left out and counted
    // in the label instead.
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // Column 2 holds the working value and column 3 the file's value, headed by the file name.
    EXPECT_EQ(list->headerItem()->text(3), QStringLiteral("saved.dat"));
    // The lines of zelk7m-cli diff, in columns.
    EXPECT_EQ(row(0), QStringList({QStringLiteral("Channel 2"), QStringLiteral("name"),
                                   QStringLiteral("\"CHANGE\""), QStringLiteral("\"TWO\"")}));
    EXPECT_EQ(row(1),
              QStringList({QStringLiteral("Function Setup"), QStringLiteral("Squelch Level"),
                           QStringLiteral("8"), QStringLiteral("4")}));
    EXPECT_FALSE(compare->notListedLabel()->isHidden());
    EXPECT_EQ(compare->notListedLabel()->text(),
              QStringLiteral("Not listed: 1 difference(s) in reserved or derived values."));
    // Ticking the box lists the derived value too, as row 1 between channel 2 and Function Setup,
    // and hides the label.
    compare->allBox()->setChecked(true);
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(row(1), QStringList({QStringLiteral("Channel 7"), QStringLiteral("ChTextMaxLen"),
                                   QStringLiteral("3"), QStringLiteral("10")}));
    EXPECT_TRUE(compare->notListedLabel()->isHidden());
    // Activating the Channel 2 row selects grid row 2.
    emit list->itemActivated(list->topLevelItem(0), 0);
    EXPECT_EQ(grid()->currentIndex().row(), 2);
}

TEST_F(InterchangeCommandsTest, ExportReportAndPrintWriteTheChannelList) {
    setChannels();
    prompter.SaveNames = {path("report")};
    // "report" without extension produces a PDF; the ".html" name below produces HTML with the
    // names in centred cells.
    act("mnuExportReport")->trigger();
    QFile pdf(path("report.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF-"));

    prompter.SaveNames = {path("report.html")};
    act("mnuExportReport")->trigger();
    QFile html(path("report.html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_TRUE(html.readAll().contains("<td align=\"center\">TWO</td>"));

    auto* commands = window->findChild<InterchangeCommands*>();
    const QString printed = path("printed.pdf");
    // Replacing the printer choice sends the print to a PDF file with no dialog; returning true
    // lets printing go ahead, and no prompt may follow.
    commands->choosePrinter = [printed](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    };
    act("mnuFilePrint")->trigger();
    QFile out(printed);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_TRUE(out.readAll().startsWith("%PDF-"));
    EXPECT_TRUE(prompter.Asked.isEmpty());
}

} // namespace
