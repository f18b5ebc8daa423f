#pragma once

#include <QString>

namespace zelk7m {

// The folder that holds Init/, language/, Setting.ini, Habit.ini,
// BatchFun.ini, TestData.ini, dec.tbl and the splash pictures:
// $ZELK7M_HOME when set; else the executable's folder when it holds Init/ and
// is writable; else the per-user data folder, filled from the installed files
// on first use.
QString ProgramFolder();
// A path inside the program folder.
QString ProgramPath(const QString& relative);
// Forgets the cached folder (tests change ZELK7M_HOME).
void ResetProgramFolder();

} // namespace zelk7m
