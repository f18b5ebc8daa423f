// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace zelk7m {

// "language/mysetup.ini", section "language": the first-run flag and the
// serial port the program uses. A port named "COM" + n is stored as n, any
// other port (a device path) by its name.
struct SetupIni {
    bool isFirstRun = false;
    QString comPort;     // the port's name: "COM3", "/dev/ttyUSB0"
    int handshaking = 0; // 0 None, 1 XOnXOff, 2 RTS, 3 RTSXOnXOff
    int stopBits = 1;
};

// Reads the four keys; a missing or malformed key keeps its default and is
// named in `problems`. Section and key names are compared without case.
SetupIni readSetupIni(const QString& path, QStringList* problems = nullptr);
// Write keys of section "language" in place: every other byte of the file
// (comments, other sections, key order, line ends) stays; a missing key is
// added at the end of its section, a missing section at the end of the file.
bool writeSetupKey(const QString& path, const QString& key, const QString& value);
bool writePortSettings(const QString& path, const QString& port, int handshaking, int stopBits);

QString portSettingText(const QString& port);  // "COM3" -> "3"
QString portFromSetting(const QString& value); // "3" -> "COM3"

// "Setting.ini": six little-endian 16-bit radio feature flags.
using FeatureFlagArray = std::array<qint16, 6>;
// All zero when the file is missing or short.
FeatureFlagArray readFeatureFlags(const QString& path);
bool writeFeatureFlags(const QString& path, const FeatureFlagArray& flags);

// "Habit.ini": five 16-bit flags (-1 true, 0 false); a missing file is left
// behind empty and the flags stay false.
std::array<qint16, 5> loadHabits(const QString& path);
// "BatchFun.ini": the batch editor's 21 choices; a missing file is created
// with the defaults.
QByteArray loadBatchFunctions(const QString& path);
QByteArray defaultBatchFunctions();
// Writes the 21 choices back; false when the file could not be written.
bool writeBatchFunctions(const QString& path, const QByteArray& functions);

// "dec.tbl": read at start; only whether it can be read matters.
bool decTableReadable(const QString& path);

} // namespace zelk7m
