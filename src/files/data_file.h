// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "file_io.h"

#include <QByteArray>
#include <QString>

namespace zelk7m {

struct RadioData;

// A data file is one fixed record of 11185 bytes, little-endian, no header.
inline constexpr int DataFileSize = 11185;

QByteArray SerializeRadioData(const RadioData& data);
// Reads the first DataFileSize bytes; false when there are fewer.
bool DeserializeRadioData(QByteArrayView bytes, RadioData& data);

// Reads a whole data file (a regular file or a FIFO); `exactLength` refuses
// longer files (templates).
FileResult ReadDataFile(const QString& path, RadioData& data, bool exactLength = false);
// Writes with WriteFileAtomically.
FileResult WriteDataFile(const QString& path, const RadioData& data);

} // namespace zelk7m
