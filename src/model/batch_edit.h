// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "channel_store.h"

#include <QByteArray>
#include <QString>

#include <array>

namespace zelk7m {

// The batch channel editor as data: one set of channel settings written into
// every channel of a range. Every value goes through the channel store path,
// so it obeys the rules of a value typed into the channel grid.

inline constexpr int kBatchFunctionCount = 21;

// The batch functions by their switch (the byte of BatchFun.ini).
enum class BatchFunction {
    RxFrequency,
    TxFrequency,
    Offset,
    DecodeTone,
    EncodeTone,
    TxPower,
    OptSignal,
    PttId,
    Spacing,
    BusyLockout,
    SignalRelation,
    AutodialMemory,
    Whisper,
    ToneEncryption,
    ScanAdd,
    Compander,
    TalkAround,
    Reverse,
    ChannelName,
    TxStop,
    IdCode,
};

using BatchSwitches = std::array<bool, kBatchFunctionCount>;
// The switches of BatchFun.ini bytes (non-zero: on; missing bytes: off).
BatchSwitches batchSwitchesOf(const QByteArray& functions);
QByteArray batchFunctionBytes(const BatchSwitches& switches);

// A squelch tone for every channel: fixed, or moving `stepText` places
// through its part of the tone list (CTCSS, DCS normal, DCS inverted) from
// one channel to the next, wrapping round within that part.
struct BatchTone {
    int code = 0;
    bool step = false;
    QString stepText = QStringLiteral("1");
    bool down = false;
};

struct BatchSettings {
    BatchSwitches on{};

    // Range: all channels, or first to last (either order).
    bool allChannels = true;
    QString firstText = QStringLiteral("1");
    QString lastText = QStringLiteral("128");
    bool removeOutside = false; // only in range mode

    // Receive frequency: start (MHz) plus (channel - first) steps (kHz). An
    // empty start removes the channels of the range.
    QString rxStart;
    QString rxStep = QStringLiteral("12.5");
    bool rxDown = false;

    // Transmit side. With both the TX frequency and the offset function on,
    // txRule chooses which one applies.
    enum class TxRule { StartAndStep, Offset };
    TxRule txRule = TxRule::StartAndStep;
    QString txStart; // empty: transmit on the receive frequency
    QString txStep = QStringLiteral("12.5");
    bool txDown = false;
    QString offset = QStringLiteral("0.6");
    int offsetDuplex = 2; // 0 off, 1 "-", 2 "+"

    BatchTone decode;
    BatchTone encode;
    bool encodeSameAsDecode = false;

    int txPower = 1;
    int optSignal = 0;
    int pttId = 0;
    int spacing = 1;
    int busyLockout = 0;
    int signalRelation = 1;
    int autodialMemory = 0;
    bool whisper = false;
    bool toneEncryption = false;
    bool scanAdd = true;
    bool compander = false;
    bool talkAround = false;
    bool reverse = false;
    bool txStop = false;

    // Name: the text, or the text followed by a running number of at least
    // nameDigits digits counting from nameStart, by channel number (first
    // channel of the range = nameStart) or over the named channels only.
    QString name = QStringLiteral("CH");
    bool numberedName = true;
    QString nameStart = QStringLiteral("1");
    QString nameDigits = QStringLiteral("3");
    bool numberByChannel = true;

    QString idCode = QStringLiteral("000");

    bool isOn(BatchFunction f) const { return on[size_t(f)]; }
    void setOn(BatchFunction f, bool value) { on[size_t(f)] = value; }
};

struct BatchRange {
    int first = 1;
    int last = kMaxChannels;
    bool operator==(const BatchRange&) const = default;
};
BatchRange rangeOf(const BatchSettings& settings);

struct BatchResult {
    int corrected = 0; // frequencies moved to the band limit ("Frequency is out of range.")
    int created = 0;
    int removed = 0;
    int changed = 0; // existing channels written
    bool listChanged() const { return created > 0 || removed > 0; }
};

BatchResult applyBatch(RadioData& data, const FreqLimits& limits, const BatchSettings& settings);
// The number of channels an Apply of these settings removes: those outside
// the range (when asked) and, with an empty RX start, those of the range.
int batchRemovals(const RadioData& data, const BatchSettings& settings);

// ---- Value helpers ----------------------------------------------------------

// The text when it is a number, else the fallback.
QString defaultData(const QString& text, const QString& fallback);
// The number as text, or "0".
QString stepData(const QString& text);
// A frequency on a 5 kHz or 6.25 kHz grid counted from the band's lower
// limit; any other value moves down onto the 5 kHz grid.
double stepDataFre(double mhz, double bandLowMHz);
// A step (MHz text) as a multiple of 5 kHz or 6.25 kHz, "#0.00000"; any other
// step moves down onto the 5 kHz grid.
QString stepDataFree(const QString& mhzText);
// A range box while typing: above 128 becomes "128", below 1 becomes "1".
QString limitChannelText(const QString& typed);
// A tone code moved `places` through its part of the tone list (wrapping);
// "None" stays "None".
int stepTone(int code, int places);
// The text followed by the number padded with zeros to `digits`, in the six
// characters of a channel name: a text too long for the number is cut, so
// the number always stays whole.
inline constexpr int kNameLength = 6;
QString runningName(const QString& text, int number, int digits);
// The digit count of the running number a digits box gives (1 to 6; 3 when
// the box holds no number).
int runningNameDigits(const QString& digitsText);
// How many characters of name text fit before a running number of `digits`.
int nameTextLimit(int digits);

} // namespace zelk7m
