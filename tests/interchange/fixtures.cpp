// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixtures.h"

#include "model/tone.h"

namespace zelk7m::test {

// Returns toneCodeOf's code for a list text and, in debug builds, stops on a negative code so a
// mistyped expected tone fails at once.
int Tone(const char* text) {
    const int code = toneCodeOf(QString::fromLatin1(text));
    Q_ASSERT(code >= 0);
    return code;
}

} // namespace zelk7m::test
