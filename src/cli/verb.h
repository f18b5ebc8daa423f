#pragma once

#include <QCommandLineParser>
#include <QStringList>
#include <QTextStream>

namespace zelk7m::cli {

// One command of zelk7m-cli: its name, a one-line summary and its entry point,
// which gets the arguments after the verb and returns the exit status.
struct Verb {
    const char* name;
    const char* summary;
    int (*run)(const QStringList& args);
};

const QList<Verb>& Verbs();

QTextStream& out();
QTextStream& err();

// Parses a verb's arguments. Prints the verb's help and returns false with
// `status` 0 for --help, or prints the error with status 2 on a usage error.
bool ParseVerbArguments(QCommandLineParser& parser, const QString& verb, const QString& description,
                        const QStringList& args, int& status);
// Prints "zelk7m-cli: <message>" on stderr and returns 1.
int Fail(const QString& message);

} // namespace zelk7m::cli
