// SPDX-License-Identifier: GPL-3.0-or-later
#include "verb.h"

#include "files/data_file.h"
#include "files/same_file.h"
#include "files/workspace.h"

#include <QCoreApplication>
#include <QIODevice>

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace zelk7m::cli {

// A function-local static, created on first use and shared by every verb. Text written to it is
// buffered until flushOutput or finishRun flushes it.
QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

// The verb and synopsis are kept for the usage and error lines. The description is what the parser
// prints in the help.
VerbLine::VerbLine(const char* verb, const char* synopsis, const QString& description)
    : verb_(QString::fromLatin1(verb)), synopsis_(QString::fromLatin1(synopsis)) {
    parser.setApplicationDescription(description);
}

// The help option is added here, after the verb has added its own options.
// QCommandLineParser::parse treats the first element as the program name, so "zelk7m-cli VERB" is
// put in front of the arguments.
int VerbLine::parse(const QStringList& args, int minPositional, int maxPositional) {
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    parser.addOption(help);
    if (!parser.parse(QStringList{QStringLiteral("zelk7m-cli ") + verb_} + args))
        return usageError(parser.errorText());
    if (parser.isSet(help)) {
        // The parser names the program by its path; the usage names the verb.
        QString text = parser.helpText();
        const QString program = QCoreApplication::arguments().constFirst();
        text.replace(text.indexOf(program), program.size(), QStringLiteral("zelk7m-cli ") + verb_);
        out() << text;
        return flushOutput();
    }
    const qsizetype given = parser.positionalArguments().size();
    // The first argument beyond the limit is named. With maxPositional 1 and two arguments given,
    // the error quotes the second one.
    if (given > maxPositional)
        return usageError(QStringLiteral("unexpected argument '%1'")
                              .arg(parser.positionalArguments().at(maxPositional)));
    if (given < minPositional) return usageError(QStringLiteral("missing argument"));
    return -1;
}

int VerbLine::usageError(const QString& message) const {
    err() << "zelk7m-cli: " << verb_ << ": " << message << "\n"
          << "Usage: zelk7m-cli " << verb_ << (synopsis_.isEmpty() ? "" : " ") << synopsis_ << "\n"
          << "Try 'zelk7m-cli " << verb_ << " --help'.\n";
    err().flush();
    return UsageError;
}

int VerbLine::refuseSameFiles(const QList<FileArgument>& outputs,
                              const QList<FileArgument>& inputs) const {
    // Each output is checked against the outputs before it and against every input. The single
    // index j covers both lists: with i = 1 and two inputs, j = 0 is outputs[0], j = 1 is
    // inputs[0] and j = 2 is inputs[1]. "-" on either side is never compared.
    for (qsizetype i = 0; i < outputs.size(); ++i) {
        const FileArgument& output = outputs[i];
        if (isStdio(output.path)) continue;
        for (qsizetype j = 0; j < i + inputs.size(); ++j) {
            const FileArgument& other = j < i ? outputs[j] : inputs[j - i];
            if (!isStdio(other.path) && sameFile(output.path, other.path))
                return usageError(QStringLiteral("%1 '%2' and %3 '%4' are the same file")
                                      .arg(other.option, other.path, output.option, output.path));
        }
    }
    return -1;
}

int flushOutput() {
    // Only the first failed flush prints its reason; later calls return Failure silently, so
    // finishRun after a verb's own flushOutput does not report twice.
    static bool reported = false;
    out().flush();
    if (out().status() == QTextStream::Ok) return Success;
    if (std::exchange(reported, true)) return Failure;
    return fail(QStringLiteral("standard output: ") + out().device()->errorString());
}

int finishRun(int status) {
    const int flushed = flushOutput();
    // A failing status from the verb is kept as it is; only Success can be turned into Failure by
    // the flush.
    return status == Success ? flushed : status;
}

int fail(const QString& message) {
    err() << "zelk7m-cli: " << message << "\n";
    err().flush();
    return Failure;
}

void warn(const QString& message) {
    err() << "zelk7m-cli: warning: " << message << "\n";
    err().flush();
}

bool isStdio(const QString& arg) {
    return arg == QLatin1String("-");
}

QString inputPath(const QString& arg) {
    return isStdio(arg) ? QStringLiteral("/dev/stdin") : arg;
}

QString inputName(const QString& arg) {
    return isStdio(arg) ? QStringLiteral("standard input") : arg;
}

QString outputName(const QString& arg) {
    return isStdio(arg) ? QStringLiteral("standard output") : arg;
}

FileResult checkOutput(const QString& arg) {
    return isStdio(arg) ? FileResult{} : checkSaveTarget(arg);
}

// For "-", the text stream is flushed first so that earlier text comes before the raw bytes. The
// loop then writes until every byte is out: an interrupted call (EINTR) is retried, and any other
// negative result, or zero, ends with a file error naming strerror(errno).
FileResult writeOutput(const QString& arg, const QByteArray& bytes) {
    if (!isStdio(arg)) return writeFileAtomically(arg, bytes);
    out().flush();
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::write(STDOUT_FILENO, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return FileResult::fileError(QString::fromLocal8Bit(std::strerror(errno)));
        done += n;
    }
    return {};
}

// Sets the data's model block from the workspace identity before serializing. curData itself is
// changed, not a copy.
QByteArray dataFileBytes(Workspace& workspace) {
    RadioData& d = workspace.curData;
    d.model = modelBlockOf(workspace.identity);
    return serializeRadioData(d);
}

FileResult saveData(Workspace& workspace, const QString& arg) {
    return writeOutput(arg, dataFileBytes(workspace));
}

} // namespace zelk7m::cli
