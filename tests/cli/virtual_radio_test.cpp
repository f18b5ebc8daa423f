// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m-virtual-radio keeps what it is given: its memory file, its
// password, the files at its link's path; it refuses option values it
// cannot use.
#include "radio_fixture.h"
#include "support/printers.h"
#include "support/rich_data.h"

#include "files/workspace.h"

#include <QFileInfo>

using namespace zelk7m::test;

namespace {
class VirtualRadio : public CliRadio {};
} // namespace

TEST_F(VirtualRadio, ADataFileAsRadioMemoryKeepsTheBlocksTheImageDoesNotCarry) {
    zelk7m::RadioData original = zelk7m::test::RichData();
    original.Model.ModelCodeText.assign("VM517");
    original.Model.BandCode = 3;
    original.Scan = {1, 5, 11, 12, 3, 40, 45};
    original.FleetSync.OwnFleet = 7;
    original.FleetSync.DataTxDelay = 1234;
    original.Reserved.Count = 3;
    original.Reserved.Entries[2].TextA.assign("KEEP");
    original.FleetListCount = 2;
    original.FleetList[1].Id = 987654;
    ASSERT_TRUE(zelk7m::WriteDataFile(path("radio.dat"), original).ok());
    startRadio({QStringLiteral("--memory"), path("radio.dat")});

    Result r = cli({QStringLiteral("read"), QStringLiteral("--port"), port, QStringLiteral("-o"),
                    path("mine.dat")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    zelk7m::Workspace mine;
    ASSERT_TRUE(mine.OpenDataFile(path("mine.dat")).ok());
    mine.CurData.Channels[0].ChName.assign("NEW");
    ASSERT_TRUE(mine.SaveDataFile(path("mine.dat")).ok());
    r = cli({QStringLiteral("write"), QStringLiteral("--port"), port, path("mine.dat")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();

    zelk7m::Workspace saved;
    ASSERT_TRUE(saved.OpenDataFile(path("radio.dat")).ok());
    EXPECT_EQ(saved.CurData.Channels[0].ChName.bytes().left(3), QByteArray("NEW"));
    EXPECT_TRUE(saved.CurData.Scan == original.Scan);
    EXPECT_TRUE(saved.CurData.FleetSync == original.FleetSync);
    EXPECT_TRUE(saved.CurData.Reserved == original.Reserved);
    EXPECT_EQ(saved.CurData.FleetListCount, 2);
    EXPECT_TRUE(saved.CurData.FleetList == original.FleetList);
}

TEST_F(VirtualRadio, APasswordGivenToTheRadioOverridesTheOneInItsImage) {
    startRadio();
    ASSERT_EQ(cli({QStringLiteral("read"), QStringLiteral("--port"), port, QStringLiteral("-o"),
                   path("r.dat"), QStringLiteral("--image"), path("memory.img")})
                  .status,
              0);
    TearDown();
    startRadio({QStringLiteral("--memory"), path("memory.img"), QStringLiteral("--password"),
                QStringLiteral("4321")});
    const Result r = cli({QStringLiteral("info"), QStringLiteral("--port"), port});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("PassWord Failure!")) << r.err.toStdString();
}

TEST_F(VirtualRadio, TheLinkReplacesOnlyALink) {
    QFile mine(path("mine"));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("my file");
    mine.close();
    QProcess refused;
    refused.start(bin("zelk7m-virtual-radio"), {QStringLiteral("--link"), path("mine")});
    ASSERT_TRUE(refused.waitForFinished(10000));
    EXPECT_EQ(refused.exitCode(), 1);
    EXPECT_TRUE(refused.readAllStandardError().contains("is not a symbolic link"));
    EXPECT_EQ(readAll(path("mine")), QByteArray("my file"));

    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), path("radio-link")));
    startRadio({QStringLiteral("--link"), path("radio-link")});
    EXPECT_EQ(QFile::symLinkTarget(path("radio-link")), port);
    const Result r = cli({QStringLiteral("info"), QStringLiteral("--port"), path("radio-link")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    TearDown();
    EXPECT_FALSE(QFileInfo(path("radio-link")).isSymLink()); // removed at exit
}

TEST(VirtualRadioOptions, BadValuesAreRefused) {
    const QStringList bad[] = {
        {QStringLiteral("--band"), QStringLiteral("x")},
        {QStringLiteral("--band"), QStringLiteral("4")},
        {QStringLiteral("--silent-after"), QStringLiteral("ten")},
        {QStringLiteral("--answer-open-at"), QStringLiteral("0")},
        {QStringLiteral("--trailing"), QStringLiteral("-1")},
        {QStringLiteral("--only-stop-bits"), QStringLiteral("3")},
        {QStringLiteral("--only-handshaking"), QStringLiteral("4")},
        {QStringLiteral("--password"), QStringLiteral("12345")},
        {QStringLiteral("--model"), QStringLiteral("VM5170")},
        {QStringLiteral("--test-data"), QStringLiteral("0102")},
    };
    for (const QStringList& args : bad) {
        const Result r = zelk7m::test::RunProgram(bin("zelk7m-virtual-radio"), args);
        EXPECT_EQ(r.status, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(args[0].toLatin1() + " must be")) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()); // no terminal was opened
    }
}
