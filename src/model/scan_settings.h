// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace zelk7m {

// Scan settings: kept in the working data and data files only; this radio's
// image has no place for them.
struct ScanSettings {
    qint16 scanPriority = 0;
    qint16 priorityChannel = 0;
    qint16 lookBackTimeA = 20;
    qint16 lookBackTimeB = 20;
    qint16 revertChannel = 1;
    qint16 dropoutDelayTime = 30;
    qint16 txDwellTime = 30;

    template <class V> void visit(V&& v) {
        v(scanPriority), v(priorityChannel), v(lookBackTimeA), v(lookBackTimeB), v(revertChannel),
            v(dropoutDelayTime), v(txDwellTime);
    }
    bool operator==(const ScanSettings&) const = default;
};

} // namespace zelk7m
