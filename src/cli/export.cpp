// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m-cli export: a data file's channels as CSV, or every field as JSON.
#include "interchange_io.h"

#include "interchange/csv_channels.h"
#include "interchange/json_data.h"

namespace zelk7m::cli {

int runExport(const QStringList& args) {
    VerbLine line("export", "FILE.dat -o OUT.csv|OUT.json [--format csv|json]",
                  QStringLiteral("Write the channels of a data file as CSV in the "
                                 "common radio format, or every field as JSON."));
    QCommandLineParser& parser = line.parser;
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The file to write; - for standard output."),
                                    QStringLiteral("OUT"));
    const QCommandLineOption format(QStringLiteral("format"),
                                    QStringLiteral("csv (the channels) or json (every field); "
                                                   "by default from the output's extension."),
                                    QStringLiteral("csv|json"));
    parser.addOptions({output, format});
    parser.addPositionalArgument(QStringLiteral("FILE.dat"), QStringLiteral("The data file."));
    if (const int status = line.parse(args, 1, 1); status >= 0) return status;
    const QStringList files = parser.positionalArguments();
    // Exactly one data file is accepted; any other count is a usage error rather than the first
    // file being taken.
    if (files.size() != 1) return line.usageError(QStringLiteral("give one data file"));
    if (!parser.isSet(output)) return line.usageError(QStringLiteral("give the output with -o"));
    // formatOf prefers --format and otherwise uses the output's extension, lowercased: "-o
    // out.JSON" gives "json", while "-o -" without --format gives an empty kind.
    QString kind = formatOf(parser.value(format), parser.value(output));
    // Standard output with no --format has no extension to go by, so it falls back to CSV; an
    // explicit --format still wins.
    if (kind.isEmpty() && parser.value(output) == QLatin1String("-")) kind = QStringLiteral("csv");
    // Any other kind is refused, including "html" (from .htm) and "pdf", which formatOf can return
    // for other verbs.
    if (kind != QLatin1String("csv") && kind != QLatin1String("json"))
        return line.usageError(
            QStringLiteral("the output must be .csv or .json (or give --format)"));

    // The output must not be the data file being read.
    if (const int status = line.refuseSameFiles({{QStringLiteral("-o"), parser.value(output)}},
                                                {{QStringLiteral("input"), files.first()}});
        status >= 0)
        return status;
    Workspace workspace;
    // loadDataFile has already printed why the file could not be opened, so only the exit status
    // is left to give.
    if (!loadDataFile(files.first(), workspace)) return 1;
    // CSV carries only the channels of the current data; JSON carries every field.
    const QByteArray bytes = kind == QLatin1String("csv") ? exportChannelsCsv(workspace.curData)
                                                          : exportDataJson(workspace.curData);
    // writeOutputFile prints its own failure, so the result maps straight to exit 0 or 1.
    return writeOutputFile(parser.value(output), bytes) ? 0 : 1;
}

} // namespace zelk7m::cli
