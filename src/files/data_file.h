#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace zelk7m {

struct RadioData;

// A data file is one fixed record of 11185 bytes, little-endian, no header.
inline constexpr int DataFileSize = 11185;

QByteArray SerializeRadioData(const RadioData& data);
// Reads the first DataFileSize bytes; false when there are fewer.
bool DeserializeRadioData(QByteArrayView bytes, RadioData& data);

// How a file operation ended. The texts the user sees are "file error." and
// "file version error."; `detail` carries the system's reason.
struct FileResult {
    enum class Status { Ok, FileError, VersionError };
    Status status = Status::Ok;
    QString detail;

    bool ok() const { return status == Status::Ok; }
    static FileResult fileError(QString why) { return {Status::FileError, std::move(why)}; }
    static FileResult versionError() { return {Status::VersionError, {}}; }
    QString message() const; // English text for logs and the command line
};

// Reads a whole data file; `exactLength` refuses longer files (templates).
FileResult ReadDataFile(const QString& path, RadioData& data, bool exactLength = false);
// Writes atomically: a temporary file beside the target, then a rename, so a
// failed save leaves the previous file intact.
FileResult WriteDataFile(const QString& path, const RadioData& data);
FileResult WriteFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace zelk7m
