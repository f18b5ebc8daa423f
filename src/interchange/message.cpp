// SPDX-License-Identifier: GPL-3.0-or-later
#include "message.h"

namespace zelk7m {

// Only the one digit after "%" is read, so "%10" gives the first value followed by "0", while "%0"
// or a number past the end of args stays as written; "%1 of %2" with {"3", "9"} gives "3 of 9".
QString fillPlaceholders(const QString& pattern, const QStringList& args) {
    QString out;
    out.reserve(pattern.size() + 16 * args.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // The bounds check keeps a "%" at the very end of the pattern as a plain character.
        if (c == QLatin1Char('%') && i + 1 < pattern.size() && pattern[i + 1].isDigit()) {
            const int n = pattern[i + 1].digitValue();
            if (n >= 1 && n <= args.size()) {
                out += args[n - 1];
                // Skips the digit, since its value has just been written in place of "%n".
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString showControlCharacters(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n')
            out += QStringLiteral("\\n");
        else if (u == u'\r')
            out += QStringLiteral("\\r");
        else if (u == u'\t')
            out += QStringLiteral("\\t");
        else if (u < 0x20 || (u >= 0x7F && u < 0xA0))
            out += QStringLiteral("\\x") + QString::number(u, 16).toUpper().rightJustified(2, u'0');
        else if ((u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x2028 ||
                 u == 0x2029)
            out += QStringLiteral("\\u") + QString::number(u, 16).toUpper();
        else
            out += c;
    }
    return out;
}

QString Message::render(int langIndex) const {
    if (text == T::Count) return {}; // no message
    QStringList values;
    for (T name : names)
        values << txtIn(name, langIndex);
    // Names come before args in one list: a text with one name and one value has the name as %1
    // and the value as %2.
    return fillPlaceholders(txtIn(text, langIndex), values + args);
}

} // namespace zelk7m
