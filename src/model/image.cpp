// SPDX-License-Identifier: GPL-3.0-or-later
#include "image.h"

#include <algorithm>

namespace zelk7m {

QByteArray RadioImage::slice(int address, int length) const {
    QByteArray out(length, '\0');
    // Reading through u8 makes addresses past the image come out as 0.
    for (int i = 0; i < length; ++i)
        out[i] = char(u8(address + i));
    return out;
}

void RadioImage::write(int address, QByteArrayView data) {
    for (int i = 0; i < data.size(); ++i)
        setU8(address + i, quint8(data[i]));
}

RadioImage RadioImage::fromByteArray(QByteArrayView data) {
    RadioImage image;
    // Input longer than kSize is cut at kSize. A shorter input leaves the remaining bytes zero
    // from the constructor.
    image.write(0, data.first(std::min<qsizetype>(data.size(), kSize)));
    return image;
}

} // namespace zelk7m
