// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv_cells.h"

namespace zelk7m {

namespace {
// A position past the end is false, so empty text and a lone apostrophe stay unchanged.
bool startsLikeFormula(const QString& text, qsizetype at) {
    static const QString kFormulaStart = QStringLiteral("=+-@\t\r");
    return text.size() > at && kFormulaStart.contains(text[at]);
}
} // namespace

QString guardFormulaCell(QString text) {
    if (startsLikeFormula(text, 0)) text.prepend(QLatin1Char('\''));
    return text;
}

// An apostrophe followed by anything else, such as "'abc", is kept as part of the text.
QString unguardFormulaCell(QString cell) {
    if (cell.startsWith(QLatin1Char('\'')) && startsLikeFormula(cell, 1)) cell.remove(0, 1);
    return cell;
}

} // namespace zelk7m
