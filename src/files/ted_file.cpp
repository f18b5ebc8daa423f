// SPDX-License-Identifier: GPL-3.0-or-later
#include "ted_file.h"

#include "data_file.h"

#include <QFile>

namespace zelk7m {

QString companionTedPath(const QString& dataFilePath) {
    if (dataFilePath.size() < 4) return {};
    return dataFilePath.left(dataFilePath.size() - 4) + QStringLiteral(".ted");
}

bool loadTed(const QString& path, TestBytes& buffer) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.read(16);
    if (bytes.size() < 16) return false;
    std::copy_n(bytes.constData(), 16, reinterpret_cast<char*>(buffer.data()));
    return true;
}

bool saveTed(const QString& path, const TestBytes& buffer) {
    if (path.isEmpty()) return false;
    // The whole file is replaced at once, as data files are: a failed save
    // leaves the old file, and the file holds exactly the 16 bytes.
    const QByteArray bytes(reinterpret_cast<const char*>(buffer.data()), int(buffer.size()));
    return writeFileAtomically(path, bytes).ok();
}

} // namespace zelk7m
