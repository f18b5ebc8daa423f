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

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

VerbLine::VerbLine(const char* verb, const char* synopsis, const QString& description)
    : verb_(QString::fromLatin1(verb)), synopsis_(QString::fromLatin1(synopsis)) {
    parser.setApplicationDescription(description);
}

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
        return FlushOutput();
    }
    const qsizetype given = parser.positionalArguments().size();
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
    for (qsizetype i = 0; i < outputs.size(); ++i) {
        const FileArgument& output = outputs[i];
        if (IsStdio(output.path)) continue;
        for (qsizetype j = 0; j < i + inputs.size(); ++j) {
            const FileArgument& other = j < i ? outputs[j] : inputs[j - i];
            if (!IsStdio(other.path) && SameFile(output.path, other.path))
                return usageError(QStringLiteral("%1 '%2' and %3 '%4' are the same file")
                                      .arg(other.option, other.path, output.option, output.path));
        }
    }
    return -1;
}

int FlushOutput() {
    static bool reported = false;
    out().flush();
    if (out().status() == QTextStream::Ok) return Success;
    if (std::exchange(reported, true)) return Failure;
    return Fail(QStringLiteral("standard output: ") + out().device()->errorString());
}

int FinishRun(int status) {
    const int flushed = FlushOutput();
    return status == Success ? flushed : status;
}

int Fail(const QString& message) {
    err() << "zelk7m-cli: " << message << "\n";
    err().flush();
    return Failure;
}

void Warn(const QString& message) {
    err() << "zelk7m-cli: warning: " << message << "\n";
    err().flush();
}

bool IsStdio(const QString& arg) {
    return arg == QLatin1String("-");
}

QString InputPath(const QString& arg) {
    return IsStdio(arg) ? QStringLiteral("/dev/stdin") : arg;
}

QString InputName(const QString& arg) {
    return IsStdio(arg) ? QStringLiteral("standard input") : arg;
}

QString OutputName(const QString& arg) {
    return IsStdio(arg) ? QStringLiteral("standard output") : arg;
}

FileResult CheckOutput(const QString& arg) {
    return IsStdio(arg) ? FileResult{} : CheckSaveTarget(arg);
}

FileResult WriteOutput(const QString& arg, const QByteArray& bytes) {
    if (!IsStdio(arg)) return WriteFileAtomically(arg, bytes);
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

QByteArray DataFileBytes(Workspace& workspace) {
    RadioData& d = workspace.CurData;
    d.Model = ModelBlockOf(workspace.Identity);
    return SerializeRadioData(d);
}

FileResult SaveData(Workspace& workspace, const QString& arg) {
    return WriteOutput(arg, DataFileBytes(workspace));
}

} // namespace zelk7m::cli
