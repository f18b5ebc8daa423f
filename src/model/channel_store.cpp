// SPDX-License-Identifier: GPL-3.0-or-later
#include "channel_store.h"

#include "text_codecs.h"

#include <cmath>

namespace zelk7m {

namespace {
// The frequency helpers take byte views, so the typed frequency and offset texts go through
// Latin-1 bytes before they are normalized.
QByteArray ascii(const QString& text) {
    return text.toLatin1();
}
} // namespace

// Row 1 is the VFO only while its chUsed flag is 1. Any other row n asks findChannel for channel n
// - 1, so row 5 looks up channel 4.
ChannelRecord* recordOfRow(RadioData& data, int row) {
    if (row == 1) return data.vfo.chUsed == 1 ? &data.vfo : nullptr;
    return data.findChannel(row - 1);
}

// Reuses the non-const lookup by casting away const; the lookup only reads, so the data is not
// changed.
const ChannelRecord* recordOfRow(const RadioData& data, int row) {
    return recordOfRow(const_cast<RadioData&>(data), row);
}

// Only lock-out value 2 with rxTone 0 changes, and it becomes 1. Any nonzero tone, or a lock-out
// of 0 or 1, leaves the record as it is.
void holdBusyLockoutToTone(ChannelRecord& r) {
    if (r.rxTone == 0 && r.chBusyLockout == 2) r.chBusyLockout = 1;
}

// v is value.toInt(), so text that is no number stores 0 in the numeric fields. The frequency, ID
// code and name fields use the text itself.
void setChannelField(ChannelRecord& r, ChannelField field, const QString& value,
                     const QString& offsetText, int duplex) {
    const int v = value.toInt();
    switch (field) {
    // Setting the receive frequency also overwrites the offset and duplex with the arguments. The
    // caller must pass the row's worked-out pair; the defaults give an empty offset and duplex 0.
    case ChannelField::RxFrequency:
        r.rxFreq.assign(normalizeFreqText(ascii(value)));
        r.offsetFreq.assign(normalizeFreqText(ascii(offsetText)));
        r.duplex = qint16(duplex);
        break;
    case ChannelField::Duplex:
        r.duplex = qint16(v);
        r.offsetFreq.assign(normalizeFreqText(ascii(offsetText)));
        break;
    case ChannelField::TxFrequency:
        r.offsetFreq.assign(normalizeFreqText(ascii(offsetText)));
        r.duplex = qint16(duplex);
        break;
    // The transmit tone follows the new decode tone only when both tones were 0 before. For
    // example, rx 0 and tx 0, then decode 5, gives tx 5; rx 3 and tx 0 keeps tx 0. The lock-out
    // check runs after rxTone is set, so choosing tone 0 turns lock-out 2 into 1.
    case ChannelField::DecodeTone: {
        const int old = r.rxTone;
        r.rxTone = qint16(v);
        holdBusyLockoutToTone(r);
        if (r.txTone == 0 && old == 0) r.txTone = qint16(v);
        break;
    }
    // This mirrors DecodeTone: the decode tone copies the new encode tone only if both were 0. The
    // lock-out check is needed only on that path, because rxTone changes only there.
    case ChannelField::EncodeTone: {
        const int old = r.txTone;
        r.txTone = qint16(v);
        if (r.rxTone == 0 && old == 0) {
            r.rxTone = qint16(v);
            holdBusyLockoutToTone(r);
        }
        break;
    }
    case ChannelField::TxPower:
        r.txPower = qint16(v);
        break;
    case ChannelField::ScanAdd:
        // A record whose chNo is 0 keeps scanAdd at 0 whatever value comes in.
        r.scanAdd = r.chNo == 0 ? 0 : qint16(v);
        break;
    case ChannelField::OptSignal:
        r.optSignal = qint16(v);
        break;
    case ChannelField::PttId:
        r.pttId = qint16(v);
        break;
    case ChannelField::Spacing:
        r.spacing = qint16(v);
        break;
    case ChannelField::SignalRelation:
        r.chSignalRelation = qint16(v);
        break;
    case ChannelField::BusyLockout:
        r.chBusyLockout = qint16(v);
        break;
    case ChannelField::AutodialMemory:
        r.chAutodialNo = qint16(v);
        break;
    case ChannelField::Reverse:
        r.chReverse = qint16(v);
        if (v != 0) r.chTalkAround = 0;
        break;
    case ChannelField::TalkAround:
        r.chTalkAround = qint16(v);
        if (v != 0) r.chReverse = 0;
        break;
    case ChannelField::TxStop:
        r.chTxStop = qint16(v);
        break;
    case ChannelField::Whisper:
        r.chWhisper = qint16(v);
        break;
    case ChannelField::ToneEncryption:
        r.chToneEncrypt = qint16(v);
        break;
    case ChannelField::Compander:
        r.chCompander = qint16(v);
        break;
    // AnsiCodec turns the text into bytes; FixedText::assign then cuts them or pads them with
    // blanks to the field size.
    case ChannelField::IdCode:
        r.chText.assign(AnsiCodec::fromUnicode(value));
        break;
    case ChannelField::Name:
        r.chName.assign(AnsiCodec::fromUnicode(value));
        break;
    }
}

// Channel 0 replaces the VFO with a fresh record. Any other number is appended after the last list
// entry, so the list is in the order channels were added, not sorted by number. The check returns
// whether the frequency was corrected even when nothing is added.
bool addChannel(ChannelStoreContext& context, int channelNo, const QString& rxValue) {
    RadioData& d = context.data;
    const CheckedText rx = validateFreqInput(rxValue, context.limits);
    if (channelNo == 0) {
        d.vfo = newVfoRecord(rx.text, d.dtmf.decodeType);
        return rx.outOfRange;
    }
    // When the list already holds kMaxChannels entries, no channel is added and the call returns
    // silently.
    if (d.usedChannels() >= kMaxChannels) return rx.outOfRange;
    d.channelCount = qint16(d.usedChannels() + 1);
    d.channels[d.channelCount - 1] = newChannelRecord(rx.text, channelNo, d.dtmf.decodeType);
    afterChannelListChange(d);
    return rx.outOfRange;
}

// Removes entry listIndex by shifting each later entry down one place. For example, with count 3,
// removing entry 2 copies channels[2] to channels[1] and sets the count to 2. Indexes outside 1 to
// count are ignored; the VFO is only marked unused.
void deleteChannel(RadioData& d, int listIndex) {
    if (listIndex == 0) {
        d.vfo.chUsed = 0;
        return;
    }
    const int count = d.usedChannels();
    if (listIndex < 1 || listIndex > count) return;
    for (int k = listIndex; k < count; ++k)
        d.channels[k - 1] = d.channels[k];
    d.channelCount = qint16(count - 1);
    afterChannelListChange(d);
}

// The fallback takes the chNo of the last list entry, which is the one appended most recently, not
// the highest number.
void afterChannelListChange(RadioData& d) {
    if (d.findChannel(d.scan.priorityChannel)) return;
    d.scan.priorityChannel = d.usedChannels() == 0 ? 255 : d.channels[d.usedChannels() - 1].chNo;
}

TransmitShift shiftBetween(double rxMHz, double txMHz) {
    const QByteArray rx = formatMHz(rxMHz), tx = formatMHz(txMHz);
    const int duplex = tx == rx ? 0 : txMHz < rxMHz ? 1 : 2;
    return {duplex, formatMHz(std::fabs(numberOrZero(rx) - numberOrZero(tx)))};
}

namespace {
bool isFrequency(ChannelField field) {
    return field == ChannelField::RxFrequency || field == ChannelField::Duplex ||
           field == ChannelField::TxFrequency;
}
} // namespace

// A typed RX is checked against the band first. The offset display then normalizes the given
// offset; the TX display instead checks the TX frequency and derives duplex and offset from it.
// Each correction adds one to rangeMessages, so a single call counts at most two.
StoreResult storeChannelValue(ChannelStoreContext& context, int row, ChannelField field,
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
            const CheckedText checked = validateFreqInput(value, context.limits);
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
                normalizeOffset(ascii(rx), dup, ascii(third), context.limits);
            offset = QString::fromLatin1(normalized.text);
            result.rangeMessages += normalized.outOfRange;
            // A repeater at the band edge whose TX was pulled onto its RX
            // transmits on the receive frequency: it is simplex, not a
            // repeater channel without an offset.
            if (normalized.outOfRange && numberOrZero(normalized.text) == 0) dup = 0;
        } else {
            const CheckedText tx = validateFreqInput(third, context.limits);
            result.rangeMessages += tx.outOfRange;
            const TransmitShift shift =
                shiftBetween(numberOrZero(ascii(rx)), numberOrZero(tx.text));
            dup = shift.duplex;
            offset = QString::fromLatin1(shift.offset);
        }
    }

    // Duplex stores the worked-out direction as a number, which can be 0 after the band-edge rule
    // above. The other fields store the raw value.
    const QString stored = typedRx                         ? rx
                           : field == ChannelField::Duplex ? QString::number(dup)
                                                           : value;
    // Clearing the RX of the VFO row changes nothing; the VFO is never removed here.
    if (row == 1 && d.vfo.chUsed == 1) {
        if (typedRx && value.isEmpty()) return result;
        setChannelField(d.vfo, field, stored, offset, dup);
        return result;
    }
    const int count = d.usedChannels();
    // The channel list is searched by number, because row r is the entry whose chNo is r - 1.
    for (int i = 0; i < count; ++i) {
        if (d.channels[i].chNo + 1 != row) continue;
        // An emptied RX removes the channel, except when it is the only one in the list. The last
        // channel keeps its old values.
        if (typedRx && value.isEmpty()) {
            if (count > 1) {
                deleteChannel(d, i + 1);
                result.listChanged = true;
            }
        } else {
            setChannelField(d.channels[i], field, stored, offset, dup);
        }
        return result;
    }
    // On a row without a channel, only a non-empty RX creates one; any other field typed there is
    // dropped. addChannel's result is not added, because this RX was already counted.
    if (typedRx && !value.isEmpty()) {
        // The typed value was checked above; the new channel takes it as checked.
        addChannel(context, row - 1, rx);
        result.listChanged = true;
    }
    return result;
}

StoreResult storeTypedValue(ChannelStoreContext& context, int row, ChannelField field,
                            const QString& value) {
    const ChannelRecord* r = recordOfRow(context.data, row);
    const QString rx = r ? QString::fromLatin1(normalizeFreqText(r->rxFreq.view())) : QString();
    const int duplex = r ? r->duplex : 0;
    QString tx;
    if (r && context.displayOffset)
        tx = QString::fromLatin1(normalizeFreqText(r->offsetFreq.view()));
    else if (r)
        tx = QString::fromLatin1(txFreqOf(r->rxFreq.view(), r->offsetFreq.view(), r->duplex));
    const QString none = QStringLiteral("0");
    switch (field) {
    case ChannelField::RxFrequency:
        return storeChannelValue(context, row, field, value, none, duplex, tx);
    case ChannelField::TxFrequency:
        return storeChannelValue(context, row, field, value, rx, duplex, none);
    case ChannelField::Duplex: // a new direction keeps the row's RX and offset
        return storeChannelValue(context, row, field, value, rx, duplex, tx);
    default:
        return storeChannelValue(context, row, field, value, none, 0, none);
    }
}

} // namespace zelk7m
