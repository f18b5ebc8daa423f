// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace zelk7m {

class RadioImage;

// Programmable side keys. The image holds PF1 long, PF1 short, PF2 in that order.
struct KeySettings {
    qint16 Pf1LongKey = 1;
    qint16 Pf2Key = 0;
    qint16 Pf1ShortKey = 4;

    template <class V> void visit(V&& v) { v(Pf1LongKey), v(Pf2Key), v(Pf1ShortKey); }
    bool operator==(const KeySettings&) const = default;
};

void EncodeKeySettings(const KeySettings& keys, RadioImage& image);
void DecodeKeySettings(const RadioImage& image, KeySettings& keys);

} // namespace zelk7m
