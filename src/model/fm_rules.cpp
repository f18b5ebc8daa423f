// SPDX-License-Identifier: GPL-3.0-or-later
#include "fm_rules.h"

#include "frequency.h"
#include "text_codecs.h"

namespace zelk7m {

namespace {
bool isPreset(int preset) {
    return preset >= 1 && preset <= FmPresetCount;
}

QString displayText(QByteArrayView field) {
    const QByteArray text = TrimAtNul(field);
    const std::optional<double> number = ParseNumber(text);
    return QString::fromLatin1(number ? FormatFixed(*number, 2) : text);
}

// A typed frequency that shows as the field already shows leaves the field's
// bytes as they are (an empty preset may hold a NUL or blanks).
QString storeBroadcastFrequency(FixedText<6>& field, const QString& typed) {
    const QString text = QString::fromLatin1(CheckRadioFre(typed));
    if (text != displayText(field.view())) field.assign(text.toLatin1());
    return text;
}
} // namespace

QString FmPresetDisplayText(const FmRadio& fm, int preset) {
    return isPreset(preset) ? displayText(fm.FmPreset[preset - 1].view()) : QString();
}

QString FmScanFreqDisplayText(const FmRadio& fm) {
    return displayText(fm.FmScanFreq.view());
}

QList<int> FilledFmPresets(const FmRadio& fm) {
    QList<int> filled;
    for (int i = 1; i <= FmPresetCount; ++i)
        if (!TrimAtNul(fm.FmPreset[i - 1].view()).isEmpty()) filled << i;
    return filled;
}

QString StoreFmPreset(FmRadio& fm, int preset, const QString& typed) {
    if (!isPreset(preset)) return {};
    return storeBroadcastFrequency(fm.FmPreset[preset - 1], typed);
}

QString StoreFmScanFreq(FmRadio& fm, const QString& typed) {
    return storeBroadcastFrequency(fm.FmScanFreq, typed);
}

void StoreFmWorkChannel(FmRadio& fm, int preset) {
    fm.FmWorkChannel = qint16(isPreset(preset) ? preset - 1 : 0);
}

void StoreFmWorkChannel2(FmRadio& fm, int preset) {
    if (isPreset(preset)) fm.FmWorkChannel2 = qint16(preset - 1);
}

} // namespace zelk7m
