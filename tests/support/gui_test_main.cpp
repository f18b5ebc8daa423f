// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point of the window tests: a headless QApplication, English, numbers
// under a German locale (so no window depends on the machine's: the program
// always shows and reads "."), and a temporary program folder holding the
// built templates and language files.
#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

static void copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files))
        QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name);
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("ZELK7M_BIN")) qputenv("ZELK7M_BIN", ZELK7M_BIN_DIR);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir home;
    qputenv("ZELK7M_HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    const QString bin = qEnvironmentVariable("ZELK7M_BIN");
    copyFolder(bin + QStringLiteral("/Init"), home.path() + QStringLiteral("/Init"));
    copyFolder(bin + QStringLiteral("/language"), home.path() + QStringLiteral("/language"));
    QFile::copy(bin + QStringLiteral("/dec.tbl"), home.path() + QStringLiteral("/dec.tbl"));
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("zelk7m-tests"));
    QCoreApplication::setApplicationName(QStringLiteral("ZEL_K7M"));
    return RUN_ALL_TESTS();
}
