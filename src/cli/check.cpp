// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m-cli check: the problems a write to the radio would carry along.
#include "interchange_io.h"

#include "interchange/data_checks.h"

namespace zelk7m::cli {

int RunCheck(const QStringList& args) {
    VerbLine line("check", "FILE.dat",
                  QStringLiteral("List the problems of a data file before it goes to "
                                 "the radio, one line each; exit status 1 when there "
                                 "are any."));
    QCommandLineParser& parser = line.parser;
    parser.addPositionalArgument(QStringLiteral("FILE.dat"), QStringLiteral("The data file."));
    if (const int status = line.parse(args, 1, 1); status >= 0) return status;
    if (parser.positionalArguments().size() != 1)
        return line.usageError(QStringLiteral("give one data file"));
    Workspace workspace;
    if (!LoadDataFile(parser.positionalArguments().first(), workspace)) return 1;
    const QList<Problem> problems = CheckData(workspace.CurData, workspace.Identity);
    for (const Problem& problem : problems)
        out() << problem.render(1) << "\n";
    if (problems.isEmpty()) out() << TxtIn(T::CheckNoProblems, 1) << "\n";
    out().flush();
    return problems.isEmpty() ? 0 : 1;
}

} // namespace zelk7m::cli
