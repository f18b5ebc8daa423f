// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m-cli backups: the backups of reads and writes, newest first.
#include "verb.h"

#include "files/backups.h"
#include "model/band.h"

namespace zelk7m::cli {

int RunBackups(const QStringList& args) {
    VerbLine line("backups", "",
                  QStringLiteral("List the backups that reads from the radio and writes to it "
                                 "keep in the folder \"backups\" of the program folder, newest "
                                 "first, one line each: the data file, date and time, read or "
                                 "write, band, number of channels and the first channel names, "
                                 "separated by tabs. A backup is an ordinary data file."));
    if (const int status = line.parse(args, 0, 0); status >= 0) return status;
    const QList<BackupInfo> backups = ListBackups();
    if (backups.isEmpty()) {
        err() << "zelk7m-cli: no backups in " << BackupFolder() << "\n";
        err().flush();
    }
    for (const BackupInfo& b : backups) {
        QStringList fields{b.path, b.when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                           b.kind == BackupKind::Read ? QStringLiteral("read")
                                                      : QStringLiteral("write"),
                           BandTextOf(b.band)};
        if (b.readable)
            fields << QStringLiteral("%1 channels").arg(b.channelCount)
                   << b.firstNames.join(QStringLiteral(", "));
        else
            fields << QStringLiteral("unreadable");
        out() << fields.join(QLatin1Char('\t')) << "\n";
    }
    return FlushOutput();
}

} // namespace zelk7m::cli
