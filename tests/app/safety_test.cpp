// SPDX-License-Identifier: GPL-3.0-or-later
// Backups and verify after write in the desktop program, against the
// virtual radio on a pseudo-terminal.
#include "support/main_window_fixture.h"
#include "support/printers.h"
#include "support/scripted_prompter.h"

#include "app/main_window.h"
#include "app/safety_windows.h"
#include "editors/channels/channel_grid.h"
#include "files/app_state.h"
#include "files/backups.h"
#include "files/program_folder.h"
#include "files/workspace.h"
#include "lang/texts.h"
#include "model/channel.h"
#include "model/text_codecs.h"
#include "sim/virtual_radio.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace zelk7m;
using Answer = Prompter::Answer;

namespace {

const QString ReadDone = QStringLiteral("Read Data Completed.");
const QString WriteDone = QStringLiteral("Write Data Completed.");

class SafetyTest : public test::MainWindowFixture {
  protected:
    void prepareState() override {
        QDir(backupFolder()).removeRecursively();
        QFile::remove(backupFolder());
        setBackupsEnabled(true);
        setVerifyAfterWriteEnabled(false);
        agreeToTransfers(); // every test here reads or writes the radio
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        setVerifyAfterWriteEnabled(false);
    }

    bool askedStarting(const QString& start) const {
        for (const QString& text : prompter.Asked)
            if (text.startsWith(start)) return true;
        return false;
    }
    std::unique_ptr<sim::VirtualRadio> radioOnPort(sim::RadioOptions options = {}) {
        auto radio = std::make_unique<sim::VirtualRadio>(std::move(options));
        EXPECT_TRUE(radio->start());
        const QByteArray demo = sim::demoRadioMemory(radio->protocol().options.band);
        radio->protocol().memory.replace(0, 0x1A4C, demo.left(0x1A4C));
        radio->protocol().memory.replace(0x1A50, 0x1B0, demo.mid(0x1A50, 0x1B0));
        state.setup.comPort = radio->portPath();
        return radio;
    }
    void write() {
        act("mnuWriteToRadio")->trigger();
        ASSERT_TRUE(waitFor([&] { return askedStarting(WriteDone); }));
    }
    BackupsWindow* backupsWindow() {
        act("mnuBackups")->trigger();
        auto* backups = window->findChild<BackupsWindow*>();
        EXPECT_NE(backups, nullptr);
        return backups;
    }
};

} // namespace

// A read and a write leave their backups; the Backups window lists them
// newest first, opens one as the working data and writes one back.
TEST_F(SafetyTest, ReadAndWriteLeaveBackupsThatOpenAndWriteBack) {
    auto radio = radioOnPort();
    act("mnuReadFromRadio")->trigger();
    ASSERT_TRUE(prompter.wasAsked(ReadDone));
    const RadioData read = state.workspace.curData;
    state.workspace.curData.channels[0].chName.assign("NEW");
    ASSERT_NO_FATAL_FAILURE(write());

    BackupsWindow* backups = backupsWindow();
    ASSERT_NE(backups, nullptr);
    QTreeWidget* list = backups->list();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("Write"));
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("Read"));
    EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral("144 - 146 MHz"));
    EXPECT_EQ(list->topLevelItem(1)->text(3), QStringLiteral("128"));
    EXPECT_TRUE(list->topLevelItem(0)->text(4).startsWith(QStringLiteral("NEW, ")));
    EXPECT_FALSE(list->topLevelItem(1)->text(4).startsWith(QStringLiteral("NEW")));

    // Open the read: the working data is the data read, as new data.
    list->setCurrentItem(list->topLevelItem(1));
    prompter.Answers = {Answer::No}; // do not save the changed data first
    backups->openButton()->click();
    ASSERT_TRUE(waitFor([&] { return state.workspace.curData == read; }));
    EXPECT_EQ(state.workspace.curFileName, QStringLiteral("new.dat"));

    // Write it back: the usual question, then the radio holds it again.
    backups = backupsWindow();
    ASSERT_NE(backups, nullptr);
    backups->list()->setCurrentItem(backups->list()->topLevelItem(1));
    prompter.Asked.clear();
    prompter.Answers.clear();
    backups->writeButton()->click();
    ASSERT_TRUE(waitFor([&] { return prompter.wasAsked(WriteDone); }))
        << prompter.Asked.join(u'|').toStdString();
    EXPECT_TRUE(prompter.wasAsked(txt(T::WriteQuestion)));
    const QByteArray name = trimAtNul(read.channels[0].chName.view());
    EXPECT_EQ(radio->protocol().memory.mid(0x0C10, name.size()), name);
    EXPECT_EQ(listBackups().size(), 3);
}

// A backup that cannot be kept says so and the read still completes.
TEST_F(SafetyTest, ABackupThatCannotBeKeptNeverStopsTheRead) {
    auto radio = radioOnPort();
    QFile blocker(backupFolder()); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    act("mnuReadFromRadio")->trigger();
    EXPECT_TRUE(prompter.wasAsked(ReadDone));
    EXPECT_TRUE(askedStarting(QStringLiteral("The backup could not be kept:")));
    EXPECT_EQ(state.workspace.curData.channelCount, 128);

    // Turned off, nothing is tried.
    QFile::remove(backupFolder());
    act("mnuKeepBackups")->setChecked(false);
    EXPECT_FALSE(backupsEnabled());
    prompter.AnswerTo[txt(T::FileModified)] = Answer::No; // the first read's data goes
    prompter.Asked.clear();
    act("mnuReadFromRadio")->trigger();
    EXPECT_TRUE(prompter.wasAsked(ReadDone));
    EXPECT_FALSE(QFileInfo::exists(backupFolder()));
    act("mnuKeepBackups")->setChecked(true);
}

struct VerifyCase {
    const char* what;
    sim::RadioOptions radio;
    const char* message;   // after "Write Data Completed.\n"
    QStringList reportRow; // where, field; empty: no report
};

void PrintTo(const VerifyCase& c, std::ostream* os) {
    *os << c.what;
}

sim::RadioOptions Corrupt(int address) {
    sim::RadioOptions o;
    o.corruptWriteAddress = address;
    return o;
}

sim::RadioOptions SilentAfterTheWrite() {
    sim::RadioOptions o;
    o.silentAfterBlocks = 417; // the password block and the write's 415 blocks
    return o;
}

class VerifyAfterWrite : public SafetyTest, public ::testing::WithParamInterface<VerifyCase> {};

TEST_P(VerifyAfterWrite, ReportsWhatTheRadioHolds) {
    const VerifyCase c = GetParam();
    act("mnuVerifyAfterWrite")->setChecked(true);
    {
        // The check mark is remembered for the next start.
        test::ScriptedPrompter otherPrompter;
        AppState other;
        MainWindow next(other, otherPrompter);
        EXPECT_TRUE(next.findChild<QAction*>(QStringLiteral("mnuVerifyAfterWrite"))->isChecked());
    }
    sim::RadioOptions options = c.radio;
    options.silentAfterBlocks = -1;
    auto radio = radioOnPort(options);
    act("mnuReadFromRadio")->trigger();
    ASSERT_TRUE(prompter.wasAsked(ReadDone));
    if (c.radio.silentAfterBlocks >= 0) // counted from the write on
        radio->protocol().options.silentAfterBlocks =
            radio->protocol().blocksServed + c.radio.silentAfterBlocks;
    prompter.AnswerTo[txt(T::CheckConnection)] = Answer::Cancel;
    ASSERT_NO_FATAL_FAILURE(write());
    EXPECT_TRUE(prompter.wasAsked(WriteDone + u'\n' + QString::fromUtf8(c.message)))
        << c.what << ": " << prompter.Asked.join(u'|').toStdString();

    auto* report = window->findChild<VerifyReportWindow*>();
    EXPECT_EQ(report != nullptr, !c.reportRow.isEmpty()) << c.what;
    if (report) {
        ASSERT_EQ(report->list()->topLevelItemCount(), 1) << c.what;
        const QTreeWidgetItem* row = report->list()->topLevelItem(0);
        EXPECT_EQ((QStringList{row->text(0), row->text(1)}), c.reportRow) << c.what;
        EXPECT_FALSE(row->text(2).isEmpty());
        EXPECT_NE(row->text(2), row->text(3));
        // A double-click on the channel's line shows it in the channel grid.
        emit report->list()->itemActivated(report->list()->topLevelItem(0), 0);
        auto* grid = window->editor(QStringLiteral("frmCommChInfo"))->findChild<ChannelGridView*>();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->currentIndex().row(), 12);
    }
    // The verify read never replaces the working data or counts as a read:
    // the data is still what the write kept as its backup.
    const QList<BackupInfo> kept = listBackups();
    ASSERT_EQ(kept.size(), 2) << c.what;
    Workspace written;
    ASSERT_TRUE(written.openDataFile(kept[0].path).ok());
    written.curData.model = state.workspace.curData.model;
    EXPECT_EQ(state.workspace.curData, written.curData) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Radios, VerifyAfterWrite,
    ::testing::Values(
        VerifyCase{"sound", {}, "Verified: the radio holds what was written.", {}},
        VerifyCase{"one byte of channel 12 stored wrongly",
                   Corrupt(slotAddress(12) + 3),
                   "Verify found 1 difference(s) between what was written and what the radio "
                   "holds. Write the radio again.",
                   {QStringLiteral("Channel 12"), QStringLiteral("RX frequency")}},
        VerifyCase{"silent after the write",
                   SilentAfterTheWrite(),
                   "Not verified: the radio could not be read back.",
                   {}}));
