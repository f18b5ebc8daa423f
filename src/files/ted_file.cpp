#include "ted_file.h"

#include <QFile>

namespace zelk7m {

QString CompanionTedPath(const QString& dataFilePath) {
    if (dataFilePath.size() < 4) return {};
    return dataFilePath.left(dataFilePath.size() - 4) + QStringLiteral(".ted");
}

bool LoadTed(const QString& path, TestBytes& buffer) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.read(16);
    if (bytes.size() < 16) return false;
    std::copy_n(bytes.constData(), 16, reinterpret_cast<char*>(buffer.data()));
    return true;
}

bool SaveTed(const QString& path, const TestBytes& buffer) {
    QFile file(path);
    // Only the first 16 bytes are written; a longer file keeps its tail.
    if (path.isEmpty() || !file.open(QIODevice::ReadWrite)) return false;
    const char* data = reinterpret_cast<const char*>(buffer.data());
    return file.write(data, 16) == 16;
}

} // namespace zelk7m
