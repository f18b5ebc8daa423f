// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

class QJsonDocument;

namespace zelk7m::cli {

// Text that came from a radio or a file, made safe to print: every control
// character (C0, DEL, C1) and every bidirectional override becomes U+FFFD,
// so an escape sequence in a serial number or a channel name is shown as a
// mark and never obeyed by the terminal.
QString printableText(const QString& text);

// A JSON document as standard output gets it: indented UTF-8 in which
// the characters printableText replaces are written as \u escapes. JSON
// itself escapes only U+0000-U+001F; DEL, the C1 controls (U+0080-U+009F)
// and the bidirectional overrides are escaped too, so the document holds
// every text exactly and none reaches the terminal raw.
QByteArray terminalJson(const QJsonDocument& document);

} // namespace zelk7m::cli
