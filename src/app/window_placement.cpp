// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_placement.h"

#include <algorithm>

namespace zelk7m {

QRect placeOnScreen(const QRect& wanted, const QRect& available) {
    // Capping the size first keeps each clamp's upper bound at or above its lower bound, as
    // std::clamp requires.
    const int width = std::min(wanted.width(), available.width() - kFrameRoomWidth);
    const int height = std::min(wanted.height(), available.height() - kFrameRoomHeight);
    // For example, with 1920x1080 available at 0,0 and 800x600 wanted at 1800,100, left clamps to
    // 1920-16-800 = 1104 and top stays 100.
    const int left = std::clamp(wanted.left(), available.left(),
                                available.left() + available.width() - kFrameRoomWidth - width);
    const int top = std::clamp(wanted.top(), available.top(),
                               available.top() + available.height() - kFrameRoomHeight - height);
    return {left, top, width, height};
}

} // namespace zelk7m
