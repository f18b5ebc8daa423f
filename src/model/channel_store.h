// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frequency.h"
#include "radio_data.h"

#include <QString>

namespace zelk7m {

// The one way an edited channel value reaches the data, shared by the channel
// grid, the channel edit dialog and the batch editor. Rows are grid rows: 1 is
// the VFO, n + 1 is channel n.

// The values of a channel that an editor changes one at a time.
enum class ChannelField {
    RxFrequency,
    Duplex,      // 0 "Off", 1 "-", 2 "+"; typed only in the offset display
    TxFrequency, // the TX frequency, or the offset in the offset display
    DecodeTone,
    EncodeTone,
    TxPower,
    ScanAdd,
    OptSignal,
    PttId,
    Spacing,
    SignalRelation,
    BusyLockout,
    AutodialMemory,
    Reverse,
    TalkAround,
    TxStop,
    Whisper,
    ToneEncryption,
    Compander,
    IdCode,
    Name,
};

struct StoreResult {
    int rangeMessages = 0;    // "Frequency is out of range." to show (0, 1 or 2)
    bool listChanged = false; // a channel was added or removed
};

struct ChannelStoreContext {
    RadioData& data;
    FreqLimits limits;
    bool displayOffset = false; // the grid shows duplex and offset instead of TX
};

// value: the typed text (frequency fields) or the list index / number as
// text. rxText, duplex and txText are the row's other frequency values the
// new one is worked out against (txText is the offset in the offset display).
StoreResult storeChannelValue(ChannelStoreContext& context, int row, ChannelField field,
                              const QString& value, const QString& rxText, int duplex,
                              const QString& txText);
// A value typed into the grid or the edit dialog: worked out against the
// row's values as they show (a new RX keeps the TX frequency the user sees,
// or the offset in the offset display; a new direction keeps the offset).
StoreResult storeTypedValue(ChannelStoreContext& context, int row, ChannelField field,
                            const QString& value);

// Sets one value with the rules that come with it: a decode tone of "None"
// ends a busy lock-out on the tone, and talk around and reverse exclude each
// other. Frequencies take the offset and duplex given.
void setChannelField(ChannelRecord& record, ChannelField field, const QString& value,
                     const QString& offsetText = {}, int duplex = 0);
// The duplex and offset that make a channel receiving on rxMHz transmit on
// txMHz, both as the radio's texts hold them (five decimals).
struct TransmitShift {
    int duplex = 0; // 0 "Off", 1 "-", 2 "+"
    QByteArray offset;
};
TransmitShift shiftBetween(double rxMHz, double txMHz);

// A busy lock-out on the decode tone ("Repeater") needs a decode tone:
// without one it becomes "Carrier".
void holdBusyLockoutToTone(ChannelRecord& record);

// Appends a channel (or renews the VFO for channel 0); returns whether the
// typed frequency had to be corrected.
bool addChannel(ChannelStoreContext& context, int channelNo, const QString& rxValue);
// listIndex 0 is the VFO (hidden), otherwise entry listIndex (1-based) of the list.
void deleteChannel(RadioData& data, int listIndex);
// After a channel was added or removed: the scan priority channel stays while
// its channel exists, else becomes the last list entry's number (255: none).
void afterChannelListChange(RadioData& data);

// The record shown in a grid row, or nullptr (a VFO not in use counts as none).
ChannelRecord* recordOfRow(RadioData& data, int row);
const ChannelRecord* recordOfRow(const RadioData& data, int row);

} // namespace zelk7m
