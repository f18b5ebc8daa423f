// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m-cli diff: what differs between two data files.
#include "interchange_io.h"

#include "interchange/data_diff.h"
#include "model/text_codecs.h"

namespace zelk7m::cli {

int RunDiff(const QStringList& args) {
    VerbLine line("diff", "A.dat B.dat",
                  QStringLiteral("Print per channel and per settings block what differs "
                                 "between two data files; exit status 1 when they "
                                 "differ."));
    QCommandLineParser& parser = line.parser;
    parser.addPositionalArgument(QStringLiteral("A.dat"), QStringLiteral("The first data file."));
    parser.addPositionalArgument(QStringLiteral("B.dat"), QStringLiteral("The second data file."));
    if (const int status = line.parse(args, 2, 2); status >= 0) return status;
    const QStringList files = parser.positionalArguments();
    if (files.size() != 2) return line.usageError(QStringLiteral("give two data files"));
    Workspace a, b;
    if (!LoadDataFile(files[0], a) || !LoadDataFile(files[1], b)) return 1;
    QString nameA = FileTitleOf(files[0]), nameB = FileTitleOf(files[1]);
    if (nameA == nameB) nameA = files[0], nameB = files[1];
    const QList<Difference> differences = DiffData(a.CurData, b.CurData);
    for (const Difference& d : differences)
        out() << d.render(1, nameA, nameB) << "\n";
    if (differences.isEmpty()) out() << TxtIn(T::DiffEqual, 1) << "\n";
    out().flush();
    return differences.isEmpty() ? 0 : 1;
}

} // namespace zelk7m::cli
