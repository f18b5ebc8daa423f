#include "input_file.h"

#include <QFile>

#include <cstdio>

namespace zelk7m {

InputBytes ReadInputFile(const QString& path, qint64 limit) {
    InputBytes in;
    QFile file(path);
    const bool opened = path == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                   : file.open(QIODevice::ReadOnly);
    if (!opened) {
        in.error = Message{T::FileError, {}};
        in.detail = file.errorString();
        return in;
    }
    // A regular file says its size at once; a pipe is read until it passes the limit.
    if (!file.isSequential() && file.size() > limit) {
        in.error = Message{T::FileTooLarge, {QString::number(file.size()), QString::number(limit)}};
        return in;
    }
    in.bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError) {
        in.error = Message{T::FileError, {}};
        in.detail = file.errorString();
        in.bytes.clear();
    } else if (in.bytes.size() > limit) {
        in.error =
            Message{T::FileTooLarge, {QStringLiteral("> %1").arg(limit), QString::number(limit)}};
        in.bytes.clear();
    }
    return in;
}

} // namespace zelk7m
