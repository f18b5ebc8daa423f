// SPDX-License-Identifier: GPL-3.0-or-later
#include "verb.h"

namespace zelk7m::cli {

// Entry points of the verbs: each takes the arguments after the verb name and returns an exit
// status from Exit.
int runNew(const QStringList& args);
int runShow(const QStringList& args);
int runEncode(const QStringList& args);
int runDecode(const QStringList& args);
int runRead(const QStringList& args);
int runWrite(const QStringList& args);
int runGroupWrite(const QStringList& args);
int runInfo(const QStringList& args);
int runPorts(const QStringList& args);
int runDoctor(const QStringList& args);
int runExport(const QStringList& args);
int runImport(const QStringList& args);
int runCheck(const QStringList& args);
int runDiff(const QStringList& args);
int runReport(const QStringList& args);
int runBackups(const QStringList& args);

const QList<Verb>& verbs() {
    // One entry per verb: name, one-line summary and entry point, in the order listed here. The
    // list is built on the first call, and later calls return the same object.
    static const QList<Verb> kVerbs = {
        {"new", "Make a new data file from the model template of a band.", runNew},
        {"show", "Print the channels and settings of a data file.", runShow},
        {"encode", "Convert a data file into a 7168-byte radio image.", runEncode},
        {"decode", "Convert a 7168-byte radio image into a data file.", runDecode},
        {"read", "Read the radio into a data file.", runRead},
        {"write", "Write a data file into the radio.", runWrite},
        {"group-write", "Write a data file into radio after radio, with a log.", runGroupWrite},
        {"info", "Print the radio information (serial number, dates, dealer).", runInfo},
        {"ports", "List the serial ports with their adapters.", runPorts},
        {"doctor", "Check the programming cable and the system around it.", runDoctor},
        {"export", "Write the channels as CSV, or every field as JSON.", runExport},
        {"import", "Make a data file from a CSV channel list or JSON.", runImport},
        {"check", "List the problems of a data file before a write.", runCheck},
        {"diff", "Print what differs between two data files.", runDiff},
        {"report", "Write the printable channel list (PDF or HTML).", runReport},
        {"backups", "List the backups of reads and writes, newest first.", runBackups},
    };
    return kVerbs;
}

} // namespace zelk7m::cli
