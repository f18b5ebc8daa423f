// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "file_io.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

namespace zelk7m {

// One row of a group write log: one radio of a fleet.
struct FleetLogRow {
    QDateTime time;
    QString serial;
    QString model;
    QString band;
    QString version;
    QString result;
    QString detail;
    QByteArray dataSha256; // hexadecimal, of the data file bytes written
};

inline constexpr char kFleetLogHeader[] =
    "time,serial,model,band,version,result,detail,data_sha256";

// Beside the data file: "<name>-group-<yyyy-MM-dd>.csv".
QString defaultFleetLogPath(const QString& dataFile, const QDate& day);

// One CSV line (CRLF). Fields are quoted when they hold a comma, a quote, a
// line break or blanks at an end; a field that a spreadsheet would run as a
// formula starts with an apostrophe (guardFormulaCell); control characters
// become U+FFFD.
QByteArray fleetLogLine(const FleetLogRow& row);

// The log of a group write, UTF-8 CSV. Every row is appended and synced to
// the disk at once, so a run that is cut off keeps every radio it finished.
class FleetLog {
  public:
    FleetLog() = default;
    FleetLog(const FleetLog&) = delete;
    FleetLog& operator=(const FleetLog&) = delete;
    ~FleetLog();

    // Opens a log for appending by the rules of a save (a regular file, or
    // a link of this user to a file of this user; never a link planted by
    // another user): a new or empty file gets the header; an existing log
    // must start with it (another CSV file is never appended to).
    FileResult open(const QString& path);
    // Appends and syncs one row; a row that cannot be written whole leaves
    // the log as it was.
    FileResult append(const FleetLogRow& row);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    QString path() const { return path_; }

  private:
    FileResult appendWhole(const QByteArray& bytes);
    int fd_ = -1;
    QString path_;
};

} // namespace zelk7m
