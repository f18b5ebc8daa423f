// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fixed_text.h"

#include <QtGlobal>

#include <array>

namespace zelk7m {

// Blocks that no window edits and this radio's image does not carry; they
// keep their defaults or what a data file brought, and travel in data files.
struct FleetSyncSettings {
    qint16 OwnFleet = 255;
    qint32 OwnId = 0;
    qint16 BaudRate = 0;
    qint32 DataTxDelay = 400;
    qint32 MessageModeTimer = 10;
    qint16 PttIdSideTone = 1;
    // The i16 after the group. The data file has two bytes for this field and
    // PttIdSideTone together: saving stores this one, loading sets both.
    qint16 Spare = 1;
    bool operator==(const FleetSyncSettings&) const = default;
};

struct ReservedEntry {
    qint16 Number = 0;
    FixedText<8> TextA;
    FixedText<8> TextB;
    std::array<quint8, 4> Extra{};

    template <class V> void visit(V&& v) { v(Number), v(TextA), v(TextB), v(Extra); }
    bool operator==(const ReservedEntry&) const = default;
};

struct ReservedBlock {
    qint16 Count = 0;
    std::array<ReservedEntry, 16> Entries{};

    template <class V> void visit(V&& v) {
        v(Count);
        for (auto& e : Entries)
            e.visit(v);
    }
    bool operator==(const ReservedBlock&) const = default;
};

struct FleetEntry {
    qint16 Row = 0;
    qint16 Fleet = 0;
    qint32 Id = 0;

    template <class V> void visit(V&& v) { v(Row), v(Fleet), v(Id); }
    bool operator==(const FleetEntry&) const = default;
};

} // namespace zelk7m
