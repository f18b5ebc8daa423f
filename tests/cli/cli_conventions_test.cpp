// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m-cli as scripts use it: exit statuses, usage, "-" for standard input
// and output, FIFOs, full disks, file names as the system has them.
#include "cli_runner.h"
#include "support/file_helpers.h"
#include "support/printers.h"
#include "support/rich_data.h"

#include "cli/progress.h"
#include "cli/terminal_text.h"
#include "files/data_file.h"
#include "files/file_io.h"
#include "files/workspace.h"
#include "model/image.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace zelk7m;
using test::CliRun;

namespace {

// A folder with a data file "a.dat" and an image "a.img" made by the CLI.
class CliFiles : public ::testing::Test {
  protected:
    // One folder serves every test of the suite: it is made once in SetUpTestSuite and removed in
    // TearDownTestSuite, so files a test adds to it (n.dat, keep.dat, rich.dat, the FIFO) are
    // still there for later tests of the same run. The pointer is null outside the suite.
    static inline QTemporaryDir* dir = nullptr;
    // "new" must run before "encode", since encode reads the a.dat that new wrote. Neither status
    // is checked here, so a broken CLI shows up later as tests that cannot find or compare a.dat
    // or a.img.
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        test::RunCli({QStringLiteral("new"), QStringLiteral("-o"), path("a.dat")});
        test::RunCli(
            {QStringLiteral("encode"), path("a.dat"), QStringLiteral("-o"), path("a.img")});
    }
    // Deleting the QTemporaryDir removes the folder with everything the tests left in it.
    // Resetting the pointer keeps a dangling one from being used by a later suite.
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    // Dereferences dir, so it may only be called while the suite is set up.
    static QString path(const char* name) { return dir->filePath(QString::fromLatin1(name)); }
    // "@name" stands for a file in the folder.
    static QStringList arguments(const std::vector<const char*>& args) {
        // An empty argument has '\0' as its first character, not '@', so it stays empty; the
        // "--port ''" cases depend on that.
        QStringList list;
        for (const char* a : args)
            list << (a[0] == '@' ? path(a + 1) : QString::fromLatin1(a));
        return list;
    }
};

// One run of the CLI and what it must give. err is searched for as a substring of standard error,
// and an empty err matches any output, so the success cases only check the status.
struct StatusCase {
    std::vector<const char*> args;
    int status;
    const char* err; // part of what is printed on stderr
};

// gtest prints a failing parameter with this: the run's arguments separated by spaces.
void PrintTo(const StatusCase& c, std::ostream* os) {
    for (const char* a : c.args)
        *os << a << ' ';
}

// Puts the shared folder together with one StatusCase per test.
class CliStatus : public CliFiles, public ::testing::WithParamInterface<StatusCase> {};

} // namespace

TEST_P(CliStatus, EveryVerbEndsWithZeroOneOrTwo) {
    const StatusCase c = GetParam();
    // The status is read as 0 for success, 1 for a failure of the work and 2 for a usage error.
    const CliRun r = test::RunCli(arguments(c.args));
    EXPECT_EQ(r.status, c.status) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(c.err)) << r.err.toStdString();
    // Every error names the program first; a usage error shows the usage
    // on standard error, never on standard output.
    if (c.status != 0) {
        // Checked only for nonzero statuses, because a successful run may print nothing at all on
        // standard error.
        EXPECT_TRUE(r.err.startsWith("zelk7m-cli: ")) << r.err.toStdString();
    }
    if (c.status == 2) {
        // A usage error must leave standard output empty, so a script that pipes the output never
        // receives the usage text as data.
        EXPECT_TRUE(r.err.contains("Usage: zelk7m-cli ")) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
}

// "@missing.dat" and the "no/such" folders are never created. a.img handed to show fails the data
// file's size check. a.dat handed to decode fails the image size check. write fails on the data
// check before it reaches the port, because the a.dat made by new holds no channel.
INSTANTIATE_TEST_SUITE_P(
    Verbs, CliStatus,
    ::testing::Values(
        // Usage errors: 2, with the verb's usage line.
        StatusCase{{"new"}, 2, "Usage: zelk7m-cli new [--band 0..3] -o FILE.dat"},
        StatusCase{{"new", "--band", "4", "-o", "@n.dat"}, 2, "the band must be 0, 1, 2 or 3"},
        StatusCase{{"new", "--band", "x", "-o", "@n.dat"}, 2, "Usage: zelk7m-cli new"},
        StatusCase{{"new", "extra", "-o", "@n.dat"}, 2, "unexpected argument 'extra'"},
        StatusCase{{"show"}, 2, "Usage: zelk7m-cli show FILE.dat [--json]"},
        StatusCase{{"show", "@a.dat", "@a.dat"}, 2, "unexpected argument"},
        StatusCase{{"show", "--frobnicate", "@a.dat"}, 2, "Unknown option 'frobnicate'"},
        StatusCase{{"encode", "@a.dat"}, 2, "Usage: zelk7m-cli encode FILE.dat -o IMAGE.img"},
        StatusCase{{"encode", "@a.dat", "@b", "-o", "@x.img"}, 2, "unexpected argument"},
        StatusCase{{"decode", "@a.img"}, 2, "Usage: zelk7m-cli decode IMAGE.img -o FILE.dat"},
        StatusCase{{"read"}, 2, "Usage: zelk7m-cli read"},
        StatusCase{{"read", "-o", "@r.dat", "extra"}, 2, "unexpected argument 'extra'"},
        StatusCase{{"read", "-o", "-", "--image", "-"}, 2, "only one output"},
        StatusCase{{"read", "--port", "", "-o", "@r.dat"}, 2, "--port needs a port name"},
        StatusCase{{"write"}, 2, "Usage: zelk7m-cli write"},
        StatusCase{{"write", "-", "--password", "-"}, 2, "standard input cannot carry both"},
        StatusCase{{"info", "extra"}, 2, "Usage: zelk7m-cli info"},
        StatusCase{{"info", "--port", ""}, 2, "--port needs a port name"},
        StatusCase{{"ports", "extra"}, 2, "Usage: zelk7m-cli ports"},
        StatusCase{{"doctor", "extra"}, 2, "Usage: zelk7m-cli doctor [--port PORT]... [--json]"},
        StatusCase{{"doctor", "--port", ""}, 2, "--port needs a port name"},
        StatusCase{{"group-write", "@a.dat"}, 2, "--log LOG.csv is required"},
        StatusCase{
            {"group-write", "-", "--log", "@g.csv"}, 2, "standard input answers the prompts"},
        StatusCase{
            {"group-write", "@a.dat", "--log", "@g.csv", "--port", "/dev/x", "--port", "/dev/x"},
            2,
            "a port is given twice"},
        StatusCase{{"frobnicate"}, 2, "unknown verb 'frobnicate'"},
        StatusCase{{"--frobnicate"}, 2, "unknown option '--frobnicate'"},
        StatusCase{{}, 2, "Usage: zelk7m-cli VERB [OPTIONS]"},
        // Failures: 1.
        StatusCase{{"show", "@missing.dat"}, 1, "file error. (No such file or directory)"},
        StatusCase{{"show", "@a.img"}, 1, "file version error. (expected 11185 bytes, found 7168)"},
        StatusCase{{"encode", "@a.dat", "-o", "@no/such/x.img"}, 1, "does not exist"},
        StatusCase{{"decode", "@a.dat", "-o", "@x.dat"}, 1, "exactly 7168 bytes"},
        StatusCase{{"new", "-o", "@no/such/n.dat"}, 1, "does not exist"},
        StatusCase{{"read", "--port", "/dev/zelk7m-no-such-port", "-o", "@r.dat"},
                   1,
                   "Cannot Open Communication Port."},
        StatusCase{{"write", "--port", "/dev/zelk7m-no-such-port", "@a.dat"},
                   1,
                   "The data can be written only when it holds at least one channel."},
        StatusCase{
            {"info", "--port", "/dev/zelk7m-no-such-port"}, 1, "Cannot Open Communication Port."},
        // Success: 0.
        StatusCase{{"show", "@a.dat"}, 0, ""}, StatusCase{{"ports"}, 0, ""},
        StatusCase{{"new", "--band", "0", "-o", "@n.dat"}, 0, ""}));

// Every verb listed must answer --help on standard output with status 0, starting with its own
// usage line.
TEST_F(CliFiles, HelpNamesTheVerbAndVersionComesFromTheBuild) {
    for (const char* verb : {"new", "show", "encode", "decode", "read", "write", "group-write",
                             "info", "ports", "doctor"}) {
        const CliRun r = test::RunCli({QString::fromLatin1(verb), QStringLiteral("--help")});
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.out.startsWith("Usage: zelk7m-cli " + QByteArray(verb) + " [options]"))
            << r.out.left(80).toStdString();
    }
    // The regular expression allows exactly one line of three dot-separated numbers, and nothing
    // after the newline.
    const CliRun version = test::RunCli({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^zelk7m-cli \\d+\\.\\d+\\.\\d+\\n$"))
                    .match(QString::fromLatin1(version.out))
                    .hasMatch())
        << version.out.toStdString();
}

TEST_F(CliFiles, DashIsStandardInputAndOutput) {
    // The bytes "new" writes to standard output must equal the a.dat it wrote to a file in
    // SetUpTestSuite, so new must give the same bytes on every run.
    const CliRun made =
        test::RunCli({QStringLiteral("new"), QStringLiteral("-o"), QStringLiteral("-")});
    ASSERT_EQ(made.status, 0) << made.err.toStdString();
    EXPECT_EQ(made.out, test::ReadWholeFile(path("a.dat")));

    const CliRun shown = test::RunCli({QStringLiteral("show"), QStringLiteral("-")}, made.out);
    EXPECT_EQ(shown.status, 0) << shown.err.toStdString();
    EXPECT_TRUE(shown.out.contains("144 - 146 MHz"));
    // Naming /dev/stdin must give the same output as "-".
    EXPECT_EQ(test::RunCli({QStringLiteral("show"), QStringLiteral("/dev/stdin")}, made.out).out,
              shown.out);

    // encode and decode chained through standard input and output. The image must match a.img byte
    // for byte; the decoded data is only checked for its size.
    const CliRun encoded = test::RunCli(
        {QStringLiteral("encode"), QStringLiteral("-"), QStringLiteral("-o"), QStringLiteral("-")},
        made.out);
    ASSERT_EQ(encoded.status, 0) << encoded.err.toStdString();
    EXPECT_EQ(encoded.out, test::ReadWholeFile(path("a.img")));
    const CliRun decoded = test::RunCli(
        {QStringLiteral("decode"), QStringLiteral("-"), QStringLiteral("-o"), QStringLiteral("-")},
        encoded.out);
    ASSERT_EQ(decoded.status, 0) << decoded.err.toStdString();
    EXPECT_EQ(decoded.out.size(), kDataFileSize);
}

TEST_F(CliFiles, AFifoIsReadAndOneWithoutAWriterEndsWithAMessage) {
    const QString fifo = path("fifo.dat");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QByteArray data = test::ReadWholeFile(path("a.dat"));
    // Opening a FIFO for writing blocks until a reader opens it, so this thread waits for the CLI
    // to open the file. It is joined only after the run has ended.
    std::thread writer([&] {
        QFile f(fifo);
        if (f.open(QIODevice::WriteOnly)) f.write(data);
    });
    const CliRun shown = test::RunCli({QStringLiteral("show"), fifo});
    writer.join();
    EXPECT_EQ(shown.status, 0) << shown.err.toStdString();
    EXPECT_TRUE(shown.out.contains("144 - 146 MHz"));

    // No writer is started this time, so the CLI must give up on its own and explain why, with
    // status 1.
    const CliRun waiting = test::RunCli({QStringLiteral("show"), fifo});
    EXPECT_EQ(waiting.status, 1); // and not -1: it did not hang
    EXPECT_TRUE(waiting.err.contains("nothing was written into this FIFO"))
        << waiting.err.toStdString();
    // The FIFO is removed because the folder is shared with the tests that follow.
    QFile::remove(fifo);
}

TEST_F(CliFiles, AFullDiskAndAFileSizeLimitAreReportedInTheSystemsWords) {
    // Every write to /dev/full fails with ENOSPC, so the system's own text for that error must
    // reach standard error.
    const auto toFullDisk = [](QProcess& p) {
        p.setStandardOutputFile(QStringLiteral("/dev/full"));
    };
    CliRun r = test::RunCli(
        {QStringLiteral("encode"), path("a.dat"), QStringLiteral("-o"), QStringLiteral("-")}, {},
        toFullDisk);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("No space left on device")) << r.err.toStdString();
    r = test::RunCli({QStringLiteral("show"), path("a.dat")}, {}, toFullDisk);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("No space left on device")) << r.err.toStdString();

    ASSERT_TRUE(test::WriteWholeFile(path("keep.dat"), "previous"));
    r = test::RunCli({QStringLiteral("new"), QStringLiteral("-o"), path("keep.dat")}, {},
                     [](QProcess& p) {
                         // Runs in the child before the program starts. The limit is 4096 bytes,
                         // and SIGXFSZ is ignored, so a write past the limit fails with EFBIG
                         // instead of killing the process. The error then has to come back as
                         // "File too large".
                         p.setChildProcessModifier([] {
                             std::signal(SIGXFSZ, SIG_IGN);
                             rlimit small{4096, 4096};
                             setrlimit(RLIMIT_FSIZE, &small);
                         });
                     });
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("File too large")) << r.err.toStdString();
    // A write that fails must leave the previous file as it was, not a truncated one.
    EXPECT_EQ(test::ReadWholeFile(path("keep.dat")), QByteArray("previous"));
}

TEST_F(CliFiles, FileNamesThatAreNotUtf8AreKept) {
    // The shell hands the name's bytes over as they are: "x", 0xFF, "y.dat".
    const QByteArray folder = QFile::encodeName(dir->path());
    // In the script, $0 is the CLI and $1 is the folder. printf makes the raw byte, which reaches
    // new and show unchanged, with no Qt conversion of the name in between.
    const CliRun r = test::RunProgram(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("name=\"$1/$(printf 'x\\377y.dat')\" && \"$0\" new -o \"$name\" && "
                        "\"$0\" show \"$name\""),
         test::BuiltProgram("zelk7m-cli"), dir->path()});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("144 - 146 MHz"));
    struct stat st {};
    // stat with the raw bytes proves the file on disk has exactly that name and a full data file's
    // size.
    EXPECT_EQ(::stat((folder + "/x\xFFy.dat").constData(), &st), 0);
    EXPECT_EQ(st.st_size, kDataFileSize);
    ::unlink((folder + "/x\xFFy.dat").constData());
}

TEST_F(CliFiles, DecodeWarnsAboutAnImageWithoutAModelCode) {
    // An image of RadioImage::kSize bytes, all 0xFF: it has the right size but holds no model
    // code.
    ASSERT_TRUE(test::WriteWholeFile(path("blank.img"), QByteArray(RadioImage::kSize, '\xFF')));
    CliRun r = test::RunCli(
        {QStringLiteral("decode"), path("blank.img"), QStringLiteral("-o"), path("blank.dat")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // The warning names the image by its file name's bytes, as QFile::encodeName gives them.
    EXPECT_TRUE(r.err.contains("warning: " + QFile::encodeName(path("blank.img")) +
                               " carries no model code"))
        << r.err.toStdString();
    Workspace w;
    ASSERT_TRUE(w.openDataFile(path("blank.dat")).ok());
    // Even so, the decoded data file opens with the model code VM517.
    EXPECT_EQ(w.identity.modelCode, QStringLiteral("VM517"));

    // Decoding an image made by encode must print nothing on standard error.
    r = test::RunCli(
        {QStringLiteral("decode"), path("a.img"), QStringLiteral("-o"), path("again.dat")});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
}

TEST_F(CliFiles, NewReportsATemplateOfTheWrongLength) {
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Init")));
    // A template under ZELK7M_HOME/Init of only 100 bytes, where a full data file is expected.
    ASSERT_TRUE(test::WriteWholeFile(home.filePath(QStringLiteral("Init/VM517_3.dat")),
                                     QByteArray(100, 0)));
    const CliRun r =
        test::RunCli({QStringLiteral("new"), QStringLiteral("-o"), path("fromdefaults.dat")}, {},
                     [&](QProcess& p) {
                         QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                         env.insert(QStringLiteral("ZELK7M_HOME"), home.path());
                         p.setProcessEnvironment(env);
                     });
    // A bad template is reported but does not fail the run: status 0, and the full-size file
    // written is the defaults.
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.contains("Init/VM517_3.dat: file version error. (expected 11185 bytes, "
                               "found 100)"))
        << r.err.toStdString();
    EXPECT_EQ(test::ReadWholeFile(path("fromdefaults.dat")).size(), kDataFileSize); // the defaults
}

TEST(CliProgress, OneLineOfConstantWidthWithBarPercentageAndTimeLeft) {
    struct Case {
        int percent;
        qint64 elapsedMs;
        int bar; // '#' drawn
        const char* tail;
    };
    // The expected values fit a bar of 30 '#' and a time left of elapsed / percent × (100 −
    // percent). For 25% after 30000 ms: 30000 / 25 × 75 = 90000 ms, shown as 1:30, and 25 × 30 /
    // 100 = 7.5 gives 7 '#'. For 1% after 700 ms: 69300 ms, shown as 1:09. At 0% no time is shown.
    const Case cases[] = {{0, 0, 0, "  0%  "},
                          {1, 700, 0, "  1%  1:09 left"},
                          {50, 10000, 15, " 50%  0:10 left"},
                          {25, 30000, 7, " 25%  1:30 left"},
                          {99, 990000, 29, " 99%  0:10 left"},
                          {100, 60000, 30, "100%  0:00 left"}};
    // The width of the 0% line is the width every other line must have.
    const qsizetype width = cli::progressLine(0, 0).size();
    for (const Case& c : cases) {
        const QString line = cli::progressLine(c.percent, c.elapsedMs);
        SCOPED_TRACE(line.toStdString());
        // The leading "\r" returns to the start of the line, so each line is drawn over the one
        // before it and no newline is ever printed.
        EXPECT_TRUE(line.startsWith(QStringLiteral("\r[")));
        EXPECT_FALSE(line.contains(QLatin1Char('\n')));
        EXPECT_EQ(line.size(), width); // each line covers the one before
        EXPECT_EQ(line.count(QLatin1Char('#')), c.bar);
        // Both sides are trimmed, because the padding that keeps the width constant varies with
        // the tail.
        EXPECT_TRUE(line.trimmed().endsWith(QString::fromLatin1(c.tail).trimmed()));
    }
}

// An output that is another output or an input of the same run would destroy
// it ("read -o x.dat --image x.dat" left the image where the data file was):
// the run is refused before anything is read or written, however the two
// names reach the file.
TEST_F(CliFiles, AnOutputThatIsAnotherArgumentsFileIsRefused) {
    QTemporaryDir here;
    const auto at = [&](const char* name) { return here.filePath(QString::fromLatin1(name)); };
    const QByteArray data = test::ReadWholeFile(path("a.dat"));
    ASSERT_TRUE(test::WriteWholeFile(at("x.dat"), data));
    ASSERT_TRUE(QFile::copy(path("a.img"), at("x.img")));
    ASSERT_TRUE(QDir(here.path()).mkdir(QStringLiteral("sub")));
    // The same x.dat is reached three ways: by its name, by a symbolic link and by a hard link.
    // sublink is a symbolic link to the folder sub.
    ASSERT_TRUE(QFile::link(at("x.dat"), at("link.dat")));
    ASSERT_EQ(::link(QFile::encodeName(at("x.dat")).constData(),
                     QFile::encodeName(at("hard.dat")).constData()),
              0);
    ASSERT_TRUE(QFile::link(at("sub"), at("sublink")));
    const QString noPort = QStringLiteral("/dev/zelk7m-no-such-port");
    const QString read = QStringLiteral("read"), o = QStringLiteral("-o"),
                  image = QStringLiteral("--image");
    const QStringList port{QStringLiteral("--port"), noPort};
    // Each run names one file twice, directly or through a link, "..", or a file that does not
    // exist yet in a linked folder. An unreachable port makes sure no run could get far even if
    // its check failed.
    const QList<QStringList> refused = {
        QStringList{read, o, at("x.dat"), image, at("x.dat")} + port,
        QStringList{read, o, at("x.dat"), image, at("link.dat")} + port,
        QStringList{read, o, at("hard.dat"), image, at("x.dat")} + port,
        QStringList{read, o, at("sub/new.dat"), image, at("sublink/new.dat")} + port, // both new
        QStringList{read, o, at("sub/new.dat"), image, at("sub/../sub/new.dat")} + port,
        {QStringLiteral("encode"), at("x.dat"), o, at("link.dat")},
        {QStringLiteral("decode"), at("x.img"), o, at("x.img")},
        {QStringLiteral("export"), at("x.dat"), o, at("link.dat"), QStringLiteral("--format"),
         QStringLiteral("csv")},
        {QStringLiteral("import"), at("x.dat"), o, at("hard.dat"), QStringLiteral("--format"),
         QStringLiteral("csv")},
        {QStringLiteral("report"), at("x.dat"), o, at("hard.dat"), QStringLiteral("--format"),
         QStringLiteral("html")},
        QStringList{QStringLiteral("group-write"), at("x.dat"), QStringLiteral("--log"),
                    at("link.dat")} +
            port,
    };
    for (const QStringList& args : refused) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliRun r = test::RunCli(args);
        // Refusals are usage errors, status 2, with nothing printed on standard output.
        EXPECT_EQ(r.status, 2) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("are the same file")) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    // None of the refused runs may have touched x.dat or x.img or created sub/new.dat.
    EXPECT_EQ(test::ReadWholeFile(at("x.dat")), data);
    EXPECT_EQ(test::ReadWholeFile(at("x.img")), test::ReadWholeFile(path("a.img")));
    EXPECT_FALSE(QFile::exists(at("sub/new.dat")));

    // Two different files in one folder are two files.
    const CliRun r = test::RunCli(
        {read, QStringLiteral("--port"), noPort, o, at("sub/r.dat"), image, at("sublink/r.img")});
    // Two different names in the same folder pass the check, and the run goes on to fail at the
    // port with status 1.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("Cannot Open Communication Port.")) << r.err.toStdString();

    // An import into its own base data file is an update in place.
    ASSERT_TRUE(test::WriteWholeFile(at("x.csv"), "Location,Name,Frequency\n1,GOOD,145.5\n"));
    // The same file as --base and as -o is allowed for import, with status 0.
    const CliRun inPlace = test::RunCli({QStringLiteral("import"), at("x.csv"), o, at("x.dat"),
                                         QStringLiteral("--base"), at("x.dat")});
    EXPECT_EQ(inPlace.status, 0) << inPlace.err.toStdString();
}

// The tool speaks English; under a Chinese locale the system's own error
// texts (a missing file, a missing serial port) are English too. The locale
// is the C locale under the name zh_CN.UTF-8, enough for the C library to
// take its Chinese message catalogue.
TEST_F(CliFiles, SystemErrorTextsAreInTheLanguageOfTheMessage) {
    const QString catalogue = QStringLiteral("/usr/share/locale/zh_CN/LC_MESSAGES/libc.mo");
    const QString cLocale = QStringLiteral("/usr/lib/locale/C.utf8");
    // The test needs the C library's Chinese catalogue and the C.utf8 locale; without them it is
    // skipped rather than failed.
    if (!QFileInfo::exists(catalogue) || !QFileInfo::exists(cLocale))
        GTEST_SKIP() << "no Chinese C library messages on this system";
    QTemporaryDir locales;
    // LOCPATH points at this folder, so LC_ALL=zh_CN.UTF-8 loads C.utf8 under the Chinese name.
    ASSERT_TRUE(QFile::link(cLocale, locales.filePath(QStringLiteral("zh_CN.UTF-8"))));
    const auto chinese = [&](QProcess& p) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LOCPATH"), locales.path());
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("zh_CN.UTF-8"));
        // LANGUAGE would take precedence over LC_ALL when message catalogues are chosen, so it is
        // removed.
        env.remove(QStringLiteral("LANGUAGE"));
        p.setProcessEnvironment(env);
    };
    // The locale is taken: another program says it in Chinese.
    const CliRun ls =
        test::RunProgram(QStringLiteral("/bin/ls"), {path("missing.dat")}, {}, chinese);
    // If ls does not answer in Chinese, the locale was not taken and a pass would prove nothing,
    // so the test is skipped.
    if (!ls.err.contains("\xE6\xB2\xA1\xE6\x9C\x89")) // "没有"
        GTEST_SKIP() << "the C library does not take the locale: " << ls.err.toStdString();

    const QList<QStringList> runs = {
        {QStringLiteral("show"), path("missing.dat")},
        {QStringLiteral("info"), QStringLiteral("--port"),
         QStringLiteral("/dev/zelk7m-no-such-port")},
        {QStringLiteral("new"), QStringLiteral("-o"), path("no/such/folder/n.dat")},
    };
    for (const QStringList& args : runs) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliRun r = test::RunCli(args, {}, chinese);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.startsWith("zelk7m-cli: ")) << r.err.toStdString();
        // Every byte below 0x80 means plain ASCII, with no translated system text. It also
        // requires the temporary folder's path to be ASCII.
        const bool english =
            std::all_of(r.err.cbegin(), r.err.cend(), [](char c) { return (c & 0x80) == 0; });
        EXPECT_TRUE(english) << r.err.toStdString();
    }
}

// Standard output on a full disk: every verb says so and fails, whatever it
// prints (the help, a table, JSON, a file written to "-").
TEST_F(CliFiles, EveryVerbReportsAFailedWriteToStandardOutput) {
    QTemporaryDir home;
    // rich.dat gives diff something to compare against a.dat, and group-write data that passes its
    // checks. The empty home keeps backups and templates from the user's own folder out of the
    // runs.
    RadioData rich = test::RichData();
    rich.model.modelCodeText.assign("VM517");
    rich.model.bandCode = 2;
    ASSERT_TRUE(writeDataFile(path("rich.dat"), rich).ok());
    const auto toFullDisk = [&](QProcess& p) {
        p.setStandardOutputFile(QStringLiteral("/dev/full"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZELK7M_HOME"), home.path());
        p.setProcessEnvironment(env);
    };
    const std::vector<std::vector<const char*>> runs = {
        {"--help"},
        {"--version"},
        {"show", "--help"},
        {"show", "@a.dat", "--json"},
        {"new", "-o", "-"},
        {"decode", "@a.img", "-o", "-"},
        {"ports"},
        {"backups", "--json"},
        {"export", "@a.dat", "-o", "-"},
        {"report", "@a.dat", "-o", "-", "--format", "html"},
        {"diff", "@a.dat", "@rich.dat"},
        {"group-write", "@rich.dat", "--log", "@full.csv", "--port", "/dev/zelk7m-no-such-port"},
    };
    for (const auto& args : runs) {
        const CliRun r = test::RunCli(arguments(args), {}, toFullDisk);
        SCOPED_TRACE(arguments(args).join(u' ').toStdString());
        // -1 is excluded as well as 0, because it would mean the run did not end (see the FIFO
        // test) rather than that it reported the failure.
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.status, -1);
        EXPECT_TRUE(r.err.contains("No space left on device")) << r.err.toStdString();
    }
}

TEST(CliTerminalText, ControlCharactersAreShownNeverSent) {
    struct Case {
        QString raw;
        QString shown;
    };
    const QString mark(QChar::ReplacementCharacter);
    // The cases cover ESC, tab, newline, carriage return, DEL, a C1 control (0x9B) and the Unicode
    // right-to-left override (U+202E). Each is replaced by the replacement character, one for one;
    // the CJK, accented and quotation-mark text stays as it is.
    const Case cases[] = {
        {QStringLiteral("K7M-0001"), QStringLiteral("K7M-0001")},
        {QStringLiteral("CH\x1b[2J"), QStringLiteral("CH") + mark + QStringLiteral("[2J")},
        {QStringLiteral("a\tb\nc\rd\x7f"), QStringLiteral("a") + mark + QStringLiteral("b") + mark +
                                               QStringLiteral("c") + mark + QStringLiteral("d") +
                                               mark},
        {QString(QChar(0x9B)) + QStringLiteral("31m"), mark + QStringLiteral("31m")},
        {QString(QChar(0x202E)) + QStringLiteral("txt.exe"), mark + QStringLiteral("txt.exe")},
        {QStringLiteral("中文 é ›"), QStringLiteral("中文 é ›")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw.toStdString());
        EXPECT_EQ(cli::printableText(c.raw), c.shown);
        // JSON keeps the text exactly, and no control character raw.
        const QByteArray json = cli::terminalJson(QJsonDocument(QJsonArray{c.raw}));
        // terminalJson must keep the text exactly, so a script parsing the JSON gets the raw value
        // back.
        EXPECT_EQ(QJsonDocument::fromJson(json).array().at(0).toString(), c.raw);
        // Newlines belong to the JSON layout and are removed. printableText then leaving the rest
        // unchanged proves the JSON carries no raw control character: every one is escaped.
        const QString text = QString::fromUtf8(json).remove(u'\n');
        EXPECT_EQ(cli::printableText(text), text);
    }
}
