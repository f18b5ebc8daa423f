// zelk7m-cli write: a data file into the radio.
#include "radio_session.h"
#include "verb.h"

#include "link/transfer.h"

namespace zelk7m::cli {

int RunWrite(const QStringList& args) {
    VerbLine line("write", "[--port PORT] [--password PW] FILE.dat",
                  QStringLiteral("Write a data file into the radio."));
    RadioSession session;
    session.addOptions(line.parser);
    line.parser.addPositionalArgument(
        QStringLiteral("FILE.dat"),
        QStringLiteral("The data file to write (- for standard input)."));
    if (const int status = line.parse(args, 1, 1); status >= 0) return status;
    const QString input = line.positional(0);
    if (IsStdio(input) && session.passwordFromStdin(line.parser))
        return line.usageError(
            QStringLiteral("standard input cannot carry both the data file and the password"));
    if (const int status = session.configure(line.parser, line); status >= 0) return status;

    Workspace& w = session.workspace;
    const FileResult loaded = w.OpenDataFile(InputPath(input));
    if (!loaded.ok()) return Fail(InputName(input) + QStringLiteral(": ") + loaded.message());
    if (!HasChannelToWrite(w))
        return Fail(
            QStringLiteral("Only when it at least has data of one channel,  can it be writed."));
    if (!session.run(CloneOp::Write, [&] { PrepareWriteImage(w, session.engine); })) return Failure;
    out() << "Write Data Completed.\n";
    return FlushOutput();
}

} // namespace zelk7m::cli
