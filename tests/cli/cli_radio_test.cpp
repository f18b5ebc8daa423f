// zelk7m-cli against zelk7m-virtual-radio, both as the user runs them.
#include "cli_runner.h"
#include "support/printers.h"

#include "files/data_file.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Result = zelk7m::test::CliRun;
Result cli(const QStringList& args, const QByteArray& input = {}) {
    return zelk7m::test::RunCli(args, input);
}
QByteArray readAll(const QString& path) {
    return zelk7m::test::ReadWholeFile(path);
}
QString bin(const char* name) {
    return zelk7m::test::BuiltProgram(name);
}

class CliRadio : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QProcess radio;
    QString port;

    void startRadio(QStringList args = {}) {
        args << QStringLiteral("--memory") << path("radio.img");
        radio.start(bin("zelk7m-virtual-radio"), args);
        ASSERT_TRUE(radio.waitForReadyRead(10000)) << radio.readAllStandardError().toStdString();
        port = QString::fromLocal8Bit(radio.readLine()).trimmed();
        ASSERT_TRUE(port.startsWith(QStringLiteral("/dev/"))) << port.toStdString();
    }
    void TearDown() override {
        radio.terminate();
        radio.waitForFinished(5000);
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

} // namespace

TEST_F(CliRadio, ReadWriteReadGivesTheSameFile) {
    startRadio();
    Result r = cli({QStringLiteral("read"), QStringLiteral("--port"), port, QStringLiteral("-o"),
                    path("a.dat"), QStringLiteral("--image"), path("a.img")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Read Data Completed."));
    EXPECT_EQ(readAll(path("a.dat")).size(), zelk7m::DataFileSize);
    EXPECT_EQ(readAll(path("a.img")).size(), 7168);

    r = cli({QStringLiteral("write"), QStringLiteral("--port"), port, path("a.dat")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Write Data Completed."));
    EXPECT_EQ(readAll(path("radio.img")).size(), 7168); // the radio saved what it got

    r = cli({QStringLiteral("read"), QStringLiteral("--port"), port, QStringLiteral("-o"),
             path("b.dat")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(readAll(path("a.dat")) == readAll(path("b.dat")));

    r = cli({QStringLiteral("info"), QStringLiteral("--port"), port});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Serial Number     2026121200000001")) << r.out.toStdString();
}

TEST_F(CliRadio, AFailedReadLeavesTheOutputFileAlone) {
    startRadio({QStringLiteral("--silent-after"), QStringLiteral("3")});
    QFile existing(path("keep.dat"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("previous");
    existing.close();
    const Result r = cli({QStringLiteral("read"), QStringLiteral("--port"), port,
                          QStringLiteral("-o"), path("keep.dat")});
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(r.err.contains("Check Connection. Retry or Cancel? Cancel")) << r.err.toStdString();
    EXPECT_EQ(readAll(path("keep.dat")), QByteArray("previous"));
}

TEST_F(CliRadio, ThePasswordIsCheckedAndNeverShown) {
    startRadio({QStringLiteral("--password"), QStringLiteral("4321")});
    Result r = cli({QStringLiteral("read"), QStringLiteral("--port"), port, QStringLiteral("-o"),
                    path("x.dat")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("PassWord Failure!")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("x.dat")));

    r = cli({QStringLiteral("read"), QStringLiteral("--port"), port, QStringLiteral("--password"),
             QStringLiteral("-"), QStringLiteral("-o"), path("x.dat")},
            "4321\n");
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains("4321") || r.err.contains("4321"));
    r = cli({QStringLiteral("info"), QStringLiteral("--port"), port, QStringLiteral("--password"),
             QStringLiteral("4321")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains("4321") || r.err.contains("4321"));
}

TEST_F(CliRadio, ARadioOfAnotherBandIsReadButNotWritten) {
    startRadio({QStringLiteral("--band"), QStringLiteral("0"), QStringLiteral("--version"),
                QStringLiteral("V100")});
    Result r = cli({QStringLiteral("new"), QStringLiteral("--band"), QStringLiteral("3"),
                    QStringLiteral("-o"), path("vhf.dat")});
    ASSERT_EQ(r.status, 0);
    r = cli({QStringLiteral("read"), QStringLiteral("--port"), port, QStringLiteral("-o"),
             path("r.dat")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    r = cli({QStringLiteral("show"), path("r.dat")});
    EXPECT_TRUE(r.out.contains("136 - 174 MHz"));

    // New data has no channel: nothing is sent.
    r = cli({QStringLiteral("write"), QStringLiteral("--port"), port, path("vhf.dat")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("Only when it at least has data of one channel"))
        << r.err.toStdString();
    // A data set of band 3 with channels is refused by the band-0 radio.
    r = cli({QStringLiteral("read"), QStringLiteral("--port"), port, QStringLiteral("-o"),
             path("r.dat")});
    QByteArray bytes = readAll(path("r.dat"));
    bytes[10069] = 3; // BandCode
    QFile f(path("band3.dat"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    r = cli({QStringLiteral("write"), QStringLiteral("--port"), port, path("band3.dat")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("Frequency band is different!")) << r.err.toStdString();
}
