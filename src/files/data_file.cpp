// SPDX-License-Identifier: GPL-3.0-or-later
#include "data_file.h"

#include "model/radio_data.h"

#include <QtEndian>

namespace zelk7m {

namespace {

// Appends each field of the record in file order.
struct Writer {
    // `at` moves forward with each field. The caller supplies a buffer of exactly the record size,
    // and the assert afterwards checks that `at` ended there.
    char* at;
    void operator()(qint16 v) {
        // Numbers are written little-endian whatever the host's byte order.
        qToLittleEndian(v, at);
        at += 2;
    }
    void operator()(qint32 v) {
        qToLittleEndian(v, at);
        at += 4;
    }
    // All N raw bytes of the text are copied, padding included.
    template <int N> void operator()(const FixedText<N>& t) {
        at = std::copy_n(t.raw.data(), N, at);
    }
    void operator()(const std::array<quint8, 4>& a) {
        at = std::copy_n(reinterpret_cast<const char*>(a.data()), 4, at);
    }
};

// Takes each field of the record in file order from the bytes.
struct Reader {
    // The reader does no bounds checks of its own; each caller first rejects input shorter than
    // the record.
    QByteArrayView in;
    qsizetype at = 0;
    void operator()(qint16& v) {
        v = qFromLittleEndian<qint16>(in.data() + at);
        at += 2;
    }
    void operator()(qint32& v) {
        v = qFromLittleEndian<qint32>(in.data() + at);
        at += 4;
    }
    template <int N> void operator()(FixedText<N>& t) {
        std::copy_n(in.data() + at, N, t.raw.begin());
        at += N;
    }
    void operator()(std::array<quint8, 4>& a) {
        std::copy_n(in.data() + at, 4, reinterpret_cast<char*>(a.data()));
        at += 4;
    }
};

// The record in file order. The i16 after the first fleetSync group shares
// its two bytes with pttIdSideTone: written from spare, read into both.
template <class V, class Data> void visitRecord(V& v, Data& d, bool reading) {
    // The same walk drives both writing and reading, so the field order cannot differ between the
    // two directions.
    d.vfo.visit(v);
    v(d.channelCount);
    for (auto& ch : d.channels)
        ch.visit(v);
    v(d.model.modelCodeText), v(d.model.bandCode);
    d.options.visit(v);
    d.keys.visit(v);
    d.scan.visit(v);
    d.dtmf.visit(v);
    auto& f = d.fleetSync;
    v(f.ownFleet), v(f.ownId), v(f.baudRate), v(f.dataTxDelay), v(f.messageModeTimer);
    v(f.spare);
    if (reading) f.pttIdSideTone = f.spare;
    d.reserved.visit(v);
    d.messages.visit(v);
    v(d.fleetListCount);
    for (auto& e : d.fleetList)
        e.visit(v);
    d.fm.visit(v);
}

} // namespace

QByteArray serializeRadioData(const RadioData& data) {
    // Every byte is overwritten by the visitors, as the assert below confirms.
    QByteArray out(kDataFileSize, Qt::Uninitialized);
    Writer w{out.data()};
    // The visitors only read the record when writing.
    visitRecord(w, const_cast<RadioData&>(data), false);
    Q_ASSERT(w.at == out.data() + kDataFileSize);
    return out;
}

bool deserializeRadioData(QByteArrayView bytes, RadioData& data) {
    // Shorter input is rejected before any field is touched; bytes past the record are ignored.
    if (bytes.size() < kDataFileSize) return false;
    Reader r{bytes};
    visitRecord(r, data, true);
    return true;
}

QByteArray serializeChannelRecord(const ChannelRecord& record) {
    QByteArray out(kChannelRecordSize, Qt::Uninitialized);
    Writer w{out.data()};
    const_cast<ChannelRecord&>(record).visit(w); // the writer only reads
    Q_ASSERT(w.at == out.data() + kChannelRecordSize);
    return out;
}

bool deserializeChannelRecord(QByteArrayView bytes, ChannelRecord& record) {
    if (bytes.size() < kChannelRecordSize) return false;
    Reader r{bytes};
    record.visit(r);
    return true;
}

FileResult readDataFile(const QString& path, RadioData& data, bool exactLength) {
    QByteArray bytes;
    qint64 size = 0;
    // At most one byte more than a data file is read, which is enough to tell that a file is too
    // long without reading all of it. With exactLength, a file one byte longer gives a version
    // error.
    const FileResult read = readFileBytes(path, kDataFileSize + 1, bytes, size);
    if (!read.ok()) return read;
    if (size < kDataFileSize || (exactLength && size != kDataFileSize))
        return FileResult::versionError(kDataFileSize, size);
    // The file's size passed, but fewer bytes arrived.
    if (bytes.size() < kDataFileSize) // shrank while being read
        return FileResult::versionError(kDataFileSize, bytes.size());
    // The file is decoded into a fresh record and assigned only after every check has passed, so
    // `data` is left as it was on any error.
    RadioData loaded;
    deserializeRadioData(bytes, loaded);
    data = loaded;
    return {};
}

FileResult writeDataFile(const QString& path, const RadioData& data) {
    // The file is written through writeFileAtomically.
    return writeFileAtomically(path, serializeRadioData(data));
}

} // namespace zelk7m
