// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv_table.h"

#include "model/text_codecs.h"

#include <QStringDecoder>

namespace zelk7m {

namespace {

int lineOfOffset(QByteArrayView bytes, qsizetype offset) {
    return int(bytes.first(offset).count('\n')) + 1;
}

// A UTF-8 byte-order mark is dropped first. The whole rest is then decoded as strict UTF-8, and
// any decoding error sends the entire buffer to the ANSI codec rather than only the bad bytes.
QString decodeText(QByteArrayView bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    // Spreadsheets on Windows save in the system's code page.
    return AnsiCodec::toUnicode(bytes);
}

// Splits decoded text into records; returns the start line of an unclosed
// quoted field, or 0.
int splitRecords(const QString& text, QChar separator, QList<CsvRecord>& records) {
    // `line` counts physical lines, including those inside quoted fields, so each record's start
    // line matches what an editor shows.
    int line = 1;
    CsvRecord record{1, {}};
    QString field;
    bool quoted = false;    // inside a quoted part
    bool fieldUsed = false; // the record has content beyond one empty field
    auto endField = [&] {
        record.fields << field;
        field.clear();
    };
    auto endRecord = [&] {
        // A line holding only spaces, with no separator and no quote, is dropped as blank. ","
        // keeps two empty fields, and a lone `""` keeps one empty field because opening the quote
        // sets `fieldUsed`.
        if (fieldUsed || !field.trimmed().isEmpty() || !record.fields.isEmpty()) {
            endField();
            records << record;
        }
        // `line` has already been advanced past the break, so the next record starts on the
        // following line.
        record = CsvRecord{line, {}};
        field.clear();
        fieldUsed = false;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        const bool lineBreak = c == QLatin1Char('\n') || c == QLatin1Char('\r');
        // The CRLF pair is folded before the quoted branch, so a CRLF inside quotes also becomes a
        // single "\n" and counts as one line.
        if (lineBreak && c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i; // CRLF counts once
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                    field += QLatin1Char('"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // Every line break inside quotes is stored as "\n", whichever style the file used.
                field += lineBreak ? QChar(QLatin1Char('\n')) : c;
                if (lineBreak) ++line;
            }
            continue;
        }
        if (lineBreak) {
            ++line;
            endRecord();
        } else if (c == separator) {
            endField();
            fieldUsed = true;
        } else if (c == QLatin1Char('"') && field.isEmpty()) {
            quoted = true;
            fieldUsed = true;
        } else {
            field += c;
        }
    }
    // The error names the line where the unclosed record began, not the end of the file.
    if (quoted) return record.line;
    // Flushes a last record that has no trailing line break.
    endRecord();
    return 0;
}

} // namespace

CsvText parseCsvText(QByteArrayView bytes, QChar separator) {
    CsvText result;
    // The NUL scan runs on the raw bytes before any decoding, so binary data is rejected whatever
    // its encoding.
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0) {
        result.errorLine = lineOfOffset(bytes, nul);
        result.error = {T::CsvBinary, {QString::number(result.errorLine)}};
        return result;
    }
    const int openLine = splitRecords(decodeText(bytes), separator, result.records);
    if (openLine > 0) {
        // Partial records are discarded so that a failed parse never hands out part of a file.
        result.records.clear();
        result.errorLine = openLine;
        result.error = {T::CsvOpenQuote, {QString::number(openLine)}};
        return result;
    }
    result.ok = true;
    return result;
}

// Only fields holding a comma, a quote, CR or LF are quoted, with each quote doubled. Leading or
// trailing spaces are written as they are, and the output is UTF-8 without a byte-order mark.
QByteArray csvLine(const QStringList& fields) {
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) line += QLatin1Char(',');
        const QString& f = fields[i];
        const bool quote = f.contains(QLatin1Char(',')) || f.contains(QLatin1Char('"')) ||
                           f.contains(QLatin1Char('\n')) || f.contains(QLatin1Char('\r'));
        if (!quote) {
            line += f;
            continue;
        }
        line += QLatin1Char('"');
        line += QString(f).replace(QLatin1Char('"'), QStringLiteral("\"\""));
        line += QLatin1Char('"');
    }
    line += QStringLiteral("\r\n");
    return line.toUtf8();
}

} // namespace zelk7m
