// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m-cli ports: the serial ports the system lists.
#include "verb.h"

#include "files/program_folder.h"
#include "files/settings_files.h"
#include "link/serial_link.h"

namespace zelk7m::cli {

int RunPorts(const QStringList& args) {
    VerbLine line("ports", "",
                  QStringLiteral("List the serial ports the system offers; the configured one is "
                                 "marked with *. (Virtual radios' terminals are not listed: give "
                                 "their path with --port.)"));
    if (const int status = line.parse(args, 0, 0); status >= 0) return status;
    const QString configured =
        ReadSetupIni(ProgramPath(QStringLiteral("language/mysetup.ini"))).ComPort;
    const QStringList ports = ListSerialPorts();
    for (const QString& port : ports)
        out() << (port == configured ? "* " : "  ") << port << "\n";
    if (ports.isEmpty()) out() << "No serial port found.\n";
    return FlushOutput();
}

} // namespace zelk7m::cli
