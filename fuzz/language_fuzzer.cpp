// SPDX-License-Identifier: GPL-3.0-or-later
// The language files ("language/english.ini", "language/chinese.ini") on
// arbitrary contents: a text of the port search window or the batch editor
// is always a short line of text, never more, whatever the file holds.
//
// Input: [0] bit 0 the language; the rest is the file.
#include "fuzz_support.h"

#include "lang/texts.h"

#include <QDir>

using namespace zelk7m;
using namespace zelk7m::fuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qputenv("ZELK7M_HOME", ScratchFolder().toLocal8Bit());
    QDir(ScratchFolder()).mkpath(QStringLiteral("language"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size < 1) return 0;
    const int lang = bytes[0] & 1 ? 2 : 1;
    setLangIndex(lang);
    WriteScratchFile(QStringLiteral("language/") + languageFileName(),
                     QByteArrayView(bytes + 1, qsizetype(size - 1)));
    // Texts of every section: the search window's, the batch editor's, others.
    for (const int id : {1, 8999, 9010, 9014, 9999, 10000, 11008, 29999, 30000, 65535}) {
        const QString text = getLangText(id);
        Expect(text.size() <= 254, "a language text has at most 254 characters");
        Expect(text.isEmpty() || !text.front().isSpace(), "a language text starts with its text");
    }
    return 0;
}
