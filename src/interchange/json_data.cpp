// SPDX-License-Identifier: GPL-3.0-or-later
#include "json_data.h"

#include "record_fields.h"

#include "model/frequency.h"
#include "model/text_codecs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cmath>
#include <optional>

namespace zelk7m {

namespace {

// ---- Texts in a code page ---------------------------------------------------

struct CodePage {
    // Used both as the JSON "textEncoding" value and as the codec name for Qt's encoder and
    // decoder.
    QByteArray name; // "windows-1252" or "GBK"

    static CodePage current() {
        return {AnsiCodec::page() == AnsiCodec::Page::Gbk ? QByteArray("GBK")
                                                          : QByteArray("windows-1252")};
    }
    // Matches case-insensitively but returns the spelling above, so "gbk" gives "GBK". Any other
    // name gives no page.
    static std::optional<CodePage> named(const QString& name) {
        for (const char* known : {"windows-1252", "GBK"})
            if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
                return CodePage{QByteArray(known)};
        return std::nullopt;
    }
    // The text of bytes when it converts back to exactly those bytes.
    std::optional<QString> decode(QByteArrayView bytes) const {
        QStringDecoder decoder(name.constData(), QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(bytes);
        if (decoder.hasError()) return std::nullopt;
        // Bytes that decode without error but would encode to other bytes count as undecodable, so
        // the writer stores them as hex rather than lose them.
        const std::optional<QByteArray> back = encode(text);
        if (!back || *back != bytes) return std::nullopt;
        return text;
    }
    // The bytes of a text when every character exists in the code page.
    std::optional<QByteArray> encode(const QString& text) const {
        // A character the page lacks either sets the error flag or fails to decode back to the
        // same text; both cases give no bytes.
        QStringEncoder encoder(name.constData(), QStringEncoder::Flag::Stateless);
        const QByteArray bytes = encoder.encode(text);
        if (encoder.hasError()) return std::nullopt;
        QStringDecoder decoder(name.constData(), QStringDecoder::Flag::Stateless);
        if (QString(decoder.decode(bytes)) != text) return std::nullopt;
        return bytes;
    }
};

// An empty or all-space text counts as a frequency, as does any text parseNumber accepts.
bool isFrequencyText(QByteArrayView text) {
    const QByteArrayView t = trimmedView(text);
    return t.isEmpty() || parseNumber(t).has_value();
}

// ---- Writing ------------------------------------------------------------------

void appendString(QByteArray& out, const QString& text) {
    out += '"';
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '"' || u == '\\') {
            out += '\\';
            out += char(u);
        } else if (u < 0x20) {
            out += "\\u00";
            out += "0123456789abcdef"[u >> 4];
            out += "0123456789abcdef"[u & 15];
        } else {
            out += QString(c).toUtf8();
        }
    }
    out += '"';
}

// A field visitor that writes "name": value pairs into `out_`. The separator goes before each key
// except the first, so one writer serves a single block or channel.
class FieldWriter {
  public:
    FieldWriter(QByteArray& out, const CodePage& page, const char* separator)
        : out_(out), page_(page), separator_(separator) {}

    // The comma operator writes the key, then the number.
    void operator()(const char* name, qint16 v, FieldKind) { key(name), number(v); }
    void operator()(const char* name, qint32 v, FieldKind) { key(name), number(v); }
    // Four bytes become a JSON array of four decimals, such as [1, 2, 171, 255].
    void operator()(const char* name, const std::array<quint8, 4>& bytes, FieldKind) {
        key(name);
        out_ += '[';
        for (int i = 0; i < 4; ++i)
            out_ += (i ? ", " : "") + QByteArray::number(bytes[i]);
        out_ += ']';
    }
    // Trailing spaces are dropped before decoding. The text is written as a JSON string only when
    // it decodes exactly and, for a frequency field, is blank or a number. Otherwise the field's
    // full bytes are written as {"hex": "..."} in upper case.
    template <int N> void operator()(const char* name, const FixedText<N>& t, FieldKind kind) {
        key(name);
        QByteArrayView raw = t.view();
        while (raw.endsWith(' '))
            raw.chop(1);
        const std::optional<QString> text = page_.decode(raw);
        if (text && (kind != FieldKind::Frequency || isFrequencyText(raw))) {
            appendString(out_, *text);
        } else {
            out_ += "{\"hex\": \"";
            out_ += t.bytes().toHex().toUpper();
            out_ += "\"}";
        }
    }

  private:
    void key(const char* name) {
        out_ += first_ ? "" : separator_;
        first_ = false;
        out_ += '"';
        out_ += name;
        out_ += "\": ";
    }
    void number(qint64 v) { out_ += QByteArray::number(v); }

    // References only: a writer must not outlive the buffer and page it was given.
    QByteArray& out_;
    const CodePage& page_;
    const char* separator_;
    bool first_ = true;
};

void appendChannel(QByteArray& out, const ChannelRecord& ch, const CodePage& page) {
    out += '{';
    visitChannelFields(ch, FieldWriter(out, page, ", "));
    out += '}';
}

// Writes entries from..to-1 one per line, four spaces deep; an empty range gives "[]". Both forms
// end with a comma, since more keys always follow.
void appendChannelList(QByteArray& out, const char* name, const RadioData& data, int from, int to,
                       const CodePage& page) {
    out += "  \"";
    out += name;
    out += "\": [";
    for (int i = from; i < to; ++i) {
        out += i == from ? "\n    " : ",\n    ";
        appendChannel(out, data.channels[i], page);
    }
    out += from < to ? "\n  ],\n" : "],\n";
}

// ---- Reading ------------------------------------------------------------------

struct Failure {
    // Path parts are keys or "[k]" array positions; `args` fill the text's placeholders after the
    // line number and the path.
    QStringList path; // keys and "[index]" elements
    T text;
    QStringList args; // after the line and the path
};

QString pathText(const QStringList& path) {
    QString out;
    // Index parts attach without a dot, so {"channels", "[3]", "name"} gives "channels[3].name".
    for (const QString& part : path) {
        if (!out.isEmpty() && !part.startsWith(QLatin1Char('['))) out += QLatin1Char('.');
        out += part;
    }
    return out;
}

// Fills one block or channel from one JSON object. The first failure is stored in the shared
// optional; after that, every call leaves its field alone. Each visited name is noted so
// rejectUnknownKeys can find the extra ones.
class FieldReader {
  public:
    FieldReader(const QJsonObject& object, QStringList path, const CodePage& page,
                std::optional<Failure>& failure)
        : object_(object), path_(std::move(path)), page_(page), failure_(failure) {}

    void operator()(const char* name, qint16& v, FieldKind) {
        v = qint16(integer(name, -32768, 32767));
    }
    void operator()(const char* name, qint32& v, FieldKind) {
        v = qint32(
            integer(name, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
    }
    void operator()(const char* name, std::array<quint8, 4>& bytes, FieldKind) {
        const QJsonValue value = take(name);
        if (failure_) return;
        const QJsonArray a = value.toArray();
        if (!value.isArray() || a.size() != 4) return fail(name, T::JsonBytes, {});
        for (int i = 0; i < 4; ++i) {
            const double d = a[i].toDouble(-1);
            if (!a[i].isDouble() || d != std::floor(d) || d < 0 || d > 255)
                return fail(name, T::JsonBytes, {});
            bytes[i] = quint8(d);
        }
    }
    // A text is either a hex object or a string. The string must exist in the file's code page,
    // fit in N bytes and, for a frequency field, be blank or a number.
    template <int N> void operator()(const char* name, FixedText<N>& t, FieldKind kind) {
        const QJsonValue value = take(name);
        if (failure_) return;
        if (value.isObject()) return readHex(name, value.toObject(), t);
        if (!value.isString()) return fail(name, T::JsonText, {});
        const std::optional<QByteArray> bytes = page_.encode(value.toString());
        if (!bytes)
            return fail(name, T::JsonNotInCodePage,
                        {value.toString(), QString::fromLatin1(page_.name)});
        if (bytes->size() > N) return fail(name, T::JsonTextLong, {QString::number(N)});
        if (kind == FieldKind::Frequency && !isFrequencyText(*bytes))
            return fail(name, T::JsonFreq, {value.toString()});
        t.assign(*bytes);
    }

    // Fails on the first key the block does not have.
    void rejectUnknownKeys() {
        // Meant to run after every field has been visited, since only `take` fills `seen_`.
        if (failure_) return;
        for (const QString& key : object_.keys())
            if (!seen_.contains(key)) {
                failure_ = Failure{path_ + QStringList{key}, T::JsonUnknownKey, {}};
                return;
            }
    }

  private:
    // The key is marked as seen even after a failure, so a stop in mid-block never turns into a
    // later unknown-key failure.
    QJsonValue take(const char* name) {
        const QString key = QString::fromLatin1(name);
        seen_.insert(key);
        if (failure_) return {};
        if (!object_.contains(key)) {
            failure_ = Failure{path_ + QStringList{key}, T::JsonMissingKey, {}};
            return {};
        }
        return object_.value(key);
    }
    // JSON numbers arrive as doubles: 3.5, or 40000 for a qint16 field, fails and reports the
    // allowed range.
    qint64 integer(const char* name, qint64 low, qint64 high) {
        const QJsonValue value = take(name);
        if (failure_) return 0;
        const double d = value.toDouble();
        if (!value.isDouble() || d != std::floor(d) || d < double(low) || d > double(high)) {
            fail(name, T::JsonNumber, {QString::number(low), QString::number(high)});
            return 0;
        }
        return qint64(d);
    }
    // The object may hold only "hex", with exactly 2N digits. The digit check is needed because
    // QByteArray::fromHex skips characters that are not hex digits. The bytes are copied as they
    // are, without the code page or frequency checks.
    template <int N> void readHex(const char* name, const QJsonObject& o, FixedText<N>& t) {
        const QByteArray hex = o.value(QStringLiteral("hex")).toString().toLatin1();
        const QByteArray bytes = QByteArray::fromHex(hex);
        const bool digitsOnly = std::all_of(hex.begin(), hex.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        });
        if (o.size() != 1 || hex.size() != 2 * N || !digitsOnly || bytes.size() != N)
            return fail(name, T::JsonHex, {QString::number(N)});
        std::copy_n(bytes.constData(), N, t.raw.begin());
    }
    // Keeps the first failure; later ones are dropped.
    void fail(const char* name, T text, QStringList args) {
        if (!failure_)
            failure_ =
                Failure{path_ + QStringList{QString::fromLatin1(name)}, text, std::move(args)};
    }

    const QJsonObject& object_;
    QStringList path_;
    const CodePage& page_;
    std::optional<Failure>& failure_;
    QSet<QString> seen_;
};

// Reads in a fixed order: format, version and encoding; then the VFO and the channels; then each
// settings block as visited; then any top-level key that is not known. The first failure ends the
// read.
class DataReader {
  public:
    DataReader(const QJsonObject& root, std::optional<Failure>& failure)
        : root_(root), failure_(failure) {}

    void read(RadioData& data) {
        checkFormat();
        if (failure_) return;
        readChannels(data);
        // Each settings block must be an object under its own key; its failures are reported under
        // that key.
        visitSettingsBlocks(data, [&](const char* block, auto visitFields) {
            if (failure_) return;
            const QString key = QString::fromLatin1(block);
            const QJsonObject o = object({key});
            if (failure_) return;
            FieldReader reader(o, {key}, page_, failure_);
            visitFields(reader);
            reader.rejectUnknownKeys();
        });
        // pttIdSideTone takes the value read into the fleetSync block's spare field.
        data.fleetSync.pttIdSideTone = data.fleetSync.spare;
        if (failure_) return;
        const QStringList known = topKeys();
        for (const QString& key : root_.keys())
            if (!known.contains(key)) {
                failure_ = Failure{{key}, T::JsonUnknownKey, {}};
                return;
            }
    }

  private:
    // The fixed keys plus the name of every settings block, read from a default RadioData.
    static QStringList topKeys() {
        QStringList keys = {QStringLiteral("format"),       QStringLiteral("version"),
                            QStringLiteral("textEncoding"), QStringLiteral("vfo"),
                            QStringLiteral("channelCount"), QStringLiteral("channels"),
                            QStringLiteral("unusedEntries")};
        RadioData d;
        visitSettingsBlocks(d,
                            [&](const char* block, auto) { keys << QString::fromLatin1(block); });
        return keys;
    }

    void checkFormat() {
        if (root_.value(QStringLiteral("format")).toString() != QLatin1String(kJsonFormatName)) {
            failure_ = Failure{{QStringLiteral("format")}, T::JsonNotData, {}};
            return;
        }
        const QJsonValue version = root_.value(QStringLiteral("version"));
        // toInt(-1) gives -1 for a missing or non-integer version, which never matches.
        if (version.toInt(-1) != kJsonFormatVersion) {
            failure_ = Failure{
                {QStringLiteral("version")}, T::JsonVersion, {version.toVariant().toString()}};
            return;
        }
        const QString encoding = root_.value(QStringLiteral("textEncoding")).toString();
        // The named page replaces the current one for every text read after this point.
        if (const std::optional<CodePage> page = CodePage::named(encoding))
            page_ = *page;
        else
            failure_ = Failure{{QStringLiteral("textEncoding")}, T::JsonEncoding, {encoding}};
    }

    // A value that is not an object sets the failure and yields an empty object, which readChannel
    // then ignores.
    QJsonObject object(const QStringList& path, const QJsonValue& value) {
        if (!value.isObject()) failure_ = Failure{path, T::JsonObject, {}};
        return value.toObject();
    }
    QJsonObject object(const QStringList& path) {
        if (!root_.contains(path.first())) {
            failure_ = Failure{path, T::JsonMissingKey, {}};
            return {};
        }
        return object(path, root_.value(path.first()));
    }

    void readChannel(const QStringList& path, const QJsonObject& o, ChannelRecord& ch) {
        if (failure_) return;
        FieldReader reader(o, path, page_, failure_);
        visitChannelFields(ch, reader);
        reader.rejectUnknownKeys();
    }

    // An optional array that is absent reads as empty. A required one that is absent, or any value
    // that is not an array, sets the failure.
    QJsonArray array(const QString& key, bool required) {
        const QJsonValue value = root_.value(key);
        if (value.isUndefined() && !required) return {};
        if (value.isUndefined())
            failure_ = Failure{{key}, T::JsonMissingKey, {}};
        else if (!value.isArray())
            failure_ = Failure{{key}, T::JsonArray, {}};
        return value.toArray();
    }

    // The VFO comes first; then channelCount must be a whole number in the qint16 range. The
    // "channels" array must hold exactly usedChannels() entries, and together with "unusedEntries"
    // at most kMaxChannels.
    void readChannels(RadioData& data) {
        readChannel({QStringLiteral("vfo")}, object({QStringLiteral("vfo")}), data.vfo);
        const QJsonValue count = root_.value(QStringLiteral("channelCount"));
        if (failure_) return;
        if (count.isUndefined()) {
            failure_ = Failure{{QStringLiteral("channelCount")}, T::JsonMissingKey, {}};
            return;
        }
        if (!count.isDouble() || count.toDouble() != std::floor(count.toDouble()) ||
            count.toDouble() < -32768 || count.toDouble() > 32767) {
            failure_ = Failure{{QStringLiteral("channelCount")},
                               T::JsonNumber,
                               {QStringLiteral("-32768"), QStringLiteral("32767")}};
            return;
        }
        data.channelCount = qint16(count.toInt());
        const QJsonArray used = array(QStringLiteral("channels"), true);
        const QJsonArray unused = array(QStringLiteral("unusedEntries"), false);
        if (failure_) return;
        if (used.size() != data.usedChannels()) {
            failure_ = Failure{{QStringLiteral("channels")},
                               T::JsonChannelCount,
                               {QString::number(data.channelCount), QString::number(used.size())}};
            return;
        }
        if (used.size() + unused.size() > kMaxChannels) {
            failure_ = Failure{{QStringLiteral("unusedEntries")},
                               T::JsonTooManyEntries,
                               {QString::number(used.size() + unused.size())}};
            return;
        }
        int i = 0;
        // Both arrays fill data.channels in one run: used entries first, then the unused ones
        // straight after. A failure is reported with a path such as {"unusedEntries", "[2]"}.
        for (const auto& [key, list] : {std::pair{QStringLiteral("channels"), used},
                                        std::pair{QStringLiteral("unusedEntries"), unused}})
            for (qsizetype k = 0; k < list.size() && !failure_; ++k) {
                const QStringList path = {key, QStringLiteral("[%1]").arg(k)};
                readChannel(path, object(path, list[k]), data.channels[i++]);
            }
        // Slots that neither array filled are reset to default records.
        for (; i < kMaxChannels; ++i)
            data.channels[i] = ChannelRecord{};
    }

    const QJsonObject& root_;
    std::optional<Failure>& failure_;
    CodePage page_ = CodePage::current();
};

// ---- Finding lines -----------------------------------------------------------

class LineFinder {
  public:
    // Walks the raw JSON text along a failure path to find the line where that value starts. It
    // expects text that has already parsed as JSON. Lines count from 1 at each newline.
    explicit LineFinder(QByteArrayView s) : s_(s) {}

    // When the path ends, or the text ends, or the key or index is absent, or the value is neither
    // an object nor an array, it returns the line it has reached. With duplicate keys the first
    // one wins.
    int find(const QStringList& path, qsizetype k) {
        space();
        const int here = line_;
        if (k == path.size() || at_ >= s_.size()) return here;
        if (s_[at_] == '{') {
            ++at_;
            for (;;) {
                space();
                if (at_ >= s_.size() || s_[at_] == '}') return here;
                const QString key = string();
                space();
                // Valid JSON puts a colon here, so it is skipped without a look.
                ++at_; // ':'
                if (key == path[k]) return find(path, k + 1);
                skipValue();
                space();
                if (at_ < s_.size() && s_[at_] == ',') ++at_;
            }
        }
        if (s_[at_] == '[') {
            // An index part "[k]" yields k.
            const int wanted = path[k].mid(1, path[k].size() - 2).toInt();
            ++at_;
            for (int index = 0;; ++index) {
                space();
                if (at_ >= s_.size() || s_[at_] == ']') return here;
                if (index == wanted) return find(path, k + 1);
                skipValue();
                space();
                if (at_ < s_.size() && s_[at_] == ',') ++at_;
            }
        }
        return here;
    }

  private:
    void space() {
        while (at_ < s_.size() &&
               (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r')) {
            if (s_[at_] == '\n') ++line_;
            ++at_;
        }
    }
    // A string at a quote, with its escapes undone.
    QString string() {
        // Moves past the closing quote, stepping over each escape as two bytes. Wrapping the
        // quoted text in brackets lets QJsonDocument undo the escapes, so "a\"b" gives a"b.
        const qsizetype start = at_;
        ++at_;
        while (at_ < s_.size() && s_[at_] != '"')
            at_ += s_[at_] == '\\' ? 2 : 1;
        ++at_;
        const QByteArray quoted =
            "[" + s_.sliced(start, std::min(at_, s_.size()) - start).toByteArray() + "]";
        return QJsonDocument::fromJson(quoted).array().at(0).toString();
    }
    void skipValue() {
        space();
        if (at_ >= s_.size()) return;
        if (s_[at_] == '"') {
            string();
            return;
        }
        // A string is consumed whole, so brackets and commas inside it are ignored. Otherwise the
        // scan stops at a comma or at a closing bracket of the enclosing value, and counts
        // newlines on the way.
        int depth = 0;
        while (at_ < s_.size()) {
            const char c = s_[at_];
            if (c == '"') {
                string();
                continue;
            }
            if (c == '{' || c == '[') ++depth;
            if (c == '}' || c == ']') {
                if (depth == 0) return;
                --depth;
            }
            if (c == ',' && depth == 0) return;
            if (c == '\n') ++line_;
            ++at_;
            // Once a nested object or array closes back to depth 0, the value has ended just past
            // its bracket.
            if (depth == 0 && (c == '}' || c == ']')) return;
        }
    }

    QByteArrayView s_;
    qsizetype at_ = 0;
    int line_ = 1;
};

} // namespace

// Writes the keys in the order importDataJson checks them: format, version, the current code page,
// vfo, channelCount, used channels, unused entries up to kMaxChannels, then each settings block
// with one field per line.
QByteArray exportDataJson(const RadioData& data) {
    const CodePage page = CodePage::current();
    QByteArray out;
    out.reserve(96 * 1024);
    out += "{\n  \"format\": \"";
    out += kJsonFormatName;
    out += "\",\n  \"version\": " + QByteArray::number(kJsonFormatVersion);
    out += ",\n  \"textEncoding\": \"" + page.name + "\",\n";
    out += "  \"vfo\": ";
    appendChannel(out, data.vfo, page);
    out += ",\n  \"channelCount\": " + QByteArray::number(data.channelCount) + ",\n";
    appendChannelList(out, "channels", data, 0, data.usedChannels(), page);
    appendChannelList(out, "unusedEntries", data, data.usedChannels(), kMaxChannels, page);
    bool firstBlock = true;
    visitSettingsBlocks(data, [&](const char* block, auto visitFields) {
        out += firstBlock ? "  \"" : ",\n  \"";
        firstBlock = false;
        out += block;
        out += "\": {\n    ";
        visitFields(FieldWriter(out, page, ",\n    "));
        out += "\n  }";
    });
    out += "\n}\n";
    return out;
}

JsonImport importDataJson(QByteArrayView bytes) {
    JsonImport result;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes.toByteArray(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        const qsizetype offset = std::clamp<qsizetype>(parseError.offset, 0, bytes.size());
        const QByteArrayView before = bytes.first(offset);
        const qsizetype lineStart = before.lastIndexOf('\n') + 1;
        result.error = {T::JsonSyntax,
                        {QString::number(before.count('\n') + 1),
                         QString::number(offset - lineStart + 1), parseError.errorString()}};
        return result;
    }
    if (!doc.isObject()) {
        result.error = {T::JsonNotData, {QStringLiteral("1"), QStringLiteral("format")}};
        return result;
    }
    std::optional<Failure> failure;
    const QJsonObject root = doc.object();
    DataReader(root, failure).read(result.data);
    if (failure) {
        // The line is found from the failure path in the original text and goes first in the
        // arguments, then the path text, then the failure's own arguments.
        const int line = jsonLineOf(bytes, failure->path);
        result.error = {failure->text, QStringList{QString::number(line), pathText(failure->path)} +
                                           failure->args};
        return result;
    }
    // `ok` is set only once every check has passed; every failure returns before this.
    result.ok = true;
    return result;
}

int jsonLineOf(QByteArrayView json, const QStringList& path) {
    return LineFinder(json).find(path, 0);
}

} // namespace zelk7m
