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
    T text;
    const char* kind;
};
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

QString Problem::kind() const {
    for (const Kind& k : kProblemKinds)
        if (k.text == text.text) return QString::fromLatin1(k.kind);
    return QStringLiteral("other");
}

QString Problem::render(int langIndex) const {
    const QString what = text.render(langIndex);
    if (channel < 0) return what;
    if (channel == 0) return FillPlaceholders(TxtIn(T::ProblemOnVfo, langIndex), {what});
    return FillPlaceholders(TxtIn(T::ProblemOnChannel, langIndex),
                            {QString::number(channel), what});
}

namespace {

// A settings field that the radio takes from a list: the window and caption
// that show it, its stored value and the values its list offers.
struct SettingField {
    T window;
    T caption;
    int (*value)(const RadioData&);
    ValueList (*list)(const RadioData&);
};

template <const ValueList& L> ValueList fixed(const RadioData&) {
    return L;
}

using D = const RadioData&;
// Function Setup's channel lists are checked as channels (the priority and
// work channel), its offset step and the second broadcast work channel never
// reach the radio.
const SettingField settingFields[] = {
    {T::FunctionSetup, T::SquelchLevel, [](D d) -> int { return d.Options.SquelchLevel; },
     fixed<kSquelchLevelList>},
    {T::FunctionSetup, T::RxFrequencyStep, [](D d) -> int { return d.Options.RxStep; },
     fixed<kRxStepList>},
    {T::FunctionSetup, T::ChannelShowType, [](D d) -> int { return d.Options.ChannelShowType; },
     fixed<kChannelShowTypeList>},
    {T::FunctionSetup, T::BacklightColor, [](D d) -> int { return d.Options.BacklightColor; },
     fixed<kBacklightColorList>},
    {T::FunctionSetup, T::Backlight, [](D d) -> int { return d.Options.Backlight; },
     fixed<kBacklightList>},
    {T::FunctionSetup, T::TotTime, [](D d) -> int { return d.Options.Tot; }, fixed<kTotList>},
    {T::FunctionSetup, T::TotWarning, [](D d) -> int { return d.Options.TotWarning; },
     fixed<kTotWarningList>},
    {T::FunctionSetup, T::TotRepressKey, [](D d) -> int { return d.Options.TotRepressKey; },
     fixed<kTotRepressKeyList>},
    {T::FunctionSetup, T::TotReset, [](D d) -> int { return d.Options.TotReset; },
     fixed<kTotResetList>},
    {T::FunctionSetup, T::WorkMode, [](D d) -> int { return d.Options.WorkMode; },
     fixed<kWorkModeList>},
    {T::FunctionSetup, T::ScanDwellTime, [](D d) -> int { return d.Options.ScanDwellTime; },
     fixed<kScanDwellTimeList>},
    {T::FunctionSetup, T::TbstFrequency, [](D d) -> int { return d.Options.TbstFrequency; },
     fixed<kTbstFrequencyList>},
    {T::FunctionSetup, T::AutodialMemory, [](D d) -> int { return d.Options.AutodialMemory; },
     fixed<kAutodialMemoryList>},
    {T::FunctionSetup, T::CallResponse, [](D d) -> int { return d.Options.CallResponse; },
     fixed<kCallResponseList>},
    {T::FunctionSetup, T::VoxLevel, [](D d) -> int { return d.Options.VoxLevel; },
     fixed<kVoxLevelList>},
    {T::FunctionSetup, T::VoxDelay, [](D d) -> int { return d.Options.VoxDelay; },
     fixed<kVoxDelayList>},
    {T::FunctionSetup, T::VoicePrompt, [](D d) -> int { return d.Options.VoicePrompt; },
     fixed<kVoicePromptList>},
    {T::FunctionSetup, T::StartingDisplay, [](D d) -> int { return d.Options.StartingDisplay; },
     fixed<kStartingDisplayList>},
    {T::FunctionSetup, T::TailEliminator, [](D d) -> int { return d.Options.TailEliminator; },
     fixed<kTailEliminatorList>},
    {T::FunctionSetup, T::BatterySave, [](D d) -> int { return d.Options.BatterySave; },
     fixed<kSwitchList>},
    {T::FunctionSetup, T::Beep, [](D d) -> int { return d.Options.Beep; }, fixed<kSwitchList>},
    {T::FunctionSetup, T::VoxFunction, [](D d) -> int { return d.Options.VoxFunction; },
     fixed<kSwitchList>},
    {T::FunctionSetup, T::VoxCancelOperation,
     [](D d) -> int { return d.Options.VoxCancelOperation; }, fixed<kSwitchList>},
    {T::FunctionSetup, T::VoxProceedTone, [](D d) -> int { return d.Options.VoxProceedTone; },
     fixed<kSwitchList>},
    {T::FunctionSetup, T::SquelchTail, [](D d) -> int { return d.Options.SquelchTailNoSignal; },
     fixed<kSwitchList>},
    {T::FunctionSetup, T::InhibitInitialize, [](D d) -> int { return d.Options.InhibitInitialize; },
     fixed<kSwitchList>},
    {T::FunctionSetup, T::AlertUnlocked, [](D d) -> int { return d.Options.AlertUnlocked; },
     fixed<kSwitchList>},
    {T::FunctionSetup, T::KeyLocked, [](D d) -> int { return d.Options.KeyLocked; },
     fixed<kSwitchList>},
    {T::FunctionSetup, T::BandExtension, [](D d) -> int { return d.Options.BandExtension; },
     fixed<kSwitchList>},
    {T::FunctionSetup, T::ChannelLocked, [](D d) -> int { return d.Options.ChannelLocked; },
     fixed<kSwitchList>},
    {T::FunctionSetup, T::ResetAllowed, [](D d) -> int { return d.Options.ResetAllowed; },
     fixed<kSwitchList>},
    {T::KeySetting, T::Pf1LongKey, [](D d) -> int { return d.Keys.Pf1LongKey; },
     fixed<kPf1KeyList>},
    {T::KeySetting, T::Pf1ShortKey, [](D d) -> int { return d.Keys.Pf1ShortKey; },
     fixed<kPf1KeyList>},
    {T::KeySetting, T::Pf2Key, [](D d) -> int { return d.Keys.Pf2Key; }, fixed<kPf2KeyList>},
    {T::Dtmf, T::DtmfSpeed, [](D d) -> int { return d.Dtmf.DtmfSpeed; }, fixed<kDtmfSpeedList>},
    {T::Dtmf, T::FirstDigitTime, [](D d) -> int { return d.Dtmf.FirstDigitTime; },
     fixed<kDigitTimeList>},
    {T::Dtmf, T::FirstDigitDelay, [](D d) -> int { return d.Dtmf.FirstDigitDelay; },
     fixed<kDigitTimeList>},
    {T::Dtmf, T::StarHashTone, [](D d) -> int { return d.Dtmf.StarHashTone; },
     fixed<kDigitTimeList>},
    {T::Dtmf, T::DCodeAssignment, [](D d) -> int { return d.Dtmf.DCodeAssignment; },
     fixed<kDCodeAssignmentList>},
    {T::Dtmf, T::SideTone, [](D d) -> int { return d.Dtmf.SideTone; }, fixed<kSwitchList>},
    {T::Dtmf, T::DecodeType, [](D d) -> int { return d.Dtmf.DecodeType; }, fixed<kDecodeTypeList>},
    {T::Dtmf, T::DecodingResponse, [](D d) -> int { return d.Dtmf.DecodingResponse; },
     fixed<kDecodingResponseList>},
    {T::Dtmf, T::AutoAnswer, [](D d) -> int { return d.Dtmf.AutoAnswer; }, fixed<kAutoAnswerList>},
    {T::Dtmf, T::IntervalCharacter, [](D d) -> int { return d.Dtmf.IntervalCharacter; },
     fixed<kIntervalCharacterList>},
    {T::Dtmf, T::GroupCode, [](D d) -> int { return d.Dtmf.GroupCode; }, fixed<kGroupCodeList>},
    {T::Dtmf, T::AutoResetTimer, [](D d) -> int { return d.Dtmf.AutoResetTimer; },
     fixed<kAutoResetTimerList>},
    {T::ScanInformation, T::Priority, [](D d) -> int { return d.Scan.ScanPriority; },
     fixed<kScanPriorityList>},
    {T::ScanInformation, T::LookBackA, [](D d) -> int { return d.Scan.LookBackTimeA; },
     fixed<kScanTimeList>},
    {T::ScanInformation, T::LookBackB, [](D d) -> int { return d.Scan.LookBackTimeB; },
     fixed<kScanTimeList>},
    {T::ScanInformation, T::RevertChannel, [](D d) -> int { return d.Scan.RevertChannel; },
     [](D d) { return RevertChannelList(d.Scan.ScanPriority); }},
    {T::ScanInformation, T::DropoutDelay, [](D d) -> int { return d.Scan.DropoutDelayTime; },
     fixed<kScanTimeList>},
    {T::ScanInformation, T::TxDwell, [](D d) -> int { return d.Scan.TxDwellTime; },
     fixed<kScanTimeList>},
    {T::RadioSetting, T::FmMode, [](D d) -> int { return d.Fm.FmMode; }, fixed<kFmModeList>},
    {T::RadioSetting, T::FmUseRadio, [](D d) -> int { return d.Fm.FmUseRadio; },
     fixed<kSwitchList>},
    {T::RadioSetting, T::FmWorkChannel, [](D d) -> int { return d.Fm.FmWorkChannel; },
     fixed<kFmWorkChannelList>},
};

// The values of a new data set: the radio's templates hold a VOX delay (30)
// and a DTMF speed (20) that no list offers, and every radio programmed
// without opening those windows has them.
const RadioData& newDataValues() {
    static const RadioData values = [] {
        RadioData d;
        FillNewDataDefaults(d, RadioIdentity());
        return d;
    }();
    return values;
}

class Checker {
  public:
    Checker(const RadioData& data, const RadioIdentity& identity)
        : data_(data), limits_(FreqLimits::of(identity, data.Options.BandExtension)) {}

    QList<Problem> run() {
        if (data_.Vfo.ChUsed != 0) checkRecord(data_.Vfo);
        std::vector<const ChannelRecord*> channels;
        for (int i = 0; i < data_.usedChannels(); ++i)
            channels.push_back(&data_.Channels[i]);
        std::stable_sort(channels.begin(), channels.end(),
                         [](auto* a, auto* b) { return a->ChNo < b->ChNo; });
        for (const ChannelRecord* ch : channels) {
            checkRecord(*ch);
            checkRepeats(*ch);
        }
        if (!channels.empty()) checkWholeData(channels);
        checkSettings();
        return problems_;
    }

  private:
    void add(int channel, T text, QStringList args = {}) {
        problems_ << Problem{channel, {text, std::move(args)}};
    }
    bool inBand(double f) const { return f >= limits_.BandLowMHz && f <= limits_.upperLimit(); }

    void checkRecord(const ChannelRecord& ch) {
        const QByteArray rx = NormalizeFreqText(ch.RxFreq.view());
        if (!inBand(NumberOrZero(rx)))
            add(ch.ChNo, T::CheckRxOutside, {latin(rx), limits_.BandText});
        const bool repeater = ch.Duplex == 1 || ch.Duplex == 2;
        if (repeater && NumberOrZero(TrimAtNul(ch.OffsetFreq.view())) == 0)
            add(ch.ChNo, T::CheckZeroOffset,
                {ch.Duplex == 1 ? QStringLiteral("-") : QStringLiteral("+")});
        else if (repeater && ch.ChTxStop == 0) {
            const QByteArray tx = TxFreqOf(ch.RxFreq.view(), ch.OffsetFreq.view(), ch.Duplex);
            if (!inBand(NumberOrZero(tx)))
                add(ch.ChNo, T::CheckTxOutside, {latin(tx), limits_.BandText});
        }
        // Autodial "Off" (0) is a choice of the channel, not a missing memory.
        if (ch.OptSignal == 1 && ch.ChAutodialNo != 0) {
            const int memory = ch.ChAutodialNo;
            const bool empty = memory < 1 || memory > AutodialCount ||
                               TrimmedView(data_.Dtmf.Autodial[memory - 1].Code.view()).isEmpty();
            if (empty) add(ch.ChNo, T::CheckAutodialEmpty, {QString::number(memory)});
        }
    }

    void checkRepeats(const ChannelRecord& ch) {
        const auto key = std::make_tuple(NormalizeFreqText(ch.RxFreq.view()), ch.RxTone, ch.TxTone);
        const auto same = std::find_if(seenRx_.begin(), seenRx_.end(),
                                       [&](const auto& seen) { return seen.first == key; });
        if (same != seenRx_.end())
            add(ch.ChNo, T::CheckSameRx, {QString::number(same->second)});
        else
            seenRx_.push_back({key, ch.ChNo});

        const QString name = AnsiCodec::toUnicode(TrimAtNul(ch.ChName.view()));
        if (name.isEmpty()) return;
        if (const auto it = seenNames_.constFind(name); it != seenNames_.constEnd())
            add(ch.ChNo, T::CheckSameName, {name, QString::number(*it)});
        else
            seenNames_.insert(name, ch.ChNo);
    }

    void checkWholeData(const std::vector<const ChannelRecord*>& channels) {
        if (std::none_of(channels.begin(), channels.end(),
                         [](auto* ch) { return ch->ScanAdd == 1; }))
            add(-1, T::CheckScanEmpty);
        const ScanSettings& scan = data_.Scan;
        if (scan.ScanPriority == 1 && scan.PriorityChannel == 255)
            add(-1, T::CheckPriorityUnset);
        else if (scan.ScanPriority == 1 && !data_.findChannel(scan.PriorityChannel))
            add(-1, T::CheckPriorityMissing, {QString::number(scan.PriorityChannel)});
        const int priority = data_.Options.OptPriorityChannel + 1;
        if (!data_.findChannel(priority))
            add(-1, T::CheckOptPriorityMissing, {QString::number(priority)});
        // The work channel is the one the radio starts on in channel mode.
        const int work = data_.Options.WorkChannel + 1;
        if (data_.Options.WorkMode == 1 && !data_.findChannel(work))
            add(-1, T::CheckWorkMissing, {QString::number(work)});
    }

    void checkSettings() {
        for (const SettingField& field : settingFields) {
            const int value = field.value(data_);
            if (field.list(data_).holds(value) || value == field.value(newDataValues())) continue;
            problems_ << Problem{
                -1,
                {T::CheckSettingOutside, {QString::number(value)}, {field.window, field.caption}}};
        }
    }

    static QString latin(const QByteArray& text) { return QString::fromLatin1(text); }

    const RadioData& data_;
    FreqLimits limits_;
    QList<Problem> problems_;
    std::vector<std::pair<std::tuple<QByteArray, qint16, qint16>, int>> seenRx_;
    QHash<QString, int> seenNames_;
};

} // namespace

QList<Problem> CheckData(const RadioData& data, const RadioIdentity& identity) {
    return Checker(data, identity).run();
}

} // namespace zelk7m
