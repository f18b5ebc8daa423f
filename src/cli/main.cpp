// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m-cli: reads, writes and converts ZEL-K7M radio data from scripts.
#include "application.h"
#include "verb.h"

#include "files/file_io.h"
#include "files/program_folder.h"
#include "model/text_codecs.h"

#include <QCoreApplication>

#include <clocale>

using namespace zelk7m::cli;

static void printUsage(QTextStream& s) {
    s << "Usage: zelk7m-cli VERB [OPTIONS]\n"
      << "       zelk7m-cli --version\n\n"
      << "Programs the ZEL-K7M radio and converts its data files.\n\nVerbs:\n";
    for (const Verb& verb : verbs())
        s << "  " << QString::fromLatin1(verb.name).leftJustified(13) << verb.summary << "\n";
    s << "\nRun 'zelk7m-cli VERB --help' for the options of a verb. A file argument \"-\"\n"
      << "is standard input or output. Exit status: 0 success, 1 failure, 2 usage error,\n"
      << "3 a write that its verify found different in the radio, 130 (143) a transfer\n"
      << "stopped by Ctrl-C (SIGTERM).\n";
}

// A usage error of the whole command line: the message, then the usage, on
// standard error.
static int usageError(const QString& message) {
    err() << "zelk7m-cli: " << message << "\n\n";
    printUsage(err());
    err().flush();
    return UsageError;
}

int main(int argc, char** argv) {
    const auto app = createApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zelk7m"));
    QCoreApplication::setOrganizationName(QStringLiteral("zelk7m"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZELK7M_VERSION));
    zelk7m::AnsiCodec::setPage(zelk7m::AnsiCodec::pageForSystemLocale());
    // The tool speaks English: the system's own error texts (strerror, the
    // serial port's) are English too, so no message mixes two languages.
    // Texts in files keep the code page of the system's locale.
#ifdef Q_OS_UNIX
    std::setlocale(LC_MESSAGES, "C"); // Windows's C library has no message category
#endif

    // The arguments as the system gives them: a file name that is not UTF-8
    // keeps its bytes (Qt's own list would replace them).
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << zelk7m::decodeFileName(argv[i]);
    if (args.isEmpty()) return usageError(QStringLiteral("missing verb"));
    if (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h") ||
        args.first() == QLatin1String("help")) {
        printUsage(out());
        return flushOutput();
    }
    if (args.first() == QLatin1String("--version")) {
        out() << "zelk7m-cli " << QCoreApplication::applicationVersion() << "\n";
        return flushOutput();
    }
    const QString name = args.takeFirst();
    for (const Verb& verb : verbs())
        if (name == QLatin1String(verb.name)) {
            const int status = verb.run(args);
            // The first run after an upgrade from 0.1.0 that uses the
            // program's files takes over its folder and says once which
            // changed program files stay in use.
            if (const QString note = zelk7m::programFoldersTakenOver().keptNote(); !note.isEmpty())
                warn(note);
            return finishRun(status);
        }
    return usageError((name.startsWith(QLatin1Char('-')) ? QStringLiteral("unknown option '%1'")
                                                         : QStringLiteral("unknown verb '%1'"))
                          .arg(name));
}
