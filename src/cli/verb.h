// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/file_io.h"

#include <QCommandLineParser>
#include <QStringList>
#include <QTextStream>

namespace zelk7m {
class Workspace;
}

namespace zelk7m::cli {

// Exit statuses of every verb; 3 only for a write whose verify found the
// radio different from what was written.
enum Exit { Success = 0, Failure = 1, UsageError = 2, VerifyDifference = 3 };

// One command of zelk7m-cli: its name, a one-line summary and its entry point,
// which gets the arguments after the verb and returns the exit status.
struct Verb {
    const char* name;
    const char* summary;
    int (*run)(const QStringList& args);
};

const QList<Verb>& verbs();

QTextStream& out();
QTextStream& err();

// The command line of one verb: its options, its positional arguments and
// its usage line ("zelk7m-cli show FILE.dat [--json]").
class VerbLine {
  public:
    VerbLine(const char* verb, const char* synopsis, const QString& description);
    QCommandLineParser parser;

    // Parses the arguments after the verb. Returns -1 to go on; otherwise
    // the exit status: 0 after printing the help, 2 after a usage error
    // (unknown option, or fewer or more positional arguments than allowed).
    int parse(const QStringList& args, int minPositional, int maxPositional);
    // Prints "zelk7m-cli: VERB: message" and the usage line; returns 2.
    int usageError(const QString& message) const;
    // Refuses (as a usage error) two outputs, or an output and an input,
    // that are the same file: the second would destroy the first ("read -o
    // x.dat --image x.dat", "encode x.dat -o x.dat"). Each file is named by
    // its option ("-o", "--image"), an input argument by "input"; "-" is
    // never the same file.
    // Returns -1 to go on.
    struct FileArgument {
        QString option;
        QString path;
    };
    int refuseSameFiles(const QList<FileArgument>& outputs,
                        const QList<FileArgument>& inputs = {}) const;
    QString positional(int i) const { return parser.positionalArguments().value(i); }

  private:
    QString verb_;
    QString synopsis_;
};

// Flushes what the verb printed on standard output: Success, or Failure
// with the system's reason ("No space left on device") on stderr.
int flushOutput();
// The exit status of a verb that returned `status`, once standard output is
// flushed: a write to it that failed is reported (once, also when the verb
// did not look) and turns success into failure.
int finishRun(int status);
// Prints "zelk7m-cli: <message>" on stderr and returns 1.
int fail(const QString& message);
// Prints "zelk7m-cli: warning: <message>" on stderr.
void warn(const QString& message);

// File arguments: "-" is standard input or output.
bool isStdio(const QString& arg);
// The path to read: standard input for "-".
QString inputPath(const QString& arg);
// The name in messages: "standard input" / "standard output" for "-".
QString inputName(const QString& arg);
QString outputName(const QString& arg);
// Whether an output may be written (before the work that makes it).
FileResult checkOutput(const QString& arg);
// Writes an output file atomically, or the bytes to standard output.
FileResult writeOutput(const QString& arg, const QByteArray& bytes);

// The data file of the working data, as a save writes it.
QByteArray dataFileBytes(Workspace& workspace);
// Saves the working data into a data file (or standard output).
FileResult saveData(Workspace& workspace, const QString& arg);

} // namespace zelk7m::cli
