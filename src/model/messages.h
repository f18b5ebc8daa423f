// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fixed_text.h"

namespace zelk7m {

class RadioImage;

// Two text lines of up to 32 characters that the radio shows.
struct EmbeddedMessages {
    FixedText<32> Message1;
    FixedText<32> Message2;

    template <class V> void visit(V&& v) { v(Message1), v(Message2); }
    bool operator==(const EmbeddedMessages&) const = default;
};

// 0x0A10 and 0x0A30, 32 bytes each, 0xFF after the text. Encoding rewrites
// both lines in trimmed form.
void EncodeEmbeddedMessages(EmbeddedMessages& messages, RadioImage& image);
void DecodeEmbeddedMessages(const RadioImage& image, EmbeddedMessages& messages);

} // namespace zelk7m
