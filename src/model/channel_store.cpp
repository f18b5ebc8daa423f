// SPDX-License-Identifier: GPL-3.0-or-later
#include "channel_store.h"

#include "text_codecs.h"

#include <cmath>

namespace zelk7m {

namespace {
QByteArray ascii(const QString& text) {
    return text.toLatin1();
}
} // namespace

ChannelRecord* RecordOfRow(RadioData& data, int row) {
    if (row == 1) return data.Vfo.ChUsed == 1 ? &data.Vfo : nullptr;
    return data.findChannel(row - 1);
}

const ChannelRecord* RecordOfRow(const RadioData& data, int row) {
    return RecordOfRow(const_cast<RadioData&>(data), row);
}

void HoldBusyLockoutToTone(ChannelRecord& r) {
    if (r.RxTone == 0 && r.ChBusyLockout == 2) r.ChBusyLockout = 1;
}

void SetChannelField(ChannelRecord& r, ChannelField field, const QString& value,
                     const QString& offsetText, int duplex) {
    const int v = value.toInt();
    switch (field) {
    case ChannelField::RxFrequency:
        r.RxFreq.assign(NormalizeFreqText(ascii(value)));
        r.OffsetFreq.assign(NormalizeFreqText(ascii(offsetText)));
        r.Duplex = qint16(duplex);
        break;
    case ChannelField::Duplex:
        r.Duplex = qint16(v);
        r.OffsetFreq.assign(NormalizeFreqText(ascii(offsetText)));
        break;
    case ChannelField::TxFrequency:
        r.OffsetFreq.assign(NormalizeFreqText(ascii(offsetText)));
        r.Duplex = qint16(duplex);
        break;
    case ChannelField::DecodeTone: {
        const int old = r.RxTone;
        r.RxTone = qint16(v);
        HoldBusyLockoutToTone(r);
        if (r.TxTone == 0 && old == 0) r.TxTone = qint16(v);
        break;
    }
    case ChannelField::EncodeTone: {
        const int old = r.TxTone;
        r.TxTone = qint16(v);
        if (r.RxTone == 0 && old == 0) {
            r.RxTone = qint16(v);
            HoldBusyLockoutToTone(r);
        }
        break;
    }
    case ChannelField::TxPower:
        r.TxPower = qint16(v);
        break;
    case ChannelField::ScanAdd:
        r.ScanAdd = r.ChNo == 0 ? 0 : qint16(v);
        break;
    case ChannelField::OptSignal:
        r.OptSignal = qint16(v);
        break;
    case ChannelField::PttId:
        r.PttId = qint16(v);
        break;
    case ChannelField::Spacing:
        r.Spacing = qint16(v);
        break;
    case ChannelField::SignalRelation:
        r.ChSignalRelation = qint16(v);
        break;
    case ChannelField::BusyLockout:
        r.ChBusyLockout = qint16(v);
        break;
    case ChannelField::AutodialMemory:
        r.ChAutodialNo = qint16(v);
        break;
    case ChannelField::Reverse:
        r.ChReverse = qint16(v);
        if (v != 0) r.ChTalkAround = 0;
        break;
    case ChannelField::TalkAround:
        r.ChTalkAround = qint16(v);
        if (v != 0) r.ChReverse = 0;
        break;
    case ChannelField::TxStop:
        r.ChTxStop = qint16(v);
        break;
    case ChannelField::Whisper:
        r.ChWhisper = qint16(v);
        break;
    case ChannelField::ToneEncryption:
        r.ChToneEncrypt = qint16(v);
        break;
    case ChannelField::Compander:
        r.ChCompander = qint16(v);
        break;
    case ChannelField::IdCode:
        r.ChText.assign(AnsiCodec::fromUnicode(value));
        break;
    case ChannelField::Name:
        r.ChName.assign(AnsiCodec::fromUnicode(value));
        break;
    }
}

bool AddChannel(ChannelStoreContext& context, int channelNo, const QString& rxValue) {
    RadioData& d = context.data;
    const CheckedText rx = ValidateFreqInput(rxValue, context.limits);
    if (channelNo == 0) {
        d.Vfo = NewVfoRecord(rx.text, d.Dtmf.DecodeType);
        return rx.outOfRange;
    }
    if (d.usedChannels() >= MaxChannels) return rx.outOfRange;
    d.ChannelCount = qint16(d.usedChannels() + 1);
    d.Channels[d.ChannelCount - 1] = NewChannelRecord(rx.text, channelNo, d.Dtmf.DecodeType);
    AfterChannelListChange(d);
    return rx.outOfRange;
}

void DeleteChannel(RadioData& d, int listIndex) {
    if (listIndex == 0) {
        d.Vfo.ChUsed = 0;
        return;
    }
    const int count = d.usedChannels();
    if (listIndex < 1 || listIndex > count) return;
    for (int k = listIndex; k < count; ++k)
        d.Channels[k - 1] = d.Channels[k];
    d.ChannelCount = qint16(count - 1);
    AfterChannelListChange(d);
}

void AfterChannelListChange(RadioData& d) {
    if (d.findChannel(d.Scan.PriorityChannel)) return;
    d.Scan.PriorityChannel = d.usedChannels() == 0 ? 255 : d.Channels[d.usedChannels() - 1].ChNo;
}

TransmitShift ShiftBetween(double rxMHz, double txMHz) {
    const QByteArray rx = FormatMHz(rxMHz), tx = FormatMHz(txMHz);
    const int duplex = tx == rx ? 0 : txMHz < rxMHz ? 1 : 2;
    return {duplex, FormatMHz(std::fabs(NumberOrZero(rx) - NumberOrZero(tx)))};
}

namespace {
bool isFrequency(ChannelField field) {
    return field == ChannelField::RxFrequency || field == ChannelField::Duplex ||
           field == ChannelField::TxFrequency;
}
} // namespace

StoreResult StoreChannelValue(ChannelStoreContext& context, int row, ChannelField field,
                              const QString& value, const QString& rxText, int duplex,
                              const QString& txText) {
    StoreResult result;
    RadioData& d = context.data;
    if (field == ChannelField::Duplex && !context.displayOffset) return result;
    const bool typedRx = field == ChannelField::RxFrequency;

    QString rx = rxText;
    int dup = duplex;
    QString offset;
    if (!value.isEmpty() && isFrequency(field)) {
        if (typedRx) {
            const CheckedText checked = ValidateFreqInput(value, context.limits);
            rx = QString::fromLatin1(checked.text);
            result.rangeMessages += checked.outOfRange;
        }
        if (field == ChannelField::Duplex) dup = value.toInt();
        QString third = field == ChannelField::TxFrequency ? value : txText;
        // A row without a transmit frequency takes the receive frequency (an
        // empty text, a row without a channel, counts as none too).
        if (!context.displayOffset && typedRx && (third == QLatin1String("0") || third.isEmpty()))
            third = rx;
        if (context.displayOffset) {
            const CheckedText normalized =
                NormalizeOffset(ascii(rx), dup, ascii(third), context.limits);
            offset = QString::fromLatin1(normalized.text);
            result.rangeMessages += normalized.outOfRange;
            // A repeater at the band edge whose TX was pulled onto its RX
            // transmits on the receive frequency: it is simplex, not a
            // repeater channel without an offset.
            if (normalized.outOfRange && NumberOrZero(normalized.text) == 0) dup = 0;
        } else {
            const CheckedText tx = ValidateFreqInput(third, context.limits);
            result.rangeMessages += tx.outOfRange;
            const TransmitShift shift =
                ShiftBetween(NumberOrZero(ascii(rx)), NumberOrZero(tx.text));
            dup = shift.duplex;
            offset = QString::fromLatin1(shift.offset);
        }
    }

    const QString stored = typedRx                         ? rx
                           : field == ChannelField::Duplex ? QString::number(dup)
                                                           : value;
    if (row == 1 && d.Vfo.ChUsed == 1) {
        if (typedRx && value.isEmpty()) return result;
        SetChannelField(d.Vfo, field, stored, offset, dup);
        return result;
    }
    const int count = d.usedChannels();
    for (int i = 0; i < count; ++i) {
        if (d.Channels[i].ChNo + 1 != row) continue;
        if (typedRx && value.isEmpty()) {
            if (count > 1) {
                DeleteChannel(d, i + 1);
                result.listChanged = true;
            }
        } else {
            SetChannelField(d.Channels[i], field, stored, offset, dup);
        }
        return result;
    }
    if (typedRx && !value.isEmpty()) {
        // The typed value was checked above; the new channel takes it as checked.
        AddChannel(context, row - 1, rx);
        result.listChanged = true;
    }
    return result;
}

StoreResult StoreTypedValue(ChannelStoreContext& context, int row, ChannelField field,
                            const QString& value) {
    const ChannelRecord* r = RecordOfRow(context.data, row);
    const QString rx = r ? QString::fromLatin1(NormalizeFreqText(r->RxFreq.view())) : QString();
    const int duplex = r ? r->Duplex : 0;
    QString tx;
    if (r && context.displayOffset)
        tx = QString::fromLatin1(NormalizeFreqText(r->OffsetFreq.view()));
    else if (r)
        tx = QString::fromLatin1(TxFreqOf(r->RxFreq.view(), r->OffsetFreq.view(), r->Duplex));
    const QString none = QStringLiteral("0");
    switch (field) {
    case ChannelField::RxFrequency:
        return StoreChannelValue(context, row, field, value, none, duplex, tx);
    case ChannelField::TxFrequency:
        return StoreChannelValue(context, row, field, value, rx, duplex, none);
    case ChannelField::Duplex: // a new direction keeps the row's RX and offset
        return StoreChannelValue(context, row, field, value, rx, duplex, tx);
    default:
        return StoreChannelValue(context, row, field, value, none, 0, none);
    }
}

} // namespace zelk7m
