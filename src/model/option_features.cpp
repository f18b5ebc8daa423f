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
constexpr std::array<std::pair<Field, int>, 30> kPlainBytes = {{
    {&OptionFeatures::rxStep, 0x08B0},
    {&OptionFeatures::optPriorityChannel, 0x08B1},
    {&OptionFeatures::voicePrompt, 0x08B2},
    {&OptionFeatures::callResponse, 0x08B3},
    {&OptionFeatures::squelchLevel, 0x08B4},
    {&OptionFeatures::batterySave, 0x08B5},
    {&OptionFeatures::beep, 0x08B6},
    {&OptionFeatures::voxCancelOperation, 0x08B7},
    {&OptionFeatures::channelShowType, 0x08B8},
    {&OptionFeatures::voxFunction, 0x08B9},
    {&OptionFeatures::voxLevel, 0x08BA},
    {&OptionFeatures::voxDelay, 0x08BB},
    {&OptionFeatures::voxProceedTone, 0x08BC},
    {&OptionFeatures::backlightColor, 0x08BD},
    {&OptionFeatures::backlight, 0x08BE},
    {&OptionFeatures::squelchTailNoSignal, 0x08BF},
    {&OptionFeatures::tot, 0x08C0},
    {&OptionFeatures::totWarning, 0x08C1},
    {&OptionFeatures::totRepressKey, 0x08C2},
    {&OptionFeatures::totReset, 0x08C3},
    {&OptionFeatures::inhibitInitialize, 0x08C4},
    {&OptionFeatures::startingDisplay, 0x08C5},
    {&OptionFeatures::tailEliminator, 0x08C7},
    {&OptionFeatures::alertUnlocked, 0x08C8},
    {&OptionFeatures::keyLocked, 0x08C9},
    {&OptionFeatures::scanDwellTime, 0x08CA},
    {&OptionFeatures::bandExtension, 0x08CC},
    {&OptionFeatures::channelLocked, 0x08CD},
    {&OptionFeatures::tbstFrequency, 0x08CE},
    {&OptionFeatures::workChannel, 0x08CF},
}};
constexpr int kWorkModeAddress = 0x08C6;
constexpr int kResetAllowedAddress = 0x08CB;
constexpr int kStartupTextAddress = 0x0F40;
constexpr int kFeatureFlagsAddress = 0x0A80;
} // namespace

void encodeOptionFeatures(const OptionFeatures& options, RadioImage& image) {
    // Each listed field is written as its low byte. offsetStep and autodialMemory have no entry
    // here, so this loop writes nothing for them.
    for (const auto& [field, address] : kPlainBytes)
        image.setU8(address, unsigned(options.*field));
    // WorkMode is stored as 1 - value, and decoding applies the same formula. So 0 and 1 swap in
    // the image and come back unchanged.
    image.setU8(kWorkModeAddress, unsigned(1 - options.workMode));
    // Written as it is; decoding caps any byte above 1, so a stored 5 reads back as 1.
    image.setU8(kResetAllowedAddress, unsigned(options.resetAllowed));
    // Trimming a copy at the first NUL leaves options unchanged. putImageText then fills the rest
    // of the 6 bytes at 0x0F40 with 0x00.
    auto startup = options.startupText;
    startup.assign(trimAtNul(options.startupText.view()));
    putImageText(startup.view(), image, kStartupTextAddress, 6, 0x00);
}

void decodeOptionFeatures(const RadioImage& image, OptionFeatures& options) {
    for (const auto& [field, address] : kPlainBytes)
        options.*field = qint16(image.u8(address));
    options.workMode = qint16(1 - image.u8(kWorkModeAddress));
    options.resetAllowed = image.u8(kResetAllowedAddress) > 1 ? 1 : image.u8(kResetAllowedAddress);
    options.startupText.assign(getImageText(image, kStartupTextAddress, 6));
}

void completeFeatureFlags(std::array<qint16, kFeatureFlagCount>& flags, const RadioImage& image) {
    // Flag k reads bit k with bit 0 least significant, and only flags still 0 are filled. For
    // example, byte 0x05 sets flags 0 and 2 when they were 0.
    for (int k = 0; k < kFeatureFlagCount; ++k)
        if (flags[k] == 0) flags[k] = image.bit(kFeatureFlagsAddress, k) ? 1 : 0;
}

} // namespace zelk7m
