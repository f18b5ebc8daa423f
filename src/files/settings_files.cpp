// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_files.h"

#include "data_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>

#include <optional>

namespace zelk7m {

namespace {

// "mysetup.ini" is a profile file: "[section]" lines, "key=value" lines,
// ";" comments. Section and key names are compared without case, names and
// values without surrounding blanks, as the radio's Windows software reads
// them. Writing changes the value of a key in place and leaves every other
// byte as it was.
const QByteArray kSetupSection = QByteArrayLiteral("language");

struct ProfileLine {
    QByteArray text;
    QByteArray end; // "\r\n", "\n", or nothing on a last line without one
};

QList<ProfileLine> splitLines(const QByteArray& bytes) {
    QList<ProfileLine> lines;
    qsizetype at = 0;
    while (at < bytes.size()) {
        qsizetype nl = bytes.indexOf('\n', at);
        if (nl < 0) {
            lines.append({bytes.sliced(at), {}});
            break;
        }
        const qsizetype textEnd = nl > at && bytes[nl - 1] == '\r' ? nl - 1 : nl;
        lines.append({bytes.sliced(at, textEnd - at), bytes.sliced(textEnd, nl + 1 - textEnd)});
        at = nl + 1;
    }
    return lines;
}

bool sameName(QByteArrayView a, QByteArrayView b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The name of a "[name]" line.
std::optional<QByteArrayView> sectionName(QByteArrayView line) {
    line = line.trimmed();
    if (!line.startsWith('[')) return std::nullopt;
    const qsizetype close = line.indexOf(']');
    return close < 0 ? line.sliced(1) : line.sliced(1, close - 1);
}

// Where the value of a "key=value" line named `key` starts, or -1.
qsizetype valueStart(QByteArrayView line, QByteArrayView key) {
    if (line.trimmed().startsWith(';')) return -1;
    const qsizetype eq = line.indexOf('=');
    if (eq < 0 || !sameName(line.first(eq), key)) return -1;
    qsizetype at = eq + 1;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
        ++at;
    return at;
}

// The lines of the first section named `section`: [first, last).
std::pair<qsizetype, qsizetype> sectionLines(const QList<ProfileLine>& lines,
                                             QByteArrayView section) {
    qsizetype first = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<QByteArrayView> name = sectionName(lines[i].text);
        if (!name) continue;
        if (first >= 0) return {first, i};
        if (sameName(*name, section)) first = i + 1;
    }
    return {first, first < 0 ? -1 : lines.size()};
}

std::optional<QByteArray> profileValue(const QByteArray& bytes, QByteArrayView section,
                                       QByteArrayView key) {
    const QList<ProfileLine> lines = splitLines(bytes);
    const auto [first, last] = sectionLines(lines, section);
    for (qsizetype i = first; i >= 0 && i < last; ++i) {
        const qsizetype at = valueStart(lines[i].text, key);
        if (at < 0) continue;
        QByteArray value = lines[i].text.sliced(at).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.sliced(1, value.size() - 2);
        return value;
    }
    return std::nullopt;
}

QByteArray readProfileBytes(const QString& path, bool* readable = nullptr) {
    QByteArray bytes;
    qint64 size = 0;
    const bool ok = readFileBytes(path, 1 << 20, bytes, size).ok();
    if (readable) *readable = ok;
    return bytes;
}

// Sets the keys of one section in place: a key that is there gets its new
// value on its own line, a missing key is added at the end of its section,
// a missing section at the end of the file.
QByteArray withProfileValues(const QByteArray& bytes, QByteArrayView section,
                             const QList<std::pair<QByteArray, QByteArray>>& values) {
    QList<ProfileLine> lines = splitLines(bytes);
    const QByteArray newline = lines.isEmpty() || lines.first().end.isEmpty()
                                   ? QByteArrayLiteral("\r\n")
                                   : lines.first().end;
    auto [first, last] = sectionLines(lines, section);
    if (first < 0) {
        if (!lines.isEmpty() && lines.last().end.isEmpty()) lines.last().end = newline;
        lines.append({'[' + section.toByteArray() + ']', newline});
        first = last = lines.size();
    }
    for (const auto& [key, value] : values) {
        bool found = false;
        for (qsizetype i = first; i < last && !found; ++i) {
            const qsizetype at = valueStart(lines[i].text, key);
            if (at < 0) continue;
            lines[i].text = lines[i].text.first(at) + value;
            found = true;
        }
        if (found) continue;
        qsizetype end = last; // after the section's last line that is not blank
        while (end > first && lines[end - 1].text.trimmed().isEmpty())
            --end;
        if (end > 0 && lines[end - 1].end.isEmpty()) lines[end - 1].end = newline;
        lines.insert(end, {key + '=' + value, newline});
        ++last;
    }
    QByteArray out;
    for (const ProfileLine& line : lines)
        out += line.text + line.end;
    return out;
}

bool writeSetupValues(const QString& path, const QList<std::pair<QByteArray, QByteArray>>& values) {
    bool readable = false;
    const QByteArray bytes = readProfileBytes(path, &readable);
    // A file that is there but cannot be read is not replaced by a new one.
    if (!readable && QFileInfo::exists(path)) return false;
    return writeFileAtomically(path, withProfileValues(bytes, kSetupSection, values)).ok();
}

int readInt(const QByteArray& ini, const char* key, int fallback, QStringList* problems) {
    const std::optional<QByteArray> value = profileValue(ini, kSetupSection, key);
    bool ok = false;
    const int n = value ? value->toInt(&ok) : 0;
    if (!ok) {
        if (problems)
            problems->append(value ? QStringLiteral("\"%1\" is not a number: %2")
                                         .arg(QLatin1String(key), QString::fromLocal8Bit(*value))
                                   : QStringLiteral("\"%1\" is missing").arg(QLatin1String(key)));
        return fallback;
    }
    return n;
}

} // namespace

QString portSettingText(const QString& port) {
    static const QRegularExpression kCom(QStringLiteral("^COM(\\d+)$"));
    const QRegularExpressionMatch m = kCom.match(port);
    return m.hasMatch() ? QString::number(m.captured(1).left(3).toInt()) : port;
}

QString portFromSetting(const QString& value) {
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    if (ok) return n > 0 ? QStringLiteral("COM%1").arg(n) : QString();
    return value.trimmed();
}

SetupIni readSetupIni(const QString& path, QStringList* problems) {
    SetupIni setup;
    const QByteArray ini = readProfileBytes(path);
    setup.isFirstRun = readInt(ini, "IsFirstRun", 0, problems) != 0;
    if (const std::optional<QByteArray> port = profileValue(ini, kSetupSection, "comPort"))
        setup.comPort = portFromSetting(QString::fromLocal8Bit(*port));
    else if (problems)
        problems->append(QStringLiteral("\"comPort\" is missing"));
    setup.handshaking = readInt(ini, "Handshaking", 0, problems);
    setup.stopBits = readInt(ini, "StopBit", 1, problems);
    return setup;
}

bool writeSetupKey(const QString& path, const QString& key, const QString& value) {
    return writeSetupValues(path, {{key.toLatin1(), value.toLocal8Bit()}});
}

bool writePortSettings(const QString& path, const QString& port, int handshaking, int stopBits) {
    return writeSetupValues(path, {{"comPort", portSettingText(port).toLocal8Bit()},
                                   {"Handshaking", QByteArray::number(handshaking)},
                                   {"StopBit", QByteArray::number(stopBits)}});
}

FeatureFlagArray readFeatureFlags(const QString& path) {
    FeatureFlagArray flags{};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return flags;
    const QByteArray bytes = file.read(12);
    if (bytes.size() < 12) return flags;
    for (int i = 0; i < 6; ++i)
        flags[i] = qFromLittleEndian<qint16>(bytes.constData() + 2 * i);
    return flags;
}

bool writeFeatureFlags(const QString& path, const FeatureFlagArray& flags) {
    QByteArray bytes(12, '\0');
    for (int i = 0; i < 6; ++i)
        qToLittleEndian(flags[i], bytes.data() + 2 * i);
    return writeFileAtomically(path, bytes).ok();
}

std::array<qint16, 5> loadHabits(const QString& path) {
    std::array<qint16, 5> flags{};
    QFile file(path);
    // Read only: a read-only file is read all the same. A missing file is
    // left behind empty, as the radio's software leaves it.
    if (!file.open(QIODevice::ReadOnly)) {
        if (!file.exists()) writeFileAtomically(path, {});
        return flags;
    }
    const QByteArray bytes = file.read(10);
    for (int i = 0; i < 5 && 2 * i + 1 < bytes.size(); ++i)
        flags[i] = qFromLittleEndian<qint16>(bytes.constData() + 2 * i);
    return flags;
}

QByteArray defaultBatchFunctions() {
    return QByteArray::fromHex("010101010101000101010000000001000101010000");
}

QByteArray loadBatchFunctions(const QString& path) {
    QFile file(path);
    if (file.exists()) {
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.read(21);
            if (bytes.size() == 21) return bytes;
        }
        return defaultBatchFunctions();
    }
    writeFileAtomically(path, defaultBatchFunctions());
    return defaultBatchFunctions();
}

bool writeBatchFunctions(const QString& path, const QByteArray& functions) {
    return writeFileAtomically(path, functions.left(21).leftJustified(21, '\0')).ok();
}

bool decTableReadable(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(107).size() == 107;
}

} // namespace zelk7m
