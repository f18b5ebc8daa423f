// SPDX-License-Identifier: GPL-3.0-or-later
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

// Fills a program folder with the installed files it lacks: they lie beside
// the executable or in ../share/zelk7m.
void fillFromInstalled(const QString& exeDir, const QString& target) {
    for (const QString& source : {exeDir, exeDir + QStringLiteral("/../share/zelk7m")}) {
        if (!QFileInfo(source + QStringLiteral("/Init")).isDir()) continue;
        if (QFileInfo(source) == QFileInfo(target)) return;
        fillFrom(source + QStringLiteral("/Init"), target + QStringLiteral("/Init"));
        fillFrom(source + QStringLiteral("/language"), target + QStringLiteral("/language"));
        for (const char* name : {"dec.tbl", "StartE.jpg", "StartC.jpg"}) {
            const QString file = QString::fromLatin1(name);
            if (!QFileInfo::exists(target + QLatin1Char('/') + file))
                QFile::copy(source + QLatin1Char('/') + file, target + QLatin1Char('/') + file);
        }
        return;
    }
}

QString resolve() {
    const QString exeDir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    const QString env = qEnvironmentVariable("ZELK7M_HOME");
    if (!env.isEmpty()) {
        QDir().mkpath(env);
        const QString home = QDir(env).absolutePath();
        fillFromInstalled(exeDir, home);
        return home;
    }
    if (QFileInfo(exeDir + QStringLiteral("/Init")).isDir() && isWritableFolder(exeDir))
        return exeDir;
    // One folder for the desktop program, the command line and the virtual
    // radio alike, whatever name each runs under: a port one finds is the
    // others' port too.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString user = data.isEmpty() ? QDir::homePath() + QStringLiteral("/.zelk7m")
                                        : data + QStringLiteral("/zelk7m");
    QDir().mkpath(user);
    fillFromInstalled(exeDir, user);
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
