// zelk7m-cli: reads, writes and converts ZEL-K7M radio data from scripts.
#include "verb.h"

#include "model/text_codecs.h"

#include <QCoreApplication>

using namespace zelk7m::cli;

static void printUsage() {
    out() << "Usage: zelk7m-cli VERB [OPTIONS]\n\n"
          << "Programs the ZEL-K7M radio and converts its data files.\n\nVerbs:\n";
    for (const Verb& verb : Verbs())
        out() << "  " << QString::fromLatin1(verb.name).leftJustified(10) << verb.summary << "\n";
    out() << "\nRun 'zelk7m-cli VERB --help' for the options of a verb.\n";
    out().flush();
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zelk7m"));
    QCoreApplication::setOrganizationName(QStringLiteral("zelk7m"));
    zelk7m::AnsiCodec::setPage(zelk7m::AnsiCodec::pageForSystemLocale());

    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") ||
        args.first() == QLatin1String("-h") || args.first() == QLatin1String("help")) {
        printUsage();
        return args.isEmpty() ? 2 : 0;
    }
    if (args.first() == QLatin1String("--version")) {
        out() << "zelk7m-cli " << ZELK7M_VERSION << "\n";
        out().flush();
        return 0;
    }
    const QString name = args.takeFirst();
    for (const Verb& verb : Verbs())
        if (name == QLatin1String(verb.name)) return verb.run(args);
    err() << "zelk7m-cli: unknown verb '" << name << "'. Run 'zelk7m-cli --help'.\n";
    err().flush();
    return 2;
}
