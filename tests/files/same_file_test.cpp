// SPDX-License-Identifier: GPL-3.0-or-later
// Whether two names lead to one file, as a save into one would destroy the
// other.
#include "support/file_helpers.h"
#include "support/printers.h"

#include "files/same_file.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace zelk7m;

// Each pair is checked in both orders, so sameFile must give the same answer either way round. The
// folder holds an absolute symbolic link, a link relative to its own folder, a link to a folder, a
// link to a file not yet made, a hard link and a named pipe.
TEST(SameFile, FollowsEveryNameOfAFileAndOnlyRegularFilesCount) {
    QTemporaryDir dir;
    // at joins a bare name to the temporary folder, so every path in the cases is absolute unless
    // written otherwise.
    const auto at = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    ASSERT_TRUE(test::WriteWholeFile(at("x.dat"), "data"));
    ASSERT_TRUE(test::WriteWholeFile(at("y.dat"), "data"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    ASSERT_TRUE(QFile::link(at("x.dat"), at("link.dat")));
    // The target "x.dat" is stored as written and resolves against the link's own folder, not the
    // working folder.
    ASSERT_TRUE(QFile::link(QStringLiteral("x.dat"), at("relative.dat")));
    ASSERT_TRUE(QFile::link(at("sub"), at("sublink")));
    // sub/later.dat is never created, so this link dangles; a case below expects it to match the
    // name it would create.
    ASSERT_TRUE(QFile::link(QStringLiteral("sub/later.dat"), at("dangling.dat")));
    // ::link adds a second directory entry for the same file and returns 0 on success.
    ASSERT_EQ(::link(QFile::encodeName(at("x.dat")).constData(),
                     QFile::encodeName(at("hard.dat")).constData()),
              0);
    // A named pipe is not a regular file, so it must not count as the same file even when compared
    // with itself.
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("fifo")).constData(), 0600), 0);

    struct Case {
        QString a, b;
        bool same;
    };
    // Folders and pipes never match. Names of files not yet made match when their folders resolve
    // to one place, as sublink does to sub. A name whose folder is missing still matches itself.
    const Case cases[] = {
        {at("x.dat"), at("x.dat"), true},
        {at("x.dat"), at("link.dat"), true},
        {at("relative.dat"), at("x.dat"), true},
        {at("hard.dat"), at("x.dat"), true},
        {at("x.dat"), at("sub/../x.dat"), true},
        {at("x.dat"), at("y.dat"), false}, // equal bytes, two files
        {at("x.dat"), at("sub"), false},
        {at("fifo"), at("fifo"), false},
        // Files that do not exist yet: the name they would be created at.
        {at("sub/new.dat"), at("sublink/new.dat"), true},
        {at("sub/new.dat"), at("sublink/./new.dat"), true},
        {at("dangling.dat"), at("sub/later.dat"), true},
        {at("sub/new.dat"), at("sub/other.dat"), false},
        {at("sub/new.dat"), at("x.dat"), false},
        {at("no/such/new.dat"), at("no/such/new.dat"), true},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE labels any failure below with the pair being compared.
        SCOPED_TRACE(c.a.toStdString() + " / " + c.b.toStdString());
        EXPECT_EQ(sameFile(c.a, c.b), c.same);
        EXPECT_EQ(sameFile(c.b, c.a), c.same);
    }
}

// A relative name resolves against the process's working folder, both for a file that exists and
// for one that does not yet.
TEST(SameFile, ARelativeNameIsTheFileInTheWorkingFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(test::WriteWholeFile(dir.filePath(QStringLiteral("x.dat")), "data"));
    const QString before = QDir::currentPath();
    // This changes the working folder for the whole process, so it is set back at the end and
    // later tests see the old one.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    EXPECT_TRUE(sameFile(QStringLiteral("x.dat"), dir.filePath(QStringLiteral("x.dat"))));
    EXPECT_TRUE(sameFile(QStringLiteral("new.dat"), dir.filePath(QStringLiteral("new.dat"))));
    EXPECT_TRUE(sameFile(QStringLiteral("new.dat"), QStringLiteral("./new.dat")));
    QDir::setCurrent(before);
}
