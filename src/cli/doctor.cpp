// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m-cli doctor: why the programming cable can or cannot be used.
#include "terminal_text.h"
#include "verb.h"

#include "files/program_folder.h"
#include "files/settings_files.h"
#include "lang/texts.h"
#include "link/cable_doctor.h"
#include "link/serial_ports.h"

#include <QJsonDocument>

namespace zelk7m::cli {

namespace {

// Every text this verb prints is in this language, whatever the system's.
constexpr int kEnglish = 1;

// "/dev/ttyUSB0 — CH340 USB serial (1a86:7523)" above the port's findings.
QString portHeading(const QString& port) {
    return portWithAdapter(port, describePort(port, kEnglish));
}

// Consecutive findings of one port share a heading; findings with no port get neither heading nor
// indent.
void printFindings(const QList<Finding>& findings) {
    QString port;
    bool first = true;
    for (const Finding& f : findings) {
        // first forces the check on the first finding even when its port is empty like the
        // starting value.
        if (f.port != port || first) {
            if (!f.port.isEmpty())
                out() << (first ? "" : "\n") << printableText(portHeading(f.port)) << "\n";
            port = f.port;
            first = false;
        }
        const QString indent = f.port.isEmpty() ? QString() : QStringLiteral("  ");
        // Verdict padded to 9 and check to 15 put the text at column 24, where the fix line's 24
        // spaces place its text.
        out() << indent << verdictName(f.verdict).leftJustified(9)
              << checkName(f.check).leftJustified(15) << printableText(f.textIn(kEnglish)) << "\n";
        if (f.fix)
            out() << indent << QString(24, u' ') << "fix: " << printableText(f.fixIn(kEnglish))
                  << "\n";
    }
    // The summary shows one count only: problems over unknowns over warnings, and ok when all are
    // ok.
    const int problems = countVerdict(findings, Verdict::Problem);
    const int unknowns = countVerdict(findings, Verdict::Unknown);
    const int warnings = countVerdict(findings, Verdict::Warning);
    out() << "\n";
    if (problems > 0)
        out() << txtIn(T::CcSummaryProblems, kEnglish).arg(problems) << "\n";
    else if (unknowns > 0)
        out() << txtIn(T::CcSummaryUnknown, kEnglish).arg(unknowns) << "\n";
    else if (warnings > 0)
        out() << txtIn(T::CcSummaryWarnings, kEnglish).arg(warnings) << "\n";
    else
        out() << txtIn(T::CcSummaryOk, kEnglish) << "\n";
}

} // namespace

int runDoctor(const QStringList& args) {
    VerbLine line(
        "doctor", "[--port PORT]... [--json] [--probe]",
        QStringLiteral(
            "Check the serial ports and the system around them: the device, its adapter, "
            "whether this user may open it, whether another program or a service holds it, the "
            "adapter's latency timer, and with --probe whether a radio answers. One finding per "
            "line (ok, warning, problem or unknown), each problem with what to do. Exit status "
            "0 when every finding is ok or a warning, 1 when one is a problem or unknown. "
            "ZELK7M_SYSTEM_ROOT reads the system from a copy of its files instead of /."));
    const QCommandLineOption port(
        QStringLiteral("port"),
        QStringLiteral("Check this port only (may be given more than once; a name such as "
                       "ttyUSB0 is a device of /dev); by default the configured port and every "
                       "port the system lists."),
        QStringLiteral("PORT"));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("Print the findings as JSON."));
    const QCommandLineOption probe(
        QStringLiteral("probe"),
        QStringLiteral("Also open each port and ask for a radio's identification, with every "
                       "stop-bit and handshaking setting the port search tries."));
    line.parser.addOptions({port, json, probe});
    if (const int status = line.parse(args, 0, 0); status >= 0) return status;
    const QStringList ports = line.parser.values(port);
    // --port given with an empty value is refused before any check runs.
    for (const QString& p : ports)
        if (p.isEmpty()) return line.usageError(QStringLiteral("--port needs a port name"));

    // The configured port from mysetup.ini is consulted only when no --port was given.
    const QString configured =
        ports.isEmpty() ? readSetupIni(programPath(QStringLiteral("language/mysetup.ini"))).comPort
                        : QString();
    const std::unique_ptr<SystemView> system = currentSystem();
    // Without --probe no prober is passed, so no port is opened to ask for a radio.
    const QList<Finding> findings = examineCable(
        *system, ports, line.parser.isSet(probe) ? RadioProber(probeWithSearchSettings) : nullptr,
        configured);
    if (line.parser.isSet(json))
        out() << terminalJson(QJsonDocument(findingsJson(findings, systemRoot())));
    else
        printFindings(findings);
    // A failed flush returns its own status before any verdict counts.
    const int status = flushOutput();
    if (status != Success) return status;
    // What could not be told may stop the cable as well as a problem does.
    const Verdict worst = worstVerdict(findings);
    // Warnings alone still give success.
    return worst == Verdict::Problem || worst == Verdict::Unknown ? Failure : Success;
}

} // namespace zelk7m::cli
