// SPDX-License-Identifier: GPL-3.0-or-later
// The image-to-records pass on arbitrary 7168-byte radio images (shorter
// inputs are padded with zeros), then the records-to-image pass. A read that
// is written back unchanged and read again gives the same data: after one
// pass each way the data and the image stay as they are.
#include "fuzz_support.h"

#include "model/band.h"
#include "model/image.h"
#include "model/radio_data.h"

using namespace zelk7m;
using namespace zelk7m::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    QByteArray raw(reinterpret_cast<const char*>(bytes),
                   qsizetype(std::min<size_t>(size, RadioImage::kSize)));
    raw.append(QByteArray(RadioImage::kSize - raw.size(), '\0'));
    const RadioImage image = RadioImage::fromByteArray(raw);

    RadioIdentity identity;
    identity.setBandIndex(int(image.u8(0) % kBandCount));
    RadioData base;
    fillNewDataDefaults(base, identity);
    // A read into new data, and a write of it; the write pass leaves trimmed
    // texts in the record it is given, so it gets a copy.
    const auto read = [&](const RadioImage& from) {
        RadioData data = base;
        decodeImage(from, data);
        Expect(data.usedChannels() <= kMaxChannels, "the channel list fits");
        return data;
    };
    const auto write = [&](RadioData data) {
        RadioImage to;
        encodeImage(data, identity, to);
        return to;
    };
    const RadioData first = read(image);
    const RadioImage written = write(first);
    const RadioData second = read(written);
    const RadioImage rewritten = write(second);
    Expect(rewritten == written, "a second write sends the same image");
    Expect(read(rewritten) == second, "a second read gives the same data");
    return 0;
}
