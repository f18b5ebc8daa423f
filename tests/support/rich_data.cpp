// SPDX-License-Identifier: GPL-3.0-or-later
#include "rich_data.h"

#include "files/data_file.h"
#include "model/band.h"

#include <QRandomGenerator>

namespace zelk7m::test {

// The channels are stored from highest to lowest number, so decoding must sort them. Each field
// cycles with the channel number at its own period, so neighbouring channels differ in most
// fields.
RadioData RichData() {
    RadioIdentity identity;
    identity.setBandIndex(2);
    RadioData d;
    fillNewDataDefaults(d, identity);
    const int tones[] = {0, 50, 51, 166, 167, 282};
    const char* names[] = {"", "A", "AB", "ABC", "ABCD", "ABCDE", "ABCDEF"};
    d.channelCount = kMaxChannels;
    for (int i = 0; i < kMaxChannels; ++i) {
        const int n = kMaxChannels - i;
        // The receive frequency is 400 + n/2 MHz, so channel 1 gets 400.50000.
        ChannelRecord ch = newChannelRecord(QByteArray::number(400 + n * 0.5, 'f', 5), n, 0);
        // The offset is n % 7 times 0.6 MHz, so channel 10 gets 3 * 0.6 = 1.80000.
        ch.offsetFreq.assign(QByteArray::number(n % 7 * 0.6, 'f', 5));
        // The transmit tone takes the next table entry, so the receive and transmit tones differ.
        // The table includes 166 and 167, either side of where the image starts flagging tones.
        ch.rxTone = qint16(tones[n % 6]);
        ch.txTone = qint16(tones[(n + 1) % 6]);
        ch.duplex = qint16(n % 3);
        // Some channels have both talk-around and reverse on, for example n = 9: 9/3 = 3 is odd
        // and 9/6 = 1. The full round-trip test expects reverse 0 for them.
        ch.chTalkAround = qint16((n / 3) % 2);
        ch.chReverse = qint16((n / 6) % 2);
        ch.chName.assign(names[n % 7]);
        // Text lengths run from 0 to 10 characters, the most the image keeps.
        ch.chText.assign(QByteArray("0123456789").left(n % 11));
        ch.scanAdd = qint16(n % 2);
        ch.pttId = qint16(n % 4);
        ch.spacing = qint16(n / 2 % 2);
        ch.txPower = qint16(n / 4 % 2);
        ch.chBusyLockout = qint16(n % 4);
        ch.optSignal = qint16(n / 3 % 4);
        ch.chAutodialNo = qint16(n % 16 + 1);
        ch.chWhisper = qint16(n / 5 % 2);
        ch.chSignalRelation = qint16(n / 7 % 2);
        ch.chTxStop = qint16(n / 8 % 2);
        ch.chToneEncrypt = qint16(n / 9 % 2);
        ch.chCompander = qint16(n / 10 % 2);
        d.channels[i] = ch;
    }
    d.vfo.rxTone = 167;
    d.vfo.chName.assign("VFO");
    for (int k = 0; k < kAutodialCount; ++k)
        d.dtmf.autodial[k].code.assign(QByteArray("0123456789ABCDEF").left(k + 1));
    d.dtmf.bot.code.assign("12EF");
    d.dtmf.eot.code.assign("");
    d.dtmf.stun.code.assign("0123456789ABCDEF");
    d.dtmf.kill.code.assign("D");
    d.messages.message1.assign("Hello");
    d.messages.message2.assign("0123456789ABCDEFGHIJKLMNOPQRSTUV");
    d.fm.fmPreset[1].assign("108.00");
    d.fm.fmPreset[2].assign("76.00");
    // 120.00 and 75.95 lie outside 76 to 108, so they are stored as 0xFFFF and read back empty.
    d.fm.fmPreset[3].assign("120.00");
    d.fm.fmPreset[4].assign("75.95");
    d.fm.fmMode = 1;
    d.fm.fmUseRadio = 1;
    d.fm.fmWorkChannel = 3;
    d.options.startupText.assign("Hi");
    d.options.workMode = 1;
    d.options.rxStep = 8;
    d.keys = {2, 1, 3};
    return d;
}

// Band 0 data whose channels are added out of order as 9, 2, 6, 3, 4. The options and scan
// settings refer to channel numbers 3, 5 and 9, and no channel 5 exists. Names come from 'Z' - n,
// so channel 2 is "NX", and texts are 100 + n, such as "102".
RadioData referencedChannels() {
    RadioIdentity identity;
    identity.setBandIndex(0);
    RadioData d;
    fillNewDataDefaults(d, identity);
    d.model.modelCodeText.assign("VM517");
    d.model.bandCode = 0;
    for (int n : {9, 2, 6, 3, 4}) {
        ChannelRecord ch = newChannelRecord(QByteArray::number(140 + n, 'f', 5), n, 0);
        ch.chName.assign(QByteArray("N") + char('Z' - n));
        ch.chText.assign(QByteArray::number(100 + n));
        ch.rxTone = qint16(n);
        ch.txTone = qint16(n + 1);
        ch.pttId = qint16(n % 4);
        ch.txPower = qint16(n % 2);
        ch.chBusyLockout = qint16(n % 3);
        ch.offsetFreq.assign(QByteArray::number(n * 0.1, 'f', 5));
        ch.duplex = qint16(n % 3);
        d.channels[d.channelCount++] = ch;
    }
    d.options.optPriorityChannel = 3;
    d.options.workChannel = 5;
    d.scan.priorityChannel = 9;
    return d;
}

// The generator is seeded, so the same seed always gives the same bytes.
QByteArray ArbitraryBytes(int size, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray bytes(size, '\0');
    for (char& b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

// Feeds seeded random bytes of a data file's size through deserializeRadioData. Fields take
// whatever values those bytes decode to.
RadioData ArbitraryData(quint32 seed) {
    RadioData d;
    deserializeRadioData(ArbitraryBytes(kDataFileSize, seed), d);
    return d;
}

} // namespace zelk7m::test
