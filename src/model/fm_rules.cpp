// SPDX-License-Identifier: GPL-3.0-or-later
#include "fm_rules.h"

#include "frequency.h"
#include "text_codecs.h"

namespace zelk7m {

namespace {
// Preset numbers are 1-based, so only 1 to 20 map onto an index of the 20-entry array.
bool isPreset(int preset) {
    return preset >= 1 && preset <= kFmPresetCount;
}

// Shows a field as its text up to the first NUL. A numeric text is reformatted with two decimals,
// so "88.8" shows as "88.80"; a non-numeric text shows unchanged.
QString displayText(QByteArrayView field) {
    const QByteArray text = trimAtNul(field);
    const std::optional<double> number = parseNumber(text);
    return QString::fromLatin1(number ? formatFixed(*number, 2) : text);
}

// A typed frequency that shows as the field already shows leaves the field's
// bytes as they are (an empty preset may hold a NUL or blanks).
QString storeBroadcastFrequency(FixedText<6>& field, const QString& typed) {
    // checkRadioFre does the clamping and rounding. Its text is returned even when the field keeps
    // its old bytes.
    const QString text = QString::fromLatin1(checkRadioFre(typed));
    if (text != displayText(field.view())) field.assign(text.toLatin1());
    return text;
}
} // namespace

QString fmPresetDisplayText(const FmRadio& fm, int preset) {
    // A number outside 1-20 gets an empty string instead of reading past the array.
    return isPreset(preset) ? displayText(fm.fmPreset[preset - 1].view()) : QString();
}

QString fmScanFreqDisplayText(const FmRadio& fm) {
    return displayText(fm.fmScanFreq.view());
}

QList<int> filledFmPresets(const FmRadio& fm) {
    QList<int> filled;
    for (int i = 1; i <= kFmPresetCount; ++i)
        if (!trimAtNul(fm.fmPreset[i - 1].view()).isEmpty()) filled << i;
    return filled;
}

QString storeFmPreset(FmRadio& fm, int preset, const QString& typed) {
    // An out-of-range preset stores nothing and returns an empty string.
    if (!isPreset(preset)) return {};
    return storeBroadcastFrequency(fm.fmPreset[preset - 1], typed);
}

QString storeFmScanFreq(FmRadio& fm, const QString& typed) {
    return storeBroadcastFrequency(fm.fmScanFreq, typed);
}

void storeFmWorkChannel(FmRadio& fm, int preset) {
    // The field holds a zero-based index, so preset 5 stores 4 and any invalid number stores 0.
    fm.fmWorkChannel = qint16(isPreset(preset) ? preset - 1 : 0);
}

void storeFmWorkChannel2(FmRadio& fm, int preset) {
    // An invalid number leaves fmWorkChannel2 as it was.
    if (isPreset(preset)) fm.fmWorkChannel2 = qint16(preset - 1);
}

} // namespace zelk7m
