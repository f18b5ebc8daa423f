// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "message.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace zelk7m {

// One record of a CSV file and the line it starts on (1 is the first line).
struct CsvRecord {
    int line = 0;
    QStringList fields;
};

struct CsvText {
    bool ok = false;
    int errorLine = 0;
    Message error; // %1 is the line
    QList<CsvRecord> records;
};

// Reads CSV text as spreadsheets and radio tools write it: UTF-8 with or
// without a byte-order mark (other bytes are read in the ANSI code page),
// CRLF, LF or CR line ends, fields in double quotes with "" for a quote and
// line breaks inside, separated by `separator` (a comma; spreadsheets that
// write decimal commas separate by semicolons). Blank lines are left out.
// Fails on NUL bytes (binary data) and on a quoted field that never closes
// (a file cut off), naming the line.
CsvText parseCsvText(QByteArrayView bytes, QChar separator = QLatin1Char(','));

// One CSV line with CRLF: fields holding a comma, a quote or a line break
// are quoted.
QByteArray csvLine(const QStringList& fields);

} // namespace zelk7m
