// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fixed_text.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace zelk7m {

class RadioImage;

// Two text lines of up to 32 characters that the radio shows.
struct EmbeddedMessages {
    FixedText<32> message1;
    FixedText<32> message2;

    template <class V> void visit(V&& v) { v(message1), v(message2); }
    bool operator==(const EmbeddedMessages&) const = default;
};

inline constexpr int kMessageLength = 32;

// A message line as the Embedded Message window shows it: every shown
// character with the stored bytes it stands for. Bytes above 127 read as
// GBK, the radio's Chinese code page; a byte that makes no character (or a
// control byte) shows as U+FFFD and keeps its value. The radio itself takes
// only 7-bit text, so that is all a user can type.
struct MessageLine {
    QString text;
    QList<QByteArray> bytes; // one entry per character of text

    QByteArray stored() const; // the bytes of the whole line
    bool operator==(const MessageLine&) const = default;
};
// The line of a stored field: its text up to the NUL, trailing blanks removed.
MessageLine messageLineOf(QByteArrayView field);
// The line after the user turned `before` into `typed`: the characters kept at
// the start and at the end keep their bytes; of the characters typed between
// them only printable 7-bit ones stay, and only while the line holds at most
// 32 bytes.
MessageLine editMessageLine(const MessageLine& before, const QString& typed);

// 0x0A10 and 0x0A30, 32 bytes each, 0xFF after the text. Each line goes
// into the image in trimmed form.
void encodeEmbeddedMessages(const EmbeddedMessages& messages, RadioImage& image);
void decodeEmbeddedMessages(const RadioImage& image, EmbeddedMessages& messages);

} // namespace zelk7m
