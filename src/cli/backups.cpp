// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m-cli backups: the backups of reads and writes, newest first.
#include "terminal_text.h"
#include "verb.h"

#include "files/backups.h"
#include "model/band.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zelk7m::cli {

namespace {

// Any kind other than Read is named "write".
QString kindName(BackupKind kind) {
    return kind == BackupKind::Read ? QStringLiteral("read") : QStringLiteral("write");
}

// Time goes out in ISO 8601; the band appears both as its stored value and as its text.
QJsonObject backupJson(const BackupInfo& b) {
    QJsonObject o{{QStringLiteral("path"), b.path},
                  {QStringLiteral("image"), b.imagePath},
                  {QStringLiteral("time"), b.when.toString(Qt::ISODate)},
                  {QStringLiteral("kind"), kindName(b.kind)},
                  {QStringLiteral("model"), b.modelCode},
                  {QStringLiteral("band"), b.band},
                  {QStringLiteral("bandText"), bandTextOf(b.band)},
                  {QStringLiteral("readable"), b.readable}};
    // An unreadable backup carries no channel count or names, so those keys are left out rather
    // than written empty.
    if (b.readable) {
        o.insert(QStringLiteral("channelCount"), b.channelCount);
        o.insert(QStringLiteral("firstNames"), QJsonArray::fromStringList(b.firstNames));
    }
    return o;
}

// One line of tab-separated fields; the names came from the files.
QString backupLine(const BackupInfo& b) {
    // Text output uses a fixed local date-time layout without time zone, unlike the JSON's ISO
    // form.
    QStringList fields{b.path, b.when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                       kindName(b.kind), bandTextOf(b.band)};
    if (b.readable)
        fields << QStringLiteral("%1 channels").arg(b.channelCount)
               << b.firstNames.join(QStringLiteral(", "));
    else
        fields << QStringLiteral("unreadable");
    // Every field, the path included, goes through printableText before the tabs join them.
    for (QString& field : fields)
        field = printableText(field);
    return fields.join(QLatin1Char('\t'));
}

} // namespace

int runBackups(const QStringList& args) {
    VerbLine line("backups", "[--json]",
                  QStringLiteral("List the backups that reads from the radio and writes to it "
                                 "keep in the folder \"backups\" of the program folder, newest "
                                 "first, one line each: the data file, date and time, read or "
                                 "write, band, number of channels and the first channel names, "
                                 "separated by tabs. A backup is an ordinary data file."));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("Print one JSON object for scripts."));
    line.parser.addOption(json);
    // No positional arguments are accepted; a status of zero or more ends the run with that
    // status.
    if (const int status = line.parse(args, 0, 0); status >= 0) return status;
    const QList<BackupInfo> backups = listBackups();
    // JSON is printed even for an empty list, so a script always gets the folder.
    if (line.parser.isSet(json)) {
        QJsonArray list;
        for (const BackupInfo& b : backups)
            list.append(backupJson(b));
        const QJsonObject o{{QStringLiteral("folder"), backupFolder()},
                            {QStringLiteral("backups"), list}};
        out() << terminalJson(QJsonDocument(o));
        return flushOutput();
    }
    // An empty list leaves standard output empty; the note goes to standard error only, and the
    // exit status still comes from the flush.
    if (backups.isEmpty()) {
        err() << "zelk7m-cli: no backups in " << backupFolder() << "\n";
        err().flush();
    }
    for (const BackupInfo& b : backups)
        out() << backupLine(b) << "\n";
    return flushOutput();
}

} // namespace zelk7m::cli
