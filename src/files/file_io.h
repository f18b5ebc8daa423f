// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace zelk7m {

// How a file operation ended. The texts the user sees are "file error." and
// "file version error."; `detail` carries the system's reason or, for a
// version error, the expected and the actual size.
struct FileResult {
    enum class Status { Ok, FileError, VersionError };
    Status status = Status::Ok;
    QString detail;

    bool ok() const { return status == Status::Ok; }
    static FileResult fileError(QString why) { return {Status::FileError, std::move(why)}; }
    static FileResult versionError() { return {Status::VersionError, {}}; }
    static FileResult versionError(qint64 expected, qint64 actual);
    QString message() const; // English text for logs and the command line
};

// File names as the system gives them. On Linux a name is any run of bytes;
// bytes that are not UTF-8 are carried as the code units U+DC80..U+DCFF
// (which no UTF-8 text decodes to), so such a name comes back byte for byte.
QString decodeFileName(QByteArrayView name);
QByteArray encodeFileName(const QString& name);

// Reads up to `limit` bytes of a regular file, or of a FIFO or pipe to its
// end. `size` gets the file's length (for a FIFO, the bytes read). Opening a
// FIFO never blocks: when no program writes to it within `writerWaitMs`, the
// read fails. Folders and devices are refused.
inline constexpr int kFifoWriterWaitMs = 5000;
FileResult readFileBytes(const QString& path, qint64 limit, QByteArray& bytes, qint64& size,
                         int writerWaitMs = kFifoWriterWaitMs);

// Whether a save may replace `path`: its folder exists and is writable, and
// what is there is nothing, a regular file, or a symbolic link that belongs
// to this user and leads to a regular file of this user.
FileResult checkSaveTarget(const QString& path);

// Opens `path` for appending by the rules of a save: a regular file, or a
// symbolic link of this user to a regular file of this user; a missing file
// is made (mode 0644 less the umask; `created` says so). The file opened is
// the one checked: a link planted between the check and the open is never
// followed. On success `fd` is the open descriptor (the caller closes it).
FileResult openForAppend(const QString& path, int& fd, bool* created = nullptr);

// Writes atomically: a temporary file beside the target
// ("<name>.zelk7m-<6 letters or digits>"), synced, then renamed over it, so a
// failed save leaves the previous file intact. A target that CheckSaveTarget
// refuses is left alone; through a permitted link the link's target is
// replaced and the link kept. Temporary files that saves killed part way
// left in the folder are removed first (RemoveLeftoverTemporaries).
FileResult writeFileAtomically(const QString& path, const QByteArray& bytes);

// Removes from `folder` the temporary files of saves that were killed part
// way: names of exactly the writer's pattern, regular files of this user
// with no second name, untouched for kLeftoverTemporaryAgeSeconds (so a save
// running in another program keeps its file). Returns the names removed.
inline constexpr int kLeftoverTemporaryAgeSeconds = 60;
QStringList removeLeftoverTemporaries(const QString& folder);

// Writes several files so that all of them are replaced or none: each is
// written to a temporary file first; only when all are written are they
// renamed into place, and a failed rename puts the files already renamed
// back. `failed` gets the index of the file that failed.
FileResult writeFilesTogether(const QList<std::pair<QString, QByteArray>>& files,
                              int* failed = nullptr);

} // namespace zelk7m
