// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fixed_text.h"

#include <QtGlobal>

#include <array>

namespace zelk7m {

// Blocks that no window edits and this radio's image does not carry; they
// keep their defaults or what a data file brought, and travel in data files.
struct FleetSyncSettings {
    qint16 ownFleet = 255;
    qint32 ownId = 0;
    qint16 baudRate = 0;
    qint32 dataTxDelay = 400;
    qint32 messageModeTimer = 10;
    qint16 pttIdSideTone = 1;
    // The i16 after the group. The data file has two bytes for this field and
    // pttIdSideTone together: saving stores this one, loading sets both.
    qint16 spare = 1;
    bool operator==(const FleetSyncSettings&) const = default;
};

struct ReservedEntry {
    qint16 number = 0;
    FixedText<8> textA;
    FixedText<8> textB;
    std::array<quint8, 4> extra{};

    template <class V> void visit(V&& v) { v(number), v(textA), v(textB), v(extra); }
    bool operator==(const ReservedEntry&) const = default;
};

struct ReservedBlock {
    qint16 count = 0;
    std::array<ReservedEntry, 16> entries{};

    template <class V> void visit(V&& v) {
        v(count);
        for (auto& e : entries)
            e.visit(v);
    }
    bool operator==(const ReservedBlock&) const = default;
};

struct FleetEntry {
    qint16 row = 0;
    qint16 fleet = 0;
    qint32 id = 0;

    template <class V> void visit(V&& v) { v(row), v(fleet), v(id); }
    bool operator==(const FleetEntry&) const = default;
};

} // namespace zelk7m
