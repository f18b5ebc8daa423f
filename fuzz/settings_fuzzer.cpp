// SPDX-License-Identifier: GPL-3.0-or-later
// The small files of the program folder on arbitrary contents: the first byte
// picks the file, the rest is its content. Setting.ini, Habit.ini,
// BatchFun.ini, language/mysetup.ini, a .ted file and dec.tbl.
#include "fuzz_support.h"

#include "files/settings_files.h"
#include "files/ted_file.h"

#include <QtEndian>

using namespace zelk7m;
using namespace zelk7m::fuzz;

namespace {

// Reads value number index as a 16-bit little-endian number at byte offset 2 * index, so index 5
// reads bytes 10 and 11; callers check the length before calling.
qint16 littleEndianAt(QByteArrayView bytes, int index) {
    return qFromLittleEndian<qint16>(bytes.data() + 2 * index);
}

void featureFlags(QByteArrayView content) {
    const FeatureFlagArray flags =
        readFeatureFlags(WriteScratchFile(QStringLiteral("Setting.ini"), content));
    // Six flags of two bytes each need 12 bytes; a shorter file must give all six as zero, never a
    // partly read set.
    for (int i = 0; i < 6; ++i)
        Expect(flags[i] == (content.size() >= 12 ? littleEndianAt(content, i) : 0),
               "Setting.ini gives its six flags, or none when short");
}

void habits(QByteArrayView content) {
    const auto flags = loadHabits(WriteScratchFile(QStringLiteral("Habit.ini"), content));
    // Five flags need 10 bytes; for a shorter file the flags loadHabits returns are not checked.
    if (content.size() >= 10)
        for (int i = 0; i < 5; ++i)
            Expect(flags[i] == littleEndianAt(content, i), "Habit.ini gives its five flags");
}

void batchFunctions(QByteArrayView content) {
    const QByteArray choices =
        loadBatchFunctions(WriteScratchFile(QStringLiteral("BatchFun.ini"), content));
    // The result has 21 bytes whatever the length; only a file of at least 21 bytes must give back
    // its first 21 bytes, and any further bytes are ignored.
    Expect(choices.size() == 21, "the batch editor always has its 21 choices");
    if (content.size() >= 21)
        Expect(choices == content.first(21), "BatchFun.ini gives its choices");
}

void setupIni(QByteArrayView content) {
    const QString path = WriteScratchFile(QStringLiteral("mysetup.ini"), content);
    QStringList problems;
    // The settings read before the write are what the port check below compares against.
    const SetupIni before = readSetupIni(path, &problems);
    // Storing the port keeps the other keys as they were read.
    writeSetupKey(path, QStringLiteral("comPort"), QStringLiteral("7"));
    const SetupIni after = readSetupIni(path);
    // The key is written as the bare number 7 and must read back as COM7.
    Expect(after.comPort == QStringLiteral("COM7"), "the stored port reads back");
    Expect(after.handshaking == before.handshaking && after.stopBits == before.stopBits &&
               after.isFirstRun == before.isFirstRun,
           "storing the port keeps the other port settings");
}

void tedFile(QByteArrayView content) {
    TestBytes buffer;
    // 0xA5 marks untouched bytes: a refused file must leave each of the 16 checked bytes at 0xA5,
    // and a loaded one replaces them with the file's first 16 bytes.
    buffer.fill(0xA5);
    const bool loaded = loadTed(WriteScratchFile(QStringLiteral("data.ted"), content), buffer);
    Expect(loaded == (content.size() >= 16), "a .ted file needs its 16 bytes");
    for (int i = 0; i < 16; ++i)
        Expect(buffer[i] == (loaded ? quint8(content[i]) : 0xA5),
               "a .ted file fills the buffer, or leaves it as it was");
}

void decTable(QByteArrayView content) {
    // Readability depends on length alone: 106 bytes are refused, 107 or more are accepted,
    // whatever they hold.
    Expect(decTableReadable(WriteScratchFile(QStringLiteral("dec.tbl"), content)) ==
               (content.size() >= 107),
           "dec.tbl is readable with its 107 bytes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    // The first byte picks the file, so an empty input picks nothing; a one-byte input tests the
    // picked file as empty.
    if (size == 0) return 0;
    const QByteArrayView content(bytes + 1, qsizetype(size - 1));
    // With six cases, a first byte of 9 picks case 3, the setup file.
    switch (bytes[0] % 6) {
    case 0:
        featureFlags(content);
        break;
    case 1:
        habits(content);
        break;
    case 2:
        batchFunctions(content);
        break;
    case 3:
        setupIni(content);
        break;
    case 4:
        tedFile(content);
        break;
    case 5:
        decTable(content);
        break;
    }
    return 0;
}
