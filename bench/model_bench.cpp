// SPDX-License-Identifier: GPL-3.0-or-later
// Both image passes and data file load/save for a full 128-channel data set.
// Each should stay well under 50 microseconds.
#include "support/rich_data.h"

#include "files/data_file.h"
#include "model/band.h"
#include "model/image.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace zelk7m;

// Encodes with a default identity; the image is cleared on every pass, so each encode starts from
// the same empty image.
static void RecordsToImage(benchmark::State& state) {
    RadioData data = test::RichData();
    RadioIdentity identity;
    RadioImage image;
    for (auto _ : state) {
        image.clear();
        encodeImage(data, identity, image);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(RecordsToImage);

static void ImageToRecords(benchmark::State& state) {
    RadioData data = test::RichData();
    RadioImage image;
    // The image is encoded once; the loop decodes it again and again into the same RadioData.
    encodeImage(data, RadioIdentity{}, image);
    for (auto _ : state) {
        decodeImage(image, data);
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(ImageToRecords);

static void DataFileSave(benchmark::State& state) {
    // The temporary folder is removed when dir goes out of scope, and every pass overwrites the
    // same file inside it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.dat"));
    const RadioData data = test::RichData();
    for (auto _ : state) {
        // A failed save marks the run as an error instead of timing it.
        if (!writeDataFile(path, data).ok()) state.SkipWithError("save failed");
    }
}
BENCHMARK(DataFileSave);

static void DataFileLoad(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.dat"));
    // The file is written once and its result is not checked here; a failed write shows up as a
    // load error in the loop.
    writeDataFile(path, test::RichData());
    RadioData data;
    for (auto _ : state) {
        if (!readDataFile(path, data).ok()) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(DataFileLoad);

// Serializes in memory with no file, so comparing it with DataFileSave shows what the file itself
// adds.
static void RecordSerialize(benchmark::State& state) {
    const RadioData data = test::RichData();
    for (auto _ : state)
        benchmark::DoNotOptimize(serializeRadioData(data));
}
BENCHMARK(RecordSerialize);

// Supplies main; no Qt application object is created.
BENCHMARK_MAIN();
