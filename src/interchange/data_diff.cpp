// SPDX-License-Identifier: GPL-3.0-or-later
#include "data_diff.h"

#include "record_fields.h"

#include "model/frequency.h"
#include "model/text_codecs.h"
#include "model/tone.h"

#include <map>

namespace zelk7m {

namespace {

struct Shown {
    QString field;
    QString value;
};

// Collects a block's fields as the user would read them.
struct Collector {
    QList<Shown>& out;

    void operator()(const char* name, qint32 v, FieldKind kind) {
        QString value = QString::number(v);
        if (kind == FieldKind::Tone && v >= 0 && v < ToneCount) value = ToneText(v);
        out << Shown{QString::fromLatin1(name), value};
    }
    void operator()(const char* name, const std::array<quint8, 4>& bytes, FieldKind) {
        out << Shown{
            QString::fromLatin1(name),
            QString::fromLatin1(
                QByteArray(reinterpret_cast<const char*>(bytes.data()), 4).toHex(' ').toUpper())};
    }
    template <int N> void operator()(const char* name, const FixedText<N>& t, FieldKind kind) {
        const QByteArray text = TrimAtNul(t.view());
        QString value;
        if (kind == FieldKind::Frequency && !text.isEmpty() && ParseNumber(text))
            value = QString::fromLatin1(NormalizeFreqText(text));
        else if (kind == FieldKind::Dtmf)
            value = QString::fromLatin1(DtmfToDisplay(text));
        else
            value = AnsiCodec::toUnicode(text);
        out << Shown{QString::fromLatin1(name), value};
    }
};

QString quoted(const QString& value) {
    return value.isEmpty() ? QStringLiteral("\"\"") : value;
}

QList<Shown> channelFields(const ChannelRecord& ch) {
    QList<Shown> fields;
    VisitChannelFields(ch, Collector{fields});
    fields.removeFirst(); // ChNo: channels are matched by it
    return fields;
}

void compareFields(const QList<Shown>& a, const QList<Shown>& b, Difference where,
                   QList<Difference>& out) {
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].value == b[i].value) continue;
        Difference d = where;
        d.field = a[i].field;
        d.first = a[i].value;
        d.second = b[i].value;
        out << d;
    }
}

Difference at(int channel, const QString& block = {},
              Difference::Side side = Difference::Side::Both) {
    Difference d;
    d.channel = channel;
    d.block = block;
    d.side = side;
    return d;
}

// A channel only one side has, as the grid would first show it.
QString channelSummary(const ChannelRecord& ch) {
    const QString name = AnsiCodec::toUnicode(TrimAtNul(ch.ChName.view()));
    const QString rx = QString::fromLatin1(NormalizeFreqText(ch.RxFreq.view()));
    return name.isEmpty() ? rx : rx + QLatin1Char(' ') + name;
}

std::map<int, const ChannelRecord*> channelsByNumber(const RadioData& data) {
    std::map<int, const ChannelRecord*> byNumber;
    for (int i = 0; i < data.usedChannels(); ++i)
        byNumber.emplace(data.Channels[i].ChNo, &data.Channels[i]);
    return byNumber;
}

} // namespace

QString Difference::where(int langIndex) const {
    if (channel > 0)
        return FillPlaceholders(TxtIn(T::DiffChannel, langIndex), {QString::number(channel)});
    if (channel == 0) return TxtIn(T::DiffVfo, langIndex);
    return block;
}

QString Difference::render(int langIndex, const QString& firstName,
                           const QString& secondName) const {
    switch (side) {
    case Side::OnlyFirst:
        return FillPlaceholders(TxtIn(T::DiffOnlyIn, langIndex),
                                {where(langIndex), firstName, first});
    case Side::OnlySecond:
        return FillPlaceholders(TxtIn(T::DiffOnlyIn, langIndex),
                                {where(langIndex), secondName, second});
    case Side::Both:
        break;
    }
    return FillPlaceholders(TxtIn(T::DiffField, langIndex),
                            {where(langIndex), field, quoted(first), quoted(second)});
}

QList<Difference> DiffData(const RadioData& first, const RadioData& second) {
    QList<Difference> out;
    compareFields(channelFields(first.Vfo), channelFields(second.Vfo), at(0), out);

    const auto a = channelsByNumber(first);
    const auto b = channelsByNumber(second);
    auto ia = a.begin();
    auto ib = b.begin();
    while (ia != a.end() || ib != b.end()) {
        if (ib == b.end() || (ia != a.end() && ia->first < ib->first)) {
            out << at(ia->first, {}, Difference::Side::OnlyFirst);
            out.last().first = channelSummary(*ia->second);
            ++ia;
        } else if (ia == a.end() || ib->first < ia->first) {
            out << at(ib->first, {}, Difference::Side::OnlySecond);
            out.last().second = channelSummary(*ib->second);
            ++ib;
        } else {
            compareFields(channelFields(*ia->second), channelFields(*ib->second), at(ia->first),
                          out);
            ++ia, ++ib;
        }
    }

    QList<QList<Shown>> blocksB;
    VisitSettingsBlocks(second, [&](const char*, auto visitFields) {
        blocksB << QList<Shown>();
        visitFields(Collector{blocksB.last()});
    });
    int block = 0;
    VisitSettingsBlocks(first, [&](const char* name, auto visitFields) {
        QList<Shown> fields;
        visitFields(Collector{fields});
        compareFields(fields, blocksB[block++], at(-1, QString::fromLatin1(name)), out);
    });
    return out;
}

} // namespace zelk7m
