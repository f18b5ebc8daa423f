// SPDX-License-Identifier: GPL-3.0-or-later
#include "dtmf_settings.h"

#include "image.h"
#include "text_codecs.h"

#include <array>
#include <utility>

namespace zelk7m {

namespace {
using Field = qint16 DtmfSettings::*;

constexpr std::array<std::pair<Field, int>, 12> settingBytes = {{
    {&DtmfSettings::DtmfSpeed, 0x0A60},
    {&DtmfSettings::FirstDigitDelay, 0x0A61},
    {&DtmfSettings::DCodeAssignment, 0x0A62},
    {&DtmfSettings::SideTone, 0x0A64},
    {&DtmfSettings::FirstDigitTime, 0x0A65},
    {&DtmfSettings::StarHashTone, 0x0A66},
    {&DtmfSettings::DecodeType, 0x0A68},
    {&DtmfSettings::DecodingResponse, 0x0A69},
    {&DtmfSettings::AutoAnswer, 0x0A6A},
    {&DtmfSettings::IntervalCharacter, 0x0A6B},
    {&DtmfSettings::GroupCode, 0x0A6C},
    {&DtmfSettings::AutoResetTimer, 0x0A6D},
}};
constexpr int AutodialMemoryAddress = 0x0A67;
constexpr int AutodialAddress = 0x0A70;
constexpr int CodesAddress = 0x0B70;

template <class Settings, class F> void forEachCode(Settings& dtmf, F&& f) {
    const std::array codes = {&dtmf.Bot, &dtmf.Eot, &dtmf.Stun, &dtmf.Kill};
    for (int i = 0; i < 4; ++i)
        f(*codes[i], CodesAddress + 16 * i);
    for (int k = 0; k < AutodialCount; ++k)
        f(dtmf.Autodial[k], AutodialAddress + 16 * k);
}
} // namespace

void EncodeDtmfSettings(const DtmfSettings& dtmf, int autodialMemory, RadioImage& image) {
    for (const auto& [field, address] : settingBytes)
        image.setU8(address, unsigned(dtmf.*field));
    image.setU8(AutodialMemoryAddress, unsigned(autodialMemory - 1));
    forEachCode(dtmf, [&](const DtmfCode& code, int address) {
        auto digits = code.Code;
        digits.assign(TrimAtNul(code.Code.view()));
        PutDtmfDigits(TrimAtNul(digits.view()), image, address);
    });
}

void DecodeDtmfSettings(const RadioImage& image, DtmfSettings& dtmf, qint16& autodialMemory) {
    for (const auto& [field, address] : settingBytes)
        dtmf.*field = image.u8(address);
    autodialMemory = qint16(image.u8(AutodialMemoryAddress) + 1);
    forEachCode(dtmf, [&](DtmfCode& code, int address) {
        code.Code.assign(GetDtmfDigits(image, address));
    });
}

} // namespace zelk7m
