// SPDX-License-Identifier: GPL-3.0-or-later
#include "data_diff.h"

#include "record_fields.h"

#include "lang/memory_map.h"
#include "model/band.h"
#include "model/frequency.h"
#include "model/image.h"
#include "model/text_codecs.h"

#include <algorithm>
#include <map>
#include <set>

namespace zelk7m {

namespace {

// One field of a block as shown in a difference: its data file name and its value as text. Two
// lists of these are compared by position, not by name.
struct Shown {
    QString field;
    QString value;
};

// Collects a block's fields by their data file names, as stored.
struct Collector {
    // The list the visitor appends to, in the order the fields are visited; both sides are visited
    // by the same function, so entry i names the same field on each side.
    QList<Shown>& out;

    void operator()(const char* name, qint32 v, FieldKind) {
        out << Shown{QString::fromLatin1(name), QString::number(v)};
    }
    // Four bytes as upper-case hex pairs split by spaces, for example bytes 1, 2, 171, 255 give
    // "01 02 AB FF".
    void operator()(const char* name, const std::array<quint8, 4>& bytes, FieldKind) {
        out << Shown{
            QString::fromLatin1(name),
            QString::fromLatin1(
                QByteArray(reinterpret_cast<const char*>(bytes.data()), 4).toHex(' ').toUpper())};
    }
    // A text is cut at its first NUL before it is decoded and quoted, so bytes after the NUL never
    // make a difference.
    template <int N> void operator()(const char* name, const FixedText<N>& t, FieldKind) {
        out << Shown{QString::fromLatin1(name), QLatin1Char('"') +
                                                    AnsiCodec::toUnicode(trimAtNul(t.view())) +
                                                    QLatin1Char('"')};
    }
};

// A difference that only knows its place and side; callers fill in the field and values. Its
// address stays -1 and it is not reserved until a caller says otherwise.
Difference at(int channel, QString where, Difference::Side side = Difference::Side::Both) {
    Difference d;
    d.channel = channel;
    d.where = std::move(where);
    d.side = side;
    return d;
}

// The fields of `names` (all when empty) that differ, as reserved values.
void compareStored(const QList<Shown>& a, const QList<Shown>& b, const std::set<QString>& names,
                   const Difference& where, QList<Difference>& out) {
    // Pairs fields by index and stops at the shorter list. An empty `names` set lets every field
    // through; otherwise only fields named there are compared. Every difference found is marked
    // reserved.
    for (qsizetype i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i].value == b[i].value || (!names.empty() && !names.count(a[i].field))) continue;
        Difference d = where;
        d.field = a[i].field;
        d.first = a[i].value;
        d.second = b[i].value;
        d.reserved = true;
        out << d;
    }
}

QList<Shown> channelFields(const ChannelRecord& ch) {
    QList<Shown> fields;
    visitChannelFields(ch, Collector{fields});
    return fields;
}

// The radio memory a write of the data would send. The model block is
// compared on its own, so both images carry the same identification.
RadioImage imageOf(const RadioData& data) {
    // The image is encoded from a copy, so `data` itself is never handed to the encoder.
    RadioData copy = data;
    RadioImage image;
    encodeImage(copy, RadioIdentity(), image);
    return image;
}

// Only the first usedChannels() entries count, and a number outside 1..kMaxChannels is dropped.
// When two entries share a number, emplace keeps the first one.
std::map<int, const ChannelRecord*> channelsByNumber(const RadioData& data) {
    std::map<int, const ChannelRecord*> byNumber;
    for (int i = 0; i < data.usedChannels(); ++i)
        if (data.channels[i].chNo >= 1 && data.channels[i].chNo <= kMaxChannels)
            byNumber.emplace(data.channels[i].chNo, &data.channels[i]);
    return byNumber;
}

// A channel only one side has, as the grid would first show it.
QString channelSummary(const ChannelRecord& ch) {
    // The RX text is parsed as a number (zero when it is not one) and written with six decimals;
    // the name follows after a space only when it is not empty.
    const QString name = AnsiCodec::toUnicode(trimAtNul(ch.chName.view()));
    const QString rx =
        QString::fromLatin1(formatFixed(numberOrZero(trimAtNul(ch.rxFreq.view())), 6));
    return name.isEmpty() ? rx : rx + QLatin1Char(' ') + name;
}

// A value of a block only data files keep, named as its window names it.
struct KeptValue {
    // A text id, put into words by txtIn only when the difference is written.
    T label;
    QString first;
    QString second;
};

// Each pair whose two strings are equal is skipped. The others become settings differences at
// channel -1, with address -1 and not reserved.
void addKept(const QString& where, const std::vector<KeptValue>& values, QList<Difference>& out,
             int lang) {
    for (const KeptValue& v : values) {
        if (v.first == v.second) continue;
        Difference d = at(-1, where);
        d.field = txtIn(v.label, lang);
        d.first = v.first;
        d.second = v.second;
        out << d;
    }
}

// `value` picks a word by index; a negative value or one past the list is shown as its number, so
// scanPriority 1 gives the Fixd text and 5 gives "5".
QString entry(int value, std::initializer_list<T> words, int lang) {
    if (value >= 0 && value < int(words.size())) return txtIn(words.begin()[value], lang);
    return QString::number(value);
}

// The value counts tenths: 25 gives "2.5", -3 gives "-0.3".
QString tenths(int value) {
    return QString::number(value / 10.0, 'f', 1);
}

void compareModel(const ModelBlock& a, const ModelBlock& b, int lang, QList<Difference>& out) {
    auto band = [](int code) {
        // A band code outside 0..kBandCount-1 is shown as its number instead of a band name.
        return code >= 0 && code < kBandCount ? bandTextOf(code) : QString::number(code);
    };
    auto code = [](const ModelBlock& m) {
        // The model code is shown as Latin-1 between quotes, not through the code page of channel
        // names.
        return QLatin1Char('"') + QString::fromLatin1(trimAtNul(m.modelCodeText.view())) +
               QLatin1Char('"');
    };
    addKept(txtIn(T::ModelInformation, lang),
            {{T::Model, code(a), code(b)}, {T::ReportBand, band(a.bandCode), band(b.bandCode)}},
            out, lang);
}

void compareScan(const ScanSettings& a, const ScanSettings& b, int lang, QList<Difference>& out) {
    auto priority = [lang](int v) { return entry(v, {T::None, T::Fixd, T::Selected}, lang); };
    auto revert = [lang](int v) {
        return entry(v, {T::Selected, T::SelectedTalkBack, T::Priority, T::PriorityTalkBack}, lang);
    };
    addKept(txtIn(T::ScanInformation, lang),
            {
                {T::Priority, priority(a.scanPriority), priority(b.scanPriority)},
                {T::PriorityChannel, QString::number(a.priorityChannel),
                 QString::number(b.priorityChannel)},
                {T::LookBackA, tenths(a.lookBackTimeA), tenths(b.lookBackTimeA)},
                {T::LookBackB, tenths(a.lookBackTimeB), tenths(b.lookBackTimeB)},
                {T::RevertChannel, revert(a.revertChannel), revert(b.revertChannel)},
                {T::DropoutDelay, tenths(a.dropoutDelayTime), tenths(b.dropoutDelayTime)},
                {T::TxDwell, tenths(a.txDwellTime), tenths(b.txDwellTime)},
            },
            out, lang);
}

// The data file's own fields of a channel: reserved or following from the
// DTMF decode type. The VFO's scan add is no part of the radio's memory.
void compareChannelRecords(const ChannelRecord& a, const ChannelRecord& b, int channel,
                           const QString& where, QList<Difference>& out) {
    // Only these data file fields are compared here; every other channel value is compared through
    // the radio memory image.
    static const std::set<QString> kKept = {QStringLiteral("ChUsed"), QStringLiteral("ChReserveA"),
                                            QStringLiteral("ChReserveB"),
                                            QStringLiteral("ChTextMaxLen")};
    // The VFO set is the channel set plus ScanAdd, built once on first use.
    static const std::set<QString> kKeptVfo = [] {
        std::set<QString> names = kKept;
        names.insert(QStringLiteral("ScanAdd"));
        return names;
    }();
    compareStored(channelFields(a), channelFields(b), channel == 0 ? kKeptVfo : kKept,
                  at(channel, where), out);
}

// The blocks that no window shows and the DTMF code lengths, which follow
// from the codes: by their data file names.
void compareReservedBlocks(const RadioData& a, const RadioData& b, QList<Difference>& out) {
    // Block b is collected in full first, then block a is matched to it by position `i`. This
    // relies on visitSettingsBlocks visiting the same blocks in the same order for any data.
    QList<std::pair<QString, QList<Shown>>> blocksB;
    visitSettingsBlocks(b, [&](const char* name, auto visitFields) {
        blocksB.append({QString::fromLatin1(name), {}});
        visitFields(Collector{blocksB.last().second});
    });
    int i = 0;
    visitSettingsBlocks(a, [&](const char* name, auto visitFields) {
        const QString block = QString::fromLatin1(name);
        QList<Shown> fields;
        visitFields(Collector{fields});
        const QList<Shown>& other = blocksB[i++].second;
        // Of the dtmf block only the fields whose names end in "Length" are compared.
        if (block == QLatin1String("dtmf")) {
            std::set<QString> lengths;
            for (const Shown& f : fields)
                if (f.field.endsWith(QLatin1String("Length"))) lengths.insert(f.field);
            compareStored(fields, other, lengths, at(-1, block), out);
        } else if (block == QLatin1String("fleetSync") || block == QLatin1String("reserved") ||
                   block == QLatin1String("fleetList")) {
            // These three blocks are compared field by field with no filter. Every other block
            // gets no entry from this function.
            compareStored(fields, other, {}, at(-1, block), out);
        }
    });
}

} // namespace

QString Difference::render(int langIndex, const QString& firstName,
                           const QString& secondName) const {
    // A one-sided entry names the file that has the channel and that side's summary. A two-sided
    // entry without a field uses the three-value text, and one with a field uses the four-value
    // text.
    switch (side) {
    case Side::OnlyFirst:
        return fillPlaceholders(txtIn(T::DiffOnlyIn, langIndex), {where, firstName, first});
    case Side::OnlySecond:
        return fillPlaceholders(txtIn(T::DiffOnlyIn, langIndex), {where, secondName, second});
    case Side::Both:
        break;
    }
    if (field.isEmpty())
        return fillPlaceholders(txtIn(T::DiffValues, langIndex), {where, first, second});
    return fillPlaceholders(txtIn(T::DiffField, langIndex), {where, field, first, second});
}

QList<Difference> diffData(const RadioData& first, const RadioData& second, int langIndex) {
    const auto a = channelsByNumber(first);
    const auto b = channelsByNumber(second);
    // The VFO is place 0; channel n is named by filling n into the channel text.
    auto whereOf = [langIndex](int n) {
        return n == 0 ? txtIn(T::DiffVfo, langIndex)
                      : fillPlaceholders(txtIn(T::DiffChannel, langIndex), {QString::number(n)});
    };

    QList<Difference> channels;
    // The VFO comes first, then numbers 1..kMaxChannels. A number on both sides is compared field
    // by field, and a number on one side only gives a single one-sided entry carrying that side's
    // summary.
    compareChannelRecords(first.vfo, second.vfo, 0, whereOf(0), channels);
    for (int n = 1; n <= kMaxChannels; ++n) {
        const auto ia = a.find(n), ib = b.find(n);
        if (ia != a.end() && ib != b.end()) {
            compareChannelRecords(*ia->second, *ib->second, n, whereOf(n), channels);
        } else if (ia != a.end()) {
            channels << at(n, whereOf(n), Difference::Side::OnlyFirst);
            channels.last().first = channelSummary(*ia->second);
        } else if (ib != b.end()) {
            channels << at(n, whereOf(n), Difference::Side::OnlySecond);
            channels.last().second = channelSummary(*ib->second);
        }
    }

    QList<Difference> settings;
    compareModel(first.model, second.model, langIndex, settings);
    // Memory differences at channel 0 or above (the VFO included) go to the channel list; those
    // below 0 go to the settings.
    for (const MemoryDifference& m : compareMemory(imageOf(first), imageOf(second), langIndex)) {
        // A channel only one side has is one line, not one per value.
        if (m.channel > 0 && (!a.count(m.channel) || !b.count(m.channel))) continue;
        // Copies every field of the memory difference, including its address and its reserved
        // mark.
        Difference d = at(m.channel, m.where);
        d.address = m.address;
        d.field = m.field;
        d.first = m.first;
        d.second = m.second;
        d.reserved = m.reserved;
        (m.channel >= 0 ? channels : settings) << d;
    }
    compareScan(first.scan, second.scan, langIndex, settings);
    // The work channel is stored counting from zero and shown one higher: a stored 0 reads "1".
    addKept(txtIn(T::RadioSetting, langIndex),
            {{T::FmWorkChannel2, QString::number(first.fm.fmWorkChannel2 + 1),
              QString::number(second.fm.fmWorkChannel2 + 1)}},
            settings, langIndex);
    compareReservedBlocks(first, second, settings);

    // The channel's values as the radio holds them, then its data file fields.
    std::stable_sort(channels.begin(), channels.end(),
                     [](const Difference& x, const Difference& y) {
                         // Orders by channel, and within one channel puts entries with a memory
                         // address before those with address -1. Because the sort is stable, each
                         // group keeps the order it was added in.
                         if (x.channel != y.channel) return x.channel < y.channel;
                         return x.address >= 0 && y.address < 0;
                     });
    // The settings keep the order they were added: model, memory, scan, broadcast work channel,
    // reserved blocks.
    return channels + settings;
}

QList<Difference> settingsDifferences(const RadioData& before, const RadioData& after,
                                      int langIndex) {
    QList<Difference> out;
    // Keeps only entries below channel 0, so the VFO and the channels are both left out.
    for (const Difference& d : diffData(before, after, langIndex))
        if (d.channel < 0) out << d;
    return out;
}

} // namespace zelk7m
