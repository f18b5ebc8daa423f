// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch_edit.h"

#include "frequency.h"
#include "text_codecs.h"
#include "tone.h"

#include <algorithm>
#include <cmath>

namespace zelk7m {

namespace {
// Frequencies and steps are worked in units of 10 Hz, as the radio's texts hold them.
constexpr double kUnitsPerMHz = 100000.0;
// 500 units of 10 Hz are 5 kHz; 625 units are 6.25 kHz.
constexpr qint64 kFiveKHz = 500;
constexpr qint64 kSixPointTwoFiveKHz = 625;

qint64 unitsOf(double mhz) {
    // Rounded to the nearest unit: 145.3375 MHz gives 14533750.
    return qint64(std::llround(mhz * kUnitsPerMHz));
}

QString textOfUnits(qint64 units) {
    return QString::fromLatin1(formatHzAsMHz(units * 10).toByteArray());
}

int intOf(const QString& text, int fallback) {
    const std::optional<double> v = parseNumber(defaultData(text, QString::number(fallback)));
    // A text that is no number, or one of 1e9 or more in size, gives the fallback, so the cast
    // cannot overflow. The fraction is dropped toward zero: "12.7" gives 12.
    return v && std::fabs(*v) < 1e9 ? int(*v) : fallback;
}

// A step typed in kHz as units, on the 5 kHz / 6.25 kHz grid.
qint64 stepUnitsOfKHz(const QString& kHz) {
    // The kHz text becomes MHz and is snapped to the grid. "12.5" gives 0.0125 MHz = 1250 units, a
    // multiple of 625, so it is kept. "7" gives 700 units, on neither grid, so it becomes 500 (5
    // kHz).
    const double k = parseNumber(stepData(kHz)).value_or(0.0);
    return unitsOf(
        parseNumber(stepDataFree(QString::fromLatin1(formatFixed(k / 1000.0, 8)))).value_or(0.0));
}

qint64 stepFreUnits(qint64 u, qint64 bandLow) {
    const qint64 d = u - bandLow;
    // The grid is counted from the band's lower limit. With a low of 14400000, 14400700 is off
    // both grids and becomes 14400500. Below the low, the % keeps the minus sign, so the value
    // moves up toward the low.
    if (d % kFiveKHz != 0 && d % kSixPointTwoFiveKHz != 0) u -= d % kFiveKHz;
    return u;
}

// The parts of the tone list a step moves within: CTCSS, DCS normal, DCS inverted.
struct ToneSpan {
    int low, high;
};
// Code 0 lies in no span, so stepTone leaves it unchanged.
constexpr ToneSpan kToneSpans[] = {{1, 50}, {51, 166}, {167, kToneCount - 1}};

QString number(int v) {
    return QString::number(v);
}

// One run over the range: the store contexts, the data and the tally.
class BatchRun {
  public:
    // The two store contexts differ only in their third flag.
    BatchRun(RadioData& data, const FreqLimits& limits, const BatchSettings& settings)
        : d_(data), s_(settings), typed_{data, limits, false}, offsetShown_{data, limits, true},
          bandLow_(unitsOf(limits.bandLowMHz)) {}

    BatchResult run() {
        // The range is fixed before anything is removed or stepped; each channel's place in the
        // range is counted from range_.first.
        range_ = rangeOf(s_);
        if (!s_.allChannels && s_.removeOutside) removeOutsideRange();
        prepareFrequencies();
        for (int n = range_.first; n <= range_.last; ++n)
            applyToChannel(n);
        afterChannelListChange(d_);
        return result_;
    }

  private:
    void removeOutsideRange() {
        // i moves on only past a kept channel; deleteChannel takes a 1-based place.
        for (int i = 0; i < d_.usedChannels();) {
            const int n = d_.channels[i].chNo;
            if (n >= range_.first && n <= range_.last) {
                ++i;
                continue;
            }
            deleteChannel(d_, i + 1); // the list closes up: the same place holds the next one
            ++result_.removed;
        }
    }

    // A start box that is no number starts at the band's lower limit, with the message.
    qint64 startUnits(const QString& text) {
        const std::optional<double> v = parseNumber(text);
        // Each start box that falls back to the band limit counts as one correction.
        if (!v) ++result_.corrected;
        return v ? unitsOf(*v) : bandLow_;
    }

    void prepareFrequencies() {
        if (s_.isOn(BatchFunction::RxFrequency) && !s_.rxStart.trimmed().isEmpty()) {
            rxStart_ = startUnits(s_.rxStart);
            // A downward step is the same step made negative.
            rxStep_ = stepUnitsOfKHz(s_.rxStep) * (s_.rxDown ? -1 : 1);
        }
        if (txRule() == TxSide::StartAndStep && !s_.txStart.trimmed().isEmpty()) {
            txStart_ = startUnits(s_.txStart);
            txStep_ = stepUnitsOfKHz(s_.txStep) * (s_.txDown ? -1 : 1);
        }
    }

    enum class TxSide { None, StartAndStep, Offset };
    TxSide txRule() const {
        const bool tx = s_.isOn(BatchFunction::TxFrequency);
        const bool offset = s_.isOn(BatchFunction::Offset);
        // With both switches on, the setting chooses the rule; with one on, that one decides.
        if (tx && offset)
            return s_.txRule == BatchSettings::TxRule::Offset ? TxSide::Offset
                                                              : TxSide::StartAndStep;
        return tx ? TxSide::StartAndStep : offset ? TxSide::Offset : TxSide::None;
    }

    int listIndexOf(int n) const {
        for (int i = 0; i < d_.usedChannels(); ++i)
            if (d_.channels[i].chNo == n) return i;
        return -1;
    }

    QString steppedText(qint64 start, qint64 step, int k) const {
        return textOfUnits(stepFreUnits(start + step * k, bandLow_));
    }

    void applyToChannel(int n) {
        // k counts places in the range, including channels skipped, so the spacing holds. For a
        // range 5 to 9, RX start 145.000 and step 12.5 kHz, channel 7 gets 145.025.
        const int k = n - range_.first;
        int index = listIndexOf(n);
        if (s_.isOn(BatchFunction::RxFrequency)) {
            // RX switched on with an empty start box removes the range's channels instead of
            // writing them.
            if (s_.rxStart.trimmed().isEmpty()) {
                if (index >= 0) {
                    deleteChannel(d_, index + 1);
                    ++result_.removed;
                }
                return;
            }
            const QString rx = steppedText(rxStart_, rxStep_, k);
            if (index < 0) {
                // At kMaxChannels, no channel is created and nothing is counted.
                if (d_.usedChannels() >= kMaxChannels) return;
                result_.corrected += addChannel(typed_, n, rx) ? 1 : 0;
                ++result_.created;
            } else {
                storeReceiveFrequency(n, rx);
                ++result_.changed;
            }
        } else if (index < 0) {
            // A channel that does not exist gets no settings unless it is created by the RX
            // frequency step.
            return; // settings change existing channels only
        } else {
            ++result_.changed;
        }
        applyTransmitSide(n, k);
        // The list is searched again, because creating or deleting a channel may have moved this
        // one.
        ChannelRecord& r = d_.channels[listIndexOf(n)];
        const bool hadTxStop = r.chTxStop != 0;
        applySettings(r, n);
        // Only a TX stop cleared by this Apply gets the band check.
        if (hadTxStop && r.chTxStop == 0) holdTransmitInBand(r);
    }

    // A new receive frequency. Unless the transmit side is written next, the
    // channel keeps its duplex and offset: the transmit frequency moves with
    // it, held inside the band.
    void storeReceiveFrequency(int n, const QString& rx) {
        ChannelRecord& r = *d_.findChannel(n);
        // When the transmit side is written next, duplex 0 and offset "0" are passed instead of
        // the channel's own.
        const bool follows = txRule() == TxSide::None;
        const bool shifted = hasShift(r);
        result_.corrected +=
            storeChannelValue(offsetShown_, n + 1, ChannelField::RxFrequency, rx,
                              QStringLiteral("0"), follows ? r.duplex : 0,
                              follows ? QString::fromLatin1(normalizeFreqText(r.offsetFreq.view()))
                                      : QStringLiteral("0"))
                .rangeMessages;
        // Only a channel that had a shift before can lose it here.
        if (shifted) dropEmptyShift(r);
    }

    static bool isRepeater(const ChannelRecord& r) { return r.duplex == 1 || r.duplex == 2; }
    static bool hasShift(const ChannelRecord& r) {
        return isRepeater(r) && numberOrZero(trimAtNul(r.offsetFreq.view())) != 0;
    }
    // A shift this Apply brought to 0 transmits on the receive frequency:
    // the channel is simplex, not a repeater channel without an offset.
    static void dropEmptyShift(ChannelRecord& r) {
        if (isRepeater(r) && !hasShift(r)) r.duplex = 0;
    }

    // A channel that may transmit again (its TX stop cleared) transmits
    // inside the band: a transmit frequency outside it is pulled back to the
    // band limit, as a typed offset is.
    void holdTransmitInBand(ChannelRecord& r) {
        if (!isRepeater(r)) return;
        // Only a result that was out of range is written back and counted.
        const CheckedText held =
            normalizeOffset(r.rxFreq.view(), r.duplex, r.offsetFreq.view(), typed_.limits);
        if (!held.outOfRange) return;
        r.offsetFreq.assign(held.text);
        ++result_.corrected;
        dropEmptyShift(r);
    }

    void applyTransmitSide(int n, int k) {
        const ChannelRecord& r = *d_.findChannel(n);
        const QString rx = QString::fromLatin1(normalizeFreqText(r.rxFreq.view()));
        switch (txRule()) {
        case TxSide::StartAndStep: {
            // An empty TX start box makes TX equal to RX.
            const QString tx =
                s_.txStart.trimmed().isEmpty() ? rx : steppedText(txStart_, txStep_, k);
            result_.corrected += storeChannelValue(typed_, n + 1, ChannelField::TxFrequency, tx, rx,
                                                   r.duplex, QStringLiteral("0"))
                                     .rangeMessages;
            break;
        }
        case TxSide::Offset:
            // The batch offset goes into the offset column with its duplex clamped to 0 to 2; the
            // channel is made simplex if the offset comes out as 0.
            result_.corrected +=
                storeChannelValue(offsetShown_, n + 1, ChannelField::TxFrequency,
                                  defaultData(s_.offset, QStringLiteral("0")), rx,
                                  std::clamp(s_.offsetDuplex, 0, 2), QStringLiteral("0"))
                    .rangeMessages;
            dropEmptyShift(*d_.findChannel(n));
            break;
        case TxSide::None:
            break;
        }
    }

    int toneFor(const BatchTone& tone) const {
        // The code is held within the tone list.
        const int code = std::clamp(tone.code, 0, kToneCount - 1);
        if (!tone.step) return code;
        // The places move with the channel's position: a step of "2" on the third channel of the
        // range (toneIndex_ 2) gives 4 places. A step that is no number gives 0.
        const int places = intOf(stepData(tone.stepText), 0) * toneIndex_;
        return stepTone(code, tone.down ? -places : places);
    }

    static void set(ChannelRecord& r, ChannelField field, int value) {
        setChannelField(r, field, number(value));
    }

    void applySettings(ChannelRecord& r, int n) {
        using F = ChannelField;
        const auto on = [this](BatchFunction f) { return s_.isOn(f); };
        // toneFor reads this, so it is set before any tone is chosen.
        toneIndex_ = n - range_.first;
        if (on(BatchFunction::DecodeTone)) set(r, F::DecodeTone, toneFor(s_.decode));
        // Copies rxTone after the decode tone above has been set, so it takes the new one.
        if (on(BatchFunction::EncodeTone))
            set(r, F::EncodeTone, s_.encodeSameAsDecode ? r.rxTone : toneFor(s_.encode));
        if (on(BatchFunction::TxPower)) set(r, F::TxPower, std::clamp(s_.txPower, 0, 1));
        if (on(BatchFunction::ScanAdd)) set(r, F::ScanAdd, s_.scanAdd);
        if (on(BatchFunction::OptSignal)) set(r, F::OptSignal, std::clamp(s_.optSignal, 0, 1));
        if (on(BatchFunction::PttId)) set(r, F::PttId, std::clamp(s_.pttId, 0, 3));
        if (on(BatchFunction::Spacing)) set(r, F::Spacing, std::clamp(s_.spacing, 0, 1));
        if (on(BatchFunction::SignalRelation))
            set(r, F::SignalRelation, std::clamp(s_.signalRelation, 0, 1));
        if (on(BatchFunction::BusyLockout)) {
            set(r, F::BusyLockout, std::clamp(s_.busyLockout, 0, 2));
            holdBusyLockoutToTone(r);
        }
        if (on(BatchFunction::AutodialMemory)) set(r, F::AutodialMemory, autodialValue());
        if (on(BatchFunction::Whisper)) set(r, F::Whisper, s_.whisper);
        if (on(BatchFunction::ToneEncryption)) set(r, F::ToneEncryption, s_.toneEncryption);
        if (on(BatchFunction::Compander)) set(r, F::Compander, s_.compander);
        if (on(BatchFunction::TxStop)) set(r, F::TxStop, s_.txStop);
        // Talk around and reverse exclude each other: the one set last wins.
        if (on(BatchFunction::TalkAround)) set(r, F::TalkAround, s_.talkAround);
        if (on(BatchFunction::Reverse)) set(r, F::Reverse, s_.reverse);
        if (on(BatchFunction::ChannelName)) setChannelField(r, F::Name, nameFor(n));
        // Cut to 3 characters when chTextMaxLen is 3, otherwise to 10.
        if (on(BatchFunction::IdCode))
            setChannelField(r, F::IdCode, s_.idCode.left(r.chTextMaxLen == 3 ? 3 : 10));
    }

    // "Off", or a DTMF autodial memory that holds a code; anything else is memory 1.
    int autodialValue() const {
        const int m = s_.autodialMemory;
        if (m == 0) return 0;
        // Only memories 1 to kAutodialCount that hold a non-empty code are kept.
        if (m >= 1 && m <= kAutodialCount &&
            !trimAtNul(d_.dtmf.autodial[m - 1].code.view()).isEmpty())
            return m;
        return 1;
    }

    QString nameFor(int n) {
        if (!s_.numberedName) return s_.name.left(6);
        // A start that is no number gives 1; the result is held within 0 to 999999.
        const int start = std::clamp(intOf(s_.nameStart, 1), 0, 999999);
        const int digits = runningNameDigits(s_.nameDigits);
        // Counted by channel, the number follows the place in the range; otherwise it counts the
        // names given so far in this run, so skipped channels leave no gaps.
        const int offset = s_.numberByChannel ? n - range_.first : namesGiven_;
        ++namesGiven_;
        return runningName(s_.name, start + offset, digits);
    }

    RadioData& d_;
    const BatchSettings& s_;
    ChannelStoreContext typed_;       // values as typed into the grid's TX column
    ChannelStoreContext offsetShown_; // values as typed into the grid's offset column
    qint64 bandLow_;
    BatchRange range_;
    qint64 rxStart_ = 0, rxStep_ = 0, txStart_ = 0, txStep_ = 0;
    int toneIndex_ = 0;
    int namesGiven_ = 0;
    BatchResult result_;
};
} // namespace

BatchSwitches batchSwitchesOf(const QByteArray& functions) {
    BatchSwitches on{};
    // Bytes missing from a short array leave their switches off; extra bytes are ignored.
    for (int i = 0; i < kBatchFunctionCount && i < functions.size(); ++i)
        on[i] = functions[i] != 0;
    return on;
}

QByteArray batchFunctionBytes(const BatchSwitches& switches) {
    QByteArray bytes(kBatchFunctionCount, '\0');
    for (int i = 0; i < kBatchFunctionCount; ++i)
        bytes[i] = switches[i] ? 1 : 0;
    return bytes;
}

BatchRange rangeOf(const BatchSettings& s) {
    if (s.allChannels) return {};
    int first = std::clamp(intOf(s.firstText, 1), 1, kMaxChannels);
    int last = std::clamp(intOf(s.lastText, kMaxChannels), 1, kMaxChannels);
    // A reversed range is swapped: 20 to 5 becomes 5 to 20.
    if (first > last) std::swap(first, last);
    return {first, last};
}

BatchResult applyBatch(RadioData& data, const FreqLimits& limits, const BatchSettings& settings) {
    return BatchRun(data, limits, settings).run();
}

// Counts ahead what applyBatch removes, under the same two rules: outside the range when
// removeOutside is set for a partial range, and inside it when RX is switched on with an empty
// start box.
int batchRemovals(const RadioData& data, const BatchSettings& settings) {
    const BatchRange range = rangeOf(settings);
    const bool outside = !settings.allChannels && settings.removeOutside;
    const bool inside =
        settings.isOn(BatchFunction::RxFrequency) && settings.rxStart.trimmed().isEmpty();
    int removals = 0;
    for (int i = 0; i < data.usedChannels(); ++i) {
        const int n = data.channels[i].chNo;
        const bool inRange = n >= range.first && n <= range.last;
        if (inRange ? inside : outside) ++removals;
    }
    return removals;
}

QString defaultData(const QString& text, const QString& fallback) {
    // A text that parses is kept exactly as typed.
    return parseNumber(text) ? text : fallback;
}

QString stepData(const QString& text) {
    const std::optional<double> v = parseNumber(text);
    // Up to 15 significant digits; "abc" gives "0".
    return v ? QString::number(*v, 'g', 15) : QStringLiteral("0");
}

double stepDataFre(double mhz, double bandLowMHz) {
    return double(stepFreUnits(unitsOf(mhz), unitsOf(bandLowMHz))) / kUnitsPerMHz;
}

QString stepDataFree(const QString& mhzText) {
    qint64 u = unitsOf(parseNumber(stepData(mhzText)).value_or(0.0));
    // Unlike stepFreUnits, the grid here is counted from 0, not from the band's limit.
    if (u % kFiveKHz != 0 && u % kSixPointTwoFiveKHz != 0) u -= u % kFiveKHz;
    return QString::fromLatin1(formatMHz(double(u) / kUnitsPerMHz));
}

QString limitChannelText(const QString& typed) {
    const std::optional<double> v = parseNumber(typed);
    if (!v) return typed;
    // Above kMaxChannels gives kMaxChannels and below 1 gives "1"; anything else, including text
    // that is no number, is kept.
    if (*v > kMaxChannels) return QString::number(kMaxChannels);
    if (*v < 1) return QStringLiteral("1");
    return typed;
}

int stepTone(int code, int places) {
    for (const ToneSpan& span : kToneSpans) {
        if (code < span.low || code > span.high) continue;
        const int size = span.high - span.low + 1;
        // The step wraps inside the span, and the double % handles negative steps. CTCSS code 2
        // moved by -5 in a span of 50 gives (1 - 5) % 50 = -4, then 46, so the result is 47.
        const int position = ((code - span.low + places) % size + size) % size;
        return span.low + position;
    }
    return code;
}

QString runningName(const QString& text, int number, int digits) {
    // The number is padded with zeros to `digits` (7 with 3 gives "007"); a longer number is not
    // cut here.
    const QString numberText = QStringLiteral("%1").arg(number, digits, 10, QLatin1Char('0'));
    // The text is cut so that the number fits at the end. A number wider than kNameLength keeps
    // only its leading digits, after the final cut.
    return (text.left(std::max<qsizetype>(0, kNameLength - numberText.size())) + numberText)
        .left(kNameLength);
}

int runningNameDigits(const QString& digitsText) {
    // The default is 3 digits, held within 1 to kNameLength.
    return std::clamp(intOf(digitsText, 3), 1, kNameLength);
}

int nameTextLimit(int digits) {
    // The characters left for the text once the number has its digits.
    return std::clamp(kNameLength - digits, 0, kNameLength);
}

} // namespace zelk7m
