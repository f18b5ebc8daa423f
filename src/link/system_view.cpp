// SPDX-License-Identifier: GPL-3.0-or-later
#include "system_view.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zelk7m {

namespace {
// Enough for any real chain of links; more means the links go round.
constexpr int kMaxLinksFollowed = 40;

#ifdef Q_OS_UNIX
// At most `limit` bytes of the regular file at `local`. A FIFO, device or
// socket is never opened: its open or read could wait for ever (a FIFO
// planted in /run/lock or in a system tree) or never end. The file is opened
// without blocking and checked again once open, so that what is read is what
// was checked.
std::optional<QByteArray> readRegularFile(const QByteArray& local, qint64 limit) {
    // stat follows links, so a link to a regular file passes, and anything that is not a regular
    // file returns nothing before any open is tried.
    struct stat info {};
    if (::stat(local.constData(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    // O_NONBLOCK makes the open return at once if the path was swapped for a FIFO after the stat,
    // instead of waiting for a writer; O_NOCTTY keeps a terminal from becoming the controlling
    // terminal.
    const int fd = ::open(local.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<QByteArray> bytes;
    // The second check is on the open descriptor itself, so a path replaced between stat and open
    // is caught, and the bytes read come from the file checked here.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        // Files under /sys and /proc report no size: read until the end.
        QByteArray read(qsizetype(limit), Qt::Uninitialized);
        // `have` counts the bytes read so far. For example, a 300-byte file under /proc gives 300
        // on the first read and 0 on the next, ending with have = 300.
        qsizetype have = 0;
        bool failed = false;
        while (have < read.size()) {
            const ssize_t n = ::read(fd, read.data() + have, size_t(read.size() - have));
            // A read interrupted by a signal is retried, not taken as a failure.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) failed = true;
            // 0 marks the end of the file. A failed read also leaves the loop, and any bytes
            // already read are then dropped.
            if (n <= 0) break;
            have += n;
        }
        // The buffer is cut to what was read, so a file of kMaxFileBytes or more comes back as its
        // first kMaxFileBytes bytes.
        if (!failed) {
            read.truncate(have);
            bytes = read;
        }
    }
    ::close(fd);
    // Nothing when the open file was not regular or a read failed; the descriptor is closed on
    // both outcomes.
    return bytes;
}
#endif
} // namespace

// The file is decoded as UTF-8 and trimmed at both ends, so "188:0\n" gives "188:0".
std::optional<QString> SystemView::readLine(const QString& path) const {
    const std::optional<QByteArray> bytes = readFile(path);
    if (!bytes) return std::nullopt;
    return QString::fromUtf8(*bytes).trimmed();
}

// An empty root means the running system. cleanPath drops a trailing slash ("/tmp/t/" becomes
// "/tmp/t"), so the comparisons with "/" and the prefixing below stay consistent.
SystemFolders::SystemFolders(const QString& root)
    : root_(QDir::cleanPath(root.isEmpty() ? QStringLiteral("/") : root)) {}

QString SystemFolders::literalHostPath(const QString& path) const {
    // The leading '/' makes a relative path absolute. With root "/tmp/t", "sys/class" becomes
    // "/tmp/t/sys/class"; with root "/" the cleaned path is the host path.
    const QString clean = QDir::cleanPath(QLatin1Char('/') + path);
    return root_ == QLatin1String("/") ? clean : root_ + clean;
}

std::optional<QString> SystemFolders::hostLink(const QString& host) {
#ifdef Q_OS_UNIX
    const QByteArray local = QFile::encodeName(host);
    QByteArray target(4096, Qt::Uninitialized);
    // readlink writes no terminating NUL and cuts silently, so a length that fills the whole
    // buffer may be cut and is refused. A name that is no link gives -1 and so nothing.
    const ssize_t length = ::readlink(local.constData(), target.data(), size_t(target.size()));
    if (length < 0 || length >= target.size()) return std::nullopt;
    target.truncate(length);
    return QFile::decodeName(target);
#else
    const QFileInfo info(host);
    if (!info.isSymLink()) return std::nullopt;
    return info.symLinkTarget();
#endif
}

// exists() follows the link, so a dangling link is counted only through isSymLink().
bool SystemFolders::hostEntryExists(const QString& host) {
    const QFileInfo info(host);
    return info.exists() || info.isSymLink();
}

std::optional<QString> SystemFolders::resolvedPath(const QString& path) const {
    // The names are worked off one at a time; each link's text is put in front of the names still
    // pending, so links within links are followed too.
    QStringList pending = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QStringList done; // the names of the path so far, free of links
    int links = 0;
    while (!pending.isEmpty()) {
        const QString part = pending.takeFirst();
        if (part == QLatin1String(".")) continue;
        if (part == QLatin1String("..")) {
            // ".." at the top stays at the top, so no path climbs out of the tree.
            if (!done.isEmpty()) done.removeLast();
            continue;
        }
        // The host path is built from names already free of links, so each lookup is literal. For
        // example, a link /dev/serial/by-id/x holding "../../ttyUSB0": done is [dev, serial,
        // by-id], the two ".." leave [dev], and the result is "/dev/ttyUSB0".
        const QString host =
            literalHostPath(QLatin1Char('/') + (done + QStringList{part}).join(QLatin1Char('/')));
        if (const std::optional<QString> target = hostLink(host)) {
            // The count covers every link followed in the whole walk, not one chain; an empty link
            // text is refused.
            if (++links > kMaxLinksFollowed || target->isEmpty()) return std::nullopt;
            // An absolute target starts again at the tree's top, not at the host's "/".
            if (target->startsWith(QLatin1Char('/'))) done.clear();
            pending = target->split(QLatin1Char('/'), Qt::SkipEmptyParts) + pending;
            continue;
        }
        // A missing name makes the whole path nothing. A dangling link's target fails here on a
        // later turn.
        if (!hostEntryExists(host)) return std::nullopt;
        done << part;
    }
    // An empty path, or one that resolves to the top, gives "/".
    return QLatin1Char('/') + done.join(QLatin1Char('/'));
}

// On the running system the path comes back unchecked, even when nothing is there; in another tree
// a failed resolution gives nothing.
std::optional<QString> SystemFolders::hostPath(const QString& path) const {
    // The running system follows its own links; a tree's links are followed
    // inside the tree.
    if (root_ == QLatin1String("/")) return path;
    const std::optional<QString> resolved = resolvedPath(path);
    if (!resolved) return std::nullopt;
    return literalHostPath(*resolved);
}

// Only the folder is resolved and the last name is kept as written. linkTarget and exists
// therefore see a link itself, not where it leads: "/dev/serial/by-id/x" looks up "x" in the
// resolved by-id folder.
std::optional<QString> SystemFolders::hostOfEntry(const QString& path) const {
    const QString clean = QDir::cleanPath(QLatin1Char('/') + path);
    const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
    // The top itself has no last name.
    if (slash < 0 || clean == QLatin1String("/")) return std::nullopt;
    const std::optional<QString> folder =
        slash == 0 ? std::optional<QString>(literalHostPath(QStringLiteral("/")))
                   : hostPath(clean.left(slash));
    if (!folder) return std::nullopt;
    return (folder->endsWith(QLatin1Char('/')) ? *folder : *folder + QLatin1Char('/')) +
           clean.mid(slash + 1);
}

std::optional<QByteArray> SystemFolders::readFile(const QString& path) const {
    const std::optional<QString> host = hostPath(path);
    if (!host) return std::nullopt;
#ifdef Q_OS_UNIX
    // Goes through readRegularFile, so a FIFO, device or socket at the resolved place gives
    // nothing.
    return readRegularFile(QFile::encodeName(*host), kMaxFileBytes);
#else
    // isFile() follows links; the read stops at kMaxFileBytes, and a read error gives nothing.
    if (!QFileInfo(*host).isFile()) return std::nullopt;
    QFile file(*host);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.read(kMaxFileBytes);
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
#endif
}

std::optional<QStringList> SystemFolders::folderList(const QString& path) const {
    const std::optional<QString> host = hostPath(path);
    if (!host) return std::nullopt;
    const QFileInfo info(*host);
    // An unreadable folder gives nothing rather than an empty list; hidden and system entries are
    // listed, "." and ".." are not.
    if (!info.isDir() || !info.isReadable()) return std::nullopt;
    return QDir(*host).entryList(
        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

std::optional<QString> SystemFolders::linkTarget(const QString& path) const {
    const std::optional<QString> host = hostOfEntry(path);
    if (!host) return std::nullopt;
    return hostLink(*host);
}

bool SystemFolders::exists(const QString& path) const {
    // "/" has no folder and last name for hostOfEntry, so it is answered here.
    if (QDir::cleanPath(QLatin1Char('/') + path) == QLatin1String("/")) return true;
    const std::optional<QString> host = hostOfEntry(path);
    return host && hostEntryExists(*host);
}

std::optional<FileStatus> SystemFolders::status(const QString& path) const {
    const std::optional<QString> host = hostPath(path);
    if (!host) return std::nullopt;
#ifdef Q_OS_UNIX
    struct stat info {};
    if (::stat(QFile::encodeName(*host).constData(), &info) != 0) return std::nullopt;
    // stat follows links. Masking with 07777 keeps the permission, setuid, setgid and sticky bits
    // and drops the file type: a character device with st_mode 020660 gives mode 0660 and regular
    // false.
    return FileStatus{uint(info.st_uid), uint(info.st_gid), uint(info.st_mode & 07777),
                      S_ISREG(info.st_mode)};
#else
    const QFileInfo info(*host);
    if (!info.exists()) return std::nullopt;
    // Here the mode is always 0.
    return FileStatus{info.ownerId(), info.groupId(), 0, info.isFile()};
#endif
}

std::optional<bool> SystemFolders::mayReadWrite(const QString& path) const {
    // Only the running system can answer for this process; a tree stands
    // for another user, whom its owner and permission bits describe.
    if (root_ != QLatin1String("/")) return std::nullopt;
#ifdef Q_OS_UNIX
    // The path is used as given, without hostPath, because only the running system reaches this
    // line.
    const QByteArray local = QFile::encodeName(path);
    struct stat info {};
    // A missing file gives nothing rather than false.
    if (::stat(local.constData(), &info) != 0) return std::nullopt;
    // AT_EACCESS checks with the effective ids, as an open by this process would.
    return ::faccessat(AT_FDCWD, local.constData(), R_OK | W_OK, AT_EACCESS) == 0;
#else
    const QFileInfo info(path);
    if (!info.exists()) return std::nullopt;
    return info.isReadable() && info.isWritable();
#endif
}

QString shownOutsideText(const QString& text, qsizetype maxChars) {
    // Covers C0 controls, DEL and the C1 controls, the embeddings and overrides U+202A to U+202E,
    // the isolates U+2066 to U+2069, and the line and paragraph separators.
    const auto hidden = [](char16_t c) {
        return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
               (c >= 0x2066 && c <= 0x2069) || c == 0x2028 || c == 0x2029;
    };
    // maxChars of 0 or below means no limit.
    const bool cut = maxChars > 0 && text.size() > maxChars;
    // One place is kept for the ellipsis: a 100-character name with maxChars 64 gives 63
    // characters plus "…".
    QString shown = cut ? text.left(maxChars - 1) : text;
    // A name cut between the two halves of a character keeps neither.
    if (cut && !shown.isEmpty() && shown.back().isHighSurrogate()) shown.chop(1);
    // Each hidden character becomes exactly one replacement, so the length set above holds.
    for (QChar& c : shown)
        if (hidden(c.unicode())) c = QChar::ReplacementCharacter;
    if (cut) shown += u'\u2026';
    return shown;
}

QString systemRoot() {
    // An empty variable counts as unset.
    const QString root = qEnvironmentVariable("ZELK7M_SYSTEM_ROOT");
    return root.isEmpty() ? QStringLiteral("/") : root;
}

std::unique_ptr<SystemView> currentSystem() {
    // Each call builds a new view, owned by the caller.
    return std::make_unique<SystemFolders>(systemRoot());
}

} // namespace zelk7m
