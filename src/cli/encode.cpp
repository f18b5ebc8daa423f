// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m-cli encode: the bytes a write would send, from a data file.
#include "verb.h"

#include "files/workspace.h"
#include "model/image.h"

namespace zelk7m::cli {

int runEncode(const QStringList& args) {
    VerbLine line("encode", "FILE.dat -o IMAGE.img",
                  QStringLiteral("Load a data file and build the radio image that a write to the "
                                 "radio would send."));
    const QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The radio image to write (7168 bytes; - for "
                                                   "standard output)."),
                                    QStringLiteral("IMAGE.img"));
    line.parser.addOption(output);
    line.parser.addPositionalArgument(QStringLiteral("FILE.dat"),
                                      QStringLiteral("The data file (- for standard input)."));
    // A non-negative status from parse ends the verb with that status; a negative one lets it go
    // on with one positional argument.
    if (const int status = line.parse(args, 1, 1); status >= 0) return status;
    if (!line.parser.isSet(output))
        return line.usageError(QStringLiteral("give the output file with -o IMAGE.img"));
    const QString target = line.parser.value(output);
    const QString input = line.positional(0);
    // The -o target is compared with the input, so the image cannot overwrite the data file it is
    // built from; a clash gives a non-negative status.
    if (const int status = line.refuseSameFiles({{QStringLiteral("-o"), target}},
                                                {{QStringLiteral("input"), input}});
        status >= 0)
        return status;

    Workspace workspace;
    // inputPath turns the argument into the path to open, and inputName into the name shown in the
    // message.
    const FileResult loaded = workspace.openDataFile(inputPath(input));
    if (!loaded.ok()) return fail(inputName(input) + QStringLiteral(": ") + loaded.message());

    RadioImage image;
    // The image is built from the loaded data and the radio identity; this step has no failure
    // path, so only loading and writing can fail.
    encodeImage(workspace.curData, workspace.identity, image);
    // writeOutput returns a result rather than printing, so its failure is reported here under the
    // output's shown name.
    const FileResult written = writeOutput(target, image.toByteArray());
    if (!written.ok()) return fail(outputName(target) + QStringLiteral(": ") + written.message());
    return Success;
}

} // namespace zelk7m::cli
