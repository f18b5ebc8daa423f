// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "csv_channels.h"
#include "message.h"

#include "model/channel_rows.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace zelk7m {

// Channel rows on the clipboard, in two forms: whole channel records for
// another instance of the program (another file, another radio), and text
// for spreadsheets.
inline constexpr char kChannelRowsMimeType[] = "application/x-zelk7m-channel-rows";

// Every field of every row (an empty row stays an empty row).
QByteArray encodeChannelRows(const QList<ChannelRow>& rows);
// Nothing when the bytes are not rows of this program's form: another
// version, a cut or padded block, more than 128 rows or none.
std::optional<QList<ChannelRow>> decodeChannelRows(QByteArrayView bytes);

// The rows holding a channel as tab-separated lines (LF) under the header
// of the CSV channel list, with the values the CSV export writes (`data`
// gives what every row shares: the frequency step).
QString channelRowsText(const QList<ChannelRow>& rows, const RadioData& data);

// Text pasted at channel `target`: a channel list with the CSV header,
// separated by tabs (a spreadsheet's copy) or commas, read by the CSV
// import's rules, its rows going to target, target + 1, ... in text order.
// A field without a column keeps what the channel it replaces holds.
struct PastedText {
    bool ok = false; // false: no channel list (see error)
    Message error;
    QList<ChannelRow> rows;  // the rows the import took, in text order
    QList<ImportNote> notes; // rows skipped or changed; channels are the paste's
    bool complete() const;   // every row of the text was taken
};
PastedText readChannelRowsText(const QString& text, const RadioData& data,
                               const RadioIdentity& identity, int target);

} // namespace zelk7m
