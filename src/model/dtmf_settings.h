// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fixed_text.h"

#include <QtGlobal>

#include <array>

namespace zelk7m {

class RadioImage;

// A DTMF code: hex digits with "E" for "*" and "F" for "#", and its length.
struct DtmfCode {
    qint16 Length = 0;
    FixedText<16> Code;

    template <class V> void visit(V&& v) { v(Length), v(Code); }
    bool operator==(const DtmfCode&) const = default;
};

inline constexpr int AutodialCount = 16;

struct DtmfSettings {
    qint16 DtmfSpeed = 20;
    qint16 FirstDigitTime = 0;
    qint16 FirstDigitDelay = 20;
    qint16 StarHashTone = 0;
    qint16 DCodeAssignment = 0;
    qint16 SideTone = 1;
    qint16 DecodeType = 0;
    qint16 DecodingResponse = 0;
    qint16 AutoAnswer = 0;
    qint16 IntervalCharacter = 15;
    qint16 GroupCode = 0;
    qint16 AutoResetTimer = 10;
    DtmfCode Bot; // BotLength, BotCode
    DtmfCode Eot;
    DtmfCode Stun;
    DtmfCode Kill;
    std::array<DtmfCode, AutodialCount> Autodial{};

    template <class V> void visit(V&& v) {
        v(DtmfSpeed), v(FirstDigitTime), v(FirstDigitDelay), v(StarHashTone), v(DCodeAssignment),
            v(SideTone), v(DecodeType), v(DecodingResponse), v(AutoAnswer), v(IntervalCharacter),
            v(GroupCode), v(AutoResetTimer);
        for (DtmfCode* c : {&Bot, &Eot, &Stun, &Kill})
            c->visit(v);
        for (DtmfCode& c : Autodial)
            c.visit(v);
    }
    bool operator==(const DtmfSettings&) const = default;
};

// Settings 0x0A60-0x0A6D (0x0A67 is AutodialMemory - 1 of the option
// features), autodial memories 0x0A70-0x0B6F, codes 0x0B70-0x0BAF.
// Each code goes into the image in trimmed form.
void EncodeDtmfSettings(const DtmfSettings& dtmf, int autodialMemory, RadioImage& image);
void DecodeDtmfSettings(const RadioImage& image, DtmfSettings& dtmf, qint16& autodialMemory);

} // namespace zelk7m
