// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m-cli new: a new data set, as the program's New makes it, saved to a file.
#include "verb.h"

#include "files/program_folder.h"
#include "files/workspace.h"

#include <QFileInfo>

namespace zelk7m::cli {

// Each failure ends the verb with a status: parse and option errors through line, a failed save
// through fail, and 0 only once the data file is written.
int runNew(const QStringList& args) {
    VerbLine line("new", "[--band 0..3] -o FILE.dat",
                  QStringLiteral("Make a new data set from the model template of a band and save "
                                 "it as a data file."));
    const QCommandLineOption band(QStringLiteral("band"),
                                  QStringLiteral("Band 0 (136-174 MHz), 1 (200-260 MHz), 2 "
                                                 "(400-480 MHz) or 3 (144-146 MHz; default)."),
                                  QStringLiteral("0..3"), QStringLiteral("3"));
    const QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The data file to write (- for standard "
                                                   "output)."),
                                    QStringLiteral("FILE.dat"));
    line.parser.addOptions({band, output});
    // A status of 0 or more means the command line has already been answered or refused, and that
    // status becomes the verb's exit status.
    if (const int status = line.parse(args, 0, 0); status >= 0) return status;
    if (!line.parser.isSet(output))
        return line.usageError(QStringLiteral("give the output file with -o FILE.dat"));
    bool ok = false;
    // The option's default is "3", so without --band the value parses to 3; text such as "x" fails
    // toInt and "4" fails the range, both giving a usage error.
    const int bandIndex = line.parser.value(band).toInt(&ok);
    if (!ok || bandIndex < 0 || bandIndex > 3)
        return line.usageError(QStringLiteral("the band must be 0, 1, 2 or 3"));
    const QString target = line.parser.value(output);

    Workspace workspace;
    // The band is set before the template path and the new data are worked out, so both are chosen
    // with it in place.
    workspace.identity.setBandIndex(bandIndex);
    const QStringList folders = currentTemplateFolders();
    const QString templatePath = workspace.templateToLoad(folders);
    // Only a VersionError is reported, and only as a warning; whatever the load gives, the data
    // set is still saved.
    const FileResult loaded = workspace.newData(folders);
    // As the program says it: a template of the wrong length is reported, and
    // the new data set keeps its defaults.
    if (loaded.status == FileResult::Status::VersionError)
        warn(templatePath + QStringLiteral(": ") + loaded.message());
    const FileResult saved = saveData(workspace, target);
    // A failed save is a failure of the verb, named by the output through outputName.
    if (!saved.ok()) return fail(outputName(target) + QStringLiteral(": ") + saved.message());
    return Success;
}

} // namespace zelk7m::cli
