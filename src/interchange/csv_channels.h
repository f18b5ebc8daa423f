// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "message.h"

#include "model/band.h"
#include "model/radio_data.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <optional>

namespace zelk7m {

// Channel lists in the generic CSV of the common open radio programming
// tool: Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,
// DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,
// URCALL,RPT1CALL,RPT2CALL,DVCODE.
const QStringList& csvColumns();

// Transmit power in the Power column: High is written 5.0W and Low 1.0W; on
// reading, a level below 3 W (or "Low", "L") is Low and anything else High.
inline constexpr double kCsvPowerThresholdWatts = 3.0;

// One row per channel in use, in channel number order, CRLF line ends, UTF-8.
QByteArray exportChannelsCsv(const RadioData& data);

// A row of an import that was skipped or changed on the way in.
struct ImportNote {
    int line = 0;
    int channel = 0; // the channel the row went to; 0 when skipped
    bool skipped = false;
    Message reason;

    // "Line 7: skipped: ..." or "Line 7, channel 3: ...", with the control
    // characters of the file's cells shown as \n, \t, \xNN.
    QString render(int langIndex) const;
};

struct CsvImportOptions {
    bool renumber = false; // rows fill channels 1, 2, 3... in file order
};

struct CsvImport {
    bool ok = false; // false: the file is not a channel list (see error)
    Message error;   // names its line
    RadioData data;  // the base data with its channel list replaced
    int imported = 0;
    QList<ImportNote> notes; // in line order
};

// Reads a channel list into a copy of `base`, whose band (`identity`) the
// frequencies must lie in. The list is separated by commas, or by
// semicolons with decimal commas when only that reading of the header finds
// the Frequency column. Rows go to their Location when it is 1 to 128; rows
// with another Location take the lowest free channels after all located
// rows. Fields the file has no column for keep what the base's channel of
// that number holds (or a new channel's defaults); columns a short row does
// not reach are empty. Rows the radio cannot take are skipped with a note.
CsvImport importChannelsCsv(QByteArrayView bytes, const RadioData& base,
                            const RadioIdentity& identity, const CsvImportOptions& options);

// The band (index 0-3) that holds the most receive frequencies of a channel
// list, nothing when none does. Ties go to 144 - 146 MHz, then the lower index.
std::optional<int> bandHoldingMostRows(QByteArrayView bytes);

// A name as the radio can show it: capitals and digits, at most 6; accented
// letters lose their accents, other characters are dropped.
QString radioChannelName(const QString& name);

} // namespace zelk7m
