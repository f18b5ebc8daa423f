// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace zelk7m::cli {

// A transfer's progress on a terminal: one line of constant width that is
// drawn again in place ("\r"), with a bar, the percentage and the time left
// as estimated from the time so far:
//   "\r[###############               ]  50%  0:07 left"
QString progressLine(int percent, qint64 elapsedMs);

} // namespace zelk7m::cli
