// SPDX-License-Identifier: GPL-3.0-or-later
#include "rich_data.h"

#include "files/data_file.h"
#include "model/band.h"

#include <QRandomGenerator>

namespace zelk7m::test {

RadioData RichData() {
    RadioIdentity identity;
    identity.setBandIndex(2);
    RadioData d;
    FillNewDataDefaults(d, identity);
    const int tones[] = {0, 50, 51, 166, 167, 282};
    const char* names[] = {"", "A", "AB", "ABC", "ABCD", "ABCDE", "ABCDEF"};
    d.ChannelCount = MaxChannels;
    for (int i = 0; i < MaxChannels; ++i) {
        const int n = MaxChannels - i;
        ChannelRecord ch = NewChannelRecord(QByteArray::number(400 + n * 0.5, 'f', 5), n, 0);
        ch.OffsetFreq.assign(QByteArray::number(n % 7 * 0.6, 'f', 5));
        ch.RxTone = qint16(tones[n % 6]);
        ch.TxTone = qint16(tones[(n + 1) % 6]);
        ch.Duplex = qint16(n % 3);
        ch.ChTalkAround = qint16((n / 3) % 2);
        ch.ChReverse = qint16((n / 6) % 2);
        ch.ChName.assign(names[n % 7]);
        ch.ChText.assign(QByteArray("0123456789").left(n % 11));
        ch.ScanAdd = qint16(n % 2);
        ch.PttId = qint16(n % 4);
        ch.Spacing = qint16(n / 2 % 2);
        ch.TxPower = qint16(n / 4 % 2);
        ch.ChBusyLockout = qint16(n % 4);
        ch.OptSignal = qint16(n / 3 % 4);
        ch.ChAutodialNo = qint16(n % 16 + 1);
        ch.ChWhisper = qint16(n / 5 % 2);
        ch.ChSignalRelation = qint16(n / 7 % 2);
        ch.ChTxStop = qint16(n / 8 % 2);
        ch.ChToneEncrypt = qint16(n / 9 % 2);
        ch.ChCompander = qint16(n / 10 % 2);
        d.Channels[i] = ch;
    }
    d.Vfo.RxTone = 167;
    d.Vfo.ChName.assign("VFO");
    for (int k = 0; k < AutodialCount; ++k)
        d.Dtmf.Autodial[k].Code.assign(QByteArray("0123456789ABCDEF").left(k + 1));
    d.Dtmf.Bot.Code.assign("12EF");
    d.Dtmf.Eot.Code.assign("");
    d.Dtmf.Stun.Code.assign("0123456789ABCDEF");
    d.Dtmf.Kill.Code.assign("D");
    d.Messages.Message1.assign("Hello");
    d.Messages.Message2.assign("0123456789ABCDEFGHIJKLMNOPQRSTUV");
    d.Fm.FmPreset[1].assign("108.00");
    d.Fm.FmPreset[2].assign("76.00");
    d.Fm.FmPreset[3].assign("120.00");
    d.Fm.FmPreset[4].assign("75.95");
    d.Fm.FmMode = 1;
    d.Fm.FmUseRadio = 1;
    d.Fm.FmWorkChannel = 3;
    d.Options.StartupText.assign("Hi");
    d.Options.WorkMode = 1;
    d.Options.RxStep = 8;
    d.Keys = {2, 1, 3};
    return d;
}

RadioData referencedChannels() {
    RadioIdentity identity;
    identity.setBandIndex(0);
    RadioData d;
    FillNewDataDefaults(d, identity);
    d.Model.ModelCodeText.assign("VM517");
    d.Model.BandCode = 0;
    for (int n : {9, 2, 6, 3, 4}) {
        ChannelRecord ch = NewChannelRecord(QByteArray::number(140 + n, 'f', 5), n, 0);
        ch.ChName.assign(QByteArray("N") + char('Z' - n));
        ch.ChText.assign(QByteArray::number(100 + n));
        ch.RxTone = qint16(n);
        ch.TxTone = qint16(n + 1);
        ch.PttId = qint16(n % 4);
        ch.TxPower = qint16(n % 2);
        ch.ChBusyLockout = qint16(n % 3);
        ch.OffsetFreq.assign(QByteArray::number(n * 0.1, 'f', 5));
        ch.Duplex = qint16(n % 3);
        d.Channels[d.ChannelCount++] = ch;
    }
    d.Options.OptPriorityChannel = 3;
    d.Options.WorkChannel = 5;
    d.Scan.PriorityChannel = 9;
    return d;
}

QByteArray ArbitraryBytes(int size, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray bytes(size, '\0');
    for (char& b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

RadioData ArbitraryData(quint32 seed) {
    RadioData d;
    DeserializeRadioData(ArbitraryBytes(DataFileSize, seed), d);
    return d;
}

} // namespace zelk7m::test
