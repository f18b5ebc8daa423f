// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/printers.h"
#include "support/rich_data.h"

#include "files/app_state.h"
#include "files/program_folder.h"
#include "files/settings_files.h"
#include "files/workspace.h"
#include "model/image.h"
#include "model/text_codecs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace zelk7m;

namespace {

class WorkspaceTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString initFolder() const { return ProgramPath(QStringLiteral("Init")); }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

} // namespace

TEST_F(WorkspaceTest, NewDataLoadsTheTemplateOfTheBand) {
    Workspace w;
    w.Identity.setBandIndex(2);
    EXPECT_EQ(w.TemplatePath(QStringLiteral("/x/Init")), QStringLiteral("/x/Init/VM517_2.dat"));
    ASSERT_TRUE(w.NewData(initFolder()).ok());
    EXPECT_EQ(w.Identity.BandText, QStringLiteral("400 - 480 MHz"));
    EXPECT_EQ(TrimAtNul(w.CurData.Vfo.RxFreq.view()), QByteArray("440.00000"));
    EXPECT_EQ(w.CurFileName, QStringLiteral("new.dat"));
    EXPECT_TRUE(w.DataModified);
    EXPECT_FALSE(w.DataDiffers());
}

TEST_F(WorkspaceTest, WithoutTheBandsTemplateTheFallbackIsResetToTheBand) {
    QDir().mkpath(path("Init"));
    RadioData fallback = test::RichData();
    fallback.Model.BandCode = 3;
    ASSERT_TRUE(WriteDataFile(path("Init/VM517_3.dat"), fallback).ok());
    Workspace w;
    w.Identity.setBandIndex(0);
    ASSERT_TRUE(w.NewData(path("Init")).ok());
    EXPECT_EQ(w.Identity.BandText, QStringLiteral("136 - 174 MHz"));
    EXPECT_EQ(w.CurData.ChannelCount, 0);
    EXPECT_EQ(w.CurData.Model.BandCode, 0);
    EXPECT_EQ(TrimAtNul(w.CurData.Vfo.RxFreq.view()), QByteArray("155.00000"));
    EXPECT_EQ(TrimAtNul(w.CurData.Messages.Message1.view()),
              QByteArray("Hello")); // the rest is the template's
}

TEST_F(WorkspaceTest, WithoutAnyTemplateTheDefaultsStay) {
    Workspace w;
    w.Identity.setBandIndex(0);
    EXPECT_EQ(w.NewData(path("NoInit")).status, FileResult::Status::FileError);
    EXPECT_EQ(w.CurData.Vfo.RxFreq.bytes(), QByteArray("155.00000"));
    EXPECT_EQ(w.CurData.Options.VoxDelay, 30);
    EXPECT_EQ(w.CurData.Keys.Pf1ShortKey, 4);
}

TEST_F(WorkspaceTest, ATemplateOfTheWrongLengthIsRefused) {
    QDir().mkpath(path("Init"));
    QFile f(path("Init/VM517_3.dat"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(DataFileSize + 1, '\0'));
    f.close();
    Workspace w;
    EXPECT_EQ(w.NewData(path("Init")).status, FileResult::Status::VersionError);
    EXPECT_EQ(w.CurData.Options.StartupText.bytes(), QByteArray("Hello "));
}

TEST_F(WorkspaceTest, OpenTakesBandAndModelFromTheFileAndSaveWritesThemBack) {
    RadioData d = test::RichData();
    d.Model.ModelCodeText.assign(" VM51");
    d.Model.BandCode = 1;
    ASSERT_TRUE(WriteDataFile(path("in.dat"), d).ok());
    Workspace w;
    ASSERT_TRUE(w.OpenDataFile(path("in.dat")).ok());
    EXPECT_EQ(w.Identity.BandText, QStringLiteral("200 - 260 MHz"));
    EXPECT_EQ(w.Identity.BandLowMHz, 200);
    EXPECT_EQ(w.Identity.ModelCode, QStringLiteral("VM51"));
    EXPECT_FALSE(w.DataModified);
    EXPECT_EQ(w.Caption(QStringLiteral("File Name")),
              QStringLiteral("ZEL_K7M[ZEL-K7M:200 - 260 MHz][File Name:in.dat]"));

    w.Identity.setBandIndex(3);
    ASSERT_TRUE(w.SaveDataFile(path("out.dat")).ok());
    RadioData back;
    ASSERT_TRUE(ReadDataFile(path("out.dat"), back).ok());
    EXPECT_EQ(back.Model.BandCode, 3);
    EXPECT_EQ(back.Model.ModelCodeText.bytes(), QByteArray("VM51 "));
    EXPECT_EQ(w.CurFileName, path("out.dat"));
}

TEST_F(WorkspaceTest, AFailedOpenKeepsTheWorkingData) {
    Workspace w;
    w.NewData(initFolder());
    const RadioData before = w.CurData;
    QFile f(path("short.dat"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(DataFileSize - 1, '\x55'));
    f.close();
    EXPECT_EQ(w.OpenDataFile(path("short.dat")).status, FileResult::Status::VersionError);
    EXPECT_EQ(w.OpenDataFile(path("missing.dat")).status, FileResult::Status::FileError);
    EXPECT_EQ(w.CurData, before);
    EXPECT_EQ(w.CurFileName, QStringLiteral("new.dat"));
}

TEST_F(WorkspaceTest, DataDiffersComparesMeaningNotBytes) {
    Workspace w;
    w.CurData = test::RichData();
    w.CurData.ChannelCount = 3;
    w.FileData = w.CurData;
    EXPECT_FALSE(w.DataDiffers());

    w.CurData.Channels[100].RxTone = 5; // past the count
    std::swap(w.CurData.Channels[0], w.CurData.Channels[2]);
    w.CurData.Channels[0].ChName.assign(TrimAtNul(w.CurData.Channels[0].ChName.view()) + '\0');
    w.CurData.Messages.Message1.assign(QByteArray("Hello\0", 6));
    EXPECT_FALSE(w.DataDiffers());

    const std::vector<void (*)(Workspace&)> changes = {
        [](Workspace& x) { x.CurData.Channels[1].TxPower ^= 1; },
        [](Workspace& x) { x.CurData.ChannelCount = 2; },
        [](Workspace& x) { x.CurData.Vfo.RxFreq.assign("146.00000"); },
        [](Workspace& x) { x.CurData.Options.Beep ^= 1; },
        [](Workspace& x) { x.CurData.Keys.Pf2Key ^= 1; },
        [](Workspace& x) { x.CurData.Dtmf.Autodial[3].Code.assign("999"); },
        [](Workspace& x) { x.CurData.Messages.Message2.assign("Other"); },
        [](Workspace& x) { x.CurData.Fm.FmPreset[5].assign("99.00"); },
        [](Workspace& x) { x.CurData.Scan.TxDwellTime = 50; },
        [](Workspace& x) { x.CurData.Model.BandCode = 1; },
        [](Workspace& x) { x.TestData[15] = 1; },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        Workspace copy = w;
        changes[i](copy);
        EXPECT_TRUE(copy.DataDiffers()) << "change " << i;
    }
}

TEST_F(WorkspaceTest, TestDataTravelsInACompanionFile) {
    Workspace w;
    w.TestModeOn = true;
    w.NewData(initFolder());
    w.TestData = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 255};
    ASSERT_TRUE(w.SaveDataFile(path("radio.dat")).ok());
    EXPECT_TRUE(QFile::exists(path("radio.ted")));
    EXPECT_EQ(w.TedFileName, path("radio.ted"));

    Workspace other;
    other.TestModeOn = true;
    ASSERT_TRUE(other.OpenDataFile(path("radio.dat")).ok());
    EXPECT_EQ(other.TestData, w.TestData);

    QFile longer(path("long.ted"));
    ASSERT_TRUE(longer.open(QIODevice::WriteOnly));
    longer.write(QByteArray(20, '\x07'));
    longer.close();
    TestBytes bytes{};
    ASSERT_TRUE(LoadTed(path("long.ted"), bytes));
    EXPECT_EQ(bytes[15], 7);
    EXPECT_EQ(CompanionTedPath(QStringLiteral("a.d")), QString());
}

// Any file content: loading, both passes and saving never fail, and the
// records-to-image pass writes nothing outside the places the map gives.
TEST_F(WorkspaceTest, ArbitraryFilesNeverReachTheImageOutsideTheMap) {
    std::vector<bool> allowed(RadioImage::Size, false);
    auto allow = [&](int from, int to) {
        for (int a = from; a <= to; ++a)
            allowed[a] = true;
    };
    for (int n = 1; n <= 128; ++n) {
        allow(SlotAddress(n), SlotAddress(n) + 13);
        allow(SlotAddress(n) + 0x1000, SlotAddress(n) + 0x100F);
        allow(NameAddress(n), NameAddress(n) + 5);
    }
    allow(0x0890, 0x08CF), allow(0x08D0, 0x08D2), allow(0x09B0, 0x09DC), allow(0x09E0, 0x09ED);
    allow(0x0A10, 0x0A4F), allow(0x0A51, 0x0A56), allow(0x0A60, 0x0A62), allow(0x0A64, 0x0BAF);
    allow(0x0F30, 0x0F35), allow(0x0F40, 0x0F45);

    for (quint32 seed = 1; seed <= 200; ++seed) {
        RadioData d = test::ArbitraryData(seed);
        Workspace w;
        w.CurData = d;
        RadioImage image;
        EncodeImage(w.CurData, w.Identity, image);
        for (int a = 0; a < RadioImage::Size; ++a)
            if (!allowed[a] && image.u8(a) != 0)
                FAIL() << "seed " << seed << " wrote 0x" << std::hex << a;
        DecodeImage(image, w.CurData);
        EXPECT_LE(w.CurData.ChannelCount, 128);
        ASSERT_TRUE(w.SaveDataFile(path("fuzz.dat")).ok());
    }
}

TEST(SettingsFiles, HabitsAndBatchChoicesKeepTheirDefaultsOrTheFile) {
    QTemporaryDir dir;
    const QString habit = dir.filePath(QStringLiteral("Habit.ini"));
    EXPECT_EQ(LoadHabits(habit), (std::array<qint16, 5>{}));
    EXPECT_TRUE(QFile::exists(habit)); // a missing file is left behind empty
    QFile f(habit);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8, '\0') + QByteArray("\xFF\xFF", 2));
    f.close();
    AppState state;
    state.habitFlags = LoadHabits(habit);
    EXPECT_TRUE(state.channelDisplayOffset());

    const QString batch = dir.filePath(QStringLiteral("BatchFun.ini"));
    EXPECT_EQ(LoadBatchFunctions(batch), DefaultBatchFunctions());
    QFile created(batch);
    ASSERT_TRUE(created.open(QIODevice::ReadOnly));
    EXPECT_EQ(created.readAll(), QByteArray::fromHex("010101010101000101010000000001000101010000"));
}
