// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio_data.h"

#include "band.h"
#include "frequency.h"
#include "image.h"
#include "text_codecs.h"

#include <algorithm>

namespace zelk7m {

namespace {
constexpr int kModelCodeAddress = 0x0A51;
constexpr int kBandCodeAddress = 0x0A56;
// A channel's text field lies 0x1000 above its slot address.
constexpr int kChannelTextOffset = 0x1000;

void encodeName(const ChannelRecord& ch, RadioImage& image, int address) {
    // The name fills 6 bytes, with 0x00 after the text.
    putImageText(ch.chName.view(), image, address, 6, 0x00);
}
} // namespace

ChannelRecord* RadioData::findChannel(int number) {
    // Only the first usedChannels() records are searched. The first record with that number is
    // returned, or null when none has it.
    for (int i = 0; i < usedChannels(); ++i)
        if (channels[i].chNo == number) return &channels[i];
    return nullptr;
}

const ChannelRecord* RadioData::findChannel(int number) const {
    // Shares the search with the non-const overload; the search itself writes nothing.
    return const_cast<RadioData*>(this)->findChannel(number);
}

QByteArray midBandFreq(const RadioIdentity& identity) {
    // The midpoint of the band; for example, 400 and 480 MHz give "440.00000".
    return formatMHz((identity.bandLowMHz + identity.bandHighMHz) / 2);
}

void fillNewDataDefaults(RadioData& data, const RadioIdentity& identity) {
    data.channelCount = 0;
    data.options = OptionFeatures{};
    data.keys = KeySettings{};
    data.scan = ScanSettings{};
    data.dtmf = DtmfSettings{};
    // The VFO is built after dtmf is reset, so it takes the default decode type.
    data.vfo = newVfoRecord(midBandFreq(identity), data.dtmf.decodeType);
    data.fleetSync = FleetSyncSettings{};
    data.fleetListCount = 0;
    data.messages = EmbeddedMessages{};
    // A single NUL byte makes the field read as empty text once it is cut at the NUL.
    data.messages.message1.assign(QByteArrayView("\0", 1));
    data.messages.message2.assign(QByteArrayView("\0", 1));
    data.fm = FmRadio{};
    data.fm.fmPreset[0].assign("88.80");
    for (int i = 1; i < kFmPresetCount; ++i)
        data.fm.fmPreset[i].assign(QByteArrayView("\0", 1));
    data.fm.fmScanFreq.assign("88.80");
}

void encodeChannels(const RadioData& data, RadioImage& image) {
    // Both bitmaps are cleared first, so a channel missing from data is not left marked present or
    // scanned.
    for (int a = kPresentBitmapAddress; a < kScanAddBitmapAddress + 16; ++a)
        image.setU8(a, 0);
    encodeChannelSlot(data.vfo, image, kVfoSlotAddress);
    encodeName(data.vfo, image, kVfoNameAddress);
    for (int i = 0; i < data.usedChannels(); ++i) {
        const ChannelRecord& ch = data.channels[i];
        const int slot = slotAddress(ch.chNo);
        if (slot < 0) continue; // a channel number outside 1-128 has no slot
        encodeChannelSlot(ch, image, slot);
        encodeName(ch, image, nameAddress(ch.chNo));
        // Channel 1 is bit 0 of the first byte and channel 9 is bit 0 of the second; 128 channels
        // fill 16 bytes.
        const int bit = (ch.chNo - 1) % 8;
        const int byte = (ch.chNo - 1) / 8;
        image.setBit(kPresentBitmapAddress + byte, bit, true);
        // The scan-add bit is only ever set here; clearing relies on the loop above.
        if (ch.scanAdd == 1) image.setBit(kScanAddBitmapAddress + byte, bit, true);
        putImageText(ch.chText.view(), image, slot + kChannelTextOffset, 16, 0x00);
    }
}

void decodeChannels(const RadioImage& image, RadioData& data) {
    decodeChannelSlot(image, kVfoSlotAddress, data.vfo);
    data.vfo.chName.assign(getImageText(image, kVfoNameAddress, 6));
    // Records are refilled from index 0 in ascending channel order, whatever the array held
    // before.
    data.channelCount = 0;
    for (int n = 1; n <= kMaxChannels; ++n) {
        const int byte = (n - 1) / 8;
        const int bit = (n - 1) % 8;
        if (!image.bit(kPresentBitmapAddress + byte, bit)) continue;
        // Present channels are packed densely, so a lone channel 3 becomes channels[0].
        ChannelRecord& ch = data.channels[data.channelCount++];
        const int slot = slotAddress(n);
        decodeChannelSlot(image, slot, ch);
        ch.chNo = qint16(n);
        // These assignments come after decodeChannelSlot, so they override whatever it set in
        // these fields.
        ch.chUsed = 1;
        ch.scanAdd = image.bit(kScanAddBitmapAddress + byte, bit) ? 1 : 0;
        ch.chName.assign(getImageText(image, nameAddress(n), 6));
        ch.chText.assign(getImageText(image, slot + kChannelTextOffset, 10));
    }
}

ModelBlock modelBlockOf(const RadioIdentity& identity) {
    ModelBlock block;
    // The model code is cut to 5 characters to fit its field.
    block.modelCodeText.assign(identity.modelCode.left(5).toLatin1());
    block.bandCode = qint16(identity.bandIndex());
    return block;
}

void encodeImage(const RadioData& data, const RadioIdentity& identity, RadioImage& image) {
    // The image is not cleared first, so bytes that no encoder touches keep their earlier values.
    encodeChannels(data, image);
    const ModelBlock model = modelBlockOf(identity);
    putImageText(model.modelCodeText.view(), image, kModelCodeAddress, 5, 0x00);
    image.setU8(kBandCodeAddress, unsigned(model.bandCode));
    encodeEmbeddedMessages(data.messages, image);
    // autodialMemory is taken from the options but written with the DTMF block.
    encodeDtmfSettings(data.dtmf, data.options.autodialMemory, image);
    encodeKeySettings(data.keys, image);
    encodeOptionFeatures(data.options, image);
    encodeFmRadio(data.fm, image);
}

void decodeImage(const RadioImage& image, RadioData& data) {
    decodeChannels(image, data);
    decodeOptionFeatures(image, data.options);
    decodeKeySettings(image, data.keys);
    // The DTMF decode fills options.autodialMemory, which decodeOptionFeatures leaves alone.
    decodeDtmfSettings(image, data.dtmf, data.options.autodialMemory);
    decodeEmbeddedMessages(image, data.messages);
    decodeFmRadio(image, data.fm);
}

} // namespace zelk7m
