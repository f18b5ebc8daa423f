// SPDX-License-Identifier: GPL-3.0-or-later
#include "fleet_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifndef Q_OS_UNIX
#include <io.h>
#endif

namespace zelk7m {

namespace {
QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString csvCell(QString value) {
    for (QChar& c : value)
        if (c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\r') &&
            c != QLatin1Char('\t'))
            c = QChar(0xFFFD);
        else if (c.unicode() == 0x7F)
            c = QChar(0xFFFD);
    static const QString formulaStart = QStringLiteral("=+-@\t\r");
    if (!value.isEmpty() && formulaStart.contains(value.front())) value.prepend(QLatin1Char('\''));
    const bool quote = value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"')) ||
                       value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')) ||
                       value.startsWith(QLatin1Char(' ')) || value.endsWith(QLatin1Char(' '));
    if (!quote) return value;
    value.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + value + QLatin1Char('"');
}

#ifdef Q_OS_UNIX
// Not blocking: a FIFO at the path is refused after the open, never waited on.
int openForAppend(const QString& path) {
    return ::open(EncodeFileName(path).constData(),
                  O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
}

qint64 readAt(int fd, char* data, qint64 size, qint64 at) {
    return ::pread(fd, data, size_t(size), off_t(at));
}

bool syncToDisk(int fd) {
    return ::fsync(fd) == 0;
}

// The folder's entry of a new file survives a crash too.
void syncFolderOf(const QString& path) {
    const int dir =
        ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}
#else
// Windows's C library: the same descriptors under its own names.
int openForAppend(const QString& path) {
    return ::_wopen(path.toStdWString().c_str(),
                    _O_RDWR | _O_APPEND | _O_CREAT | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

qint64 readAt(int fd, char* data, qint64 size, qint64 at) {
    if (::_lseeki64(fd, at, SEEK_SET) < 0) return -1;
    return ::_read(fd, data, unsigned(size));
}

bool syncToDisk(int fd) {
    return ::_commit(fd) == 0;
}

// A folder cannot be synced on Windows; its file systems journal their entries.
void syncFolderOf(const QString&) {}
#endif
} // namespace

QString DefaultFleetLogPath(const QString& dataFile, const QDate& day) {
    const QFileInfo info(dataFile);
    return info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral("-group-") +
                                       day.toString(QStringLiteral("yyyy-MM-dd")) +
                                       QStringLiteral(".csv"));
}

QByteArray FleetLogLine(const FleetLogRow& row) {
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
    return cells.join(QLatin1Char(',')).toUtf8() + "\r\n";
}

FleetLog::~FleetLog() {
    close();
}

void FleetLog::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

FileResult FleetLog::open(const QString& path) {
    close();
    path_ = path;
    const int fd = openForAppend(path);
    if (fd < 0) return FileResult::fileError(systemError());
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileResult::fileError(QStringLiteral("not a regular file"));
    }
    fd_ = fd;
    const QByteArray header = QByteArray(FleetLogHeader);
    if (st.st_size == 0) {
        const FileResult written = writeAll(header + "\r\n");
        if (written.ok()) syncFolderOf(path);
        return written;
    }
    QByteArray first(int(header.size()) + 2, '\0');
    const qint64 n = readAt(fd_, first.data(), first.size(), 0);
    first.truncate(std::max<qint64>(n, 0));
    if (!first.startsWith(header) ||
        (first.size() > header.size() && first[header.size()] != '\r' &&
         first[header.size()] != '\n')) {
        close();
        return FileResult::fileError(
            QStringLiteral("not a group write log (its first line is not \"%1\")")
                .arg(QLatin1String(FleetLogHeader)));
    }
    // A row cut off by a full disk ends here, so the next row starts on a line of its own.
    char last = '\n';
    if (readAt(fd_, &last, 1, st.st_size - 1) == 1 && last != '\n') return writeAll("\r\n");
    return {};
}

FileResult FleetLog::append(const FleetLogRow& row) {
    if (fd_ < 0) return FileResult::fileError(QStringLiteral("the log is not open"));
    return writeAll(FleetLogLine(row));
}

FileResult FleetLog::writeAll(const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return FileResult::fileError(systemError());
        done += n;
    }
    if (!syncToDisk(fd_)) return FileResult::fileError(systemError());
    return {};
}

} // namespace zelk7m
