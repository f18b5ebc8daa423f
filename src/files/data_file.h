// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "file_io.h"

#include <QByteArray>
#include <QString>

namespace zelk7m {

struct ChannelRecord;
struct RadioData;

// A data file is one fixed record of 11185 bytes, little-endian, no header.
inline constexpr int kDataFileSize = 11185;
// One channel record in the same layout (channels travel this way between
// instances of the program too).
inline constexpr int kChannelRecordSize = 78;

QByteArray serializeRadioData(const RadioData& data);
// Reads the first kDataFileSize bytes; false when there are fewer.
bool deserializeRadioData(QByteArrayView bytes, RadioData& data);
QByteArray serializeChannelRecord(const ChannelRecord& record);
// Reads the first kChannelRecordSize bytes; false when there are fewer.
bool deserializeChannelRecord(QByteArrayView bytes, ChannelRecord& record);

// Reads a whole data file (a regular file or a FIFO); `exactLength` refuses
// longer files (templates).
FileResult readDataFile(const QString& path, RadioData& data, bool exactLength = false);
// Writes with WriteFileAtomically.
FileResult writeDataFile(const QString& path, const RadioData& data);

} // namespace zelk7m
