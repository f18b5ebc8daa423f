// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frequency.h"
#include "radio_data.h"

#include <QString>

namespace zelk7m {

// The one way an edited channel value reaches the data, shared by the channel
// grid, the channel edit dialog and the batch editor. Rows are grid rows: 1 is
// the VFO, n + 1 is channel n. Columns 1-10 are the grid's; other codes are
// the edit dialog's (101-103 signalling, 201-206 switches, 301 ID code, 302
// name).
struct StoreResult {
    int rangeMessages = 0;    // "Frequency is out of range." to show (0, 1 or 2)
    bool listChanged = false; // a channel was added or removed
};

struct ChannelStoreContext {
    RadioData& data;
    FreqLimits limits;
    bool displayOffset = false; // the grid shows duplex and offset instead of TX
};

// value: the typed text (frequency columns) or the list index / number as text.
StoreResult StoreChannelValue(ChannelStoreContext& context, int row, int col, const QString& value,
                              const QString& rxText, int duplex, const QString& txText);

void SetChannelField(ChannelRecord& record, int code, const QString& value,
                     const QString& offsetText, int duplex);
// Appends a channel (or renews the VFO for channel 0); returns whether the
// typed frequency had to be corrected.
bool AddChannel(ChannelStoreContext& context, int channelNo, const QString& rxValue);
// listIndex 0 is the VFO (hidden), otherwise entry listIndex (1-based) of the list.
void DeleteChannel(RadioData& data, int listIndex);
// After a channel was added or removed: the scan priority channel stays while
// its channel exists, else becomes the last list entry's number (255: none).
void AfterChannelListChange(RadioData& data);

// The record shown in a grid row, or nullptr (a VFO not in use counts as none).
ChannelRecord* RecordOfRow(RadioData& data, int row);
const ChannelRecord* RecordOfRow(const RadioData& data, int row);

} // namespace zelk7m
