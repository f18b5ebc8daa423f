// SPDX-License-Identifier: GPL-3.0-or-later
#include "channel_rows.h"

#include "channel_store.h"
#include "text_codecs.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zelk7m {

namespace {

// What each channel number holds after an operation: the channel that had
// the number `old` before, a pasted record, or nothing.
struct Source {
    int old = 0;
    const ChannelRecord* pasted = nullptr;
};
using Layout = std::array<Source, kMaxChannels + 1>; // [1] to [128]

bool isChannelNumber(int n) {
    return n >= 1 && n <= kMaxChannels;
}

QList<int> selection(const QList<int>& numbers) {
    QList<int> sorted;
    for (int n : numbers)
        if (isChannelNumber(n)) sorted << n;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return sorted;
}

Layout unchanged() {
    Layout layout;
    for (int n = 1; n <= kMaxChannels; ++n)
        layout[n].old = n;
    return layout;
}

// The layout that puts the channels of `order` (old numbers) at 1, 2, 3...
Layout inOrder(const QList<int>& order) {
    Layout layout;
    for (qsizetype i = 0; i < order.size() && i < kMaxChannels; ++i)
        layout[i + 1].old = order[i];
    return layout;
}

QList<int> allNumbersBut(const QList<int>& taken) {
    QList<int> rest;
    for (int n = 1; n <= kMaxChannels; ++n)
        if (!std::binary_search(taken.begin(), taken.end(), n)) rest << n;
    return rest;
}

int lowestInUse(const RadioData& d) {
    int lowest = 0;
    for (int i = 0; i < d.usedChannels(); ++i) {
        const int n = d.channels[i].chNo;
        if (isChannelNumber(n) && (lowest == 0 || n < lowest)) lowest = n;
    }
    return lowest;
}

bool sameChannelSet(const RadioData& a, const RadioData& b) {
    for (int n = 1; n <= kMaxChannels; ++n)
        if ((a.findChannel(n) == nullptr) != (b.findChannel(n) == nullptr)) return false;
    return true;
}

// Where a reference to `channel` goes: the new number of the row it names
// (a moved channel's number; the same number for a channel replaced by a
// paste), or the lowest channel in use when its channel was removed. A
// reference to an empty row follows that row, so it never comes to name a
// channel that merely moved onto its number.
struct References {
    const RadioData& before;
    const RadioData& after;
    const Layout& layout;
    std::array<int, kMaxChannels + 1> rowOf{}; // old row -> new row (0: removed)

    int follow(int channel) const {
        if (!isChannelNumber(channel)) return channel;
        if (rowOf[channel]) return rowOf[channel];
        if (layout[channel].pasted) return channel;
        const int lowest = before.findChannel(channel) ? lowestInUse(after) : 0;
        return lowest ? lowest : channel;
    }
};

void followReferences(RadioData& d, const RadioData& before, const Layout& layout) {
    References references{before, d, layout};
    for (int n = 1; n <= kMaxChannels; ++n)
        if (isChannelNumber(layout[n].old)) references.rowOf[layout[n].old] = n;
    auto followPlusOne = [&](qint16& field) { field = qint16(references.follow(field + 1) - 1); };
    followPlusOne(d.options.optPriorityChannel);
    followPlusOne(d.options.workChannel);
    d.scan.priorityChannel = qint16(references.follow(d.scan.priorityChannel));
    if (!sameChannelSet(before, d)) afterChannelListChange(d);
}

// Rebuilds the channel list from a layout. A channel that stays keeps its
// entry (and place in the list) with its new number; a pasted record takes
// the entry of the channel it replaces, or goes to the end of the list. A
// list entry without a valid channel number stays as the file gave it.
void rebuild(RadioData& d, const Layout& layout) {
    const RadioData before = d;
    std::array<int, kMaxChannels + 1> newNumberOf{};
    for (int n = 1; n <= kMaxChannels; ++n)
        if (isChannelNumber(layout[n].old) && before.findChannel(layout[n].old))
            newNumberOf[layout[n].old] = n;

    std::vector<ChannelRecord> list;
    std::array<bool, kMaxChannels + 1> placed{};
    auto place = [&](const ChannelRecord& record, int number) {
        list.push_back(record);
        list.back().chNo = qint16(number);
        placed[number] = true;
    };
    for (int i = 0; i < before.usedChannels(); ++i) {
        const ChannelRecord& entry = before.channels[i];
        const int old = entry.chNo;
        if (!isChannelNumber(old))
            list.push_back(entry);
        else if (newNumberOf[old] && !placed[newNumberOf[old]])
            place(entry, newNumberOf[old]);
        else if (layout[old].pasted && !placed[old])
            place(*layout[old].pasted, old);
    }
    for (int n = 1; n <= kMaxChannels; ++n)
        if (layout[n].pasted && !placed[n]) place(*layout[n].pasted, n);
    if (list.size() > size_t(kMaxChannels)) list.resize(kMaxChannels);

    // Entries past the list keep what they held, as when a single channel is
    // removed: only the count says what is in use.
    std::copy(list.begin(), list.end(), d.channels.begin());
    d.channelCount = qint16(list.size());
    followReferences(d, before, layout);
}

// A pasted record as a channel of this data.
ChannelRecord pastedRecord(ChannelRecord record, int number, int decodeType) {
    record.chNo = qint16(number);
    record.chUsed = 1;
    const int limit = decodeType != 0 ? 3 : 10;
    if (record.chTextMaxLen != limit) {
        record.chTextMaxLen = qint16(limit);
        if (trimAtNul(record.chText.view()).size() > limit) record.chText.assign("000");
    }
    return record;
}

QString nameOf(const ChannelRecord& r) {
    return AnsiCodec::toUnicode(trimAtNul(r.chName.view())).trimmed();
}

} // namespace

QList<ChannelRow> copyChannelRows(const RadioData& data, const QList<int>& numbers) {
    QList<ChannelRow> rows;
    for (int n : selection(numbers)) {
        const ChannelRecord* r = data.findChannel(n);
        rows << (r ? ChannelRow(*r) : std::nullopt);
    }
    return rows;
}

void deleteChannelRows(RadioData& data, const QList<int>& numbers) {
    const QList<int> selected = selection(numbers);
    if (selected.isEmpty()) return;
    rebuild(data, inOrder(allNumbersBut(selected)));
}

void clearChannelRows(RadioData& data, const QList<int>& numbers) {
    Layout layout = unchanged();
    for (int n : selection(numbers))
        layout[n].old = 0;
    rebuild(data, layout);
}

bool insertEmptyChannel(RadioData& data, int number) {
    if (!isChannelNumber(number) || data.findChannel(kMaxChannels)) return false;
    Layout layout = unchanged();
    for (int n = kMaxChannels; n > number; --n)
        layout[n].old = n - 1;
    layout[number].old = 0;
    rebuild(data, layout);
    return true;
}

bool moveChannelRows(RadioData& data, const QList<int>& numbers, int direction) {
    const QList<int> selected = selection(numbers);
    if (selected.isEmpty() || (direction != -1 && direction != 1)) return false;
    if (direction < 0 ? selected.first() == 1 : selected.last() == kMaxChannels) return false;
    Layout layout = unchanged();
    // From the end the block moves towards, each selected place swaps with
    // its neighbour: the block moves by one and the neighbour goes round it.
    const qsizetype count = selected.size();
    for (qsizetype k = 0; k < count; ++k) {
        const int at = direction < 0 ? selected[k] : selected[count - 1 - k];
        std::swap(layout[at].old, layout[at + direction].old);
    }
    rebuild(data, layout);
    return true;
}

bool moveChannelRowsTo(RadioData& data, const QList<int>& numbers, int target) {
    const QList<int> selected = selection(numbers);
    if (selected.isEmpty() || !isChannelNumber(target) ||
        target + selected.size() - 1 > kMaxChannels)
        return false;
    QList<int> order = allNumbersBut(selected);
    for (qsizetype i = 0; i < selected.size(); ++i)
        order.insert(target - 1 + i, selected[i]);
    rebuild(data, inOrder(order));
    return true;
}

bool pasteChannelRows(RadioData& data, int target, const QList<ChannelRow>& rows) {
    if (rows.isEmpty() || !isChannelNumber(target) || target + rows.size() - 1 > kMaxChannels)
        return false;
    std::vector<ChannelRecord> records;
    records.reserve(size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i])
            records.push_back(pastedRecord(*rows[i], target + int(i), data.dtmf.decodeType));
    Layout layout = unchanged();
    size_t next = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        Source& slot = layout[target + int(i)];
        slot.old = 0;
        if (rows[i]) slot.pasted = &records[next++];
    }
    rebuild(data, layout);
    return true;
}

QList<int> channelsReplacedByPaste(const RadioData& data, int target, int rowCount) {
    QList<int> replaced;
    for (int n = std::max(target, 1); n < target + rowCount && n <= kMaxChannels; ++n)
        if (data.findChannel(n)) replaced << n;
    return replaced;
}

int firstRowOutsideBand(const QList<ChannelRow>& rows, const FreqLimits& limits) {
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!rows[i]) continue;
        const std::optional<double> rx = parseNumber(trimAtNul(rows[i]->rxFreq.view()));
        if (!rx || *rx < limits.bandLowMHz || *rx > limits.upperLimit()) return int(i);
    }
    return -1;
}

void sortChannelRows(RadioData& data, const QList<int>& numbers, ChannelSortKey key,
                     bool descending) {
    QList<int> places = selection(numbers);
    if (numbers.isEmpty()) places = allNumbersBut({});
    QList<int> order = places; // old numbers in their new order
    auto less = [&](int a, int b) {
        const ChannelRecord* ra = data.findChannel(a);
        const ChannelRecord* rb = data.findChannel(b);
        if (!ra || !rb) return ra && !rb; // empty places last
        int compared = 0;
        switch (key) {
        case ChannelSortKey::RxFrequency: {
            const double fa = numberOrZero(trimAtNul(ra->rxFreq.view()));
            const double fb = numberOrZero(trimAtNul(rb->rxFreq.view()));
            compared = fa < fb ? -1 : fa > fb ? 1 : 0;
            break;
        }
        case ChannelSortKey::Name: {
            const QString na = nameOf(*ra), nb = nameOf(*rb);
            if (na.isEmpty() != nb.isEmpty()) return nb.isEmpty(); // unnamed last
            compared = na.compare(nb, Qt::CaseInsensitive);
            break;
        }
        case ChannelSortKey::DecodeTone:
            compared = ra->rxTone < rb->rxTone ? -1 : ra->rxTone > rb->rxTone ? 1 : 0;
            break;
        }
        return descending ? compared > 0 : compared < 0;
    };
    std::stable_sort(order.begin(), order.end(), less);
    Layout layout = unchanged();
    for (qsizetype i = 0; i < places.size(); ++i)
        layout[places[i]].old = order[i];
    rebuild(data, layout);
}

QList<ReferenceChange> changedReferences(const RadioData& before, const RadioData& after) {
    QList<ReferenceChange> changes;
    auto compare = [&](ChannelReference which, int from, int to) {
        if (from != to) changes << ReferenceChange{which, from, to};
    };
    compare(ChannelReference::FunctionPriority, before.options.optPriorityChannel + 1,
            after.options.optPriorityChannel + 1);
    compare(ChannelReference::FunctionWork, before.options.workChannel + 1,
            after.options.workChannel + 1);
    compare(ChannelReference::ScanPriority, before.scan.priorityChannel,
            after.scan.priorityChannel);
    return changes;
}

} // namespace zelk7m
