// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace zelk7m::fuzz {

// Stops the run with a message: libFuzzer saves the input that got here.
[[noreturn]] inline void Broken(const char* what) {
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

inline void Expect(bool holds, const char* what) {
    if (!holds) Broken(what);
}

// A folder for the files the readers open, in memory where the system has
// one, so that every run does not wait for a disk.
inline QString ScratchFolder() {
    static const QString base = QDir(QStringLiteral("/dev/shm")).exists()
                                    ? QStringLiteral("/dev/shm/zelk7m-fuzz-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/zelk7m-fuzz-XXXXXX");
    static QTemporaryDir dir(base);
    return dir.path();
}

inline QString WriteScratchFile(const QString& name, QByteArrayView bytes) {
    const QString path = ScratchFolder() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes.data(), bytes.size()) != bytes.size())
        Broken("cannot write a scratch file");
    return path;
}

inline QByteArray ReadScratchFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace zelk7m::fuzz
