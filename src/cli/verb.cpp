#include "verb.h"

#include <cstdio>

namespace zelk7m::cli {

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

bool ParseVerbArguments(QCommandLineParser& parser, const QString& verb, const QString& description,
                        const QStringList& args, int& status) {
    parser.setApplicationDescription(description);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    parser.addOption(help);
    if (!parser.parse(QStringList{QStringLiteral("zelk7m-cli ") + verb} + args)) {
        err() << "zelk7m-cli " << verb << ": " << parser.errorText() << "\n"
              << "Try 'zelk7m-cli " << verb << " --help'.\n";
        err().flush();
        status = 2;
        return false;
    }
    if (parser.isSet(help)) {
        out() << parser.helpText();
        out().flush();
        status = 0;
        return false;
    }
    return true;
}

int Fail(const QString& message) {
    err() << "zelk7m-cli: " << message << "\n";
    err().flush();
    return 1;
}

} // namespace zelk7m::cli
