// SPDX-License-Identifier: GPL-3.0-or-later
// Backups and verify after write, with zelk7m-cli and zelk7m-virtual-radio as
// the user runs them. Each run gets the test's own program folder and
// settings, so backups and the backup setting are the test's alone.
#include "radio_fixture.h"
#include "support/printers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>

using namespace zelk7m::test;

namespace {

// Each run of the command-line program gets ZELK7M_HOME and XDG_CONFIG_HOME inside the test's
// folder. Backups therefore land in home/backups, and the settings file is looked up under config.
class CliSafety : public CliRadio {
  protected:
    QString home() const { return path("home"); }
    QString backupFolder() const { return path("home/backups"); }

    // Copies the whole system environment and overrides only the two variables, in the hook RunCli
    // gets before the process starts. Every call in these tests goes through here, so no run
    // touches the user's own backups or settings.
    Result run(const QStringList& args) {
        return RunCli(args, {}, [this](QProcess& p) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("ZELK7M_HOME"), home());
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
            p.setProcessEnvironment(env);
        });
    }
    Result read(const char* output, QStringList more = {}) {
        return run(QStringList{QStringLiteral("read"), QStringLiteral("--port"), port,
                               QStringLiteral("-o"), path(output)} +
                   more);
    }
    // Lists only regular files, sorted by name. When the folder is missing or is a plain file,
    // QDir lists nothing, so the count is 0.
    QStringList backupFiles() const {
        return QDir(backupFolder()).entryList(QDir::Files, QDir::Name);
    }
    // The fault options only take effect when the radio starts, so each case stops the running
    // radio (waiting up to 5 s) before starting it with its own options.
    void restartRadio(const QStringList& args) {
        radio.terminate();
        radio.waitForFinished(5000);
        startRadio(args);
    }
};

TEST_F(CliSafety, AReadAndAWriteLeaveBackupsThatOpenToTheSameData) {
    startRadio();
    Result r = read("a.dat", {QStringLiteral("--image"), path("a.img")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    r = run({QStringLiteral("write"), QStringLiteral("--port"), port, path("a.dat")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();

    r = run({QStringLiteral("backups")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The listing runs newest first, one backup per line. Each line has six tab-separated fields:
    // the path first, the kind third, then the band range, the channel count and the first names.
    const QStringList lines = QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << r.out.toStdString();
    const QStringList newest = lines[0].split(u'\t');
    const QStringList older = lines[1].split(u'\t');
    ASSERT_EQ(newest.size(), 6);
    ASSERT_EQ(older.size(), 6);
    EXPECT_EQ(newest[2], QStringLiteral("write"));
    EXPECT_EQ(older[2], QStringLiteral("read"));
    EXPECT_EQ(older.mid(3),
              (QStringList{QStringLiteral("144 - 146 MHz"), QStringLiteral("128 channels"),
                           QStringLiteral("CH001, CH002, CH003")}));
    // The backup's file name ends with its kind, model and band; its time is not checked here.
    EXPECT_TRUE(older[0].startsWith(backupFolder() + QStringLiteral("/")));
    EXPECT_TRUE(older[0].endsWith(QStringLiteral("_read_VM517_band3.dat")))
        << older[0].toStdString();

    // The read's backup is what the read gave; the write's is the data it
    // sent and the image the radio now holds.
    QString image = older[0];
    // A backup's image sits beside its data file, with .img in place of .dat.
    image.replace(QStringLiteral(".dat"), QStringLiteral(".img"));
    EXPECT_TRUE(readAll(older[0]) == readAll(path("a.dat")));
    EXPECT_TRUE(readAll(image) == readAll(path("a.img")));
    image = newest[0];
    image.replace(QStringLiteral(".dat"), QStringLiteral(".img"));
    // An exit status of 0 from diff is taken as "no difference" between the written file and the
    // write's backup.
    r = run({QStringLiteral("diff"), path("a.dat"), newest[0]});
    EXPECT_EQ(r.status, 0) << r.out.toStdString();
    EXPECT_TRUE(readAll(image).left(0x19F0) == readAll(path("radio.img")).left(0x19F0));

    // A backup is an ordinary data file.
    r = run({QStringLiteral("show"), older[0]});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("CH001"));

    // For scripts: one JSON document with the same backups.
    r = run({QStringLiteral("backups"), QStringLiteral("--json")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QJsonParseError error{};
    const QJsonObject listed = QJsonDocument::fromJson(r.out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
    EXPECT_EQ(listed.value(QStringLiteral("folder")).toString(), backupFolder());
    const QJsonArray backups = listed.value(QStringLiteral("backups")).toArray();
    ASSERT_EQ(backups.size(), 2);
    // The JSON array keeps the text listing's order, so index 1 is the read and index 0 is the
    // write.
    const QJsonObject read = backups[1].toObject();
    EXPECT_EQ(read.value(QStringLiteral("path")).toString(), older[0]);
    EXPECT_EQ(read.value(QStringLiteral("kind")).toString(), QStringLiteral("read"));
    EXPECT_EQ(read.value(QStringLiteral("band")), QJsonValue(3));
    EXPECT_EQ(read.value(QStringLiteral("channelCount")), QJsonValue(128));
    EXPECT_EQ(read.value(QStringLiteral("firstNames")).toArray().first().toString(),
              QStringLiteral("CH001"));
    EXPECT_TRUE(QDateTime::fromString(read.value(QStringLiteral("time")).toString(), Qt::ISODate)
                    .isValid());
    EXPECT_EQ(backups[0].toObject().value(QStringLiteral("kind")).toString(),
              QStringLiteral("write"));
}

// Radio options to restart with, the expected exit status, and text that stdout and stderr must
// contain. An empty err is contained in any stderr, so it checks nothing.
struct VerifyCase {
    QStringList radio;
    int status;
    const char* out;
    const char* err;
};

// The faulty radio stores the last byte of channel 12's RX frequency
// (slot 0x00C0) with its lowest bit flipped.
TEST_F(CliSafety, VerifyNamesWhatTheRadioGotWrong) {
    const VerifyCase cases[] = {
        {{}, 0, "Verified: the radio holds what was written.", ""},
        {{QStringLiteral("--corrupt-write"), QStringLiteral("0x00C3")},
         3,
         "Channel 12: RX frequency: written ",
         "Verify found 1 difference(s)"},
        // Silent once the write is in (its password block and 415 blocks,
        // the last one acknowledged): the radio cannot be read back.
        {{QStringLiteral("--silent-after"), QStringLiteral("417")},
         1,
         "Write Data Completed.",
         "Not verified: the radio could not be read back."},
    };
    startRadio();
    // One read gives a.dat, which every case writes back unchanged. --no-backup keeps these writes
    // out of the backup folder.
    ASSERT_EQ(read("a.dat").status, 0);
    for (const VerifyCase& c : cases) {
        restartRadio(c.radio);
        const Result r =
            run({QStringLiteral("write"), QStringLiteral("--port"), port,
                 QStringLiteral("--verify"), QStringLiteral("--no-backup"), path("a.dat")});
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains("Write Data Completed.")) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(c.out)) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.toStdString();
        // Status 3 is the difference case. Its stdout must hold exactly the completion line and
        // the one difference line, and that line must end in "1".
        if (c.status == 3) {
            const QList<QByteArray> lines = r.out.trimmed().split('\n');
            EXPECT_EQ(lines.size(), 2) << r.out.toStdString(); // one difference, one line
            EXPECT_TRUE(lines.last().endsWith("1")) << r.out.toStdString();
        }
    }
}

// A label for failure messages, extra read options, whether the settings file turns backups off,
// whether a plain file takes the backup folder's path, the expected number of backup files, and
// text stderr must contain.
struct BackupCase {
    const char* what;
    QStringList options;
    bool settingOff;
    bool folderIsAFile;
    int backups;
    const char* err;
};

// Backups can be turned off; one that cannot be written is a warning and
// never stops the read.
TEST_F(CliSafety, BackupsFollowTheSettingAndNeverStopARead) {
    // "kept" expects 2 files because one read's backup is a data file and its image.
    const BackupCase cases[] = {
        {"kept", {}, false, false, 2, ""},
        {"--no-backup", {QStringLiteral("--no-backup")}, false, false, 0, ""},
        {"the desktop program's setting off", {}, true, false, 0, ""},
        {"the folder is a file", {}, false, true, 0, "warning: the backup could not be kept in"},
    };
    startRadio();
    for (const BackupCase& c : cases) {
        // Every case starts from an empty home and no config, so neither files nor a setting from
        // an earlier case carry over.
        QDir(home()).removeRecursively();
        QDir(path("config")).removeRecursively();
        QDir().mkpath(home());
        if (c.settingOff) {
            QDir().mkpath(path("config/zelk7m"));
            // The file sits at XDG_CONFIG_HOME/zelk7m/ZEL_K7M.conf, which the run's environment
            // points at. The backup setting is KeepBackups under [Safety].
            QFile conf(path("config/zelk7m/ZEL_K7M.conf"));
            ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
            conf.write("[Safety]\nKeepBackups=false\n");
        }
        if (c.folderIsAFile) {
            // An empty file at home/backups, so no folder can be made at that path.
            QFile file(backupFolder());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // The old output is removed first, so the existence check proves this run wrote out.dat.
        QFile::remove(path("out.dat"));
        const Result r = read("out.dat", c.options);
        EXPECT_EQ(r.status, 0) << c.what << ": " << r.err.toStdString();
        EXPECT_TRUE(QFile::exists(path("out.dat"))) << c.what;
        EXPECT_EQ(backupFiles().size(), c.backups) << c.what;
        EXPECT_TRUE(r.err.contains(c.err)) << c.what << ": " << r.err.toStdString();
    }
}

} // namespace
