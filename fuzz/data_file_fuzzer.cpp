// SPDX-License-Identifier: GPL-3.0-or-later
// The data file reader on arbitrary bytes, and a save round trip: a file that
// opens is saved back byte for byte (an unchanged data set never changes its
// file), and what was saved opens to the same data.
#include "fuzz_support.h"

#include "files/data_file.h"
#include "model/radio_data.h"

using namespace zelk7m;
using namespace zelk7m::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const QByteArrayView input(bytes, qsizetype(size));

    RadioData fromBytes;
    const bool parsed = deserializeRadioData(input, fromBytes);
    Expect(parsed == (input.size() >= kDataFileSize), "the reader checks only the length");

    const QString path = WriteScratchFile(QStringLiteral("input.dat"), input);
    RadioData opened;
    const FileResult open = readDataFile(path, opened);
    Expect(open.ok() == parsed, "reading the file agrees with reading its bytes");
    RadioData asTemplate;
    const FileResult templ = readDataFile(path, asTemplate, true);
    Expect(templ.ok() == (input.size() == kDataFileSize), "a template is exactly one record");
    if (!parsed) {
        Expect(open.status == FileResult::Status::VersionError, "a short file is a version error");
        return 0;
    }
    Expect(opened == fromBytes, "the file reads as its bytes");

    const QByteArray saved = serializeRadioData(opened);
    Expect(saved.size() == kDataFileSize, "a saved file is one record");
    Expect(saved == input.first(kDataFileSize), "an unchanged data set saves its file unchanged");

    const QString savedPath = ScratchFolder() + QStringLiteral("/saved.dat");
    Expect(writeDataFile(savedPath, opened).ok(), "saving succeeds");
    Expect(ReadScratchFile(savedPath) == saved, "the saved file holds the record");
    RadioData reopened;
    Expect(readDataFile(savedPath, reopened, true).ok(), "the saved file opens");
    Expect(reopened == opened, "the saved file opens to the same data");
    return 0;
}
