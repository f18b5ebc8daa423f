// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio_data.h"

#include "band.h"
#include "frequency.h"
#include "image.h"
#include "text_codecs.h"

#include <algorithm>

namespace zelk7m {

namespace {
constexpr int ModelCodeAddress = 0x0A51;
constexpr int BandCodeAddress = 0x0A56;
constexpr int ChannelTextOffset = 0x1000;

void encodeName(const ChannelRecord& ch, RadioImage& image, int address) {
    PutImageText(ch.ChName.view(), image, address, 6, 0x00);
}
} // namespace

ChannelRecord* RadioData::findChannel(int number) {
    for (int i = 0; i < usedChannels(); ++i)
        if (Channels[i].ChNo == number) return &Channels[i];
    return nullptr;
}

const ChannelRecord* RadioData::findChannel(int number) const {
    return const_cast<RadioData*>(this)->findChannel(number);
}

QByteArray MidBandFreq(const RadioIdentity& identity) {
    return FormatMHz((identity.BandLowMHz + identity.BandHighMHz) / 2);
}

void FillNewDataDefaults(RadioData& data, const RadioIdentity& identity) {
    data.ChannelCount = 0;
    data.Options = OptionFeatures{};
    data.Keys = KeySettings{};
    data.Scan = ScanSettings{};
    data.Dtmf = DtmfSettings{};
    data.Vfo = NewVfoRecord(MidBandFreq(identity), data.Dtmf.DecodeType);
    data.FleetSync = FleetSyncSettings{};
    data.FleetListCount = 0;
    data.Messages = EmbeddedMessages{};
    data.Messages.Message1.assign(QByteArrayView("\0", 1));
    data.Messages.Message2.assign(QByteArrayView("\0", 1));
    data.Fm = FmRadio{};
    data.Fm.FmPreset[0].assign("88.80");
    for (int i = 1; i < FmPresetCount; ++i)
        data.Fm.FmPreset[i].assign(QByteArrayView("\0", 1));
    data.Fm.FmScanFreq.assign("88.80");
}

void EncodeChannels(const RadioData& data, RadioImage& image) {
    for (int a = PresentBitmapAddress; a < ScanAddBitmapAddress + 16; ++a)
        image.setU8(a, 0);
    EncodeChannelSlot(data.Vfo, image, VfoSlotAddress);
    encodeName(data.Vfo, image, VfoNameAddress);
    for (int i = 0; i < data.usedChannels(); ++i) {
        const ChannelRecord& ch = data.Channels[i];
        const int slot = SlotAddress(ch.ChNo);
        if (slot < 0) continue; // a channel number outside 1-128 has no slot
        EncodeChannelSlot(ch, image, slot);
        encodeName(ch, image, NameAddress(ch.ChNo));
        const int bit = (ch.ChNo - 1) % 8;
        const int byte = (ch.ChNo - 1) / 8;
        image.setBit(PresentBitmapAddress + byte, bit, true);
        if (ch.ScanAdd == 1) image.setBit(ScanAddBitmapAddress + byte, bit, true);
        PutImageText(ch.ChText.view(), image, slot + ChannelTextOffset, 16, 0x00);
    }
}

void DecodeChannels(const RadioImage& image, RadioData& data) {
    DecodeChannelSlot(image, VfoSlotAddress, data.Vfo);
    data.Vfo.ChName.assign(GetImageText(image, VfoNameAddress, 6));
    data.ChannelCount = 0;
    for (int n = 1; n <= MaxChannels; ++n) {
        const int byte = (n - 1) / 8;
        const int bit = (n - 1) % 8;
        if (!image.bit(PresentBitmapAddress + byte, bit)) continue;
        ChannelRecord& ch = data.Channels[data.ChannelCount++];
        const int slot = SlotAddress(n);
        DecodeChannelSlot(image, slot, ch);
        ch.ChNo = qint16(n);
        ch.ChUsed = 1;
        ch.ScanAdd = image.bit(ScanAddBitmapAddress + byte, bit) ? 1 : 0;
        ch.ChName.assign(GetImageText(image, NameAddress(n), 6));
        ch.ChText.assign(GetImageText(image, slot + ChannelTextOffset, 10));
    }
}

ModelBlock ModelBlockOf(const RadioIdentity& identity) {
    ModelBlock block;
    block.ModelCodeText.assign(identity.ModelCode.left(5).toLatin1());
    block.BandCode = qint16(identity.bandIndex());
    return block;
}

void EncodeImage(const RadioData& data, const RadioIdentity& identity, RadioImage& image) {
    EncodeChannels(data, image);
    const ModelBlock model = ModelBlockOf(identity);
    PutImageText(model.ModelCodeText.view(), image, ModelCodeAddress, 5, 0x00);
    image.setU8(BandCodeAddress, unsigned(model.BandCode));
    EncodeEmbeddedMessages(data.Messages, image);
    EncodeDtmfSettings(data.Dtmf, data.Options.AutodialMemory, image);
    EncodeKeySettings(data.Keys, image);
    EncodeOptionFeatures(data.Options, image);
    EncodeFmRadio(data.Fm, image);
}

void DecodeImage(const RadioImage& image, RadioData& data) {
    DecodeChannels(image, data);
    DecodeOptionFeatures(image, data.Options);
    DecodeKeySettings(image, data.Keys);
    DecodeDtmfSettings(image, data.Dtmf, data.Options.AutodialMemory);
    DecodeEmbeddedMessages(image, data.Messages);
    DecodeFmRadio(image, data.Fm);
}

} // namespace zelk7m
