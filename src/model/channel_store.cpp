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

void SetChannelField(ChannelRecord& r, int code, const QString& value, const QString& offsetText,
                     int duplex) {
    const int v = value.toInt();
    switch (code) {
    case 1:
        r.RxFreq.assign(NormalizeFreqText(ascii(value)));
        r.OffsetFreq.assign(NormalizeFreqText(ascii(offsetText)));
        r.Duplex = qint16(duplex);
        break;
    case 2:
        r.Duplex = qint16(v);
        r.OffsetFreq.assign(NormalizeFreqText(ascii(offsetText)));
        break;
    case 3:
        r.OffsetFreq.assign(NormalizeFreqText(ascii(offsetText)));
        r.Duplex = qint16(duplex);
        break;
    case 4: {
        const int old = r.RxTone;
        r.RxTone = qint16(v);
        if (v == 0 && r.ChBusyLockout == 2) r.ChBusyLockout = 1;
        if (r.TxTone == 0 && old == 0) r.TxTone = qint16(v);
        break;
    }
    case 5: {
        const int old = r.TxTone;
        r.TxTone = qint16(v);
        if (r.RxTone == 0 && old == 0) {
            r.RxTone = qint16(v);
            if (v == 0 && r.ChBusyLockout == 2) r.ChBusyLockout = 1;
        }
        break;
    }
    case 6:
        r.TxPower = qint16(v);
        break;
    case 7:
        r.ScanAdd = r.ChNo == 0 ? 0 : qint16(v);
        break;
    case 8:
        r.OptSignal = qint16(v);
        break;
    case 9:
        r.PttId = qint16(v);
        break;
    case 10:
        r.Spacing = qint16(v);
        break;
    case 101:
        r.ChSignalRelation = qint16(v);
        break;
    case 102:
        r.ChBusyLockout = qint16(v);
        break;
    case 103:
        r.ChAutodialNo = qint16(v);
        break;
    case 201:
        r.ChReverse = qint16(v);
        break;
    case 202:
        r.ChTalkAround = qint16(v);
        break;
    case 203:
        r.ChTxStop = qint16(v);
        break;
    case 204:
        r.ChWhisper = qint16(v);
        break;
    case 205:
        r.ChToneEncrypt = qint16(v);
        break;
    case 206:
        r.ChCompander = qint16(v);
        break;
    case 301:
        r.ChText.assign(AnsiCodec::fromUnicode(value));
        break;
    case 302:
        r.ChName.assign(AnsiCodec::fromUnicode(value));
        break;
    default:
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

StoreResult StoreChannelValue(ChannelStoreContext& context, int row, int col, const QString& value,
                              const QString& rxText, int duplex, const QString& txText) {
    StoreResult result;
    RadioData& d = context.data;
    if (col == 2 && !context.displayOffset) return result;

    QString rx = rxText;
    int dup = duplex;
    QString offset;
    if (!value.isEmpty() && col >= 1 && col <= 3) {
        if (col == 1) {
            const CheckedText checked = ValidateFreqInput(value, context.limits);
            rx = QString::fromLatin1(checked.text);
            result.rangeMessages += checked.outOfRange;
        }
        if (col == 2) dup = value.toInt();
        QString third = col == 3 ? value : txText;
        // A row without a transmit frequency takes the receive frequency (an
        // empty text, a row without a channel, counts as none too).
        if (!context.displayOffset && col == 1 && (third == QLatin1String("0") || third.isEmpty()))
            third = rx;
        if (context.displayOffset) {
            const CheckedText normalized =
                NormalizeOffset(ascii(rx), dup, ascii(third), context.limits);
            offset = QString::fromLatin1(normalized.text);
            result.rangeMessages += normalized.outOfRange;
        } else {
            const CheckedText tx = ValidateFreqInput(third, context.limits);
            result.rangeMessages += tx.outOfRange;
            const double r = NumberOrZero(ascii(rx));
            const double t = NumberOrZero(tx.text);
            const QByteArray rxNorm = FormatMHz(r), txNorm = FormatMHz(t);
            dup = txNorm == rxNorm ? 0 : t < r ? 1 : 2;
            offset = QString::fromLatin1(
                FormatMHz(std::fabs(NumberOrZero(rxNorm) - NumberOrZero(txNorm))));
        }
    }

    const QString stored = col == 1 ? rx : value;
    if (row == 1 && d.Vfo.ChUsed == 1) {
        if (col == 1 && value.isEmpty()) return result;
        SetChannelField(d.Vfo, col, stored, offset, dup);
        return result;
    }
    const int count = d.usedChannels();
    for (int i = 0; i < count; ++i) {
        if (d.Channels[i].ChNo + 1 != row) continue;
        if (col == 1 && value.isEmpty()) {
            if (count > 1) {
                DeleteChannel(d, i + 1);
                result.listChanged = true;
            }
        } else {
            SetChannelField(d.Channels[i], col, stored, offset, dup);
        }
        return result;
    }
    if (col == 1 && !value.isEmpty()) {
        // The typed value was checked above; the new channel takes it as checked.
        AddChannel(context, row - 1, rx);
        result.listChanged = true;
    }
    return result;
}

} // namespace zelk7m
