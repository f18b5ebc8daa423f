// zelk7m-cli read: the radio's memory into a data file.
#include "radio_session.h"
#include "verb.h"

#include "files/program_folder.h"
#include "files/settings_files.h"
#include "link/transfer.h"

namespace zelk7m::cli {

int RunRead(const QStringList& args) {
    QCommandLineParser parser;
    RadioSession session;
    session.addOptions(parser);
    const QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The data file to write."),
                                    QStringLiteral("FILE.dat"));
    const QCommandLineOption image(QStringLiteral("image"),
                                   QStringLiteral("Also save the 7168-byte radio image."),
                                   QStringLiteral("IMAGE.img"));
    parser.addOptions({output, image});
    int status = 0;
    if (!ParseVerbArguments(parser, QStringLiteral("read"),
                            QStringLiteral("Read the radio's memory and save it as a data file."),
                            args, status))
        return status;
    if (!parser.isSet(output))
        return Fail(QStringLiteral("read: give the output file with -o FILE.dat"));
    if (!session.configure(parser)) return 2;

    Workspace& w = session.workspace;
    w.NewData(ProgramPath(QStringLiteral("Init")));
    if (!session.run(CloneOp::Read)) return 1;

    const QString flagsPath = ProgramPath(QStringLiteral("Setting.ini"));
    FeatureFlagArray flags = ReadFeatureFlags(flagsPath);
    AdoptReadImage(w, session.engine, flags);
    WriteFeatureFlags(flagsPath, flags);
    const FileResult saved = w.SaveDataFile(parser.value(output));
    if (!saved.ok()) return Fail(parser.value(output) + QStringLiteral(": ") + saved.message());
    if (parser.isSet(image)) {
        const FileResult written =
            WriteFileAtomically(parser.value(image), session.engine.Image.toByteArray());
        if (!written.ok()) return Fail(parser.value(image) + QStringLiteral(": ") + written.detail);
    }
    out() << "Read Data Completed.\n";
    out().flush();
    return 0;
}

} // namespace zelk7m::cli
