// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "verb.h"

#include "files/workspace.h"
#include "interchange/input_file.h"

#include <QByteArray>
#include <QString>

namespace zelk7m::cli {

// Shared by the verbs that move data in and out (export, import, check,
// diff, report). Exit status: 0 success, 1 failure, problems or
// differences, 2 a usage error.

// Opens a data file into the workspace; prints why not and returns false.
bool LoadDataFile(const QString& path, Workspace& workspace);

// Reads an input file ("-": standard input) of at most `limit` bytes;
// prints why not and returns false.
bool ReadInput(const QString& path, qint64 limit, QByteArray& bytes);

// Writes to a file atomically, or to standard output for "-"; prints why
// not and returns false.
bool WriteOutputFile(const QString& path, const QByteArray& bytes);

// "csv", "json", "pdf", "html" from --format, else from the file name's
// extension; empty when neither says.
QString FormatOf(const QString& formatOption, const QString& path);

} // namespace zelk7m::cli
