// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and reading files as the system has them: special files, links of
// other users, FIFOs, names that are not UTF-8.
#include "support/file_helpers.h"
#include "support/printers.h"

#include "files/data_file.h"
#include "files/file_io.h"
#include "model/radio_data.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

using namespace zelk7m;

namespace {

// A uid given away in the root-only cases. The test user is assumed not to have it.
constexpr uid_t OtherUser = 12345;

// Paths go to system calls as the bytes encodeFileName makes, so names that are not UTF-8 reach
// the right file.
QByteArray raw(const QString& path) {
    return encodeFileName(path);
}

// lstat examines a link itself. If nothing is there, st stays zeroed and st_mode 0 marks a missing
// path.
struct stat lstatOf(const QString& path) {
    struct stat st {};
    ::lstat(raw(path).constData(), &st);
    return st;
}

// Hidden and system entries are included, so FIFOs, links and leftover temporary files are seen.
QStringList everythingIn(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A target a save meets, made in `dir`; `path` is what the save is given.
struct TargetCase {
    const char* name;
    // Cases needing root are skipped for other users.
    bool needsRoot; // to give a file or a link to another user
    // Makes the target in the folder and sets path. A false return turns the case into a skip.
    bool (*make)(const QString& dir, QString& path);
    // Whether the save must succeed and write the bytes.
    bool replaced;
    const char* why; // part of the refusal
};

void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << c.name;
}

bool makeFifo(const QString& dir, QString& path) {
    path = dir + QStringLiteral("/fifo");
    return ::mkfifo(raw(path).constData(), 0644) == 0;
}
// mknod of a device usually needs privilege; without it the case is skipped.
bool makeDevice(const QString& dir, QString& path) { // the node of /dev/full
    path = dir + QStringLiteral("/full");
    return ::mknod(raw(path).constData(), S_IFCHR | 0666, makedev(1, 7)) == 0;
}
bool makeFolder(const QString& dir, QString& path) {
    path = dir + QStringLiteral("/folder");
    return QDir(dir).mkdir(QStringLiteral("folder")) &&
           test::WriteWholeFile(path + QStringLiteral("/inside"), "x");
}
bool makeTarget(const QString& dir) {
    return test::WriteWholeFile(dir + QStringLiteral("/target"), "previous");
}
bool linkTo(const QString& target, const QString& dir, QString& path) {
    path = dir + QStringLiteral("/link");
    return ::symlink(raw(target).constData(), raw(path).constData()) == 0;
}
// lchown changes the owner of the link, not of its target.
bool makeOthersLink(const QString& dir, QString& path) { // planted in a shared folder
    return makeTarget(dir) && linkTo(dir + QStringLiteral("/target"), dir, path) &&
           ::lchown(raw(path).constData(), OtherUser, OtherUser) == 0;
}
bool makeLinkToOthersFile(const QString& dir, QString& path) {
    // chown follows the link path, so here the target file is given away.
    return makeTarget(dir) &&
           ::chown(raw(dir + QStringLiteral("/target")).constData(), OtherUser, OtherUser) == 0 &&
           linkTo(dir + QStringLiteral("/target"), dir, path);
}
// The target is never made.
bool makeDanglingLink(const QString& dir, QString& path) {
    return linkTo(dir + QStringLiteral("/target"), dir, path);
}
bool makeLinkToFifo(const QString& dir, QString& path) {
    QString fifo;
    return makeFifo(dir, fifo) && linkTo(fifo, dir, path);
}
bool makeOwnLink(const QString& dir, QString& path) {
    return makeTarget(dir) && linkTo(dir + QStringLiteral("/target"), dir, path);
}
bool makeRegular(const QString& dir, QString& path) {
    path = dir + QStringLiteral("/target");
    // A mode other than the default lets the test check that replacing the file keeps 0640.
    return makeTarget(dir) && ::chmod(raw(path).constData(), 0640) == 0;
}
bool makeNothing(const QString& dir, QString& path) {
    // Nothing exists at this path, so the save creates a new file.
    path = dir + QStringLiteral("/new.dat");
    return true;
}
bool makeMissingFolder(const QString& dir, QString& path) {
    path = dir + QStringLiteral("/no/such/folder/x.dat");
    return true;
}

class SaveTargets : public ::testing::TestWithParam<TargetCase> {};

} // namespace

// A replaced target holds the new bytes, keeps its file type (a link stays a link), keeps its mode
// if it was a regular file, and adds no entry to the folder. A refused one names its reason in
// detail and leaves the folder, the path and any target exactly as before.
TEST_P(SaveTargets, OnlyRegularFilesAndTheUsersOwnLinksAreReplaced) {
    const TargetCase c = GetParam();
    if (c.needsRoot && ::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    QTemporaryDir dir;
    QString path;
    if (!c.make(dir.path(), path)) GTEST_SKIP() << "cannot make " << c.name << " here";
    const QStringList before = everythingIn(dir.path());
    const struct stat was = lstatOf(path);
    const QByteArray bytes(64, 'N');

    const FileResult result = writeFileAtomically(path, bytes);

    EXPECT_EQ(result.ok(), c.replaced) << c.name << ": " << result.message().toStdString();
    const QStringList after = everythingIn(dir.path());
    if (c.replaced) {
        // Through a link the link's target is replaced and the link stays.
        EXPECT_EQ(test::ReadWholeFile(path), bytes);
        if (was.st_mode != 0) {
            EXPECT_EQ(lstatOf(path).st_mode & S_IFMT, was.st_mode & S_IFMT);
        }
        if (S_ISREG(was.st_mode)) {
            EXPECT_EQ(lstatOf(path).st_mode & 07777, 0640u);
        }
        // For the new file the folder starts empty and ends with that one file.
        EXPECT_TRUE(after == before || before.isEmpty()) << after.join(u' ').toStdString();
    } else {
        EXPECT_TRUE(result.detail.contains(QLatin1String(c.why))) << result.detail.toStdString();
        EXPECT_EQ(after, before) << "left behind: " << after.join(u' ').toStdString();
        // The refused path keeps its file type and permissions.
        EXPECT_EQ(lstatOf(path).st_mode, was.st_mode);
        const QString target = dir.filePath(QStringLiteral("target"));
        if (QFile::exists(target)) {
            EXPECT_EQ(test::ReadWholeFile(target), QByteArray("previous"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveTargets,
    ::testing::Values(
        TargetCase{"FIFO", false, makeFifo, false, "a FIFO, not a regular file"},
        TargetCase{"device", false, makeDevice, false, "a character device, not a regular file"},
        TargetCase{"folder", false, makeFolder, false, "a folder, not a regular file"},
        TargetCase{"link of another user", true, makeOthersLink, false,
                   "a symbolic link of another user"},
        TargetCase{"link to another user's file", true, makeLinkToOthersFile, false,
                   "a symbolic link to a file of another user"},
        TargetCase{"dangling link", false, makeDanglingLink, false,
                   "a symbolic link to a missing file"},
        TargetCase{"link to a FIFO", false, makeLinkToFifo, false, "a symbolic link to a FIFO"},
        TargetCase{"missing folder", false, makeMissingFolder, false, "does not exist"},
        TargetCase{"own link", false, makeOwnLink, true, ""},
        TargetCase{"regular file", false, makeRegular, true, ""},
        TargetCase{"new file", false, makeNothing, true, ""}),
    [](const auto& param) {
        // gtest names allow only letters, digits and underscores, so spaces become "_" and the
        // apostrophe goes.
        QString name = QString::fromLatin1(param.param.name);
        name.replace(QLatin1Char(' '), QLatin1Char('_')).remove(QLatin1Char('\''));
        return name.toStdString();
    });

// writeFilesTogether puts every file in place only after all are written. failed tells which file
// stopped it.
TEST(FileIo, FilesWrittenTogetherAreAllReplacedOrNone) {
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("radio.img"));
    const QString data = dir.filePath(QStringLiteral("radio.dat"));
    ASSERT_TRUE(test::WriteWholeFile(image, "old image"));
    ASSERT_TRUE(test::WriteWholeFile(data, "old data"));

    // The second file fails while being written (a size limit, as a full
    // disk would): the first, already written, is not put in place.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // The 7168-byte image fits under 8192, while the 11185-byte data file does not, so the failure
    // comes at index 1.
    small.rlim_cur = 8192;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int failed = -1;
    FileResult r = writeFilesTogether(
        {{image, QByteArray(7168, 'I')}, {data, QByteArray(11185, 'D')}}, &failed);
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(failed, 1);
    // "File too large" is the system's text for EFBIG, so the OS error reaches the detail.
    EXPECT_TRUE(r.detail.contains(QLatin1String("File too large"))) << r.detail.toStdString();
    EXPECT_EQ(test::ReadWholeFile(image), QByteArray("old image"));
    EXPECT_EQ(test::ReadWholeFile(data), QByteArray("old data"));
    // The two old files are the only entries, so the already-written temporary of the first file
    // was removed.
    EXPECT_EQ(everythingIn(dir.path()).size(), 2)
        << everythingIn(dir.path()).join(u' ').toStdString();

    // A target in a missing folder stops both before anything is written.
    r = writeFilesTogether({{data, "new data"}, {dir.filePath(QStringLiteral("no/x.img")), "x"}},
                           &failed);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(test::ReadWholeFile(data), QByteArray("old data"));

    r = writeFilesTogether({{image, "new image"}, {data, "new data"}}, &failed);
    ASSERT_TRUE(r.ok()) << r.detail.toStdString();
    EXPECT_EQ(test::ReadWholeFile(image), QByteArray("new image"));
    EXPECT_EQ(test::ReadWholeFile(data), QByteArray("new data"));
    EXPECT_EQ(everythingIn(dir.path()).size(), 2)
        << everythingIn(dir.path()).join(u' ').toStdString();
}

TEST(FileIo, AFifoIsReadToItsEndAndOneWithoutAWriterDoesNotHang) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("in"));
    ASSERT_EQ(::mkfifo(raw(fifo).constData(), 0600), 0);
    QByteArray bytes;
    qint64 size = -1;
    // Nobody writes: the read gives up instead of waiting for ever.
    FileResult r = readFileBytes(fifo, 100, bytes, size, 200);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.detail.contains(QLatin1String("nothing was written"))) << r.detail.toStdString();

    // A writer that opens the FIFO after the reader did, and writes in parts.
    const QByteArray sent = QByteArray(30000, 'a') + QByteArray(5000, 'b');
    // Opening a FIFO for writing blocks until a reader opens it, so this thread meets the read
    // below. The flush between the two parts means the reader must read on to end of file, not
    // stop after the first chunk.
    std::thread writer([&] {
        QFile out(fifo);
        if (!out.open(QIODevice::WriteOnly)) return;
        out.write(sent.first(30000));
        out.flush();
        out.write(sent.sliced(30000));
    });
    // The 1 << 20 byte cap is well above the 35000 sent, so nothing is cut.
    r = readFileBytes(fifo, 1 << 20, bytes, size);
    writer.join();
    ASSERT_TRUE(r.ok()) << r.detail.toStdString();
    EXPECT_EQ(bytes, sent);
    EXPECT_EQ(size, sent.size());

    // Folders and devices are not data.
    EXPECT_FALSE(readFileBytes(dir.path(), 100, bytes, size).ok());
    // A character device is refused by type instead of read for ever.
    r = readFileBytes(QStringLiteral("/dev/zero"), 100, bytes, size);
    EXPECT_TRUE(r.detail.contains(QLatin1String("a character device"))) << r.detail.toStdString();
}

TEST(FileIo, ADataFileReadFromAFifoOpensAndAShortOneSaysBothSizes) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("in.dat"));
    ASSERT_EQ(::mkfifo(raw(fifo).constData(), 0600), 0);
    // kDataFileSize must open. 100 bytes must name both sizes in the message.
    for (const int length : {kDataFileSize, 100}) {
        // A new writer each pass. It stays blocked in open until readDataFile opens the FIFO.
        std::thread writer([&] {
            QFile out(fifo);
            if (out.open(QIODevice::WriteOnly)) out.write(QByteArray(length, '\0'));
        });
        RadioData d;
        const FileResult r = readDataFile(fifo, d);
        writer.join();
        if (length == kDataFileSize) {
            EXPECT_TRUE(r.ok()) << r.message().toStdString();
        } else {
            EXPECT_EQ(r.message(),
                      QStringLiteral("file version error. (expected 11185 bytes, found 100)"));
        }
    }
}

// decodeFileName and encodeFileName must round-trip any bytes, valid UTF-8 or not.
TEST(FileIo, NamesThatAreNotUtf8ComeBackByteForByte) {
    const QByteArray names[] = {
        QByteArray("plain.dat"),
        QByteArray("\xFF.dat"),                     // a lone byte
        QByteArray("caf\xE9.dat"),                  // Latin-1
        QByteArray("\xD6\xD0\xCE\xC4.dat"),         // GBK
        QByteArray("\xE4\xB8\xAD\xE6\x96\x87.dat"), // UTF-8
        QByteArray("\xED\xB3\xBF"),                 // an encoded surrogate
        QByteArray("\xF0\x9F\x93\xBB\xC3"),         // a whole and a cut sequence
    };
    for (const QByteArray& name : names)
        EXPECT_EQ(encodeFileName(decodeFileName(name)), name) << name.toHex().toStdString();
    // Valid UTF-8 decodes to the real characters, not only to a round-trippable form.
    EXPECT_EQ(decodeFileName("\xE4\xB8\xAD\xE6\x96\x87"), QStringLiteral("中文"));

    QTemporaryDir dir;
    // A path whose name holds the byte 0xFF. Writing and reading through the QString must reach
    // that exact on-disk name.
    const QString path = decodeFileName(encodeFileName(dir.path()) + "/x\xFFy.dat");
    ASSERT_TRUE(writeFileAtomically(path, "bytes").ok());
    struct stat st {};
    EXPECT_EQ(::stat((encodeFileName(dir.path()) + "/x\xFFy.dat").constData(), &st), 0);
    QByteArray bytes;
    qint64 size = 0;
    EXPECT_TRUE(readFileBytes(path, 100, bytes, size).ok());
    EXPECT_EQ(bytes, QByteArray("bytes"));
    ::unlink(encodeFileName(path).constData()); // QTemporaryDir cannot name it
}

// A save killed part way leaves its temporary file; the next save into the
// folder removes it, and only it: a file merely named like one, one of
// another user, a FIFO or link of that name, a second name of a file, and
// the fresh file of a save still running elsewhere all stay.
TEST(FileIo, ASaveRemovesTheTemporaryFilesOfKilledSavesOnly) {
    QTemporaryDir dir;
    const auto at = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    // AT_SYMLINK_NOFOLLOW ages the entry itself, not what a final link points to.
    const auto age = [&](const char* name) { // last written an hour ago
        const timespec old{::time(nullptr) - 3600, 0};
        const timespec times[2] = {old, old};
        return ::utimensat(AT_FDCWD, raw(at(name)).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
    };
    // A file as a killed save leaves it: regular, with content, and an hour old.
    const auto leftover = [&](const char* name) {
        return test::WriteWholeFile(at(name), "cut") && age(name);
    };
    // Each entry is made in the folder. removed says whether the next save deletes it.
    struct Entry {
        const char* name;
        bool (*make)(const std::function<bool(const char*)>& cutFile, const char* name,
                     const QString& path);
        bool removed;
    };
    using Maker = bool (*)(const std::function<bool(const char*)>&, const char*, const QString&);
    // A real leftover, removed when the name matches.
    const Maker killedSave = [](const auto& cutFile, const char* name, const QString&) {
        return cutFile(name);
    };
    // Written just now, so it could be a save still running, and it stays.
    const Maker fresh = [](const auto&, const char*, const QString& path) {
        return test::WriteWholeFile(path, "being written");
    };
    const Maker fifo = [](const auto&, const char*, const QString& path) {
        return ::mkfifo(raw(path).constData(), 0600) == 0;
    };
    const Maker link = [](const auto&, const char*, const QString& path) {
        // Points at club.dat, which the save creates.
        return ::symlink("club.dat", raw(path).constData()) == 0;
    };
    // A second hard name gives the file a link count of 2, so it is kept.
    const Maker secondName = [](const auto& cutFile, const char* name, const QString& path) {
        return cutFile(name) &&
               ::link(raw(path).constData(), (raw(path) + "-first").constData()) == 0;
    };
    // Only root can give a file away. Otherwise this maker returns false, and only this one may.
    const Maker others = [](const auto& cutFile, const char* name, const QString& path) {
        return ::geteuid() == 0 && cutFile(name) &&
               ::chown(raw(path).constData(), OtherUser, OtherUser) == 0;
    };
    // Removed only when the name is something, then ".zelk7m-", then exactly six lowercase letters
    // or digits: uppercase, five or seven characters, no part before the dot, or no marker all
    // stay. The leftover may belong to any file, as "notes.txt..." shows.
    const Entry entries[] = {
        {"club.dat.zelk7m-k3j9x0", killedSave, true},
        {"notes.txt.zelk7m-000000", killedSave, true},
        {"club.dat.zelk7m-fresh1", fresh, false},
        {"data.sqlite", killedSave, false},
        {"club.dat.k3j9x0", killedSave, false},
        {"club.dat.zelk7m-K3J9X0", killedSave, false},
        {"club.dat.zelk7m-k3j9x", killedSave, false},
        {"club.dat.zelk7m-k3j9x01", killedSave, false},
        {".zelk7m-k3j9x0", killedSave, false},
        {"pipe.zelk7m-fifo00", fifo, false},
        {"link.zelk7m-link00", link, false},
        {"hard.zelk7m-hard00", secondName, false},
        {"root.zelk7m-other0", others, false},
    };
    QStringList expected;
    for (const Entry& e : entries) {
        // Entries that could not be made are left out of the expected listing.
        if (!e.make(leftover, e.name, at(e.name))) {
            EXPECT_TRUE(e.make == others) << "cannot make " << e.name;
            continue;
        }
        if (!e.removed) expected << QString::fromLatin1(e.name);
    }
    // The second hard name and the saved file itself are also in the folder afterwards.
    expected << QStringLiteral("hard.zelk7m-hard00-first") << QStringLiteral("club.dat");
    expected.sort();

    // The save into the folder is what clears the leftovers.
    ASSERT_TRUE(writeFileAtomically(at("club.dat"), "saved").ok());
    QStringList left = everythingIn(dir.path());
    left.sort();
    EXPECT_EQ(left, expected);
}
