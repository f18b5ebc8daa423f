// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON import on arbitrary text, and its promise: a data set goes out as
// JSON and comes back as the same data file, byte for byte.
//
// Input: [0] even: the rest is JSON text to import; whatever imports goes
// out and comes back to the same file. Odd: the rest is a data file (cut or
// padded with zero bytes to its length) that goes out as JSON and comes
// back byte for byte.
#include "fuzz_support.h"

#include "files/data_file.h"
#include "interchange/json_data.h"
#include "model/radio_data.h"

using namespace zelk7m;
using namespace zelk7m::fuzz;

namespace {

void roundTrip(const RadioData& data, const QByteArray& file) {
    const QByteArray json = exportDataJson(data);
    const JsonImport back = importDataJson(json);
    Expect(back.ok, "exported JSON imports");
    Expect(serializeRadioData(back.data) == file, "JSON gives back the data file byte for byte");
    Expect(exportDataJson(back.data) == json, "the data set exports to the same JSON again");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size < 1) return 0;
    const QByteArrayView rest(bytes + 1, qsizetype(size - 1));
    if (bytes[0] % 2 == 0) {
        const JsonImport imported = importDataJson(rest);
        if (!imported.ok) {
            Expect(!imported.error.render(1).isEmpty(), "a refused file says why");
            return 0;
        }
        roundTrip(imported.data, serializeRadioData(imported.data));
        return 0;
    }
    QByteArray file = rest.first(std::min<qsizetype>(rest.size(), kDataFileSize)).toByteArray();
    file.append(kDataFileSize - file.size(), '\0');
    RadioData data;
    Expect(deserializeRadioData(file, data), "a data file of its length reads");
    Expect(serializeRadioData(data) == file, "a data file reads and saves unchanged");
    roundTrip(data, file);
    return 0;
}
