// SPDX-License-Identifier: GPL-3.0-or-later
#include "fleet_log.h"

#include "csv_cells.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    value = GuardFormulaCell(value);
    const bool quote = value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"')) ||
                       value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')) ||
                       value.startsWith(QLatin1Char(' ')) || value.endsWith(QLatin1Char(' '));
    if (!quote) return value;
    value.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + value + QLatin1Char('"');
}

// The folder's entry of a new file survives a crash too.
void syncFolderOf(const QString& path) {
    const int dir =
        ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}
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
    bool created = false;
    const FileResult opened = OpenForAppend(path, fd_, &created);
    if (!opened.ok()) return opened;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        const FileResult failed = FileResult::fileError(systemError());
        close();
        return failed;
    }
    const QByteArray header = QByteArray(FleetLogHeader);
    if (st.st_size == 0) {
        const FileResult written = appendWhole(header + "\r\n");
        if (written.ok() && created) syncFolderOf(path);
        return written;
    }
    QByteArray first(int(header.size()) + 2, '\0');
    const ssize_t n = ::pread(fd_, first.data(), size_t(first.size()), 0);
    first.truncate(std::max<ssize_t>(n, 0));
    if (!first.startsWith(header) ||
        (first.size() > header.size() && first[header.size()] != '\r' &&
         first[header.size()] != '\n')) {
        close();
        return FileResult::fileError(
            QStringLiteral("not a group write log (its first line is not \"%1\")")
                .arg(QLatin1String(FleetLogHeader)));
    }
    // A row cut off (the program was killed while writing it) ends here, so
    // the next row starts on a line of its own.
    char last = '\n';
    if (::pread(fd_, &last, 1, st.st_size - 1) == 1 && last != '\n') return appendWhole("\r\n");
    return {};
}

FileResult FleetLog::append(const FleetLogRow& row) {
    if (fd_ < 0) return FileResult::fileError(QStringLiteral("the log is not open"));
    return appendWhole(FleetLogLine(row));
}

// All of the bytes reach the disk, or none stay: a write or sync that fails
// part way (a full disk) cuts the file back to where the row began, so the
// log never holds half a row.
FileResult FleetLog::appendWhole(const QByteArray& bytes) {
    const off_t start = ::lseek(fd_, 0, SEEK_END);
    if (start < 0) return FileResult::fileError(systemError());
    qsizetype done = 0;
    int error = 0;
    while (done < bytes.size() && error == 0) {
        const ssize_t n = ::write(fd_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            error = n < 0 ? errno : ENOSPC;
        else
            done += n;
    }
    if (error == 0 && ::fsync(fd_) != 0) error = errno;
    if (error == 0) return {};
    if (::ftruncate(fd_, start) == 0) ::fsync(fd_);
    return FileResult::fileError(QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace zelk7m
