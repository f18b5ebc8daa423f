// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m-cli decode: a data file from a radio image, as a read would make it.
#include "verb.h"

#include "files/program_folder.h"
#include "files/workspace.h"
#include "model/image.h"
#include "model/text_codecs.h"

namespace zelk7m::cli {

int runDecode(const QStringList& args) {
    VerbLine line("decode", "IMAGE.img -o FILE.dat",
                  QStringLiteral("Convert a radio image into a data file, taking the band and "
                                 "model code from the image."));
    const QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The data file to write (- for standard "
                                                   "output)."),
                                    QStringLiteral("FILE.dat"));
    line.parser.addOption(output);
    line.parser.addPositionalArgument(
        QStringLiteral("IMAGE.img"),
        QStringLiteral("A radio image of 7168 bytes (- for standard input)."));
    // Exactly one positional argument, the image.
    if (const int status = line.parse(args, 1, 1); status >= 0) return status;
    if (!line.parser.isSet(output))
        return line.usageError(QStringLiteral("give the output file with -o FILE.dat"));
    const QString target = line.parser.value(output);
    const QString input = line.positional(0);
    // The output may not be the input file; a status of zero or more ends the run.
    if (const int status = line.refuseSameFiles({{QStringLiteral("-o"), target}},
                                                {{QStringLiteral("input"), input}});
        status >= 0)
        return status;
    QByteArray bytes;
    qint64 size = 0;
    // Reading one byte past the image size lets a longer file fail the size check below.
    FileResult read = readFileBytes(inputPath(input), RadioImage::kSize + 1, bytes, size);
    // The size is checked only after a read succeeded, so a read error keeps its own detail.
    if (read.ok() && size != RadioImage::kSize)
        read = FileResult::fileError(
            QStringLiteral("a radio image is exactly %1 bytes; this file has %2")
                .arg(RadioImage::kSize)
                .arg(size));
    if (!read.ok()) return fail(inputName(input) + QStringLiteral(": ") + read.detail);
    const RadioImage image = RadioImage::fromByteArray(bytes);

    Workspace workspace;
    // Five bytes at 0x0A51, cut at the first NUL; when nothing is left, the workspace's own model
    // code stays and a warning says which.
    const QString imageModel = QString::fromLatin1(trimAtNul(getImageText(image, 0x0A51, 5)));
    if (imageModel.isEmpty())
        warn(QStringLiteral("%1 carries no model code (bytes 0x0A51-0x0A55 are empty); the data "
                            "file gets %2.")
                 .arg(inputName(input), workspace.identity.modelCode));
    else
        workspace.identity.modelCode = imageModel;
    // The band index comes from the byte at 0x0A56.
    workspace.identity.setBandIndex(image.u8(0x0A56));
    // The template carries its own band and model code; the image's win.
    const RadioIdentity identity = workspace.identity;
    // newData loads the template with its own identity, so the image's identity is saved before
    // and put back after.
    workspace.newData(currentTemplateFolders());
    workspace.identity = identity;
    // The image is decoded into the template's data.
    decodeImage(image, workspace.curData);
    const FileResult saved = saveData(workspace, target);
    if (!saved.ok()) return fail(outputName(target) + QStringLiteral(": ") + saved.message());
    return Success;
}

} // namespace zelk7m::cli
