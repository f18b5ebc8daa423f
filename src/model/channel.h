// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fixed_text.h"

#include <QtGlobal>

namespace zelk7m {

class RadioImage;

inline constexpr int kMaxChannels = 128;
inline constexpr int kVfoSlotAddress = 0x09E0;
inline constexpr int kVfoNameAddress = 0x0F30;
inline constexpr int kPresentBitmapAddress = 0x0890;
inline constexpr int kScanAddBitmapAddress = 0x08A0;

// One channel (or the VFO, channel 0). Field order is the data file's.
struct ChannelRecord {
    qint16 chNo = 0;
    qint16 chUsed = 0;
    FixedText<9> rxFreq;
    FixedText<9> offsetFreq;
    qint16 chReserveA = 0;
    qint16 chReserveB = 0;
    qint16 rxTone = 0;
    qint16 txTone = 0;
    qint16 scanAdd = 0;
    FixedText<6> chName;
    FixedText<10> chText;
    qint16 pttId = 0;
    qint16 spacing = 0;
    qint16 chTalkAround = 0;
    qint16 chReverse = 0;
    qint16 txPower = 0;
    qint16 chBusyLockout = 0;
    qint16 optSignal = 0;
    qint16 chAutodialNo = 0;
    qint16 duplex = 0;
    qint16 chWhisper = 0;
    qint16 chSignalRelation = 0;
    qint16 chTxStop = 0;
    qint16 chToneEncrypt = 0;
    qint16 chCompander = 0;
    qint16 chTextMaxLen = 0;

    template <class V> void visit(V&& v) {
        v(chNo), v(chUsed), v(rxFreq), v(offsetFreq), v(chReserveA), v(chReserveB), v(rxTone),
            v(txTone), v(scanAdd), v(chName), v(chText), v(pttId), v(spacing), v(chTalkAround),
            v(chReverse), v(txPower), v(chBusyLockout), v(optSignal), v(chAutodialNo), v(duplex),
            v(chWhisper), v(chSignalRelation), v(chTxStop), v(chToneEncrypt), v(chCompander),
            v(chTextMaxLen);
    }
    bool operator==(const ChannelRecord&) const = default;
};

// A new channel as the grid adds it; decodeType is DecodeType of the DTMF settings.
ChannelRecord newChannelRecord(QByteArrayView rxFreq, int channelNumber, int decodeType);
// The default VFO record of a new data set (ScanAdd 0).
ChannelRecord newVfoRecord(QByteArrayView rxFreq, int decodeType);

// Slot of channel n (1 to 128): two 16-byte slots at each end of a 512-byte
// block are not channel slots. Returns -1 outside 1 to 128.
int slotAddress(int channel);
int nameAddress(int channel);

// One 16-byte slot: frequencies, tones and the packed option bytes 10-13.
void encodeChannelSlot(const ChannelRecord& ch, RadioImage& image, int slot);
void decodeChannelSlot(const RadioImage& image, int slot, ChannelRecord& ch);

} // namespace zelk7m
