// SPDX-License-Identifier: GPL-3.0-or-later
// The backups of reads and writes: their names, the newest kept, what a
// listing shows and that a backup opens to the data it was made from.
#include "support/printers.h"
#include "support/rich_data.h"

#include "files/backups.h"
#include "files/data_file.h"
#include "files/workspace.h"
#include "model/image.h"
#include "model/text_codecs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

using namespace zelk7m;

namespace {

// A fixed time makes every backup name predictable. Its time part is written as
// year-month-day_hour-minute-second.
const QDateTime When(QDate(2026, 12, 13), QTime(10, 15, 30));

// Builds count names with the number zero-padded to two digits. Names(0, 60, ...) fills the
// seconds 00 to 59 of one minute.
QStringList Names(int first, int count, const char* pattern) {
    QStringList names;
    for (int i = first; i < first + count; ++i)
        names << QString::fromLatin1(pattern).arg(i, 2, 10, QLatin1Char('0'));
    return names;
}

struct FolderCase {
    const char* what;
    // Created empty; only their names matter to naming and pruning.
    QStringList before; // files in the folder before the backup
    // How many backups keepBackup leaves in the folder, the new one included.
    int keep;
    // Expected file name of the new .dat. Its .img has the same name with ".img".
    const char* made; // the new data file
    QStringList gone; // files the backup removed
};

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.what;
}

class BackupFolderState : public ::testing::TestWithParam<FolderCase> {};

// Expected folder contents are the files already there, minus those pruned, plus the new .dat and
// .img pair. removedPaths must report exactly the pruned files.
TEST_P(BackupFolderState, NamesTheBackupAndKeepsTheNewest) {
    const FolderCase c = GetParam();
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("backups"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& name : c.before) {
        QFile f(folder + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
    }
    Workspace w;
    w.curData = test::RichData();
    // Band 3 shows up as "_band3" in the made name.
    w.identity.setBandIndex(3);
    // RadioImage() is an empty image, yet an .img file is still expected next to the .dat.
    const BackupWritten kept = keepBackup(BackupKind::Read, w, RadioImage(), folder, When, c.keep);
    ASSERT_TRUE(kept.result.ok()) << c.what << ": " << kept.result.message().toStdString();
    EXPECT_EQ(QFileInfo(kept.path).fileName(), QString::fromLatin1(c.made)) << c.what;

    QStringList expected = c.before;
    for (const QString& name : c.gone)
        expected.removeAll(name);
    QString image = QString::fromLatin1(c.made);
    // The image name is derived by swapping the extension, matching how a pair shares one base
    // name.
    image.replace(QStringLiteral(".dat"), QStringLiteral(".img"));
    expected << QString::fromLatin1(c.made) << image;
    expected.sort();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), expected) << c.what;
    // removedPaths holds full paths; only file names are compared, sorted, so order does not
    // matter.
    QStringList removed;
    for (const QString& path : kept.removedPaths)
        removed << QFileInfo(path).fileName();
    removed.sort();
    QStringList gone = c.gone;
    gone.sort();
    EXPECT_EQ(removed, gone) << c.what;
}

// A write backup earlier than every other backup in its case, so pruning takes it first.
const QString Older = QStringLiteral("2026-12-12_09-00-00_write_VM517_band3");

// A read that shares a second with a write takes "_2", so the sequence counts every kind in that
// second. A lone .img is enough to claim its number, which is why the third case gets "_3". Files
// not matching the backup pattern are neither counted nor pruned, even with keep 1. With keep 2,
// three backups leave the oldest pair to go. 60+60+60+20 = 200 old backups plus the new one make
// 201, and the earliest goes.
INSTANTIATE_TEST_SUITE_P(
    Folders, BackupFolderState,
    ::testing::Values(FolderCase{"empty", {}, 200, "2026-12-13_10-15-30_read_VM517_band3.dat", {}},
                      FolderCase{"a write in the same second",
                                 {QStringLiteral("2026-12-13_10-15-30_write_VM517_band3.dat"),
                                  QStringLiteral("2026-12-13_10-15-30_write_VM517_band3.img")},
                                 200,
                                 "2026-12-13_10-15-30_read_VM517_band3_2.dat",
                                 {}},
                      FolderCase{"two in the same second, the first one's image alone left",
                                 {QStringLiteral("2026-12-13_10-15-30_read_VM517_band3.img"),
                                  QStringLiteral("2026-12-13_10-15-30_write_VM517_band3_2.dat")},
                                 200,
                                 "2026-12-13_10-15-30_read_VM517_band3_3.dat",
                                 {}},
                      FolderCase{"other files are no backups and stay",
                                 {QStringLiteral("notes.txt"), QStringLiteral("mine.dat"),
                                  QStringLiteral("2026-12-13_10-15-30_read_VM517_band3.dat.bak"),
                                  QStringLiteral("2026-12-13_10-15-30_copy_VM517_band3.dat")},
                                 1,
                                 "2026-12-13_10-15-30_read_VM517_band3.dat",
                                 {}},
                      FolderCase{"full: the oldest go with their images",
                                 {Older + QStringLiteral(".dat"), Older + QStringLiteral(".img"),
                                  QStringLiteral("2026-12-13_08-00-00_read_VM517_band3.dat"),
                                  QStringLiteral("2026-12-13_08-00-00_read_VM517_band3.img"),
                                  QStringLiteral("notes.txt")},
                                 2,
                                 "2026-12-13_10-15-30_read_VM517_band3.dat",
                                 {Older + QStringLiteral(".dat"), Older + QStringLiteral(".img")}},
                      FolderCase{"200 kept: the new one makes 201, the oldest goes",
                                 Names(0, 60, "2026-12-12_10-15-%1_read_VM517_band3.dat") +
                                     Names(0, 60, "2026-12-12_10-16-%1_read_VM517_band3.dat") +
                                     Names(0, 60, "2026-12-12_10-17-%1_read_VM517_band3.dat") +
                                     Names(0, 20, "2026-12-12_10-18-%1_read_VM517_band3.dat"),
                                 200,
                                 "2026-12-13_10-15-30_read_VM517_band3.dat",
                                 {QStringLiteral("2026-12-12_10-15-00_read_VM517_band3.dat")}}));

// The name tells the model and the band; a model code is kept to letters,
// digits and "-".
TEST(BackupNames, TellTheTimeKindModelAndBand) {
    // Band 0 is written as is.
    EXPECT_EQ(backupBaseName(When, BackupKind::Write, QStringLiteral("VM517"), 0),
              QStringLiteral("2026-12-13_10-15-30_write_VM517_band0"));
    // Only letters, digits and "-" survive, so "../x/y" becomes "xy".
    EXPECT_EQ(backupBaseName(When, BackupKind::Read, QStringLiteral("../x/y"), 2),
              QStringLiteral("2026-12-13_10-15-30_read_xy_band2"));
    // With no allowed character left, the model part falls back to "radio".
    EXPECT_EQ(backupBaseName(When, BackupKind::Read, QStringLiteral("/. \\"), 5),
              QStringLiteral("2026-12-13_10-15-30_read_radio_band5"));
}

// A backup that cannot be written says why and leaves nothing behind.
TEST(BackupFailures, AFolderThatCannotBeMadeIsReported) {
    // A regular file already sits at the folder path, so the folder cannot be made.
    QTemporaryDir dir;
    const QString blocked = dir.filePath(QStringLiteral("backups"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    Workspace w;
    // No keep count is passed, unlike the folder cases.
    const BackupWritten kept = keepBackup(BackupKind::Write, w, RadioImage(), blocked, When);
    EXPECT_FALSE(kept.result.ok());
    EXPECT_FALSE(kept.result.message().isEmpty());
    // On failure no path is given back.
    EXPECT_TRUE(kept.path.isEmpty());
}

// Listed newest first with what they hold; a backup opens to the data it was
// made from, with the model and band of the radio.
TEST(BackupListing, ShowsWhatEachHoldsAndOpensToTheSameData) {
    // Two backups in the same second plus a hand-made short file with a later time in its name.
    // The listing is sorted newest first.
    QTemporaryDir dir;
    Workspace w;
    w.curData = test::RichData();
    w.identity.setBandIndex(2);
    RadioImage image;
    // One known byte, so the image comparison below checks real content and not a default image.
    image.setU8(0x0100, 0x5A);
    ASSERT_TRUE(keepBackup(BackupKind::Read, w, image, dir.path(), When).result.ok());
    ASSERT_TRUE(keepBackup(BackupKind::Write, w, image, dir.path(), When).result.ok());
    QFile broken(dir.filePath(QStringLiteral("2026-12-14_00-00-00_read_VM517_band1.dat")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("short");
    broken.close();

    const QList<BackupInfo> list = listBackups(dir.path());
    ASSERT_EQ(list.size(), 3);
    // Too short to parse, yet still listed, with the band taken from its name.
    EXPECT_FALSE(list[0].readable);
    EXPECT_EQ(list[0].band, 1);
    EXPECT_EQ(list[1].kind, BackupKind::Write); // "_2": after the read of that second
    EXPECT_EQ(list[1].sequence, 2);
    EXPECT_EQ(list[2].kind, BackupKind::Read);
    EXPECT_EQ(list[2].when, When);
    EXPECT_EQ(list[2].band, 2);
    EXPECT_TRUE(list[2].readable);
    // The channel count is the data's used channels, not the channel table size.
    EXPECT_EQ(list[2].channelCount, w.curData.usedChannels());
    // firstNames keeps the first kListedNames non-empty channel names among the used channels, in
    // channel order, decoded with the ANSI codec.
    QStringList names;
    for (int i = 0; i < w.curData.usedChannels() && names.size() < kListedNames; ++i) {
        const QByteArray name = trimAtNul(w.curData.channels[size_t(i)].chName.view());
        if (!name.isEmpty()) names << AnsiCodec::toUnicode(name);
    }
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(list[2].firstNames, names);

    // Opening a backup goes through the same path as any data file.
    Workspace opened;
    ASSERT_TRUE(opened.openDataFile(list[2].path).ok());
    // The backup writes the model code and band into the data, so the model part is taken from
    // what was opened and everything else must be equal.
    RadioData expected = w.curData;
    expected.model = opened.curData.model;
    EXPECT_TRUE(opened.curData == expected);
    EXPECT_EQ(opened.curData.model.bandCode, 2);
    EXPECT_EQ(trimAtNul(opened.curData.model.modelCodeText.view()), QByteArray("VM517"));
    EXPECT_EQ(opened.identity.bandIndex(), 2);
    // The .img holds the exact bytes of the image passed to keepBackup.
    QFile img(list[2].imagePath);
    ASSERT_TRUE(img.open(QIODevice::ReadOnly));
    EXPECT_TRUE(img.readAll() == image.toByteArray());
}

// Only regular files are backups: a FIFO named like one would keep the
// listing waiting for a writer, a link could lead anywhere. Neither is opened
// nor listed. Pruning also takes away what a killed save left behind.
TEST(BackupListing, PassesOverWhatIsNoRegularFile) {
    // A FIFO and a symlink, both named like backups, sit next to one real backup. Only the real
    // one is listed.
    QTemporaryDir dir;
    Workspace w;
    w.curData = test::RichData();
    ASSERT_TRUE(keepBackup(BackupKind::Read, w, RadioImage(), dir.path(), When).result.ok());
    const QByteArray fifo =
        QFile::encodeName(dir.filePath(QStringLiteral("2026-12-14_00-00-00_read_VM517_band1.dat")));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    ASSERT_TRUE(
        QFile::link(dir.filePath(QStringLiteral("2026-12-13_10-15-30_read_VM517_band3.dat")),
                    dir.filePath(QStringLiteral("2026-12-15_00-00-00_read_VM517_band1.dat"))));
    const QList<BackupInfo> list = listBackups(dir.path());
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].when, When);

    // Named like the temporary file of a save: the target name, ".zelk7m-" and six lowercase
    // letters or digits.
    const QString cut =
        dir.filePath(QStringLiteral("2026-12-13_10-15-30_read_VM517_band3.img.zelk7m-q1w2e3"));
    QFile leftover(cut);
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    // Made an hour old; the file_io tests show that a recent leftover is kept.
    const timespec old{::time(nullptr) - 3600, 0};
    const timespec times[2] = {old, old};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(cut).constData(), times, 0), 0);
    // With 10 kept and one backup present no backup is pruned, yet the leftover still goes.
    pruneBackups(dir.path(), 10);
    EXPECT_FALSE(QFile::exists(cut));
    EXPECT_EQ(listBackups(dir.path()).size(), 1);
}

} // namespace
