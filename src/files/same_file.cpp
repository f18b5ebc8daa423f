// SPDX-License-Identifier: GPL-3.0-or-later
#include "same_file.h"

#include "file_io.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QDir>
#include <QFileInfo>
#endif

namespace zelk7m {

#ifdef Q_OS_UNIX

namespace {

// The path a file that does not exist yet would be created at: its folder
// with every link resolved, then its name; a dangling link is followed to
// the path it names.
QByteArray creationPath(QByteArray path) {
    // Each pass resolves the folder and follows one link at the name; at most 40 links are
    // followed, so a cycle of links ends, leaving the last path unresolved.
    for (int hops = 0; hops < 40; ++hops) {
        const qsizetype slash = path.lastIndexOf('/');
        QByteArray folder = slash < 0 ? QByteArray(".") : path.left(slash);
        // A path such as "/x" leaves an empty folder, which is the root.
        if (folder.isEmpty()) folder = "/";
        const QByteArray name = path.mid(slash + 1);
        char resolved[PATH_MAX];
        // A folder that cannot be resolved, say one that is missing, leaves the path as given, so
        // two such paths match only by spelling.
        if (!::realpath(folder.constData(), resolved)) return path;
        QByteArray full(resolved);
        if (!full.endsWith('/')) full += '/';
        full += name;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(full.constData(), target, sizeof target - 1);
        // A name that is no link makes readlink fail, which ends the walk at the resolved path.
        if (n <= 0) return full;
        const QByteArray link(target, n);
        // A relative target is taken from the link's own folder: "/d/f" naming "g" becomes "/d/g".
        path = link.startsWith('/') ? link : full.left(full.lastIndexOf('/') + 1) + link;
    }
    return path;
}

} // namespace

bool sameFile(const QString& a, const QString& b) {
    const QByteArray pathA = encodeFileName(a), pathB = encodeFileName(b);
    struct stat stA {};
    struct stat stB {};
    // stat follows links, so a link and its target give the same device and inode.
    const bool existsA = ::stat(pathA.constData(), &stA) == 0;
    const bool existsB = ::stat(pathB.constData(), &stB) == 0;
    if (existsA && existsB)
        return S_ISREG(stA.st_mode) && S_ISREG(stB.st_mode) && stA.st_dev == stB.st_dev &&
               stA.st_ino == stB.st_ino;
    if (existsA || existsB) return false;
    return creationPath(pathA) == creationPath(pathB);
}

#else // not Q_OS_UNIX: the canonical paths Qt finds

bool SameFile(const QString& a, const QString& b) {
    const QFileInfo infoA(a), infoB(b);
    if (infoA.exists() && infoB.exists())
        return infoA.isFile() && infoB.isFile() &&
               infoA.canonicalFilePath() == infoB.canonicalFilePath();
    if (infoA.exists() || infoB.exists()) return false;
    const auto created = [](const QFileInfo& info) {
        // canonicalPath is empty for a missing folder; the absolute path stands in unresolved.
        const QString folder = info.absoluteDir().canonicalPath();
        return (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') +
               info.fileName();
    };
    return created(infoA).compare(created(infoB), Qt::CaseInsensitive) == 0;
}

#endif

} // namespace zelk7m
