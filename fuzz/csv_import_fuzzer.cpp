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
        ChannelRecord ch = data.Channels[size_t(i)];
        // An empty name is kept as a new channel holds it or as an empty
        // cell stores it; both read as no name, in the radio and in a list.
        if (TrimAtNul(ch.ChName.view()).trimmed().isEmpty()) ch.ChName.assign("");
        channels << ch;
    }
    std::sort(channels.begin(), channels.end(),
              [](const ChannelRecord& a, const ChannelRecord& b) { return a.ChNo < b.ChNo; });
    return channels;
}

void checkChannels(const CsvImport& imported, const RadioIdentity& identity) {
    Expect(imported.data.usedChannels() == imported.imported, "every imported row is a channel");
    QSet<int> numbers;
    const FreqLimits limits = FreqLimits::of(identity, imported.data.Options.BandExtension);
    for (const ChannelRecord& ch : channelsOf(imported.data)) {
        Expect(ch.ChNo >= 1 && ch.ChNo <= MaxChannels, "a channel number is 1 to 128");
        Expect(!numbers.contains(ch.ChNo), "no channel number is used twice");
        numbers.insert(ch.ChNo);
        const double rx = NumberOrZero(NormalizeFreqText(ch.RxFreq.view()));
        Expect(rx >= limits.BandLowMHz && rx <= limits.upperLimit(),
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
    identity.setBandIndex((bytes[0] >> 1) % BandCount);
    RadioData base;
    FillNewDataDefaults(base, identity);
    CsvImportOptions options;
    options.renumber = bytes[0] & 1;

    BandHoldingMostRows(csv);
    const CsvImport imported = ImportChannelsCsv(csv, base, identity, options);
    if (!imported.ok) {
        Expect(imported.imported == 0, "a refused file imports nothing");
        return 0;
    }
    checkChannels(imported, identity);

    // What was imported goes out and comes back as it is.
    const QByteArray exported = ExportChannelsCsv(imported.data);
    const CsvImport again = ImportChannelsCsv(exported, imported.data, identity, {});
    Expect(again.ok, "an exported list imports");
    Expect(again.notes.isEmpty(), "an exported list imports without a note");
    Expect(channelsOf(again.data) == channelsOf(imported.data),
           "an exported list comes back channel for channel");
    return 0;
}
