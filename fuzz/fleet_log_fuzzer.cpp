// SPDX-License-Identifier: GPL-3.0-or-later
// The group write log reopened and appended to: whatever a file holds, the
// log either refuses it untouched or appends whole rows after what it had;
// whatever a radio reports, each row reads back as its eight cells and
// none runs as a spreadsheet formula.
//
// Input: [0] bit 0: the file starts with the log's header line; then parts
// separated by 0x1F: the file's content, then the fields of two rows
// (serial, model, band, version, result, detail), UTF-8.
#include "fuzz_support.h"

#include "files/fleet_log.h"
#include "interchange/csv_table.h"

using namespace zelk7m;
using namespace zelk7m::fuzz;

namespace {

constexpr int FieldsPerRow = 6;

// A cell as a spreadsheet reads it back: control characters are U+FFFD, a
// formula start gets an apostrophe, line breaks inside a cell are "\n".
QString readBack(QString value) {
    for (QChar& c : value)
        if ((c.unicode() < 0x20 && c != u'\n' && c != u'\r' && c != u'\t') || c.unicode() == 0x7F)
            c = QChar(0xFFFD);
    if (!value.isEmpty() && QStringLiteral("=+-@\t\r").contains(value.front()))
        value.prepend(u'\'');
    value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    value.replace(u'\r', u'\n');
    return value;
}

FleetLogRow rowOf(const QList<QByteArray>& parts, qsizetype first) {
    QStringList f;
    for (qsizetype i = first; i < first + FieldsPerRow; ++i)
        f << QString::fromUtf8(i < parts.size() ? parts[i] : QByteArray());
    return {QDateTime(QDate(2026, 12, 13), QTime(9, 30, 5), Qt::UTC),
            f[0],
            f[1],
            f[2],
            f[3],
            f[4],
            f[5],
            QByteArray(64, 'a')};
}

void checkLine(const QByteArray& line, const FleetLogRow& row) {
    Expect(line.endsWith("\r\n"), "a row ends with CRLF");
    const CsvText parsed = parseCsvText(line);
    Expect(parsed.ok && parsed.records.size() == 1, "a row is one CSV record");
    const QStringList cells = parsed.records[0].fields;
    Expect(cells.size() == 8, "a row has eight cells");
    const QStringList fields = {row.serial,  row.model,  row.band,
                                row.version, row.result, row.detail};
    for (int i = 0; i < FieldsPerRow; ++i)
        Expect(cells[i + 1] == readBack(fields[i]), "a cell reads back as its field");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size < 1) return 0;
    const QList<QByteArray> parts =
        QByteArray(reinterpret_cast<const char*>(bytes + 1), qsizetype(size - 1)).split('\x1F');
    QByteArray content = parts.value(0);
    if (bytes[0] & 1) content.prepend(QByteArray(kFleetLogHeader) + "\r\n");
    const QString path = WriteScratchFile(QStringLiteral("log.csv"), content);

    const QByteArray header(kFleetLogHeader);
    const bool isLog =
        content.isEmpty() || (content.startsWith(header) &&
                              (content.size() == header.size() || content[header.size()] == '\r' ||
                               content[header.size()] == '\n'));
    FleetLog log;
    const FileResult opened = log.open(path);
    Expect(opened.ok() == isLog, "a log opens, any other file is refused");
    if (!opened.ok()) {
        Expect(ReadScratchFile(path) == content, "a refused file is left as it was");
        return 0;
    }
    QByteArray expected = content.isEmpty() ? header + "\r\n" : content;
    if (!expected.endsWith('\n')) expected += "\r\n";
    Expect(ReadScratchFile(path) == expected, "an opened log keeps what it had");

    const FleetLogRow first = rowOf(parts, 1);
    Expect(log.append(first).ok(), "a row is appended");
    log.close();
    FleetLog reopened;
    Expect(reopened.open(path).ok(), "a log reopens");
    const FleetLogRow second = rowOf(parts, 1 + FieldsPerRow);
    Expect(reopened.append(second).ok(), "a reopened log takes a row");

    const QByteArray firstLine = fleetLogLine(first);
    const QByteArray secondLine = fleetLogLine(second);
    Expect(ReadScratchFile(path) == expected + firstLine + secondLine,
           "rows follow what the log had, whole and in order");
    checkLine(firstLine, first);
    checkLine(secondLine, second);
    return 0;
}
