// SPDX-License-Identifier: GPL-3.0-or-later
#include "backups.h"

#include "data_file.h"
#include "program_folder.h"
#include "workspace.h"

#include "model/image.h"
#include "model/text_codecs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>
#include <map>

namespace zelk7m {

namespace {
// The stamp is fixed-width and zero-padded, so comparing stamps as strings orders them by time; it
// also contains no colons, so it is valid in file names.
constexpr auto kStampFormat = "yyyy-MM-dd_HH-mm-ss";

QString kindWord(BackupKind kind) {
    return kind == BackupKind::Read ? QStringLiteral("read") : QStringLiteral("write");
}

// "<stamp>_<kind>_<model>_band<N>[_<sequence>].dat|img"
const QRegularExpression& backupName() {
    // The captures are: 1 the stamp, 2 the kind, 3 the model, 4 a one-digit band, 5 an optional
    // sequence from 1 to 999999 with no leading zero, and 6 the extension.
    static const QRegularExpression kRe(QStringLiteral(
        "^(\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2})_(read|write)_([A-Za-z0-9-]+)_band([0-9])"
        "(?:_([1-9][0-9]{0,5}))?\\.(dat|img)$"));
    return kRe;
}

// One backup as its names tell it.
struct Named {
    QString stamp;
    int sequence = 1;
    BackupKind kind = BackupKind::Read;
    QString model;
    int band = 0;
    // The base is the file name without its extension, shared by the .dat and the .img of one
    // backup.
    QString base;
    // These flags tell which files of the pair are present, so a backup missing one half is still
    // listed.
    bool hasData = false;
    bool hasImage = false;
};

// Newest first: by the time in the name, then by the sequence.
bool newerFirst(const Named& a, const Named& b) {
    // A name without a suffix has sequence 1, so within the same second "_2" sorts before it.
    if (a.stamp != b.stamp) return a.stamp > b.stamp;
    return a.sequence > b.sequence;
}

// A backup is a regular file. Anything else named like one (a FIFO would
// keep its reader waiting, a link could lead anywhere) is passed over
// without being opened.
bool isRegularFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
}

QList<Named> namedBackups(const QString& folder) {
    std::map<QString, Named> byBase;
    const QDir dir(folder);
    // Hidden and system entries are listed as well so that every name matching the pattern is
    // seen; isRegularFile then passes over anything that is not a plain file.
    const QStringList names = dir.entryList(QDir::Files | QDir::System | QDir::Hidden);
    for (const QString& name : names) {
        const QRegularExpressionMatch m = backupName().match(name);
        if (!m.hasMatch() || !isRegularFile(dir.filePath(name))) continue;
        // The pattern guarantees a four-character ".dat" or ".img" ending, so both files of a pair
        // land on the same map entry.
        const QString base = name.left(name.size() - 4);
        Named& n = byBase[base];
        n.base = base;
        n.stamp = m.captured(1);
        n.kind = m.captured(2) == QLatin1String("read") ? BackupKind::Read : BackupKind::Write;
        n.model = m.captured(3);
        n.band = m.captured(4).toInt();
        n.sequence = m.captured(5).isEmpty() ? 1 : m.captured(5).toInt();
        (m.captured(6) == QLatin1String("dat") ? n.hasData : n.hasImage) = true;
    }
    QList<Named> out;
    for (auto& [base, n] : byBase)
        out << n;
    // The map yields the backups in base-name order; the sort then puts them newest first.
    std::sort(out.begin(), out.end(), newerFirst);
    return out;
}

// The result always matches the model group of the name pattern. For example, "VM 517/A" becomes
// "VM517A".
QString modelWord(const QString& modelCode) {
    QString word;
    for (const QChar c : trimAtNul(modelCode))
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-'))
            word += c;
    return word.isEmpty() ? QStringLiteral("radio") : word;
}

bool taken(const QString& folder, const QString& base) {
    const QDir dir(folder);
    for (const char* ext : {".dat", ".img"}) {
        const QFileInfo info(dir.filePath(base + QLatin1String(ext)));
        // A dangling link does not exist as far as exists() is concerned, so isSymLink is checked
        // too; a name held by such a link counts as taken.
        if (info.exists() || info.isSymLink()) return true;
    }
    return false;
}

// The desktop program's own settings file, whichever program asks.
bool setting(const char* key, bool otherwise) {
    // The organization name plus "ZEL_K7M" selects one settings store, so the desktop program and
    // the command line read the same values.
    const QSettings settings(QCoreApplication::organizationName(), QStringLiteral("ZEL_K7M"));
    return settings.value(QLatin1String(key), otherwise).toBool();
}

void setSetting(const char* key, bool on) {
    QSettings settings(QCoreApplication::organizationName(), QStringLiteral("ZEL_K7M"));
    settings.setValue(QLatin1String(key), on);
}
} // namespace

QString backupFolder() {
    return programPath(QStringLiteral("backups"));
}

QString backupBaseName(const QDateTime& when, BackupKind kind, const QString& modelCode, int band) {
    return when.toString(QLatin1String(kStampFormat)) + QLatin1Char('_') + kindWord(kind) +
           QLatin1Char('_') + modelWord(modelCode) + QStringLiteral("_band") +
           QString::number(band);
}

BackupWritten keepBackup(BackupKind kind, const Workspace& workspace, const RadioImage& image,
                         const QString& folder, const QDateTime& when, int keep) {
    BackupWritten out;
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        out.result = FileResult::fileError(QStringLiteral("cannot make the folder %1").arg(folder));
        return out;
    }
    // The data file as a save writes it: the model block from the identity.
    RadioData data = workspace.curData;
    data.model = modelBlockOf(workspace.identity);

    // Backups of the same second, of whatever kind, are told apart (and
    // ordered) by their sequence.
    const QString first =
        backupBaseName(when, kind, workspace.identity.modelCode, workspace.identity.bandIndex());
    const QString stamp = when.toString(QLatin1String(kStampFormat));
    // The sequence starts from the highest one already used in this second, across every kind,
    // model and band. For example, if a plain name exists, the new one gets "_2"; if none exists,
    // it gets no suffix.
    int sequence = 0;
    for (const Named& n : namedBackups(folder))
        if (n.stamp == stamp) sequence = std::max(sequence, n.sequence);
    QString base = sequence == 0 ? first : first + QLatin1Char('_') + QString::number(sequence + 1);
    // If a file of any kind holds the chosen name, the sequence is raised until the name is free:
    // from the plain name to "_2", then "_3", and so on.
    while (taken(folder, base))
        base = first + QLatin1Char('_') + QString::number(++sequence + 1);
    const QDir dir(folder);
    const QString dat = dir.filePath(base + QStringLiteral(".dat"));
    // If the write fails, `path` stays empty and nothing is pruned.
    out.result =
        writeFilesTogether({{dat, serializeRadioData(data)},
                            {dir.filePath(base + QStringLiteral(".img")), image.toByteArray()}});
    if (!out.result.ok()) return out;
    out.path = dat;
    // Pruning runs after the write, so the new backup counts among the `keep` newest.
    out.removedPaths = pruneBackups(folder, keep);
    return out;
}

QList<BackupInfo> listBackups(const QString& folder) {
    QList<BackupInfo> out;
    const QDir dir(folder);
    for (const Named& n : namedBackups(folder)) {
        BackupInfo info;
        info.path = dir.filePath(n.base + QStringLiteral(".dat"));
        info.imagePath = dir.filePath(n.base + QStringLiteral(".img"));
        // The stamp is read as local time. A stamp inside an hour skipped by a daylight-saving
        // change is invalid that way, so it is rebuilt from its date and time fields as UTC.
        info.when = QDateTime::fromString(n.stamp, QLatin1String(kStampFormat));
        if (!info.when.isValid()) // an hour the clock skipped: the name's own fields
            info.when =
                QDateTime(QDate::fromString(n.stamp.left(10), QStringLiteral("yyyy-MM-dd")),
                          QTime::fromString(n.stamp.mid(11), QStringLiteral("HH-mm-ss")), Qt::UTC);
        info.sequence = n.sequence;
        info.kind = n.kind;
        info.modelCode = n.model;
        info.band = n.band;
        RadioData data;
        // A backup is readable only when its .dat is present and readDataFile accepts it; the
        // image is not checked.
        info.readable = n.hasData && readDataFile(info.path, data).ok();
        if (info.readable) {
            info.channelCount = data.usedChannels();
            // Only used channels are scanned. Empty names are skipped, and the scan stops once
            // kListedNames names are collected.
            for (int i = 0; i < data.usedChannels() && info.firstNames.size() < kListedNames; ++i) {
                const QByteArray name = trimAtNul(data.channels[size_t(i)].chName.view());
                if (!name.isEmpty()) info.firstNames << AnsiCodec::toUnicode(name);
            }
        }
        out << info;
    }
    return out;
}

QStringList pruneBackups(const QString& folder, int keep) {
    // Leftover temporaries are cleared before the backups are counted.
    removeLeftoverTemporaries(folder);
    QStringList removed;
    const QList<Named> all = namedBackups(folder);
    const QDir dir(folder);
    // The list is newest first, so every entry from index `keep` onward is removed; a negative
    // `keep` counts as 0. For example, with keep 200 and 205 backups, indices 200 to 204 go. Only
    // files actually deleted are reported.
    for (qsizetype i = std::max(keep, 0); i < all.size(); ++i)
        for (const char* ext : {".dat", ".img"}) {
            const QString path = dir.filePath(all[i].base + QLatin1String(ext));
            if (QFile::remove(path)) removed << path;
        }
    return removed;
}

bool backupsEnabled() {
    // Backups are kept unless the setting turns them off; verify-after-write is off unless turned
    // on.
    return setting("Safety/KeepBackups", true);
}

void setBackupsEnabled(bool on) {
    setSetting("Safety/KeepBackups", on);
}

bool verifyAfterWriteEnabled() {
    return setting("Safety/VerifyAfterWrite", false);
}

void setVerifyAfterWriteEnabled(bool on) {
    setSetting("Safety/VerifyAfterWrite", on);
}

} // namespace zelk7m
