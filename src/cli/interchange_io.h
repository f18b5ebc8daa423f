// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "verb.h"

#include "files/workspace.h"
#include "interchange/input_file.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace zelk7m::cli {

// Shared by the verbs that move data in and out (export, import, check,
// diff, report). Exit status: 0 success, 1 failure, 2 a usage error.

// check and diff answer as cmp and diff do: 0 no problems or the same data,
// 1 problems or differences, 2 trouble (a file that cannot be read, output
// that cannot be written, a usage error).
enum CompareExit { NothingFound = 0, Found = 1, Trouble = 2 };

// Opens a data file into the workspace; prints why not and returns false.
bool loadDataFile(const QString& path, Workspace& workspace);

// Reads an input file ("-": standard input) of at most `limit` bytes;
// prints why not and returns false.
bool readInput(const QString& path, qint64 limit, QByteArray& bytes);

// Writes to a file atomically, or to standard output for "-"; prints why
// not and returns false.
bool writeOutputFile(const QString& path, const QByteArray& bytes);

// The language of --lang ("en" 1, "zh" 2); the system's when the option is
// not given. False for another value.
bool languageOf(const QCommandLineParser& parser, const QCommandLineOption& lang, int& langIndex);

// Prints a JSON document on standard output.
void printJson(const QJsonObject& document);

// "csv", "json", "pdf", "html" from --format, else from the file name's
// extension; empty when neither says.
QString formatOf(const QString& formatOption, const QString& path);

} // namespace zelk7m::cli
