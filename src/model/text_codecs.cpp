// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_codecs.h"

#include "image.h"

#include <QLocale>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace zelk7m {

// Trailing blanks are removed before the NUL search, so blanks in front of a NUL survive: "A \0"
// gives "A ", and "AB\0C  " gives "AB".
QByteArrayView trimmedView(QByteArrayView text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == ' ')
        --end;
    for (qsizetype i = 0; i < end; ++i)
        if (text[i] == '\0') return text.first(i);
    return text.first(end);
}

QByteArray trimAtNul(QByteArrayView text) {
    return trimmedView(text).toByteArray();
}

// Same order as trimmedView: trailing blanks first, then the cut at the first NUL of what is left.
QString trimAtNul(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' '))
        --end;
    const qsizetype nul = text.first(end).indexOf(QChar(0));
    return text.first(nul < 0 ? end : nul);
}

// When the value has more digits than width, the leading digits are kept, so 0x1ABC at width 2
// gives "1A". 0xA at width 3 gives "00A".
QString hexPad(quint64 value, int width) {
    QString digits = QString::number(value, 16).toUpper();
    if (digits.size() > width) return digits.first(width);
    return digits.rightJustified(width, QLatin1Char('0'));
}

QByteArray dtmfToDisplay(QByteArrayView stored) {
    QByteArray out = stored.toByteArray();
    out.replace('E', '*').replace('F', '#');
    return out;
}

static bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

static int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Any character other than "*", "#" or a hex digit is dropped. Lower-case hex digits are kept as
// typed.
QByteArray displayToDtmf(QByteArrayView typed) {
    QByteArray out;
    for (char c : typed) {
        if (c == '*')
            out += 'E';
        else if (c == '#')
            out += 'F';
        else if (isHexDigit(c))
            out += c;
    }
    return out;
}

// Digits past the sixteenth are ignored. A shorter text is padded with 0xFF, which getDtmfDigits
// reads as its end. Lower-case digits are written by their value, so "a" and "A" store the same
// byte.
void putDtmfDigits(QByteArrayView digits, RadioImage& image, int address) {
    digits = digits.first(std::min<qsizetype>(digits.size(), 16));
    for (int i = 0; i < 16; ++i) {
        const int v = i < digits.size() ? hexValue(digits[i]) : -1;
        // A character that is no hex digit is written as "0", as a numeric
        // conversion of it would give; the editors never store one.
        image.setU8(address + i, i < digits.size() ? unsigned(v < 0 ? 0 : v) : 0xFF);
    }
}

// The digits always come back upper-case: "12E" stored as 1, 2, 0x0E, 0xFF... reads as "12E" plus
// a NUL. Sixteen valid bytes give sixteen digits and no NUL.
ShortText getDtmfDigits(const RadioImage& image, int address) {
    ShortText out;
    for (int i = 0; i < 16; ++i) {
        const quint8 b = image.u8(address + i);
        if (b >= 0x10) {
            out.append('\0');
            break;
        }
        out.append("0123456789ABCDEF"[b]);
    }
    return out;
}

// Text longer than the field is cut at size, and then no terminator is written. Callers choose
// `fill` (the reader stops at 0x00 or 0xFF).
void putImageText(QByteArrayView text, RadioImage& image, int address, int size, quint8 fill) {
    const QByteArrayView t = trimmedView(text);
    for (int i = 0; i < size; ++i)
        image.setU8(address + i, i < t.size() ? quint8(t[i]) : fill);
}

// The appended NUL lets trimAtNul cut the text there. ShortText silently drops bytes beyond its
// 112-byte capacity.
ShortText getImageText(const RadioImage& image, int address, int size) {
    ShortText out;
    for (int i = 0; i < size; ++i) {
        const quint8 b = image.u8(address + i);
        if (b == 0x00 || b == 0xFF) {
            out.append('\0');
            break;
        }
        out.append(char(b));
    }
    return out;
}

QString channelTextOf(int channelNumber) {
    return channelNumber == 0 ? QStringLiteral("VFO") : QString::number(channelNumber);
}

// The exact "VFO" check comes first. Any other text that is not a number also gives 0 from toInt,
// the same as the VFO.
int channelNumberOfText(const QString& text) {
    if (text == QLatin1String("VFO")) return 0;
    return text.trimmed().toInt();
}

// The later of the two separators wins. With neither, lastIndexOf gives -1 and the whole path is
// returned.
QString fileTitleOf(const QString& path) {
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(cut + 1);
}

// An empty part leaves the text as is. Otherwise every occurrence is removed.
QString removeText(const QString& text, const QString& part) {
    if (part.isEmpty()) return text;
    QString out = text;
    return out.remove(part);
}

namespace {
// One page for the whole process. setPage changes every later toUnicode and fromUnicode call.
AnsiCodec::Page currentPage = AnsiCodec::Page::Windows1252;

const char* codecName(AnsiCodec::Page page) {
    return page == AnsiCodec::Page::Gbk ? "GBK" : "windows-1252";
}
} // namespace

AnsiCodec::Page AnsiCodec::page() {
    return currentPage;
}
void AnsiCodec::setPage(Page page) {
    currentPage = page;
}

AnsiCodec::Page AnsiCodec::pageForSystemLocale() {
    const QLocale locale = QLocale::system();
    return locale.language() == QLocale::Chinese && locale.territory() == QLocale::China
               ? Page::Gbk
               : Page::Windows1252;
}

// When the codec is not available, the bytes are read as Latin-1 instead of failing.
QString AnsiCodec::toUnicode(QByteArrayView bytes) {
    // Both code pages keep 7-bit text as it is; only other bytes need a decoder.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return quint8(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    QStringDecoder decoder(codecName(currentPage));
    if (!decoder.isValid()) return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

// Without a usable codec, the text is converted to Latin-1.
QByteArray AnsiCodec::fromUnicode(const QString& text) {
    QStringEncoder encoder(codecName(currentPage));
    if (!encoder.isValid()) return text.toLatin1();
    return encoder.encode(text);
}

} // namespace zelk7m
