// SPDX-License-Identifier: GPL-3.0-or-later
// Channel lists in and out, checks and comparison of a full data set
// (128 channels): run build/bench/interchange_bench. The goal is under 5 ms
// for an export or an import of 128 channels.
#include "support/rich_data.h"

#include "interchange/csv_channels.h"
#include "interchange/data_checks.h"
#include "interchange/data_diff.h"
#include "interchange/json_data.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace zelk7m;

namespace {

// Band index 2 is the identity that the import and the checks judge frequencies against.
RadioIdentity uhf() {
    RadioIdentity identity;
    identity.setBandIndex(2);
    return identity;
}

void CsvExport128(benchmark::State& state) {
    const RadioData d = test::RichData();
    for (auto _ : state)
        benchmark::DoNotOptimize(exportChannelsCsv(d));
}
BENCHMARK(CsvExport128)->Unit(benchmark::kMicrosecond);

void CsvImport128(benchmark::State& state) {
    const RadioData d = test::RichData();
    // The CSV is made once, outside the timed loop, so the figure covers the import alone.
    const QByteArray csv = exportChannelsCsv(d);
    const RadioIdentity identity = uhf();
    for (auto _ : state) {
        // Empty options take the import's defaults, so nothing is renumbered.
        const CsvImport imported = importChannelsCsv(csv, d, identity, {});
        // A full data set should come back whole; fewer than kMaxChannels imported rows marks the
        // run as an error instead of reporting the time of a partial import.
        if (imported.imported != kMaxChannels) state.SkipWithError("not every channel came in");
        benchmark::DoNotOptimize(imported);
    }
}
BENCHMARK(CsvImport128)->Unit(benchmark::kMicrosecond);

void JsonExport(benchmark::State& state) {
    const RadioData d = test::RichData();
    for (auto _ : state)
        benchmark::DoNotOptimize(exportDataJson(d));
}
BENCHMARK(JsonExport)->Unit(benchmark::kMicrosecond);

void JsonImport(benchmark::State& state) {
    // The JSON is exported once, so only the reading is timed.
    const QByteArray json = exportDataJson(test::RichData());
    for (auto _ : state) {
        const zelk7m::JsonImport imported = importDataJson(json);
        // A failed read marks the benchmark as an error rather than timing a read that gave up
        // early.
        if (!imported.ok) state.SkipWithError("the JSON did not read back");
        benchmark::DoNotOptimize(imported);
    }
}
BENCHMARK(JsonImport)->Unit(benchmark::kMicrosecond);

void CheckData128(benchmark::State& state) {
    const RadioData d = test::RichData();
    const RadioIdentity identity = uhf();
    for (auto _ : state)
        benchmark::DoNotOptimize(checkData(d, identity));
}
BENCHMARK(CheckData128)->Unit(benchmark::kMicrosecond);

void Diff128(benchmark::State& state) {
    const RadioData a = test::RichData();
    RadioData b = a;
    // Changing one channel name gives diffData exactly one difference to find; apart from that, b
    // is a copy of a.
    b.channels[5].chName.assign("OTHER");
    for (auto _ : state)
        benchmark::DoNotOptimize(diffData(a, b, 1));
}
BENCHMARK(Diff128)->Unit(benchmark::kMicrosecond);

} // namespace

// Only a core application is created, since nothing here opens a window.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
