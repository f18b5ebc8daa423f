// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <ostream>

// Readable GoogleTest failure messages for Qt strings.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
// Printable ASCII 32 to 126 is shown as is. Any other byte is shown as \xHH, so NUL padding and
// 0xFF fill show up in failure messages.
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << '"';
    for (char c : b) {
        // A signed char makes bytes above 127 negative, so they take the hex branch. The masks
        // with 15 keep both nibble indexes inside the digit string.
        if (c >= 32 && c < 127)
            *os << c;
        else
            *os << "\\x"
                << "0123456789ABCDEF"[(c >> 4) & 15] << "0123456789ABCDEF"[c & 15];
    }
    *os << '"';
}
QT_END_NAMESPACE
