// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

namespace zelk7m {

// Where a main window of this size goes when its frame's top left corner is
// wanted at `wanted.topLeft()`: no larger than the available area (less room
// for the frame and title bar), and moved so the whole frame, title bar first,
// lies on it.
QRect placeOnScreen(const QRect& wanted, const QRect& available);

// Room a window manager's frame and title bar take around the client area.
inline constexpr int kFrameRoomWidth = 16;
inline constexpr int kFrameRoomHeight = 40;

} // namespace zelk7m
