// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace zelk7m {

// The owner and the permission bits of a file, as the system keeps them.
struct FileStatus {
    uint uid = 0;
    uint gid = 0;
    uint mode = 0;        // the permission bits, 0777 and the special bits
    bool regular = false; // a regular file (not a folder, device, FIFO or socket)
};

// What the program reads of the system around the programming cable: the
// device information folder (/sys), the process table (/proc), the user and
// groups databases (/etc/passwd, /etc/group), the udev rules and database
// (/etc/udev, /lib/udev, /run/udev) and the device nodes (/dev). Paths are
// absolute, as the system names them; where the bytes come from is the
// implementation's business. Anything missing or unreadable is "nothing",
// never an error: the caller decides what it cannot tell.
class SystemView {
  public:
    // No system file the program reads comes near this; a longer one is cut
    // here (a file that never ends is read no further).
    static constexpr qint64 kMaxFileBytes = 1 << 20;

    virtual ~SystemView() = default;
    // The contents of a regular file, at most kMaxFileBytes of it; nothing
    // for anything else at that path (a FIFO or a device would block the
    // read, or never end).
    virtual std::optional<QByteArray> readFile(const QString& path) const = 0;
    // The names in a folder, sorted; nothing when it is missing, no folder
    // or cannot be listed.
    virtual std::optional<QStringList> folderList(const QString& path) const = 0;
    // The same, empty for a folder that cannot be listed.
    QStringList folderEntries(const QString& path) const {
        return folderList(path).value_or(QStringList());
    }
    // What a symbolic link holds, as written in it; nothing for a file that
    // is no link.
    virtual std::optional<QString> linkTarget(const QString& path) const = 0;
    // Whether something exists at `path` (a dangling link counts).
    virtual bool exists(const QString& path) const = 0;
    // Owner, group and permission bits of the file a path leads to.
    virtual std::optional<FileStatus> status(const QString& path) const = 0;
    // Whether this process may open the file for reading and writing, as the
    // system itself answers it (access lists and privileges counted); nothing
    // when only the owner and permission bits can tell.
    virtual std::optional<bool> mayReadWrite(const QString& path) const = 0;

    // The path with every symbolic link followed, as the system names it;
    // nothing when a part of it is missing or the links go round.
    virtual std::optional<QString> resolvedPath(const QString& path) const = 0;

    // A file's text without surrounding blanks.
    std::optional<QString> readLine(const QString& path) const;
};

// The system as a folder tree shows it: the running system under "/", or a
// tree laid out elsewhere that stands for one (a test, or a diagnosis of
// another machine's files). Symbolic links in the tree are followed inside
// it; an absolute link starts again at the tree's top.
class SystemFolders : public SystemView {
  public:
    explicit SystemFolders(const QString& root = QStringLiteral("/"));
    const QString& root() const { return root_; }

    std::optional<QByteArray> readFile(const QString& path) const override;
    std::optional<QStringList> folderList(const QString& path) const override;
    std::optional<QString> linkTarget(const QString& path) const override;
    bool exists(const QString& path) const override;
    std::optional<FileStatus> status(const QString& path) const override;
    std::optional<bool> mayReadWrite(const QString& path) const override;
    std::optional<QString> resolvedPath(const QString& path) const override;

  private:
    // Where a system path lies in the tree, its links followed inside it.
    std::optional<QString> hostPath(const QString& path) const;
    // The same without following links (for a path already resolved).
    QString literalHostPath(const QString& path) const;
    // The link's text and the file's existence at a place in the tree.
    static std::optional<QString> hostLink(const QString& host);
    static bool hostEntryExists(const QString& host);
    // The folder a path lies in, resolved, and the path's last name.
    std::optional<QString> hostOfEntry(const QString& path) const;
    QString root_;
};

// Text from outside the program (a process's, user's or group's name, a
// port's path, a radio's answer) as the program shows it: each control
// character, bidirectional override and line or paragraph separator becomes
// U+FFFD, and a text longer than `maxChars` (when given) is cut there with
// "…" at its end. No such text can then move a terminal's cursor, start a
// line of its own, turn the text after it around or push it out of sight.
constexpr qsizetype kShownNameChars = 64;  // a name: user, group, process, driver
constexpr qsizetype kShownPathChars = 256; // a path: a port, a rules file, a lock file
QString shownOutsideText(const QString& text, qsizetype maxChars = -1);

// The folder the system is read from: ZELK7M_SYSTEM_ROOT when it is set and
// not empty, "/" otherwise.
QString systemRoot();
// The system as the program sees it now (see systemRoot).
std::unique_ptr<SystemView> currentSystem();

} // namespace zelk7m
