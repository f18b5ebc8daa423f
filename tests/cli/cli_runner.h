// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/file_helpers.h"
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <functional>

namespace zelk7m::test {

// One run of a built program (zelk7m-cli by default) with its exit status
// (-1 when it crashed or hung) and what it printed.
struct CliRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

inline QString BuiltProgram(const char* name) {
    return qEnvironmentVariable("ZELK7M_BIN") + QLatin1Char('/') + QLatin1String(name);
}

// `setup` prepares the process before it starts (its standard output, its
// environment, limits set in the child).
inline CliRun RunProgram(const QString& program, const QStringList& args,
                         const QByteArray& input = {},
                         const std::function<void(QProcess&)>& setup = {}) {
    QProcess p;
    if (setup) setup(p);
    p.start(program, args);
    p.write(input);
    p.closeWriteChannel();
    CliRun r;
    if (!p.waitForFinished(60000)) return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

inline CliRun RunCli(const QStringList& args, const QByteArray& input = {},
                     const std::function<void(QProcess&)>& setup = {}) {
    return RunProgram(BuiltProgram("zelk7m-cli"), args, input, setup);
}

} // namespace zelk7m::test
