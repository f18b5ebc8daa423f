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

// Each test gets its own temporary folder. initFolder points at the program's own Init folder with
// the band templates, and path names a file in the temporary folder.
class WorkspaceTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString initFolder() const { return programPath(QStringLiteral("Init")); }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

} // namespace

// newData loads the template for the band index and names the data new.dat. It marks the data
// modified, yet dataDiffers reports no difference right after loading.
TEST_F(WorkspaceTest, NewDataLoadsTheTemplateOfTheBand) {
    Workspace w;
    w.identity.setBandIndex(2);
    // templatePath only joins the folder with a name built from the band index, band 2 giving
    // VM517_2.dat. The folder need not exist.
    EXPECT_EQ(w.templatePath(QStringLiteral("/x/Init")), QStringLiteral("/x/Init/VM517_2.dat"));
    ASSERT_TRUE(w.newData(initFolder()).ok());
    EXPECT_EQ(w.identity.bandText, QStringLiteral("400 - 480 MHz"));
    EXPECT_EQ(trimAtNul(w.curData.vfo.rxFreq.view()), QByteArray("440.00000"));
    EXPECT_EQ(w.curFileName, QStringLiteral("new.dat"));
    EXPECT_TRUE(w.dataModified);
    EXPECT_FALSE(w.dataDiffers());
}

// Band 0's template is missing here, and the only file in the folder is band 3's. The channel
// count, band code and VFO receive frequency come out as band 0's, not as the file's.
TEST_F(WorkspaceTest, WithoutTheBandsTemplateTheFallbackIsResetToTheBand) {
    QDir().mkpath(path("Init"));
    RadioData fallback = test::RichData();
    fallback.model.bandCode = 3;
    ASSERT_TRUE(writeDataFile(path("Init/VM517_3.dat"), fallback).ok());
    Workspace w;
    w.identity.setBandIndex(0);
    ASSERT_TRUE(w.newData(path("Init")).ok());
    EXPECT_EQ(w.identity.bandText, QStringLiteral("136 - 174 MHz"));
    EXPECT_EQ(w.curData.channelCount, 0);
    EXPECT_EQ(w.curData.model.bandCode, 0);
    EXPECT_EQ(trimAtNul(w.curData.vfo.rxFreq.view()), QByteArray("155.00000"));
    // Fields the reset does not touch, such as message1, keep the file's values.
    EXPECT_EQ(trimAtNul(w.curData.messages.message1.view()),
              QByteArray("Hello")); // the rest is the template's
}

// Without the folder, newData reports FileError and leaves curData at its built-in defaults.
TEST_F(WorkspaceTest, WithoutAnyTemplateTheDefaultsStay) {
    Workspace w;
    w.identity.setBandIndex(0);
    EXPECT_EQ(w.newData(path("NoInit")).status, FileResult::Status::FileError);
    EXPECT_EQ(w.curData.vfo.rxFreq.bytes(), QByteArray("155.00000"));
    EXPECT_EQ(w.curData.options.voxDelay, 30);
    EXPECT_EQ(w.curData.keys.pf1ShortKey, 4);
}

// A template one byte longer than kDataFileSize is refused as VersionError, and curData keeps its
// default startup text.
TEST_F(WorkspaceTest, ATemplateOfTheWrongLengthIsRefused) {
    QDir().mkpath(path("Init"));
    QFile f(path("Init/VM517_3.dat"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(kDataFileSize + 1, '\0'));
    f.close();
    Workspace w;
    EXPECT_EQ(w.newData(path("Init")).status, FileResult::Status::VersionError);
    EXPECT_EQ(w.curData.options.startupText.bytes(), QByteArray("Hello "));
}

// openDataFile takes band and model code from the file, trimming " VM51" to "VM51". saveDataFile
// writes the current identity back, here band 3 and the code padded as "VM51 ", and the workspace
// takes the new file name.
TEST_F(WorkspaceTest, OpenTakesBandAndModelFromTheFileAndSaveWritesThemBack) {
    RadioData d = test::RichData();
    d.model.modelCodeText.assign(" VM51");
    d.model.bandCode = 1;
    ASSERT_TRUE(writeDataFile(path("in.dat"), d).ok());
    Workspace w;
    ASSERT_TRUE(w.openDataFile(path("in.dat")).ok());
    EXPECT_EQ(w.identity.bandText, QStringLiteral("200 - 260 MHz"));
    EXPECT_EQ(w.identity.bandLowMHz, 200);
    EXPECT_EQ(w.identity.modelCode, QStringLiteral("VM51"));
    EXPECT_FALSE(w.dataModified);
    // caption puts the model and band text, then the given label with the bare file name, in
    // brackets after the program name.
    EXPECT_EQ(w.caption(QStringLiteral("File Name")),
              QStringLiteral("ZEL_K7M[ZEL-K7M:200 - 260 MHz][File Name:in.dat]"));

    w.identity.setBandIndex(3);
    ASSERT_TRUE(w.saveDataFile(path("out.dat")).ok());
    RadioData back;
    ASSERT_TRUE(readDataFile(path("out.dat"), back).ok());
    EXPECT_EQ(back.model.bandCode, 3);
    EXPECT_EQ(back.model.modelCodeText.bytes(), QByteArray("VM51 "));
    EXPECT_EQ(w.curFileName, path("out.dat"));
}

// Neither a file one byte short of kDataFileSize nor a missing file changes curData or the file
// name.
TEST_F(WorkspaceTest, AFailedOpenKeepsTheWorkingData) {
    Workspace w;
    w.newData(initFolder());
    const RadioData before = w.curData;
    QFile f(path("short.dat"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(kDataFileSize - 1, '\x55'));
    f.close();
    EXPECT_EQ(w.openDataFile(path("short.dat")).status, FileResult::Status::VersionError);
    EXPECT_EQ(w.openDataFile(path("missing.dat")).status, FileResult::Status::FileError);
    EXPECT_EQ(w.curData, before);
    EXPECT_EQ(w.curFileName, QStringLiteral("new.dat"));
}

// dataDiffers compares meaning, not bytes. Channels past channelCount, the order of the counted
// channels, and NULs after text do not count. A field in any section, the count, the band code and
// testData each do.
TEST_F(WorkspaceTest, DataDiffersComparesMeaningNotBytes) {
    Workspace w;
    w.curData = test::RichData();
    w.curData.channelCount = 3;
    w.fileData = w.curData;
    EXPECT_FALSE(w.dataDiffers());

    w.curData.channels[100].rxTone = 5; // past the count
    std::swap(w.curData.channels[0], w.curData.channels[2]);
    // Rewriting the name as its text plus one NUL changes the bytes but not the text up to the
    // first NUL.
    w.curData.channels[0].chName.assign(trimAtNul(w.curData.channels[0].chName.view()) + '\0');
    w.curData.messages.message1.assign(QByteArray("Hello\0", 6));
    EXPECT_FALSE(w.dataDiffers());

    const std::vector<void (*)(Workspace&)> changes = {
        [](Workspace& x) { x.curData.channels[1].txPower ^= 1; },
        [](Workspace& x) { x.curData.channelCount = 2; },
        [](Workspace& x) { x.curData.vfo.rxFreq.assign("146.00000"); },
        [](Workspace& x) { x.curData.options.beep ^= 1; },
        [](Workspace& x) { x.curData.keys.pf2Key ^= 1; },
        [](Workspace& x) { x.curData.dtmf.autodial[3].code.assign("999"); },
        [](Workspace& x) { x.curData.messages.message2.assign("Other"); },
        [](Workspace& x) { x.curData.fm.fmPreset[5].assign("99.00"); },
        [](Workspace& x) { x.curData.scan.txDwellTime = 50; },
        [](Workspace& x) { x.curData.model.bandCode = 1; },
        [](Workspace& x) { x.testData[15] = 1; },
    };
    // Each change goes into a fresh copy of w, so no change can hide behind another; the index in
    // the message names the failing one.
    for (size_t i = 0; i < changes.size(); ++i) {
        Workspace copy = w;
        changes[i](copy);
        EXPECT_TRUE(copy.dataDiffers()) << "change " << i;
    }
}

// In test mode, saving radio.dat also writes radio.ted beside it, and opening radio.dat reads that
// file back. companionTedPath gives an empty string for a name such as a.d.
TEST_F(WorkspaceTest, TestDataTravelsInACompanionFile) {
    Workspace w;
    w.testModeOn = true;
    w.newData(initFolder());
    // Sixteen values fill TestBytes; the last, 255, is the largest a byte holds.
    w.testData = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 255};
    ASSERT_TRUE(w.saveDataFile(path("radio.dat")).ok());
    EXPECT_TRUE(QFile::exists(path("radio.ted")));
    EXPECT_EQ(w.tedFileName, path("radio.ted"));

    Workspace other;
    other.testModeOn = true;
    ASSERT_TRUE(other.openDataFile(path("radio.dat")).ok());
    EXPECT_EQ(other.testData, w.testData);

    QFile longer(path("long.ted"));
    ASSERT_TRUE(longer.open(QIODevice::WriteOnly));
    longer.write(QByteArray(20, '\x07'));
    longer.close();
    // A 20-byte file is accepted, and index 15, the last of the 16, comes out as 7.
    TestBytes bytes{};
    ASSERT_TRUE(loadTed(path("long.ted"), bytes));
    EXPECT_EQ(bytes[15], 7);
    EXPECT_EQ(companionTedPath(QStringLiteral("a.d")), QString());
}

// Any file content: loading, both passes and saving never fail, and the
// records-to-image pass writes nothing outside the places the map gives.
TEST_F(WorkspaceTest, ArbitraryFilesNeverReachTheImageOutsideTheMap) {
    // allowed marks each image address the records-to-image pass may write; any nonzero byte
    // elsewhere fails the test.
    std::vector<bool> allowed(RadioImage::kSize, false);
    auto allow = [&](int from, int to) {
        for (int a = from; a <= to; ++a)
            allowed[a] = true;
    };
    for (int n = 1; n <= 128; ++n) {
        // Each channel n owns 14 bytes at its slot, 16 bytes 0x1000 above the slot and 6 name
        // bytes, all inclusive ranges.
        allow(slotAddress(n), slotAddress(n) + 13);
        allow(slotAddress(n) + 0x1000, slotAddress(n) + 0x100F);
        allow(nameAddress(n), nameAddress(n) + 5);
    }
    // These are the fixed ranges of the other settings, each inclusive at both ends, since allow
    // loops from from to to.
    allow(0x0890, 0x08CF), allow(0x08D0, 0x08D2), allow(0x09B0, 0x09DC), allow(0x09E0, 0x09ED);
    allow(0x0A10, 0x0A4F), allow(0x0A51, 0x0A56), allow(0x0A60, 0x0A62), allow(0x0A64, 0x0BAF);
    allow(0x0F30, 0x0F35), allow(0x0F40, 0x0F45);

    // Seeded data repeats from run to run, so the seed in a failure message replays that case.
    for (quint32 seed = 1; seed <= 200; ++seed) {
        RadioData d = test::ArbitraryData(seed);
        Workspace w;
        w.curData = d;
        RadioImage image;
        encodeImage(w.curData, w.identity, image);
        for (int a = 0; a < RadioImage::kSize; ++a)
            if (!allowed[a] && image.u8(a) != 0)
                FAIL() << "seed " << seed << " wrote 0x" << std::hex << a;
        // Decoding whatever the encode produced must keep channelCount at most 128, and the result
        // must still save.
        decodeImage(image, w.curData);
        EXPECT_LE(w.curData.channelCount, 128);
        ASSERT_TRUE(w.saveDataFile(path("fuzz.dat")).ok());
    }
}

// A missing Habit.ini gives five zeros and is created empty. Ten bytes ending in two 0xFF bytes
// turn on channelDisplayOffset. A missing BatchFun.ini gives defaultBatchFunctions and is then
// written with the bytes shown.
TEST(SettingsFiles, HabitsAndBatchChoicesKeepTheirDefaultsOrTheFile) {
    QTemporaryDir dir;
    const QString habit = dir.filePath(QStringLiteral("Habit.ini"));
    EXPECT_EQ(loadHabits(habit), (std::array<qint16, 5>{}));
    EXPECT_TRUE(QFile::exists(habit)); // a missing file is left behind empty
    QFile f(habit);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8, '\0') + QByteArray("\xFF\xFF", 2));
    f.close();
    AppState state;
    state.habitFlags = loadHabits(habit);
    EXPECT_TRUE(state.channelDisplayOffset());

    const QString batch = dir.filePath(QStringLiteral("BatchFun.ini"));
    EXPECT_EQ(loadBatchFunctions(batch), defaultBatchFunctions());
    QFile created(batch);
    ASSERT_TRUE(created.open(QIODevice::ReadOnly));
    EXPECT_EQ(created.readAll(), QByteArray::fromHex("010101010101000101010000000001000101010000"));
}
