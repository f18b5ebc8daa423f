// SPDX-License-Identifier: GPL-3.0-or-later
#include "data_checks.h"

#include "model/frequency.h"
#include "model/setting_lists.h"
#include "model/text_codecs.h"

#include <QHash>

#include <algorithm>
#include <tuple>
#include <vector>

namespace zelk7m {

namespace {
// The kinds of problems by their texts; `zelk7m-cli check --json` names them.
struct Kind {
    // The message identity that `Problem::kind` compares against a problem's text.
    T text;
    // The stable machine name reported for that message.
    const char* kind;
};
// Problems whose text is not listed here report the kind "other".
constexpr Kind kProblemKinds[] = {
    {T::CheckRxOutside, "rxOutsideBand"},
    {T::CheckTxOutside, "txOutsideBand"},
    {T::CheckSameRx, "sameRxAndTones"},
    {T::CheckZeroOffset, "repeaterWithoutOffset"},
    {T::CheckAutodialEmpty, "autodialMemoryEmpty"},
    {T::CheckSameName, "sameName"},
    {T::CheckScanEmpty, "scanListEmpty"},
    {T::CheckPriorityUnset, "scanPriorityChannelUnset"},
    {T::CheckPriorityMissing, "scanPriorityChannelMissing"},
    {T::CheckOptPriorityMissing, "priorityChannelMissing"},
    {T::CheckWorkMissing, "workChannelMissing"},
    {T::CheckSettingOutside, "settingOutsideList"},
};
} // namespace

// Searches the table linearly by message identity and ignores the arguments, so every variant of
// one message shares one kind.
QString Problem::kind() const {
    for (const Kind& k : kProblemKinds)
        if (k.text == text.text) return QString::fromLatin1(k.kind);
    return QStringLiteral("other");
}

// Channel below 0 means the problem concerns the whole data set and is shown bare; 0 means the
// VFO; any other number is prefixed with that channel.
QString Problem::render(int langIndex) const {
    const QString what = text.render(langIndex);
    if (channel < 0) return what;
    if (channel == 0) return fillPlaceholders(txtIn(T::ProblemOnVfo, langIndex), {what});
    return fillPlaceholders(txtIn(T::ProblemOnChannel, langIndex),
                            {QString::number(channel), what});
}

namespace {

// A settings field that the radio takes from a list: the window and caption
// that show it, its stored value and the values its list offers.
struct SettingField {
    // Together with `caption`, names the setting in the reported problem.
    T window;
    T caption;
    // Reads the stored value out of the data set.
    int (*value)(const RadioData&);
    // A function rather than a fixed list, because some lists depend on other settings, such as
    // the revert channel list depending on the scan priority.
    ValueList (*list)(const RadioData&);
};

// Adapts a constant list to the `list` function-pointer signature; the data argument is ignored.
template <const ValueList& L> ValueList fixed(const RadioData&) {
    return L;
}

using D = const RadioData&;
// Function Setup's channel lists are checked as channels (the priority and
// work channel), its offset step and the second broadcast work channel never
// reach the radio.
const SettingField kSettingFields[] = {
    {T::FunctionSetup, T::SquelchLevel, [](D d) -> int { return d.options.squelchLevel; },
     fixed<kSquelchLevelList>},
    {T::FunctionSetup, T::RxFrequencyStep, [](D d) -> int { return d.options.rxStep; },
     fixed<kRxStepList>},
    {T::FunctionSetup, T::ChannelShowType, [](D d) -> int { return d.options.channelShowType; },
     fixed<kChannelShowTypeList>},
    {T::FunctionSetup, T::BacklightColor, [](D d) -> int { return d.options.backlightColor; },
     fixed<kBacklightColorList>},
    {T::FunctionSetup, T::Backlight, [](D d) -> int { return d.options.backlight; },
     fixed<kBacklightList>},
    {T::FunctionSetup, T::TotTime, [](D d) -> int { return d.options.tot; }, fixed<kTotList>},
    {T::FunctionSetup, T::TotWarning, [](D d) -> int { return d.options.totWarning; },
     fixed<kTotWarningList>},
    {T::FunctionSetup, T::TotRepressKey, [](D d) -> int { return d.options.totRepressKey; },
     fixed<kTotRepressKeyList>},
    {T::FunctionSetup, T::TotReset, [](D d) -> int { return d.options.totReset; },
     fixed<kTotResetList>},
    {T::FunctionSetup, T::WorkMode, [](D d) -> int { return d.options.workMode; },
     fixed<kWorkModeList>},
    {T::FunctionSetup, T::ScanDwellTime, [](D d) -> int { return d.options.scanDwellTime; },
     fixed<kScanDwellTimeList>},
    {T::FunctionSetup, T::TbstFrequency, [](D d) -> int { return d.options.tbstFrequency; },
     fixed<kTbstFrequencyList>},
    {T::FunctionSetup, T::AutodialMemory, [](D d) -> int { return d.options.autodialMemory; },
     fixed<kAutodialMemoryList>},
    {T::FunctionSetup, T::CallResponse, [](D d) -> int { return d.options.callResponse; },
     fixed<kCallResponseList>},
    {T::FunctionSetup, T::VoxLevel, [](D d) -> int { return d.options.voxLevel; },
     fixed<kVoxLevelList>},
    {T::FunctionSetup, T::VoxDelay, [](D d) -> int { return d.options.voxDelay; },
     fixed<kVoxDelayList>},
    {T::FunctionSetup, T::VoicePrompt, [](D d) -> int { return d.options.voicePrompt; },
     fixed<kVoicePromptList>},
    {T::FunctionSetup, T::StartingDisplay, [](D d) -> int { return d.options.startingDisplay; },
     fixed<kStartingDisplayList>},
    {T::FunctionSetup, T::TailEliminator, [](D d) -> int { return d.options.tailEliminator; },
     fixed<kTailEliminatorList>},
    {T::FunctionSetup, T::BatterySave, [](D d) -> int { return d.options.batterySave; },
     fixed<kSwitchList>},
    {T::FunctionSetup, T::Beep, [](D d) -> int { return d.options.beep; }, fixed<kSwitchList>},
    {T::FunctionSetup, T::VoxFunction, [](D d) -> int { return d.options.voxFunction; },
     fixed<kSwitchList>},
    {T::FunctionSetup, T::VoxCancelOperation,
     [](D d) -> int { return d.options.voxCancelOperation; }, fixed<kSwitchList>},
    {T::FunctionSetup, T::VoxProceedTone, [](D d) -> int { return d.options.voxProceedTone; },
     fixed<kSwitchList>},
    {T::FunctionSetup, T::SquelchTail, [](D d) -> int { return d.options.squelchTailNoSignal; },
     fixed<kSwitchList>},
    {T::FunctionSetup, T::InhibitInitialize, [](D d) -> int { return d.options.inhibitInitialize; },
     fixed<kSwitchList>},
    {T::FunctionSetup, T::AlertUnlocked, [](D d) -> int { return d.options.alertUnlocked; },
     fixed<kSwitchList>},
    {T::FunctionSetup, T::KeyLocked, [](D d) -> int { return d.options.keyLocked; },
     fixed<kSwitchList>},
    {T::FunctionSetup, T::BandExtension, [](D d) -> int { return d.options.bandExtension; },
     fixed<kSwitchList>},
    {T::FunctionSetup, T::ChannelLocked, [](D d) -> int { return d.options.channelLocked; },
     fixed<kSwitchList>},
    {T::FunctionSetup, T::ResetAllowed, [](D d) -> int { return d.options.resetAllowed; },
     fixed<kSwitchList>},
    {T::KeySetting, T::Pf1LongKey, [](D d) -> int { return d.keys.pf1LongKey; },
     fixed<kPf1KeyList>},
    {T::KeySetting, T::Pf1ShortKey, [](D d) -> int { return d.keys.pf1ShortKey; },
     fixed<kPf1KeyList>},
    {T::KeySetting, T::Pf2Key, [](D d) -> int { return d.keys.pf2Key; }, fixed<kPf2KeyList>},
    {T::Dtmf, T::DtmfSpeed, [](D d) -> int { return d.dtmf.dtmfSpeed; }, fixed<kDtmfSpeedList>},
    {T::Dtmf, T::FirstDigitTime, [](D d) -> int { return d.dtmf.firstDigitTime; },
     fixed<kDigitTimeList>},
    {T::Dtmf, T::FirstDigitDelay, [](D d) -> int { return d.dtmf.firstDigitDelay; },
     fixed<kDigitTimeList>},
    {T::Dtmf, T::StarHashTone, [](D d) -> int { return d.dtmf.starHashTone; },
     fixed<kDigitTimeList>},
    {T::Dtmf, T::DCodeAssignment, [](D d) -> int { return d.dtmf.dCodeAssignment; },
     fixed<kDCodeAssignmentList>},
    {T::Dtmf, T::SideTone, [](D d) -> int { return d.dtmf.sideTone; }, fixed<kSwitchList>},
    {T::Dtmf, T::DecodeType, [](D d) -> int { return d.dtmf.decodeType; }, fixed<kDecodeTypeList>},
    {T::Dtmf, T::DecodingResponse, [](D d) -> int { return d.dtmf.decodingResponse; },
     fixed<kDecodingResponseList>},
    {T::Dtmf, T::AutoAnswer, [](D d) -> int { return d.dtmf.autoAnswer; }, fixed<kAutoAnswerList>},
    {T::Dtmf, T::IntervalCharacter, [](D d) -> int { return d.dtmf.intervalCharacter; },
     fixed<kIntervalCharacterList>},
    {T::Dtmf, T::GroupCode, [](D d) -> int { return d.dtmf.groupCode; }, fixed<kGroupCodeList>},
    {T::Dtmf, T::AutoResetTimer, [](D d) -> int { return d.dtmf.autoResetTimer; },
     fixed<kAutoResetTimerList>},
    {T::ScanInformation, T::Priority, [](D d) -> int { return d.scan.scanPriority; },
     fixed<kScanPriorityList>},
    {T::ScanInformation, T::LookBackA, [](D d) -> int { return d.scan.lookBackTimeA; },
     fixed<kScanTimeList>},
    {T::ScanInformation, T::LookBackB, [](D d) -> int { return d.scan.lookBackTimeB; },
     fixed<kScanTimeList>},
    {T::ScanInformation, T::RevertChannel, [](D d) -> int { return d.scan.revertChannel; },
     [](D d) { return revertChannelList(d.scan.scanPriority); }},
    {T::ScanInformation, T::DropoutDelay, [](D d) -> int { return d.scan.dropoutDelayTime; },
     fixed<kScanTimeList>},
    {T::ScanInformation, T::TxDwell, [](D d) -> int { return d.scan.txDwellTime; },
     fixed<kScanTimeList>},
    {T::RadioSetting, T::FmMode, [](D d) -> int { return d.fm.fmMode; }, fixed<kFmModeList>},
    {T::RadioSetting, T::FmUseRadio, [](D d) -> int { return d.fm.fmUseRadio; },
     fixed<kSwitchList>},
    {T::RadioSetting, T::FmWorkChannel, [](D d) -> int { return d.fm.fmWorkChannel; },
     fixed<kFmWorkChannelList>},
};

// The values of a new data set: the radio's templates hold a VOX delay (30)
// and a DTMF speed (20) that no list offers, and every radio programmed
// without opening those windows has them.
const RadioData& newDataValues() {
    // Built on first use only, then shared by every later check.
    static const RadioData kValues = [] {
        RadioData d;
        fillNewDataDefaults(d, RadioIdentity());
        return d;
    }();
    return kValues;
}

class Checker {
  public:
    // The band limits are computed once per run from the identity and the band-extension switch,
    // so every frequency is measured against the same range.
    Checker(const RadioData& data, const RadioIdentity& identity)
        : data_(data), limits_(FreqLimits::of(identity, data.options.bandExtension)) {}

    // The VFO is checked only when in use. Channels are stable-sorted by number, so repeat checks
    // always name the lowest-numbered earlier channel; whole-data checks follow, then settings.
    QList<Problem> run() {
        if (data_.vfo.chUsed != 0) checkRecord(data_.vfo);
        std::vector<const ChannelRecord*> channels;
        for (int i = 0; i < data_.usedChannels(); ++i)
            channels.push_back(&data_.channels[i]);
        std::stable_sort(channels.begin(), channels.end(),
                         [](auto* a, auto* b) { return a->chNo < b->chNo; });
        for (const ChannelRecord* ch : channels) {
            checkRecord(*ch);
            checkRepeats(*ch);
        }
        // The scan and priority checks are skipped for an empty channel list, so a blank data set
        // does not report an empty scan list.
        if (!channels.empty()) checkWholeData(channels);
        checkSettings();
        return problems_;
    }

  private:
    void add(int channel, T text, QStringList args = {}) {
        problems_ << Problem{channel, {text, std::move(args)}};
    }
    // Both ends of the band count as inside.
    bool inBand(double f) const { return f >= limits_.bandLowMHz && f <= limits_.upperLimit(); }

    void checkRecord(const ChannelRecord& ch) {
        const QByteArray rx = normalizeFreqText(ch.rxFreq.view());
        if (!inBand(numberOrZero(rx)))
            add(ch.chNo, T::CheckRxOutside, {latin(rx), limits_.bandText});
        // Duplex 1 is minus and 2 is plus, as the sign in the zero-offset message shows.
        const bool repeater = ch.duplex == 1 || ch.duplex == 2;
        // A repeater with a zero offset gets only the offset problem; its transmit frequency is
        // checked only when the offset is set and transmit is not stopped.
        if (repeater && numberOrZero(trimAtNul(ch.offsetFreq.view())) == 0)
            add(ch.chNo, T::CheckZeroOffset,
                {ch.duplex == 1 ? QStringLiteral("-") : QStringLiteral("+")});
        else if (repeater && ch.chTxStop == 0) {
            const QByteArray tx = txFreqOf(ch.rxFreq.view(), ch.offsetFreq.view(), ch.duplex);
            if (!inBand(numberOrZero(tx)))
                add(ch.chNo, T::CheckTxOutside, {latin(tx), limits_.bandText});
        }
        // Autodial "Off" (0) is a choice of the channel, not a missing memory.
        if (ch.optSignal == 1 && ch.chAutodialNo != 0) {
            const int memory = ch.chAutodialNo;
            // Autodial memories are numbered from 1, so memory 3 reads `autodial[2]`; numbers
            // outside 1 to kAutodialCount count as empty without being indexed.
            const bool empty = memory < 1 || memory > kAutodialCount ||
                               trimmedView(data_.dtmf.autodial[memory - 1].code.view()).isEmpty();
            if (empty) add(ch.chNo, T::CheckAutodialEmpty, {QString::number(memory)});
        }
    }

    void checkRepeats(const ChannelRecord& ch) {
        // Channels repeat when their normalized receive text and both tones match. For example, if
        // channels 3, 7 and 9 share 145.500 MHz and tones, 7 and 9 each get a problem naming 3,
        // since only the first is remembered.
        const auto key = std::make_tuple(normalizeFreqText(ch.rxFreq.view()), ch.rxTone, ch.txTone);
        const auto same = std::find_if(seenRx_.begin(), seenRx_.end(),
                                       [&](const auto& seen) { return seen.first == key; });
        if (same != seenRx_.end())
            add(ch.chNo, T::CheckSameRx, {QString::number(same->second)});
        else
            seenRx_.push_back({key, ch.chNo});

        // Names are compared after cutting at the first NUL and decoding as ANSI, and unnamed
        // channels are never reported as duplicates.
        const QString name = AnsiCodec::toUnicode(trimAtNul(ch.chName.view()));
        if (name.isEmpty()) return;
        if (const auto it = seenNames_.constFind(name); it != seenNames_.constEnd())
            add(ch.chNo, T::CheckSameName, {name, QString::number(*it)});
        else
            seenNames_.insert(name, ch.chNo);
    }

    void checkWholeData(const std::vector<const ChannelRecord*>& channels) {
        // Reported when no channel has `scanAdd` equal to 1.
        if (std::none_of(channels.begin(), channels.end(),
                         [](auto* ch) { return ch->scanAdd == 1; }))
            add(-1, T::CheckScanEmpty);
        const ScanSettings& scan = data_.scan;
        // A priority channel of 255 is reported as unset rather than missing; both checks apply
        // only when scan priority is 1.
        if (scan.scanPriority == 1 && scan.priorityChannel == 255)
            add(-1, T::CheckPriorityUnset);
        else if (scan.scanPriority == 1 && !data_.findChannel(scan.priorityChannel))
            add(-1, T::CheckPriorityMissing, {QString::number(scan.priorityChannel)});
        // The option stores the channel zero-based, so a stored 0 means channel 1; it is checked
        // in every work mode.
        const int priority = data_.options.optPriorityChannel + 1;
        if (!data_.findChannel(priority))
            add(-1, T::CheckOptPriorityMissing, {QString::number(priority)});
        // The work channel is the one the radio starts on in channel mode.
        const int work = data_.options.workChannel + 1;
        // The stored work channel is also zero-based, and it is checked only in work mode 1.
        if (data_.options.workMode == 1 && !data_.findChannel(work))
            add(-1, T::CheckWorkMissing, {QString::number(work)});
    }

    void checkSettings() {
        for (const SettingField& field : kSettingFields) {
            const int value = field.value(data_);
            // A value passes when its list holds it or when it equals the new data set's value.
            // The VOX delay of 30 from a fresh data set is therefore not reported, while any other
            // value outside the list is.
            if (field.list(data_).holds(value) || value == field.value(newDataValues())) continue;
            // The window and caption go in the message's second list, so the rendered text can
            // name where the setting is shown.
            problems_ << Problem{
                -1,
                {T::CheckSettingOutside, {QString::number(value)}, {field.window, field.caption}}};
        }
    }

    static QString latin(const QByteArray& text) { return QString::fromLatin1(text); }

    const RadioData& data_;
    FreqLimits limits_;
    QList<Problem> problems_;
    // The first channel number seen for each receive frequency and tone key, searched linearly.
    std::vector<std::pair<std::tuple<QByteArray, qint16, qint16>, int>> seenRx_;
    QHash<QString, int> seenNames_;
};

} // namespace

// A new Checker is built for each call, because the duplicate trackers gather state during a run.
QList<Problem> checkData(const RadioData& data, const RadioIdentity& identity) {
    return Checker(data, identity).run();
}

} // namespace zelk7m
