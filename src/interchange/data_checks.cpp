// SPDX-License-Identifier: GPL-3.0-or-later
#include "data_checks.h"

#include "model/frequency.h"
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
        if (ch.OptSignal == 1) {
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
