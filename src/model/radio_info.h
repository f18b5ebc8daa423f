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
    QByteArray infoModelCode;
    qint16 bandIndex = 3;
    QByteArray areaCode;
    QByteArray serialNumber;
    QByteArray productionDate;
    QByteArray manufactureCode;
    QByteArray userCode;
    QByteArray maintenanceDate;
    QByteArray dealerCode;
    QByteArray stockDate;
    QByteArray sellDate;
    QByteArray seller;
    QByteArray maintenanceReason;
    QByteArray infoFirmwareVersion;
    bool operator==(const RadioInfo&) const = default;
};

// The placeholder record of a new data set, dated `today`.
RadioInfo newRadioInfo(const QDate& today);
RadioInfo decodeRadioInfo(const RadioImage& image, QByteArrayView firmwareVersion);

// The programming password check: `block` is the received packet for radio
// address 0x1A40 (4-byte header, then the data; the password is data bytes
// 12-15). A radio without a password matches anything.
bool passwordMatches(QByteArrayView block, const QString& enteredPassword);

// The programming password as the user gives it (dialog, command line): at
// most 4 characters, trailing blanks removed, cut at the first NUL. Leading
// blanks belong to the password.
inline constexpr int kPasswordLength = 4;
QString passwordEntry(const QString& typed);

} // namespace zelk7m
