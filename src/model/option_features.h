// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fixed_text.h"

#include <QtGlobal>

#include <array>

namespace zelk7m {

class RadioImage;

// General functions of the radio ("Function Setup"). Field order is the data file's.
struct OptionFeatures {
    qint16 RxStep = 0;
    qint16 OptPriorityChannel = 0;
    qint16 VoicePrompt = 1;
    qint16 CallResponse = 0;
    qint16 SquelchLevel = 4;
    qint16 BatterySave = 0;
    qint16 Beep = 0;
    qint16 ChannelShowType = 0;
    qint16 VoxCancelOperation = 1;
    qint16 VoxFunction = 0;
    qint16 VoxLevel = 0;
    qint16 VoxDelay = 30;
    qint16 VoxProceedTone = 1;
    qint16 BacklightColor = 0;
    qint16 Backlight = 0;
    qint16 SquelchTailNoSignal = 0;
    qint16 Tot = 0;
    qint16 TotWarning = 0;
    qint16 TotRepressKey = 0;
    qint16 TotReset = 0;
    qint16 InhibitInitialize = 0;
    qint16 StartingDisplay = 0;
    qint16 WorkMode = 0;
    qint16 TailEliminator = 2;
    qint16 AlertUnlocked = 0;
    qint16 KeyLocked = 0;
    qint16 ScanDwellTime = 0;
    qint16 OffsetStep = 0;
    qint16 BandExtension = 1;
    qint16 ChannelLocked = 0;
    qint16 TbstFrequency = 0;
    qint16 WorkChannel = 1;
    qint16 AutodialMemory = 1;
    qint16 ResetAllowed = 0;
    FixedText<6> StartupText{"Hello"};

    template <class V> void visit(V&& v) {
        v(RxStep), v(OptPriorityChannel), v(VoicePrompt), v(CallResponse), v(SquelchLevel),
            v(BatterySave), v(Beep), v(ChannelShowType), v(VoxCancelOperation), v(VoxFunction),
            v(VoxLevel), v(VoxDelay), v(VoxProceedTone), v(BacklightColor), v(Backlight),
            v(SquelchTailNoSignal), v(Tot), v(TotWarning), v(TotRepressKey), v(TotReset),
            v(InhibitInitialize), v(StartingDisplay), v(WorkMode), v(TailEliminator),
            v(AlertUnlocked), v(KeyLocked), v(ScanDwellTime), v(OffsetStep), v(BandExtension),
            v(ChannelLocked), v(TbstFrequency), v(WorkChannel), v(AutodialMemory), v(ResetAllowed),
            v(StartupText);
    }
    bool operator==(const OptionFeatures&) const = default;
};

// Bytes 0x08B0-0x08CF and the power-on text at 0x0F40. AutodialMemory travels
// with the DTMF block. StartupText goes into the image in trimmed form.
void EncodeOptionFeatures(const OptionFeatures& options, RadioImage& image);
void DecodeOptionFeatures(const RadioImage& image, OptionFeatures& options);

// Six radio feature flags kept in Setting.ini: a flag that is 0 takes bit k
// of image byte 0x0A80 after a read; a set flag stays set.
inline constexpr int FeatureFlagCount = 6;
void CompleteFeatureFlags(std::array<qint16, FeatureFlagCount>& flags, const RadioImage& image);

} // namespace zelk7m
