// SPDX-License-Identifier: GPL-3.0-or-later
#include "channel.h"

#include "frequency.h"
#include "image.h"
#include "tone.h"

namespace zelk7m {

// Sets the defaults of a channel the grid adds; fields not set here keep the record's zero
// defaults.
ChannelRecord newChannelRecord(QByteArrayView rxFreq, int channelNumber, int decodeType) {
    ChannelRecord ch;
    ch.chNo = qint16(channelNumber);
    ch.chUsed = 1;
    ch.rxFreq.assign(rxFreq);
    ch.offsetFreq.assign("0");
    ch.scanAdd = 1;
    ch.chName.assign(QByteArrayView("\0", 1));
    ch.chText.assign("000");
    ch.spacing = 1;
    ch.txPower = 1;
    ch.chAutodialNo = 1;
    ch.chSignalRelation = 1;
    ch.chReserveB = 1;
    // Any non-zero DTMF decode type limits the channel text to 3 characters, else 10; the default
    // text "000" fits either limit.
    ch.chTextMaxLen = decodeType != 0 ? 3 : 10;
    return ch;
}

ChannelRecord newVfoRecord(QByteArrayView rxFreq, int decodeType) {
    // The VFO is channel number 0 with the channel defaults, except that it is not added to
    // scanning.
    ChannelRecord vfo = newChannelRecord(rxFreq, 0, decodeType);
    vfo.scanAdd = 0;
    return vfo;
}

int slotAddress(int channel) {
    if (channel < 1 || channel > kMaxChannels) return -1;
    const int i = channel - 1;
    // Each 512-byte block holds 30 channels in its 16-byte slots 1 to 30, skipping slots 0 and 31.
    // Channel 30: i = 29, (0 + 1 + 29) * 16 = 480; channel 31: i = 30, (32 + 1 + 0) * 16 = 528.
    return (i / 30 * 32 + 1 + i % 30) * 16;
}

int nameAddress(int channel) {
    if (channel < 1 || channel > kMaxChannels) return -1;
    // Names take 6 bytes each: channels 1 to 80 run from 0x0C10 up to 0x0DEF, and channels 81 to
    // 128 start again at 0x0E10 (channel 81 gives 0x0E10).
    return channel <= 80 ? 0x0C10 + 6 * (channel - 1) : 0x0E10 + 6 * (channel - 81);
}

namespace {
// Duplex in the record: 0 off, 1 "-", 2 "+"; in the slot "-" and "+" are swapped.
unsigned duplexCode(int duplex) {
    // Maps 1 to 2 and 2 to 1; 0 and any other value are written as given.
    return duplex == 1 ? 2 : duplex == 2 ? 1 : unsigned(duplex);
}

// Reverse and talk around share two bits: 0 none, 2 reverse, 3 talk around.
unsigned pairCode(const ChannelRecord& ch) {
    const unsigned either = (ch.chTalkAround != 0 || ch.chReverse != 0) ? 1 : 0;
    // Reverse only gives 2; talk around gives 3 whether or not reverse is also on, so decoding
    // such a slot clears reverse.
    return either * 2 + unsigned(ch.chTalkAround & 1);
}

// The four bytes in address order, as imageToFreq takes them.
std::array<quint8, 4> slotBytes(const RadioImage& image, int address) {
    return {image.u8(address), image.u8(address + 1), image.u8(address + 2), image.u8(address + 3)};
}
} // namespace

void encodeChannelSlot(const ChannelRecord& ch, RadioImage& image, int slot) {
    const auto rx = freqToImage(ch.rxFreq.view());
    const auto offset = freqToImage(ch.offsetFreq.view());
    for (int i = 0; i < 4; ++i) {
        image.setU8(slot + i, rx[i]);
        image.setU8(slot + 4 + i, offset[i]);
    }
    const ToneImage rxTone = toneToImage(ch.rxTone);
    const ToneImage txTone = toneToImage(ch.txTone);
    image.setU8(slot + 8, rxTone.byte);
    image.setU8(slot + 9, txTone.byte);
    // Byte 10 carries the extra flags that toneToImage returns: the TX tone flag in bit 6 and the
    // RX tone flag in bit 7; decodeChannelSlot reads the same bits back.
    image.setU8(slot + 10, packBits(ch.chSignalRelation, 0, 1) | packBits(ch.chWhisper, 1, 1) |
                               packBits(ch.pttId, 2, 2) | packBits(duplexCode(ch.duplex), 4, 2) |
                               packBits(txTone.flag, 6, 1) | packBits(rxTone.flag, 7, 1));
    image.setU8(slot + 11, packBits(ch.chBusyLockout, 0, 2) | packBits(ch.txPower, 3, 1) |
                               packBits(pairCode(ch), 4, 2) | packBits(ch.spacing, 6, 1) |
                               packBits(ch.chTxStop, 7, 1));
    image.setU8(slot + 12, packBits(ch.optSignal, 4, 2) | packBits(ch.chCompander, 6, 1) |
                               packBits(ch.chToneEncrypt, 7, 1));
    // Only bytes 0 to 13 are written; bytes 14 and 15 of the slot keep their contents.
    image.setU8(slot + 13, unsigned(ch.chAutodialNo));
}

void decodeChannelSlot(const RadioImage& image, int slot, ChannelRecord& ch) {
    ch.rxFreq.assign(imageToFreq(slotBytes(image, slot)));
    ch.offsetFreq.assign(imageToFreq(slotBytes(image, slot + 4)));
    ch.rxTone = qint16(imageToTone(image.u8(slot + 8), image.bit(slot + 10, 7)));
    ch.txTone = qint16(imageToTone(image.u8(slot + 9), image.bit(slot + 10, 6)));
    ch.chSignalRelation = qint16(image.bits(slot + 10, 0, 1));
    ch.chWhisper = qint16(image.bits(slot + 10, 1, 1));
    ch.pttId = qint16(image.bits(slot + 10, 2, 2));
    switch (image.bits(slot + 10, 4, 2)) {
    case 0:
        ch.duplex = 0;
        break;
    case 1:
        ch.duplex = 2;
        break;
    case 2:
        ch.duplex = 1;
        break;
    default:
        break; // a stored 3 leaves the duplex as it was
    }
    ch.chBusyLockout = qint16(image.bits(slot + 11, 0, 2));
    ch.txPower = qint16(image.bits(slot + 11, 3, 1));
    // A stored 1 reads as neither reverse nor talk around.
    const unsigned pair = image.bits(slot + 11, 4, 2);
    ch.chReverse = pair == 2 ? 1 : 0;
    ch.chTalkAround = pair == 3 ? 1 : 0;
    ch.spacing = qint16(image.bits(slot + 11, 6, 1));
    ch.chTxStop = qint16(image.bits(slot + 11, 7, 1));
    ch.optSignal = qint16(image.bits(slot + 12, 4, 2));
    ch.chCompander = qint16(image.bits(slot + 12, 6, 1));
    ch.chToneEncrypt = qint16(image.bits(slot + 12, 7, 1));
    ch.chAutodialNo = qint16(image.u8(slot + 13));
}

} // namespace zelk7m
