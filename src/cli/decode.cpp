// zelk7m-cli decode: a data file from a radio image, as a read would make it.
#include "verb.h"

#include "files/program_folder.h"
#include "files/workspace.h"
#include "model/image.h"
#include "model/text_codecs.h"

#include <QFile>

namespace zelk7m::cli {

int RunDecode(const QStringList& args) {
    QCommandLineParser parser;
    const QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The data file to write."),
                                    QStringLiteral("FILE.dat"));
    parser.addOption(output);
    parser.addPositionalArgument(QStringLiteral("IMAGE.img"),
                                 QStringLiteral("A radio image of 7168 bytes."));
    int status = 0;
    if (!ParseVerbArguments(parser, QStringLiteral("decode"),
                            QStringLiteral("Convert a radio image into a data file, taking the "
                                           "band and model code from the image."),
                            args, status))
        return status;
    if (parser.positionalArguments().size() != 1 || !parser.isSet(output))
        return Fail(QStringLiteral("decode: usage: zelk7m-cli decode IMAGE.img -o FILE.dat"));

    const QString input = parser.positionalArguments().first();
    QFile file(input);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(input + QStringLiteral(": ") + file.errorString());
    if (file.size() != RadioImage::Size)
        return Fail(QStringLiteral("%1: a radio image is exactly %2 bytes; this file has %3")
                        .arg(input)
                        .arg(RadioImage::Size)
                        .arg(file.size()));
    const QByteArray bytes = file.readAll();
    if (bytes.size() != RadioImage::Size)
        return Fail(input + QStringLiteral(": ") + file.errorString());
    const RadioImage image = RadioImage::fromByteArray(bytes);

    Workspace workspace;
    workspace.Identity.ModelCode = QString::fromLatin1(TrimAtNul(GetImageText(image, 0x0A51, 5)));
    workspace.Identity.setBandIndex(image.u8(0x0A56));
    // The template carries its own band and model code; the image's win.
    const RadioIdentity identity = workspace.Identity;
    workspace.NewData(ProgramPath(QStringLiteral("Init")));
    workspace.Identity = identity;
    DecodeImage(image, workspace.CurData);
    const FileResult saved = workspace.SaveDataFile(parser.value(output));
    if (!saved.ok()) return Fail(parser.value(output) + QStringLiteral(": ") + saved.message());
    return 0;
}

} // namespace zelk7m::cli
