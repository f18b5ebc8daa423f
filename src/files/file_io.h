// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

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
QString DecodeFileName(QByteArrayView name);
QByteArray EncodeFileName(const QString& name);

// Reads up to `limit` bytes of a regular file, or of a FIFO or pipe to its
// end. `size` gets the file's length (for a FIFO, the bytes read). Opening a
// FIFO never blocks: when no program writes to it within `writerWaitMs`, the
// read fails. Folders and devices are refused.
inline constexpr int FifoWriterWaitMs = 5000;
FileResult ReadFileBytes(const QString& path, qint64 limit, QByteArray& bytes, qint64& size,
                         int writerWaitMs = FifoWriterWaitMs);

// Whether a save may replace `path`: its folder exists and is writable, and
// what is there is nothing, a regular file, or a symbolic link that belongs
// to this user and leads to a regular file of this user.
FileResult CheckSaveTarget(const QString& path);

// Writes atomically: a temporary file beside the target, synced, then renamed
// over it, so a failed save leaves the previous file intact. A target that
// CheckSaveTarget refuses is left alone; through a permitted link the link's
// target is replaced and the link kept.
FileResult WriteFileAtomically(const QString& path, const QByteArray& bytes);

// Writes several files so that all of them are replaced or none: each is
// written to a temporary file first; only when all are written are they
// renamed into place, and a failed rename puts the files already renamed
// back. `failed` gets the index of the file that failed.
FileResult WriteFilesTogether(const QList<std::pair<QString, QByteArray>>& files,
                              int* failed = nullptr);

} // namespace zelk7m
