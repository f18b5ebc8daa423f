// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the model templates Init/VM517_0.dat ... VM517_3.dat: for each band a
// new data set of default values with the VFO in the middle of the band.
#include "files/data_file.h"
#include "model/band.h"
#include "model/radio_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: zelk7m-make-templates FOLDER\n");
        return 2;
    }
    const QString folder = args.at(1);
    QDir().mkpath(folder);
    for (int band = 0; band < zelk7m::kBandCount; ++band) {
        zelk7m::RadioIdentity identity;
        identity.setBandIndex(band);
        zelk7m::RadioData data;
        zelk7m::fillNewDataDefaults(data, identity);
        data.model = zelk7m::modelBlockOf(identity);
        const QString path = QStringLiteral("%1/VM517_%2.dat").arg(folder).arg(band);
        const zelk7m::FileResult result = zelk7m::writeDataFile(path, data);
        if (!result.ok()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(result.message()));
            return 1;
        }
    }
    // dec.tbl beside the templates' folder: the DCS codes the tone lists use,
    // two bytes each, after a short header (107 bytes in all).
    QByteArray table("ZELK7M-DCS\x00", 11);
    const int dcs[] = {17,  23,  25,  26,  31,  32,  36,  43,  47,  50,  51,  53,
                       54,  55,  65,  71,  72,  73,  74,  114, 115, 116, 122, 125,
                       131, 132, 134, 135, 143, 145, 152, 155, 156, 162, 165, 172,
                       174, 205, 212, 217, 223, 225, 226, 243, 244, 245, 246, 251};
    for (int code : dcs)
        table.append(char(code >> 8)).append(char(code));
    QFile dec(folder + QStringLiteral("/../dec.tbl"));
    if (!dec.open(QIODevice::WriteOnly) || dec.write(table.left(107)) != 107) {
        std::fprintf(stderr, "dec.tbl: cannot write\n");
        return 1;
    }
    return 0;
}
