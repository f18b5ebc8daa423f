// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m-cli report: the printable channel list as PDF or HTML.
#include "interchange_io.h"

#include "lang/texts.h"
#include "model/text_codecs.h"
#include "report/report.h"

namespace zelk7m::cli {

// Options are checked first, then the data file is loaded and drawn as HTML or PDF, and the bytes
// are written in one go; each refusal returns a usage error and each failure returns 1.
int runReport(const QStringList& args) {
    VerbLine line(
        "report",
        "FILE.dat -o OUT.pdf|OUT.html [--lang en|zh] [--page-size A4|Letter] [--format pdf|html]",
        QStringLiteral("Write the printable channel list of a data file: page "
                       "header, channel table and main function settings."));
    QCommandLineParser& parser = line.parser;
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The report to write; - for standard output."),
                                    QStringLiteral("OUT"));
    const QCommandLineOption lang(QStringLiteral("lang"),
                                  QStringLiteral("The language: en or zh; by default the "
                                                 "system's."),
                                  QStringLiteral("en|zh"));
    const QCommandLineOption pageSize(QStringLiteral("page-size"),
                                      QStringLiteral("A4 (default) or Letter."),
                                      QStringLiteral("A4|Letter"), QStringLiteral("A4"));
    const QCommandLineOption format(QStringLiteral("format"),
                                    QStringLiteral("pdf or html; by default from the output's "
                                                   "extension."),
                                    QStringLiteral("pdf|html"));
    parser.addOptions({output, lang, pageSize, format});
    parser.addPositionalArgument(QStringLiteral("FILE.dat"), QStringLiteral("The data file."));
    // A status of 0 or more ends the verb at once with that exit status.
    if (const int status = line.parse(args, 1, 1); status >= 0) return status;
    if (parser.positionalArguments().size() != 1)
        return line.usageError(QStringLiteral("give one data file"));
    if (!parser.isSet(output)) return line.usageError(QStringLiteral("give the output with -o"));
    // The kind comes from --format, otherwise from the output's extension; for "-" without
    // --format it falls back to PDF.
    QString kind = formatOf(parser.value(format), parser.value(output));
    if (kind.isEmpty() && parser.value(output) == QLatin1String("-")) kind = QStringLiteral("pdf");
    if (kind != QLatin1String("pdf") && kind != QLatin1String("html"))
        return line.usageError(
            QStringLiteral("the output must be .pdf or .html (or give --format)"));
    // Without --lang the system's locale decides; --lang is taken in any case, so "ZH" gives index
    // 2 and "en" gives 1.
    int langIndex = langIndexForSystemLocale();
    if (parser.isSet(lang)) {
        const QString l = parser.value(lang).toLower();
        if (l != QLatin1String("en") && l != QLatin1String("zh"))
            return line.usageError(QStringLiteral("the language must be en or zh"));
        langIndex = l == QLatin1String("zh") ? 2 : 1;
    }
    // Compared in lower case, so "a4", "A4" and "LETTER" are all accepted; the default is A4.
    const QString size = parser.value(pageSize).toLower();
    if (size != QLatin1String("a4") && size != QLatin1String("letter"))
        return line.usageError(QStringLiteral("the page size must be A4 or Letter"));

    const QString input = parser.positionalArguments().first();
    // The output is given as -o and the data file as input, so a clash is refused before the data
    // file is read.
    if (const int status = line.refuseSameFiles({{QStringLiteral("-o"), parser.value(output)}},
                                                {{QStringLiteral("input"), input}});
        status >= 0)
        return status;
    Workspace workspace;
    // A data file that does not load ends the verb with status 1.
    if (!loadDataFile(input, workspace)) return 1;
    // The title is taken from the input's name, and the data are used in place through a pointer
    // to the workspace's current data.
    const ReportSource source{&workspace.curData, workspace.identity, fileTitleOf(input),
                              langIndex};
    const QByteArray bytes =
        kind == QLatin1String("html")
            ? reportHtml(source)
            : reportPdf(source,
                        QPageSize(size == QLatin1String("a4") ? QPageSize::A4 : QPageSize::Letter));
    // Empty bytes count as a failed drawing, and nothing is written.
    if (bytes.isEmpty()) return fail(QStringLiteral("the report could not be drawn"));
    // Status 0 only when the output was written.
    return writeOutputFile(parser.value(output), bytes) ? 0 : 1;
}

} // namespace zelk7m::cli
