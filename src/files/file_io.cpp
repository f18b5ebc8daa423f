// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_io.h"

#include <QRandomGenerator>

#include <deque>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#endif

namespace zelk7m {

// Puts both sizes into `detail`, so message() shows, e.g., expected 11185 and actual 11000 as
// "file version error. (expected 11185 bytes, found 11000)".
FileResult FileResult::versionError(qint64 expected, qint64 actual) {
    return {Status::VersionError,
            QStringLiteral("expected %1 bytes, found %2").arg(expected).arg(actual)};
}

// An empty `detail` gives the bare text. Ok gives an empty string, and the return after the switch
// covers a status value outside the three enumerators.
QString FileResult::message() const {
    switch (status) {
    case Status::Ok:
        return {};
    case Status::VersionError:
        return detail.isEmpty() ? QStringLiteral("file version error.")
                                : QStringLiteral("file version error. (%1)").arg(detail);
    case Status::FileError:
        return detail.isEmpty() ? QStringLiteral("file error.")
                                : QStringLiteral("file error. (%1)").arg(detail);
    }
    return {};
}

#ifdef Q_OS_UNIX

namespace {

// Only bytes 0x80..0xFF are ever escaped, since an ASCII byte always forms a one-byte sequence.
// Escaped units therefore lie in U+DC80..U+DCFF, lone low surrogates that decoding valid UTF-8
// never produces.
constexpr char16_t kEscapeBase = 0xDC00; // byte b travels as U+DC00 + b (b >= 0x80)

// Length of the well-formed UTF-8 sequence at `at`, 0 when there is none.
int utf8SequenceLength(QByteArrayView s, qsizetype at) {
    // The lead byte's prefix gives the length and payload bits, and each continuation byte adds
    // six more bits. For "\xC3\xA9": length 2, cp 0x03, then (0x03 << 6) | 0x29 = 0xE9, which is
    // at least 0x80, so 2 is returned.
    const uchar lead = uchar(s[at]);
    if (lead < 0x80) return 1;
    int length = 0;
    char32_t cp = 0, least = 0;
    if ((lead & 0xE0) == 0xC0)
        length = 2, cp = lead & 0x1F, least = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        length = 3, cp = lead & 0x0F, least = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        length = 4, cp = lead & 0x07, least = 0x10000;
    else
        return 0;
    // A sequence cut off by the end of the name counts as invalid.
    if (at + length > s.size()) return 0;
    for (int i = 1; i < length; ++i) {
        const uchar c = uchar(s[at + i]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (c & 0x3F);
    }
    // Rejects overlong forms ("\xC0\x80" gives cp 0, below 0x80), values past U+10FFFF and encoded
    // surrogates, so each accepted run passes through QString::fromUtf8 and toUtf8 unchanged.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

// Takes the errno value as an argument, so callers can pass a value saved before later calls
// overwrite errno.
QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Closes its descriptor on scope exit. Code that hands the descriptor on sets `fd` to -1 first
// (via std::exchange), so it is not closed twice.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Returns the part before the last slash: "a/b" gives "a", "/b" gives "/", and a bare "b" gives
// "." so the current folder is the one checked.
QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// Words for refusal messages. Links do not arrive here: callers pass modes from stat or fstat, or
// have handled links first.
QString kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return QStringLiteral("a folder");
    if (S_ISFIFO(mode)) return QStringLiteral("a FIFO");
    if (S_ISCHR(mode)) return QStringLiteral("a character device");
    if (S_ISBLK(mode)) return QStringLiteral("a block device");
    if (S_ISSOCK(mode)) return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

// Checks existence, then type, then write and search permission for the effective ids
// (AT_EACCESS), because creating or renaming an entry needs both W_OK and X_OK on the folder.
FileResult checkFolder(const QByteArray& folder) {
    struct stat st {};
    if (::stat(folder.constData(), &st) != 0)
        return FileResult::fileError(
            errno == ENOENT
                ? QStringLiteral("the folder %1 does not exist").arg(decodeFileName(folder))
                : QStringLiteral("%1: %2").arg(decodeFileName(folder), systemError(errno)));
    if (!S_ISDIR(st.st_mode))
        return FileResult::fileError(
            QStringLiteral("%1 is not a folder").arg(decodeFileName(folder)));
    if (::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return FileResult::fileError(QStringLiteral("cannot write into the folder %1: %2")
                                         .arg(decodeFileName(folder), systemError(errno)));
    return {};
}

// What a save replaces: the file itself, or the file a permitted link leads to.
struct SaveTarget {
    // Where the rename lands: the name itself, or the realpath of a permitted link, so the link
    // stays and the file it leads to is replaced. Mode, owner and group are meaningful only when
    // `exists` is true.
    QByteArray path;
    bool exists = false;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
};

// What a save or an append would write to, without looking at the folder.
// `refusal` ends the message of a target that is not a regular file.
FileResult resolveTarget(const QString& path, SaveTarget& target, const char* refusal) {
    // Converted with encodeFileName, so escaped non-UTF-8 names reach the system byte for byte.
    const QByteArray name = encodeFileName(path);
    if (name.isEmpty()) return FileResult::fileError(QStringLiteral("no file name"));
    struct stat st {};
    // lstat, not stat, so a link is seen as a link. A missing name is a valid target to create;
    // any other failure is an error.
    if (::lstat(name.constData(), &st) != 0) {
        if (errno != ENOENT) return FileResult::fileError(systemError(errno));
        target = {name, false, 0, 0, 0};
        return {};
    }
    if (S_ISLNK(st.st_mode)) {
        // A link planted by someone else (in /tmp, say) must not steer the
        // save onto a file of the link's choosing.
        if (st.st_uid != ::geteuid())
            return FileResult::fileError(
                QStringLiteral("a symbolic link of another user; not writing through it"));
        struct stat linked {};
        // stat follows the link. The file it leads to must exist, be a regular file and belong to
        // the effective user as well.
        if (::stat(name.constData(), &linked) != 0)
            return FileResult::fileError(
                errno == ENOENT
                    ? QStringLiteral("a symbolic link to a missing file; not creating it")
                    : systemError(errno));
        if (!S_ISREG(linked.st_mode))
            return FileResult::fileError(QStringLiteral("a symbolic link to %1; %2")
                                             .arg(kindOf(linked.st_mode), QLatin1String(refusal)));
        if (linked.st_uid != ::geteuid())
            return FileResult::fileError(QStringLiteral(
                "a symbolic link to a file of another user; not writing through it"));
        // realpath resolves every link in the path. Its allocated result is copied into the
        // QByteArray and then freed.
        char* resolved = ::realpath(name.constData(), nullptr);
        if (!resolved) return FileResult::fileError(systemError(errno));
        target = {QByteArray(resolved), true, linked.st_mode, linked.st_uid, linked.st_gid};
        std::free(resolved);
        return {};
    }
    if (!S_ISREG(st.st_mode))
        return FileResult::fileError(QStringLiteral("%1, not a regular file; %2")
                                         .arg(kindOf(st.st_mode), QLatin1String(refusal)));
    target = {name, true, st.st_mode, st.st_uid, st.st_gid};
    return {};
}

// A save also needs a folder it may write into: the new file is made there.
FileResult resolveSaveTarget(const QString& path, SaveTarget& target) {
    // The folder checked belongs to the resolved path. For a link, that is the folder of the
    // linked file, where the temporary file will be made.
    const FileResult resolved = resolveTarget(path, target, "not replacing it");
    return resolved.ok() ? checkFolder(folderOf(target.path)) : resolved;
}

// The mark is 8 characters, so with 6 letters the suffix is always 14 bytes, which isTemporaryName
// relies on.
constexpr char kTemporaryMark[] = ".zelk7m-";
constexpr int kTemporaryLetters = 6;
constexpr char kTemporaryAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";

// sizeof counts the alphabet's terminating NUL, hence the minus one: bounded(36) picks indices
// 0..35.
QByteArray randomSuffix() {
    QByteArray s(kTemporaryLetters, '\0');
    for (char& c : s)
        c = kTemporaryAlphabet[QRandomGenerator::global()->bounded(
            int(sizeof kTemporaryAlphabet - 1))];
    return kTemporaryMark + s;
}

// "<name>.zelk7m-<6 letters or digits>", as randomSuffix makes them.
bool isTemporaryName(QByteArrayView name) {
    // For "a.dat.zelk7m-ab12cd" (19 bytes), markAt is 19 - 6 - 8 = 5, where the mark begins. It
    // must be at least 1, so a suffix with no name before it does not match.
    const qsizetype markAt = name.size() - kTemporaryLetters - qsizetype(sizeof kTemporaryMark - 1);
    if (markAt < 1 || !name.sliced(markAt).startsWith(kTemporaryMark)) return false;
    for (const char c : name.last(kTemporaryLetters))
        if (!std::strchr(kTemporaryAlphabet, c) || c == '\0') return false;
    return true;
}

// A new empty file beside `path`, named "<path>.zelk7m-<6 letters>".
int createBeside(const QByteArray& path, QByteArray& created) {
    // O_EXCL makes the open fail rather than reuse any existing entry, links included. Only a name
    // clash (EEXIST) is retried, up to 100 times; any other error returns -1 with errno set for
    // the caller.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = path + randomSuffix();
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) created = name;
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// A second name for `path` beside it, or nothing when the folder has no
// hard links.
QByteArray linkBeside(const QByteArray& path) {
    // The hard link keeps the old contents reachable after the rename replaces the name. Any error
    // other than a clash, such as a file system without hard links, ends the attempts with an
    // empty name.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = path + randomSuffix();
        if (::link(path.constData(), name.constData()) == 0) return name;
        if (errno != EEXIST) break;
    }
    return {};
}

// Loops over short writes and retries on EINTR. A zero-byte write counts as failure, so the loop
// cannot spin forever.
bool writeAll(int fd, QByteArrayView bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// fsync on the folder makes the rename itself durable. A folder that cannot be opened is skipped
// silently.
void syncFolder(const QByteArray& folder) {
    Fd dir{::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0) ::fsync(dir.fd);
}

// One file on its way to replacing its target: written and synced beside
// the target, then renamed over it; after the rename it can still be undone
// while the previous file is kept as a backup.
class StagedFile {
  public:
    // Not copyable, because it owns names of files on disk that it may unlink.
    StagedFile() = default;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    // discard() runs first. After a commit temp_ is empty, so nothing is unlinked, and finish()
    // then drops the backup, leaving the new file in place.
    ~StagedFile() {
        discard();
        finish();
    }

    // Checks the target and clears stale temporaries from its folder. It then writes the bytes
    // into a fresh file beside the target and syncs it before closing. On an error the temporary
    // file is already removed; on success temp_ names the closed file, ready for commit().
    FileResult stage(const QString& path, QByteArrayView bytes) {
        const FileResult checked = resolveSaveTarget(path, target_);
        if (!checked.ok()) return checked;
        removeLeftoverTemporaries(decodeFileName(folderOf(target_.path)));
        Fd file{createBeside(target_.path, temp_)};
        if (file.fd < 0) return failed(errno);
        // The replacement keeps the old file's permissions, and its owner
        // when root saves a user's file.
        if (target_.exists) {
            ::fchmod(file.fd, target_.mode & 07777);
            if (::geteuid() == 0 && ::fchown(file.fd, target_.owner, target_.group) != 0) {
                // The file becomes root's; the save goes on.
            }
        }
        // The data must reach the disk before the rename makes it visible, or a crash could leave
        // the name pointing at an incomplete file.
        if (!writeAll(file.fd, bytes) || ::fsync(file.fd) != 0) return failed(errno);
        // Taken out of the guard so the result of close is checked rather than lost.
        const int fd = std::exchange(file.fd, -1);
        if (::close(fd) != 0) return failed(errno);
        return {};
    }

    FileResult commit(bool keepBackup) {
        // A backup is attempted only for an existing target. If linkBeside fails, backup_ stays
        // empty and the commit goes on without one.
        if (keepBackup && target_.exists) backup_ = linkBeside(target_.path);
        // rename replaces the target name in one step, so readers see either the old file or the
        // new one.
        if (::rename(temp_.constData(), target_.path.constData()) != 0) {
            const int error = errno;
            // errno is saved first because finish() calls unlink. finish() removes the backup
            // link; failed() then removes the temporary file.
            finish();
            return failed(error);
        }
        temp_.clear();
        committed_ = true;
        syncFolder(folderOf(target_.path));
        return {};
    }

    // Puts back what was there before the commit; false when it cannot.
    bool rollback() {
        // Before a commit nothing was replaced, so there is nothing to undo.
        if (!committed_) return true;
        // Renaming the backup link back puts the old file under its name again. Clearing backup_
        // keeps finish() from unlinking the restored file.
        if (!backup_.isEmpty())
            return ::rename(std::exchange(backup_, {}).constData(), target_.path.constData()) == 0;
        // Without a backup, only a newly created target can be undone, by removing it. A replaced
        // file with no backup makes this return false.
        return !target_.exists && ::unlink(target_.path.constData()) == 0;
    }

    // Drops the backup link. The old file's data goes away with its last name.
    void finish() {
        if (!backup_.isEmpty()) ::unlink(std::exchange(backup_, {}).constData());
    }

  private:
    FileResult failed(int error) {
        discard();
        return FileResult::fileError(systemError(error));
    }
    void discard() {
        if (!temp_.isEmpty()) ::unlink(std::exchange(temp_, {}).constData());
    }

    // Filled by stage(); commit() and rollback() rename onto target_.path.
    SaveTarget target_;
    // The written file not yet renamed; empty once committed or discarded.
    QByteArray temp_;
    // Hard link to the replaced file while a rollback is still possible; empty when there is none.
    QByteArray backup_;
    // Set only after a successful rename; rollback() uses it to tell whether anything was
    // replaced.
    bool committed_ = false;
};

} // namespace

// Copies valid UTF-8 in runs and turns each byte that starts no valid sequence into one escape
// unit. "a\xFFb" becomes "a", U+DCFF, "b".
QString decodeFileName(QByteArrayView name) {
    QString out;
    qsizetype run = 0, at = 0;
    while (at < name.size()) {
        const int length = utf8SequenceLength(name, at);
        if (length > 0) {
            at += length;
            continue;
        }
        // The pending run is flushed before the escape unit, so the bytes stay in order.
        out += QString::fromUtf8(name.sliced(run, at - run));
        out += QChar(char16_t(kEscapeBase + uchar(name[at])));
        run = ++at;
    }
    out += QString::fromUtf8(name.sliced(run));
    return out;
}

QByteArray encodeFileName(const QString& name) {
    QByteArray out;
    qsizetype run = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        // A unit in U+DC80..U+DCFF right after a high surrogate is the second half of a real
        // character. It is left for toUtf8 instead of being turned into a byte.
        const bool escaped = unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF &&
                             (i == 0 || !name[i - 1].isHighSurrogate());
        if (!escaped) continue;
        out += name.sliced(run, i - run).toUtf8();
        out += char(unit - kEscapeBase);
        run = i + 1;
    }
    out += name.sliced(run).toUtf8();
    return out;
}

// The outputs are cleared first, so a failure leaves `bytes` empty and `size` 0.
FileResult readFileBytes(const QString& path, qint64 limit, QByteArray& bytes, qint64& size,
                         int writerWaitMs) {
    bytes.clear();
    size = 0;
    // Non-blocking, so that opening a FIFO without a writer returns at once.
    Fd file{::open(encodeFileName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) return FileResult::fileError(systemError(errno));
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) return FileResult::fileError(systemError(errno));
    const bool fifo = S_ISFIFO(st.st_mode);
    if (!fifo && !S_ISREG(st.st_mode))
        return FileResult::fileError(
            QStringLiteral("%1, not a regular file or a FIFO").arg(kindOf(st.st_mode)));
    if (fifo) {
        // Data, or a writer that came and went (end of file), or nothing.
        pollfd waiting{file.fd, POLLIN, 0};
        int ready = 0;
        do
            ready = ::poll(&waiting, 1, writerWaitMs);
        while (ready < 0 && errno == EINTR);
        // poll is retried on EINTR. A result of 0 means the wait ran out with no data and no
        // writer having closed.
        if (ready < 0) return FileResult::fileError(systemError(errno));
        // writerWaitMs / 1000.0 gives the seconds for the message: 5000 becomes 5.
        if (ready == 0)
            return FileResult::fileError(QStringLiteral("nothing was written into this FIFO "
                                                        "within %1 seconds")
                                             .arg(writerWaitMs / 1000.0));
        ::fcntl(file.fd, F_SETFL, ::fcntl(file.fd, F_GETFL) & ~O_NONBLOCK);
    }
    // After poll, a FIFO's descriptor is back in blocking mode. The loop reads until `limit` bytes
    // or end of file, retrying on EINTR.
    bytes.resize(limit);
    qint64 got = 0;
    while (got < limit) {
        const ssize_t n = ::read(file.fd, bytes.data() + got, size_t(limit - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            bytes.clear();
            return FileResult::fileError(systemError(errno));
        }
        if (n == 0) break;
        got += n;
    }
    bytes.truncate(got);
    // A regular file's fstat size can exceed `limit`, which lets a caller spot a file that is too
    // long. A FIFO has no size, so the count read is reported.
    size = fifo ? got : qint64(st.st_size);
    return {};
}

// Makes the same checks as a save and discards the resolved target.
FileResult checkSaveTarget(const QString& path) {
    SaveTarget target;
    return resolveSaveTarget(path, target);
}

QStringList removeLeftoverTemporaries(const QString& folder) {
    QStringList removed;
    // An empty folder name means the current folder, matching the "." that folderOf returns for a
    // bare name.
    const QByteArray name = encodeFileName(folder.isEmpty() ? QStringLiteral(".") : folder);
    Fd dir{::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd < 0) return removed;
    DIR* listing = ::fdopendir(dir.fd);
    if (!listing) return removed;
    // closedir will close the descriptor, so the guard must not close it as well.
    dir.fd = -1; // the listing owns it now
    // One clock reading serves the age check of every entry.
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(listing)) {
        if (!isTemporaryName(entry->d_name)) continue;
        struct stat st {};
        // Only what a killed save leaves: a regular file of this user, with
        // no other name (a second name of a file is a save's way back), not
        // written to for a while (a save in progress elsewhere writes now).
        if (::fstatat(::dirfd(listing), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1 ||
            now - st.st_mtime < kLeftoverTemporaryAgeSeconds)
            continue;
        // Only names actually removed are reported; unlink failures are skipped.
        if (::unlinkat(::dirfd(listing), entry->d_name, 0) == 0)
            removed << decodeFileName(entry->d_name);
    }
    ::closedir(listing);
    return removed;
}

// Resolves the target as a save does, but checks the folder only for a new file: creating an entry
// needs write access to the folder, while appending to an existing file does not.
FileResult openForAppend(const QString& path, int& fd, bool* created) {
    fd = -1;
    SaveTarget target;
    const FileResult resolved = resolveTarget(path, target, "not appending to it");
    if (!resolved.ok()) return resolved;
    if (!target.exists) {
        const FileResult folder = checkFolder(folderOf(target.path));
        if (!folder.ok()) return folder;
    }
    // A new file must be new (another's file or link that appears meanwhile
    // is not written into); the last part of the name is never a link.
    // Not blocking: a FIFO put there meanwhile is refused below, not waited on.
    const int flags = O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC |
                      (target.exists ? 0 : O_CREAT | O_EXCL);
    // For a link, target.path is its realpath, so the final name is not a link, and O_NOFOLLOW
    // refuses one put there meanwhile.
    Fd file{::open(target.path.constData(), flags, 0644)};
    if (file.fd < 0) return FileResult::fileError(systemError(errno));
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) return FileResult::fileError(systemError(errno));
    if (!S_ISREG(st.st_mode))
        return FileResult::fileError(
            QStringLiteral("%1, not a regular file; not appending to it").arg(kindOf(st.st_mode)));
    ::fcntl(file.fd, F_SETFL, ::fcntl(file.fd, F_GETFL) & ~O_NONBLOCK);
    if (created) *created = !target.exists;
    fd = std::exchange(file.fd, -1);
    return {};
}

// Stages and then commits without a backup. If either step fails, the temporary file is already
// removed.
FileResult writeFileAtomically(const QString& path, const QByteArray& bytes) {
    StagedFile file;
    const FileResult staged = file.stage(path, bytes);
    return staged.ok() ? file.commit(false) : staged;
}

// Runs in two passes: every file is staged before any is renamed, so a failure in the first pass
// replaces nothing and the destructors remove all temporaries. After success, the destructors drop
// the backup links.
FileResult writeFilesTogether(const QList<std::pair<QString, QByteArray>>& files, int* failed) {
    // StagedFile is neither copyable nor movable; the deque constructs each element in place.
    std::deque<StagedFile> staged(size_t(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i) {
        const FileResult r = staged[size_t(i)].stage(files[i].first, files[i].second);
        if (!r.ok()) {
            if (failed) *failed = int(i);
            return r;
        }
    }
    // Each commit keeps a backup link of the file it replaces, so a later failure can roll it
    // back.
    for (qsizetype i = 0; i < files.size(); ++i) {
        FileResult r = staged[size_t(i)].commit(true);
        if (r.ok()) continue;
        if (failed) *failed = int(i);
        bool restored = true;
        // Rolls back every file already renamed, newest first. rollback() runs before the &&, so
        // every rollback is tried even after one has failed.
        for (qsizetype j = i - 1; j >= 0; --j)
            restored = staged[size_t(j)].rollback() && restored;
        r.detail += restored ? QStringLiteral("; no file was replaced")
                             : QStringLiteral("; the files written before it could not be put "
                                              "back");
        return r;
    }
    return {};
}

#else // not Q_OS_UNIX: Qt's own files, without the checks a Unix folder needs

// Uses QFile's name conversion; the escape scheme above is not applied here.
QString DecodeFileName(QByteArrayView name) {
    return QFile::decodeName(name.toByteArray());
}

QByteArray EncodeFileName(const QString& name) {
    return QFile::encodeName(name);
}

// The writer-wait argument is ignored here.
FileResult ReadFileBytes(const QString& path, qint64 limit, QByteArray& bytes, qint64& size, int) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return FileResult::fileError(file.errorString());
    bytes = file.read(limit);
    // A sequential device has no size, so the count read is reported, as for a FIFO on Unix.
    size = file.isSequential() ? bytes.size() : file.size();
    return {};
}

FileResult CheckSaveTarget(const QString& path) {
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return FileResult::fileError(QStringLiteral("not a regular file; not replacing it"));
    if (!info.absoluteDir().exists())
        return FileResult::fileError(
            QStringLiteral("the folder %1 does not exist").arg(info.absolutePath()));
    return {};
}

QStringList RemoveLeftoverTemporaries(const QString&) {
    return {}; // QSaveFile removes its own temporary files
}

FileResult OpenForAppend(const QString& path, int& fd, bool* created) {
    fd = -1;
    const FileResult checked = CheckSaveTarget(path);
    if (!checked.ok()) return checked;
    // Recorded before the open, because _O_CREAT makes the file exist afterwards and `created`
    // must tell whether it was new.
    const bool existed = QFileInfo::exists(path);
    fd = ::_wopen(reinterpret_cast<const wchar_t*>(path.utf16()),
                  _O_RDWR | _O_APPEND | _O_CREAT | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd < 0) return FileResult::fileError(QString::fromLocal8Bit(std::strerror(errno)));
    if (created) *created = !existed;
    return {};
}

// QSaveFile writes a temporary file and renames it over the target on commit().
FileResult WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    const FileResult checked = CheckSaveTarget(path);
    if (!checked.ok()) return checked;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return FileResult::fileError(file.errorString());
    // On a short write the error text is saved first. cancelWriting makes the following commit()
    // discard the temporary file and keep the old one.
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        file.commit();
        return FileResult::fileError(why);
    }
    if (!file.commit()) return FileResult::fileError(file.errorString());
    return {};
}

// Checks every target before writing any, then replaces the files one at a time. `failed` gets the
// index of the first failure in either loop.
FileResult WriteFilesTogether(const QList<std::pair<QString, QByteArray>>& files, int* failed) {
    for (qsizetype i = 0; i < files.size(); ++i) {
        const FileResult r = CheckSaveTarget(files[i].first);
        if (!r.ok()) {
            if (failed) *failed = int(i);
            return r;
        }
    }
    for (qsizetype i = 0; i < files.size(); ++i) {
        const FileResult r = WriteFileAtomically(files[i].first, files[i].second);
        if (!r.ok()) {
            if (failed) *failed = int(i);
            return r;
        }
    }
    return {};
}

#endif

} // namespace zelk7m
