// SPDX-License-Identifier: GPL-3.0-or-later
#include "data_file.h"

#include "model/radio_data.h"

#include <QtEndian>

namespace zelk7m {

namespace {

// Appends each field of the record in file order.
struct Writer {
    char* at;
    void operator()(qint16 v) {
        qToLittleEndian(v, at);
        at += 2;
    }
    void operator()(qint32 v) {
        qToLittleEndian(v, at);
        at += 4;
    }
    template <int N> void operator()(const FixedText<N>& t) {
        at = std::copy_n(t.raw.data(), N, at);
    }
    void operator()(const std::array<quint8, 4>& a) {
        at = std::copy_n(reinterpret_cast<const char*>(a.data()), 4, at);
    }
};

// Takes each field of the record in file order from the bytes.
struct Reader {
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

// The record in file order. The i16 after the first FleetSync group shares
// its two bytes with PttIdSideTone: written from Spare, read into both.
template <class V, class Data> void visitRecord(V& v, Data& d, bool reading) {
    d.Vfo.visit(v);
    v(d.ChannelCount);
    for (auto& ch : d.Channels)
        ch.visit(v);
    v(d.Model.ModelCodeText), v(d.Model.BandCode);
    d.Options.visit(v);
    d.Keys.visit(v);
    d.Scan.visit(v);
    d.Dtmf.visit(v);
    auto& f = d.FleetSync;
    v(f.OwnFleet), v(f.OwnId), v(f.BaudRate), v(f.DataTxDelay), v(f.MessageModeTimer);
    v(f.Spare);
    if (reading) f.PttIdSideTone = f.Spare;
    d.Reserved.visit(v);
    d.Messages.visit(v);
    v(d.FleetListCount);
    for (auto& e : d.FleetList)
        e.visit(v);
    d.Fm.visit(v);
}

} // namespace

QByteArray SerializeRadioData(const RadioData& data) {
    QByteArray out(DataFileSize, Qt::Uninitialized);
    Writer w{out.data()};
    // The visitors only read the record when writing.
    visitRecord(w, const_cast<RadioData&>(data), false);
    Q_ASSERT(w.at == out.data() + DataFileSize);
    return out;
}

bool DeserializeRadioData(QByteArrayView bytes, RadioData& data) {
    if (bytes.size() < DataFileSize) return false;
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

FileResult ReadDataFile(const QString& path, RadioData& data, bool exactLength) {
    QByteArray bytes;
    qint64 size = 0;
    const FileResult read = ReadFileBytes(path, DataFileSize + 1, bytes, size);
    if (!read.ok()) return read;
    if (size < DataFileSize || (exactLength && size != DataFileSize))
        return FileResult::versionError(DataFileSize, size);
    if (bytes.size() < DataFileSize) // shrank while being read
        return FileResult::versionError(DataFileSize, bytes.size());
    RadioData loaded;
    DeserializeRadioData(bytes, loaded);
    data = loaded;
    return {};
}

FileResult WriteDataFile(const QString& path, const RadioData& data) {
    return WriteFileAtomically(path, SerializeRadioData(data));
}

} // namespace zelk7m
