// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "system_view.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace zelk7m {

// Who this process runs as: its effective user and the groups of this login
// (as the process table shows them), and the user's name and primary group
// from the user database.
struct UserIdentity {
    uint uid = 0;
    QList<uint> loginGroups; // the effective group and the supplementary groups
    QString name;            // the user's name; the number when the database lacks it
    std::optional<uint> primaryGroup;
};
// Nothing when the process table cannot tell.
std::optional<UserIdentity> readUserIdentity(const SystemView& system);

// One group of the groups database.
struct GroupRecord {
    QString name;
    uint gid = 0;
    QStringList members;
};
QList<GroupRecord> readGroups(const SystemView& system);
// The group's name, or its number when the database lacks it.
QString groupNameOf(const QList<GroupRecord>& groups, uint gid);
// Whether the groups database makes the user a member of the group (as a
// listed member or by the user's primary group).
bool databaseGroupsUser(const QList<GroupRecord>& groups, const UserIdentity& user, uint gid);

// A process of the process table and the devices it holds open.
struct RunningProcess {
    int pid = 0;
    QString name;            // the command's name ("minicom")
    QSet<QString> devices;   // paths under /dev that it holds open
    bool devicesSeen = true; // false for another user's process
};
struct ProcessTable {
    bool readable = false;
    QList<RunningProcess> processes;
    int unseen = 0; // processes whose open files could not be seen
    bool runs(const QString& name) const;
    const RunningProcess* find(int pid) const;
};
// `viewer` is the user reading it: the open files of another user's
// processes are hidden from anyone but the administrator.
ProcessTable readProcessTable(const SystemView& system, const std::optional<UserIdentity>& viewer);
// A lock file of a port in /run/lock or /var/lock (LCK..ttyUSB0).
struct PortLockFile {
    QString path;
    bool regular = false;      // a regular file: not a link, FIFO, folder or device
    std::optional<int> holder; // the process a regular one names
};
// The lock files there by these names ("LCK..ttyUSB0"), each file once
// (/var/lock is usually a link to /run/lock).
QList<PortLockFile> portLockFiles(const SystemView& system, const QStringList& lockNames);

// The udev rules in force, by file name: a file in /etc/udev/rules.d hides
// one of the same name in /run/udev/rules.d, which hides /usr/lib and /lib.
struct UdevRulesFile {
    QString name;
    QString path;
};
QList<UdevRulesFile> readUdevRuleFiles(const SystemView& system);
// The rules file of the braille display service that claims a USB adapter
// by its ids; nothing when none does.
std::optional<QString> brailleRuleClaiming(const SystemView& system,
                                           const QList<UdevRulesFile>& rules,
                                           const QString& vendorId, const QString& productId);
// Whether udev tells ModemManager to leave the device alone: its database
// entry (by the device numbers "188:0") says so, or a rule for its ids does.
bool modemManagerIgnores(const SystemView& system, const QList<UdevRulesFile>& rules,
                         const QString& deviceNumbers, const QString& vendorId,
                         const QString& productId);

} // namespace zelk7m
