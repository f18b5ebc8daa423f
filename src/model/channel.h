// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fixed_text.h"

#include <QtGlobal>

namespace zelk7m {

class RadioImage;

inline constexpr int MaxChannels = 128;
inline constexpr int VfoSlotAddress = 0x09E0;
inline constexpr int VfoNameAddress = 0x0F30;
inline constexpr int PresentBitmapAddress = 0x0890;
inline constexpr int ScanAddBitmapAddress = 0x08A0;

// One channel (or the VFO, channel 0). Field order is the data file's.
struct ChannelRecord {
    qint16 ChNo = 0;
    qint16 ChUsed = 0;
    FixedText<9> RxFreq;
    FixedText<9> OffsetFreq;
    qint16 ChReserveA = 0;
    qint16 ChReserveB = 0;
    qint16 RxTone = 0;
    qint16 TxTone = 0;
    qint16 ScanAdd = 0;
    FixedText<6> ChName;
    FixedText<10> ChText;
    qint16 PttId = 0;
    qint16 Spacing = 0;
    qint16 ChTalkAround = 0;
    qint16 ChReverse = 0;
    qint16 TxPower = 0;
    qint16 ChBusyLockout = 0;
    qint16 OptSignal = 0;
    qint16 ChAutodialNo = 0;
    qint16 Duplex = 0;
    qint16 ChWhisper = 0;
    qint16 ChSignalRelation = 0;
    qint16 ChTxStop = 0;
    qint16 ChToneEncrypt = 0;
    qint16 ChCompander = 0;
    qint16 ChTextMaxLen = 0;

    template <class V> void visit(V&& v) {
        v(ChNo), v(ChUsed), v(RxFreq), v(OffsetFreq), v(ChReserveA), v(ChReserveB), v(RxTone),
            v(TxTone), v(ScanAdd), v(ChName), v(ChText), v(PttId), v(Spacing), v(ChTalkAround),
            v(ChReverse), v(TxPower), v(ChBusyLockout), v(OptSignal), v(ChAutodialNo), v(Duplex),
            v(ChWhisper), v(ChSignalRelation), v(ChTxStop), v(ChToneEncrypt), v(ChCompander),
            v(ChTextMaxLen);
    }
    bool operator==(const ChannelRecord&) const = default;
};

// A new channel as the grid adds it; decodeType is DecodeType of the DTMF settings.
ChannelRecord NewChannelRecord(QByteArrayView rxFreq, int channelNumber, int decodeType);
// The default VFO record of a new data set (ScanAdd 0).
ChannelRecord NewVfoRecord(QByteArrayView rxFreq, int decodeType);

// Slot of channel n (1 to 128): two 16-byte slots at each end of a 512-byte
// block are not channel slots. Returns -1 outside 1 to 128.
int SlotAddress(int channel);
int NameAddress(int channel);

// One 16-byte slot: frequencies, tones and the packed option bytes 10-13.
void EncodeChannelSlot(const ChannelRecord& ch, RadioImage& image, int slot);
void DecodeChannelSlot(const RadioImage& image, int slot, ChannelRecord& ch);

} // namespace zelk7m
