// Reading exchange files: a million four-number lines, and a mix of every entity kind.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include "model/Drawing.h"

namespace {

// Builds the exchange text in memory: header lines, then one entity per line, all four-number
// lines in plain mode or, when mixed, five kinds in turn by i % 5. A line's end point is its
// start's text with a digit appended: for i = 1, start 0.37 1.13 gives end 0.375 1.137.
QByteArray MakeFile(int entities, bool mixed) {
    QByteArray out = "hd\r\nlg0\r\nly0\r\nlc2\r\nlt1\r\n";
    out.reserve(entities * 48);
    for (int i = 0; i < entities; ++i) {
        const QByteArray x = QByteArray::number(i * 0.37, 'g', 15);
        const QByteArray y = QByteArray::number(i * 1.13, 'g', 15);
        switch (mixed ? i % 5 : 0) {
            case 0:
                out += x + ' ' + y + ' ' + x + "5 " + y + "7\r\n";
                break;
            case 1:
                out += "ci " + x + ' ' + y + " 12.5\r\n";
                break;
            case 2:
                out += "ci " + x + ' ' + y + " 12.5 10 200 1 0\r\n";
                break;
            case 3:
                out += "pt " + x + ' ' + y + "\r\n";
                break;
            default:
                out += "ch " + x + ' ' + y + " 1 0 \"\x8a\xbf\x8e\x9a text\r\n";
                break;
        }
    }
    return out;
}

void Read(benchmark::State& state, bool mixed) {
    QTemporaryDir dir;
    const QString fn = dir.filePath("JWC_TEMP.TXT");
    {
        QFile f(fn);
        f.open(QIODevice::WriteOnly);
        f.write(MakeFile(static_cast<int>(state.range(0)), mixed));
    }
    for (auto _ : state) {
        // A new Drawing each round, so every load starts from an empty drawing.
        Drawing jg;
        jg.LoadExchangeFile(fn);
        benchmark::DoNotOptimize(jg.Entities().order.Count());
    }
    // Items are entities only; the header lines are not counted.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReadLines(benchmark::State& state) {
    Read(state, false);
}
void BM_ReadMixed(benchmark::State& state) {
    Read(state, true);
}

BENCHMARK(BM_ReadLines)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMixed)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
