// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fixed_text.h"

#include <QtGlobal>

#include <array>

namespace zelk7m {

class RadioImage;

// General functions of the radio ("Function Setup"). Field order is the data file's.
struct OptionFeatures {
    qint16 rxStep = 0;
    qint16 optPriorityChannel = 0;
    qint16 voicePrompt = 1;
    qint16 callResponse = 0;
    qint16 squelchLevel = 4;
    qint16 batterySave = 0;
    qint16 beep = 0;
    qint16 channelShowType = 0;
    qint16 voxCancelOperation = 1;
    qint16 voxFunction = 0;
    qint16 voxLevel = 0;
    qint16 voxDelay = 30;
    qint16 voxProceedTone = 1;
    qint16 backlightColor = 0;
    qint16 backlight = 0;
    qint16 squelchTailNoSignal = 0;
    qint16 tot = 0;
    qint16 totWarning = 0;
    qint16 totRepressKey = 0;
    qint16 totReset = 0;
    qint16 inhibitInitialize = 0;
    qint16 startingDisplay = 0;
    qint16 workMode = 0;
    qint16 tailEliminator = 2;
    qint16 alertUnlocked = 0;
    qint16 keyLocked = 0;
    qint16 scanDwellTime = 0;
    qint16 offsetStep = 0;
    qint16 bandExtension = 1;
    qint16 channelLocked = 0;
    qint16 tbstFrequency = 0;
    qint16 workChannel = 1;
    qint16 autodialMemory = 1;
    qint16 resetAllowed = 0;
    FixedText<6> startupText{"Hello"};

    template <class V> void visit(V&& v) {
        v(rxStep), v(optPriorityChannel), v(voicePrompt), v(callResponse), v(squelchLevel),
            v(batterySave), v(beep), v(channelShowType), v(voxCancelOperation), v(voxFunction),
            v(voxLevel), v(voxDelay), v(voxProceedTone), v(backlightColor), v(backlight),
            v(squelchTailNoSignal), v(tot), v(totWarning), v(totRepressKey), v(totReset),
            v(inhibitInitialize), v(startingDisplay), v(workMode), v(tailEliminator),
            v(alertUnlocked), v(keyLocked), v(scanDwellTime), v(offsetStep), v(bandExtension),
            v(channelLocked), v(tbstFrequency), v(workChannel), v(autodialMemory), v(resetAllowed),
            v(startupText);
    }
    bool operator==(const OptionFeatures&) const = default;
};

// Bytes 0x08B0-0x08CF and the power-on text at 0x0F40. AutodialMemory travels
// with the DTMF block. startupText goes into the image in trimmed form.
void encodeOptionFeatures(const OptionFeatures& options, RadioImage& image);
void decodeOptionFeatures(const RadioImage& image, OptionFeatures& options);

// Six radio feature flags kept in Setting.ini: a flag that is 0 takes bit k
// of image byte 0x0A80 after a read; a set flag stays set.
inline constexpr int kFeatureFlagCount = 6;
void completeFeatureFlags(std::array<qint16, kFeatureFlagCount>& flags, const RadioImage& image);

} // namespace zelk7m
