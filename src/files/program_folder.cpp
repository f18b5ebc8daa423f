// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <optional>

namespace zelk7m {

namespace {

// The settings files of the user, by their place in the one-folder layout
// and their name in the config folder.
struct SettingsFile {
    const char* oneFolder;
    const char* config;
};
constexpr SettingsFile kSettingsFiles[] = {
    {"language/mysetup.ini", "mysetup.ini"},
    {"Setting.ini", "Setting.ini"},
    {"Habit.ini", "Habit.ini"},
    {"BatchFun.ini", "BatchFun.ini"},
    {"TestData.ini", "TestData.ini"},
};

// Program data the program reads and never changes; 0.1.0 copied these into
// each user's folder.
constexpr const char* kProgramDataFolders[] = {"Init", "language"};
constexpr const char* kProgramDataFiles[] = {"dec.tbl", "StartE.jpg", "StartC.jpg"};

// Left in the data folder once its 0.1.0 files are taken over, so that it
// happens once.
constexpr const char* kTakenOverMark = ".taken-over";

QString join(const QString& folder, const QString& relative) {
    return folder + QLatin1Char('/') + relative;
}

bool holdsTemplates(const QString& folder) {
    return !folder.isEmpty() && QFileInfo(join(folder, QStringLiteral("Init"))).isDir();
}

std::optional<QString> settingsName(const QString& relative) {
    for (const SettingsFile& file : kSettingsFiles)
        if (relative == QLatin1String(file.oneFolder)) return QString::fromLatin1(file.config);
    return std::nullopt;
}

// The installed program data: beside the executable, in ../share/zelk7m, or
// in zelk7m/ of a system data folder.
QString installedFolder(const FolderPlaces& places) {
    const QString exe = places.executableFolder;
    QStringList candidates = {exe, QDir::cleanPath(exe + QStringLiteral("/../share/zelk7m"))};
    // The user's own data folder is never taken for the installed one.
    const QFileInfo own(places.dataHome + QStringLiteral("/zelk7m"));
    for (const QString& dir : places.dataDirs) {
        const QString candidate = QDir::cleanPath(dir + QStringLiteral("/zelk7m"));
        if (!dir.isEmpty() && QFileInfo(candidate) != own) candidates << candidate;
    }
    for (const QString& candidate : candidates)
        if (holdsTemplates(candidate)) return candidate;
    return candidates[1];
}

bool sameBytes(const QString& a, const QString& b) {
    QFile first(a), second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly)) return false;
    return first.size() == second.size() && first.readAll() == second.readAll();
}

// Copies the installed files a one-folder layout lacks.
void fillFrom(const QString& source, const QString& target) {
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString dest = join(target, QDir(source).relativeFilePath(file));
        if (QFileInfo::exists(dest)) continue;
        QDir().mkpath(QFileInfo(dest).absolutePath());
        QFile::copy(file, dest);
    }
}

void fillOneFolder(const ProgramFolders& folders) {
    const QString source = folders.filledFrom;
    QDir().mkpath(folders.installed);
    if (!holdsTemplates(source) || QFileInfo(source) == QFileInfo(folders.installed)) return;
    for (const char* name : kProgramDataFolders)
        fillFrom(join(source, QLatin1String(name)), join(folders.installed, QLatin1String(name)));
    for (const char* name : kProgramDataFiles) {
        const QString file = QString::fromLatin1(name);
        if (!QFileInfo::exists(join(folders.installed, file)))
            QFile::copy(join(source, file), join(folders.installed, file));
    }
}

// The copies of program data in a 0.1.0 folder, relative to it.
QStringList programDataCopies(const QString& folder) {
    QStringList copies;
    for (const char* sub : kProgramDataFolders) {
        const QString dir = join(folder, QLatin1String(sub));
        QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString relative = QDir(folder).relativeFilePath(it.next());
            if (!settingsName(relative)) copies << relative;
        }
    }
    for (const char* name : kProgramDataFiles)
        if (QFileInfo(join(folder, QLatin1String(name))).isFile())
            copies << QString::fromLatin1(name);
    copies.sort();
    return copies;
}

// Removes the folders of program data that the take-over left empty.
void removeEmptyFolders(const QString& folder) {
    for (const char* sub : kProgramDataFolders) {
        QDirIterator it(join(folder, QLatin1String(sub)), QDir::Dirs | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        QStringList dirs;
        while (it.hasNext())
            dirs << it.next();
        // Deepest first, then the folder itself; rmdir leaves a folder that
        // still holds something.
        std::sort(dirs.begin(), dirs.end(),
                  [](const QString& a, const QString& b) { return a.size() > b.size(); });
        for (const QString& dir : dirs)
            QDir().rmdir(dir);
        QDir().rmdir(join(folder, QLatin1String(sub)));
    }
}

bool moveFile(const QString& from, const QString& to) {
    QDir().mkpath(QFileInfo(to).absolutePath());
    return QFile::rename(from, to);
}

// 0.1.0 kept everything in the data folder, filled from the installed files:
// the settings move to the config folder (where the config folder has its
// own, that one is kept and the old file stays), and a program data copy
// goes when it equals the installed file. A changed copy stays and is used.
// A program installed into the user's own prefix (~/.local) has its program
// data in that very folder: the settings are copied then, and nothing else
// is touched.
FolderTakeOver takeOver(const ProgramFolders& folders) {
    FolderTakeOver done;
    const QString old = folders.userData;
    if (!QFileInfo(old).isDir() || QFileInfo::exists(join(old, QLatin1String(kTakenOverMark))))
        return done;
    const bool installedThere = QFileInfo(old) == QFileInfo(folders.installed);
    done.from = old;
    for (const SettingsFile& file : kSettingsFiles) {
        const QString from = join(old, QLatin1String(file.oneFolder));
        const QString to = join(folders.config, QLatin1String(file.config));
        if (!QFileInfo(from).isFile() || QFileInfo::exists(to)) continue;
        if (installedThere ? QFile::copy(from, to) : moveFile(from, to))
            done.moved << QString::fromLatin1(file.oneFolder);
    }
    done.moved.sort();
    if (!installedThere) {
        for (const QString& copy : programDataCopies(old)) {
            if (sameBytes(join(old, copy), join(folders.installed, copy)) &&
                QFile::remove(join(old, copy)))
                done.removed << copy;
            else
                done.kept << copy;
        }
        removeEmptyFolders(old);
    }
    if (done.happened()) {
        QFile mark(join(old, QLatin1String(kTakenOverMark)));
        if (mark.open(QIODevice::WriteOnly))
            mark.write("The settings files of this folder were moved to " +
                       QFile::encodeName(folders.config) +
                       ".\nProgram files left here are used before the installed ones.\n");
    }
    return done;
}

// The port settings start from the installed defaults.
void giveDefaultSetup(const ProgramFolders& folders) {
    const QString setup = folders.path(QStringLiteral("language/mysetup.ini"));
    const QString defaults = join(folders.installed, QStringLiteral("language/mysetup.ini"));
    if (QFileInfo::exists(setup) || !QFileInfo::exists(defaults)) return;
    if (QFile::copy(defaults, setup))
        QFile::setPermissions(setup, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                         QFile::ReadOther);
}

std::optional<ProgramFolders> current;
FolderTakeOver currentTakeOver;

} // namespace

QString FolderTakeOver::keptNote() const {
    if (kept.isEmpty()) return {};
    return QStringLiteral("these program files in %1 differ from the installed ones and are used "
                          "instead of them: %2; delete them to use the installed files")
        .arg(QDir::toNativeSeparators(from), kept.join(QStringLiteral(", ")));
}

QString ProgramFolders::path(const QString& relative) const {
    if (oneFolder) return join(installed, relative);
    if (const auto name = settingsName(relative)) return join(config, *name);
    if (relative == QLatin1String("backups") || relative.startsWith(QLatin1String("backups/")))
        return join(userData, relative);
    const QString own = join(userData, relative);
    return QFileInfo(own).isFile() ? own : join(installed, relative);
}

QStringList ProgramFolders::templateFolders() const {
    if (oneFolder) return {join(installed, QStringLiteral("Init"))};
    return {join(userData, QStringLiteral("Init")), join(installed, QStringLiteral("Init"))};
}

FolderPlaces FolderPlaces::ofThisRun() {
    FolderPlaces places;
    places.executableFolder =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    places.zelk7mHome = qEnvironmentVariable("ZELK7M_HOME");
    places.configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    places.dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    places.dataDirs = dirs.isEmpty() ? QStringList{QStringLiteral("/usr/local/share"),
                                                   QStringLiteral("/usr/share")}
                                     : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return places;
}

ProgramFolders findProgramFolders(const FolderPlaces& places) {
    ProgramFolders folders;
    const QString exe = places.executableFolder;
    QString one;
    if (!places.zelk7mHome.isEmpty())
        one = QDir::cleanPath(QDir(places.zelk7mHome).absolutePath());
    else if (holdsTemplates(exe) && QFileInfo(exe).isWritable())
        one = exe;
    if (!one.isEmpty()) {
        folders.installed = folders.config = folders.userData = one;
        folders.oneFolder = true;
        if (!places.zelk7mHome.isEmpty()) folders.filledFrom = installedFolder(places);
        return folders;
    }
    folders.installed = installedFolder(places);
    folders.config = join(places.configHome, QStringLiteral("zelk7m"));
    folders.userData = join(places.dataHome, QStringLiteral("zelk7m"));
    return folders;
}

FolderTakeOver prepareProgramFolders(const ProgramFolders& folders) {
    if (folders.oneFolder) {
        if (!folders.filledFrom.isEmpty()) fillOneFolder(folders);
        return {};
    }
    QDir().mkpath(folders.config);
    const FolderTakeOver done = takeOver(folders);
    giveDefaultSetup(folders);
    return done;
}

const ProgramFolders& currentProgramFolders() {
    if (!current) {
        current = findProgramFolders(FolderPlaces::ofThisRun());
        currentTakeOver = prepareProgramFolders(*current);
    }
    return *current;
}

QString programFolder() {
    return currentProgramFolders().installed;
}

QString programPath(const QString& relative) {
    return currentProgramFolders().path(relative);
}

QStringList currentTemplateFolders() {
    return currentProgramFolders().templateFolders();
}

FolderTakeOver programFoldersTakenOver() {
    return currentTakeOver;
}

void resetProgramFolder() {
    current.reset();
    currentTakeOver = {};
}

} // namespace zelk7m
