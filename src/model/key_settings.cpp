// SPDX-License-Identifier: GPL-3.0-or-later
#include "key_settings.h"

#include "image.h"

namespace zelk7m {

void EncodeKeySettings(const KeySettings& keys, RadioImage& image) {
    image.setU8(0x08D0, unsigned(keys.Pf1LongKey));
    image.setU8(0x08D1, unsigned(keys.Pf1ShortKey));
    image.setU8(0x08D2, unsigned(keys.Pf2Key));
}

void DecodeKeySettings(const RadioImage& image, KeySettings& keys) {
    keys.Pf1LongKey = image.u8(0x08D0);
    keys.Pf1ShortKey = image.u8(0x08D1);
    keys.Pf2Key = image.u8(0x08D2);
}

} // namespace zelk7m
