#include "interchange_io.h"

#include "files/data_file.h"

#include <QFileInfo>

#include <cstdio>

namespace zelk7m::cli {

int UsageError(const QString& verb, const QString& usage, const QString& message) {
    err() << "zelk7m-cli " << verb << ": " << message << "\n"
          << "Usage: zelk7m-cli " << verb << " " << usage << "\n";
    err().flush();
    return 2;
}

bool LoadDataFile(const QString& path, Workspace& workspace) {
    const FileResult loaded = workspace.OpenDataFile(path);
    if (loaded.ok()) return true;
    Fail(path + QStringLiteral(": ") + loaded.message());
    return false;
}

bool ReadInput(const QString& path, qint64 limit, QByteArray& bytes) {
    InputBytes in = ReadInputFile(path, limit);
    if (in.error) {
        QString why = in.error->render(1);
        if (!in.detail.isEmpty()) why += QStringLiteral(" (") + in.detail + QLatin1Char(')');
        Fail(path + QStringLiteral(": ") + why);
        return false;
    }
    bytes = std::move(in.bytes);
    return true;
}

bool WriteOutput(const QString& path, const QByteArray& bytes) {
    if (path == QLatin1String("-")) {
        out().flush();
        const bool ok = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) ==
                            size_t(bytes.size()) &&
                        std::fflush(stdout) == 0;
        if (!ok) Fail(QStringLiteral("cannot write to standard output"));
        return ok;
    }
    const FileResult written = WriteFileAtomically(path, bytes);
    if (!written.ok()) Fail(path + QStringLiteral(": ") + written.message());
    return written.ok();
}

QString FormatOf(const QString& formatOption, const QString& path) {
    if (!formatOption.isEmpty()) return formatOption.toLower();
    if (path == QLatin1String("-")) return {};
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("htm") ? QStringLiteral("html") : suffix;
}

} // namespace zelk7m::cli
