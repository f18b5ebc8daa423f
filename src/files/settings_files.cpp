#include "settings_files.h"

#include "data_file.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QtEndian>

namespace zelk7m {

namespace {
const QString Section = QStringLiteral("language/");

int readInt(const QSettings& ini, const QString& key, int fallback, QStringList* problems) {
    const QVariant v = ini.value(Section + key);
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    if (!ok) {
        if (problems)
            problems->append(
                v.isValid() ? QStringLiteral("\"%1\" is not a number: %2").arg(key, v.toString())
                            : QStringLiteral("\"%1\" is missing").arg(key));
        return fallback;
    }
    return n;
}
} // namespace

QString PortSettingText(const QString& port) {
    static const QRegularExpression com(QStringLiteral("^COM(\\d+)$"));
    const QRegularExpressionMatch m = com.match(port);
    return m.hasMatch() ? QString::number(m.captured(1).left(3).toInt()) : port;
}

QString PortFromSetting(const QString& value) {
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    if (ok) return n > 0 ? QStringLiteral("COM%1").arg(n) : QString();
    return value.trimmed();
}

SetupIni ReadSetupIni(const QString& path, QStringList* problems) {
    SetupIni setup;
    const QSettings ini(path, QSettings::IniFormat);
    setup.IsFirstRun = readInt(ini, QStringLiteral("IsFirstRun"), 0, problems) != 0;
    const QVariant port = ini.value(Section + QStringLiteral("comPort"));
    if (port.isValid())
        setup.ComPort = PortFromSetting(port.toString());
    else if (problems)
        problems->append(QStringLiteral("\"comPort\" is missing"));
    setup.Handshaking = readInt(ini, QStringLiteral("Handshaking"), 0, problems);
    setup.StopBits = readInt(ini, QStringLiteral("StopBit"), 1, problems);
    return setup;
}

void WriteSetupKey(const QString& path, const QString& key, const QString& value) {
    QSettings ini(path, QSettings::IniFormat);
    ini.setValue(Section + key, value);
}

void WritePortSettings(const QString& path, const QString& port, int handshaking, int stopBits) {
    QSettings ini(path, QSettings::IniFormat);
    ini.setValue(Section + QStringLiteral("comPort"), PortSettingText(port));
    ini.setValue(Section + QStringLiteral("Handshaking"), QString::number(handshaking));
    ini.setValue(Section + QStringLiteral("StopBit"), QString::number(stopBits));
}

FeatureFlagArray ReadFeatureFlags(const QString& path) {
    FeatureFlagArray flags{};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return flags;
    const QByteArray bytes = file.read(12);
    if (bytes.size() < 12) return flags;
    for (int i = 0; i < 6; ++i)
        flags[i] = qFromLittleEndian<qint16>(bytes.constData() + 2 * i);
    return flags;
}

bool WriteFeatureFlags(const QString& path, const FeatureFlagArray& flags) {
    QByteArray bytes(12, '\0');
    for (int i = 0; i < 6; ++i)
        qToLittleEndian(flags[i], bytes.data() + 2 * i);
    return WriteFileAtomically(path, bytes).ok();
}

std::array<qint16, 5> LoadHabits(const QString& path) {
    std::array<qint16, 5> flags{};
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) return flags; // creates a missing file
    const QByteArray bytes = file.read(10);
    for (int i = 0; i < 5 && 2 * i + 1 < bytes.size(); ++i)
        flags[i] = qFromLittleEndian<qint16>(bytes.constData() + 2 * i);
    return flags;
}

QByteArray DefaultBatchFunctions() {
    return QByteArray::fromHex("010101010101000101010000000001000101010000");
}

QByteArray LoadBatchFunctions(const QString& path) {
    QFile file(path);
    if (file.exists()) {
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.read(21);
            if (bytes.size() == 21) return bytes;
        }
        return DefaultBatchFunctions();
    }
    WriteFileAtomically(path, DefaultBatchFunctions());
    return DefaultBatchFunctions();
}

bool WriteBatchFunctions(const QString& path, const QByteArray& functions) {
    return WriteFileAtomically(path, functions.left(21).leftJustified(21, '\0')).ok();
}

bool DecTableReadable(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(107).size() == 107;
}

} // namespace zelk7m
