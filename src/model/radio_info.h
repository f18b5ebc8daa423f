// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDate>

namespace zelk7m {

class RadioImage;

// The radio's factory and dealer information (radio addresses 0x1A10-0x1AFF),
// filled by a radio-information read and never stored. Texts are the radio's
// bytes in the ANSI code page, trimmed; they are decoded for display.
struct RadioInfo {
    QByteArray InfoModelCode;
    qint16 BandIndex = 3;
    QByteArray AreaCode;
    QByteArray SerialNumber;
    QByteArray ProductionDate;
    QByteArray ManufactureCode;
    QByteArray UserCode;
    QByteArray MaintenanceDate;
    QByteArray DealerCode;
    QByteArray StockDate;
    QByteArray SellDate;
    QByteArray Seller;
    QByteArray MaintenanceReason;
    QByteArray InfoFirmwareVersion;
    bool operator==(const RadioInfo&) const = default;
};

// The placeholder record of a new data set, dated `today`.
RadioInfo NewRadioInfo(const QDate& today);
RadioInfo DecodeRadioInfo(const RadioImage& image, QByteArrayView firmwareVersion);

// The programming password check: `block` is the received packet for radio
// address 0x1A40 (4-byte header, then the data; the password is data bytes
// 12-15). A radio without a password matches anything.
bool PasswordMatches(QByteArrayView block, const QString& enteredPassword);

// The programming password as the user gives it (dialog, command line): at
// most 4 characters, trailing blanks removed, cut at the first NUL. Leading
// blanks belong to the password.
inline constexpr int PasswordLength = 4;
QString PasswordEntry(const QString& typed);

} // namespace zelk7m
