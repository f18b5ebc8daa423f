// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m-cli write: a data file into the radio, and with --verify the radio
// read back and compared with what was written.
#include "radio_session.h"
#include "verb.h"

#include "lang/texts.h"
#include "link/transfer.h"
#include "link/verify.h"

namespace zelk7m::cli {

namespace {
// Reads the radio back on the port the write used and compares every byte
// written. 0 when the radio holds what was written, 3 when it differs, 1
// when it could not be read back (never counted as verified).
int verifyWrite(RadioSession& session) {
    const WrittenData written = takeWrittenData(session.engine);
    session.engine.setPortSearchAllowed(false); // the radio answered on this port just now
    if (!session.run(CloneOp::Read)) {
        flushOutput();
        if (session.interrupted()) return session.failed();
        return fail(txtIn(T::VerifyNotDone, 1));
    }
    const QList<WriteMismatch> mismatches = compareReadBack(written, session.engine, 1);
    if (mismatches.isEmpty()) {
        out() << txtIn(T::VerifyPassed, 1) << "\n";
        return flushOutput();
    }
    for (const WriteMismatch& m : mismatches)
        out() << m.text() << "\n";
    if (const int status = flushOutput(); status != Success) return status;
    fail(txtIn(T::VerifyFailed, 1).arg(mismatches.size()));
    return VerifyDifference;
}
} // namespace

int runWrite(const QStringList& args) {
    VerbLine line("write", "[--port PORT] [--password PW] [--verify] [--no-backup] FILE.dat",
                  QStringLiteral("Write a data file into the radio."));
    RadioSession session;
    session.addOptions(line.parser);
    session.addBackupOption(line.parser);
    const QCommandLineOption verify(
        QStringLiteral("verify"),
        QStringLiteral("Read the radio back after the write and compare every byte written; "
                       "exit status 3 when the radio differs."));
    line.parser.addOption(verify);
    line.parser.addPositionalArgument(
        QStringLiteral("FILE.dat"),
        QStringLiteral("The data file to write (- for standard input)."));
    if (const int status = line.parse(args, 1, 1); status >= 0) return status;
    const QString input = line.positional(0);
    if (isStdio(input) && session.passwordFromStdin(line.parser))
        return line.usageError(
            QStringLiteral("standard input cannot carry both the data file and the password"));
    if (const int status = session.configure(line.parser, line); status >= 0) return status;

    Workspace& w = session.workspace;
    const FileResult loaded = w.openDataFile(inputPath(input));
    if (!loaded.ok()) return fail(inputName(input) + QStringLiteral(": ") + loaded.message());
    if (!hasChannelToWrite(w)) return fail(txtIn(T::NeedOneChannel, 1));
    if (!session.run(CloneOp::Write, [&] { prepareWriteImage(w, session.engine); }))
        return session.failed();
    out() << "Write Data Completed.\n";
    session.keepBackup(line.parser, BackupKind::Write);
    if (line.parser.isSet(verify)) return verifyWrite(session);
    return flushOutput();
}

} // namespace zelk7m::cli
