// SPDX-License-Identifier: GPL-3.0-or-later
#include "key_settings.h"

#include "image.h"

namespace zelk7m {

void encodeKeySettings(const KeySettings& keys, RadioImage& image) {
    // The image order is PF1 long, PF1 short, PF2, unlike the struct's field order. setU8 keeps
    // only each value's low byte.
    image.setU8(0x08D0, unsigned(keys.pf1LongKey));
    image.setU8(0x08D1, unsigned(keys.pf1ShortKey));
    image.setU8(0x08D2, unsigned(keys.pf2Key));
}

void decodeKeySettings(const RadioImage& image, KeySettings& keys) {
    // Reads give 0-255, so a stored -1 comes back as 255.
    keys.pf1LongKey = image.u8(0x08D0);
    keys.pf1ShortKey = image.u8(0x08D1);
    keys.pf2Key = image.u8(0x08D2);
}

} // namespace zelk7m
