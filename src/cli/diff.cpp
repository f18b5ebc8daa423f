// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m-cli diff: what differs between two data files.
#include "interchange_io.h"

#include "interchange/data_diff.h"
#include "model/text_codecs.h"

#include <QJsonArray>

namespace zelk7m::cli {

namespace {

// A side that does not have the value gives JSON null instead of an empty string.
QJsonValue orNull(const QString& value, bool present) {
    return present ? QJsonValue(value) : QJsonValue();
}

QJsonObject differenceJson(const Difference& d, const QString& text) {
    // A difference on both sides fills both values; OnlyFirst nulls "second" and OnlySecond nulls
    // "first".
    const bool first = d.side != Difference::Side::OnlySecond;
    const bool second = d.side != Difference::Side::OnlyFirst;
    // Negative channel and address mean none and become null.
    return {
        {QStringLiteral("channel"), d.channel < 0 ? QJsonValue() : QJsonValue(d.channel)},
        {QStringLiteral("where"), d.where},
        {QStringLiteral("field"), d.field},
        {QStringLiteral("first"), orNull(d.first, first)},
        {QStringLiteral("second"), orNull(d.second, second)},
        {QStringLiteral("address"), d.address < 0 ? QJsonValue() : QJsonValue(d.address)},
        {QStringLiteral("reserved"), d.reserved},
        {QStringLiteral("text"), text},
    };
}

} // namespace

int runDiff(const QStringList& args) {
    VerbLine line("diff", "A.dat B.dat [--all] [--json] [--lang en|zh]",
                  QStringLiteral("Print what differs between two data files, one line per value, "
                                 "named as the verify after a write names it. Exit status: 0 the "
                                 "same, 1 different, 2 trouble (a file that cannot be read, a "
                                 "usage error)."));
    QCommandLineParser& parser = line.parser;
    const QCommandLineOption all(QStringLiteral("all"),
                                 QStringLiteral("Also list reserved bytes and values that follow "
                                                "from others (unused bits, the ID code length, "
                                                "the data file's reserved blocks)."));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("Print one JSON document for scripts."));
    const QCommandLineOption lang(QStringLiteral("lang"),
                                  QStringLiteral("The language: en or zh; by default the "
                                                 "system's."),
                                  QStringLiteral("en|zh"));
    parser.addOptions({all, json, lang});
    parser.addPositionalArgument(QStringLiteral("A.dat"), QStringLiteral("The first data file."));
    parser.addPositionalArgument(QStringLiteral("B.dat"), QStringLiteral("The second data file."));
    // Exactly two positional arguments.
    if (const int status = line.parse(args, 2, 2); status >= 0) return status;
    int langIndex = 1;
    if (!languageOf(parser, lang, langIndex))
        return line.usageError(QStringLiteral("the language must be en or zh"));
    const QStringList files = parser.positionalArguments();
    // Standard input can be read only once, so it may stand for one of the files at most.
    if (isStdio(files[0]) && isStdio(files[1]))
        return line.usageError(QStringLiteral("only one file can be standard input"));
    Workspace a, b;
    if (!loadDataFile(files[0], a) || !loadDataFile(files[1], b)) return Trouble;
    // Files are named by their titles; when both titles match, say a/x.dat and b/x.dat, the full
    // input names are used so the lines can tell them apart.
    QString nameA = fileTitleOf(inputName(files[0])), nameB = fileTitleOf(inputName(files[1]));
    if (nameA == nameB) nameA = inputName(files[0]), nameB = inputName(files[1]);

    QList<Difference> listed;
    int notListed = 0;
    // Without --all, reserved differences are only counted.
    for (const Difference& d : diffData(a.curData, b.curData, langIndex)) {
        if (d.reserved && !parser.isSet(all))
            ++notListed;
        else
            listed << d;
    }
    if (parser.isSet(json)) {
        QJsonArray list;
        for (const Difference& d : listed)
            list.append(differenceJson(d, d.render(langIndex, nameA, nameB)));
        // notListed tells a script that reserved differences were left out.
        printJson({{QStringLiteral("first"), inputName(files[0])},
                   {QStringLiteral("second"), inputName(files[1])},
                   {QStringLiteral("differences"), list},
                   {QStringLiteral("notListed"), notListed}});
    } else {
        for (const Difference& d : listed)
            out() << showControlCharacters(d.render(langIndex, nameA, nameB)) << "\n";
        // When differences were held back the count line appears, after any listed lines; "equal"
        // is printed only when nothing at all differed.
        if (notListed > 0)
            out() << fillPlaceholders(txtIn(T::DiffNotListed, langIndex),
                                      {QString::number(notListed)})
                  << " (--all)\n";
        else if (listed.isEmpty())
            out() << txtIn(T::DiffEqual, langIndex) << "\n";
    }
    if (flushOutput() != Success) return Trouble;
    // Only listed differences set the status, so files that differ only in reserved values exit 0
    // without --all.
    return listed.isEmpty() ? NothingFound : Found;
}

} // namespace zelk7m::cli
