// SPDX-License-Identifier: GPL-3.0-or-later
// Test entry point: a Qt application object, "." numbers under a German
// locale (so no test depends on the machine's locale) and a temporary
// program folder holding the built model templates.
#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("ZELK7M_BIN")) qputenv("ZELK7M_BIN", ZELK7M_BIN_DIR);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("ZELK7M_HOME", home.path().toLocal8Bit());
    const QString bin = qEnvironmentVariable("ZELK7M_BIN");
    if (!bin.isEmpty()) {
        QDir().mkpath(home.path() + QStringLiteral("/Init"));
        const QDir init(bin + QStringLiteral("/Init"));
        for (const QString& name : init.entryList(QDir::Files))
            QFile::copy(init.filePath(name), home.path() + QStringLiteral("/Init/") + name);
    }
    return RUN_ALL_TESTS();
}
