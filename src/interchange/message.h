// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lang/texts.h"

#include <QStringList>

namespace zelk7m {

// A text of the language tables with its values, shown in either language
// later: import notes, data problems and differences are kept this way so
// the window, the command line and the report each word them in theirs.
struct Message {
    T text = T::Count;
    QStringList args;    // replace %1, %2, ... of the text (after the names)
    QList<T> names = {}; // names of windows and fields, in the language shown: %1, %2, ...

    QString render(int langIndex) const; // empty for no message
    bool operator==(const Message&) const = default;
};

// A text from a file as a report line shows it: a line break, carriage
// return or tab as \n, \r, \t, any other control character as \xNN, a
// bidirectional override or isolate and a line or paragraph separator as
// \u202E and the like, so that one report line stays one line, reads in its
// own order and nothing reaches a terminal raw.
QString showControlCharacters(const QString& text);

// Replaces %1 to %9 in one pass, so a value that itself holds "%1" stays as
// it is.
QString fillPlaceholders(const QString& pattern, const QStringList& args);

} // namespace zelk7m
