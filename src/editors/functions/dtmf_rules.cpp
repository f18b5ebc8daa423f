// SPDX-License-Identifier: GPL-3.0-or-later
#include "dtmf_rules.h"

#include "model/radio_data.h"
#include "model/text_codecs.h"

namespace zelk7m {

namespace {
// The stored digit of a typed character, or 0 for a character no code holds.
char storedDigit(QChar c) {
    // Capitals first, so "a" to "f" count; stored "E" and "F" are taken as typed, as well as
    // coming from "*" and "#".
    const char16_t u = c.toUpper().unicode();
    if (u == u'*') return 'E';
    if (u == u'#') return 'F';
    if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F')) return char(u);
    return 0;
}
} // namespace

QByteArray dtmfCodeOfText(const QString& text) {
    QByteArray code;
    // Example: "1a*x#" gives "1AEF"; characters after the 16th digit are dropped, and rejected
    // ones are not counted.
    for (QChar c : text)
        if (const char d = storedDigit(c); d && code.size() < kDtmfCodeMax) code += d;
    return code;
}

void storeDtmfCode(DtmfCode& code, const QString& text) {
    const QByteArray digits = dtmfCodeOfText(text);
    code.code.assign(digits);
    code.length = qint16(digits.size());
}

bool checkAutodialNumbers(RadioData& data) {
    auto fix = [&data](qint16& number) {
        // A number is valid when it names a memory that holds a non-blank code; 1 itself is never
        // changed, even when memory 1 is empty. Example: a channel naming empty memory 5 takes 1.
        const bool valid = number >= 1 && number <= kAutodialCount &&
                           !trimmedView(data.dtmf.autodial[number - 1].code.view()).isEmpty();
        if (valid || number == 1) return false;
        number = 1;
        return true;
    };
    bool changed = false;
    // A channel's "Off" (0) names no memory, so no memory change touches it.
    for (int i = 0; i < data.usedChannels(); ++i)
        if (data.channels[i].chAutodialNo != 0) changed |= fix(data.channels[i].chAutodialNo);
    changed |= fix(data.options.autodialMemory);
    return changed;
}

int idCodeLimitOf(int decodeType) {
    // Any decode type above 0 gives 3; 0 gives 10.
    return decodeType > 0 ? 3 : 10;
}

QList<int> applyDecodeType(RadioData& data, int decodeType) {
    const int limit = idCodeLimitOf(decodeType);
    QList<int> changed;
    for (int i = 0; i < data.usedChannels(); ++i) {
        ChannelRecord& ch = data.channels[i];
        if (ch.chTextMaxLen == limit) continue;
        const bool hadLimit = ch.chTextMaxLen == 3 || ch.chTextMaxLen == 10;
        // A limit of 3 or 10 means the channel switches limits and loses its code; any other
        // stored limit keeps a code that fits. Example: for limit 3, "12345" becomes "000" and
        // "12" stays.
        if (hadLimit || trimmedView(ch.chText.view()).size() > limit) ch.chText.assign("000");
        ch.chTextMaxLen = qint16(limit);
        changed << ch.chNo;
    }
    return changed;
}

DtmfCodeValidator::DtmfCodeValidator(bool starHashAsLetters, QObject* parent)
    : QValidator(parent), letters_(starHashAsLetters) {}

QValidator::State DtmfCodeValidator::validate(QString& input, int& pos) const {
    QString out;
    int newPos = 0;
    for (int i = 0; i < input.size(); ++i) {
        char d = storedDigit(input.at(i));
        if (!d || out.size() == kDtmfCodeMax) continue;
        if (!letters_) d = d == 'E' ? '*' : d == 'F' ? '#' : d;
        out += QLatin1Char(d);
        // The cursor goes after the last kept character that stood before it. Example: "1x2" with
        // the cursor after "x" gives "12" with the cursor after "1".
        if (i < pos) newPos = int(out.size());
    }
    input = out;
    pos = newPos;
    // The input is rebuilt to fit, so it is never refused.
    return Acceptable;
}

} // namespace zelk7m
