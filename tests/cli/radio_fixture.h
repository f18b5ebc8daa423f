// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A virtual radio started as the user starts it, for the command-line tests.
#include "cli_runner.h"

#include "sim/virtual_radio.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zelk7m::test {

using Result = CliRun;
inline Result cli(const QStringList& args, const QByteArray& input = {}) {
    return RunCli(args, input);
}
inline QByteArray readAll(const QString& path) {
    return ReadWholeFile(path);
}
inline QString bin(const char* name) {
    return BuiltProgram(name);
}

class CliRadio : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QProcess radio;
    QString port;

    // Without --memory the radio keeps its memory in radio.img, a radio fresh
    // from the dealer (of the band of --band) until something is written.
    void startRadio(QStringList args = {}) {
        if (!args.contains(QStringLiteral("--memory"))) {
            if (!QFile::exists(path("radio.img"))) {
                const qsizetype band = args.indexOf(QStringLiteral("--band"));
                const QByteArray demo =
                    sim::demoRadioMemory(band >= 0 ? args.value(band + 1).toInt() : 3);
                ASSERT_TRUE(WriteWholeFile(path("radio.img"), demo));
            }
            args << QStringLiteral("--memory") << path("radio.img");
        }
        radio.start(bin("zelk7m-virtual-radio"), args);
        ASSERT_TRUE(radio.waitForReadyRead(10000)) << radio.readAllStandardError().toStdString();
        port = QString::fromLocal8Bit(radio.readLine()).trimmed();
        ASSERT_TRUE(port.startsWith(QStringLiteral("/dev/"))) << port.toStdString();
    }
    void TearDown() override {
        radio.terminate();
        radio.waitForFinished(5000);
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

} // namespace zelk7m::test
