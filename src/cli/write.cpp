// zelk7m-cli write: a data file into the radio.
#include "radio_session.h"
#include "verb.h"

#include "link/transfer.h"

namespace zelk7m::cli {

int RunWrite(const QStringList& args) {
    QCommandLineParser parser;
    RadioSession session;
    session.addOptions(parser);
    parser.addPositionalArgument(QStringLiteral("FILE.dat"),
                                 QStringLiteral("The data file to write."));
    int status = 0;
    if (!ParseVerbArguments(parser, QStringLiteral("write"),
                            QStringLiteral("Write a data file into the radio."), args, status))
        return status;
    if (parser.positionalArguments().size() != 1)
        return Fail(QStringLiteral("write: usage: zelk7m-cli write --port PORT FILE.dat"));
    if (!session.configure(parser)) return 2;

    Workspace& w = session.workspace;
    const QString input = parser.positionalArguments().first();
    const FileResult loaded = w.OpenDataFile(input);
    if (!loaded.ok()) return Fail(input + QStringLiteral(": ") + loaded.message());
    if (!HasChannelToWrite(w))
        return Fail(
            QStringLiteral("Only when it at least has data of one channel,  can it be writed."));
    if (!session.run(CloneOp::Write, [&] { PrepareWriteImage(w, session.engine); })) return 1;
    out() << "Write Data Completed.\n";
    out().flush();
    return 0;
}

} // namespace zelk7m::cli
