#pragma once

#include <QIcon>

namespace zelk7m {

// The program's icon (a handheld radio, as on the desktop), for the main window, every child
// window and every dialog.
QIcon ProgramIcon();

} // namespace zelk7m
