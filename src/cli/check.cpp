// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m-cli check: the problems a write to the radio would carry along.
#include "interchange_io.h"

#include "interchange/data_checks.h"
#include "model/text_codecs.h"

#include <QJsonArray>

namespace zelk7m::cli {

namespace {

// A negative channel means the problem belongs to no channel and becomes JSON null; "values" holds
// the text's arguments unrendered, "text" the rendering in the chosen language.
QJsonObject problemsJson(const QString& file, const QList<Problem>& problems, int lang) {
    QJsonArray list;
    for (const Problem& p : problems)
        list.append(QJsonObject{
            {QStringLiteral("channel"), p.channel < 0 ? QJsonValue() : QJsonValue(p.channel)},
            {QStringLiteral("kind"), p.kind()},
            {QStringLiteral("values"), QJsonArray::fromStringList(p.text.args)},
            {QStringLiteral("text"), p.render(lang)},
        });
    return {{QStringLiteral("file"), file}, {QStringLiteral("problems"), list}};
}

} // namespace

int runCheck(const QStringList& args) {
    VerbLine line("check", "FILE.dat [--json] [--lang en|zh]",
                  QStringLiteral("List the problems of a data file before it goes to the radio, "
                                 "one line each. Exit status: 0 no problems, 1 problems, 2 "
                                 "trouble (a file that cannot be read, a usage error)."));
    QCommandLineParser& parser = line.parser;
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("Print one JSON document for scripts."));
    const QCommandLineOption lang(QStringLiteral("lang"),
                                  QStringLiteral("The language: en or zh; by default the "
                                                 "system's."),
                                  QStringLiteral("en|zh"));
    parser.addOptions({json, lang});
    parser.addPositionalArgument(QStringLiteral("FILE.dat"),
                                 QStringLiteral("The data file (- for standard input)."));
    // Exactly one positional argument, the data file.
    if (const int status = line.parse(args, 1, 1); status >= 0) return status;
    int langIndex = 1;
    // languageOf fails only on a value other than en or zh, which is a usage error.
    if (!languageOf(parser, lang, langIndex))
        return line.usageError(QStringLiteral("the language must be en or zh"));
    const QString file = parser.positionalArguments().first();
    Workspace workspace;
    // A file that cannot be loaded ends the run as trouble before any check.
    if (!loadDataFile(file, workspace)) return Trouble;
    const QList<Problem> problems = checkData(workspace.curData, workspace.identity);
    if (parser.isSet(json)) {
        // inputName gives standard input its shown name, so the JSON never names the file "-".
        printJson(problemsJson(inputName(file), problems, langIndex));
    } else {
        for (const Problem& problem : problems)
            out() << showControlCharacters(problem.render(langIndex)) << "\n";
        if (problems.isEmpty()) out() << txtIn(T::CheckNoProblems, langIndex) << "\n";
    }
    // A failed write to standard output counts as trouble even when problems were found.
    if (flushOutput() != Success) return Trouble;
    // Maps to the help text's exit status: no problems 0, problems 1.
    return problems.isEmpty() ? NothingFound : Found;
}

} // namespace zelk7m::cli
