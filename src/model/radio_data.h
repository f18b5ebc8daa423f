// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "channel.h"
#include "dtmf_settings.h"
#include "fixed_text.h"
#include "fleet.h"
#include "fm_radio.h"
#include "key_settings.h"
#include "messages.h"
#include "option_features.h"
#include "scan_settings.h"

#include <algorithm>
#include <array>

namespace zelk7m {

class RadioImage;
struct RadioIdentity;

// The radio's model code and band as the data carries them.
struct ModelBlock {
    FixedText<5> modelCodeText;
    qint16 bandCode = 0;
    bool operator==(const ModelBlock&) const = default;
};

// All radio data the user edits. The channel list is compact: entries 1 to
// channelCount (channels[0] to channels[channelCount - 1]) are in use, each
// carrying its own channel number. channelCount is held as the file gave it;
// usedChannels() is the count clamped to the list.
struct RadioData {
    ChannelRecord vfo;
    qint16 channelCount = 0;
    std::array<ChannelRecord, kMaxChannels> channels{};
    ModelBlock model;
    OptionFeatures options;
    KeySettings keys;
    ScanSettings scan;
    DtmfSettings dtmf;
    FleetSyncSettings fleetSync;
    ReservedBlock reserved;
    EmbeddedMessages messages;
    qint16 fleetListCount = 0;
    std::array<FleetEntry, 8> fleetList{};
    FmRadio fm;

    int usedChannels() const {
        return channelCount < 0 ? 0 : std::min<int>(channelCount, kMaxChannels);
    }
    // The list entry holding that channel number, or nullptr.
    ChannelRecord* findChannel(int number);
    const ChannelRecord* findChannel(int number) const;

    bool operator==(const RadioData&) const = default;
};

// Steps 2-4 of a new data set: empty channel list, a VFO in the middle of the
// band, and every block at its default. (The model template comes on top.)
void fillNewDataDefaults(RadioData& data, const RadioIdentity& identity);
QByteArray midBandFreq(const RadioIdentity& identity);

// The model block a saved file or a written radio carries: the model code
// (five characters) and band of the identity the data is edited for.
ModelBlock modelBlockOf(const RadioIdentity& identity);

// Records-to-image pass. The image is expected cleared; the pass writes the
// channel area, the model block of the identity (not the data's), and the
// blocks.
void encodeImage(const RadioData& data, const RadioIdentity& identity, RadioImage& image);
// Image-to-records pass: channels in ascending number order and every block
// the image carries; the model block and the data-file-only blocks are kept.
void decodeImage(const RadioImage& image, RadioData& data);

void encodeChannels(const RadioData& data, RadioImage& image);
void decodeChannels(const RadioImage& image, RadioData& data);

} // namespace zelk7m
