// SPDX-License-Identifier: GPL-3.0-or-later
#include "option_features.h"

#include "image.h"
#include "text_codecs.h"

#include <array>
#include <utility>

namespace zelk7m {

namespace {
using Field = qint16 OptionFeatures::*;

// One image byte per field, stored as it is. WorkMode (0x08C6) is inverted and
// ResetAllowed (0x08CB) is capped on reading, so both are handled apart.
// Note 0x08B7 and 0x08B8 hold the fields in the opposite order of the record.
constexpr std::array<std::pair<Field, int>, 30> plainBytes = {{
    {&OptionFeatures::RxStep, 0x08B0},
    {&OptionFeatures::OptPriorityChannel, 0x08B1},
    {&OptionFeatures::VoicePrompt, 0x08B2},
    {&OptionFeatures::CallResponse, 0x08B3},
    {&OptionFeatures::SquelchLevel, 0x08B4},
    {&OptionFeatures::BatterySave, 0x08B5},
    {&OptionFeatures::Beep, 0x08B6},
    {&OptionFeatures::VoxCancelOperation, 0x08B7},
    {&OptionFeatures::ChannelShowType, 0x08B8},
    {&OptionFeatures::VoxFunction, 0x08B9},
    {&OptionFeatures::VoxLevel, 0x08BA},
    {&OptionFeatures::VoxDelay, 0x08BB},
    {&OptionFeatures::VoxProceedTone, 0x08BC},
    {&OptionFeatures::BacklightColor, 0x08BD},
    {&OptionFeatures::Backlight, 0x08BE},
    {&OptionFeatures::SquelchTailNoSignal, 0x08BF},
    {&OptionFeatures::Tot, 0x08C0},
    {&OptionFeatures::TotWarning, 0x08C1},
    {&OptionFeatures::TotRepressKey, 0x08C2},
    {&OptionFeatures::TotReset, 0x08C3},
    {&OptionFeatures::InhibitInitialize, 0x08C4},
    {&OptionFeatures::StartingDisplay, 0x08C5},
    {&OptionFeatures::TailEliminator, 0x08C7},
    {&OptionFeatures::AlertUnlocked, 0x08C8},
    {&OptionFeatures::KeyLocked, 0x08C9},
    {&OptionFeatures::ScanDwellTime, 0x08CA},
    {&OptionFeatures::BandExtension, 0x08CC},
    {&OptionFeatures::ChannelLocked, 0x08CD},
    {&OptionFeatures::TbstFrequency, 0x08CE},
    {&OptionFeatures::WorkChannel, 0x08CF},
}};
constexpr int WorkModeAddress = 0x08C6;
constexpr int ResetAllowedAddress = 0x08CB;
constexpr int StartupTextAddress = 0x0F40;
constexpr int FeatureFlagsAddress = 0x0A80;
} // namespace

void EncodeOptionFeatures(const OptionFeatures& options, RadioImage& image) {
    for (const auto& [field, address] : plainBytes)
        image.setU8(address, unsigned(options.*field));
    image.setU8(WorkModeAddress, unsigned(1 - options.WorkMode));
    image.setU8(ResetAllowedAddress, unsigned(options.ResetAllowed));
    auto startup = options.StartupText;
    startup.assign(TrimAtNul(options.StartupText.view()));
    PutImageText(startup.view(), image, StartupTextAddress, 6, 0x00);
}

void DecodeOptionFeatures(const RadioImage& image, OptionFeatures& options) {
    for (const auto& [field, address] : plainBytes)
        options.*field = qint16(image.u8(address));
    options.WorkMode = qint16(1 - image.u8(WorkModeAddress));
    options.ResetAllowed = image.u8(ResetAllowedAddress) > 1 ? 1 : image.u8(ResetAllowedAddress);
    options.StartupText.assign(GetImageText(image, StartupTextAddress, 6));
}

void CompleteFeatureFlags(std::array<qint16, FeatureFlagCount>& flags, const RadioImage& image) {
    for (int k = 0; k < FeatureFlagCount; ++k)
        if (flags[k] == 0) flags[k] = image.bit(FeatureFlagsAddress, k) ? 1 : 0;
}

} // namespace zelk7m
