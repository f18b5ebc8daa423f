// SPDX-License-Identifier: GPL-3.0-or-later
// The group write log: what a spreadsheet or a script reads back from it,
// and the files it refuses to append to.
#include "support/printers.h"

#include "files/fleet_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zelk7m;

namespace {

FleetLogRow rowWith(const QString& serial, const QString& detail) {
    return {QDateTime(QDate(2026, 12, 13), QTime(9, 30, 5), Qt::OffsetFromUTC, 3600),
            serial,
            QStringLiteral("VM517"),
            QStringLiteral("144 - 146 MHz"),
            QStringLiteral("V300"),
            QStringLiteral("failed"),
            detail,
            QByteArray(64, 'a')};
}

struct CellCase {
    const char* serial;
    const char* expected; // as the second cell of the line
};

void PrintTo(const CellCase& c, std::ostream* os) {
    *os << '"' << c.serial << '"';
}

class FleetLogCells : public ::testing::TestWithParam<CellCase> {};

} // namespace

// Serial numbers come from the radio and details from the program: every
// one of them is read back as one cell, and none runs as a formula.
TEST_P(FleetLogCells, AreOneCellAndNeverAFormula) {
    const CellCase c = GetParam();
    const QByteArray line = fleetLogLine(rowWith(QString::fromUtf8(c.serial), QStringLiteral("x")));
    const QByteArray prefix = "2026-12-13T09:30:05+01:00,";
    ASSERT_TRUE(line.startsWith(prefix)) << line.data();
    EXPECT_EQ(line.mid(prefix.size()), QByteArray(c.expected) +
                                           ",VM517,144 - 146 MHz,V300,failed,x," +
                                           QByteArray(64, 'a') + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Serials, FleetLogCells,
    ::testing::Values(CellCase{"K7M-0001", "K7M-0001"}, CellCase{"A,B", "\"A,B\""},
                      CellCase{"say \"hi\"", "\"say \"\"hi\"\"\""},
                      CellCase{"two\nlines", "\"two\nlines\""},
                      CellCase{"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
                      CellCase{"+1", "'+1"}, CellCase{"-2+3", "'-2+3"},
                      CellCase{"@SUM(A1)", "'@SUM(A1)"}, CellCase{" padded ", "\" padded \""},
                      CellCase{"a\x01z", "a\xEF\xBF\xBDz"}, CellCase{"序列号", "序列号"}));

class FleetLogFile : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QByteArray read(const char* name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void write(const char* name, const QByteArray& bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(FleetLogFile, ANewLogGetsItsHeaderAndAnOldOneIsAppendedTo) {
    const QByteArray header = QByteArray(kFleetLogHeader) + "\r\n";
    {
        FleetLog log;
        ASSERT_TRUE(log.open(path("log.csv")).ok());
        EXPECT_EQ(read("log.csv"), header); // on the disk before the first radio
        ASSERT_TRUE(log.append(rowWith(QStringLiteral("S1"), {})).ok());
    }
    FleetLog again;
    ASSERT_TRUE(again.open(path("log.csv")).ok());
    ASSERT_TRUE(again.append(rowWith(QStringLiteral("S2"), {})).ok());
    EXPECT_EQ(read("log.csv"), header + fleetLogLine(rowWith(QStringLiteral("S1"), {})) +
                                   fleetLogLine(rowWith(QStringLiteral("S2"), {})));
}

// A row cut off (the program killed while writing it) is closed, so the
// next row is a row.
TEST_F(FleetLogFile, ALogEndingInACutRowGoesOnOnANewLine) {
    write("log.csv", QByteArray(kFleetLogHeader) + "\r\n2026-12-13T09:30:05Z,S1,VM5");
    FleetLog log;
    ASSERT_TRUE(log.open(path("log.csv")).ok());
    ASSERT_TRUE(log.append(rowWith(QStringLiteral("S2"), {})).ok());
    EXPECT_TRUE(
        read("log.csv").endsWith("VM5\r\n" + fleetLogLine(rowWith(QStringLiteral("S2"), {}))));
}

// The log is opened by the rules of every save: what is not a regular file,
// a link another user planted (in a shared folder, to make the program write
// where it chose) and another CSV file are refused and left as they were.
TEST_F(FleetLogFile, WhatIsNoLogOfTheUserIsRefusedAndLeftAlone) {
    constexpr uid_t otherUser = 12345;
    const bool root = ::geteuid() == 0;
    const QByteArray channels = "Channel,RX\r\n1,145.0\r\n";
    write("channels.csv", channels);
    write("victim.csv", QByteArray(kFleetLogHeader) + "\r\n");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const auto link = [&](const char* name, const char* target) {
        return ::symlink(QFile::encodeName(path(target)).constData(),
                         QFile::encodeName(path(name)).constData()) == 0;
    };
    ASSERT_TRUE(link("dangling.csv", "nothing.csv"));
    ASSERT_TRUE(link("to-fifo.csv", "fifo"));
    if (root) {
        ASSERT_TRUE(link("planted.csv", "victim.csv"));
        ASSERT_EQ(
            ::lchown(QFile::encodeName(path("planted.csv")).constData(), otherUser, otherUser), 0);
        write("others.csv", QByteArray(kFleetLogHeader) + "\r\n");
        ASSERT_EQ(::chown(QFile::encodeName(path("others.csv")).constData(), otherUser, otherUser),
                  0);
        ASSERT_TRUE(link("to-others.csv", "others.csv"));
    }
    struct Case {
        const char* name;
        const char* detail;
        bool needsRoot;
    };
    for (const Case& c :
         {Case{"channels.csv", "not a group write log", false},
          Case{"fifo", "a FIFO, not a regular file", false},
          Case{"folder", "a folder, not a regular file", false},
          Case{"missing/log.csv", "does not exist", false},
          Case{"dangling.csv", "a symbolic link to a missing file", false},
          Case{"to-fifo.csv", "a symbolic link to a FIFO", false},
          Case{"planted.csv", "a symbolic link of another user", true},
          Case{"to-others.csv", "a symbolic link to a file of another user", true}}) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !root) continue;
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::System);
        FleetLog log;
        const FileResult opened = log.open(path(c.name));
        EXPECT_FALSE(opened.ok());
        EXPECT_TRUE(opened.detail.contains(QLatin1String(c.detail))) << opened.detail.toStdString();
        EXPECT_FALSE(log.isOpen());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System), before);
    }
    EXPECT_EQ(read("channels.csv"), channels);
    EXPECT_EQ(read("victim.csv"), QByteArray(kFleetLogHeader) + "\r\n");
    EXPECT_FALSE(QFile::exists(path("nothing.csv")));
}

// The user's own link to the user's own log is followed, as a save follows it.
TEST_F(FleetLogFile, TheUsersOwnLinkLeadsToTheLog) {
    ASSERT_EQ(::symlink("real.csv", QFile::encodeName(path("log.csv")).constData()), 0);
    write("real.csv", QByteArray(kFleetLogHeader) + "\r\n");
    FleetLog log;
    ASSERT_TRUE(log.open(path("log.csv")).ok());
    ASSERT_TRUE(log.append(rowWith(QStringLiteral("S1"), {})).ok());
    EXPECT_EQ(read("real.csv"), QByteArray(kFleetLogHeader) + "\r\n" +
                                    fleetLogLine(rowWith(QStringLiteral("S1"), {})));
    EXPECT_TRUE(QFileInfo(path("log.csv")).isSymLink());
}

// A row that cannot be written whole (the disk fills up in the middle of
// it) is taken back: the log ends with the last whole row, and the next row
// that fits follows it.
TEST_F(FleetLogFile, ARowThatDoesNotFitIsTakenBackWhole) {
    FleetLog log;
    ASSERT_TRUE(log.open(path("log.csv")).ok());
    ASSERT_TRUE(log.append(rowWith(QStringLiteral("S1"), {})).ok());
    const QByteArray before = read("log.csv");

    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = rlim_t(before.size() + 20); // room for part of the next row
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const FileResult cut = log.append(rowWith(QStringLiteral("S2"), QStringLiteral("long")));
    ::setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(cut.ok());
    EXPECT_TRUE(cut.detail.contains(QLatin1String("File too large"))) << cut.detail.toStdString();
    EXPECT_EQ(read("log.csv"), before);
    ASSERT_TRUE(log.append(rowWith(QStringLiteral("S3"), {})).ok());
    EXPECT_EQ(read("log.csv"), before + fleetLogLine(rowWith(QStringLiteral("S3"), {})));
}

TEST(FleetLogPath, IsBesideTheDataFileWithTheDate) {
    EXPECT_EQ(defaultFleetLogPath(QStringLiteral("/orders/club v2.dat"), QDate(2026, 12, 3)),
              QStringLiteral("/orders/club v2-group-2026-12-03.csv"));
}
