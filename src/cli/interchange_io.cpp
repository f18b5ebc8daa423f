// SPDX-License-Identifier: GPL-3.0-or-later
#include "interchange_io.h"

#include "files/data_file.h"
#include "lang/texts.h"

#include <QFileInfo>
#include <QJsonDocument>

namespace zelk7m::cli {

// A failure is printed under inputName, so the message names the input as the user gave it.
bool loadDataFile(const QString& path, Workspace& workspace) {
    const FileResult loaded = workspace.openDataFile(inputPath(path));
    if (loaded.ok()) return true;
    fail(inputName(path) + QStringLiteral(": ") + loaded.message());
    return false;
}

bool readInput(const QString& path, qint64 limit, QByteArray& bytes) {
    InputBytes in = readInputFile(path, limit);
    // The message is the rendered error with any detail in parentheses, as in "path: reason
    // (detail)".
    if (in.error) {
        QString why = in.error->render(1);
        if (!in.detail.isEmpty()) why += QStringLiteral(" (") + in.detail + QLatin1Char(')');
        fail(path + QStringLiteral(": ") + why);
        return false;
    }
    // The bytes are moved out of the result rather than copied.
    bytes = std::move(in.bytes);
    return true;
}

bool writeOutputFile(const QString& path, const QByteArray& bytes) {
    const FileResult written = writeOutput(path, bytes);
    // Prints only on failure; the caller turns the result into the exit status.
    if (!written.ok()) fail(outputName(path) + QStringLiteral(": ") + written.message());
    return written.ok();
}

bool languageOf(const QCommandLineParser& parser, const QCommandLineOption& lang, int& langIndex) {
    // The system language is stored first, so langIndex is set even when the option's value is
    // refused.
    langIndex = langIndexForSystemLocale();
    if (!parser.isSet(lang)) return true;
    const QString l = parser.value(lang).toLower();
    if (l != QLatin1String("en") && l != QLatin1String("zh")) return false;
    // The comparison is case-insensitive: "ZH" gives 2 and "En" gives 1.
    langIndex = l == QLatin1String("zh") ? 2 : 1;
    return true;
}

void printJson(const QJsonObject& document) {
    out() << QJsonDocument(document).toJson(QJsonDocument::Indented);
}

QString formatOf(const QString& formatOption, const QString& path) {
    if (!formatOption.isEmpty()) return formatOption.toLower();
    // Standard output or input has no extension, so without --format the kind is empty.
    if (path == QLatin1String("-")) return {};
    const QString suffix = QFileInfo(path).suffix().toLower();
    // "htm" becomes "html"; any other suffix passes through lowercased, so "OUT.CSV" gives "csv"
    // and a name without a suffix gives an empty string.
    return suffix == QLatin1String("htm") ? QStringLiteral("html") : suffix;
}

} // namespace zelk7m::cli
