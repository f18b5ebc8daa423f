// SPDX-License-Identifier: GPL-3.0-or-later
// Group writes through real pseudo-terminals: virtual radios turned into the
// next radio of the bench between rounds, the way a dealer swaps radios on
// the cable.
#include "support/printers.h"
#include "support/rich_data.h"

#include "files/fleet_log.h"
#include "files/program_folder.h"
#include "link/group_write.h"
#include "model/channel.h"
#include "sim/radio_control.h"
#include "sim/virtual_radio.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zelk7m;

namespace {

class GroupWriteTest : public ::testing::Test {
  protected:
    std::vector<std::unique_ptr<sim::VirtualRadio>> radios;
    std::unique_ptr<GroupWriter> writer;
    QTemporaryDir dir;

    void SetUp() override {
        Workspace w;
        w.newData(programPath(QStringLiteral("Init")));
        w.curData = test::RichData();
        writer = std::make_unique<GroupWriter>(fleetDataOf(w));
    }

    // A radio of the data's band with a serial number of its own.
    sim::VirtualRadio& addRadio(const char* serial) {
        auto radio = std::make_unique<sim::VirtualRadio>();
        EXPECT_TRUE(radio->start());
        radio->protocol().memory.replace(0, RadioImage::kSize, sim::demoRadioMemory(3));
        command(*radio, QStringLiteral("serial ") + QLatin1String(serial));
        radios.push_back(std::move(radio));
        QStringList ports;
        for (const auto& r : radios)
            ports << r->portPath();
        writer->setPorts(ports);
        return *radios.back();
    }

    static void command(sim::VirtualRadio& radio, const QString& line) {
        QString error;
        ASSERT_TRUE(sim::applyRadioCommand(radio.protocol(), line, &error)) << error.toStdString();
    }

    FleetRadio writeOne() {
        const QList<FleetRadio> round = writer->runRound();
        EXPECT_EQ(round.size(), 1);
        return round.value(0);
    }

    // What the radio holds of what a write sends.
    QByteArray writtenPart(sim::VirtualRadio& radio) const {
        return radio.protocol().memory.left(kWrittenImageEnd);
    }
    QByteArray expectedPart(sim::VirtualRadio& radio) const {
        Workspace w = writer->data().workspace;
        RadioImage image;
        encodeImage(w.curData, w.identity, image);
        // The identification copy is the radio's own.
        QByteArray bytes = image.toByteArray().left(kWrittenImageEnd);
        const QByteArray id = radio.protocol().identification();
        for (int i = 0; i < id.size(); ++i)
            if (i != 6) bytes[0x0A50 + i] = id[i];
        return bytes;
    }
};

} // namespace

// One cable, three radios: the first is written and verified, the second is
// of another band and left untouched, the third keeps one byte wrong.
TEST_F(GroupWriteTest, ThreeRadiosInTurnAreWrittenRefusedAndFailedVerify) {
    sim::VirtualRadio& radio = addRadio("K7M-0001");
    const FleetRadio first = writeOne();
    EXPECT_EQ(first.outcome, FleetOutcome::WrittenAndVerified) << first.detail.toStdString();
    EXPECT_EQ(first.serial, QStringLiteral("K7M-0001"));
    EXPECT_EQ(first.model, QStringLiteral("VM517"));
    EXPECT_EQ(first.band, 3);
    EXPECT_EQ(first.version, QStringLiteral("V300"));
    EXPECT_EQ(writtenPart(radio), expectedPart(radio));

    command(radio, QStringLiteral("serial K7M-0002"));
    command(radio, QStringLiteral("band 2"));
    command(radio, QStringLiteral("blank"));
    const int writtenBefore = radio.protocol().blocksWritten;
    const FleetRadio second = writeOne();
    EXPECT_EQ(second.outcome, FleetOutcome::Refused);
    EXPECT_EQ(second.serial, QStringLiteral("K7M-0002"));
    EXPECT_EQ(second.detail, QStringLiteral("band 400 - 480 MHz; the data is for 144 - 146 MHz"));
    EXPECT_EQ(radio.protocol().blocksWritten, writtenBefore);
    EXPECT_EQ(writtenPart(radio), QByteArray(kWrittenImageEnd, '\xFF'));

    command(radio, QStringLiteral("serial K7M-0003"));
    command(radio, QStringLiteral("band 3"));
    command(radio, QStringLiteral("corrupt-write %1").arg(slotAddress(1) + 3));
    const FleetRadio third = writeOne();
    EXPECT_EQ(third.outcome, FleetOutcome::Failed);
    EXPECT_TRUE(third.detail.startsWith(QStringLiteral("verify found 1 difference(s): Channel 1: "
                                                       "RX frequency: written ")))
        << third.detail.toStdString();

    EXPECT_EQ(writer->writtenSerials(), QSet<QString>{QStringLiteral("K7M-0001")});
}

// Faults of one radio end that radio only: it is logged as failed with its
// reason and the next radio on the same cable is written.
struct FaultCase {
    const char* name;
    const char* command; // turns the radio faulty
    bool verify;
    FleetOutcome outcome;
    const char* detailStart;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class GroupWriteFaults : public GroupWriteTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(GroupWriteFaults, EndTheRadioWithItsReasonAndTheNextOneIsWritten) {
    const FaultCase c = GetParam();
    sim::VirtualRadio& radio = addRadio("K7M-0001");
    writer->verify = c.verify;
    command(radio, QString::fromLatin1(c.command));
    const FleetRadio faulty = writeOne();
    EXPECT_EQ(faulty.outcome, c.outcome) << c.name;
    const QString start = QString::fromUtf8(c.detailStart);
    EXPECT_EQ(faulty.detail.left(start.size()), start) << c.name;

    for (const char* next :
         {"silent-after off", "corrupt-write off", "model VM517", "serial K7M-0002"})
        command(radio, QString::fromLatin1(next));
    const FleetRadio next = writeOne();
    EXPECT_TRUE(next.written()) << c.name << ": " << next.detail.toStdString();
    EXPECT_EQ(writtenPart(radio), expectedPart(radio)) << c.name;
}

// Blocks a radio serves after the command: 16 of radio information, then
// the password block and 415 written blocks, then the password block of
// the read back.
INSTANTIATE_TEST_SUITE_P(
    Radio, GroupWriteFaults,
    ::testing::Values(
        FaultCase{"silent", "silent-after 0", true, FleetOutcome::Failed,
                  "the radio does not answer"},
        FaultCase{"pulled mid-write", "silent-after 217", true, FleetOutcome::Failed,
                  "the radio stopped answering at 48% of the write"},
        FaultCase{"pulled during the read back", "silent-after 440", true, FleetOutcome::Failed,
                  "not verified: the radio could not be read back (the radio does not answer)"},
        FaultCase{"verify off", "corrupt-write 0x0003", false, FleetOutcome::Written, ""},
        FaultCase{"other model", "model VM999", true, FleetOutcome::Refused,
                  "model VM999; the data is for VM517"}),
    [](const auto& param) {
        std::string name = param.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// A serial number written before in this run is asked about; declined, the
// radio is not touched.
TEST_F(GroupWriteTest, ASerialWrittenBeforeIsAskedAbout) {
    sim::VirtualRadio& radio = addRadio("K7M-0001");
    QList<QString> asked;
    bool answer = false;
    writer->confirmRewrite = [&](const FleetRadio& r) {
        asked << r.serial;
        return answer;
    };
    ASSERT_TRUE(writeOne().written());
    EXPECT_TRUE(asked.isEmpty());

    const int writtenBefore = radio.protocol().blocksWritten;
    const FleetRadio declined = writeOne();
    EXPECT_EQ(asked, QList<QString>{QStringLiteral("K7M-0001")});
    EXPECT_EQ(declined.outcome, FleetOutcome::Refused);
    EXPECT_EQ(declined.detail, QStringLiteral("already written in this run; not written again"));
    EXPECT_EQ(radio.protocol().blocksWritten, writtenBefore);

    answer = true;
    EXPECT_EQ(writeOne().outcome, FleetOutcome::WrittenAndVerified);
    EXPECT_EQ(asked.size(), 2);
}

// Two cables: one round writes both radios, each with its own row, and
// ends only when both have ended.
TEST_F(GroupWriteTest, ARoundOnTwoPortsWritesBothRadios) {
    sim::VirtualRadio& a = addRadio("K7M-A");
    sim::VirtualRadio& b = addRadio("K7M-B");
    command(b, QStringLiteral("corrupt-write 0x0003"));
    QList<FleetStage> stagesOfB;
    writer->progress = [&](int port, FleetStage stage, int) {
        if (port == 1 && (stagesOfB.isEmpty() || stagesOfB.last() != stage)) stagesOfB << stage;
    };
    int roundsEnded = 0;
    writer->roundEnded = [&] { ++roundsEnded; };
    const QList<FleetRadio> round = writer->runRound();
    ASSERT_EQ(round.size(), 2);
    EXPECT_EQ(roundsEnded, 1);
    QMap<QString, FleetRadio> byPort;
    for (const FleetRadio& r : round)
        byPort.insert(r.port, r);
    EXPECT_EQ(byPort.value(a.portPath()).serial, QStringLiteral("K7M-A"));
    EXPECT_EQ(byPort.value(a.portPath()).outcome, FleetOutcome::WrittenAndVerified);
    EXPECT_EQ(byPort.value(b.portPath()).serial, QStringLiteral("K7M-B"));
    EXPECT_EQ(byPort.value(b.portPath()).outcome, FleetOutcome::Failed);
    EXPECT_EQ(writtenPart(a), expectedPart(a));
    EXPECT_EQ(stagesOfB, (QList<FleetStage>{FleetStage::Identifying, FleetStage::Writing,
                                            FleetStage::Verifying, FleetStage::Done}));
}

// Closing the window mid-write stops every port at once; the radio is
// logged as failed, never left running.
TEST_F(GroupWriteTest, StoppingARoundEndsEveryRadioAsFailed) {
    addRadio("K7M-0001");
    QList<FleetRadio> ended;
    writer->radioEnded = [&](const FleetRadio& r) { ended << r; };
    writer->progress = [&](int, FleetStage stage, int percent) {
        if (stage == FleetStage::Writing && percent >= 10) writer->stop();
    };
    writer->startRound();
    while (writer->running())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended[0].outcome, FleetOutcome::Failed);
    // Stopped after blocks were sent: the radio holds part of the data.
    EXPECT_EQ(ended[0].detail,
              QStringLiteral("stopped by the user at 10% of the write; it is partly written"));
}

// Stopped in the moment between the click and the first byte, no port
// starts afterwards.
TEST_F(GroupWriteTest, ARoundStoppedBeforeItsFirstByteNeverStarts) {
    sim::VirtualRadio& radio = addRadio("K7M-0001");
    QList<FleetRadio> ended;
    writer->radioEnded = [&](const FleetRadio& r) { ended << r; };
    writer->startRound();
    writer->stop();
    EXPECT_FALSE(writer->running());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended[0].detail, QStringLiteral("stopped by the user"));
    EXPECT_EQ(radio.protocol().openAttempts, 0);
    EXPECT_FALSE(writer->running());
}
