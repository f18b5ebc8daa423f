// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m-cli import: a data file from a CSV channel list or from JSON.
#include "interchange_io.h"

#include "files/program_folder.h"
#include "interchange/csv_channels.h"
#include "interchange/data_diff.h"
#include "interchange/json_data.h"

#include <set>

namespace zelk7m::cli {

namespace {

// The data the channel list goes into: a data file, a new data set of a
// band, or a new data set of the band that holds most of the list.
bool prepareBase(const QCommandLineParser& parser, const QCommandLineOption& base,
                 const QCommandLineOption& band, const QByteArray& csv, Workspace& workspace) {
    // With --base the channels go into that file's data, keeping its band and settings; a load
    // failure is already printed.
    if (parser.isSet(base)) return loadDataFile(parser.value(base), workspace);
    // Band 3 is the default when --band is absent and no band holds most of the rows.
    int index = 3;
    if (parser.isSet(band)) {
        // The value was checked to be 0 to 3 in runImport before this is called.
        index = parser.value(band).toInt();
    } else if (const std::optional<int> likely = bandHoldingMostRows(csv)) {
        index = *likely;
        err() << "zelk7m-cli: import: band " << index << " (" << bandTextOf(index)
              << ") holds most of the frequencies; give --band or --base to choose another\n";
    }
    // The band is set on the identity before newData builds the fresh data set from the template
    // folders.
    workspace.identity.setBandIndex(index);
    workspace.newData(currentTemplateFolders());
    return true;
}

// Holds references to options that runImport owns, so it must not outlive that call.
struct CsvOptions {
    const QCommandLineOption& base;
    const QCommandLineOption& band;
    const QCommandLineOption& renumber;
    const QCommandLineOption& strict;
};

// Every note, what changed outside the channel list, and the summary line.
// Returns the number of rows skipped or changed.
int reportImport(const QString& input, const CsvImport& imported, const RadioData& base) {
    std::set<int> skipped, changed;
    for (const ImportNote& note : imported.notes) {
        err() << input << ": " << note.render(1) << "\n";
        (note.skipped ? skipped : changed).insert(note.line);
    }
    // Settings that differ between the base and the imported data, that is changes outside the
    // channel list, are reported as well.
    for (const Difference& d : settingsDifferences(base, imported.data, 1))
        err() << input << ": "
              << showControlCharacters(
                     fillPlaceholders(txtIn(T::ImportOutsideList, 1), {d.render(1, {}, {})}))
              << "\n";
    err() << input << ": " << imported.imported << " channel(s) imported, " << skipped.size()
          << " row(s) skipped, " << changed.size() << " row(s) changed\n";
    err().flush();
    // The count feeds --strict; a row that is both skipped and changed counts in both sets.
    return int(skipped.size() + changed.size());
}

int importCsv(const QCommandLineParser& parser, const CsvOptions& options, const QByteArray& bytes,
              const QString& output) {
    Workspace workspace;
    // prepareBase has already printed why it failed.
    if (!prepareBase(parser, options.base, options.band, bytes, workspace)) return 1;
    // The renumber flag decides whether channels fill 1, 2, 3... in file order instead of
    // following their Location.
    const CsvImport imported = importChannelsCsv(bytes, workspace.curData, workspace.identity,
                                                 {parser.isSet(options.renumber)});
    const QString input = inputName(parser.positionalArguments().first());
    if (!imported.ok) return fail(input + QStringLiteral(": ") + imported.error.render(1));
    const int rowsNoted = reportImport(input, imported, workspace.curData);
    // A list from which nothing was imported leaves the output untouched rather than saving an
    // empty channel list.
    if (imported.imported == 0)
        return fail(input + QStringLiteral(": nothing to import; ") + outputName(output) +
                    QStringLiteral(" was not written"));
    // With --strict any noted row fails the import: 2 skipped and 1 changed gives "3 row(s)
    // skipped or changed" and no file.
    if (parser.isSet(options.strict) && rowsNoted > 0)
        return fail(input + QStringLiteral(": --strict: ") + QString::number(rowsNoted) +
                    QStringLiteral(" row(s) skipped or changed; ") + outputName(output) +
                    QStringLiteral(" was not written"));
    // The imported data replaces the workspace's data before saveData writes the workspace to the
    // output.
    workspace.curData = imported.data;
    const FileResult saved = saveData(workspace, output);
    if (!saved.ok()) return fail(outputName(output) + QStringLiteral(": ") + saved.message());
    return 0;
}

int importJson(const QByteArray& bytes, const QString& input, const QString& output) {
    const JsonImport imported = importDataJson(bytes);
    if (!imported.ok) return fail(input + QStringLiteral(": ") + imported.error.render(1));
    // JSON holds a whole data set, so it is serialized straight to the output without a workspace
    // or base.
    const FileResult saved = writeOutput(output, serializeRadioData(imported.data));
    if (!saved.ok()) return fail(outputName(output) + QStringLiteral(": ") + saved.message());
    return 0;
}

} // namespace

int runImport(const QStringList& args) {
    VerbLine line("import",
                  "IN.csv|IN.json -o OUT.dat [--base BASE.dat | --band N] [--renumber] [--strict] "
                  "[--format csv|json]",
                  QStringLiteral("Make a data file from a CSV channel list in the common "
                                 "radio format, or from the JSON of a data set."));
    QCommandLineParser& parser = line.parser;
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The data file to write."),
                                    QStringLiteral("OUT.dat"));
    const QCommandLineOption base(QStringLiteral("base"),
                                  QStringLiteral("CSV: put the channels into this data file's "
                                                 "data (its band and settings)."),
                                  QStringLiteral("BASE.dat"));
    const QCommandLineOption band(QStringLiteral("band"),
                                  QStringLiteral("CSV: a new data set of band 0 (136-174 MHz), 1 "
                                                 "(200-260), 2 (400-480) or 3 (144-146); by "
                                                 "default the band holding most rows."),
                                  QStringLiteral("0..3"));
    const QCommandLineOption renumber(QStringLiteral("renumber"),
                                      QStringLiteral("CSV: fill channels 1, 2, 3... in file "
                                                     "order, whatever the Location."));
    const QCommandLineOption strict(QStringLiteral("strict"),
                                    QStringLiteral("CSV: fail (exit status 1, nothing written) "
                                                   "when a row is skipped or changed."));
    const QCommandLineOption format(QStringLiteral("format"),
                                    QStringLiteral("csv or json; by default from the input's "
                                                   "extension or content."),
                                    QStringLiteral("csv|json"));
    parser.addOptions({output, base, band, renumber, strict, format});
    parser.addPositionalArgument(QStringLiteral("IN"),
                                 QStringLiteral("The channel list or JSON; - for standard input."));
    if (const int status = line.parse(args, 1, 1); status >= 0) return status;
    const QStringList inputs = parser.positionalArguments();
    // Exactly one input is accepted.
    if (inputs.size() != 1) return line.usageError(QStringLiteral("give one input file"));
    if (!parser.isSet(output)) return line.usageError(QStringLiteral("give the output with -o"));
    // --base and --band both choose the data the list goes into, so only one may be given.
    if (parser.isSet(base) && parser.isSet(band))
        return line.usageError(QStringLiteral("give --base or --band, not both"));
    bool bandOk = true;
    // bandOk catches text that is not a number, and the range check catches numbers such as 4 or
    // -1.
    const int bandIndex = parser.value(band).toInt(&bandOk);
    if (parser.isSet(band) && (!bandOk || bandIndex < 0 || bandIndex > 3))
        return line.usageError(QStringLiteral("the band must be 0, 1, 2 or 3"));

    // --base names the data the list goes into: writing the result over it
    // is an update in place (the save is atomic), so only the list itself
    // must not be the output.
    if (const int status = line.refuseSameFiles({{QStringLiteral("-o"), parser.value(output)}},
                                                {{QStringLiteral("input"), inputs.first()}});
        status >= 0)
        return status;
    // formatOf takes --format or the input's extension; for "-" without --format the kind is
    // empty.
    QString kind = formatOf(parser.value(format), inputs.first());
    // An unknown kind is an error only when it came from --format; an unknown extension such as
    // ".txt" is settled from the content below.
    if (!kind.isEmpty() && kind != QLatin1String("csv") && kind != QLatin1String("json") &&
        parser.isSet(format))
        return line.usageError(QStringLiteral("the format must be csv or json"));
    QByteArray bytes;
    // The size limit follows the known kind; an unknown kind is read with the JSON limit.
    if (!readInput(inputs.first(), kind == QLatin1String("csv") ? kCsvInputLimit : kJsonInputLimit,
                   bytes))
        return 1;
    // Input whose first non-blank byte is '{' is taken as JSON, anything else as CSV.
    if (kind != QLatin1String("csv") && kind != QLatin1String("json"))
        kind = bytes.trimmed().startsWith('{') ? QStringLiteral("json") : QStringLiteral("csv");
    if (kind == QLatin1String("json")) {
        // The CSV-only options are refused with JSON, whether the kind came from --format, the
        // extension or the content.
        if (parser.isSet(base) || parser.isSet(band) || parser.isSet(renumber) ||
            parser.isSet(strict))
            return line.usageError(QStringLiteral("--base, --band, --renumber and --strict are "
                                                  "for CSV; the JSON holds the whole data set"));
        return importJson(bytes, inputs.first(), parser.value(output));
    }
    return importCsv(parser, {base, band, renumber, strict}, bytes, parser.value(output));
}

} // namespace zelk7m::cli
