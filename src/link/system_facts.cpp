// SPDX-License-Identifier: GPL-3.0-or-later
#include "system_facts.h"

#include <QMap>
#include <QRegularExpression>

namespace zelk7m {

namespace {

// The text is trimmed first, and toUInt rejects empty text, signs other than digits and values too
// large for uint: " 1000 " gives 1000, while "" and "-1" give nullopt.
std::optional<uint> numberOf(const QString& text) {
    bool ok = false;
    const uint n = text.trimmed().toUInt(&ok);
    return ok ? std::optional<uint>(n) : std::nullopt;
}

// The value fields of a "Key:\tvalue value" line of /proc/PID/status.
QStringList statusValues(const QString& status, const QString& key) {
    // The colon is part of the key, so "Gid" does not match the "Groups" line.
    // "Uid:\t1000\t1000\t1000\t1000" gives four fields, and a missing line gives none.
    for (const QString& line : status.split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char(':')))
            return line.mid(key.size() + 1)
                .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    return {};
}

// The colon-separated records of /etc/passwd and /etc/group.
QList<QStringList> databaseRecords(const SystemView& system, const QString& path) {
    // A missing file gives no records. Blank lines and lines starting with '#' are skipped; the
    // fields are left untrimmed.
    QList<QStringList> records;
    const std::optional<QByteArray> bytes = system.readFile(path);
    if (!bytes) return records;
    for (const QString& line : QString::fromUtf8(*bytes).split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        records << line.split(QLatin1Char(':'));
    }
    return records;
}

// Only all-digit names qualify, which keeps /proc entries such as "self" or "sys" out of the
// process table.
bool isNumber(const QString& name) {
    if (name.isEmpty()) return false;
    for (const QChar c : name)
        if (!c.isDigit()) return false;
    return true;
}

// The rules of a file, one a line: continued lines joined, comments and
// blank lines left out, in lower case (rules compare ids without case).
QStringList ruleLines(const SystemView& system, const QString& path) {
    // A line ending in a backslash is kept as pending text, without the backslash and with a space
    // added, and joined to the next line: "a \" then "b" gives "a  b". The comment test happens
    // after joining.
    QStringList lines;
    const std::optional<QByteArray> bytes = system.readFile(path);
    if (!bytes) return lines;
    QString pending;
    for (const QString& raw : QString::fromUtf8(*bytes).split(QLatin1Char('\n'))) {
        QString line = raw.trimmed();
        if (line.endsWith(QLatin1Char('\\'))) {
            pending += line.chopped(1) + QLatin1Char(' ');
            continue;
        }
        line = (pending + line).trimmed().toLower();
        pending.clear();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#'))) lines << line;
    }
    return lines;
}

// Whether a rule names the USB ids: as attributes (ATTRS{idVendor}=="1a86"),
// as udev properties (ENV{ID_VENDOR_ID}), or as the product text of a USB
// device (ENV{PRODUCT}=="1a86/7523/*", numbers without leading zeros).
bool ruleNamesIds(const QString& line, const QString& vendorId, const QString& productId) {
    // The key is matched as a substring followed by }=="id" with no spaces, so "idvendor" matches
    // both attr{idvendor} and attrs{idvendor}. Because the lines are lower-cased, the ids must be
    // in lower case too.
    const auto has = [&line](const QString& key, const QString& id) {
        return line.contains(key + QStringLiteral("}==\"") + id + QLatin1Char('"'));
    };
    // Both ids must be named in the same form, either as attributes or as udev properties.
    if ((has(QStringLiteral("idvendor"), vendorId) &&
         has(QStringLiteral("idproduct"), productId)) ||
        (has(QStringLiteral("id_vendor_id"), vendorId) &&
         has(QStringLiteral("id_model_id"), productId)))
        return true;
    // Leading zeros are stripped but at least one character is kept: "0403" gives "403" and "0000"
    // gives "0". For 0403:6001 the search is for "403/6001/ with its leading quote.
    const auto bare = [](const QString& id) {
        QString s = id;
        while (s.size() > 1 && s.startsWith(QLatin1Char('0')))
            s.remove(0, 1);
        return s;
    };
    return line.contains(QLatin1Char('"') + bare(vendorId) + QLatin1Char('/') + bare(productId) +
                         QLatin1Char('/'));
}

} // namespace

// Index 1 of the Uid and Gid lines is the effective id. The effective gid goes into loginGroups
// first, then the supplementary groups, which may repeat it. The name falls back to the decimal
// uid when /etc/passwd has no record for it. A missing status file or an unparsable id gives
// nullopt.
std::optional<UserIdentity> readUserIdentity(const SystemView& system) {
    const std::optional<QByteArray> bytes = system.readFile(QStringLiteral("/proc/self/status"));
    if (!bytes) return std::nullopt;
    const QString status = QString::fromUtf8(*bytes);
    // Real, effective, saved and file-system ids: permissions go by the effective one.
    const QStringList uids = statusValues(status, QStringLiteral("Uid"));
    const QStringList gids = statusValues(status, QStringLiteral("Gid"));
    const std::optional<uint> uid = numberOf(uids.value(1));
    const std::optional<uint> gid = numberOf(gids.value(1));
    if (!uid || !gid) return std::nullopt;
    UserIdentity user;
    user.uid = *uid;
    user.loginGroups << *gid;
    for (const QString& g : statusValues(status, QStringLiteral("Groups")))
        if (const std::optional<uint> n = numberOf(g)) user.loginGroups << *n;
    user.name = QString::number(*uid);
    for (const QStringList& record : databaseRecords(system, QStringLiteral("/etc/passwd"))) {
        // This compares optionals, so a passwd record whose uid field does not parse (nullopt)
        // never equals the engaged uid.
        if (record.size() < 4 || numberOf(record.at(2)) != uid) continue;
        user.name = record.at(0);
        user.primaryGroup = numberOf(record.at(3));
        break;
    }
    return user;
}

// record.value() returns empty text for a missing index, so parsing the gid before the size check
// does not read past the end. Members come from the fourth field, split on commas with empty parts
// skipped; a missing field gives no members.
QList<GroupRecord> readGroups(const SystemView& system) {
    QList<GroupRecord> groups;
    for (const QStringList& record : databaseRecords(system, QStringLiteral("/etc/group"))) {
        const std::optional<uint> gid = numberOf(record.value(2));
        if (record.size() < 3 || !gid) continue;
        groups << GroupRecord{
            record.at(0), *gid,
            record.value(3).trimmed().split(QLatin1Char(','), Qt::SkipEmptyParts)};
    }
    return groups;
}

// The first record with the gid wins. An unknown gid gives its decimal text, so the caller has
// something to show.
QString groupNameOf(const QList<GroupRecord>& groups, uint gid) {
    for (const GroupRecord& g : groups)
        if (g.gid == gid) return g.name;
    return QString::number(gid);
}

// An unset primaryGroup never equals gid. Only the passwd primary group and the group file's
// member lists count here, not the groups read from /proc.
bool databaseGroupsUser(const QList<GroupRecord>& groups, const UserIdentity& user, uint gid) {
    if (user.primaryGroup == gid) return true;
    for (const GroupRecord& g : groups)
        if (g.gid == gid && g.members.contains(user.name)) return true;
    return false;
}

bool ProcessTable::runs(const QString& name) const {
    for (const RunningProcess& p : processes)
        if (p.name == name) return true;
    return false;
}

// Returns a pointer into processes, which stays valid only while the table's list is left
// unchanged.
const RunningProcess* ProcessTable::find(int pid) const {
    for (const RunningProcess& p : processes)
        if (p.pid == pid) return &p;
    return nullptr;
}

// The root viewer sees every process. Otherwise an empty fd listing is taken as truly empty only
// when the process's folder belongs to the viewer; any other process with no listed fds counts
// toward unseen.
ProcessTable readProcessTable(const SystemView& system, const std::optional<UserIdentity>& viewer) {
    ProcessTable table;
    const bool seesAll = viewer && viewer->uid == 0;
    for (const QString& entry : system.folderEntries(QStringLiteral("/proc"))) {
        if (!isNumber(entry)) continue;
        const QString folder = QStringLiteral("/proc/") + entry;
        RunningProcess process;
        process.pid = entry.toInt();
        const std::optional<QString> name = system.readLine(folder + QStringLiteral("/comm"));
        if (!name) continue; // ended while the table was read
        process.name = *name;
        const QString fds = folder + QStringLiteral("/fd");
        const QStringList open = system.folderEntries(fds);
        // No open file at all: a kernel thread, or a process of someone else.
        if (open.isEmpty() && !seesAll) {
            const std::optional<FileStatus> owner = system.status(folder);
            process.devicesSeen = viewer && owner && owner->uid == viewer->uid;
        }
        // Only link targets under /dev/ are kept ("/dev/ttyUSB0"), so sockets, pipes and ordinary
        // files are left out.
        for (const QString& fd : open) {
            const std::optional<QString> target = system.linkTarget(fds + QLatin1Char('/') + fd);
            if (target && target->startsWith(QLatin1String("/dev/"))) process.devices << *target;
        }
        if (!process.devicesSeen) ++table.unseen;
        table.processes << process;
    }
    // The table counts as readable when at least one process was collected.
    table.readable = !table.processes.isEmpty();
    return table;
}

// Both lock folders are checked. place resolves the folder, so when /var/lock links to /run/lock
// the same file is listed once, under the first path found. The holder is taken only from a
// regular file that is not a link, and only when its first word is a positive integer: "  4321\n"
// gives 4321.
QList<PortLockFile> portLockFiles(const SystemView& system, const QStringList& lockNames) {
    QList<PortLockFile> locks;
    QStringList seen;
    for (const char* folderName : {"/run/lock", "/var/lock"}) {
        const QString folder = QString::fromLatin1(folderName);
        const QString place = system.resolvedPath(folder).value_or(folder);
        for (const QString& name : lockNames) {
            const QString path = folder + u'/' + name;
            if (!system.exists(path) || seen.contains(place + u'/' + name)) continue;
            seen << place + u'/' + name;
            PortLockFile lock;
            lock.path = path;
            const std::optional<FileStatus> status = system.status(path);
            lock.regular = !system.linkTarget(path) && status && status->regular;
            if (lock.regular) {
                // The first word is the holder's process id, in both the text
                // and the Qt lock file forms.
                const QString first = system.readLine(path).value_or(QString()).section(
                    QRegularExpression(QStringLiteral("\\s+")), 0, 0, QString::SectionSkipEmpty);
                bool ok = false;
                const int pid = first.toInt(&ok);
                if (ok && pid > 0) lock.holder = pid;
            }
            locks << lock;
        }
    }
    return locks;
}

// QMap keeps keys sorted, so the files come back in name order across all folders. For a file name
// present in more than one folder, the earliest folder in the list is the one kept.
QList<UdevRulesFile> readUdevRuleFiles(const SystemView& system) {
    QMap<QString, QString> byName;
    // Later folders only add names the earlier ones lack.
    for (const char* folder :
         {"/etc/udev/rules.d", "/run/udev/rules.d", "/usr/lib/udev/rules.d", "/lib/udev/rules.d"}) {
        const QString path = QString::fromLatin1(folder);
        for (const QString& name : system.folderEntries(path))
            if (name.endsWith(QLatin1String(".rules")) && !byName.contains(name))
                byName.insert(name, path + QLatin1Char('/') + name);
    }
    QList<UdevRulesFile> files;
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        files << UdevRulesFile{it.key(), it.value()};
    return files;
}

// Only files whose name contains "brltty", in any case, are searched. The first file in name order
// with a line naming the ids is returned.
std::optional<QString> brailleRuleClaiming(const SystemView& system,
                                           const QList<UdevRulesFile>& rules,
                                           const QString& vendorId, const QString& productId) {
    for (const UdevRulesFile& file : rules) {
        if (!file.name.contains(QLatin1String("brltty"), Qt::CaseInsensitive)) continue;
        for (const QString& line : ruleLines(system, file.path))
            if (ruleNamesIds(line, vendorId, productId)) return file.path;
    }
    return std::nullopt;
}

// The udev database entry for the character device is read first ("/run/udev/data/c188:0"), and a
// trimmed line must equal one of the two flags exactly. Without both ids, only that database check
// counts. In the rule files, a line must both set id_mm_device_ignore to "1" (a single '=') and
// name the ids.
bool modemManagerIgnores(const SystemView& system, const QList<UdevRulesFile>& rules,
                         const QString& deviceNumbers, const QString& vendorId,
                         const QString& productId) {
    if (!deviceNumbers.isEmpty()) {
        const std::optional<QByteArray> entry =
            system.readFile(QStringLiteral("/run/udev/data/c") + deviceNumbers);
        for (const QByteArray& line : entry.value_or(QByteArray()).split('\n'))
            if (line.trimmed() == "E:ID_MM_DEVICE_IGNORE=1" ||
                line.trimmed() == "E:ID_MM_PORT_IGNORE=1")
                return true;
    }
    if (vendorId.isEmpty() || productId.isEmpty()) return false;
    for (const UdevRulesFile& file : rules)
        for (const QString& line : ruleLines(system, file.path))
            if (line.contains(QLatin1String("id_mm_device_ignore}=\"1\"")) &&
                ruleNamesIds(line, vendorId, productId))
                return true;
    return false;
}

} // namespace zelk7m
