// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio_info.h"

#include "image.h"
#include "text_codecs.h"

namespace zelk7m {

RadioInfo NewRadioInfo(const QDate& today) {
    RadioInfo info;
    const QByteArray date = today.toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    info.SerialNumber = today.toString(QStringLiteral("yyyyMMdd")).toLatin1() + "00000001";
    info.ProductionDate = date;
    info.MaintenanceDate = date;
    info.StockDate = date;
    info.SellDate = date;
    info.ManufactureCode = today.toString(QStringLiteral("MM")).toLatin1() + "-1-E-1";
    info.UserCode = "001A";
    info.BandIndex = 3;
    info.InfoFirmwareVersion = "V1.00";
    info.InfoModelCode = "VM517";
    return info;
}

namespace {
// Bytes up to the first 0x00 or 0xFF, trimmed.
QByteArray field(const RadioImage& image, int address, int size) {
    return TrimAtNul(GetImageText(image, address, size));
}
} // namespace

RadioInfo DecodeRadioInfo(const RadioImage& image, QByteArrayView firmwareVersion) {
    RadioInfo info;
    info.InfoFirmwareVersion = firmwareVersion.toByteArray();
    info.InfoModelCode = field(image, 0x1A11, 5);
    info.BandIndex = image.u8(0x1A16);
    info.AreaCode = field(image, 0x1A18, 4);
    info.SerialNumber = field(image, 0x1A20, 16);
    info.ProductionDate = field(image, 0x1A30, 16);
    info.ManufactureCode = field(image, 0x1A40, 8);
    info.UserCode = field(image, 0x1A48, 4);
    info.MaintenanceDate = field(image, 0x1A50, 16);
    info.DealerCode = field(image, 0x1A60, 16);
    info.StockDate = field(image, 0x1A70, 16);
    info.SellDate = field(image, 0x1A80, 16);
    info.Seller = field(image, 0x1A90, 16);
    info.MaintenanceReason = field(image, 0x1AA0, 96);
    return info;
}

bool PasswordMatches(QByteArrayView block, const QString& enteredPassword) {
    QByteArray bytes;
    for (int i = 12; i < 16; ++i) {
        const int at = 4 + i;
        if (at >= block.size()) break;
        const quint8 b = quint8(block[at]);
        if (b == 0x00 || b == 0xFF) break;
        bytes += char(b);
    }
    const QString radioPassword = TrimAtNul(AnsiCodec::toUnicode(bytes));
    return radioPassword.isEmpty() || enteredPassword == radioPassword;
}

QString PasswordEntry(const QString& typed) {
    return TrimAtNul(typed.left(PasswordLength));
}

} // namespace zelk7m
