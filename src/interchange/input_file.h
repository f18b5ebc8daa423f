// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "message.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace zelk7m {

// Channel lists and data sets are small: a full CSV of 128 channels is
// about 12 kB and the JSON of a data set about 100 kB. Larger inputs are
// refused before they are read.
inline constexpr qint64 kCsvInputLimit = 4 * 1024 * 1024;
inline constexpr qint64 kJsonInputLimit = 16 * 1024 * 1024;

struct InputBytes {
    QByteArray bytes;
    std::optional<Message> error; // FileError or FileTooLarge
    QString detail;               // the system's reason for a FileError
};

// The bytes of a file, or of standard input for "-", up to `limit`.
InputBytes readInputFile(const QString& path, qint64 limit);

} // namespace zelk7m
