// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace zelk7m {

class RadioImage;

// Programmable side keys. The image holds PF1 long, PF1 short, PF2 in that order.
struct KeySettings {
    qint16 pf1LongKey = 1;
    qint16 pf2Key = 0;
    qint16 pf1ShortKey = 4;

    template <class V> void visit(V&& v) { v(pf1LongKey), v(pf2Key), v(pf1ShortKey); }
    bool operator==(const KeySettings&) const = default;
};

void encodeKeySettings(const KeySettings& keys, RadioImage& image);
void decodeKeySettings(const RadioImage& image, KeySettings& keys);

} // namespace zelk7m
