// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m-cli read: the radio's memory into a data file.
#include "radio_session.h"
#include "verb.h"

#include "files/program_folder.h"
#include "files/settings_files.h"
#include "link/transfer.h"

namespace zelk7m::cli {

int runRead(const QStringList& args) {
    VerbLine line("read",
                  "[--port PORT] [--password PW] [--no-backup] -o FILE.dat [--image IMAGE.img]",
                  QStringLiteral("Read the radio's memory and save it as a data file."));
    RadioSession session;
    session.addOptions(line.parser);
    session.addBackupOption(line.parser);
    const QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The data file to write (- for standard "
                                                   "output)."),
                                    QStringLiteral("FILE.dat"));
    const QCommandLineOption image(QStringLiteral("image"),
                                   QStringLiteral("Also save the 7168-byte radio image (- for "
                                                  "standard output)."),
                                   QStringLiteral("IMAGE.img"));
    line.parser.addOptions({output, image});
    if (const int status = line.parse(args, 0, 0); status >= 0) return status;
    if (!line.parser.isSet(output))
        return line.usageError(QStringLiteral("give the output file with -o FILE.dat"));
    // What goes where: the data file first, then the image.
    QStringList targets{line.parser.value(output)};
    if (line.parser.isSet(image)) targets << line.parser.value(image);
    if (targets.count(QStringLiteral("-")) > 1)
        return line.usageError(QStringLiteral("only one output can be standard output"));
    if (targets.size() > 1) {
        const int status = line.refuseSameFiles(
            {{QStringLiteral("-o"), targets[0]}, {QStringLiteral("--image"), targets[1]}});
        if (status >= 0) return status;
    }
    // Both outputs are checked before the radio is read, not after.
    for (const QString& target : targets)
        if (const FileResult r = checkOutput(target); !r.ok())
            return fail(outputName(target) + QStringLiteral(": ") + r.message());
    if (const int status = session.configure(line.parser, line); status >= 0) return status;

    Workspace& w = session.workspace;
    w.newData(currentTemplateFolders());
    if (!session.run(CloneOp::Read)) return session.failed();

    const QString flagsPath = programPath(QStringLiteral("Setting.ini"));
    FeatureFlagArray flags = readFeatureFlags(flagsPath);
    adoptReadImage(w, session.engine, flags);
    writeFeatureFlags(flagsPath, flags);
    session.keepBackup(line.parser, BackupKind::Read);

    // Ctrl-C after the last block still leaves every output as it was.
    if (session.interrupted()) return session.failed();
    // Both files or neither; standard output, which cannot be taken back,
    // gets its bytes after the files are in place.
    const QList<QByteArray> contents{dataFileBytes(w), session.engine.image().toByteArray()};
    QList<std::pair<QString, QByteArray>> files;
    qsizetype toStdout = -1;
    for (qsizetype i = 0; i < targets.size(); ++i) {
        if (isStdio(targets[i]))
            toStdout = i;
        else
            files.append({targets[i], contents[i]});
    }
    int failed = 0;
    if (const FileResult r = writeFilesTogether(files, &failed); !r.ok())
        return fail(files[failed].first + QStringLiteral(": ") + r.message());
    if (toStdout >= 0) {
        if (const FileResult r = writeOutput(targets[toStdout], contents[toStdout]); !r.ok())
            return fail(outputName(targets[toStdout]) + QStringLiteral(": ") + r.message());
    }
    // The completion message goes where the data does not.
    (toStdout >= 0 ? err() : out()) << "Read Data Completed.\n";
    err().flush();
    return flushOutput();
}

} // namespace zelk7m::cli
