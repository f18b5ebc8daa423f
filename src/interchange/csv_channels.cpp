// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv_channels.h"

#include "csv_table.h"

#include "files/csv_cells.h"
#include "model/channel_store.h"
#include "model/frequency.h"
#include "model/text_codecs.h"
#include "model/tone.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <map>
#include <variant>

namespace zelk7m {

// The order matches the Column enum. The last five columns have no enum member and are always
// exported empty.
const QStringList& csvColumns() {
    static const QStringList kColumns = {
        QStringLiteral("Location"),     QStringLiteral("Name"),       QStringLiteral("Frequency"),
        QStringLiteral("Duplex"),       QStringLiteral("Offset"),     QStringLiteral("Tone"),
        QStringLiteral("rToneFreq"),    QStringLiteral("cToneFreq"),  QStringLiteral("DtcsCode"),
        QStringLiteral("DtcsPolarity"), QStringLiteral("RxDtcsCode"), QStringLiteral("CrossMode"),
        QStringLiteral("Mode"),         QStringLiteral("TStep"),      QStringLiteral("Skip"),
        QStringLiteral("Power"),        QStringLiteral("Comment"),    QStringLiteral("URCALL"),
        QStringLiteral("RPT1CALL"),     QStringLiteral("RPT2CALL"),   QStringLiteral("DVCODE")};
    return kColumns;
}

namespace {

enum Column {
    ColLocation,
    ColName,
    ColFrequency,
    ColDuplex,
    ColOffset,
    ColTone,
    ColRToneFreq,
    ColCToneFreq,
    ColDtcsCode,
    ColDtcsPolarity,
    ColRxDtcsCode,
    ColCrossMode,
    ColMode,
    ColTStep,
    ColSkip,
    ColPower,
    // ColumnCount is set explicitly because the named members stop at ColPower. HeaderMap still
    // maps all 21 columns.
    ColumnCount = 21
};

// ---- Tones ------------------------------------------------------------------

enum class ToneKind { None, Ctcss, Dcs };

struct ToneParts {
    ToneKind kind = ToneKind::None;
    QString ctcss;                     // "88.5"
    QString dcs;                       // "023"
    QChar polarity = QLatin1Char('N'); // N normal, R reversed (the radio's "I")
};

// Codes 1 to 50 are CTCSS and 51 up to kToneCount - 1 are DCS; any other code is no tone. For DCS
// text "D023I", the code is "023" and the polarity is R.
ToneParts partsOf(int code) {
    ToneParts p;
    const QString text = toneText(code);
    if (code >= 1 && code <= 50) {
        p.kind = ToneKind::Ctcss;
        p.ctcss = text;
    } else if (code >= 51 && code < kToneCount) {
        p.kind = ToneKind::Dcs;
        p.dcs = text.mid(1, 3);
        p.polarity = text.endsWith(QLatin1Char('I')) ? QLatin1Char('R') : QLatin1Char('N');
    }
    return p;
}

// Columns a channel does not use still get a valid value.
const QString kDefaultCtcss = QStringLiteral("88.5");
const QString kDefaultDcs = QStringLiteral("023");

// Tone, rToneFreq, cToneFreq, DtcsCode, DtcsPolarity, RxDtcsCode, CrossMode.
QStringList toneColumns(int txCode, int rxCode) {
    const ToneParts tx = partsOf(txCode);
    const ToneParts rx = partsOf(rxCode);
    QString mode, r = kDefaultCtcss, c = kDefaultCtcss, dtcs = kDefaultDcs, rxDtcs = kDefaultDcs;
    QString polarity = QStringLiteral("NN"), cross = QStringLiteral("Tone->Tone");
    // With no tone either way, the Tone cell stays empty and the other six cells hold the
    // defaults.
    if (tx.kind == ToneKind::None && rx.kind == ToneKind::None) {
    } else if (tx.kind == ToneKind::Ctcss && rx.kind == ToneKind::None) {
        mode = QStringLiteral("Tone");
        r = tx.ctcss;
    } else if (tx.kind == ToneKind::Ctcss && rx.kind == ToneKind::Ctcss && tx.ctcss == rx.ctcss) {
        // Readers differ in which column a tone squelch takes: give both.
        mode = QStringLiteral("TSQL");
        r = c = tx.ctcss;
    } else if (tx.kind == ToneKind::Dcs && rx.kind == ToneKind::Dcs && tx.dcs == rx.dcs) {
        mode = QStringLiteral("DTCS");
        dtcs = rxDtcs = tx.dcs;
        polarity = QString(tx.polarity) + rx.polarity;
    } else {
        mode = QStringLiteral("Cross");
        auto kindName = [](ToneKind k) {
            return k == ToneKind::Ctcss ? QStringLiteral("Tone")
                   : k == ToneKind::Dcs ? QStringLiteral("DTCS")
                                        : QString();
        };
        cross = kindName(tx.kind) + QStringLiteral("->") + kindName(rx.kind);
        if (tx.kind == ToneKind::Ctcss) r = tx.ctcss;
        if (rx.kind == ToneKind::Ctcss) c = rx.ctcss;
        if (tx.kind == ToneKind::Dcs) dtcs = tx.dcs;
        if (rx.kind == ToneKind::Dcs) rxDtcs = rx.dcs;
        polarity = QString(tx.kind == ToneKind::Dcs ? tx.polarity : QLatin1Char('N')) +
                   (rx.kind == ToneKind::Dcs ? rx.polarity : QLatin1Char('N'));
    }
    return {mode, r, c, dtcs, polarity, rxDtcs, cross};
}

QString text6(QByteArrayView field) {
    return QString::fromLatin1(formatFixed(numberOrZero(trimAtNul(field)), 6));
}

// Indexes 0 to 8 pick a step; any other value writes the first step, "5.00".
QString stepText(int rxStep) {
    static const char* steps[] = {"5.00",  "6.25",  "10.00", "12.50", "15.00",
                                  "20.00", "25.00", "30.00", "50.00"};
    return QString::fromLatin1(rxStep >= 0 && rxStep < 9 ? steps[rxStep] : steps[0]);
}

// A stopped transmitter writes "off" with a zero offset, whatever its duplex. Duplex 1 is "-" and
// 2 is "+". Any other duplex writes no sign and a zero offset.
QStringList exportRow(const ChannelRecord& ch, const RadioData& data) {
    QString duplex, offset = QStringLiteral("0.000000");
    if (ch.chTxStop != 0) {
        duplex = QStringLiteral("off");
    } else if (ch.duplex == 1 || ch.duplex == 2) {
        duplex = ch.duplex == 1 ? QStringLiteral("-") : QStringLiteral("+");
        offset = text6(ch.offsetFreq.view());
    }
    // The name is the row's only free text: a spreadsheet must not run it as
    // a formula. Every other cell is a number or a word of the format ("-"
    // is a duplex) and is written as it is.
    QStringList row = {QString::number(ch.chNo),
                       guardFormulaCell(AnsiCodec::toUnicode(trimAtNul(ch.chName.view()))),
                       text6(ch.rxFreq.view()), duplex, offset};
    row << toneColumns(ch.txTone, ch.rxTone);
    row << (ch.spacing == 0 ? QStringLiteral("NFM") : QStringLiteral("FM"))
        << stepText(data.options.rxStep) << (ch.scanAdd == 0 ? QStringLiteral("S") : QString())
        << (ch.txPower == 0 ? QStringLiteral("1.0W") : QStringLiteral("5.0W"));
    // The five blanks pad the row to the 21 header columns: 5 + 7 + 4 + 5.
    row << QString() << QString() << QString() << QString() << QString();
    return row;
}

// ---- Reading rows -----------------------------------------------------------

// Column positions of a header; -1 for a column it lacks.
struct HeaderMap {
    std::array<int, ColumnCount> at{};
    int size = 0;     // fields a row needs to reach every known column
    int required = 0; // fields a row needs to reach Location and Frequency

    // For each column, the first header cell matching it (trimmed, any case) is taken. For the
    // header "Frequency,Location", Location is at 1 and Frequency at 0, and both size and required
    // are 2.
    explicit HeaderMap(const QStringList& header) {
        at.fill(-1);
        for (int c = 0; c < ColumnCount; ++c)
            for (int i = 0; i < header.size(); ++i)
                if (header[i].trimmed().compare(csvColumns()[c], Qt::CaseInsensitive) == 0) {
                    at[c] = i;
                    size = std::max(size, i + 1);
                    if (c == ColLocation || c == ColFrequency) required = std::max(required, i + 1);
                    break;
                }
    }
    bool has(Column c) const { return at[c] >= 0; }
};

// The rows of a channel list: comma-separated, or semicolon-separated with
// decimal commas as spreadsheets of many European languages save it. The
// header decides: the semicolon is taken only when the header read with
// commas has no Frequency column and read with semicolons has one.
struct ChannelTable {
    CsvText text;
    std::optional<HeaderMap> header; // none when no header names Frequency
    bool decimalComma = false;
};

// When neither reading names Frequency, the comma parse is returned without a header. Parse errors
// and empty text are then reported from the comma reading.
ChannelTable readChannelTable(QByteArrayView bytes) {
    ChannelTable table{parseCsvText(bytes), std::nullopt, false};
    if (!table.text.ok || table.text.records.isEmpty()) return table;
    HeaderMap commas(table.text.records.first().fields);
    if (commas.has(ColFrequency)) {
        table.header = commas;
        return table;
    }
    CsvText semicolons = parseCsvText(bytes, QLatin1Char(';'));
    if (!semicolons.ok || semicolons.records.isEmpty()) return table;
    HeaderMap header(semicolons.records.first().fields);
    if (!header.has(ColFrequency)) return table;
    return {std::move(semicolons), header, true};
}

// Columns that hold numbers; with decimal commas their comma is the point.
bool isNumberColumn(Column c) {
    return c == ColFrequency || c == ColOffset || c == ColRToneFreq || c == ColCToneFreq ||
           c == ColTStep || c == ColPower;
}

// An empty optional field leaves the channel's current value in place: channelOf sets only the
// fields that are present.
struct Row {
    int line = 0;
    QString location; // as written
    int wanted = 0;   // 1..128, or 0 for another Location
    double rx = 0;
    QByteArray offset = formatMHz(0);
    int duplex = 0;
    bool txStop = false;
    int rxTone = 0;
    int txTone = 0;
    std::optional<QString> name;
    std::optional<int> spacing;
    std::optional<int> scanAdd;
    std::optional<int> power;
    QList<Message> changes;
};

// A row that cannot be programmed.
struct Skipped {
    Message reason;
};

// Holds references to the header, record and limits, so a reader must not outlive them.
// importChannelsCsv uses each one only for a single read.
class RowReader {
  public:
    RowReader(const HeaderMap& header, const CsvRecord& record, const FreqLimits& limits,
              bool decimalComma)
        : header_(header), record_(record), limits_(limits), decimalComma_(decimalComma) {}

    // The row, or why it is skipped.
    std::variant<Row, Skipped> read();

  private:
    // The cell of a column, trimmed; `missing` when the header lacks the
    // column. A row that ends before the column has it empty. A cell that an
    // export guarded against spreadsheet formulas loses its apostrophe.
    QString field(Column c, const QString& missing = {}) const {
        const int i = header_.at[c];
        if (i < 0) return missing;
        if (i >= record_.fields.size()) return {};
        QString cell = unguardFormulaCell(record_.fields[i]).trimmed();
        // With decimal commas, "145,500" in Frequency reads as "145.500".
        if (decimalComma_ && isNumberColumn(c)) cell.replace(QLatin1Char(','), QLatin1Char('.'));
        return cell;
    }
    std::optional<Skipped> readFrequencies(Row& row);
    std::optional<Skipped> readTransmit(Row& row, double tx, const QString& written);
    std::optional<Skipped> readTones(Row& row);
    std::optional<Skipped> ctcss(const QString& text, int& code) const;
    std::optional<Skipped> dcs(const QString& text, QChar polarity, int& code) const;
    std::optional<Skipped> readOthers(Row& row);

    const HeaderMap& header_;
    const CsvRecord& record_;
    const FreqLimits& limits_;
    bool decimalComma_;
};

Skipped skip(T text, QStringList args = {}) {
    return Skipped{{text, std::move(args)}};
}

QString mhz(double value) {
    return QString::fromLatin1(formatMHz(value));
}

std::variant<Row, Skipped> RowReader::read() {
    Row row;
    row.line = record_.line;
    // Spreadsheets leave out empty cells at the end of a row: those columns
    // are empty, but a row must reach its Location and Frequency.
    if (record_.fields.size() < header_.required)
        return skip(T::RowShort,
                    {QString::number(record_.fields.size()), QString::number(header_.size)});
    row.location = field(ColLocation);
    bool ok = false;
    const int location = row.location.toInt(&ok);
    // A Location such as "x", "0" or one above kMaxChannels gives 0. placeRows then puts that row
    // on the lowest free channel.
    row.wanted = ok && location >= 1 && location <= kMaxChannels ? location : 0;
    // Frequencies, tones, then the rest: the first step that skips ends the read, so a row with a
    // bad frequency and a bad tone reports the frequency.
    for (auto step : {&RowReader::readFrequencies, &RowReader::readTones, &RowReader::readOthers})
        if (std::optional<Skipped> s = (this->*step)(row)) return *s;
    return row;
}

std::optional<Skipped> RowReader::readFrequencies(Row& row) {
    const QString written = field(ColFrequency);
    const std::optional<double> rx = parseNumber(written);
    if (!rx) return skip(T::RowFreqText, {written});
    // The band limits and the frequency grid of a typed frequency, but a
    // frequency outside the band skips the row rather than moving it.
    const CheckedFreq checked = checkFreq(*rx, limits_);
    if (checked.outOfRange) return skip(T::RowFreqBand, {written, limits_.bandText});
    row.rx = checked.value;
    // The 1e-7 tolerance keeps floating-point noise from reporting a snap that did not change
    // anything.
    if (std::abs(row.rx - *rx) > 1e-7)
        row.changes << Message{T::RowSnapped, {written, mhz(row.rx)}};

    const QString duplex = field(ColDuplex).toLower();
    // Without an Offset column, "+" or "-" reads as a zero offset.
    const QString offsetText = field(ColOffset, QStringLiteral("0"));
    // An empty Duplex is a simplex channel; "off" stops transmitting and ignores the offset.
    if (duplex.isEmpty()) return std::nullopt;
    if (duplex == QLatin1String("off")) {
        row.txStop = true;
        return std::nullopt;
    }
    if (duplex != QLatin1String("+") && duplex != QLatin1String("-") &&
        duplex != QLatin1String("split"))
        return skip(T::RowDuplex, {field(ColDuplex)});
    const std::optional<double> offset = parseNumber(offsetText);
    if (!offset) return skip(T::RowOffsetText, {offsetText});
    // For "split" the Offset cell is the transmit frequency itself, not a difference.
    if (duplex == QLatin1String("split")) return readTransmit(row, *offset, offsetText);
    if (*offset == 0) {
        // Kept as written: the data check points out a repeater without offset.
        row.duplex = duplex == QLatin1String("-") ? 1 : 2;
        return std::nullopt;
    }
    // For example, rx 145.500 with "-" and 0.6 gives tx 144.900, which is then checked against the
    // band.
    const double tx = duplex == QLatin1String("-") ? row.rx - *offset : row.rx + *offset;
    return readTransmit(row, tx, mhz(tx));
}

// Sets duplex and offset for a transmit frequency; one outside the band
// makes a receive-only channel rather than a transmission somewhere else.
std::optional<Skipped> RowReader::readTransmit(Row& row, double tx, const QString& written) {
    // The row is still imported when tx is outside the band, only as receive-only with a note.
    const CheckedFreq checked = checkFreq(tx, limits_);
    if (checked.outOfRange) {
        row.txStop = true;
        row.changes << Message{T::RowTxOutside, {written, limits_.bandText}};
        return std::nullopt;
    }
    if (std::abs(checked.value - tx) > 1e-7)
        row.changes << Message{T::RowTxSnapped, {written, mhz(checked.value)}};
    // shiftBetween turns the receive and snapped transmit frequencies into the stored duplex and
    // offset. The same path serves "split".
    const TransmitShift shift = shiftBetween(row.rx, checked.value);
    row.duplex = shift.duplex;
    row.offset = shift.offset;
    return std::nullopt;
}

std::optional<Skipped> RowReader::ctcss(const QString& text, int& code) const {
    // The table of CTCSS frequencies is built once from the tone texts; index 0 is unused.
    static const std::array<double, 51> kHertz = [] {
        std::array<double, 51> h{};
        for (int c = 1; c <= 50; ++c)
            h[c] = numberOrZero(toneText(c).toLatin1());
        return h;
    }();
    if (const std::optional<double> hz = parseNumber(text))
        for (int c = 1; c <= 50; ++c)
            if (std::abs(kHertz[c] - *hz) < 0.05) {
                code = c;
                return std::nullopt;
            }
    return skip(T::RowCtcss, {text});
}

std::optional<Skipped> RowReader::dcs(const QString& text, QChar polarity, int& code) const {
    bool ok = false;
    const int number = text.toInt(&ok);
    // The polarity is checked before the number, so a bad polarity is reported even with a valid
    // code.
    if (polarity != QLatin1Char('N') && polarity != QLatin1Char('R'))
        return skip(T::RowPolarity, {field(ColDtcsPolarity)});
    // The number is padded to three digits and looked up as a normal code: "23" becomes "D023N".
    // Negative or unknown codes skip the row.
    const int normal = ok && number >= 0
                           ? toneCodeOf(QStringLiteral("D%1N").arg(number, 3, 10, QLatin1Char('0')))
                           : -1;
    if (normal < 0) return skip(T::RowDcs, {text});
    // The reversed code sits 116 places after the normal code.
    code = polarity == QLatin1Char('R') ? normal + 116 : normal;
    return std::nullopt;
}

std::optional<Skipped> RowReader::readTones(Row& row) {
    const QString mode = field(ColTone);
    const QString polarity = field(ColDtcsPolarity, QStringLiteral("NN")).toUpper();
    // A polarity cell that is not two letters gives '?', which dcs rejects only when a DCS tone is
    // actually read.
    const QChar txPolarity = polarity.size() == 2 ? polarity[0] : QLatin1Char('?');
    const QChar rxPolarity = polarity.size() == 2 ? polarity[1] : QLatin1Char('?');
    // Files without RxDtcsCode keep the receive code in DtcsCode.
    const QString rxDcs = header_.has(ColRxDtcsCode) ? field(ColRxDtcsCode) : field(ColDtcsCode);
    std::optional<Skipped> s;
    // An empty Tone cell leaves both tones at 0, whatever the other tone columns hold.
    if (mode.isEmpty()) return std::nullopt;
    if (mode.compare(QLatin1String("Tone"), Qt::CaseInsensitive) == 0)
        return ctcss(field(ColRToneFreq), row.txTone);
    if (mode.compare(QLatin1String("TSQL"), Qt::CaseInsensitive) == 0) {
        // The tone squelch's tone is cToneFreq, as the format's own program
        // takes it; another tone in rToneFreq is named, not used.
        if ((s = ctcss(field(ColCToneFreq), row.rxTone))) return s;
        row.txTone = row.rxTone;
        const QString r = field(ColRToneFreq);
        int rCode = 0;
        if (!r.isEmpty() && (ctcss(r, rCode) || rCode != row.rxTone))
            row.changes << Message{T::RowToneDiffers,
                                   {r, field(ColCToneFreq), toneText(row.rxTone)}};
        return std::nullopt;
    }
    if (mode.compare(QLatin1String("DTCS"), Qt::CaseInsensitive) == 0) {
        // DTCS uses the one DtcsCode both ways, each direction with its own polarity letter.
        // RxDtcsCode is read only for Cross.
        if ((s = dcs(field(ColDtcsCode), txPolarity, row.txTone))) return s;
        return dcs(field(ColDtcsCode), rxPolarity, row.rxTone);
    }
    if (mode.compare(QLatin1String("Cross"), Qt::CaseInsensitive) != 0)
        return skip(T::RowToneMode, {mode});
    const QString cross = field(ColCrossMode, QStringLiteral("Tone->Tone"));
    const qsizetype arrow = cross.indexOf(QLatin1String("->"));
    const QString tx = arrow < 0 ? QString() : cross.left(arrow).trimmed().toUpper();
    const QString rx = arrow < 0 ? QString() : cross.mid(arrow + 2).trimmed().toUpper();
    auto known = [](const QString& k) {
        return k.isEmpty() || k == QLatin1String("TONE") || k == QLatin1String("DTCS");
    };
    // An empty side is allowed, so "->Tone" gives only a receive tone, while "->" alone or
    // "AM->Tone" skips the row.
    if (arrow < 0 || !known(tx) || !known(rx) || (tx.isEmpty() && rx.isEmpty()))
        return skip(T::RowCrossMode, {cross});
    if (tx == QLatin1String("TONE") && (s = ctcss(field(ColRToneFreq), row.txTone))) return s;
    if (tx == QLatin1String("DTCS") && (s = dcs(field(ColDtcsCode), txPolarity, row.txTone)))
        return s;
    if (rx == QLatin1String("TONE") && (s = ctcss(field(ColCToneFreq), row.rxTone))) return s;
    if (rx == QLatin1String("DTCS") && (s = dcs(rxDcs, rxPolarity, row.rxTone))) return s;
    return std::nullopt;
}

// "HIGH" or "H" gives 1 and "LOW" or "L" gives 0. Otherwise a number, with an optional trailing W,
// is compared to the threshold, so "5.0W" is read as 5.0. A negative value or text gives nothing.
std::optional<int> powerLevel(const QString& text) {
    const QString t = text.toUpper();
    if (t == QLatin1String("HIGH") || t == QLatin1String("H")) return 1;
    if (t == QLatin1String("LOW") || t == QLatin1String("L")) return 0;
    const std::optional<double> watts =
        parseNumber(t.endsWith(QLatin1Char('W')) ? t.chopped(1) : t);
    if (!watts || *watts < 0) return std::nullopt;
    return *watts < kCsvPowerThresholdWatts ? 0 : 1;
}

std::optional<Skipped> RowReader::readOthers(Row& row) {
    // An empty Mode cell counts as FM; a mode other than FM or NFM skips the row.
    if (header_.has(ColMode)) {
        const QString mode = field(ColMode).toUpper();
        if (mode == QLatin1String("FM") || mode.isEmpty())
            row.spacing = 1;
        else if (mode == QLatin1String("NFM"))
            row.spacing = 0;
        else
            return skip(T::RowMode, {field(ColMode)});
    }
    if (header_.has(ColName)) {
        const QString written = field(ColName);
        // A name the radio cannot store is shortened or stripped, and the stored name is noted.
        row.name = radioChannelName(written);
        if (*row.name != written) row.changes << Message{T::RowName, {written, *row.name}};
    }
    if (header_.has(ColSkip))
        row.scanAdd = field(ColSkip).compare(QLatin1String("S"), Qt::CaseInsensitive) == 0 ? 0 : 1;
    if (header_.has(ColPower) && !field(ColPower).isEmpty()) {
        row.power = powerLevel(field(ColPower));
        // Unreadable power text sets high power and is noted rather than skipping the row. An
        // empty cell keeps the channel's power.
        if (!row.power) {
            row.power = 1;
            row.changes << Message{T::RowPower, {field(ColPower)}};
        }
    }
    return std::nullopt;
}

// ---- Building the channel list ---------------------------------------------

// The row's values go in as the channel editors store them; the tones are
// the file's pair as it stands (neither follows the other).
ChannelRecord channelOf(const Row& row, int number, const RadioData& base) {
    using F = ChannelField;
    const QByteArray rxText = formatMHz(row.rx);
    const ChannelRecord* old = base.findChannel(number);
    // Starting from the channel already at that number keeps every field the file has no column
    // for.
    ChannelRecord ch = old ? *old : newChannelRecord(rxText, number, base.dtmf.decodeType);
    ch.chNo = qint16(number);
    ch.chUsed = 1;
    const auto set = [&ch](F field, int value) {
        setChannelField(ch, field, QString::number(value));
    };
    setChannelField(ch, F::RxFrequency, QString::fromLatin1(rxText),
                    QString::fromLatin1(row.offset), row.duplex);
    set(F::TxStop, row.txStop ? 1 : 0);
    ch.rxTone = qint16(row.rxTone);
    ch.txTone = qint16(row.txTone);
    holdBusyLockoutToTone(ch);
    if (row.name) setChannelField(ch, F::Name, *row.name);
    if (row.spacing) set(F::Spacing, *row.spacing);
    if (row.scanAdd) set(F::ScanAdd, *row.scanAdd);
    if (row.power) set(F::TxPower, *row.power);
    return ch;
}

// Channel numbers for the rows, 0 for a row that finds none (with its note).
std::vector<int> placeRows(const QList<Row>& rows, bool renumber, QList<ImportNote>& notes) {
    // The first pass claims the wanted numbers in file order, and a later row wanting a taken
    // number is skipped. The second pass gives the lowest free numbers to rows without one, or to
    // all rows when renumbering. Rows wanting 3, 3 and "x" get 3, skipped and 1.
    std::vector<int> numbers(rows.size(), 0);
    std::map<int, int> takenBy; // channel -> line
    auto noRoom = [&](const Row& row) {
        notes << ImportNote{row.line, 0, true, {T::RowNoRoom, {}}};
    };
    auto lowestFree = [&] {
        for (int n = 1; n <= kMaxChannels; ++n)
            if (!takenBy.count(n)) return n;
        return 0;
    };
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        if (renumber || row.wanted == 0) continue;
        if (const auto it = takenBy.find(row.wanted); it != takenBy.end()) {
            notes << ImportNote{
                row.line,
                0,
                true,
                {T::RowDuplicate, {QString::number(row.wanted), QString::number(it->second)}}};
            continue;
        }
        takenBy[row.wanted] = row.line;
        numbers[i] = row.wanted;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        if (!renumber && row.wanted != 0) continue;
        const int n = lowestFree();
        if (n == 0) {
            noRoom(row);
            continue;
        }
        takenBy[n] = row.line;
        numbers[i] = n;
        // When renumbering, every row is placed by order, so no "placed" note is written.
        if (!renumber)
            notes << ImportNote{
                row.line, n, false, {T::RowPlaced, {row.location, QString::number(n)}}};
    }
    return numbers;
}

struct Header {
    const CsvRecord* record = nullptr;
    std::optional<HeaderMap> map;
};

} // namespace

QString radioChannelName(const QString& name) {
    QString out;
    // NFKD splits "é" into "e" and a combining mark, and the mark is dropped as non-ASCII. Spaces
    // and punctuation go too, so "Café 1" becomes "CAFE1", cut at six characters.
    for (QChar c : name.normalized(QString::NormalizationForm_KD)) {
        if (c.unicode() > 0x7F) continue; // accents and other scripts
        const QChar u = c.toUpper();
        if ((u >= QLatin1Char('A') && u <= QLatin1Char('Z')) ||
            (u >= QLatin1Char('0') && u <= QLatin1Char('9')))
            out += u;
        if (out.size() == 6) break;
    }
    return out;
}

QByteArray exportChannelsCsv(const RadioData& data) {
    std::vector<const ChannelRecord*> channels;
    // Only the first usedChannels slots are exported, sorted by number; the header line comes
    // first.
    for (int i = 0; i < data.usedChannels(); ++i)
        channels.push_back(&data.channels[i]);
    std::stable_sort(
        channels.begin(), channels.end(),
        [](const ChannelRecord* a, const ChannelRecord* b) { return a->chNo < b->chNo; });
    QByteArray out = csvLine(csvColumns());
    out.reserve(160 * qsizetype(channels.size() + 1));
    for (const ChannelRecord* ch : channels)
        out += csvLine(exportRow(*ch, data));
    return out;
}

QString ImportNote::render(int langIndex) const {
    Message shown = reason;
    // Control characters in the arguments are made visible before they are placed in the sentence.
    for (QString& arg : shown.args)
        arg = showControlCharacters(arg);
    const QString why = shown.render(langIndex);
    if (skipped)
        return fillPlaceholders(txtIn(T::NoteSkipped, langIndex), {QString::number(line), why});
    return fillPlaceholders(txtIn(T::NoteChanged, langIndex),
                            {QString::number(line), QString::number(channel), why});
}

CsvImport importChannelsCsv(QByteArrayView bytes, const RadioData& base,
                            const RadioIdentity& identity, const CsvImportOptions& options) {
    CsvImport result;
    result.data = base;
    // An unreadable or empty text, or one with no header naming Frequency, is an error with
    // nothing imported. After that, ok is true even if every row is skipped.
    const ChannelTable table = readChannelTable(bytes);
    const CsvText& text = table.text;
    if (!text.ok) {
        result.error = text.error;
        return result;
    }
    if (text.records.isEmpty()) {
        result.error = {T::CsvEmpty, {}};
        return result;
    }
    if (!table.header) {
        result.error = {T::CsvBadHeader, {QString::number(text.records.first().line)}};
        return result;
    }
    const HeaderMap& header = *table.header;
    result.ok = true;

    const FreqLimits limits = FreqLimits::of(identity, base.options.bandExtension);
    QList<Row> rows;
    // Record 0 is the header, so rows start at record 1.
    for (qsizetype i = 1; i < text.records.size(); ++i) {
        const CsvRecord& record = text.records[i];
        std::variant<Row, Skipped> read =
            RowReader(header, record, limits, table.decimalComma).read();
        if (auto* s = std::get_if<Skipped>(&read))
            result.notes << ImportNote{record.line, 0, true, s->reason};
        else
            rows << std::get<Row>(std::move(read));
    }

    // Without a Location column the rows simply fill the channels in order.
    const bool renumber = options.renumber || !header.has(ColLocation);
    const std::vector<int> numbers = placeRows(rows, renumber, result.notes);
    std::vector<ChannelRecord> channels;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (numbers[i] == 0) continue;
        channels.push_back(channelOf(rows[i], numbers[i], base));
        for (const Message& change : rows[i].changes)
            result.notes << ImportNote{rows[i].line, numbers[i], false, change};
    }
    // Channels go to the front of base's array in number order, and the count is set to the
    // imported number. Base channels no row replaced are no longer counted.
    std::sort(channels.begin(), channels.end(),
              [](const ChannelRecord& a, const ChannelRecord& b) { return a.chNo < b.chNo; });
    std::copy(channels.begin(), channels.end(), result.data.channels.begin());
    result.data.channelCount = qint16(channels.size());
    result.imported = int(channels.size());
    afterChannelListChange(result.data);
    // Notes are sorted by line so the user reads them in file order. The stable sort keeps one
    // line's notes in the order they were added.
    std::stable_sort(result.notes.begin(), result.notes.end(),
                     [](const ImportNote& a, const ImportNote& b) { return a.line < b.line; });
    return result;
}

std::optional<int> bandHoldingMostRows(QByteArrayView bytes) {
    const ChannelTable table = readChannelTable(bytes);
    if (!table.header) return std::nullopt;
    const CsvText& text = table.text;
    const int column = table.header->at[ColFrequency];
    std::array<int, kBandCount> counts{};
    for (qsizetype i = 1; i < text.records.size(); ++i) {
        const QStringList& fields = text.records[i].fields;
        if (column >= fields.size()) continue;
        QString cell = fields[column].trimmed();
        if (table.decimalComma) cell.replace(QLatin1Char(','), QLatin1Char('.'));
        const std::optional<double> f = parseNumber(cell);
        if (!f) continue;
        // Each band's low and high limits are inclusive, so a frequency inside several bands
        // counts for each of them.
        for (int band = 0; band < kBandCount; ++band) {
            RadioIdentity id;
            id.setBandIndex(band);
            if (*f >= id.bandLowMHz && *f <= id.bandHighMHz) ++counts[band];
        }
    }
    // Only bands 0 to 3 compete. Band 3 wins ties, and among 0 to 2 the lower index wins a tie.
    // When no row falls in any band, there is no result.
    int best = 3;
    for (int band : {0, 1, 2})
        if (counts[band] > counts[best]) best = band;
    if (counts[best] == 0) return std::nullopt;
    return best;
}

} // namespace zelk7m
