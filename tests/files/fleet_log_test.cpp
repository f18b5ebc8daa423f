// SPDX-License-Identifier: GPL-3.0-or-later
// The group write log: what a spreadsheet or a script reads back from it,
// and the files it refuses to append to.
#include "support/printers.h"

#include "files/fleet_log.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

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
    const QByteArray line = FleetLogLine(rowWith(QString::fromUtf8(c.serial), QStringLiteral("x")));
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
    const QByteArray header = QByteArray(FleetLogHeader) + "\r\n";
    {
        FleetLog log;
        ASSERT_TRUE(log.open(path("log.csv")).ok());
        EXPECT_EQ(read("log.csv"), header); // on the disk before the first radio
        ASSERT_TRUE(log.append(rowWith(QStringLiteral("S1"), {})).ok());
    }
    FleetLog again;
    ASSERT_TRUE(again.open(path("log.csv")).ok());
    ASSERT_TRUE(again.append(rowWith(QStringLiteral("S2"), {})).ok());
    EXPECT_EQ(read("log.csv"), header + FleetLogLine(rowWith(QStringLiteral("S1"), {})) +
                                   FleetLogLine(rowWith(QStringLiteral("S2"), {})));
}

// A row cut off by a full disk is closed, so the next row is a row.
TEST_F(FleetLogFile, ALogEndingInACutRowGoesOnOnANewLine) {
    write("log.csv", QByteArray(FleetLogHeader) + "\r\n2026-12-13T09:30:05Z,S1,VM5");
    FleetLog log;
    ASSERT_TRUE(log.open(path("log.csv")).ok());
    ASSERT_TRUE(log.append(rowWith(QStringLiteral("S2"), {})).ok());
    EXPECT_TRUE(
        read("log.csv").endsWith("VM5\r\n" + FleetLogLine(rowWith(QStringLiteral("S2"), {}))));
}

TEST_F(FleetLogFile, WhatIsNoLogIsRefusedAndLeftAlone) {
    write("channels.csv", "Channel,RX\r\n1,145.0\r\n");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    struct Case {
        const char* name;
        const char* detail;
    };
    for (const Case& c :
         {Case{"channels.csv", "not a group write log"}, Case{"fifo", "not a regular file"},
          Case{"folder", "Is a directory"}, Case{"missing/log.csv", "No such file or directory"}}) {
        FleetLog log;
        const FileResult opened = log.open(path(c.name));
        EXPECT_FALSE(opened.ok()) << c.name;
        EXPECT_TRUE(opened.detail.startsWith(QLatin1String(c.detail)))
            << c.name << ": " << opened.detail.toStdString();
        EXPECT_FALSE(log.isOpen());
    }
    EXPECT_EQ(read("channels.csv"), QByteArray("Channel,RX\r\n1,145.0\r\n"));
}

TEST(FleetLogPath, IsBesideTheDataFileWithTheDate) {
    EXPECT_EQ(DefaultFleetLogPath(QStringLiteral("/orders/club v2.dat"), QDate(2026, 12, 3)),
              QStringLiteral("/orders/club v2-group-2026-12-03.csv"));
}
