// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frequency.h"
#include "radio_data.h"

#include <QList>

#include <optional>

namespace zelk7m {

// Row operations of the channel grid: many channels at once, named by
// channel number (1 to 128; the VFO never takes part). A channel that moves
// keeps its entry in the channel list and only its number changes, so the
// list keeps its order; a new channel is appended.
//
// Everything in the data that names a channel by number follows the channel
// when it moves: the priority channel and the work channel of the option
// features and the priority channel of the scan settings (the only channel
// numbers the data holds; the broadcast radio's work channels are presets
// and the autodial numbers are DTMF memories). A reference to a channel that
// the operation removes becomes the lowest channel in use. A reference that
// names no channel in use before the operation stays as it is; when the
// operation adds or removes channels, the scan priority channel then follows
// the rule of every added or removed channel (afterChannelListChange).

// A row of the grid: a channel's record, or nothing for a number without a channel.
using ChannelRow = std::optional<ChannelRecord>;

// The rows of those channel numbers in ascending order; numbers outside 1 to
// 128 and repeats are left out.
QList<ChannelRow> copyChannelRows(const RadioData& data, const QList<int>& numbers);

// The channels are removed and every channel below them moves up to close the gap.
void deleteChannelRows(RadioData& data, const QList<int>& numbers);
// The channels are removed; no other channel moves.
void clearChannelRows(RadioData& data, const QList<int>& numbers);
// An empty channel at `number`: the channel there and every one below move
// down by one. False, and nothing changes, when channel 128 holds data.
bool insertEmptyChannel(RadioData& data, int number);
// Every channel of the selection swaps place with its neighbour above
// (direction -1) or below (+1), so a block moves by one. False, and nothing
// changes, when the selection already touches channel 1 or 128.
bool moveChannelRows(RadioData& data, const QList<int>& numbers, int direction);
// The channels, in ascending order, go to `target`, target + 1, ... and the
// channels between make room (a drag inside the grid). False, and nothing
// changes, when they do not fit between `target` and channel 128.
bool moveChannelRowsTo(RadioData& data, const QList<int>& numbers, int target);

// Replaces channels target to target + rows - 1 with the rows (an empty row
// removes its channel); no other channel moves. A pasted channel takes the ID
// code length of this data's DTMF decode type (an ID code that does not fit
// becomes "000"). False, and nothing changes, when the rows do not fit
// between `target` and channel 128.
bool pasteChannelRows(RadioData& data, int target, const QList<ChannelRow>& rows);
// The channels holding data that such a paste would replace.
QList<int> channelsReplacedByPaste(const RadioData& data, int target, int rowCount);
// The first row whose receive frequency lies outside the limits (or is no
// number), or -1 when every row fits the band.
int firstRowOutsideBand(const QList<ChannelRow>& rows, const FreqLimits& limits);

enum class ChannelSortKey { RxFrequency, Name, DecodeTone };
// Sorts the channels among the places of the given numbers (all 128 places
// when the list is empty); equal keys keep their order, channels without a
// name come after the named ones and empty places go to the end, in either
// direction.
void sortChannelRows(RadioData& data, const QList<int>& numbers, ChannelSortKey key,
                     bool descending);

// A channel number the data holds that an operation changed.
enum class ChannelReference { FunctionPriority, FunctionWork, ScanPriority };
struct ReferenceChange {
    ChannelReference which = ChannelReference::FunctionPriority;
    int from = 0; // channel numbers; 255 for the scan setting's "no channel"
    int to = 0;
    bool operator==(const ReferenceChange&) const = default;
};
QList<ReferenceChange> changedReferences(const RadioData& before, const RadioData& after);

} // namespace zelk7m
