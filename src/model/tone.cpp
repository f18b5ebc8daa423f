// SPDX-License-Identifier: GPL-3.0-or-later
#include "tone.h"

#include <QStringList>

#include <array>

namespace zelk7m {

namespace {
// The tone code of position i is i + 1, since code 0 is "OFF".
constexpr std::array<const char*, 50> kCtcss = {
    "67.0",  "69.3",  "71.9",  "74.4",  "77.0",  "79.7",  "82.5",  "85.4",  "88.5",  "91.5",
    "94.8",  "97.4",  "100.0", "103.5", "107.2", "110.9", "114.8", "118.8", "123.0", "127.3",
    "131.8", "136.5", "141.3", "146.2", "151.4", "156.7", "159.8", "162.2", "165.5", "167.9",
    "171.3", "173.8", "177.3", "179.9", "183.5", "186.2", "189.9", "192.8", "196.6", "199.5",
    "203.5", "206.5", "210.7", "218.1", "225.7", "229.1", "233.6", "241.8", "250.3", "254.1"};

// Position i is code 51 + i with normal polarity and 167 + i inverted. 1 + 50 + 2 × 116 gives the
// 283 of kToneCount.
constexpr std::array<int, 116> kDcs = {
    17,  23,  25,  26,  31,  32,  36,  43,  47,  50,  51,  53,  54,  55,  65,  71,  72,
    73,  74,  114, 115, 116, 122, 125, 131, 132, 134, 135, 143, 145, 152, 155, 156, 162,
    165, 172, 174, 205, 212, 217, 223, 225, 226, 243, 244, 245, 246, 251, 252, 254, 255,
    261, 263, 265, 266, 271, 274, 305, 306, 311, 315, 325, 331, 332, 343, 345, 346, 351,
    356, 364, 365, 371, 411, 412, 413, 423, 425, 431, 432, 445, 446, 452, 454, 455, 462,
    464, 465, 466, 503, 506, 516, 523, 526, 532, 534, 546, 565, 606, 612, 624, 627, 631,
    632, 645, 654, 662, 664, 703, 712, 723, 731, 732, 734, 743, 754, 765};

// Built once, on first use. The order is "OFF", CTCSS, all normal DCS, then all inverted DCS. A
// DCS text is "D", the code padded to three digits, and the polarity letter, e.g. 23 normal gives
// "D023N".
const QStringList& toneList() {
    static const QStringList kList = [] {
        QStringList l;
        l.reserve(kToneCount);
        l << QStringLiteral("OFF");
        for (const char* t : kCtcss)
            l << QString::fromLatin1(t);
        for (QChar polarity : {QLatin1Char('N'), QLatin1Char('I')})
            for (int code : kDcs)
                l << QStringLiteral("D%1").arg(code, 3, 10, QLatin1Char('0')) + polarity;
        return l;
    }();
    return kList;
}
} // namespace

QString toneText(int code) {
    return code >= 0 && code < kToneCount ? toneList().at(code) : QString();
}

// An exact, case-sensitive match. Unknown text gives -1 from indexOf.
int toneCodeOf(const QString& text) {
    return int(toneList().indexOf(text));
}

// An inverted code shares the byte of its normal twin and differs only by the flag: 167 gives byte
// 51 with the flag, and 282 gives 166.
ToneImage toneToImage(int code) {
    if (code <= 166) return {quint8(code & 0xFF), false};
    return {quint8((code - 116) & 0xFF), true};
}

// The inverse of toneToImage: the flag adds the 116 back, so byte 51 with the flag gives 167.
int imageToTone(quint8 byte, bool flag) {
    return byte + (flag ? 116 : 0);
}

} // namespace zelk7m
