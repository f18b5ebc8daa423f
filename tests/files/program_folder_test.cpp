// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program's files are read from and written to in each state a
// user's folders can be in, and the one-time take-over of a 0.1.0 folder.
#include "support/file_helpers.h"
#include "support/printers.h"

#include "files/program_folder.h"
#include "files/settings_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

using namespace zelk7m;

namespace {

// The program data as installed, in the one-folder layout.
const std::vector<std::pair<QString, QByteArray>>& installedFiles() {
    // Built once on first call and shared by every test, so installInto, copiesBut and the
    // comparisons all see the same ten files in the same order.
    static const std::vector<std::pair<QString, QByteArray>> files = {
        {QStringLiteral("Init/VM517_0.dat"), QByteArray(11185, '0')},
        {QStringLiteral("Init/VM517_1.dat"), QByteArray(11185, '1')},
        {QStringLiteral("Init/VM517_2.dat"), QByteArray(11185, '2')},
        {QStringLiteral("Init/VM517_3.dat"), QByteArray(11185, '3')},
        {QStringLiteral("language/english.ini"), "[CHBatch]\n10001=Range\n"},
        {QStringLiteral("language/chinese.ini"), "[CHBatch]\n10001=\xe8\x8c\x83\xe5\x9b\xb4\n"},
        {QStringLiteral("language/mysetup.ini"),
         "[language]\nIsFirstRun=1\ncomPort=/dev/ttyUSB0\nHandshaking=0\nStopBit=1\n"},
        {QStringLiteral("dec.tbl"), QByteArray(107, '\x17')},
        {QStringLiteral("StartE.jpg"), "splash E"},
        {QStringLiteral("StartC.jpg"), "splash C"},
    };
    return files;
}

// The parent folders are made first so that nested names such as "Init/..." or "backups/..." can
// be written into a tree that does not exist yet; only the result of the write is returned for the
// caller to assert on.
bool put(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    return test::WriteWholeFile(path, bytes);
}

// A failed ASSERT_TRUE in this void helper records the failure and returns from the helper only,
// so the caller, usually SetUp, goes on with its next step.
void installInto(const QString& folder) {
    for (const auto& [relative, bytes] : installedFiles())
        ASSERT_TRUE(put(folder + QLatin1Char('/') + relative, bytes));
}

// Chooses what SetUp leaves in dataFolder() before the run, where a 0.1.0 folder is found.
enum class OldFolder {
    None,        // a user who never ran 0.1.0
    Copies,      // 0.1.0's folder: the installed files, the settings, a backup
    ChangedCopy, // the same with one template the user changed
};

// Chooses which FolderPlaces fields places() changes and where SetUp puts the installed files.
enum class Layout {
    Installed,        // /usr/bin and /usr/share/zelk7m
    ZelkHome,         // $ZELK7M_HOME set
    BuildTree,        // the executable's folder holds Init/
    InstalledForUser, // cmake --install --prefix ~/.local
};

struct FolderCase {
    const char* name;
    Layout layout;
    OldFolder old;
    // Its mysetup.ini names /dev/ttyACM0, so the port the test reads back shows that this file,
    // not the old folder's, was the one used.
    bool ownConfigSetup; // the config folder already has a mysetup.ini of its own
    // Where each file is, as "I/..." installed, "C/..." config folder,
    // "D/..." data folder, "H/..." $ZELK7M_HOME, "B/..." the build tree.
    std::vector<std::pair<const char*, const char*>> where;
    // Tells the three setup files apart: /dev/ttyUSB0 is the installed one, /dev/ttyUSB3 the old
    // folder's, /dev/ttyACM0 the config folder's own.
    QString port; // what the port settings file read says
    // Each list is compared whole with the FolderTakeOver result, order included, which is why the
    // expected lists are kept sorted.
    QStringList moved, removed, kept;
};

// Printing only the name keeps gtest's failure messages short and shows which case failed.
void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

// The settings files an old folder holds, in sorted order; these are the moved list when the
// config folder has none of its own.
const QStringList kSettings = {QStringLiteral("BatchFun.ini"), QStringLiteral("Habit.ini"),
                               QStringLiteral("Setting.ini"),
                               QStringLiteral("language/mysetup.ini")};

// The copies expected to be removed: every installed name except language/mysetup.ini, which
// counts as a setting, minus the ones given. For example copiesBut({"Init/VM517_3.dat"}) leaves 10
// - 1 - 1 = 8 names, sorted.
QStringList copiesBut(std::initializer_list<const char*> left) {
    QStringList copies;
    for (const auto& file : installedFiles())
        if (file.first != QLatin1String("language/mysetup.ini")) copies << file.first;
    // removeAll does nothing for a name that is not in the list.
    for (const char* name : left)
        copies.removeAll(QLatin1String(name));
    copies.sort();
    return copies;
}

// Every folder is made under one QTemporaryDir laid out like a file system root, so the test
// touches nothing outside it and the tree goes away with the fixture.
class ProgramFolderStates : public ::testing::TestWithParam<FolderCase> {
  protected:
    QTemporaryDir root;
    QString at(const char* place) const { return root.filePath(QLatin1String(place)); }
    QString installed() const { return at("usr/share/zelk7m"); }
    QString dataFolder() const { return at("home/.local/share/zelk7m"); }
    QString configFolder() const { return at("home/.config/zelk7m"); }

    // The first letter picks the base folder and the rest, slash included, is appended:
    // "C/mysetup.ini" becomes configFolder() + "/mysetup.ini". 'I' means the data folder for
    // InstalledForUser, because SetUp installs there in that layout; any other letter returns the
    // text unchanged.
    QString expand(const char* where) const {
        const QString w = QString::fromLatin1(where);
        const QString rest = w.mid(1);
        switch (where[0]) {
        case 'I':
            return GetParam().layout == Layout::InstalledForUser ? dataFolder() + rest
                                                                 : installed() + rest;
        case 'C':
            return configFolder() + rest;
        case 'D':
            return dataFolder() + rest;
        case 'H':
            return at("portable") + rest;
        case 'B':
            return at("build/bin") + rest;
        }
        return w;
    }

    // The default places are those of a system install: the executable in usr/bin, the data
    // folders searched as usr/local/share and then usr/share. Each layout then changes only the
    // fields it needs.
    FolderPlaces places() const {
        const FolderCase& c = GetParam();
        FolderPlaces p;
        p.executableFolder = at("usr/bin");
        p.configHome = at("home/.config");
        p.dataHome = at("home/.local/share");
        p.dataDirs = {at("usr/local/share"), at("usr/share")};
        if (c.layout == Layout::ZelkHome) p.zelk7mHome = at("portable");
        if (c.layout == Layout::BuildTree) p.executableFolder = at("build/bin");
        if (c.layout == Layout::InstalledForUser) {
            p.executableFolder = at("home/.local/bin");
            // With no data folders to search, the only installed copy is the one SetUp wrote into
            // the user's data folder.
            p.dataDirs.clear();
        }
        return p;
    }

    // The folders as the case finds them.
    void SetUp() override {
        const FolderCase& c = GetParam();
        // Both executable folders are made for every layout; build/bin comes from installInto. The
        // portable folder is never made here, so in ZelkHome it starts missing.
        QDir().mkpath(at("usr/bin"));
        QDir().mkpath(at("home/.local/bin"));
        switch (c.layout) {
        case Layout::Installed:
        case Layout::ZelkHome:
            installInto(installed());
            break;
        case Layout::BuildTree:
            installInto(at("build/bin"));
            break;
        case Layout::InstalledForUser:
            installInto(dataFolder());
            break;
        }
        // The old folder is the data folder itself. In InstalledForUser this writes the same bytes
        // over the installed files and then replaces mysetup.ini, so the port read back there is
        // /dev/ttyUSB3.
        if (c.old != OldFolder::None) {
            const QString old = dataFolder();
            installInto(old);
            ASSERT_TRUE(put(old + QStringLiteral("/language/mysetup.ini"),
                            "[language]\nIsFirstRun=0\ncomPort=/dev/ttyUSB3\n"
                            "Handshaking=2\nStopBit=1\n"));
            // Only where these files end up is checked; their contents just have to exist in the
            // old folder.
            ASSERT_TRUE(put(old + QStringLiteral("/Setting.ini"), QByteArray(12, '\1')));
            // An empty Habit.ini still counts as a settings file and is listed as moved in the
            // cases that use kSettings.
            ASSERT_TRUE(put(old + QStringLiteral("/Habit.ini"), {}));
            ASSERT_TRUE(put(old + QStringLiteral("/BatchFun.ini"), defaultBatchFunctions()));
            // The backup is expected to stay in the data folder after the take-over, as the check
            // below the run lists it.
            ASSERT_TRUE(
                put(old + QStringLiteral("/backups/2026-12-01_10-00-00_read_VM517_band3.dat"),
                    QByteArray(11185, 'b')));
            if (c.old == OldFolder::ChangedCopy) {
                // Different bytes make this template no longer a copy of the installed one, so it
                // is kept and read from the data folder, while the other three templates are
                // removed.
                ASSERT_TRUE(put(old + QStringLiteral("/Init/VM517_3.dat"), QByteArray(11185, 'u')));
            }
        }
        if (c.ownConfigSetup) {
            ASSERT_TRUE(put(configFolder() + QStringLiteral("/mysetup.ini"),
                            "[language]\nIsFirstRun=0\ncomPort=/dev/ttyACM0\n"
                            "Handshaking=0\nStopBit=2\n"));
        }
    }
};

} // namespace

TEST_P(ProgramFolderStates, EachFileIsReadAndWrittenInItsPlace) {
    const FolderCase& c = GetParam();
    // The folders are found before the take-over, and the same object answers the path checks
    // after both passes.
    const ProgramFolders folders = findProgramFolders(places());
    const FolderTakeOver done = prepareProgramFolders(folders);

    EXPECT_EQ(done.moved, c.moved);
    EXPECT_EQ(done.removed, c.removed);
    EXPECT_EQ(done.kept, c.kept);
    for (const auto& [relative, where] : c.where)
        EXPECT_EQ(folders.path(QLatin1String(relative)), expand(where)) << relative;
    // The port shows which mysetup.ini won; for settings_files_already_in_the_config_folder it is
    // /dev/ttyACM0, so the old /dev/ttyUSB3 file is not moved.
    EXPECT_EQ(readSetupIni(folders.path(QStringLiteral("language/mysetup.ini"))).comPort, c.port);

    // Program data is never copied for a user of the installed program: the
    // data folder holds only what the user made or changed.
    if (c.layout == Layout::Installed) {
        QStringList inData;
        // QDir::Hidden is needed so that the ".taken-over" entry is listed.
        QDirIterator it(dataFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            inData << QDir(dataFolder()).relativeFilePath(it.next());
        inData.sort();
        QStringList expected = c.kept;
        // After a take-over only the marker, the backup, the kept templates and, when the config
        // folder had its own, the old mysetup.ini are left.
        if (c.old != OldFolder::None) {
            expected << QStringLiteral(".taken-over")
                     << QStringLiteral("backups/2026-12-01_10-00-00_read_VM517_band3.dat");
            if (c.ownConfigSetup) expected << QStringLiteral("language/mysetup.ini");
        }
        expected.sort();
        EXPECT_EQ(inData, expected);
    }

    // Once: the next start finds nothing to take over and says nothing, and
    // every file stays where it was.
    const FolderTakeOver again = prepareProgramFolders(findProgramFolders(places()));
    EXPECT_FALSE(again.happened()) << again.moved.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(again.keptNote().isEmpty());
    // The object found before the first pass is asked again after the second pass, so paths that
    // changed on the second pass would show here.
    for (const auto& [relative, where] : c.where)
        EXPECT_EQ(folders.path(QLatin1String(relative)), expand(where)) << relative;
}

// In fresh_user, build_tree and zelk7m_home_holds_everything the expected moved, removed and kept
// lists are empty, and the port stays the installed /dev/ttyUSB0.
INSTANTIATE_TEST_SUITE_P(
    Folders, ProgramFolderStates,
    ::testing::Values(FolderCase{"fresh_user",
                                 Layout::Installed,
                                 OldFolder::None,
                                 false,
                                 {{"Init/VM517_3.dat", "I/Init/VM517_3.dat"},
                                  {"language/english.ini", "I/language/english.ini"},
                                  {"dec.tbl", "I/dec.tbl"},
                                  {"StartC.jpg", "I/StartC.jpg"},
                                  {"language/mysetup.ini", "C/mysetup.ini"},
                                  {"Setting.ini", "C/Setting.ini"},
                                  {"Habit.ini", "C/Habit.ini"},
                                  {"BatchFun.ini", "C/BatchFun.ini"},
                                  {"TestData.ini", "C/TestData.ini"},
                                  {"backups", "D/backups"}},
                                 QStringLiteral("/dev/ttyUSB0"),
                                 {},
                                 {},
                                 {}},
                      FolderCase{"folder_of_0_1_0_with_identical_copies",
                                 Layout::Installed,
                                 OldFolder::Copies,
                                 false,
                                 {{"Init/VM517_3.dat", "I/Init/VM517_3.dat"},
                                  {"language/chinese.ini", "I/language/chinese.ini"},
                                  {"language/mysetup.ini", "C/mysetup.ini"},
                                  {"Setting.ini", "C/Setting.ini"},
                                  {"BatchFun.ini", "C/BatchFun.ini"},
                                  {"backups", "D/backups"}},
                                 QStringLiteral("/dev/ttyUSB3"),
                                 kSettings,
                                 copiesBut({}),
                                 {}},
                      FolderCase{"folder_of_0_1_0_with_a_changed_template",
                                 Layout::Installed,
                                 OldFolder::ChangedCopy,
                                 false,
                                 {{"Init/VM517_3.dat", "D/Init/VM517_3.dat"},
                                  {"Init/VM517_2.dat", "I/Init/VM517_2.dat"},
                                  {"dec.tbl", "I/dec.tbl"},
                                  {"language/mysetup.ini", "C/mysetup.ini"},
                                  {"Habit.ini", "C/Habit.ini"}},
                                 QStringLiteral("/dev/ttyUSB3"),
                                 kSettings,
                                 copiesBut({"Init/VM517_3.dat"}),
                                 {QStringLiteral("Init/VM517_3.dat")}},
                      FolderCase{"settings_files_already_in_the_config_folder",
                                 Layout::Installed,
                                 OldFolder::Copies,
                                 true,
                                 {{"language/mysetup.ini", "C/mysetup.ini"},
                                  {"Setting.ini", "C/Setting.ini"}},
                                 QStringLiteral("/dev/ttyACM0"),
                                 {QStringLiteral("BatchFun.ini"), QStringLiteral("Habit.ini"),
                                  QStringLiteral("Setting.ini")},
                                 copiesBut({}),
                                 {}},
                      FolderCase{"zelk7m_home_holds_everything",
                                 Layout::ZelkHome,
                                 OldFolder::Copies,
                                 false,
                                 {{"Init/VM517_3.dat", "H/Init/VM517_3.dat"},
                                  {"language/english.ini", "H/language/english.ini"},
                                  {"language/mysetup.ini", "H/language/mysetup.ini"},
                                  {"Setting.ini", "H/Setting.ini"},
                                  {"TestData.ini", "H/TestData.ini"},
                                  {"backups", "H/backups"}},
                                 QStringLiteral("/dev/ttyUSB0"),
                                 {},
                                 {},
                                 {}},
                      FolderCase{"build_tree",
                                 Layout::BuildTree,
                                 OldFolder::None,
                                 false,
                                 {{"Init/VM517_3.dat", "B/Init/VM517_3.dat"},
                                  {"language/mysetup.ini", "B/language/mysetup.ini"},
                                  {"Habit.ini", "B/Habit.ini"},
                                  {"backups", "B/backups"}},
                                 QStringLiteral("/dev/ttyUSB0"),
                                 {},
                                 {},
                                 {}},
                      // The program data of an install into ~/.local is in the data folder
                      // itself: nothing there is removed, the settings are copied.
                      FolderCase{"installed_into_the_users_own_prefix",
                                 Layout::InstalledForUser,
                                 OldFolder::Copies,
                                 false,
                                 {{"Init/VM517_3.dat", "I/Init/VM517_3.dat"},
                                  {"language/mysetup.ini", "C/mysetup.ini"},
                                  {"Setting.ini", "C/Setting.ini"},
                                  {"backups", "D/backups"}},
                                 QStringLiteral("/dev/ttyUSB3"),
                                 kSettings,
                                 {},
                                 {}}),
    [](const ::testing::TestParamInfo<FolderCase>& param) {
        // gtest appends this name to the test's name, so each case name must be unique and may
        // hold only letters, digits and underscores.
        return std::string(param.param.name);
    });

// A $ZELK7M_HOME that is empty gets every installed file, and a file of its
// own is never replaced.
TEST(ProgramFolder, AnEmptyHomeFolderIsFilledAndAFileOfItsOwnKept) {
    // The installed copy lies in usr/share/zelk7m beside usr/bin, and the home folder starts with
    // a single file whose bytes differ from the installed one.
    QTemporaryDir root;
    installInto(root.filePath(QStringLiteral("usr/share/zelk7m")));
    QDir().mkpath(root.filePath(QStringLiteral("usr/bin")));
    const QString home = root.filePath(QStringLiteral("portable"));
    ASSERT_TRUE(put(home + QStringLiteral("/Init/VM517_1.dat"), QByteArray(11185, 'p')));
    FolderPlaces places;
    places.executableFolder = root.filePath(QStringLiteral("usr/bin"));
    places.zelk7mHome = home;
    // The take-over result is not checked here, only the files it leaves in the home folder.
    prepareProgramFolders(findProgramFolders(places));
    for (const auto& [relative, bytes] : installedFiles())
        EXPECT_EQ(test::ReadWholeFile(home + QLatin1Char('/') + relative),
                  relative == QLatin1String("Init/VM517_1.dat") ? QByteArray(11185, 'p') : bytes)
            << qPrintable(relative);
}

// The XDG variables of the environment choose the config and data folders;
// $XDG_DATA_DIRS is searched for the installed program data.
TEST(ProgramFolder, FollowsTheXdgVariables) {
    QTemporaryDir root;
    installInto(root.filePath(QStringLiteral("system/zelk7m")));
    // An empty value means the variable is unset. The first $XDG_DATA_DIRS entry does not exist,
    // so the search must go on to the second one.
    const std::pair<const char*, QString> set[] = {
        {"ZELK7M_HOME", QString()},
        {"XDG_CONFIG_HOME", root.filePath(QStringLiteral("cfg"))},
        {"XDG_DATA_HOME", root.filePath(QStringLiteral("dat"))},
        {"XDG_DATA_DIRS", root.filePath(QStringLiteral("none")) + QLatin1Char(':') +
                              root.filePath(QStringLiteral("system"))},
    };
    std::vector<std::pair<const char*, QByteArray>> saved;
    for (const auto& [name, value] : set) {
        // qgetenv gives a default-constructed QByteArray for an unset variable, which the restore
        // loop below turns back into unsetting it.
        saved.emplace_back(name, qgetenv(name));
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, QFile::encodeName(value));
    }
    const ProgramFolders folders = findProgramFolders(FolderPlaces::ofThisRun());
    // The environment is put back before any expectation, so later tests in the same process see
    // it as it was.
    for (const auto& [name, value] : saved)
        value.isNull() ? qunsetenv(name) : qputenv(name, value);

    EXPECT_FALSE(folders.oneFolder);
    EXPECT_EQ(folders.installed, root.filePath(QStringLiteral("system/zelk7m")));
    EXPECT_EQ(folders.config, root.filePath(QStringLiteral("cfg/zelk7m")));
    EXPECT_EQ(folders.userData, root.filePath(QStringLiteral("dat/zelk7m")));
    // The user's Init folder is listed before the installed one, and this order is part of the
    // expectation.
    EXPECT_EQ(folders.templateFolders(),
              (QStringList{root.filePath(QStringLiteral("dat/zelk7m/Init")),
                           root.filePath(QStringLiteral("system/zelk7m/Init"))}));
}
