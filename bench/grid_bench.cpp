// SPDX-License-Identifier: GPL-3.0-or-later
// Redrawing the channel grid: all 129 rows repainted with a full 128-channel
// data set (goal: at most 8 ms of CPU; the texts are made once per change,
// not per paint), the same after every row changed (a read, an undo, a row
// operation), and opening the grid window.
#include "support/rich_data.h"

#include "editors/channels/channel_editing.h"
#include "editors/channels/channel_grid.h"
#include "editors/channels/channel_table_model.h"
#include "files/app_state.h"
#include "lang/texts.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace zelk7m;

namespace {
AppState& richState() {
    static AppState state = [] {
        AppState s;
        s.workspace.identity.setBandIndex(2);
        s.workspace.curData = test::RichData();
        return s;
    }();
    return state;
}
} // namespace

static void GridRedrawAllRows(benchmark::State& bench) {
    ChannelEditing editing(richState(), nullptr);
    ChannelGridWindow window(editing);
    window.resize(1000, 2600); // tall enough that all 129 rows are on screen
    window.show();
    QApplication::processEvents();
    for (auto _ : bench)
        window.grid()->viewport()->repaint();
}
BENCHMARK(GridRedrawAllRows)->Unit(benchmark::kMillisecond);

static void GridRedrawAfterEveryRowChanged(benchmark::State& bench) {
    ChannelEditing editing(richState(), nullptr);
    ChannelGridWindow window(editing);
    window.resize(1000, 2600);
    window.show();
    QApplication::processEvents();
    for (auto _ : bench) {
        window.grid()->channelModel()->refreshAll();
        window.grid()->viewport()->repaint();
    }
}
BENCHMARK(GridRedrawAfterEveryRowChanged)->Unit(benchmark::kMillisecond);

static void GridWindowOpen(benchmark::State& bench) {
    ChannelEditing editing(richState(), nullptr);
    for (auto _ : bench) {
        ChannelGridWindow window(editing);
        window.show();
        window.grid()->viewport()->repaint();
    }
}
BENCHMARK(GridWindowOpen)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setLangIndex(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
