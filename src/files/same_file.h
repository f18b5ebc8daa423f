// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace zelk7m {

// Whether two paths name the same regular file, so that writing one would
// destroy the other: for files that exist, the same device and inode (also
// through symbolic links, hard links and other spellings of the path); for
// files that do not exist yet, the same name in the same folder once every
// link on the way is resolved. Devices, FIFOs and folders are never the
// same file: writing them destroys no data file.
bool sameFile(const QString& a, const QString& b);

} // namespace zelk7m
