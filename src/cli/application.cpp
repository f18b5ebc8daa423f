// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include <QGuiApplication>

#include <cstring>

namespace zelk7m::cli {

namespace {
QtMessageHandler defaultHandler = nullptr;

// Without a desktop session Qt remarks on the missing runtime folder, which
// the report never uses.
void quietRuntimeFolder(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR"))) return;
    if (defaultHandler) defaultHandler(type, context, text);
}
} // namespace

std::unique_ptr<QCoreApplication> createApplication(int& argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "report") == 0) {
        // Fonts need a window system; the report never opens a window.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        defaultHandler = qInstallMessageHandler(quietRuntimeFolder);
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace zelk7m::cli
