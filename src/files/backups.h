// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "file_io.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace zelk7m {

class RadioImage;
class Workspace;

// Every successful read from the radio and every write keeps the data as a
// data file with the raw radio image beside it, in the folder "backups" of
// the program folder: "2026-12-13_10-15-30_read_VM517_band3.dat" and ".img".
// Only files named so are backups; anything else in the folder is left alone.
enum class BackupKind { Read, Write };

inline constexpr int kKeptBackups = 200;

QString backupFolder();

// "2026-12-13_10-15-30_write_VM517_band3" (no extension). A model code is
// reduced to letters, digits and "-" ("radio" when nothing is left).
QString backupBaseName(const QDateTime& when, BackupKind kind, const QString& modelCode, int band);

struct BackupWritten {
    FileResult result;
    QString path;             // the data file; empty when nothing was written
    QStringList removedPaths; // older backups removed to keep the newest
};

// Writes the data file of the working data (as a save would write it) and
// the image together into `folder`, made when missing. Two backups in the
// same second get "_2", "_3"... Then only the newest `keep` backups stay.
// The working data and its file state are not touched.
BackupWritten keepBackup(BackupKind kind, const Workspace& workspace, const RadioImage& image,
                         const QString& folder = backupFolder(),
                         const QDateTime& when = QDateTime::currentDateTime(),
                         int keep = kKeptBackups);

// What a backup holds, for the Backups window and "zelk7m-cli backups".
struct BackupInfo {
    QString path; // the data file
    QString imagePath;
    QDateTime when;
    int sequence = 1; // the "_2" of a second backup in the same second
    BackupKind kind = BackupKind::Read;
    QString modelCode;
    int band = 0;
    bool readable = false; // the data file is there and of the right length
    int channelCount = 0;
    QStringList firstNames; // the first channel names, in channel order
};

inline constexpr int kListedNames = 3;

// The backups in `folder`, newest first.
QList<BackupInfo> listBackups(const QString& folder = backupFolder());

// Removes all but the newest `keep` backups (data file and image); returns
// the paths removed.
QStringList pruneBackups(const QString& folder, int keep = kKeptBackups);

// Settings of the desktop program that the command line follows too: the
// per-user settings file of the desktop program ("Safety/KeepBackups", on
// unless turned off; "Safety/VerifyAfterWrite", off unless turned on).
bool backupsEnabled();
void setBackupsEnabled(bool on);
bool verifyAfterWriteEnabled();
void setVerifyAfterWriteEnabled(bool on);

} // namespace zelk7m
