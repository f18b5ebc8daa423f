// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace zelk7m {

// The folder that holds Init/, language/, Setting.ini, Habit.ini,
// BatchFun.ini, TestData.ini, dec.tbl and the splash pictures:
// $ZELK7M_HOME when set; else the executable's folder when it holds Init/ and
// is writable; else the per-user data folder. $ZELK7M_HOME and the per-user
// folder get the installed files they lack (from the executable's folder or
// ../share/zelk7m).
QString ProgramFolder();
// A path inside the program folder.
QString ProgramPath(const QString& relative);
// Forgets the cached folder (tests change ZELK7M_HOME).
void ResetProgramFolder();

} // namespace zelk7m
