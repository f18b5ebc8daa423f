#include "program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

namespace zelk7m {

namespace {
QString cached;

bool isWritableFolder(const QString& path) {
    const QFileInfo info(path);
    return info.isDir() && info.isWritable();
}

// Copies the installed files that are not yet in the user's folder.
void fillFrom(const QString& source, const QString& target) {
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString dest = target + QLatin1Char('/') + QDir(source).relativeFilePath(file);
        if (QFileInfo::exists(dest)) continue;
        QDir().mkpath(QFileInfo(dest).absolutePath());
        QFile::copy(file, dest);
    }
}

QString resolve() {
    const QString env = qEnvironmentVariable("ZELK7M_HOME");
    if (!env.isEmpty()) {
        QDir().mkpath(env);
        return QDir(env).absolutePath();
    }
    const QString exeDir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    if (QFileInfo(exeDir + QStringLiteral("/Init")).isDir() && isWritableFolder(exeDir))
        return exeDir;
    QString user = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (user.isEmpty()) user = QDir::homePath() + QStringLiteral("/.zelk7m");
    QDir().mkpath(user);
    // Installed files lie beside the executable or in ../share/zelk7m.
    for (const QString& source : {exeDir, exeDir + QStringLiteral("/../share/zelk7m")}) {
        if (QFileInfo(source + QStringLiteral("/Init")).isDir()) {
            fillFrom(source + QStringLiteral("/Init"), user + QStringLiteral("/Init"));
            fillFrom(source + QStringLiteral("/language"), user + QStringLiteral("/language"));
            for (const char* name : {"dec.tbl", "StartE.jpg", "StartC.jpg"}) {
                const QString file = QString::fromLatin1(name);
                if (!QFileInfo::exists(user + QLatin1Char('/') + file))
                    QFile::copy(source + QLatin1Char('/') + file, user + QLatin1Char('/') + file);
            }
            break;
        }
    }
    return user;
}
} // namespace

QString ProgramFolder() {
    if (cached.isEmpty()) cached = resolve();
    return cached;
}

QString ProgramPath(const QString& relative) {
    return ProgramFolder() + QLatin1Char('/') + relative;
}

void ResetProgramFolder() {
    cached.clear();
}

} // namespace zelk7m
