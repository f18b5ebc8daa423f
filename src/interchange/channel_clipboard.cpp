// SPDX-License-Identifier: GPL-3.0-or-later
#include "channel_clipboard.h"

#include "csv_table.h"

#include "files/data_file.h"

#include <QtEndian>

namespace zelk7m {

namespace {

// "ZK7MROWS", the form's version, the number of rows; then per row a byte
// 1 and the record in the data file's layout, or a byte 0 for an empty row.
constexpr QByteArrayView kRowsMagic("ZK7MROWS");
// decodeChannelRows rejects any other value, so a block from a different version is refused as a
// whole.
constexpr quint16 kRowsVersion = 1;
// The header is 8 magic bytes, a 16-bit version and a 16-bit row count, both little-endian.
constexpr qsizetype kRowsHeaderSize = 8 + 2 + 2;

// A spreadsheet's copy: cells separated by tabs, a cell holding a tab, a
// line break or a quote in double quotes with "" for a quote. Each line
// becomes one CSV line, so the CSV reader counts the same lines.
QByteArray tabbedToCsv(const QString& text) {
    QByteArray csv;
    QStringList fields;
    QString field;
    bool quoted = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // Inside quotes, "" adds one quote and a lone quote only ends quoting. Characters after it
        // still join the same cell, so "ab"c gives abc.
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) {
                continue; // CRLF inside a cell is one line break
            } else {
                // A lone CR inside a cell becomes LF, so cell line breaks reach the CSV side as LF
                // only.
                field += c == QLatin1Char('\r') ? QChar(QLatin1Char('\n')) : c;
            }
        } else if (c == QLatin1Char('"') && field.isEmpty()) {
            quoted = true;
        } else if (c == QLatin1Char('\t')) {
            fields << field;
            field.clear();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
            fields << field;
            csv += csvLine(fields);
            fields.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    if (quoted) field.prepend(QLatin1Char('"')); // an unclosed quote stays for the reader to find
    // Text without a final line break still gives its last row. Text that ends with a break adds
    // nothing more, and empty text gives empty bytes.
    if (!field.isEmpty() || !fields.isEmpty()) {
        fields << field;
        csv += quoted ? fields.join(QLatin1Char(',')).toUtf8() : csvLine(fields);
    }
    return csv;
}

// Only the first line, the header, is checked. "Location\tName\n1,x" counts as tabbed, while a tab
// in a later line alone does not.
bool isTabbed(const QString& text) {
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    return text.left(lineEnd < 0 ? text.size() : lineEnd).contains(QLatin1Char('\t'));
}

// Quoting follows the rule tabbedToCsv reads, so copied text pastes back. For example a"b becomes
// "a""b".
QString tabbedLine(const QStringList& fields) {
    QStringList cells;
    for (const QString& f : fields) {
        const bool quote = f.contains(QLatin1Char('\t')) || f.contains(QLatin1Char('"')) ||
                           f.contains(QLatin1Char('\n')) || f.contains(QLatin1Char('\r'));
        cells << (quote ? QLatin1Char('"') +
                              QString(f).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                              QLatin1Char('"')
                        : f);
    }
    return cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

} // namespace

QByteArray encodeChannelRows(const QList<ChannelRow>& rows) {
    QByteArray out(kRowsMagic.data(), kRowsMagic.size());
    char number[2];
    qToLittleEndian(kRowsVersion, number);
    out.append(number, 2);
    // The count is stored as 16 bits; decodeChannelRows takes only 1 to kMaxChannels rows.
    qToLittleEndian(quint16(rows.size()), number);
    out.append(number, 2);
    for (const ChannelRow& row : rows) {
        out.append(row ? '\1' : '\0');
        if (row) out += serializeChannelRecord(*row);
    }
    return out;
}

std::optional<QList<ChannelRow>> decodeChannelRows(QByteArrayView bytes) {
    if (bytes.size() < kRowsHeaderSize || !bytes.startsWith(kRowsMagic)) return std::nullopt;
    if (qFromLittleEndian<quint16>(bytes.data() + 8) != kRowsVersion) return std::nullopt;
    const int count = qFromLittleEndian<quint16>(bytes.data() + 10);
    if (count < 1 || count > kMaxChannels) return std::nullopt;
    QList<ChannelRow> rows;
    qsizetype at = kRowsHeaderSize;
    for (int i = 0; i < count; ++i) {
        // Each row needs at least its marker byte. A marker other than 0 or 1, or a record
        // deserializeChannelRecord refuses, rejects the whole block.
        if (at >= bytes.size()) return std::nullopt;
        const char present = bytes[at++];
        if (present == '\0') {
            rows << std::nullopt;
            continue;
        }
        ChannelRecord record;
        if (present != '\1' || !deserializeChannelRecord(bytes.sliced(at), record))
            return std::nullopt;
        // Records have a fixed size, so the next marker follows exactly kChannelRecordSize bytes
        // later.
        at += kChannelRecordSize;
        rows << record;
    }
    // Bytes left after the last row mean a padded block and reject it.
    if (at != bytes.size()) return std::nullopt;
    return rows;
}

QString channelRowsText(const QList<ChannelRow>& rows, const RadioData& data) {
    // Present rows are packed at the front of a copy of data, so empty rows vanish and the
    // options, such as the step, come from data. The CSV export sorts by chNo, so lines follow
    // channel numbers, not row order.
    RadioData only = data;
    int count = 0;
    for (const ChannelRow& row : rows)
        if (row) only.channels[count++] = *row;
    only.channelCount = qint16(count);
    // The export is parsed back to get its cells, header record included, then written with tabs
    // instead of commas.
    const CsvText csv = parseCsvText(exportChannelsCsv(only));
    QString text;
    for (const CsvRecord& record : csv.records)
        text += tabbedLine(record.fields);
    return text;
}

bool PastedText::complete() const {
    for (const ImportNote& note : notes)
        if (note.skipped) return false;
    return ok && !rows.isEmpty();
}

PastedText readChannelRowsText(const QString& text, const RadioData& data,
                               const RadioIdentity& identity, int target) {
    PastedText pasted;
    // The import fills channels 1, 2, 3...: these are the channels the rows
    // replace, so a field without a column keeps what that channel holds.
    RadioData base = data;
    int count = 0;
    // The channels from target upward are renumbered from 1. For target 5 with channels 5 and 7,
    // base holds them as 1 and 3. The renumbering import then puts the first pasted row on base
    // channel 1, the old channel 5.
    for (int n = target; n <= kMaxChannels; ++n)
        if (const ChannelRecord* r = data.findChannel(n)) {
            base.channels[count] = *r;
            base.channels[count++].chNo = qint16(n - target + 1);
        }
    base.channelCount = qint16(count);

    const QByteArray bytes = isTabbed(text) ? tabbedToCsv(text) : text.toUtf8();
    // The {true} option renumbers, so rows take channels 1, 2, 3 and so on in text order.
    const CsvImport read = importChannelsCsv(bytes, base, identity, {true});
    if (!read.ok) {
        // Text without the header, or empty text, gets a message listing the expected columns
        // rather than the import's own error.
        pasted.error = read.error.text == T::CsvBadHeader || read.error.text == T::CsvEmpty
                           ? Message{T::PasteNeedsHeader, {csvColumns().join(QStringLiteral(", "))}}
                           : read.error;
        return pasted;
    }
    pasted.ok = true;
    // Renumbered rows fill 1 to imported with no gaps. The nullopt branch only keeps the list
    // length if a number is not found.
    for (int n = 1; n <= read.imported; ++n) {
        const ChannelRecord* r = read.data.findChannel(n);
        pasted.rows << (r ? ChannelRow(*r) : std::nullopt);
    }
    pasted.notes = read.notes;
    // Import numbers are moved back to real channels: with target 5, import channel 1 becomes 5.
    // Skipped rows carry 0 and stay 0.
    for (ImportNote& note : pasted.notes)
        if (note.channel > 0) note.channel += target - 1;
    return pasted;
}

} // namespace zelk7m
