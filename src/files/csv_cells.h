// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace zelk7m {

// A spreadsheet runs a CSV cell whose first character is "=", "+", "-",
// "@", a tab or a carriage return as a formula. Text from a radio or a data
// file that starts so is written with an apostrophe before it, which the
// spreadsheet takes as "this is text" and does not show.
QString guardFormulaCell(QString text);

// The text of a cell that guardFormulaCell wrote: the apostrophe before such
// a first character is removed; any other cell stays as it is.
QString unguardFormulaCell(QString cell);

} // namespace zelk7m
