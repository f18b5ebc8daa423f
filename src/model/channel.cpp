// SPDX-License-Identifier: GPL-3.0-or-later
#include "channel.h"

#include "frequency.h"
#include "image.h"
#include "tone.h"

namespace zelk7m {

ChannelRecord NewChannelRecord(QByteArrayView rxFreq, int channelNumber, int decodeType) {
    ChannelRecord ch;
    ch.ChNo = qint16(channelNumber);
    ch.ChUsed = 1;
    ch.RxFreq.assign(rxFreq);
    ch.OffsetFreq.assign("0");
    ch.ScanAdd = 1;
    ch.ChName.assign(QByteArrayView("\0", 1));
    ch.ChText.assign("000");
    ch.Spacing = 1;
    ch.TxPower = 1;
    ch.ChAutodialNo = 1;
    ch.ChSignalRelation = 1;
    ch.ChReserveB = 1;
    ch.ChTextMaxLen = decodeType != 0 ? 3 : 10;
    return ch;
}

ChannelRecord NewVfoRecord(QByteArrayView rxFreq, int decodeType) {
    ChannelRecord vfo = NewChannelRecord(rxFreq, 0, decodeType);
    vfo.ScanAdd = 0;
    return vfo;
}

int SlotAddress(int channel) {
    if (channel < 1 || channel > MaxChannels) return -1;
    const int i = channel - 1;
    return (i / 30 * 32 + 1 + i % 30) * 16;
}

int NameAddress(int channel) {
    if (channel < 1 || channel > MaxChannels) return -1;
    return channel <= 80 ? 0x0C10 + 6 * (channel - 1) : 0x0E10 + 6 * (channel - 81);
}

namespace {
// Duplex in the record: 0 off, 1 "-", 2 "+"; in the slot "-" and "+" are swapped.
unsigned duplexCode(int duplex) {
    return duplex == 1 ? 2 : duplex == 2 ? 1 : unsigned(duplex);
}

// Reverse and talk around share two bits: 0 none, 2 reverse, 3 talk around.
unsigned pairCode(const ChannelRecord& ch) {
    const unsigned either = (ch.ChTalkAround != 0 || ch.ChReverse != 0) ? 1 : 0;
    return either * 2 + unsigned(ch.ChTalkAround & 1);
}

std::array<quint8, 4> slotBytes(const RadioImage& image, int address) {
    return {image.u8(address), image.u8(address + 1), image.u8(address + 2), image.u8(address + 3)};
}
} // namespace

void EncodeChannelSlot(const ChannelRecord& ch, RadioImage& image, int slot) {
    const auto rx = FreqToImage(ch.RxFreq.view());
    const auto offset = FreqToImage(ch.OffsetFreq.view());
    for (int i = 0; i < 4; ++i) {
        image.setU8(slot + i, rx[i]);
        image.setU8(slot + 4 + i, offset[i]);
    }
    const ToneImage rxTone = ToneToImage(ch.RxTone);
    const ToneImage txTone = ToneToImage(ch.TxTone);
    image.setU8(slot + 8, rxTone.byte);
    image.setU8(slot + 9, txTone.byte);
    image.setU8(slot + 10, PackBits(ch.ChSignalRelation, 0, 1) | PackBits(ch.ChWhisper, 1, 1) |
                               PackBits(ch.PttId, 2, 2) | PackBits(duplexCode(ch.Duplex), 4, 2) |
                               PackBits(txTone.flag, 6, 1) | PackBits(rxTone.flag, 7, 1));
    image.setU8(slot + 11, PackBits(ch.ChBusyLockout, 0, 2) | PackBits(ch.TxPower, 3, 1) |
                               PackBits(pairCode(ch), 4, 2) | PackBits(ch.Spacing, 6, 1) |
                               PackBits(ch.ChTxStop, 7, 1));
    image.setU8(slot + 12, PackBits(ch.OptSignal, 4, 2) | PackBits(ch.ChCompander, 6, 1) |
                               PackBits(ch.ChToneEncrypt, 7, 1));
    image.setU8(slot + 13, unsigned(ch.ChAutodialNo));
}

void DecodeChannelSlot(const RadioImage& image, int slot, ChannelRecord& ch) {
    ch.RxFreq.assign(ImageToFreq(slotBytes(image, slot)));
    ch.OffsetFreq.assign(ImageToFreq(slotBytes(image, slot + 4)));
    ch.RxTone = qint16(ImageToTone(image.u8(slot + 8), image.bit(slot + 10, 7)));
    ch.TxTone = qint16(ImageToTone(image.u8(slot + 9), image.bit(slot + 10, 6)));
    ch.ChSignalRelation = qint16(image.bits(slot + 10, 0, 1));
    ch.ChWhisper = qint16(image.bits(slot + 10, 1, 1));
    ch.PttId = qint16(image.bits(slot + 10, 2, 2));
    switch (image.bits(slot + 10, 4, 2)) {
    case 0:
        ch.Duplex = 0;
        break;
    case 1:
        ch.Duplex = 2;
        break;
    case 2:
        ch.Duplex = 1;
        break;
    default:
        break; // a stored 3 leaves the duplex as it was
    }
    ch.ChBusyLockout = qint16(image.bits(slot + 11, 0, 2));
    ch.TxPower = qint16(image.bits(slot + 11, 3, 1));
    const unsigned pair = image.bits(slot + 11, 4, 2);
    ch.ChReverse = pair == 2 ? 1 : 0;
    ch.ChTalkAround = pair == 3 ? 1 : 0;
    ch.Spacing = qint16(image.bits(slot + 11, 6, 1));
    ch.ChTxStop = qint16(image.bits(slot + 11, 7, 1));
    ch.OptSignal = qint16(image.bits(slot + 12, 4, 2));
    ch.ChCompander = qint16(image.bits(slot + 12, 6, 1));
    ch.ChToneEncrypt = qint16(image.bits(slot + 12, 7, 1));
    ch.ChAutodialNo = qint16(image.u8(slot + 13));
}

} // namespace zelk7m
