// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m-cli info: the radio's factory and dealer information.
#include "radio_session.h"
#include "verb.h"

#include "files/program_folder.h"
#include "files/settings_files.h"
#include "lang/texts.h"
#include "model/band.h"
#include "model/radio_info.h"
#include "model/text_codecs.h"
#include "terminal_text.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace zelk7m::cli {

namespace {

// One field of the radio information: its label as the radio's program
// shows it, its JSON key and its value.
struct InfoField {
    // Selects the label text from the language tables.
    T label;
    const char* key;
    QString value;
};

QList<InfoField> infoFields(const RadioInfo& info, const QString& productName) {
    // A band index outside 0 to kBandCount-1 shows band 0's text; the JSON below still gives the
    // raw index.
    const int band = info.bandIndex >= 0 && info.bandIndex < kBandCount ? info.bandIndex : 0;
    // Every raw byte field from the radio is decoded with AnsiCodec before it is shown.
    const auto text = [](const QByteArray& raw) { return AnsiCodec::toUnicode(raw); };
    return {
        {T::RadioType, "radioType", productName},
        {T::Frequency, "band", bandTextOf(band)},
        {T::AreaCode, "areaCode", text(info.areaCode)},
        {T::SerialNumber, "serialNumber", text(info.serialNumber)},
        {T::ProductedDate, "productionDate", text(info.productionDate)},
        {T::MaintainedDate, "maintenanceDate", text(info.maintenanceDate)},
        {T::Maintained, "maintenanceReason", text(info.maintenanceReason)},
        {T::Version, "version", text(info.infoFirmwareVersion)},
        {T::ManufactureCode, "manufactureCode", text(info.manufactureCode)},
        {T::UserCode, "userCode", text(info.userCode)},
        {T::DealerCode, "dealerCode", text(info.dealerCode)},
        {T::StockDate, "stockDate", text(info.stockDate)},
        {T::SellDate, "sellDate", text(info.sellDate)},
        {T::Seller, "seller", text(info.seller)},
    };
}

} // namespace

int runInfo(const QStringList& args) {
    VerbLine line("info", "[--port PORT] [--password PW] [--json]",
                  QStringLiteral("Read and print the radio information (serial number, dates, "
                                 "dealer)."));
    RadioSession session;
    session.addOptions(line.parser);
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("Print one JSON object for scripts."));
    line.parser.addOption(json);
    // The verb takes no positional arguments.
    if (const int status = line.parse(args, 0, 0); status >= 0) return status;
    // The session reads its port and password options here; a non-negative status ends the verb.
    if (const int status = session.configure(line.parser, line); status >= 0) return status;
    // Port search is turned off before the read.
    session.engine.setPortSearchAllowed(false);
    // session.failed gives the exit status after a failed read.
    if (!session.run(CloneOp::RadioInfo)) return session.failed();

    // The information is decoded from the image just read, using the firmware version the radio
    // reported.
    const RadioInfo info =
        decodeRadioInfo(session.engine.image(), session.engine.radio().firmwareVersion);
    const QString flagsPath = programPath(QStringLiteral("Setting.ini"));
    // The feature flags in Setting.ini are read, completed from the image and written back, so
    // this verb changes that file as a side effect.
    FeatureFlagArray flags = readFeatureFlags(flagsPath);
    completeFeatureFlags(flags, session.engine.image());
    writeFeatureFlags(flagsPath, flags);

    const QList<InfoField> fields = infoFields(info, session.workspace.identity.productName);
    if (line.parser.isSet(json)) {
        QJsonObject o;
        for (const InfoField& f : fields)
            o.insert(QString::fromLatin1(f.key), f.value);
        // JSON scripts also get the raw band index and the radio's model code cut at its first
        // NUL.
        o.insert(QStringLiteral("bandIndex"), info.bandIndex);
        o.insert(QStringLiteral("model"), trimAtNul(session.engine.radio().modelCode));
        out() << terminalJson(QJsonDocument(o));
        return flushOutput();
    }
    // What the radio holds is shown, never obeyed: a text with an escape
    // sequence cannot reach the terminal.
    for (const InfoField& f : fields)
        out() << txtIn(f.label, 1).trimmed().leftJustified(18) << printableText(f.value) << "\n";
    // The exit status comes from flushing the output, so a failed write to standard output is
    // reported.
    return flushOutput();
}

} // namespace zelk7m::cli
