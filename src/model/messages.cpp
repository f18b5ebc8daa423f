// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages.h"

#include "image.h"
#include "text_codecs.h"

namespace zelk7m {

namespace {
constexpr int Message1Address = 0x0A10;
constexpr int Message2Address = 0x0A30;
constexpr int MessageSize = 32;

void encodeLine(FixedText<MessageSize>& line, RadioImage& image, int address) {
    line.assign(TrimAtNul(line.view()));
    PutImageText(line.view(), image, address, MessageSize, 0xFF);
}

// Bytes up to the first 0xFF; a 0x00 is kept as a NUL, which ends the text
// when it is trimmed later.
QByteArray decodeLine(const RadioImage& image, int address) {
    QByteArray out;
    for (int i = 0; i < MessageSize && image.u8(address + i) != 0xFF; ++i)
        out += char(image.u8(address + i));
    if (out.size() < MessageSize) out += '\0';
    return out;
}
} // namespace

void EncodeEmbeddedMessages(EmbeddedMessages& messages, RadioImage& image) {
    encodeLine(messages.Message1, image, Message1Address);
    encodeLine(messages.Message2, image, Message2Address);
}

void DecodeEmbeddedMessages(const RadioImage& image, EmbeddedMessages& messages) {
    messages.Message1.assign(decodeLine(image, Message1Address));
    messages.Message2.assign(decodeLine(image, Message2Address));
}

} // namespace zelk7m
