// SPDX-License-Identifier: GPL-3.0-or-later
#include "fleet_log.h"

#include "csv_cells.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#ifdef Q_OS_UNIX
#include <unistd.h>
#else
#include <io.h>
#endif

namespace zelk7m {

namespace {
// Reads errno when called, so it must run before anything else can change errno.
QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Replaces control characters other than tab, line feed and carriage return, and DEL, with U+FFFD.
// It then applies guardFormulaCell and quotes the cell when needed. `say "hi", ok` becomes `"say
// ""hi"", ok"`.
QString csvCell(QString value) {
    for (QChar& c : value)
        if (c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\r') &&
            c != QLatin1Char('\t'))
            c = QChar(0xFFFD);
        else if (c.unicode() == 0x7F)
            c = QChar(0xFFFD);
    // Runs before the quoting test, so whatever it returns is quoted if needed.
    value = guardFormulaCell(value);
    const bool quote = value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"')) ||
                       value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')) ||
                       value.startsWith(QLatin1Char(' ')) || value.endsWith(QLatin1Char(' '));
    if (!quote) return value;
    value.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + value + QLatin1Char('"');
}

#ifdef Q_OS_UNIX
// The folder's entry of a new file survives a crash too.
void syncFolderOf(const QString& path) {
    // Opens the folder read-only. If it cannot be opened, only the file's own sync stands.
    const int dir =
        ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

qint64 sizeOf(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? qint64(st.st_size) : -1;
}

// pread reads at the given offset without moving the file position.
qint64 readAt(int fd, char* data, qint64 size, qint64 at) {
    return ::pread(fd, data, size_t(size), off_t(at));
}

qint64 seekToEnd(int fd) {
    return ::lseek(fd, 0, SEEK_END);
}

qint64 writeSome(int fd, const char* data, qint64 size) {
    return ::write(fd, data, size_t(size));
}

bool syncToDisk(int fd) {
    return ::fsync(fd) == 0;
}

bool cutBackTo(int fd, qint64 size) {
    return ::ftruncate(fd, off_t(size)) == 0;
}

void closeFile(int fd) {
    ::close(fd);
}
#else
// Windows's C library: the same descriptors under its own names. A folder
// cannot be synced there; its file systems journal their entries.
void syncFolderOf(const QString&) {}

qint64 sizeOf(int fd) {
    return ::_filelengthi64(fd);
}

// Unlike pread, this moves the file position. appendWhole seeks to the end before it writes.
qint64 readAt(int fd, char* data, qint64 size, qint64 at) {
    if (::_lseeki64(fd, at, SEEK_SET) < 0) return -1;
    return ::_read(fd, data, unsigned(size));
}

qint64 seekToEnd(int fd) {
    return ::_lseeki64(fd, 0, SEEK_END);
}

// _write takes an unsigned count, so one call writes at most 1 << 30 bytes; appendWhole loops over
// the rest.
qint64 writeSome(int fd, const char* data, qint64 size) {
    return ::_write(fd, data, unsigned(std::min<qint64>(size, 1 << 30)));
}

bool syncToDisk(int fd) {
    return ::_commit(fd) == 0;
}

bool cutBackTo(int fd, qint64 size) {
    return ::_chsize_s(fd, size) == 0;
}

void closeFile(int fd) {
    ::_close(fd);
}
#endif
} // namespace

// Places the log beside the data file: "/r/base.dat" becomes "/r/base-group-<yyyy-MM-dd>.csv" for
// the given day. completeBaseName drops only the last suffix, so "a.b.dat" keeps "a.b".
QString defaultFleetLogPath(const QString& dataFile, const QDate& day) {
    const QFileInfo info(dataFile);
    return info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral("-group-") +
                                       day.toString(QStringLiteral("yyyy-MM-dd")) +
                                       QStringLiteral(".csv"));
}

QByteArray fleetLogLine(const FleetLogRow& row) {
    // Converting to a fixed offset equal to its own keeps both the instant and the offset, so the
    // ISO text states the offset explicitly.
    const QDateTime time = row.time.toOffsetFromUtc(row.time.offsetFromUtc());
    const QStringList fields = {time.toString(Qt::ISODate),
                                row.serial,
                                row.model,
                                row.band,
                                row.version,
                                row.result,
                                row.detail,
                                QString::fromLatin1(row.dataSha256)};
    QStringList cells;
    for (const QString& f : fields)
        cells << csvCell(f);
    // Each row ends in CRLF, as the header line written by open() does.
    return cells.join(QLatin1Char(',')).toUtf8() + "\r\n";
}

FleetLog::~FleetLog() {
    close();
}

// Resets fd_, so a second close() or the destructor does nothing.
void FleetLog::close() {
    if (fd_ >= 0) closeFile(fd_);
    fd_ = -1;
}

// Opens under openForAppend's save rules. An empty file gets the header; an existing one must
// start with it, and a cut-off last row is ended. A wrong header closes the log again.
FileResult FleetLog::open(const QString& path) {
    close();
    path_ = path;
    bool created = false;
    const FileResult opened = openForAppend(path, fd_, &created);
    if (!opened.ok()) return opened;
    const qint64 size = sizeOf(fd_);
    if (size < 0) {
        const FileResult failed = FileResult::fileError(systemError());
        close();
        return failed;
    }
    const QByteArray header = QByteArray(kFleetLogHeader);
    // For a newly created file the folder is synced too, so its entry survives a crash.
    if (size == 0) {
        const FileResult written = appendWhole(header + "\r\n");
        if (written.ok() && created) syncFolderOf(path);
        return written;
    }
    // Reads two bytes past the header so the character after it can be checked: a 40-byte header
    // means 42 bytes are read. A file holding only the header also passes.
    QByteArray first(int(header.size()) + 2, '\0');
    const qint64 n = readAt(fd_, first.data(), first.size(), 0);
    first.truncate(qsizetype(std::max<qint64>(n, 0)));
    if (!first.startsWith(header) ||
        (first.size() > header.size() && first[header.size()] != '\r' &&
         first[header.size()] != '\n')) {
        close();
        return FileResult::fileError(
            QStringLiteral("not a group write log (its first line is not \"%1\")")
                .arg(QLatin1String(kFleetLogHeader)));
    }
    // A row cut off (the program was killed while writing it) ends here, so
    // the next row starts on a line of its own.
    char last = '\n';
    // If the last byte cannot be read, nothing is appended.
    if (readAt(fd_, &last, 1, size - 1) == 1 && last != '\n') return appendWhole("\r\n");
    return {};
}

FileResult FleetLog::append(const FleetLogRow& row) {
    if (fd_ < 0) return FileResult::fileError(QStringLiteral("the log is not open"));
    return appendWhole(fleetLogLine(row));
}

// All of the bytes reach the disk, or none stay: a write or sync that fails
// part way (a full disk) cuts the file back to where the row began, so the
// log never holds half a row.
FileResult FleetLog::appendWhole(const QByteArray& bytes) {
    // The end offset before writing is where a failed row is cut back to.
    const qint64 start = seekToEnd(fd_);
    if (start < 0) return FileResult::fileError(systemError());
    qsizetype done = 0;
    int error = 0;
    while (done < bytes.size() && error == 0) {
        const qint64 n = writeSome(fd_, bytes.constData() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes is treated as a full disk (ENOSPC).
        if (n <= 0)
            error = n < 0 ? errno : ENOSPC;
        else
            done += n;
    }
    if (error == 0 && !syncToDisk(fd_)) error = errno;
    if (error == 0) return {};
    // The cut is synced so the shortened file is durable too. Failures here are ignored, and the
    // first error is the one reported.
    if (cutBackTo(fd_, start)) syncToDisk(fd_);
    return FileResult::fileError(QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace zelk7m
