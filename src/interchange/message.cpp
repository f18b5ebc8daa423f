// SPDX-License-Identifier: GPL-3.0-or-later
#include "message.h"

namespace zelk7m {

QString FillPlaceholders(const QString& pattern, const QStringList& args) {
    QString out;
    out.reserve(pattern.size() + 16 * args.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('%') && i + 1 < pattern.size() && pattern[i + 1].isDigit()) {
            const int n = pattern[i + 1].digitValue();
            if (n >= 1 && n <= args.size()) {
                out += args[n - 1];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString Message::render(int langIndex) const {
    if (text == T::Count_) return {}; // no message
    QStringList values;
    for (T name : names)
        values << TxtIn(name, langIndex);
    return FillPlaceholders(TxtIn(text, langIndex), values + args);
}

} // namespace zelk7m
