// Reading hostile exchange files from disk, as start-up reads JWC_TEMP.TXT: one line of 50 MB
// (a text, and blank-separated numbers), a million "pl" lines, 200,000 dimension blocks
// without text, a million tiny circles. Bytes per second are reported; a file should read in
// well under a second per ten megabytes.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include "model/Drawing.h"

namespace {

QByteArray TextLine() {
    return "ch 0 0 1 0 \"" + QByteArray(50 * 1000 * 1000, 'x') + "\r\n";
}

QByteArray NumberLine() {
    QByteArray b;
    b.reserve(50 * 1000 * 1000 + 2);
    while (b.size() < 50 * 1000 * 1000) b += "12.5 ";
    return b;
}

QByteArray PolylineMarkers() {
    QByteArray b;
    for (int i = 0; i < 1000000; ++i) b += "pl\r\n";
    return b + "0 0 1 1\r\n";
}

QByteArray DimensionBlocks() {
    QByteArray b;
    for (int i = 0; i < 200000; ++i)
        b += "msg\r\n" + QByteArray::number(i) + " 0 " + QByteArray::number(i) + " 5\r\n";
    return b;
}

QByteArray TinyCircles() {
    QByteArray b;
    for (int i = 0; i < 1000000; ++i)
        b += "ci " + QByteArray::number(i % 1000) + ' ' + QByteArray::number(i / 1000) +
             " 0.001\r\n";
    return b;
}

void Read(benchmark::State& state, QByteArray (*make)()) {
    QTemporaryDir dir;
    const QString fn = dir.filePath("JWC_TEMP.TXT");
    qint64 size = 0;
    {
        QFile f(fn);
        if (!f.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the file");
            return;
        }
        size = f.write(make());
    }
    for (auto _ : state) {
        Drawing jg;
        jg.LoadExchangeFile(fn);
        benchmark::DoNotOptimize(jg.Entities().order.Count());
    }
    state.SetBytesProcessed(state.iterations() * size);
}

BENCHMARK_CAPTURE(Read, FiftyMegabyteText, TextLine)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, FiftyMegabyteNumbers, NumberLine)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, MillionPl, PolylineMarkers)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, DimensionBlocks, DimensionBlocks)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Read, MillionTinyCircles, TinyCircles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
