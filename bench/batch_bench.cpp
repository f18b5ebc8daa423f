// SPDX-License-Identifier: GPL-3.0-or-later
// A batch Apply over all 128 channels with every function switched on (goal:
// under 5 ms): creating them in an empty data set, changing a full one, and
// the Apply button with the grid, the edit dialog and the scan window open.
#include "support/rich_data.h"

#include "editors/channels/batch_window.h"
#include "editors/channels/channel_edit_dialog.h"
#include "editors/channels/channel_editing.h"
#include "editors/channels/channel_grid.h"
#include "editors/channels/scan_window.h"
#include "files/app_state.h"
#include "lang/texts.h"
#include "model/band.h"
#include "model/batch_edit.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace zelk7m;

namespace {
// Switches every batch function on and fills each of its fields, so applyBatch runs every
// function's path for all channels instead of leaving most of them at their defaults.
BatchSettings everyFunction() {
    BatchSettings s;
    s.on.fill(true);
    s.rxStart = QStringLiteral("430");
    s.rxStep = QStringLiteral("12.5");
    s.txStart = QStringLiteral("435");
    s.offset = QStringLiteral("5");
    s.decode = {9, true, QStringLiteral("1"), false};
    s.encode = {60, true, QStringLiteral("2"), true};
    s.busyLockout = 2;
    s.talkAround = true;
    s.idCode = QStringLiteral("123");
    return s;
}

FreqLimits uhf() {
    RadioIdentity identity;
    identity.setBandIndex(2);
    return FreqLimits::of(identity, 0);
}
} // namespace

// Starts from a data set holding only the new-data defaults for band index 2, so each run creates
// the channels rather than changing existing ones.
static void BatchApplyCreating128(benchmark::State& bench) {
    RadioIdentity identity;
    identity.setBandIndex(2);
    RadioData empty;
    fillNewDataDefaults(empty, identity);
    const BatchSettings settings = everyFunction();
    const FreqLimits limits = uhf();
    for (auto _ : bench) {
        // Copying the untouched data set on every pass keeps each pass creating from empty; the
        // copy sits inside the timed loop, so its cost is part of the figure.
        RadioData data = empty;
        benchmark::DoNotOptimize(applyBatch(data, limits, settings));
    }
}
BENCHMARK(BatchApplyCreating128)->Unit(benchmark::kMillisecond);

static void BatchApplyChanging128(benchmark::State& bench) {
    // A full data set, so here the batch changes channels that already exist.
    const RadioData full = test::RichData();
    const BatchSettings settings = everyFunction();
    const FreqLimits limits = uhf();
    for (auto _ : bench) {
        RadioData data = full;
        benchmark::DoNotOptimize(applyBatch(data, limits, settings));
    }
}
BENCHMARK(BatchApplyChanging128)->Unit(benchmark::kMillisecond);

static void BatchApplyButtonWithChannelWindowsOpen(benchmark::State& bench) {
    AppState state;
    state.workspace.identity.setBandIndex(2);
    state.workspace.curData = test::RichData();
    // One byte set to 1 per batch function switches them all on for the window, matching what
    // everyFunction does for the direct calls.
    state.batchFunctions = QByteArray(kBatchFunctionCount, 1);
    // All four windows share one ChannelEditing, so what the batch window applies reaches the grid
    // and the edit dialog while they are shown; the scan window is built but not shown.
    ChannelEditing editing(state, nullptr);
    ChannelGridWindow grid(editing);
    ChannelEditWindow dialog(editing);
    ScanSettingsWindow scan(editing);
    BatchEditWindow batch(editing, nullptr, nullptr);
    grid.show();
    dialog.show();
    // Lets the shown windows lay out and paint before timing starts, so the first pass does not
    // carry that cost.
    QApplication::processEvents();
    for (auto _ : bench)
        benchmark::DoNotOptimize(batch.apply());
}
BENCHMARK(BatchApplyButtonWithChannelWindowsOpen)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Falls back to the offscreen platform so the windows can be built without a display; a
    // platform the caller already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Language index 1 is chosen before any window is built.
    setLangIndex(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
