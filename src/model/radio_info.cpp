// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio_info.h"

#include "image.h"
#include "text_codecs.h"

namespace zelk7m {

// Every date field gets the same ISO text of `today`. The serial number is the compact date
// followed by a fixed eight-digit run, and the manufacture code starts with the two-digit month. A
// bandIndex of 3 matches the struct's default.
RadioInfo newRadioInfo(const QDate& today) {
    RadioInfo info;
    const QByteArray date = today.toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    info.serialNumber = today.toString(QStringLiteral("yyyyMMdd")).toLatin1() + "00000001";
    info.productionDate = date;
    info.maintenanceDate = date;
    info.stockDate = date;
    info.sellDate = date;
    info.manufactureCode = today.toString(QStringLiteral("MM")).toLatin1() + "-1-E-1";
    info.userCode = "001A";
    info.bandIndex = 3;
    info.infoFirmwareVersion = "V1.00";
    info.infoModelCode = "VM517";
    return info;
}

namespace {
// Bytes up to the first 0x00 or 0xFF, trimmed.
QByteArray field(const RadioImage& image, int address, int size) {
    return trimAtNul(getImageText(image, address, size));
}
} // namespace

// The firmware version comes from the caller, not the image. Every text goes through field(), so a
// field that starts with 0x00 or 0xFF reads as empty, while the band index is the raw byte.
RadioInfo decodeRadioInfo(const RadioImage& image, QByteArrayView firmwareVersion) {
    RadioInfo info;
    info.infoFirmwareVersion = firmwareVersion.toByteArray();
    info.infoModelCode = field(image, 0x1A11, 5);
    info.bandIndex = image.u8(0x1A16);
    info.areaCode = field(image, 0x1A18, 4);
    info.serialNumber = field(image, 0x1A20, 16);
    info.productionDate = field(image, 0x1A30, 16);
    info.manufactureCode = field(image, 0x1A40, 8);
    info.userCode = field(image, 0x1A48, 4);
    info.maintenanceDate = field(image, 0x1A50, 16);
    info.dealerCode = field(image, 0x1A60, 16);
    info.stockDate = field(image, 0x1A70, 16);
    info.sellDate = field(image, 0x1A80, 16);
    info.seller = field(image, 0x1A90, 16);
    info.maintenanceReason = field(image, 0x1AA0, 96);
    return info;
}

// Only packet offsets 16 to 19 are read (data bytes 12-15 after the 4-byte header), stopping at
// 0x00, 0xFF or the end of the packet. A short packet therefore gives a shorter or empty password,
// and an empty one matches any entry. Decoding uses the current ANSI page.
bool passwordMatches(QByteArrayView block, const QString& enteredPassword) {
    QByteArray bytes;
    for (int i = 12; i < 16; ++i) {
        const int at = 4 + i;
        if (at >= block.size()) break;
        const quint8 b = quint8(block[at]);
        if (b == 0x00 || b == 0xFF) break;
        bytes += char(b);
    }
    const QString radioPassword = trimAtNul(AnsiCodec::toUnicode(bytes));
    return radioPassword.isEmpty() || enteredPassword == radioPassword;
}

// The cut to four characters comes before the trim, so "ab  x" becomes "ab  " and then "ab".
QString passwordEntry(const QString& typed) {
    return trimAtNul(typed.left(kPasswordLength));
}

} // namespace zelk7m
