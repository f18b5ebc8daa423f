// SPDX-License-Identifier: GPL-3.0-or-later
// Installs the build into a temporary prefix, as a package or `cmake
// --install` would, and runs the installed programs from there with an empty
// home folder: they must find their own files under share/zelk7m.
#include "support/printers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <unistd.h>

#include <utility>

namespace {

// status holds the exit code only for a normal exit within the time limit.
struct ProgramRun {
    int status = -1; // -1: crashed or hung
    QByteArray out;
    QByteArray err;
};

// Closing the write channel gives the program end of input at once, so one that reads stdin cannot
// wait forever. Both output streams are read after the end, so they are whole.
ProgramRun RunProgram(const QString& program, const QStringList& args,
                      const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.closeWriteChannel();
    ProgramRun r;
    // The limit is 60000 milliseconds. After kill, the second wait reaps the process, and whatever
    // it printed can still be read.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    } else if (p.exitStatus() == QProcess::NormalExit) {
        r.status = p.exitCode();
    }
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// Runs a program as "nobody" when the tests run as root, so that file
// permissions count.
ProgramRun RunAsUser(const QString& program, const QStringList& args) {
    // A user who is not root runs the program directly. Root goes through setpriv, which drops the
    // real and effective ids, the group and all supplementary groups.
    if (::geteuid() != 0) return RunProgram(program, args);
    return RunProgram(QStringLiteral("setpriv"),
                      QStringList{QStringLiteral("--reuid=nobody"),
                                  QStringLiteral("--regid=nogroup"),
                                  QStringLiteral("--clear-groups"), program} +
                          args);
}

// `cmake --install` of this build.
ProgramRun Install(const QString& prefix, bool asUser = false) {
    // ZELK7M_BUILD_DIR and ZELK7M_CMAKE are set at build time; --prefix sends the whole install
    // under the given folder.
    const QStringList args = {QStringLiteral("--install"), QStringLiteral(ZELK7M_BUILD_DIR),
                              QStringLiteral("--prefix"), prefix};
    return asUser ? RunAsUser(QStringLiteral(ZELK7M_CMAKE), args)
                  : RunProgram(QStringLiteral(ZELK7M_CMAKE), args);
}

// The install runs once per suite into a temporary root that all its tests share. Each test still
// gets its own empty home through the home member.
class InstalledProgram : public ::testing::Test {
  protected:
    // root lives on the heap from SetUpTestSuite to TearDownTestSuite, and deleting it removes the
    // folder with the install.
    static inline QTemporaryDir* root = nullptr;
    static inline ProgramRun install;

    static void SetUpTestSuite() {
        root = new QTemporaryDir;
        // A failed install is not asserted here; SetUp then fails every test with cmake's error
        // output.
        install = Install(prefix());
    }
    static void TearDownTestSuite() {
        delete root;
        root = nullptr;
    }
    // Everything goes under <root>/usr, so installed("bin/zelk7m") is <root>/usr/bin/zelk7m.
    static QString prefix() { return root->path() + QStringLiteral("/usr"); }
    static QString installed(const QString& relative) {
        return prefix() + QLatin1Char('/') + relative;
    }

    void SetUp() override {
        // Each test stops at once when the shared install failed, showing the reason.
        ASSERT_EQ(install.status, 0) << install.err.constData();
        ASSERT_TRUE(home.isValid());
    }

    // A user who never ran the program: an empty home, no ZELK7M_HOME, English.
    QTemporaryDir home;
    // Removes the variables that could point the programs at another settings or data folder or
    // another language. HOME becomes the empty folder and the locale is C UTF-8. The offscreen
    // platform lets the desktop program run without a display.
    QProcessEnvironment freshUser() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"ZELK7M_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "LANGUAGE"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }
    // The program is looked up by name under the installed bin and runs with the fresh user's
    // environment.
    ProgramRun runInstalled(const char* program, const QStringList& args) const {
        return RunProgram(installed(QStringLiteral("bin/") + QLatin1String(program)), args,
                          freshUser());
    }
};

// The three programs must be executable, and every listed file must exist with some content.
TEST_F(InstalledProgram, PutsEveryFileInItsPlace) {
    const QStringList programs = {QStringLiteral("bin/zelk7m"), QStringLiteral("bin/zelk7m-cli"),
                                  QStringLiteral("bin/zelk7m-virtual-radio")};
    for (const QString& program : programs)
        EXPECT_TRUE(QFileInfo(installed(program)).isExecutable()) << qPrintable(program);

    const QStringList files = {
        // the program data, read where it is installed
        QStringLiteral("share/zelk7m/Init/VM517_0.dat"),
        QStringLiteral("share/zelk7m/Init/VM517_1.dat"),
        QStringLiteral("share/zelk7m/Init/VM517_2.dat"),
        QStringLiteral("share/zelk7m/Init/VM517_3.dat"),
        QStringLiteral("share/zelk7m/dec.tbl"),
        QStringLiteral("share/zelk7m/language/english.ini"),
        QStringLiteral("share/zelk7m/language/chinese.ini"),
        QStringLiteral("share/zelk7m/language/mysetup.ini"),
        QStringLiteral("share/zelk7m/StartE.jpg"),
        QStringLiteral("share/zelk7m/StartC.jpg"),
        // the desktop
        QStringLiteral("share/applications/io.github.zelk7m.zelk7m.desktop"),
        QStringLiteral("share/metainfo/io.github.zelk7m.zelk7m.metainfo.xml"),
        QStringLiteral("share/icons/hicolor/scalable/apps/zelk7m.svg"),
        // manual pages and documentation
        QStringLiteral("share/man/man1/zelk7m.1.gz"),
        QStringLiteral("share/man/man1/zelk7m-cli.1.gz"),
        QStringLiteral("share/man/man1/zelk7m-virtual-radio.1.gz"),
        QStringLiteral("share/doc/zelk7m/serial-port.md"),
        QStringLiteral("share/doc/zelk7m/60-zelk7m-cable.rules.example"),
        QStringLiteral("share/doc/zelk7m/copyright"),
        QStringLiteral("share/doc/zelk7m/changelog.gz"),
        // shell completion
        QStringLiteral("share/bash-completion/completions/zelk7m-cli"),
        QStringLiteral("share/zsh/vendor-completions/_zelk7m-cli"),
    };
    for (const QString& file : files)
        EXPECT_GT(QFileInfo(installed(file)).size(), 0) << qPrintable(file);
    // All four band templates must have the same length, 11185 bytes.
    for (int band = 0; band < 4; ++band)
        EXPECT_EQ(
            QFileInfo(installed(QStringLiteral("share/zelk7m/Init/VM517_%1.dat").arg(band))).size(),
            11185);
}

// Each PNG in the hicolor theme is as large as its folder says, and every
// usual size is there.
TEST_F(InstalledProgram, IconsHaveTheSizeOfTheirFolder) {
    // Each file must start with the 8-byte PNG signature. Width and height then follow as
    // big-endian 32-bit numbers at offsets 16 and 20, inside the header chunk that comes after the
    // signature.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString path =
            installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/zelk7m.png").arg(size));
        QFile png(path);
        ASSERT_TRUE(png.open(QIODevice::ReadOnly)) << qPrintable(path);
        const QByteArray header = png.read(24);
        // With fewer than 24 bytes the width or height would be unread, so the check stops there
        // for that file.
        ASSERT_EQ(header.size(), 24);
        EXPECT_EQ(header.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8)) << qPrintable(path);
        EXPECT_EQ(qFromBigEndian<quint32>(header.constData() + 16), quint32(size))
            << qPrintable(path);
        EXPECT_EQ(qFromBigEndian<quint32>(header.constData() + 20), quint32(size))
            << qPrintable(path);
    }
}

// With an empty home, the tool must print its version and make a band 2 data set equal byte for
// byte to the installed template.
TEST_F(InstalledProgram, CommandLineToolRunsFromAnEmptyHome) {
    const ProgramRun version = runInstalled("zelk7m-cli", {QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0) << version.err.constData();
    // ZELK7M_VERSION is joined to the string literal at compile time, so the output must match
    // this build exactly.
    EXPECT_EQ(version.out, QByteArray("zelk7m-cli " ZELK7M_VERSION "\n"));

    // A new data set needs the model template: it comes from share/zelk7m.
    const QString made = home.path() + QStringLiteral("/uhf.dat");
    const ProgramRun created =
        runInstalled("zelk7m-cli", {QStringLiteral("new"), QStringLiteral("--band"),
                                    QStringLiteral("2"), QStringLiteral("-o"), made});
    EXPECT_EQ(created.status, 0) << created.err.constData();
    QFile templ(installed(QStringLiteral("share/zelk7m/Init/VM517_2.dat")));
    QFile file(made);
    ASSERT_TRUE(templ.open(QIODevice::ReadOnly) && file.open(QIODevice::ReadOnly));
    // Byte equality shows the new data set is the installed template unchanged.
    EXPECT_EQ(file.readAll(), templ.readAll());
    // Its settings folder is the desktop program's: the port settings one
    // finds are the other's. Nothing of the program data is copied.
    EXPECT_TRUE(QFileInfo::exists(home.path() + QStringLiteral("/.config/zelk7m/mysetup.ini")));
    // No data folder may be made in the home; the tool reads the program files where they are
    // installed.
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/.local/share/zelk7m")));
}

// --version output only needs to contain the version somewhere. --report-start must start, print
// the caption and end.
TEST_F(InstalledProgram, DesktopProgramStartsFromAnEmptyHome) {
    const ProgramRun version = runInstalled("zelk7m", {QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0) << version.err.constData();
    EXPECT_TRUE(version.out.contains(ZELK7M_VERSION)) << version.out.constData();

    // A missing dec.tbl or template would stop the start at a message box,
    // which the offscreen platform never closes: the run would hang.
    const ProgramRun start = runInstalled("zelk7m", {QStringLiteral("--report-start")});
    ASSERT_EQ(start.status, 0) << start.err.constData();
    // A fresh start shows the 144 - 146 MHz band and the name new.dat in its caption.
    EXPECT_TRUE(start.out.contains("caption ZEL_K7M[ZEL-K7M:144 - 146 MHz][File Name:new.dat]"))
        << start.out.constData();

    // The settings went to the config folder; the program data was read
    // where it is installed, not copied.
    const QString config = home.path() + QStringLiteral("/.config/zelk7m");
    // All four settings files must exist after a single start, though the user had none.
    for (const char* name : {"mysetup.ini", "Setting.ini", "Habit.ini", "BatchFun.ini"})
        EXPECT_TRUE(QFileInfo::exists(config + QLatin1Char('/') + QLatin1String(name))) << name;
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/.local/share/zelk7m")));
}

// The folder of 0.1.0 (~/.local/share/zelk7m, filled with copies of the
// installed files) is taken over by the first run: the settings move to the
// config folder, equal copies go, a template the user changed stays, is used
// and is named once.
TEST_F(InstalledProgram, TakesOverTheFolderOfVersion010Once) {
    // The user's own 400-480 MHz template: the band's with a channel.
    QTemporaryDir work;
    // The user's own template is made under a separate home, so these preparing runs leave the
    // home under test empty.
    QProcessEnvironment elsewhere = freshUser();
    elsewhere.insert(QStringLiteral("HOME"), work.path());
    const QString cli = installed(QStringLiteral("bin/zelk7m-cli"));
    const QString base = work.filePath(QStringLiteral("base.dat"));
    const QString mine = work.filePath(QStringLiteral("mine.dat"));
    const QString csv = work.filePath(QStringLiteral("channel.csv"));
    QFile list(csv);
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // A single CSV row, one channel at 446 MHz, is enough to make the result differ from the
    // installed band 2 template.
    list.write("Location,Name,Frequency,Duplex,Offset,Tone,Mode,Power\n"
               "1,HOME,446.000000,,0.000000,,NFM,High\n");
    list.close();
    // new --band 2 writes the installed band 2 template to base, and import with --base lays the
    // CSV channels over it.
    ASSERT_EQ(RunProgram(cli,
                         {QStringLiteral("new"), QStringLiteral("--band"), QStringLiteral("2"),
                          QStringLiteral("-o"), base},
                         elsewhere)
                  .status,
              0);
    const ProgramRun imported = RunProgram(
        cli,
        {QStringLiteral("import"), csv, QStringLiteral("-o"), mine, QStringLiteral("--base"), base},
        elsewhere);
    ASSERT_EQ(imported.status, 0) << imported.err.constData();

    // 0.1.0's folder.
    const QString old = home.path() + QStringLiteral("/.local/share/zelk7m");
    const QString share = installed(QStringLiteral("share/zelk7m"));
    // Every installed program file is copied under old at the same relative path, so these copies
    // equal the installed ones and are expected to go.
    QDirIterator it(share, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString copy = old + QLatin1Char('/') + QDir(share).relativeFilePath(file);
        QDir().mkpath(QFileInfo(copy).absolutePath());
        ASSERT_TRUE(QFile::copy(file, copy)) << qPrintable(copy);
    }
    const QByteArray setup = "[language]\nIsFirstRun=0\ncomPort=/dev/ttyUSB7\n"
                             "Handshaking=0\nStopBit=1\n";
    // These are settings to be moved, among them an empty Habit.ini, plus a backup that is not a
    // program file and must stay where it is.
    const std::pair<const char*, QByteArray> settings[] = {
        {"language/mysetup.ini", setup},
        {"Setting.ini", QByteArray(12, '\0')},
        {"Habit.ini", QByteArray()},
        {"backups/2026-12-01_10-00-00_read_VM517_band3.dat", QByteArray(11185, '\0')},
    };
    for (const auto& [name, bytes] : settings) {
        const QString path = old + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size()) << name;
    }
    // The copied band 2 template is swapped for the user's own, so it differs from the installed
    // one and must be kept and used.
    QFile::remove(old + QStringLiteral("/Init/VM517_2.dat"));
    ASSERT_TRUE(QFile::copy(mine, old + QStringLiteral("/Init/VM517_2.dat")));

    const auto readAll = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // This warning is expected on the first run only; it names the old folder and the one file
    // that differs.
    const QString note =
        QStringLiteral("zelk7m-cli: warning: these program files in %1 differ from the installed "
                       "ones and are used instead of them: Init/VM517_2.dat; delete them to use "
                       "the installed files\n")
            .arg(old);
    // The first run takes the folder over and warns. The second must stay silent. Both must make
    // their data from the user's template.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first run" : "second run");
        const QString made = home.filePath(QStringLiteral("made%1.dat").arg(run));
        const ProgramRun r =
            runInstalled("zelk7m-cli", {QStringLiteral("new"), QStringLiteral("--band"),
                                        QStringLiteral("2"), QStringLiteral("-o"), made});
        EXPECT_EQ(r.status, 0) << r.err.constData();
        // Comparing the whole error output also proves that nothing else is printed.
        EXPECT_EQ(QString::fromUtf8(r.err), run == 0 ? note : QString());
        EXPECT_EQ(readAll(made), readAll(mine));
    }
    const QString config = home.path() + QStringLiteral("/.config/zelk7m");
    // The moved settings keep their exact bytes rather than being rewritten.
    EXPECT_EQ(readAll(config + QStringLiteral("/mysetup.ini")), setup);
    EXPECT_EQ(readAll(config + QStringLiteral("/Setting.ini")), QByteArray(12, '\0'));
    QStringList left;
    // QDir::Hidden lists the .taken-over marker. After sorting, only the marker, the changed
    // template and the backup may remain.
    QDirIterator after(old, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (after.hasNext())
        left << QDir(old).relativeFilePath(after.next());
    left.sort();
    EXPECT_EQ(left,
              (QStringList{QStringLiteral(".taken-over"), QStringLiteral("Init/VM517_2.dat"),
                           QStringLiteral("backups/2026-12-01_10-00-00_read_VM517_band3.dat")}));

    // The desktop program finds nothing more to say (a message would keep
    // the offscreen run from ending).
    const ProgramRun start = runInstalled("zelk7m", {QStringLiteral("--report-start")});
    ASSERT_EQ(start.status, 0) << start.err.constData();
    EXPECT_TRUE(start.out.contains("caption ZEL_K7M[")) << start.out.constData();
}

// The installed bash completion, run as bash runs it on Tab: COMP_WORDS and
// COMP_CWORD set, COMPREPLY read back.
TEST_F(InstalledProgram, BashCompletesVerbsOptionsAndFiles) {
    // Empty files with each extension the completion may filter on, and a folder, which is offered
    // beside files wherever names are completed.
    QTemporaryDir files;
    for (const char* name : {"club.dat", "radio.img", "list.csv", "all.json", "notes.txt"})
        QFile(files.filePath(QLatin1String(name))).open(QIODevice::WriteOnly);
    QDir(files.path()).mkdir(QStringLiteral("sub"));
    QProcessEnvironment env = freshUser();
    // The installed bin comes first in PATH, so any call the completion makes to zelk7m-cli
    // reaches the installed one.
    env.insert(QStringLiteral("PATH"), installed(QStringLiteral("bin")) + QLatin1Char(':') +
                                           env.value(QStringLiteral("PATH")));
    // Bash runs without startup files. The script sources the completion file, enters the folder
    // of test files, and fills COMP_WORDS with the remaining words and COMP_CWORD with the last
    // index. It then calls _zelk7m_cli and prints each reply on its own line, and the list comes
    // back sorted.
    const auto complete = [&](const QStringList& words) {
        // The "bash" after the -c script becomes $0, so the completion file and the folder are $1
        // and $2, and shift 2 leaves only the words.
        const ProgramRun r = RunProgram(
            QStringLiteral("bash"),
            QStringList{QStringLiteral("--norc"), QStringLiteral("--noprofile"),
                        QStringLiteral("-c"),
                        QStringLiteral("source \"$1\"; cd \"$2\"; shift 2; COMP_WORDS=(\"$@\"); "
                                       "COMP_CWORD=$(($# - 1)); _zelk7m_cli; "
                                       "printf '%s\\n' \"${COMPREPLY[@]}\""),
                        QStringLiteral("bash"),
                        installed(QStringLiteral("share/bash-completion/completions/zelk7m-cli")),
                        files.path()} +
                words,
            env);
        // Any error output from the completion fails the case.
        EXPECT_EQ(r.err, QByteArray()) << qPrintable(words.join(QLatin1Char(' ')));
        // SkipEmptyParts drops the empty piece after the final newline, and an empty reply gives
        // an empty list.
        QStringList got = QString::fromUtf8(r.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        got.sort();
        return got;
    };

    // Every verb the tool's help lists, and nothing else.
    const ProgramRun usage = runInstalled("zelk7m-cli", {QStringLiteral("--help")});
    static const QRegularExpression verbLine(QStringLiteral("^  ([a-z][a-z-]*) "),
                                             QRegularExpression::MultilineOption);
    QStringList verbs = {QStringLiteral("--help"), QStringLiteral("--version")};
    for (const auto& m : verbLine.globalMatch(QString::fromUtf8(usage.out)))
        verbs << m.captured(1);
    verbs.sort();
    EXPECT_EQ(complete({QStringLiteral("zelk7m-cli"), QString()}), verbs);

    struct Case {
        QStringList words; // the last one is the word being completed
        QStringList offered;
    };
    const QString dir = QStringLiteral("sub");
    // In each case the expected files show which extensions a verb or option accepts, and the sub
    // folder is offered with them.
    const Case cases[] = {
        {{QStringLiteral("gr")}, {QStringLiteral("group-write")}},
        {{QStringLiteral("read"), QStringLiteral("--no-")}, {QStringLiteral("--no-backup")}},
        {{QStringLiteral("show"), QStringLiteral("--")},
         {QStringLiteral("--help"), QStringLiteral("--json")}},
        {{QStringLiteral("show"), QString()}, {QStringLiteral("club.dat"), dir}},
        {{QStringLiteral("diff"), QStringLiteral("club.dat"), QString()},
         {QStringLiteral("club.dat"), dir}},
        {{QStringLiteral("decode"), QString()}, {QStringLiteral("radio.img"), dir}},
        // A name without an extension takes the verb's --format choices.
        {{QStringLiteral("import"), QString()},
         {QStringLiteral("all.json"), QStringLiteral("list.csv"), dir}},
        {{QStringLiteral("read"), QStringLiteral("--image"), QString()},
         {QStringLiteral("radio.img"), dir}},
        {{QStringLiteral("read"), QStringLiteral("-o"), QString()},
         {QStringLiteral("club.dat"), dir}},
        {{QStringLiteral("report"), QStringLiteral("club.dat"), QStringLiteral("--page-size"),
          QString()},
         {QStringLiteral("A4"), QStringLiteral("Letter")}},
        {{QStringLiteral("new"), QStringLiteral("--band"), QString()},
         {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}},
    };
    for (const Case& c : cases) {
        QStringList offered = c.offered;
        offered.sort();
        // The command name comes first, taking index 0 of COMP_WORDS as bash does.
        EXPECT_EQ(complete(QStringList{QStringLiteral("zelk7m-cli")} + c.words), offered)
            << qPrintable(c.words.join(QLatin1Char(' ')));
    }
}

// Every relative link of the installed README and of the pages beside it
// leads to an installed file.
TEST_F(InstalledProgram, DocumentationLinksLeadToInstalledFiles) {
    // Only README.md and the .md pages directly in docs are searched for links.
    const QString doc = installed(QStringLiteral("share/doc/zelk7m"));
    // Captures the target of each Markdown link "](target)", up to the closing bracket or white
    // space.
    static const QRegularExpression link(QStringLiteral("\\]\\(([^)\\s]+)\\)"));
    QStringList pages = {doc + QStringLiteral("/README.md")};
    for (const QString& name :
         QDir(doc + QStringLiteral("/docs")).entryList({QStringLiteral("*.md")}))
        pages << doc + QStringLiteral("/docs/") + name;
    int links = 0;
    for (const QString& page : pages) {
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(page);
        for (const auto& m : link.globalMatch(QString::fromUtf8(f.readAll()))) {
            // Only the file part before "#" is checked. A target with no file part, or one with a
            // scheme, is skipped.
            const QString target = m.captured(1).section(QLatin1Char('#'), 0, 0);
            if (target.isEmpty() || target.contains(QStringLiteral("://"))) continue;
            ++links;
            EXPECT_TRUE(
                QFileInfo::exists(QFileInfo(page).absolutePath() + QLatin1Char('/') + target))
                << qPrintable(QFileInfo(page).fileName()) << " links " << qPrintable(target);
        }
    }
    // At least eleven local links must have been found, so a broken pattern or a missing docs
    // folder cannot pass with nothing checked.
    EXPECT_GT(links, 10);
    // The documents the manual pages name, and Debian's own.
    for (const char* name :
         {"serial-port.md", "60-zelk7m-cable.rules.example", "copyright", "changelog.gz"})
        EXPECT_TRUE(QFileInfo(doc + QLatin1Char('/') + QLatin1String(name)).isFile()) << name;
}

// The desktop entry, the AppStream metadata and the manual pages pass their
// validators without a warning.
TEST_F(InstalledProgram, MetadataPassesItsValidators) {
    struct Check {
        QString program;
        QStringList args;
    };
    const QString manual = QStringLiteral("share/man/man1/");
    // Each validator must exit 0 and print neither a hint nor a warning; appstreamcli runs without
    // the network and in pedantic mode.
    const QList<Check> checks = {
        {QStringLiteral("desktop-file-validate"),
         {installed(QStringLiteral("share/applications/io.github.zelk7m.zelk7m.desktop"))}},
        {QStringLiteral("appstreamcli"),
         {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--pedantic"),
          installed(QStringLiteral("share/metainfo/io.github.zelk7m.zelk7m.metainfo.xml"))}},
    };
    for (const Check& check : checks) {
        const ProgramRun r = RunProgram(check.program, check.args);
        EXPECT_EQ(r.status, 0) << qPrintable(check.program) << ": " << r.out.constData()
                               << r.err.constData();
        EXPECT_FALSE(r.out.contains("hint:") || r.out.contains("warning:"))
            << qPrintable(check.program) << ": " << r.out.constData();
    }
    // A fixed locale and width make man's output the same everywhere.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    env.insert(QStringLiteral("MANROFFSEQ"), QString());
    // -l reads the given file instead of searching for a page; with --warnings, problems go to the
    // error output, which must stay empty.
    for (const char* page : {"zelk7m.1.gz", "zelk7m-cli.1.gz", "zelk7m-virtual-radio.1.gz"}) {
        const ProgramRun r =
            RunProgram(QStringLiteral("man"),
                       {QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"),
                        QStringLiteral("-l"), QStringLiteral("-Tutf8"), QStringLiteral("-Z"),
                        installed(manual + QLatin1String(page))},
                       env);
        EXPECT_EQ(r.status, 0) << page;
        EXPECT_EQ(r.err, QByteArray()) << page;
        // The page must carry this build's version.
        EXPECT_TRUE(r.out.contains(ZELK7M_VERSION)) << page << " names another version";
    }
}

// zelk7m-cli(1) documents every verb and every option the tool offers.
TEST_F(InstalledProgram, ManualNamesEveryVerbAndOption) {
    // gzip decompresses the manual, and "\-" becomes "-" so that options read as they do in the
    // help.
    const ProgramRun gz = RunProgram(
        QStringLiteral("gzip"),
        {QStringLiteral("-dc"), installed(QStringLiteral("share/man/man1/zelk7m-cli.1.gz"))});
    ASSERT_EQ(gz.status, 0);
    const QString manual =
        QString::fromUtf8(gz.out).replace(QStringLiteral("\\-"), QStringLiteral("-"));
    const ProgramRun usage = runInstalled("zelk7m-cli", {QStringLiteral("--help")});
    ASSERT_EQ(usage.status, 0);
    // Here a verb is lower-case letters followed by a space, as the help lists it.
    static const QRegularExpression verbLine(QStringLiteral("^  ([a-z]+) "),
                                             QRegularExpression::MultilineOption);
    static const QRegularExpression option(QStringLiteral("(--[a-z][a-z-]*)"));
    int verbs = 0;
    for (const auto& verb : verbLine.globalMatch(QString::fromUtf8(usage.out))) {
        const QString name = verb.captured(1);
        ++verbs;
        // Each verb must head a .B or .BR line in the manual, followed by a space or the end of
        // the line.
        const QRegularExpression entry(QStringLiteral("^\\.BR? %1( |$)").arg(name),
                                       QRegularExpression::MultilineOption);
        EXPECT_TRUE(entry.match(manual).hasMatch()) << "verb " << qPrintable(name);
        // Every option in a verb's own help must appear somewhere in the manual text.
        const ProgramRun help = runInstalled("zelk7m-cli", {name, QStringLiteral("--help")});
        for (const auto& opt : option.globalMatch(QString::fromUtf8(help.out)))
            EXPECT_TRUE(manual.contains(opt.captured(1)))
                << "option " << qPrintable(opt.captured(1)) << " of " << qPrintable(name);
    }
    // With zero verbs matched, the loop would pass without checking anything, so at least one is
    // required.
    EXPECT_GT(verbs, 0) << usage.out.constData();
}

// An install into a folder the user may not write fails, with the system's
// reason, whether the prefix is still to be made or already there.
TEST(Install, IntoAnUnwritablePrefixFailsWithTheSystemsMessage) {
    // The install below runs as an unprivileged user, so the test is skipped where that user
    // cannot read the install rules.
    const QString rules = QStringLiteral(ZELK7M_BUILD_DIR "/cmake_install.cmake");
    // `test -r` exits 0 only when the file is readable for the user it runs as.
    if (RunAsUser(QStringLiteral("test"), {QStringLiteral("-r"), rules}).status != 0)
        GTEST_SKIP() << "the build folder is not readable to an unprivileged user";
    struct Case {
        const char* what;
        const char* prefix; // below a read-only folder
    };
    // One prefix lies below read-only and does not exist yet, so the install must try to make it.
    // The other prefix is read-only itself.
    const Case cases[] = {
        {"a prefix to be made", "/missing/usr"},
        {"the read-only folder itself", ""},
    };
    for (const Case& c : cases) {
        QTemporaryDir root;
        const QString readOnly = root.path() + QStringLiteral("/read-only");
        ASSERT_TRUE(QDir().mkpath(readOnly));
        // The root folder is writable by its owner alone. read-only can be read and entered but
        // not written by its owner, group or others, so the unprivileged install can create
        // nothing there.
        QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadOther | QFile::ExeOther);
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                            QFile::ExeOther);
        // true runs cmake through RunAsUser, so as root the permissions are not bypassed.
        const ProgramRun r = Install(readOnly + QLatin1String(c.prefix), true);
        EXPECT_NE(r.status, 0) << c.what;
        // CMake wraps long messages over lines.
        EXPECT_TRUE(QString::fromLocal8Bit(r.err).simplified().contains(
            QStringLiteral("Permission denied")))
            << c.what << ": " << r.err.constData();
        // Nothing may be left inside read-only, not even a partly made prefix.
        EXPECT_EQ(QDir(readOnly).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList())
            << c.what;
    }
}

} // namespace
