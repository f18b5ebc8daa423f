// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress.h"

#include <algorithm>

namespace zelk7m::cli {

namespace {
constexpr int kBarWidth = 30;
constexpr int kTimeWidth = 11; // "59:59 left" and a little more

QString timeLeft(int percent, qint64 elapsedMs) {
    // A percentage of 0 has no rate to go by, and the text stays empty, which also keeps the
    // division below from dividing by zero.
    if (percent <= 0 || elapsedMs <= 0) return {};
    // Rounded to the nearest second: at 50 % after 7000 ms, 7000 * 50 / 50 = 7000, plus 500 gives
    // 7500, /1000 gives 7, shown as "0:07 left".
    const qint64 seconds = (elapsedMs * (100 - percent) / percent + 500) / 1000;
    return QStringLiteral("%1:%2 left")
        .arg(seconds / 60)
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

QString progressLine(int percent, qint64 elapsedMs) {
    percent = std::clamp(percent, 0, 100);
    // For example, 50 % fills 50 * 30 / 100 = 15 of the 30 places.
    const int filled = percent * kBarWidth / 100;
    return QStringLiteral("\r[%1%2] %3%  %4")
        .arg(QString(filled, QLatin1Char('#')), QString(kBarWidth - filled, QLatin1Char(' ')))
        .arg(percent, 3)
        .arg(timeLeft(percent, elapsedMs), -kTimeWidth);
}

} // namespace zelk7m::cli
