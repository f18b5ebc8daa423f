// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace zelk7m {

class RadioImage;

// A short text built on the stack: the image passes make hundreds of them
// and a heap string each would dominate their cost.
struct ShortText {
    char data[112];
    int size = 0;

    void append(char c) {
        if (size < int(sizeof data)) data[size++] = c;
    }
    void append(QByteArrayView text) {
        for (char c : text)
            append(c);
    }
    QByteArrayView view() const { return QByteArrayView(data, size); }
    operator QByteArrayView() const { return view(); }
    QByteArray toByteArray() const { return QByteArray(data, size); }
    friend bool operator==(const ShortText& a, QByteArrayView b) { return a.view() == b; }
};

// Removes trailing blanks, then cuts everything from the first NUL on.
QByteArray trimAtNul(QByteArrayView text);
// The same cut as a view into `text`, without copying.
QByteArrayView trimmedView(QByteArrayView text);
inline QByteArray trimAtNul(const QByteArray& text) {
    return trimAtNul(QByteArrayView(text));
}
QString trimAtNul(const QString& text);

// Upper-case hexadecimal digits of value, padded on the left with "0" to width,
// or cut to the first width digits when longer.
QString hexPad(quint64 value, int width);

// DTMF digits are stored with "E" for "*" and "F" for "#".
QByteArray dtmfToDisplay(QByteArrayView stored);
QByteArray displayToDtmf(QByteArrayView typed);
// 16 image bytes: the hex value of each digit, 0xFF past the end.
void putDtmfDigits(QByteArrayView digits, RadioImage& image, int address);
// Hex digits of the bytes below 0x10 up to the first byte of 0x10 or more,
// which ends the text with a NUL.
ShortText getDtmfDigits(const RadioImage& image, int address);

// Fixed-length text fields of the image: the trimmed text, one byte per
// character, then `fill` up to the field size.
void putImageText(QByteArrayView text, RadioImage& image, int address, int size, quint8 fill);
// Bytes up to the first 0x00 or 0xFF (at most size); a NUL is appended when
// the text stopped before the end of the field.
ShortText getImageText(const RadioImage& image, int address, int size);

QString channelTextOf(int channelNumber);
int channelNumberOfText(const QString& text);
// The part of a path after its last folder separator ("\" or "/").
QString fileTitleOf(const QString& path);
QString removeText(const QString& text, const QString& part);

// The system's ANSI code page: GBK for a Chinese (PRC) system locale,
// Windows-1252 otherwise. Chosen once at start; every byte sequence decodes.
class AnsiCodec {
  public:
    enum class Page { Windows1252, Gbk };
    static Page page();
    static void setPage(Page page);
    static Page pageForSystemLocale();
    static QString toUnicode(QByteArrayView bytes);
    static QByteArray fromUnicode(const QString& text);
};

} // namespace zelk7m
