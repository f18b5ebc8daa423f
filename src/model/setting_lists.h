// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace zelk7m {

// The values a settings list offers, in the order of its entries: `first` to
// `last` in steps of `step`, after an entry 0 ("Off") when `offFirst`. The
// function windows fill their lists from these, and the data checks report a
// stored value that none of them offers, since the radio was never made for it.
struct ValueList {
    int first = 0;
    int last = 0;
    int step = 1;
    bool offFirst = false;

    constexpr int size() const { return (offFirst ? 1 : 0) + (last - first) / step + 1; }
    // The value of an entry (positions outside the list give the first entry's).
    constexpr int valueAt(int position) const {
        if (position < 0 || position >= size()) position = 0;
        if (offFirst && position == 0) return 0;
        return first + (position - (offFirst ? 1 : 0)) * step;
    }
    // The entry that shows `value`, or -1 when the list has none.
    constexpr int positionOf(int value) const {
        if (offFirst && value == 0) return 0;
        if (value < first || value > last || (value - first) % step != 0) return -1;
        return (offFirst ? 1 : 0) + (value - first) / step;
    }
    constexpr bool holds(int value) const { return positionOf(value) >= 0; }
};

// A list whose entry position is the stored value: 0 to count - 1.
constexpr ValueList positionList(int count) {
    return {0, count - 1};
}

// A check box: 0 off, 1 on.
inline constexpr ValueList kSwitchList = positionList(2);

// Function Setup.
inline constexpr ValueList kSquelchLevelList = positionList(10);   // "0" to "9"
inline constexpr ValueList kRxStepList = positionList(9);          // "5K" to "50K"
inline constexpr ValueList kVoicePromptList = positionList(3);     // Off, Chinese, English
inline constexpr ValueList kCallResponseList = positionList(6);    // Off, Vibration ... Chord2
inline constexpr ValueList kChannelShowTypeList = positionList(3); // frequency, CH, name
inline constexpr ValueList kVoxLevelList = positionList(10);       // Off, "1" to "9"
inline constexpr ValueList kVoxDelayList = {1, 10};                // k x 0.5 s
inline constexpr ValueList kBacklightColorList = positionList(3);  // green, red, orange
inline constexpr ValueList kBacklightList = positionList(2);       // Off, On
inline constexpr ValueList kTotList = positionList(41);            // Off, k x 15 s
inline constexpr ValueList kTotWarningList = positionList(16);     // Off, 1-15 s
inline constexpr ValueList kTotRepressKeyList = positionList(61);  // Off, 1-60 s
inline constexpr ValueList kTotResetList = positionList(31);       // Off, 1-30 s
inline constexpr ValueList kStartingDisplayList = positionList(3);
inline constexpr ValueList kWorkModeList = positionList(2); // frequency, channel
inline constexpr ValueList kTailEliminatorList = positionList(4);
inline constexpr ValueList kScanDwellTimeList = positionList(3); // 5, 10, 15 s
inline constexpr ValueList kTbstFrequencyList = positionList(4); // 1750, 2100, 1000, 1450 Hz
inline constexpr ValueList kAutodialMemoryList = {1, 16};

// Key Setting: the functions of the PF1 key (long and short press) and of PF2.
inline constexpr ValueList kPf1KeyList = positionList(5); // None ... Light Switch
inline constexpr ValueList kPf2KeyList = positionList(2); // (Transient) Squelch Off

// DTMF.
inline constexpr ValueList kDtmfSpeedList = {1, 10};                // n x 50 ms
inline constexpr ValueList kDigitTimeList = {20, 200, 10, true};    // Off, n x 5 ms
inline constexpr ValueList kDCodeAssignmentList = positionList(17); // D Code, 1-16 s
inline constexpr ValueList kDecodeTypeList = positionList(2);       // code squelch, selective call
inline constexpr ValueList kDecodingResponseList = positionList(3); // Off, beep, beep & response
inline constexpr ValueList kAutoAnswerList = positionList(3);       // beep, ID code, answer code
inline constexpr ValueList kIntervalCharacterList = positionList(16); // "0"-"9", "A"-"D", "*", "#"
inline constexpr ValueList kGroupCodeList = {10, 15, 1, true};        // Off, "A"-"D", "*", "#"
inline constexpr ValueList kAutoResetTimerList = positionList(16);    // Off, 1-15 s

// Scan Information: the priority mode, and times in tenths of a second.
inline constexpr ValueList kScanPriorityList = positionList(3); // none, fixed, selected
inline constexpr ValueList kScanTimeList = {10, 50, 5};         // 1.0 to 5.0 s
// The revert channels a priority mode offers: "Selected" and "Selected+Talk
// Back" (0, 1) without priority, "Priority" and "Priority+Talk Back" (2, 3)
// with the selected channel as priority, all four with a fixed one.
constexpr ValueList revertChannelList(int scanPriority) {
    if (scanPriority == 0) return {0, 1};
    if (scanPriority == 2) return {2, 3};
    return {0, 3};
}

// Radio Setting: the receiver mode and the work channel (preset number - 1).
inline constexpr ValueList kFmModeList = positionList(2); // scan, channel
inline constexpr ValueList kFmWorkChannelList = positionList(20);

} // namespace zelk7m
