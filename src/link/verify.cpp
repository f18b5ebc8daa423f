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
    if (field.isEmpty()) return TxtIn(T::VerifyValues, langIndex).arg(where, written, readBack);
    return TxtIn(T::VerifyFieldValues, langIndex).arg(where, field, written, readBack);
}

QList<WriteMismatch> CompareWrittenImage(const RadioImage& sent, const RadioImage& readBack,
                                         int langIndex) {
    QList<WriteMismatch> out;
    for (const MemoryDifference& d : CompareMemory(sent, readBack, langIndex, WrittenImageEnd))
        out << mismatch(langIndex, d.channel, d.address, d.where, d.field, d.first, d.second);
    return out;
}

WrittenData TakeWrittenData(const CloneEngine& engine) {
    return {engine.Image, engine.TestModeOn, engine.TestData};
}

QList<WriteMismatch> CompareReadBack(const WrittenData& written, const CloneEngine& engine,
                                     int langIndex) {
    QList<WriteMismatch> out = CompareWrittenImage(written.image, engine.Image, langIndex);
    if (written.testMode && written.testData != engine.TestData) {
        auto hex = [](const TestBytes& b) {
            return QString::fromLatin1(
                QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()))
                    .toHex(' ')
                    .toUpper());
        };
        out << mismatch(langIndex, -1, CloneEngine::TestDataAddress, TxtIn(T::TestData, langIndex),
                        {}, hex(written.testData), hex(engine.TestData));
    }
    return out;
}

} // namespace zelk7m
