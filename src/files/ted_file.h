// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>

namespace zelk7m {

// 16 bytes of factory test data, kept beside a data file as a ".ted" file.
using TestBytes = std::array<quint8, 16>;

// The data file path without its last four characters, then ".ted"; empty
// for paths shorter than four characters.
QString companionTedPath(const QString& dataFilePath);
// Reads the first 16 bytes of an existing file; false (buffer unchanged) when
// the file is missing, unreadable or shorter.
bool loadTed(const QString& path, TestBytes& buffer);
// Replaces the file with the 16 bytes of the buffer (atomically: a failed
// save keeps the previous file).
bool saveTed(const QString& path, const TestBytes& buffer);

} // namespace zelk7m
