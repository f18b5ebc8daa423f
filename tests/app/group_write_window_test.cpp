// SPDX-License-Identifier: GPL-3.0-or-later
// Program > Group Write... in the main window, with virtual radios on real
// pseudo-terminals turned into the next radio between clicks.
#include "support/main_window_fixture.h"
#include "support/printers.h"
#include "support/rich_data.h"
#include "support/scripted_prompter.h"

#include "app/group_write_window.h"
#include "app/main_window.h"
#include "files/app_state.h"
#include "files/data_file.h"
#include "lang/texts.h"
#include "model/channel.h"
#include "sim/radio_control.h"
#include "sim/virtual_radio.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zelk7m;

namespace {

// Fixture for the Group Write window: SetUp writes one data file, openWindow opens the window on
// it, and addRadio puts virtual radios on its port list. Each test then drives rounds with
// writeNext and reads the outcome from the log table and the CSV log.
class GroupWriteWindowTest : public test::MainWindowFixture {
  protected:
    // The fixture owns each virtual radio, so its pseudo-terminal stays open for the whole test.
    // addRadio hands out references to the radio itself, and these stay valid when the vector
    // grows, because only the unique_ptr moves.
    std::vector<std::unique_ptr<sim::VirtualRadio>> radios;
    // Set by openWindow and null until then, so every helper that reads it needs openWindow first.
    // The widget belongs to its MDI sub-window, not to the fixture.
    GroupWriteWindow* frm = nullptr;

    // The base SetUp runs first because it provides path(), the main window and the scripted
    // prompter. Band code 3 is the band that demoRadioMemory(3) gives each radio in addRadio, so a
    // fresh radio matches the data and the window shows it as 144 - 146 MHz.
    void SetUp() override {
        MainWindowFixture::SetUp();
        RadioData d = test::RichData();
        d.model.modelCodeText.assign("VM517");
        d.model.bandCode = 3;
        // A fatal failure here ends the test before any window opens.
        ASSERT_TRUE(writeDataFile(path("fleet.dat"), d).ok());
    }

    void openWindow() {
        // Group Write is reached only through this action; the window then shows as a sub-window
        // of the main window's MDI area, named FrmGroupWriteWindow.
        window->findChild<QAction*>(QStringLiteral("mnuGroupWriteFleet"))->trigger();
        auto* sub =
            window->mdiArea()->findChild<QMdiSubWindow*>(QStringLiteral("FrmGroupWriteWindow"));
        ASSERT_TRUE(sub);
        frm = qobject_cast<GroupWriteWindow*>(sub->widget());
        ASSERT_TRUE(frm);
        // The window writes the file named in this box, so every round writes fleet.dat.
        frm->dataFileEdit()->setText(path("fleet.dat"));
    }
    // Starts a virtual radio, gives it the demo memory for band 3 and the given serial number, and
    // adds its port to the window's list. The returned reference lets a test change the radio
    // between rounds.
    sim::VirtualRadio& addRadio(const char* serial) {
        auto radio = std::make_unique<sim::VirtualRadio>();
        EXPECT_TRUE(radio->start());
        // The whole image is replaced, so the radio starts with the same band as the data and the
        // first round can succeed.
        radio->protocol().memory.replace(0, RadioImage::kSize, sim::demoRadioMemory(3));
        // The serial number fills the log's serial column, and the window compares it to find a
        // radio already written in this run.
        command(*radio, QStringLiteral("serial ") + QLatin1String(serial));
        // The port is typed into the combo box rather than chosen, because a pseudo-terminal need
        // not be in the list.
        frm->portCombo()->setCurrentText(radio->portPath());
        frm->findChild<QPushButton*>(QStringLiteral("CommandAddPort"))->click();
        radios.push_back(std::move(radio));
        return *radios.back();
    }
    // Applies one text command to the radio's protocol, as the radio's control console would, and
    // stops the helper with the error text if the command is refused.
    static void command(sim::VirtualRadio& radio, const QString& line) {
        QString error;
        ASSERT_TRUE(sim::applyRadioCommand(radio.protocol(), line, &error)) << error.toStdString();
    }
    // Clicks "Write Next Radio" and waits for the round to end.
    void writeNext() {
        // The round runs in the background. The loop keeps events flowing in 50 ms slices for at
        // most 20 s, and the assertion fails the step if a round never ends, so it cannot spill
        // into the next one.
        frm->writeNextButton()->click();
        const QDeadlineTimer deadline(20000);
        while (frm->running() && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ASSERT_FALSE(frm->running());
    }
    // Returns an empty string for a cell that does not exist, so a missing row fails the
    // comparison instead of crashing the test.
    QString cell(int row, int column) const {
        const QTableWidgetItem* item = frm->logTable()->item(row, column);
        return item ? item->text() : QString();
    }
    // Reads the CSV log the window writes. A log that cannot be opened gives an empty list.
    // Splitting on '\n' leaves each row's '\r', and empty pieces are dropped so the final newline
    // adds no line.
    QList<QByteArray> logLines() const {
        QFile f(frm->logPath());
        if (!f.open(QIODevice::ReadOnly)) return {};
        QList<QByteArray> lines = f.readAll().split('\n');
        lines.removeAll(QByteArray());
        return lines;
    }
};

} // namespace

// One radio is changed between four rounds: the first is written, the same serial is refused, a
// wrong band is refused, and a write damaged on the line fails verification.
TEST_F(GroupWriteWindowTest, ThreeRadiosAndARepeatedSerialNumber) {
    openWindow();
    // By default a round verifies the radio and writes the data file.
    EXPECT_TRUE(frm->verifyBox()->isChecked());
    EXPECT_TRUE(frm->dataFileButton()->isChecked());
    // The default log sits beside the data file and is named after its base name, with "-group-"
    // and today's date.
    EXPECT_EQ(frm->logPath(), path("fleet-group-") +
                                  QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                                  QStringLiteral(".csv"));
    sim::VirtualRadio& radio = addRadio("K7M-0001");

    writeNext();
    EXPECT_EQ(cell(0, 2), QStringLiteral("K7M-0001"));
    EXPECT_EQ(cell(0, 3), QStringLiteral("144 - 146 MHz"));
    EXPECT_EQ(cell(0, 4), QStringLiteral("V300"));
    EXPECT_EQ(cell(0, 5), QStringLiteral("written and verified"));
    // The data and the log belong to the run from its first radio on.
    EXPECT_FALSE(frm->dataFileEdit()->isEnabled());

    // The same radio again: asked, declined, untouched.
    const QString again =
        QStringLiteral("The radio K7M-0001 was already written in this run. Write it again?");
    // The scripted prompter answers this exact question with Cancel, which declines a second
    // write.
    prompter.AnswerTo[again] = Prompter::Answer::Cancel;
    // The block count is noted so the test can show that a refused radio gets no block at all.
    const int written = radio.protocol().blocksWritten;
    writeNext();
    EXPECT_TRUE(prompter.wasAsked(again));
    EXPECT_EQ(cell(1, 5), QStringLiteral("refused"));
    EXPECT_EQ(cell(1, 6), QStringLiteral("already written in this run; not written again"));
    EXPECT_EQ(radio.protocol().blocksWritten, written);

    // A new serial number makes it another radio for the run. Band 2, shown as 400 - 480 MHz, no
    // longer matches the data.
    command(radio, QStringLiteral("serial K7M-0002"));
    command(radio, QStringLiteral("band 2"));
    writeNext();
    EXPECT_EQ(cell(2, 5), QStringLiteral("refused"));
    EXPECT_EQ(cell(2, 6), QStringLiteral("band 400 - 480 MHz; the data is for 144 - 146 MHz"));

    command(radio, QStringLiteral("serial K7M-0003"));
    command(radio, QStringLiteral("band 3"));
    // Damages one byte a few bytes into channel 1's slot as it is written. The verify pass then
    // finds exactly one difference, in Channel 1.
    command(radio, QStringLiteral("corrupt-write %1").arg(slotAddress(1) + 3));
    writeNext();
    EXPECT_EQ(cell(3, 5), QStringLiteral("failed"));
    EXPECT_TRUE(cell(3, 6).startsWith(QStringLiteral("verify found 1 difference(s): Channel 1")));
    // Each round adds one row. Worked through: 1 written, 2 refused (repeat and band), 1 failed,
    // which makes 4.
    EXPECT_EQ(frm->findChild<QLabel*>(QStringLiteral("LabelSummary"))->text(),
              QStringLiteral("4 radio(s): 1 written, 2 refused, 1 failed"));

    const QList<QByteArray> lines = logLines();
    // A header line plus one line for each of the four rounds.
    ASSERT_EQ(lines.size(), 5);
    QFile data(path("fleet.dat"));
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    // The SHA-256 of the data file, in hex. Each row ends with it, which ties each radio to the
    // exact bytes written to it.
    const QByteArray sha =
        QCryptographicHash::hash(data.readAll(), QCryptographicHash::Sha256).toHex();
    // The loop starts at 1 to skip the header. Each row ends in '\r' because the log's lines end
    // in "\r\n".
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(lines[i].endsWith(sha + "\r")) << lines[i].data();
}

// Both radios are added before one click, so a single round writes both ports, each with its own
// progress bar.
TEST_F(GroupWriteWindowTest, TwoPortsInOneRoundEachWithItsProgress) {
    openWindow();
    addRadio("K7M-A");
    addRadio("K7M-B");
    writeNext();
    // One bar per port in the round.
    ASSERT_EQ(frm->progressBars().size(), 2);
    for (QProgressBar* bar : frm->progressBars()) {
        EXPECT_EQ(bar->value(), 100);
        EXPECT_TRUE(bar->text().endsWith(QStringLiteral(": written and verified")))
            << bar->text().toStdString();
    }
    ASSERT_EQ(frm->logTable()->rowCount(), 2);
    // The serials are sorted before comparing, so the test does not depend on which port finishes
    // first.
    QStringList serials{cell(0, 2), cell(1, 2)};
    serials.sort();
    EXPECT_EQ(serials, (QStringList{QStringLiteral("K7M-A"), QStringLiteral("K7M-B")}));
    // A header line plus one line per radio.
    EXPECT_EQ(logLines().size(), 3);
}

// The log is set inside a folder that does not exist, so the round must stop before any radio is
// touched.
TEST_F(GroupWriteWindowTest, AnUnwritableLogStopsBeforeTheFirstRadio) {
    openWindow();
    sim::VirtualRadio& radio = addRadio("K7M-0001");
    // The scripted save dialog returns this name when Change Log asks for a file.
    prompter.SaveNames = {path("no/such/folder/log.csv")};
    frm->findChild<QPushButton*>(QStringLiteral("CommandChangeLog"))->click();
    EXPECT_EQ(frm->logPath(), path("no/such/folder/log.csv"));
    writeNext();
    ASSERT_FALSE(prompter.Asked.isEmpty());
    EXPECT_TRUE(prompter.Asked.last().startsWith(
        QStringLiteral("The log file cannot be written; nothing was written to a radio.")));
    EXPECT_EQ(frm->logTable()->rowCount(), 0);
    // No open attempts and no served blocks: the radio's port was never opened.
    EXPECT_EQ(radio.protocol().openAttempts, 0);
    EXPECT_EQ(radio.protocol().blocksServed, 0);
    EXPECT_TRUE(frm->dataFileEdit()->isEnabled()); // no run started: the user may fix it
}

// Closed while a radio is being written, the window stops the transfer and
// the radio is in the log as failed.
TEST_F(GroupWriteWindowTest, ClosingMidWriteLogsTheRadio) {
    openWindow();
    addRadio("K7M-0001");
    const QString log = frm->logPath();
    // The round is started without waiting for it to end, so the window can be closed while it is
    // still running.
    frm->writeNextButton()->click();
    const QDeadlineTimer deadline(20000);
    // Waits, in 5 ms slices, until the first port's bar says it is writing, so the close comes in
    // the middle of the transfer.
    while (!frm->progressBars().value(0)->text().contains(QStringLiteral("writing")) &&
           !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // The QPointer turns null once the sub-window is deleted, which lets the test see that the
    // close went through.
    QPointer<QMdiSubWindow> sub =
        window->mdiArea()->findChild<QMdiSubWindow*>(QStringLiteral("FrmGroupWriteWindow"));
    sub->close();
    // Runs the pending deferred deletions now, so the sub-window is deleted before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sub.isNull());
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // trimmed drops the final line end, which leaves the header plus the one row of the stopped
    // radio.
    const QList<QByteArray> lines = f.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].contains(",failed,stopped by the user")) << lines[1].data();
}

// A log named as the data file to write would be appended to it: the run is
// refused before the first radio, with a message that says why.
TEST_F(GroupWriteWindowTest, ALogThatIsTheDataFileIsRefused) {
    openWindow();
    sim::VirtualRadio& radio = addRadio("K7M-0001");
    QFile data(path("fleet.dat"));
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    const QByteArray before = data.readAll();
    data.close();
    // The scripted save dialog returns the data file itself as the new log name.
    prompter.SaveNames = {path("fleet.dat")};
    frm->findChild<QPushButton*>(QStringLiteral("CommandChangeLog"))->click();
    writeNext();
    ASSERT_FALSE(prompter.Asked.isEmpty());
    EXPECT_EQ(prompter.Asked.last(),
              QStringLiteral("The log file is the data file to write. Choose another log file."));
    EXPECT_EQ(frm->logTable()->rowCount(), 0);
    EXPECT_EQ(radio.protocol().openAttempts, 0);
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    // The data file is compared byte for byte, so the log was neither appended to it nor written
    // over it.
    EXPECT_EQ(data.readAll(), before);
}
