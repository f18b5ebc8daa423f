// SPDX-License-Identifier: GPL-3.0-or-later
#include "verify.h"

#include "clone_engine.h"

#include "lang/texts.h"
#include "model/channel.h"
#include "model/fm_radio.h"
#include "model/text_codecs.h"
#include "model/tone.h"

#include <functional>
#include <vector>

namespace zelk7m {

namespace {

// Bits of one image byte that belong to a value.
struct Part {
    int address;
    quint8 mask;
};

using Show = std::function<QString(const RadioImage&)>;

// A value of the radio memory: where it is shown, its bits and how the
// program shows it (nothing: the bytes in hexadecimal).
struct Place {
    int channel = -1;
    QString where;
    QString field;
    std::vector<Part> parts;
    Show show;
};

QString hexOf(const RadioImage& image, const std::vector<Part>& parts) {
    QStringList bytes;
    for (const Part& p : parts)
        bytes
            << QString::number(image.u8(p.address) & p.mask, 16).toUpper().rightJustified(2, u'0');
    return bytes.join(QLatin1Char(' '));
}

QString address(int a) {
    return QStringLiteral("0x") + QString::number(a, 16).toUpper().rightJustified(4, u'0');
}

std::vector<Part> run(int first, int length, quint8 mask = 0xFF) {
    std::vector<Part> parts;
    for (int i = 0; i < length; ++i)
        parts.push_back({first + i, mask});
    return parts;
}

QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The places of the memory a write sends, with the words of one language.
class MemoryMap {
  public:
    explicit MemoryMap(int lang) : lang_(lang) {
        for (int n = 1; n <= MaxChannels; ++n)
            addChannel(n);
        addChannel(0);
        addFunctionSetup();
        addKeys();
        addFmRadio();
        addMessages();
        addDtmf();
        add(-1, t(T::VerifyIdentification), {}, run(0x0A50, 14));
    }
    const std::vector<Place>& places() const { return places_; }

  private:
    QString t(T id) const { return TxtIn(id, lang_); }

    void add(int channel, QString where, QString field, std::vector<Part> parts, Show show = {}) {
        places_.push_back(
            {channel, std::move(where), std::move(field), std::move(parts), std::move(show)});
    }

    Show number(int address, int bias = 0) const {
        return
            [address, bias](const RadioImage& m) { return QString::number(m.u8(address) + bias); };
    }
    Show bitsAs(int address, int low, int width, QStringList words) const {
        return [=](const RadioImage& m) {
            const unsigned v = m.bits(address, low, width);
            return v < unsigned(words.size()) && !words[int(v)].isEmpty() ? words[int(v)]
                                                                          : QString::number(v);
        };
    }
    Show onOff(int address, int bit) const {
        return bitsAs(address, bit, 1, {t(T::Off), t(T::On)});
    }
    static QString frequency(const RadioImage& m, int address) {
        return QString::number(double(m.be32(address)) / 1e6, 'f', 6);
    }
    static QString text(const RadioImage& m, int address, int size) {
        return quoted(AnsiCodec::toUnicode(TrimAtNul(GetImageText(m, address, size).view())));
    }
    static QString dtmf(const RadioImage& m, int address) {
        return quoted(
            QString::fromLatin1(DtmfToDisplay(TrimAtNul(GetDtmfDigits(m, address).view()))));
    }
    static QString fm(const RadioImage& m, int address) {
        return quoted(QString::fromLatin1(TrimAtNul(FmCodeToText(m.be16(address)).view())));
    }

    void addChannel(int n) {
        const int s = n == 0 ? VfoSlotAddress : SlotAddress(n);
        const QString where = n == 0 ? t(T::DiffVfo) : t(T::DiffChannel).arg(n);
        auto field = [&](T label, std::vector<Part> parts, Show show) {
            add(n, where, t(label), std::move(parts), std::move(show));
        };
        field(T::VfRxFrequency, run(s, 4), [s](const RadioImage& m) { return frequency(m, s); });
        field(T::VfOffset, run(s + 4, 4), [s](const RadioImage& m) { return frequency(m, s + 4); });
        // Byte 10 holds the high flag of the receive tone in bit 7, of the transmit tone in bit 6.
        auto tone = [s, none = t(T::None)](int byte, int flagBit) {
            return [=](const RadioImage& m) {
                const int code = ImageToTone(m.u8(s + byte), m.bit(s + 10, flagBit));
                const QString shown = code == 0 ? none : ToneText(code);
                return shown.isEmpty() ? QString::number(code) : shown;
            };
        };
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
        field(T::VfBusyLockout, {{s + 11, 0x03}}, bitsAs(s + 11, 0, 2, {}));
        field(T::VfTxPower, {{s + 11, 0x08}}, bitsAs(s + 11, 3, 1, {t(T::Low), t(T::High)}));
        field(T::VfReverseTalkAround, {{s + 11, 0x30}},
              bitsAs(s + 11, 4, 2, {t(T::Off), t(T::Off), t(T::Reverse), t(T::TalkAround)}));
        field(T::VfSpacing, {{s + 11, 0x40}}, bitsAs(s + 11, 6, 1, {t(T::Narrow), t(T::Wide)}));
        field(T::VfTxStop, {{s + 11, 0x80}}, onOff(s + 11, 7));
        field(T::VfOptSignal, {{s + 12, 0x30}},
              bitsAs(s + 12, 4, 2, {t(T::None), QStringLiteral("DTMF")}));
        field(T::VfCompander, {{s + 12, 0x40}}, onOff(s + 12, 6));
        field(T::VfToneEncryption, {{s + 12, 0x80}}, onOff(s + 12, 7));
        field(T::VfAutodial, {{s + 13, 0xFF}}, number(s + 13));
        field(T::VfUnusedBits, {{s + 11, 0x04}, {s + 12, 0x0F}, {s + 14, 0xFF}, {s + 15, 0xFF}},
              {});
        const int name = n == 0 ? VfoNameAddress : NameAddress(n);
        field(T::VfName, run(name, 6), [name](const RadioImage& m) { return text(m, name, 6); });
        if (n == 0) return;
        field(T::VfIdCode, run(s + 0x1000, 16),
              [s](const RadioImage& m) { return text(m, s + 0x1000, 16); });
        const int byte = (n - 1) / 8;
        const int bit = (n - 1) % 8;
        field(T::VfInList, {{PresentBitmapAddress + byte, quint8(1 << bit)}},
              bitsAs(PresentBitmapAddress + byte, bit, 1, {t(T::VerifyNo), t(T::VerifyYes)}));
        field(T::VfScanAdd, {{ScanAddBitmapAddress + byte, quint8(1 << bit)}},
              bitsAs(ScanAddBitmapAddress + byte, bit, 1, {t(T::Del), t(T::Add)}));
    }

    void addFunctionSetup() {
        // Image bytes 0x08B0-0x08CF in address order; hidden fields by their byte.
        constexpr T none = T::Count_;
        constexpr T labels[32] = {
            T::RxFrequencyStep,
            T::PriorityChannel,
            none,
            T::CallResponse,
            T::SquelchLevel,
            T::BatterySave,
            T::Beep,
            T::VoxCancelOperation,
            T::ChannelShowType,
            none,
            T::VoxLevel,
            T::VoxDelay,
            T::VoxProceedTone,
            T::BacklightColor,
            T::Backlight,
            T::SquelchTail,
            T::TotTime,
            T::TotWarning,
            T::TotRepressKey,
            T::TotReset,
            none,
            none,
            T::WorkMode,
            none,
            T::AlertUnlocked,
            T::KeyLocked,
            T::ScanDwellTime,
            T::ResetAllowed,
            T::BandExtension,
            none,
            T::TbstFrequency,
            T::WorkChannel,
        };
        const QString where = t(T::FunctionSetup);
        for (int i = 0; i < 32; ++i) {
            const int a = 0x08B0 + i;
            add(-1, where, labels[i] == none ? t(T::VerifyByte).arg(address(a)) : t(labels[i]),
                run(a, 1), number(a));
        }
        add(-1, where, t(T::AutodialMemory), run(0x0A67, 1), number(0x0A67, 1));
        add(-1, where, t(T::VfPowerOnText), run(0x0F40, 6),
            [](const RadioImage& m) { return text(m, 0x0F40, 6); });
    }

    void addKeys() {
        const QString where = t(T::KeySetting);
        add(-1, where, t(T::VfPf1Long), run(0x08D0, 1), number(0x08D0));
        add(-1, where, t(T::VfPf1Short), run(0x08D1, 1), number(0x08D1));
        add(-1, where, t(T::Pf2Key), run(0x08D2, 1), number(0x08D2));
    }

    void addFmRadio() {
        const QString where = t(T::RadioSetting);
        for (int i = 1; i <= FmPresetCount; ++i) {
            const int a = 0x09B0 + 2 * (i - 1);
            add(-1, where, t(T::VfPreset).arg(i), run(a, 2),
                [a](const RadioImage& m) { return fm(m, a); });
        }
        add(-1, where, t(T::FmMode), run(0x09D8, 1), number(0x09D8));
        add(-1, where, t(T::FmUseRadio), run(0x09D9, 1), number(0x09D9));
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
        const std::pair<int, T> settings[] = {
            {0x0A60, T::DtmfSpeed},         {0x0A61, T::FirstDigitDelay},
            {0x0A62, T::DCodeAssignment},   {0x0A63, T::Count_},
            {0x0A64, T::SideTone},          {0x0A65, T::FirstDigitTime},
            {0x0A66, T::StarHashTone},      {0x0A68, T::DecodeType},
            {0x0A69, T::DecodingResponse},  {0x0A6A, T::AutoAnswer},
            {0x0A6B, T::IntervalCharacter}, {0x0A6C, T::GroupCode},
            {0x0A6D, T::AutoResetTimer},
        };
        for (const auto& [a, label] : settings)
            add(-1, where, label == T::Count_ ? t(T::VerifyByte).arg(address(a)) : t(label),
                run(a, 1), number(a));
        for (int k = 1; k <= 16; ++k) {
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

WriteMismatch mismatch(int lang, int channel, int at, QString where, QString field, QString written,
                       QString readBack) {
    WriteMismatch m;
    m.channel = channel;
    m.address = at;
    m.where = std::move(where);
    m.field = std::move(field);
    m.written = std::move(written);
    m.readBack = std::move(readBack);
    m.langIndex = lang;
    return m;
}

// Differing bytes that no value claims: runs of neighbouring bytes.
void addUnclaimed(const RadioImage& sent, const RadioImage& back,
                  const std::array<quint8, WrittenImageEnd>& claimed, int lang,
                  QList<WriteMismatch>& out) {
    constexpr int shownBytes = 8;
    for (int a = 0; a < WrittenImageEnd;) {
        const quint8 loose = quint8((sent.u8(a) ^ back.u8(a)) & ~claimed[size_t(a)]);
        if (loose == 0) {
            ++a;
            continue;
        }
        int end = a + 1;
        while (end < WrittenImageEnd && ((sent.u8(end) ^ back.u8(end)) & ~claimed[size_t(end)]))
            ++end;
        const std::vector<Part> parts = run(a, std::min(end - a, shownBytes));
        QString written = hexOf(sent, parts), readBack = hexOf(back, parts);
        if (end - a > shownBytes) {
            written += QStringLiteral(" ...");
            readBack += QStringLiteral(" ...");
        }
        const QString range = end - a == 1 ? address(a) : address(a) + u'-' + address(end - 1);
        out << mismatch(lang, -1, a, TxtIn(T::VerifyUnusedMemory, lang).arg(range), {}, written,
                        readBack);
        a = end;
    }
}

} // namespace

QString WriteMismatch::text() const {
    if (field.isEmpty()) return TxtIn(T::VerifyValues, langIndex).arg(where, written, readBack);
    return TxtIn(T::VerifyFieldValues, langIndex).arg(where, field, written, readBack);
}

QList<WriteMismatch> CompareWrittenImage(const RadioImage& sent, const RadioImage& readBack,
                                         int langIndex) {
    QList<WriteMismatch> out;
    bool differs = false;
    for (int a = 0; a < WrittenImageEnd && !differs; ++a)
        differs = sent.u8(a) != readBack.u8(a);
    if (!differs) return out;

    std::array<quint8, WrittenImageEnd> claimed{};
    const MemoryMap map(langIndex);
    for (const Place& place : map.places()) {
        int first = -1;
        for (const Part& p : place.parts) {
            if (p.address < WrittenImageEnd) claimed[size_t(p.address)] |= p.mask;
            if (first < 0 && ((sent.u8(p.address) ^ readBack.u8(p.address)) & p.mask))
                first = p.address;
        }
        if (first < 0) continue;
        QString written = place.show ? place.show(sent) : QString();
        QString back = place.show ? place.show(readBack) : QString();
        if (written == back) {
            written = hexOf(sent, place.parts);
            back = hexOf(readBack, place.parts);
        }
        out << mismatch(langIndex, place.channel, first, place.where, place.field, written, back);
    }
    addUnclaimed(sent, readBack, claimed, langIndex, out);
    std::stable_sort(out.begin(), out.end(), [](const WriteMismatch& a, const WriteMismatch& b) {
        // Channels in number order (the VFO first), then the rest by address.
        const int ka = a.channel < 0 ? MaxChannels + 1 : a.channel;
        const int kb = b.channel < 0 ? MaxChannels + 1 : b.channel;
        return ka != kb ? ka < kb : (a.channel >= 0 ? false : a.address < b.address);
    });
    return out;
}

WrittenData TakeWrittenData(const CloneEngine& engine) {
    return {engine.Image, engine.TestModeOn, engine.TestData};
}

QList<WriteMismatch> CompareReadBack(const WrittenData& written, const CloneEngine& engine,
                                     int langIndex) {
    QList<WriteMismatch> out = CompareWrittenImage(written.image, engine.Image, langIndex);
    if (written.testMode && written.testData != engine.TestData) {
        auto hex = [](const TestBytes& b) {
            return QString::fromLatin1(
                QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()))
                    .toHex(' ')
                    .toUpper());
        };
        out << mismatch(langIndex, -1, CloneEngine::TestDataAddress, TxtIn(T::TestData, langIndex),
                        {}, hex(written.testData), hex(engine.TestData));
    }
    return out;
}

} // namespace zelk7m
