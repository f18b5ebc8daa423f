// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m-cli ports: the serial ports the system lists, with their adapters.
#include "verb.h"

#include "files/program_folder.h"
#include "files/settings_files.h"
#include "link/serial_ports.h"

namespace zelk7m::cli {

// The mark compares each listed port name with the configured one as plain strings, so a
// configured port the system does not list gets no mark at all.
int runPorts(const QStringList& args) {
    VerbLine line("ports", "",
                  QStringLiteral("List the serial ports the system offers, each with its adapter "
                                 "(ports on a usual programming-cable chip first); the configured "
                                 "one is marked with *. (Virtual radios' terminals are not listed: "
                                 "give their path with --port.)"));
    if (const int status = line.parse(args, 0, 0); status >= 0) return status;
    const QString configured =
        readSetupIni(programPath(QStringLiteral("language/mysetup.ini"))).comPort;
    const QList<SerialPortEntry> ports = listSerialPortEntries();
    for (const SerialPortEntry& entry : ports)
        out() << (entry.port == configured ? "* " : "  ")
              << portWithAdapter(entry.port, adapterDescription(entry.adapter, 1)) << "\n";
    // An empty list is not a failure: the message is printed and the status comes from
    // flushOutput.
    if (ports.isEmpty()) out() << "No serial port found.\n";
    return flushOutput();
}

} // namespace zelk7m::cli
