// SPDX-License-Identifier: GPL-3.0-or-later
#include "memory_map.h"

#include "texts.h"

#include "model/channel.h"
#include "model/dtmf_settings.h"
#include "model/fm_radio.h"
#include "model/text_codecs.h"
#include "model/tone.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace zelk7m {

namespace {

// Bits of one image byte that belong to a value.
struct Part {
    int address;
    // A mask of 0xFF claims the whole byte; any narrower mask claims only those bits.
    quint8 mask;
};

using Show = std::function<QString(const RadioImage&)>;

// A value of the radio memory: where it is shown, its bits and how the
// program shows it (nothing: the bytes in hexadecimal).
struct Place {
    // -1 marks a value outside the channels, 0 the VFO and 1 to kMaxChannels the channels;
    // compareMemory sorts by this.
    int channel = -1;
    QString where;
    QString field;
    std::vector<Part> parts;
    // When empty, compareMemory shows the masked bytes in hex instead.
    Show show;
    bool reserved = false;
};

// Each byte is masked before printing: byte 0xAB with mask 0x0F gives "0B", and two parts give
// something like "0B 40".
QString hexOf(const RadioImage& image, const std::vector<Part>& parts) {
    QStringList bytes;
    for (const Part& p : parts)
        bytes
            << QString::number(image.u8(p.address) & p.mask, 16).toUpper().rightJustified(2, u'0');
    return bytes.join(QLatin1Char(' '));
}

// 0x0A50 gives "0x0A50" and 0x8 gives "0x0008".
QString addressText(int a) {
    return QStringLiteral("0x") + QString::number(a, 16).toUpper().rightJustified(4, u'0');
}

// run(0x0A50, 14) gives 14 whole-byte parts, 0x0A50 to 0x0A5D.
std::vector<Part> run(int first, int length, quint8 mask = 0xFF) {
    std::vector<Part> parts;
    for (int i = 0; i < length; ++i)
        parts.push_back({first + i, mask});
    return parts;
}

QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The entry `v` of a list, or the number for a value outside it.
QString entryOf(unsigned v, const QStringList& words) {
    // A value past the list or on an empty entry falls back to its number: duplex has three words,
    // so value 3 shows as "3".
    return v < unsigned(words.size()) && !words[int(v)].isEmpty() ? words[int(v)]
                                                                  : QString::number(v);
}

// The places of the memory a write sends, with the words of one language.
// Values are shown as the editor windows show them: list entries, "Off" and
// "On", channel numbers counted from 1.
class MemoryMap {
  public:
    explicit MemoryMap(int lang) : lang_(lang) {
        // Channels go in first, then the VFO, then the settings. The later stable sort keeps this
        // insertion order within a channel, so the field order in addChannel is the order shown.
        for (int n = 1; n <= kMaxChannels; ++n)
            addChannel(n);
        addChannel(0);
        addFunctionSetup();
        addKeys();
        addFmRadio();
        addMessages();
        addDtmf();
        // The 14 bytes from 0x0A50 have no show function and are marked reserved, so they are
        // shown in hex.
        add(-1, t(T::VerifyIdentification), {}, run(0x0A50, 14), {}, true);
    }
    const std::vector<Place>& places() const { return places_; }

  private:
    QString t(T id) const { return txtIn(id, lang_); }

    void add(int channel, QString where, QString field, std::vector<Part> parts, Show show = {},
             bool reserved = false) {
        places_.push_back({channel, std::move(where), std::move(field), std::move(parts),
                           std::move(show), reserved});
    }

    static Show number(int address, int bias = 0) {
        // The bias shifts the shown value, so a byte stored as 0 with bias 1 shows as "1".
        return
            [address, bias](const RadioImage& m) { return QString::number(m.u8(address) + bias); };
    }
    static Show bitsAs(int address, int low, int width, QStringList words) {
        return [=](const RadioImage& m) { return entryOf(m.bits(address, low, width), words); };
    }
    static Show byteAs(int address, QStringList words) {
        return [=](const RadioImage& m) { return entryOf(m.u8(address), words); };
    }
    Show onOff(int address, int bit) const {
        return bitsAs(address, bit, 1, {t(T::Off), t(T::On)});
    }
    Show onOffByte(int address) const { return byteAs(address, {t(T::Off), t(T::On)}); }
    // 0 "Off", 1 to `last` the value times `factor`; others as stored.
    Show offOrScaled(int address, int factor, int last = 255) const {
        // For TOT (factor 15, last 40): 0 gives "Off", 4 gives "60", and 41 gives "41" as stored.
        return [=, off = t(T::Off)](const RadioImage& m) {
            const int v = m.u8(address);
            if (v == 0) return off;
            return v <= last ? QString::number(v * factor) : QString::number(v);
        };
    }
    static QString frequency(const RadioImage& m, int address) {
        // The 32-bit value is divided by one million and shown with six decimals: 145500000 gives
        // "145.500000".
        return QString::number(double(m.be32(address)) / 1e6, 'f', 6);
    }
    static QString text(const RadioImage& m, int address, int size) {
        // Quoting makes an empty name or leading and trailing spaces visible in the report.
        return quoted(AnsiCodec::toUnicode(trimAtNul(getImageText(m, address, size).view())));
    }
    static QString dtmf(const RadioImage& m, int address) {
        return quoted(
            QString::fromLatin1(dtmfToDisplay(trimAtNul(getDtmfDigits(m, address).view()))));
    }
    static QString fm(const RadioImage& m, int address) {
        return quoted(QString::fromLatin1(trimAtNul(fmCodeToText(m.be16(address)).view())));
    }

    void addChannel(int n) {
        // s is the start of the 16-byte channel or VFO slot; every field below is an offset from
        // it, apart from the name and ID code.
        const int s = n == 0 ? kVfoSlotAddress : slotAddress(n);
        const QString where = n == 0 ? t(T::DiffVfo) : t(T::DiffChannel).arg(n);
        auto field = [&](T label, std::vector<Part> parts, Show show, bool reserved = false) {
            add(n, where, t(label), std::move(parts), std::move(show), reserved);
        };
        field(T::VfRxFrequency, run(s, 4), [s](const RadioImage& m) { return frequency(m, s); });
        field(T::VfOffset, run(s + 4, 4), [s](const RadioImage& m) { return frequency(m, s + 4); });
        // Byte 10 holds the high flag of the receive tone in bit 7, of the transmit tone in bit 6.
        auto tone = [s, none = t(T::None)](int byte, int flagBit) {
            return [=](const RadioImage& m) {
                // The tone code is built from its byte and its flag bit in byte 10. Code 0 shows
                // as "None", and a code without tone text shows as its number.
                const int code = imageToTone(m.u8(s + byte), m.bit(s + 10, flagBit));
                const QString shown = code == 0 ? none : toneText(code);
                return shown.isEmpty() ? QString::number(code) : shown;
            };
        };
        // This place claims both byte 8 and bit 7 of byte 10, so a change in either one reports as
        // a change of the decode tone.
        field(T::VfDecode, {{s + 8, 0xFF}, {s + 10, 0x80}}, tone(8, 7));
        field(T::VfEncode, {{s + 9, 0xFF}, {s + 10, 0x40}}, tone(9, 6));
        field(T::VfSignalingRelation, {{s + 10, 0x01}},
              bitsAs(s + 10, 0, 1, {t(T::And), t(T::Or)}));
        field(T::VfWhisper, {{s + 10, 0x02}}, onOff(s + 10, 1));
        field(T::VfPttId, {{s + 10, 0x0C}},
              bitsAs(s + 10, 2, 2,
                     {t(T::Off), QStringLiteral("BOT"), QStringLiteral("EOT"), t(T::Both)}));
        field(T::VfDuplex, {{s + 10, 0x30}},
              bitsAs(s + 10, 4, 2, {t(T::Off), QStringLiteral("+"), QStringLiteral("-")}));
        field(T::VfBusyLockout, {{s + 11, 0x03}},
              bitsAs(s + 11, 0, 2, {t(T::Off), t(T::Carrier), t(T::Repeater)}));
        field(T::VfTxPower, {{s + 11, 0x08}}, bitsAs(s + 11, 3, 1, {t(T::Low), t(T::High)}));
        // Values 0 and 1 both show as "Off", so a change between them has equal texts and
        // compareMemory falls back to hex.
        field(T::VfReverseTalkAround, {{s + 11, 0x30}},
              bitsAs(s + 11, 4, 2, {t(T::Off), t(T::Off), t(T::Reverse), t(T::TalkAround)}));
        field(T::VfSpacing, {{s + 11, 0x40}}, bitsAs(s + 11, 6, 1, {t(T::Narrow), t(T::Wide)}));
        field(T::VfTxStop, {{s + 11, 0x80}}, onOff(s + 11, 7));
        field(T::VfOptSignal, {{s + 12, 0x30}},
              bitsAs(s + 12, 4, 2, {t(T::None), QStringLiteral("DTMF")}));
        field(T::VfCompander, {{s + 12, 0x40}}, onOff(s + 12, 6));
        field(T::VfToneEncryption, {{s + 12, 0x80}}, onOff(s + 12, 7));
        field(T::VfAutodial, {{s + 13, 0xFF}}, byteAs(s + 13, {t(T::Off)}));
        // These bits have no show function and are marked reserved, so a change in them is
        // reported as masked hex.
        field(T::VfUnusedBits, {{s + 11, 0x04}, {s + 12, 0x0F}, {s + 14, 0xFF}, {s + 15, 0xFF}}, {},
              true);
        const int name = n == 0 ? kVfoNameAddress : nameAddress(n);
        field(T::VfName, run(name, 6), [name](const RadioImage& m) { return text(m, name, 6); });
        // The VFO has no ID code and no bits in the present or scan bitmaps.
        if (n == 0) return;
        field(T::VfIdCode, run(s + 0x1000, 16),
              [s](const RadioImage& m) { return text(m, s + 0x1000, 16); });
        // Channel n uses bit (n-1)%8 of byte (n-1)/8: channel 10 is byte 1, bit 1, mask 0x02.
        const int byte = (n - 1) / 8;
        const int bit = (n - 1) % 8;
        field(T::VfInList, {{kPresentBitmapAddress + byte, quint8(1 << bit)}},
              bitsAs(kPresentBitmapAddress + byte, bit, 1, {t(T::VerifyNo), t(T::VerifyYes)}));
        field(T::VfScanAdd, {{kScanAddBitmapAddress + byte, quint8(1 << bit)}},
              bitsAs(kScanAddBitmapAddress + byte, bit, 1, {t(T::Del), t(T::Add)}));
    }

    void addFunctionSetup() {
        // Image bytes 0x08B0-0x08CF in address order; fields no window shows
        // are named by their byte.
        struct Byte {
            T label;
            Show show;
        };
        // T::Count, which names no text, marks a byte that has no window label.
        constexpr T kHidden = T::Count;
        auto off = [this](int a) { return onOffByte(a); };
        const int b = 0x08B0;
        // Entry i describes byte b + i, so the 32 entries must stay in address order with none
        // left out.
        const Byte bytes[32] = {
            {T::RxFrequencyStep,
             byteAs(b + 0, {QStringLiteral("5K"), QStringLiteral("6.25K"), QStringLiteral("10K"),
                            QStringLiteral("12.5K"), QStringLiteral("15K"), QStringLiteral("20K"),
                            QStringLiteral("25K"), QStringLiteral("30K"), QStringLiteral("50K")})},
            {T::PriorityChannel, number(b + 1, 1)},
            {kHidden, number(b + 2)},
            {T::CallResponse, byteAs(b + 3, {t(T::Off), t(T::Vibration)})},
            {T::SquelchLevel, number(b + 4)},
            {T::BatterySave, off(b + 5)},
            {T::Beep, off(b + 6)},
            {T::VoxCancelOperation, off(b + 7)},
            {T::ChannelShowType, byteAs(b + 8, {t(T::ShowFrequencyAndNumber), t(T::ShowChAndNumber),
                                                t(T::ShowNameAndNumber)})},
            {kHidden, number(b + 9)},
            {T::VoxLevel, offOrScaled(b + 10, 1, 9)},
            {T::VoxDelay,
             [a = b + 11](const RadioImage& m) {
                 const int v = m.u8(a);
                 // Values 1 to 10 are half seconds, so 3 shows as "1.5"; 0 and anything above 10
                 // show as stored.
                 return v >= 1 && v <= 10 ? QString::number(v * 0.5, 'f', 1) : QString::number(v);
             }},
            {T::VoxProceedTone, off(b + 12)},
            {T::BacklightColor, byteAs(b + 13, {t(T::Green), t(T::Red), t(T::Orange)})},
            {T::Backlight, off(b + 14)},
            {T::SquelchTail, off(b + 15)},
            {T::TotTime, offOrScaled(b + 16, 15, 40)},
            {T::TotWarning, offOrScaled(b + 17, 1, 15)},
            {T::TotRepressKey, offOrScaled(b + 18, 1, 60)},
            {T::TotReset, offOrScaled(b + 19, 1, 30)},
            {kHidden, number(b + 20)},
            {kHidden, number(b + 21)},
            // The radio stores the work mode inverted: 0 channel, 1 frequency.
            {T::WorkMode, byteAs(b + 22, {t(T::Channel), t(T::Frequency)})},
            {kHidden, number(b + 23)},
            {T::AlertUnlocked, off(b + 24)},
            {T::KeyLocked, off(b + 25)},
            {T::ScanDwellTime,
             byteAs(b + 26, {QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15")})},
            {T::ResetAllowed, off(b + 27)},
            {T::BandExtension, off(b + 28)},
            {kHidden, number(b + 29)},
            {T::TbstFrequency,
             byteAs(b + 30, {QStringLiteral("1750Hz"), QStringLiteral("2100Hz"),
                             QStringLiteral("1000Hz"), QStringLiteral("1450Hz")})},
            {T::WorkChannel, number(b + 31, 1)},
        };
        const QString where = t(T::FunctionSetup);
        for (int i = 0; i < 32; ++i) {
            const int a = b + i;
            add(-1, where,
                bytes[i].label == kHidden ? t(T::VerifyByte).arg(addressText(a))
                                          : t(bytes[i].label),
                run(a, 1), bytes[i].show);
        }
        // The autodial memory byte lies outside this block, at 0x0A67, and is shown counted from
        // 1.
        add(-1, where, t(T::AutodialMemory), run(0x0A67, 1), number(0x0A67, 1));
        add(-1, where, t(T::VfPowerOnText), run(0x0F40, 6),
            [](const RadioImage& m) { return text(m, 0x0F40, 6); });
    }

    void addKeys() {
        const QString where = t(T::KeySetting);
        add(-1, where, t(T::VfPf1Long), run(0x08D0, 1), number(0x08D0));
        add(-1, where, t(T::VfPf1Short), run(0x08D1, 1), number(0x08D1));
        add(-1, where, t(T::Pf2Key), run(0x08D2, 1),
            byteAs(0x08D2, {t(T::TransientSquelchOff), t(T::SquelchOff)}));
    }

    void addFmRadio() {
        const QString where = t(T::RadioSetting);
        for (int i = 1; i <= kFmPresetCount; ++i) {
            // Each preset takes two bytes: preset 3 is at 0x09B4.
            const int a = 0x09B0 + 2 * (i - 1);
            add(-1, where, t(T::VfPreset).arg(i), run(a, 2),
                [a](const RadioImage& m) { return fm(m, a); });
        }
        add(-1, where, t(T::FmMode), run(0x09D8, 1), byteAs(0x09D8, {t(T::FmScan), t(T::Channel)}));
        add(-1, where, t(T::FmUseRadio), run(0x09D9, 1), onOffByte(0x09D9));
        add(-1, where, t(T::FmWorkChannel), run(0x09DA, 1), number(0x09DA, 1));
        add(-1, where, t(T::FmScanFrequency), run(0x09DB, 2),
            [](const RadioImage& m) { return fm(m, 0x09DB); });
    }

    void addMessages() {
        for (int line = 1; line <= 2; ++line) {
            const int a = 0x0A10 + 32 * (line - 1);
            add(-1, t(T::VerifyMessageLine).arg(line), {}, run(a, 32),
                [a](const RadioImage& m) { return text(m, a, 32); });
        }
    }

    void addDtmf() {
        const QString where = t(T::Dtmf);
        // "Off", then 100 to 1000 ms; the radio stores ms / 5.
        auto digitTime = [this](int a) { return offOrScaled(a, 5); };
        QStringList dCode{t(T::DCode)};
        for (int k = 1; k <= 16; ++k)
            dCode << QString::number(k) + t(T::Seconds);
        // settings and shows are parallel arrays: shows[i] displays settings[i], so an entry must
        // be added at the same position in both. 0x0A63 is added below as a reserved byte, and
        // 0x0A67 is covered in addFunctionSetup.
        const std::pair<int, T> settings[] = {
            {0x0A60, T::DtmfSpeed},       {0x0A61, T::FirstDigitDelay},
            {0x0A62, T::DCodeAssignment}, {0x0A64, T::SideTone},
            {0x0A65, T::FirstDigitTime},  {0x0A66, T::StarHashTone},
            {0x0A68, T::DecodeType},      {0x0A69, T::DecodingResponse},
            {0x0A6A, T::AutoAnswer},      {0x0A6B, T::IntervalCharacter},
            {0x0A6C, T::GroupCode},       {0x0A6D, T::AutoResetTimer},
        };
        const Show shows[] = {
            [](const RadioImage& m) { return QString::number(m.u8(0x0A60) * 50); },
            digitTime(0x0A61),
            byteAs(0x0A62, dCode),
            onOffByte(0x0A64),
            digitTime(0x0A65),
            digitTime(0x0A66),
            byteAs(0x0A68, {t(T::CodeSquelch), t(T::SelectiveCall)}),
            byteAs(0x0A69, {t(T::Off), t(T::BeepTone), t(T::BeepToneAndResponse)}),
            byteAs(0x0A6A, {t(T::AnswerBeep), t(T::IdCode), t(T::AutoAnswerCode)}),
            byteAs(0x0A6B,
                   QStringLiteral("0 1 2 3 4 5 6 7 8 9 A B C D * #").split(QLatin1Char(' '))),
            [off = t(T::Off)](const RadioImage& m) {
                const int v = m.u8(0x0A6C);
                if (v == 0) return off;
                if (v > 15) return QString::number(v);
                // A group code from 1 to 15 becomes one uppercase hex digit passed through
                // dtmfToDisplay, so 10 starts as "A"; 0 is "Off" and values above 15 are shown as
                // stored.
                return QString::fromLatin1(dtmfToDisplay(QByteArray::number(v, 16).toUpper()));
            },
            offOrScaled(0x0A6D, 1),
        };
        for (size_t i = 0; i < std::size(settings); ++i)
            add(-1, where, t(settings[i].second), run(settings[i].first, 1), shows[i]);
        add(-1, where, t(T::VerifyByte).arg(addressText(0x0A63)), run(0x0A63, 1), number(0x0A63),
            true);
        for (int k = 1; k <= kAutodialCount; ++k) {
            // Each autodial memory is 16 bytes from 0x0A70: memory 2 starts at 0x0A80.
            const int a = 0x0A70 + 16 * (k - 1);
            add(-1, t(T::VerifyAutodialMemory).arg(k), {}, run(a, 16),
                [a](const RadioImage& m) { return dtmf(m, a); });
        }
        const std::pair<int, T> codes[] = {{0x0B70, T::BotCode},
                                           {0x0B80, T::EotCode},
                                           {0x0B90, T::RemotelyStun},
                                           {0x0BA0, T::RemotelyKill}};
        for (const auto& code : codes) {
            const int a = code.first; // a lambda may not capture a structured binding in clang 14
            add(-1, where, t(code.second), run(a, 16),
                [a](const RadioImage& m) { return dtmf(m, a); });
        }
    }

    int lang_;
    std::vector<Place> places_;
};

// The map of a language, built once: the texts of both languages are fixed.
const MemoryMap& mapOf(int lang) {
    // 2 picks Chinese and any other value English; each map is built on first use and then kept.
    if (lang == 2) {
        static const MemoryMap kChinese(2);
        return kChinese;
    }
    static const MemoryMap kEnglish(1);
    return kEnglish;
}

MemoryDifference difference(int channel, int at, QString where, QString field, QString first,
                            QString second, bool reserved) {
    MemoryDifference d;
    d.channel = channel;
    d.address = at;
    d.where = std::move(where);
    d.field = std::move(field);
    d.first = std::move(first);
    d.second = std::move(second);
    d.reserved = reserved;
    return d;
}

// Differing bytes that no value claims: runs of neighbouring bytes.
void addUnclaimed(const RadioImage& a, const RadioImage& b, const std::vector<quint8>& claimed,
                  int end, int lang, QList<MemoryDifference>& out) {
    constexpr int kShownBytes = 8;
    // A byte counts as loose when it differs in a bit that no place claims: if only mask 0x0F is
    // claimed, a change in bit 4 is loose.
    auto loose = [&](int at) { return ((a.u8(at) ^ b.u8(at)) & ~claimed[size_t(at)]) != 0; };
    for (int at = 0; at < end;) {
        if (!loose(at)) {
            ++at;
            continue;
        }
        int last = at + 1;
        while (last < end && loose(last))
            ++last;
        // At most 8 bytes are printed, with " ..." when the run is longer: a 12-byte run from
        // 0x0100 shows 8 bytes and the range "0x0100-0x010B".
        const std::vector<Part> parts = run(at, std::min(last - at, kShownBytes));
        QString first = hexOf(a, parts), second = hexOf(b, parts);
        if (last - at > kShownBytes) {
            first += QStringLiteral(" ...");
            second += QStringLiteral(" ...");
        }
        const QString range =
            last - at == 1 ? addressText(at) : addressText(at) + u'-' + addressText(last - 1);
        out << difference(-1, at, txtIn(T::VerifyUnusedMemory, lang).arg(range), {}, first, second,
                          true);
        // Resuming after the run keeps one run from being reported twice.
        at = last;
    }
}

} // namespace

QList<MemoryDifference> compareMemory(const RadioImage& first, const RadioImage& second,
                                      int langIndex, int end) {
    QList<MemoryDifference> out;
    // end is held to the image size. The quick scan returns an empty list for identical images
    // without building the map.
    end = std::clamp(end, 0, RadioImage::kSize);
    bool differs = false;
    for (int a = 0; a < end && !differs; ++a)
        differs = first.u8(a) != second.u8(a);
    if (!differs) return out;

    std::vector<quint8> claimed(size_t(end), 0);
    for (const Place& place : mapOf(langIndex).places()) {
        int at = -1;
        for (const Part& p : place.parts) {
            // Parts at or past end are skipped, because claimed covers only the bytes below end.
            if (p.address >= end) continue;
            claimed[size_t(p.address)] |= p.mask;
            // at is the first address where this place differs in its own bits; it becomes the
            // sort key for places outside the channels.
            if (at < 0 && ((first.u8(p.address) ^ second.u8(p.address)) & p.mask)) at = p.address;
        }
        if (at < 0) continue;
        QString a = place.show ? place.show(first) : QString();
        QString b = place.show ? place.show(second) : QString();
        // Different raw values can show the same text (reverse 0 and 1 both "Off"), so equal texts
        // fall back to hex to show the change.
        if (a == b) {
            a = hexOf(first, place.parts);
            b = hexOf(second, place.parts);
        }
        out << difference(place.channel, at, place.where, place.field, a, b, place.reserved);
    }
    // Bits claimed by any place are excluded here even when that place did not differ, so no
    // change is reported twice.
    addUnclaimed(first, second, claimed, end, langIndex, out);
    std::stable_sort(
        out.begin(), out.end(), [](const MemoryDifference& a, const MemoryDifference& b) {
            // Channels in number order (the VFO first), then the rest by address.
            const int ka = a.channel < 0 ? kMaxChannels + 1 : a.channel;
            const int kb = b.channel < 0 ? kMaxChannels + 1 : b.channel;
            // Channels sort by number with the VFO (0) first, and everything else follows. Entries
            // of one channel compare equal, so the stable sort keeps their insertion order; the
            // rest go by address.
            return ka != kb ? ka < kb : (a.channel >= 0 ? false : a.address < b.address);
        });
    return out;
}

} // namespace zelk7m
