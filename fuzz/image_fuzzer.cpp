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
                   qsizetype(std::min<size_t>(size, RadioImage::Size)));
    raw.append(QByteArray(RadioImage::Size - raw.size(), '\0'));
    const RadioImage image = RadioImage::fromByteArray(raw);

    RadioIdentity identity;
    identity.setBandIndex(int(image.u8(0) % BandCount));
    RadioData data;
    FillNewDataDefaults(data, identity);
    DecodeImage(image, data);
    Expect(data.usedChannels() <= MaxChannels, "the channel list fits");

    RadioImage written;
    EncodeImage(data, identity, written);
    RadioData reread = data;
    DecodeImage(written, reread);
    RadioImage rewritten;
    EncodeImage(reread, identity, rewritten);
    Expect(rewritten == written, "a second write sends the same image");
    RadioData third = reread;
    DecodeImage(rewritten, third);
    Expect(third == reread, "a second read gives the same data");
    return 0;
}
