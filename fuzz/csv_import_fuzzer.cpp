// SPDX-License-Identifier: GPL-3.0-or-later
// CSV channel list import on arbitrary text: whatever a spreadsheet or a
// repeater directory hands over, the import ends with a channel list the
// radio can take, and that list goes out as CSV and comes back unchanged.
//
// Input: [0] bit 0 renumber, bits 1-2 the band; the rest is the CSV file.
#include "fuzz_support.h"

#include "interchange/csv_channels.h"
#include "model/frequency.h"
#include "model/radio_data.h"
#include "model/text_codecs.h"

#include <QSet>

using namespace zelk7m;
using namespace zelk7m::fuzz;

namespace {

// The channels in use, in channel order: what an import decides.
QList<ChannelRecord> channelsOf(const RadioData& data) {
    QList<ChannelRecord> channels;
    for (int i = 0; i < data.usedChannels(); ++i) {
        ChannelRecord ch = data.channels[size_t(i)];
        // An empty name is kept as a new channel holds it or as an empty
        // cell stores it; both read as no name, in the radio and in a list.
        if (trimAtNul(ch.chName.view()).trimmed().isEmpty()) ch.chName.assign("");
        channels << ch;
    }
    std::sort(channels.begin(), channels.end(),
              [](const ChannelRecord& a, const ChannelRecord& b) { return a.chNo < b.chNo; });
    return channels;
}

void checkChannels(const CsvImport& imported, const RadioIdentity& identity) {
    Expect(imported.data.usedChannels() == imported.imported, "every imported row is a channel");
    QSet<int> numbers;
    const FreqLimits limits = FreqLimits::of(identity, imported.data.options.bandExtension);
    for (const ChannelRecord& ch : channelsOf(imported.data)) {
        Expect(ch.chNo >= 1 && ch.chNo <= kMaxChannels, "a channel number is 1 to 128");
        Expect(!numbers.contains(ch.chNo), "no channel number is used twice");
        numbers.insert(ch.chNo);
        const double rx = numberOrZero(normalizeFreqText(ch.rxFreq.view()));
        Expect(rx >= limits.bandLowMHz && rx <= limits.upperLimit(),
               "an imported receive frequency lies in the band");
    }
    int lastLine = 0;
    for (const ImportNote& note : imported.notes) {
        Expect(note.line >= lastLine, "notes come in line order");
        Expect(note.skipped == (note.channel == 0), "a skipped row has no channel");
        lastLine = note.line;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size < 1) return 0;
    const QByteArrayView csv(bytes + 1, qsizetype(size - 1));
    RadioIdentity identity;
    identity.setBandIndex((bytes[0] >> 1) % kBandCount);
    RadioData base;
    fillNewDataDefaults(base, identity);
    CsvImportOptions options;
    options.renumber = bytes[0] & 1;

    bandHoldingMostRows(csv);
    const CsvImport imported = importChannelsCsv(csv, base, identity, options);
    if (!imported.ok) {
        Expect(imported.imported == 0, "a refused file imports nothing");
        return 0;
    }
    checkChannels(imported, identity);

    // What was imported goes out and comes back as it is.
    const QByteArray exported = exportChannelsCsv(imported.data);
    const CsvImport again = importChannelsCsv(exported, imported.data, identity, {});
    Expect(again.ok, "an exported list imports");
    Expect(again.notes.isEmpty(), "an exported list imports without a note");
    Expect(channelsOf(again.data) == channelsOf(imported.data),
           "an exported list comes back channel for channel");
    return 0;
}
