// SPDX-License-Identifier: GPL-3.0-or-later
#include "input_file.h"

#include "files/file_io.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace zelk7m {

InputBytes readInputFile(const QString& path, qint64 limit) {
    InputBytes in;
    const QString file = path == QLatin1String("-") ? QStringLiteral("/dev/stdin") : path;
    // A regular file says its size at once; a pipe is read until it passes the limit.
    const QFileInfo info(file);
    if (info.isFile() && info.size() > limit) {
        in.error = Message{T::FileTooLarge, {QString::number(info.size()), QString::number(limit)}};
        return in;
    }
    qint64 size = 0;
    const FileResult read = readFileBytes(file, limit + 1, in.bytes, size);
    if (!read.ok()) {
        in.error = Message{T::FileError, {}};
        in.detail = read.detail;
        in.bytes.clear();
    } else if (size > limit) {
        in.error =
            Message{T::FileTooLarge, {QStringLiteral("> %1").arg(limit), QString::number(limit)}};
        in.bytes.clear();
    }
    return in;
}

} // namespace zelk7m
