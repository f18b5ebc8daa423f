// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio_control.h"

#include <QStringList>

namespace zelk7m::sim {

namespace {
constexpr int SerialAddress = 0x1A20;
constexpr int SerialLength = 16;
constexpr int InfoBandAddress = 0x1A16;
constexpr int ProgrammableEnd = 0x1A00;

bool number(const QString& text, int min, int max, int& value) {
    bool ok = false;
    const int n = text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)
                      ? text.mid(2).toInt(&ok, 16)
                      : text.toInt(&ok, 10);
    if (!ok || n < min || n > max) return false;
    value = n;
    return true;
}

// A text of one byte a character, at most `max` of them.
bool latin1(const QString& text, int max, QByteArray& bytes) {
    bytes = text.toLatin1();
    return !text.isEmpty() && text.size() <= max && QString::fromLatin1(bytes) == text;
}
} // namespace

QString RadioCommandHelp() {
    return QStringLiteral("serial TEXT, band N, model CODE, blank, corrupt-write ADDR|off, "
                          "silent-after K|off");
}

bool ApplyRadioCommand(RadioProtocol& radio, const QString& line, QString* error) {
    const QString trimmed = line.trimmed();
    const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
    const QString command = trimmed.left(space < 0 ? trimmed.size() : space);
    const QString value = space < 0 ? QString() : trimmed.mid(space + 1).trimmed();
    auto refuse = [&](const QString& why) {
        if (error) *error = QStringLiteral("\"%1\": %2").arg(trimmed, why);
        return false;
    };
    RadioOptions& o = radio.Options;
    if (command == QLatin1String("serial")) {
        QByteArray bytes;
        if (!latin1(value, SerialLength, bytes))
            return refuse(QStringLiteral("the serial number has 1 to 16 characters"));
        radio.Memory.replace(SerialAddress, SerialLength,
                             bytes.leftJustified(SerialLength, '\xFF'));
    } else if (command == QLatin1String("band")) {
        int band = 0;
        if (!number(value, 0, 3, band)) return refuse(QStringLiteral("the band is 0 to 3"));
        o.Band = band;
        radio.Memory[InfoBandAddress] = char(band);
    } else if (command == QLatin1String("model")) {
        QByteArray bytes;
        if (!latin1(value, 5, bytes))
            return refuse(QStringLiteral("the model code has 1 to 5 characters"));
        o.ModelCode = bytes;
    } else if (command == QLatin1String("blank") && value.isEmpty()) {
        radio.Memory.replace(0, ProgrammableEnd, QByteArray(ProgrammableEnd, '\xFF'));
    } else if (command == QLatin1String("corrupt-write")) {
        int address = -1;
        if (value != QLatin1String("off") &&
            !number(value, 0, RadioProtocol::MemorySize - 1, address))
            return refuse(QStringLiteral("an address (0x0000-0x1FFF) or \"off\""));
        o.CorruptWriteAddress = address;
    } else if (command == QLatin1String("silent-after")) {
        int blocks = -1;
        if (value != QLatin1String("off") && !number(value, 0, 1000000, blocks))
            return refuse(QStringLiteral("a number of blocks or \"off\""));
        // Counted from now: the radio has served blocks to earlier transfers.
        o.SilentAfterBlocks = blocks < 0 ? -1 : radio.BlocksServed + blocks;
        o.SilentAfterReplies = -1;
    } else {
        return refuse(QStringLiteral("unknown command; the commands are ") + RadioCommandHelp());
    }
    return true;
}

} // namespace zelk7m::sim
