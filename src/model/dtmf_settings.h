// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fixed_text.h"

#include <QtGlobal>

#include <array>

namespace zelk7m {

class RadioImage;

// A DTMF code: hex digits with "E" for "*" and "F" for "#", and its length.
struct DtmfCode {
    qint16 length = 0;
    FixedText<16> code;

    template <class V> void visit(V&& v) { v(length), v(code); }
    bool operator==(const DtmfCode&) const = default;
};

inline constexpr int kAutodialCount = 16;

struct DtmfSettings {
    qint16 dtmfSpeed = 20;
    qint16 firstDigitTime = 0;
    qint16 firstDigitDelay = 20;
    qint16 starHashTone = 0;
    qint16 dCodeAssignment = 0;
    qint16 sideTone = 1;
    qint16 decodeType = 0;
    qint16 decodingResponse = 0;
    qint16 autoAnswer = 0;
    qint16 intervalCharacter = 15;
    qint16 groupCode = 0;
    qint16 autoResetTimer = 10;
    DtmfCode bot; // BotLength, BotCode
    DtmfCode eot;
    DtmfCode stun;
    DtmfCode kill;
    std::array<DtmfCode, kAutodialCount> autodial{};

    template <class V> void visit(V&& v) {
        v(dtmfSpeed), v(firstDigitTime), v(firstDigitDelay), v(starHashTone), v(dCodeAssignment),
            v(sideTone), v(decodeType), v(decodingResponse), v(autoAnswer), v(intervalCharacter),
            v(groupCode), v(autoResetTimer);
        for (DtmfCode* c : {&bot, &eot, &stun, &kill})
            c->visit(v);
        for (DtmfCode& c : autodial)
            c.visit(v);
    }
    bool operator==(const DtmfSettings&) const = default;
};

// Settings 0x0A60-0x0A6D (0x0A67 is AutodialMemory - 1 of the option
// features), autodial memories 0x0A70-0x0B6F, codes 0x0B70-0x0BAF.
// Each code goes into the image in trimmed form.
void encodeDtmfSettings(const DtmfSettings& dtmf, int autodialMemory, RadioImage& image);
void decodeDtmfSettings(const RadioImage& image, DtmfSettings& dtmf, qint16& autodialMemory);

} // namespace zelk7m
