// SPDX-License-Identifier: GPL-3.0-or-later
#include "verb.h"

namespace zelk7m::cli {

int RunNew(const QStringList& args);
int RunShow(const QStringList& args);
int RunEncode(const QStringList& args);
int RunDecode(const QStringList& args);
int RunRead(const QStringList& args);
int RunWrite(const QStringList& args);
int RunGroupWrite(const QStringList& args);
int RunInfo(const QStringList& args);
int RunPorts(const QStringList& args);
int RunDoctor(const QStringList& args);
int RunExport(const QStringList& args);
int RunImport(const QStringList& args);
int RunCheck(const QStringList& args);
int RunDiff(const QStringList& args);
int RunReport(const QStringList& args);
int RunBackups(const QStringList& args);

const QList<Verb>& Verbs() {
    static const QList<Verb> verbs = {
        {"new", "Make a new data file from the model template of a band.", RunNew},
        {"show", "Print the channels and settings of a data file.", RunShow},
        {"encode", "Convert a data file into a 7168-byte radio image.", RunEncode},
        {"decode", "Convert a 7168-byte radio image into a data file.", RunDecode},
        {"read", "Read the radio into a data file.", RunRead},
        {"write", "Write a data file into the radio.", RunWrite},
        {"group-write", "Write a data file into radio after radio, with a log.", RunGroupWrite},
        {"info", "Print the radio information (serial number, dates, dealer).", RunInfo},
        {"ports", "List the serial ports with their adapters.", RunPorts},
        {"doctor", "Check the programming cable and the system around it.", RunDoctor},
        {"export", "Write the channels as CSV, or every field as JSON.", RunExport},
        {"import", "Make a data file from a CSV channel list or JSON.", RunImport},
        {"check", "List the problems of a data file before a write.", RunCheck},
        {"diff", "Print what differs between two data files.", RunDiff},
        {"report", "Write the printable channel list (PDF or HTML).", RunReport},
        {"backups", "List the backups of reads and writes, newest first.", RunBackups},
    };
    return verbs;
}

} // namespace zelk7m::cli
