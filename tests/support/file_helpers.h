// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file reads and writes for tests that look at files byte for byte.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace zelk7m::test {

// The file's bytes; empty when it cannot be read.
inline QByteArray ReadWholeFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the file with these bytes; whether all of them were written.
inline bool WriteWholeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace zelk7m::test
