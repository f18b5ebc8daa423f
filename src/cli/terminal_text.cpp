// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal_text.h"

#include <QJsonDocument>

namespace zelk7m::cli {

namespace {
bool isControl(char16_t c) {
    const bool bidiOverride = (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || bidiOverride;
}
} // namespace

QString printableText(const QString& text) {
    QString shown = text;
    for (QChar& c : shown)
        if (isControl(c.unicode())) c = QChar::ReplacementCharacter;
    return shown;
}

QByteArray terminalJson(const QJsonDocument& document) {
    const QString json = QString::fromUtf8(document.toJson(QJsonDocument::Indented));
    QString escaped;
    escaped.reserve(json.size());
    // Outside its texts a JSON document has no such character; inside them a
    // \u escape stands for the character itself.
    for (const QChar c : json) {
        if (isControl(c.unicode()) && c != u'\n')
            escaped += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            escaped += c;
    }
    return escaped.toUtf8();
}

} // namespace zelk7m::cli
