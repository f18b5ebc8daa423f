// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace zelk7m {

// The program's icon (the desktop entry's handheld radio), for the main
// window, every child window and every dialog.
QIcon programIcon();

} // namespace zelk7m
