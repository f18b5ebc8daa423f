// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace zelk7m {

// Scan settings: kept in the working data and data files only; this radio's
// image has no place for them.
struct ScanSettings {
    qint16 ScanPriority = 0;
    qint16 PriorityChannel = 0;
    qint16 LookBackTimeA = 20;
    qint16 LookBackTimeB = 20;
    qint16 RevertChannel = 1;
    qint16 DropoutDelayTime = 30;
    qint16 TxDwellTime = 30;

    template <class V> void visit(V&& v) {
        v(ScanPriority), v(PriorityChannel), v(LookBackTimeA), v(LookBackTimeB), v(RevertChannel),
            v(DropoutDelayTime), v(TxDwellTime);
    }
    bool operator==(const ScanSettings&) const = default;
};

} // namespace zelk7m
