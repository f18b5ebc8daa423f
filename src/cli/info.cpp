// SPDX-License-Identifier: GPL-3.0-or-later
// zelk7m-cli info: the radio's factory and dealer information.
#include "radio_session.h"
#include "verb.h"

#include "files/program_folder.h"
#include "files/settings_files.h"
#include "model/band.h"
#include "model/radio_info.h"
#include "model/text_codecs.h"

namespace zelk7m::cli {

int RunInfo(const QStringList& args) {
    VerbLine line("info", "[--port PORT] [--password PW]",
                  QStringLiteral("Read and print the radio information (serial number, dates, "
                                 "dealer)."));
    RadioSession session;
    session.addOptions(line.parser);
    if (const int status = line.parse(args, 0, 0); status >= 0) return status;
    if (const int status = session.configure(line.parser, line); status >= 0) return status;
    session.engine.PortSearchAllowed = false;
    if (!session.run(CloneOp::RadioInfo)) return Failure;

    const RadioInfo info =
        DecodeRadioInfo(session.engine.Image, session.engine.RadioFirmwareVersion);
    const QString flagsPath = ProgramPath(QStringLiteral("Setting.ini"));
    FeatureFlagArray flags = ReadFeatureFlags(flagsPath);
    CompleteFeatureFlags(flags, session.engine.Image);
    WriteFeatureFlags(flagsPath, flags);

    const int band = info.BandIndex >= 0 && info.BandIndex < BandCount ? info.BandIndex : 0;
    const QList<std::pair<const char*, QString>> rows = {
        {"Radio Type", session.workspace.Identity.ProductName},
        {"Frequency", BandTextOf(band)},
        {"Area Code", AnsiCodec::toUnicode(info.AreaCode)},
        {"Serial Number", AnsiCodec::toUnicode(info.SerialNumber)},
        {"Producted Date", AnsiCodec::toUnicode(info.ProductionDate)},
        {"Maintained Date", AnsiCodec::toUnicode(info.MaintenanceDate)},
        {"Maintained", AnsiCodec::toUnicode(info.MaintenanceReason)},
        {"Version", AnsiCodec::toUnicode(info.InfoFirmwareVersion)},
        {"Manufacture Code", AnsiCodec::toUnicode(info.ManufactureCode)},
        {"User Code", AnsiCodec::toUnicode(info.UserCode)},
        {"Dealer Code", AnsiCodec::toUnicode(info.DealerCode)},
        {"Stock Date", AnsiCodec::toUnicode(info.StockDate)},
        {"Sell Date", AnsiCodec::toUnicode(info.SellDate)},
        {"Seller", AnsiCodec::toUnicode(info.Seller)},
    };
    for (const auto& [label, value] : rows)
        out() << QString::fromLatin1(label).leftJustified(18) << value << "\n";
    return FlushOutput();
}

} // namespace zelk7m::cli
