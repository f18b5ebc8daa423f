// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages.h"

#include "image.h"
#include "text_codecs.h"

#include <QStringDecoder>

#include <optional>

namespace zelk7m {

namespace {
constexpr int kMessage1Address = 0x0A10;
constexpr int kMessage2Address = 0x0A30;
constexpr int kMessageSize = kMessageLength;
constexpr char16_t kNoCharacter = 0xFFFD;

bool isPrintableAscii(char16_t c) {
    return c >= 0x20 && c <= 0x7E;
}

// A GBK pair: lead byte 0x81-0xFE, trail byte 0x40-0xFE without 0x7F.
bool isGbkPair(quint8 lead, quint8 trail) {
    return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

// The character of a GBK pair, or nothing when GBK has none there.
std::optional<QChar> gbkCharacter(QByteArrayView pair) {
    QStringDecoder decoder("GBK");
    const QString decoded = decoder.decode(pair);
    // An unmapped pair may come back as U+FFFD or as the substitute control 0x1A.
    if (decoder.hasError() || decoded.size() != 1 || decoded[0] == QChar(kNoCharacter) ||
        decoded[0].unicode() < 0x20)
        return std::nullopt;
    return decoded[0];
}

void encodeLine(const FixedText<kMessageSize>& line, RadioImage& image, int address) {
    // Building a FixedText from the trimmed view drops everything from the first NUL before the
    // rest of the 32 bytes is filled with 0xFF.
    const FixedText<kMessageSize> text(trimAtNul(line.view()));
    putImageText(text.view(), image, address, kMessageSize, 0xFF);
}

// Bytes up to the first 0xFF; a 0x00 is kept as a NUL, which ends the text
// when it is trimmed later.
QByteArray decodeLine(const RadioImage& image, int address) {
    QByteArray out;
    // Stops at the first 0xFF or after 32 bytes, whichever comes first.
    for (int i = 0; i < kMessageSize && image.u8(address + i) != 0xFF; ++i)
        out += char(image.u8(address + i));
    // The NUL is added only to a line shorter than 32 bytes; a full line has none.
    if (out.size() < kMessageSize) out += '\0';
    return out;
}
} // namespace

QByteArray MessageLine::stored() const {
    QByteArray out;
    for (const QByteArray& b : bytes)
        out += b;
    return out;
}

MessageLine messageLineOf(QByteArrayView field) {
    const QByteArrayView text = trimmedView(field);
    MessageLine line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const quint8 b = quint8(text[i]);
        // Two bytes become one character only when they form a GBK pair that GBK maps. Otherwise
        // each byte stands alone, so an unmapped pair shows as two U+FFFD marks that keep their
        // bytes.
        if (i + 1 < text.size() && isGbkPair(b, quint8(text[i + 1]))) {
            if (const std::optional<QChar> c = gbkCharacter(text.sliced(i, 2))) {
                line.text += *c;
                line.bytes << text.sliced(i, 2).toByteArray();
                ++i;
                continue;
            }
        }
        // Byte 0x41 shows as 'A'; a control byte or a lone 0xC8 shows as U+FFFD with its byte
        // kept.
        line.text += QChar(isPrintableAscii(b) ? char16_t(b) : kNoCharacter);
        line.bytes << QByteArray(1, char(b));
    }
    return line;
}

MessageLine editMessageLine(const MessageLine& before, const QString& typed) {
    const qsizetype oldSize = before.text.size();
    qsizetype head = 0;
    // head counts equal characters from the start, and tail counts from the end without
    // overlapping head. For "ABC" typed as "AXC", head is 1 and tail is 1.
    while (head < oldSize && head < typed.size() && before.text[head] == typed[head])
        ++head;
    qsizetype tail = 0;
    while (tail < oldSize - head && tail < typed.size() - head &&
           before.text[oldSize - 1 - tail] == typed[typed.size() - 1 - tail])
        ++tail;

    MessageLine after;
    qsizetype size = 0;
    for (qsizetype i = 0; i < head; ++i) {
        after.text += before.text[i];
        after.bytes << before.bytes[i];
        size += before.bytes[i].size();
    }
    // The kept tail's bytes are counted before new characters go in, so typing never pushes the
    // kept end out of the 32-byte limit.
    for (qsizetype i = oldSize - tail; i < oldSize; ++i)
        size += before.bytes[i].size();
    for (qsizetype i = head; i < typed.size() - tail; ++i) {
        const char16_t c = typed[i].unicode();
        // A GBK character kept at the start costs two bytes of the budget. Once 32 bytes are used,
        // further typed characters are dropped.
        if (!isPrintableAscii(c) || size >= kMessageSize) continue;
        after.text += typed[i];
        after.bytes << QByteArray(1, char(c));
        ++size;
    }
    for (qsizetype i = oldSize - tail; i < oldSize; ++i) {
        after.text += before.text[i];
        after.bytes << before.bytes[i];
    }
    return after;
}

void encodeEmbeddedMessages(const EmbeddedMessages& messages, RadioImage& image) {
    encodeLine(messages.message1, image, kMessage1Address);
    encodeLine(messages.message2, image, kMessage2Address);
}

void decodeEmbeddedMessages(const RadioImage& image, EmbeddedMessages& messages) {
    // The decoded line carries a trailing NUL when shorter than 32 bytes, which the display later
    // cuts at.
    messages.message1.assign(decodeLine(image, kMessage1Address));
    messages.message2.assign(decodeLine(image, kMessage2Address));
}

} // namespace zelk7m
