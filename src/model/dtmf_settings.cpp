// SPDX-License-Identifier: GPL-3.0-or-later
#include "dtmf_settings.h"

#include "image.h"
#include "text_codecs.h"

#include <array>
#include <utility>

namespace zelk7m {

namespace {
using Field = qint16 DtmfSettings::*;

// Encode and decode walk the same member-to-address table, so the two stay in step. Each setting
// takes one byte; 0x0A63 is not in the table, and 0x0A67 holds the autodial memory.
constexpr std::array<std::pair<Field, int>, 12> kSettingBytes = {{
    {&DtmfSettings::dtmfSpeed, 0x0A60},
    {&DtmfSettings::firstDigitDelay, 0x0A61},
    {&DtmfSettings::dCodeAssignment, 0x0A62},
    {&DtmfSettings::sideTone, 0x0A64},
    {&DtmfSettings::firstDigitTime, 0x0A65},
    {&DtmfSettings::starHashTone, 0x0A66},
    {&DtmfSettings::decodeType, 0x0A68},
    {&DtmfSettings::decodingResponse, 0x0A69},
    {&DtmfSettings::autoAnswer, 0x0A6A},
    {&DtmfSettings::intervalCharacter, 0x0A6B},
    {&DtmfSettings::groupCode, 0x0A6C},
    {&DtmfSettings::autoResetTimer, 0x0A6D},
}};
constexpr int kAutodialMemoryAddress = 0x0A67;
constexpr int kAutodialAddress = 0x0A70;
constexpr int kCodesAddress = 0x0B70;

// Every code takes a 16-byte slot: bot, eot, stun and kill from 0x0B70, and autodial memory k at
// 0x0A70 + 16 k. The template serves both the const encode and the mutable decode.
template <class Settings, class F> void forEachCode(Settings& dtmf, F&& f) {
    const std::array codes = {&dtmf.bot, &dtmf.eot, &dtmf.stun, &dtmf.kill};
    for (int i = 0; i < 4; ++i)
        f(*codes[i], kCodesAddress + 16 * i);
    for (int k = 0; k < kAutodialCount; ++k)
        f(dtmf.autodial[k], kAutodialAddress + 16 * k);
}
} // namespace

void encodeDtmfSettings(const DtmfSettings& dtmf, int autodialMemory, RadioImage& image) {
    for (const auto& [field, address] : kSettingBytes)
        image.setU8(address, unsigned(dtmf.*field));
    // The memory number is stored zero-based: memory 1 is written as byte 0, and decoding adds 1
    // back.
    image.setU8(kAutodialMemoryAddress, unsigned(autodialMemory - 1));
    forEachCode(dtmf, [&](const DtmfCode& code, int address) {
        // Only the digits reach the image; the length member is neither written nor read here.
        auto digits = code.code;
        digits.assign(trimAtNul(code.code.view()));
        putDtmfDigits(trimAtNul(digits.view()), image, address);
    });
}

void decodeDtmfSettings(const RadioImage& image, DtmfSettings& dtmf, qint16& autodialMemory) {
    for (const auto& [field, address] : kSettingBytes)
        dtmf.*field = image.u8(address);
    autodialMemory = qint16(image.u8(kAutodialMemoryAddress) + 1);
    forEachCode(dtmf, [&](DtmfCode& code, int address) {
        code.code.assign(getDtmfDigits(image, address));
    });
}

} // namespace zelk7m
