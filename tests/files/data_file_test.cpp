// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/file_helpers.h"
#include "support/printers.h"
#include "support/rich_data.h"

#include "files/data_file.h"
#include "model/radio_data.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace zelk7m;

namespace {} // namespace

namespace {
struct OffsetCase {
    // Label used in failure output.
    const char* field;
    // Sets one field on a default RadioData.
    void (*set)(RadioData&);
    // Byte offset in the serialized file where the field's bytes must start.
    int offset;
    QByteArray bytes;
};

void PrintTo(const OffsetCase& c, std::ostream* os) {
    *os << c.field << " at " << c.offset;
}

class FileLayout : public ::testing::TestWithParam<OffsetCase> {};
} // namespace

// Only the bytes at the field's offset are compared. The file size is fixed at kDataFileSize
// whatever the content.
TEST_P(FileLayout, FieldLandsAtItsOffset) {
    const OffsetCase c = GetParam();
    RadioData d;
    c.set(d);
    const QByteArray file = serializeRadioData(d);
    ASSERT_EQ(file.size(), kDataFileSize);
    EXPECT_EQ(file.mid(c.offset, c.bytes.size()), c.bytes) << c.field;
}

// Numbers are little-endian (0x0102 is written "\x02\x01") and text is space padded ("145.5" fills
// a 9-byte field). Channel entries start at 80, 78 bytes each, so 128 entries end at 80 + 78*128 =
// 10064, where ModelCodeText begins. Its 5 bytes put BandCode at 10069. Fleet entries are 8 bytes
// with the id 4 bytes in. FM presets are 6 bytes (19*6 = 114). FmScanFreq at 11179 plus 6 ends at
// 11185, the file size.
INSTANTIATE_TEST_SUITE_P(
    Record, FileLayout,
    ::testing::Values(
        OffsetCase{"VFO RxFreq", [](RadioData& d) { d.vfo.rxFreq.assign("145.5"); }, 4,
                   "145.5    "},
        OffsetCase{"ChannelCount", [](RadioData& d) { d.channelCount = 0x0102; }, 78, "\x02\x01"},
        OffsetCase{"entry 2 ChNo", [](RadioData& d) { d.channels[1].chNo = 7; }, 80 + 78,
                   QByteArray("\x07\0", 2)},
        OffsetCase{"entry 128 ChTextMaxLen", [](RadioData& d) { d.channels[127].chTextMaxLen = 3; },
                   80 + 78 * 127 + 76, QByteArray("\x03\0", 2)},
        OffsetCase{"entry 1 ChName", [](RadioData& d) { d.channels[0].chName.assign("NAME"); },
                   80 + 32, "NAME  "},
        OffsetCase{"ModelCodeText", [](RadioData& d) { d.model.modelCodeText.assign("VM517"); },
                   10064, "VM517"},
        OffsetCase{"BandCode", [](RadioData& d) { d.model.bandCode = 2; }, 10069,
                   QByteArray("\x02\0", 2)},
        OffsetCase{"RxStep", [](RadioData& d) { d.options.rxStep = 8; }, 10071,
                   QByteArray("\x08\0", 2)},
        OffsetCase{"StartupText", [](RadioData& d) { d.options.startupText.assign("Hi"); }, 10139,
                   "Hi    "},
        OffsetCase{"Pf1LongKey", [](RadioData& d) { d.keys.pf1LongKey = 3; }, 10145,
                   QByteArray("\x03\0", 2)},
        OffsetCase{"ScanPriority", [](RadioData& d) { d.scan.scanPriority = 2; }, 10151,
                   QByteArray("\x02\0", 2)},
        OffsetCase{"DtmfSpeed", [](RadioData& d) { d.dtmf.dtmfSpeed = 9; }, 10165,
                   QByteArray("\x09\0", 2)},
        OffsetCase{"BotCode", [](RadioData& d) { d.dtmf.bot.code.assign("12EF"); }, 10191, "12EF"},
        OffsetCase{"Autodial 16", [](RadioData& d) { d.dtmf.autodial[15].length = 5; },
                   10261 + 18 * 15, QByteArray("\x05\0", 2)},
        OffsetCase{"OwnFleet", [](RadioData& d) { d.fleetSync.ownFleet = 0x0304; }, 10549,
                   "\x04\x03"},
        OffsetCase{"MessageModeTimer",
                   [](RadioData& d) { d.fleetSync.messageModeTimer = 0x01020304; }, 10561,
                   "\x04\x03\x02\x01"},
        OffsetCase{"shared PttIdSideTone", [](RadioData& d) { d.fleetSync.spare = 9; }, 10565,
                   QByteArray("\x09\0", 2)},
        OffsetCase{"reserved i16", [](RadioData& d) { d.reserved.count = 6; }, 10567,
                   QByteArray("\x06\0", 2)},
        OffsetCase{"reserved entry 16",
                   [](RadioData& d) {
                       // Four bytes at 18 into a 22-byte reserved entry fill that entry to its
                       // end.
                       d.reserved.entries[15].extra = {1, 2, 3, 4};
                   },
                   10569 + 22 * 15 + 18, "\x01\x02\x03\x04"},
        OffsetCase{"Message2", [](RadioData& d) { d.messages.message2.assign("Line2"); }, 10953,
                   "Line2"},
        OffsetCase{"FleetListCount", [](RadioData& d) { d.fleetListCount = 8; }, 10985,
                   QByteArray("\x08\0", 2)},
        OffsetCase{"fleet entry 8 Id", [](RadioData& d) { d.fleetList[7].id = -1; }, 10987 + 56 + 4,
                   "\xFF\xFF\xFF\xFF"},
        OffsetCase{"FmPreset 20", [](RadioData& d) { d.fm.fmPreset[19].assign("99.10"); },
                   11051 + 114, "99.10 "},
        OffsetCase{"FmMode", [](RadioData& d) { d.fm.fmMode = 1; }, 11171, QByteArray("\x01\0", 2)},
        OffsetCase{"FmScanFreq", [](RadioData& d) { d.fm.fmScanFreq.assign("88.80"); }, 11179,
                   "88.80 "}));

// Random bytes go through readDataFile and writeDataFile unchanged, so every byte, including ones
// no field interprets, is held in RadioData and written back.
TEST(DataFile, ArbitraryContentSurvivesSaveAndOpenByteForByte) {
    QTemporaryDir dir;
    for (quint32 seed : {1u, 2u, 3u, 0xDEADBEEFu}) {
        const QByteArray original = test::ArbitraryBytes(kDataFileSize, seed);
        const QString path = dir.filePath(QStringLiteral("a.dat"));
        ASSERT_TRUE(test::WriteWholeFile(path, original));
        RadioData d;
        ASSERT_TRUE(readDataFile(path, d).ok());
        const QString copy = dir.filePath(QStringLiteral("b.dat"));
        ASSERT_TRUE(writeDataFile(copy, d).ok());
        EXPECT_EQ(test::ReadWholeFile(copy), original) << "seed " << seed;
    }
}

// Both fields come from the same two bytes at 10565. The bytes written there are spare's, so both
// read back 9 and the 5 is lost.
TEST(DataFile, PttIdSideToneSharesItsBytesWithTheFollowingField) {
    RadioData d;
    d.fleetSync.pttIdSideTone = 5;
    d.fleetSync.spare = 9;
    RadioData back;
    ASSERT_TRUE(deserializeRadioData(serializeRadioData(d), back));
    EXPECT_EQ(back.fleetSync.pttIdSideTone, 9);
    EXPECT_EQ(back.fleetSync.spare, 9);
}

namespace {
struct LengthCase {
    // Length of a file of random bytes. Content is never checked, only size.
    int length;
    // When true, the length must be exactly kDataFileSize; otherwise any longer file is read from
    // its start.
    bool exact;
    FileResult::Status status;
};

void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << c.length << " bytes" << (c.exact ? ", exact" : "");
}

class DataFileLength : public ::testing::TestWithParam<LengthCase> {};
} // namespace

// 11184 is one short and fails. Longer files pass unless exact is set.
TEST_P(DataFileLength, OnlyTheLengthIsChecked) {
    const LengthCase c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.dat"));
    ASSERT_TRUE(test::WriteWholeFile(path, test::ArbitraryBytes(c.length, 7)));
    RadioData d;
    // Sentinel: a failed read must leave the target unchanged.
    d.channelCount = 42;
    const FileResult result = readDataFile(path, d, c.exact);
    EXPECT_EQ(result.status, c.status);
    if (!result.ok()) {
        EXPECT_EQ(d.channelCount, 42); // untouched on failure
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, DataFileLength,
    ::testing::Values(LengthCase{0, false, FileResult::Status::VersionError},
                      LengthCase{1, false, FileResult::Status::VersionError},
                      LengthCase{11184, false, FileResult::Status::VersionError},
                      LengthCase{11185, false, FileResult::Status::Ok},
                      LengthCase{11186, false, FileResult::Status::Ok},
                      LengthCase{11185, true, FileResult::Status::Ok},
                      LengthCase{11186, true, FileResult::Status::VersionError},
                      LengthCase{100000, false, FileResult::Status::Ok}));

TEST(DataFile, MissingFilesAndFoldersAreFileErrors) {
    QTemporaryDir dir;
    RadioData d;
    EXPECT_EQ(readDataFile(dir.filePath(QStringLiteral("none.dat")), d).status,
              FileResult::Status::FileError);
    // A folder path is a file error, not a version error.
    EXPECT_EQ(readDataFile(dir.path(), d).status, FileResult::Status::FileError);
    // A missing parent folder makes the save fail instead of creating the folders.
    EXPECT_EQ(writeDataFile(dir.filePath(QStringLiteral("no/such/folder/x.dat")), d).status,
              FileResult::Status::FileError);
    EXPECT_EQ(FileResult::versionError().message(), QStringLiteral("file version error."));
}

TEST(DataFile, AFailedSaveLeavesThePreviousFileIntact) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.dat"));
    const QByteArray previous = test::ArbitraryBytes(kDataFileSize, 11);
    ASSERT_TRUE(test::WriteWholeFile(path, previous));
    // A file size limit makes the write fail part way, as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // 4096 bytes is well below the 11185-byte file, so the write stops part way.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const FileResult result = writeDataFile(path, test::RichData());
    // Restored before any check, so a failed expectation cannot leave the limit on later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(result.status, FileResult::Status::FileError);
    // The old content survives, and the folder listing shows no temporary file left.
    EXPECT_TRUE(test::ReadWholeFile(path) == previous);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.dat")});
}
