#include "data_file.h"

#include "model/radio_data.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

namespace zelk7m {

namespace {

// Appends each field of the record in file order.
struct Writer {
    QByteArray& out;
    void operator()(qint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    }
    void operator()(qint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    }
    template <int N> void operator()(const FixedText<N>& t) { out.append(t.view()); }
    void operator()(const std::array<quint8, 4>& a) {
        out.append(reinterpret_cast<const char*>(a.data()), 4);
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
    for (auto& ch : d.Channels) ch.visit(v);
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
    for (auto& e : d.FleetList) e.visit(v);
    d.Fm.visit(v);
}

} // namespace

QByteArray SerializeRadioData(const RadioData& data) {
    QByteArray out;
    out.reserve(DataFileSize);
    Writer w{out};
    // The visitors only read the record when writing.
    visitRecord(w, const_cast<RadioData&>(data), false);
    return out;
}

bool DeserializeRadioData(QByteArrayView bytes, RadioData& data) {
    if (bytes.size() < DataFileSize) return false;
    Reader r{bytes};
    visitRecord(r, data, true);
    return true;
}

QString FileResult::message() const {
    switch (status) {
    case Status::Ok: return {};
    case Status::VersionError: return QStringLiteral("file version error.");
    case Status::FileError:
        return detail.isEmpty() ? QStringLiteral("file error.")
                                : QStringLiteral("file error. (%1)").arg(detail);
    }
    return {};
}

FileResult ReadDataFile(const QString& path, RadioData& data, bool exactLength) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return FileResult::fileError(file.errorString());
    if (file.size() < DataFileSize || (exactLength && file.size() != DataFileSize))
        return FileResult::versionError();
    const QByteArray bytes = file.read(DataFileSize);
    if (bytes.size() < DataFileSize) {
        if (file.error() != QFile::NoError) return FileResult::fileError(file.errorString());
        return FileResult::versionError(); // shrank while being read
    }
    RadioData loaded;
    DeserializeRadioData(bytes, loaded);
    data = loaded;
    return {};
}

FileResult WriteDataFile(const QString& path, const RadioData& data) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return FileResult::fileError(file.errorString());
    const QByteArray bytes = SerializeRadioData(data);
    if (file.write(bytes) != bytes.size() || !file.commit())
        return FileResult::fileError(file.errorString());
    return {};
}

} // namespace zelk7m
