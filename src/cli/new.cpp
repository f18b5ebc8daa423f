// zelk7m-cli new: a new data set, as the program's New makes it, saved to a file.
#include "verb.h"

#include "files/program_folder.h"
#include "files/workspace.h"

namespace zelk7m::cli {

int RunNew(const QStringList& args) {
    QCommandLineParser parser;
    const QCommandLineOption band(QStringLiteral("band"),
                                  QStringLiteral("Band 0 (136-174 MHz), 1 (200-260 MHz), 2 "
                                                 "(400-480 MHz) or 3 (144-146 MHz; default)."),
                                  QStringLiteral("0..3"), QStringLiteral("3"));
    const QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The data file to write."),
                                    QStringLiteral("FILE.dat"));
    parser.addOptions({band, output});
    int status = 0;
    if (!ParseVerbArguments(parser, QStringLiteral("new"),
                            QStringLiteral("Make a new data set from the model template of a "
                                           "band and save it as a data file."),
                            args, status))
        return status;
    if (!parser.isSet(output))
        return Fail(QStringLiteral("new: give the output file with -o FILE.dat"));
    bool ok = false;
    const int bandIndex = parser.value(band).toInt(&ok);
    if (!ok || bandIndex < 0 || bandIndex > 3)
        return Fail(QStringLiteral("new: the band must be 0, 1, 2 or 3"));

    Workspace workspace;
    workspace.Identity.setBandIndex(bandIndex);
    workspace.NewData(ProgramPath(QStringLiteral("Init")));
    const FileResult saved = workspace.SaveDataFile(parser.value(output));
    if (!saved.ok()) return Fail(parser.value(output) + QStringLiteral(": ") + saved.message());
    return 0;
}

} // namespace zelk7m::cli
