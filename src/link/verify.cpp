// SPDX-License-Identifier: GPL-3.0-or-later
#include "verify.h"

#include "clone_engine.h"

#include "lang/texts.h"

namespace zelk7m {

namespace {

WriteMismatch mismatch(int lang, int channel, int at, QString where, QString field, QString written,
                       QString readBack) {
    WriteMismatch m;
    m.channel = channel;
    m.address = at;
    m.where = std::move(where);
    m.field = std::move(field);
    m.written = std::move(written);
    m.readBack = std::move(readBack);
    m.langIndex = lang;
    return m;
}

} // namespace

QString WriteMismatch::text() const {
    // A place that is one value uses the three-argument text: where, written, read back.
    if (field.isEmpty()) return txtIn(T::VerifyValues, langIndex).arg(where, written, readBack);
    return txtIn(T::VerifyFieldValues, langIndex).arg(where, field, written, readBack);
}

QList<WriteMismatch> compareWrittenImage(const RadioImage& sent, const RadioImage& readBack,
                                         int langIndex) {
    QList<WriteMismatch> out;
    // Only the bytes up to kWrittenImageEnd, the part a write sends, are compared. Each
    // difference's first value is the written one and its second the one read back.
    for (const MemoryDifference& d : compareMemory(sent, readBack, langIndex, kWrittenImageEnd))
        out << mismatch(langIndex, d.channel, d.address, d.where, d.field, d.first, d.second);
    return out;
}

WrittenData takeWrittenData(const CloneEngine& engine) {
    // The image and test bytes are copied before the read back replaces the engine's image.
    return {engine.image(), engine.testModeOn(), engine.testBytes()};
}

QList<WriteMismatch> compareReadBack(const WrittenData& written, const CloneEngine& engine,
                                     int langIndex) {
    QList<WriteMismatch> out = compareWrittenImage(written.image, engine.image(), langIndex);
    // The test bytes count only when the write was made in test mode. Any difference is reported
    // as one mismatch at kTestDataAddress, with channel -1 and no field.
    if (written.testMode && written.testData != engine.testBytes()) {
        auto hex = [](const TestBytes& b) {
            // The bytes are shown as upper-case hexadecimal separated by spaces, e.g. "0A 1F 00".
            return QString::fromLatin1(
                QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()))
                    .toHex(' ')
                    .toUpper());
        };
        out << mismatch(langIndex, -1, CloneEngine::kTestDataAddress, txtIn(T::TestData, langIndex),
                        {}, hex(written.testData), hex(engine.testBytes()));
    }
    return out;
}

} // namespace zelk7m
