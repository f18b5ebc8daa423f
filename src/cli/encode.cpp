// zelk7m-cli encode: the bytes a write would send, from a data file.
#include "verb.h"

#include "files/workspace.h"
#include "model/image.h"

#include "files/data_file.h"

namespace zelk7m::cli {

int RunEncode(const QStringList& args) {
    QCommandLineParser parser;
    const QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The radio image to write (7168 bytes)."),
                                    QStringLiteral("IMAGE.img"));
    parser.addOption(output);
    parser.addPositionalArgument(QStringLiteral("FILE.dat"), QStringLiteral("The data file."));
    int status = 0;
    if (!ParseVerbArguments(parser, QStringLiteral("encode"),
                            QStringLiteral("Load a data file and build the radio image that a "
                                           "write to the radio would send."),
                            args, status))
        return status;
    if (parser.positionalArguments().size() != 1 || !parser.isSet(output))
        return Fail(QStringLiteral("encode: usage: zelk7m-cli encode FILE.dat -o IMAGE.img"));

    Workspace workspace;
    const QString input = parser.positionalArguments().first();
    const FileResult loaded = workspace.OpenDataFile(input);
    if (!loaded.ok()) return Fail(input + QStringLiteral(": ") + loaded.message());

    RadioImage image;
    EncodeImage(workspace.CurData, workspace.Identity, image);
    const FileResult written = WriteFileAtomically(parser.value(output), image.toByteArray());
    if (!written.ok()) return Fail(parser.value(output) + QStringLiteral(": ") + written.detail);
    return 0;
}

} // namespace zelk7m::cli
