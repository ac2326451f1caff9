// Writing a drawing back: the command stream of a 1,000,000-entity model (WriteAllEntities) and the
// file it is saved to (SaveExchangeFile), in both encodings.
#include <benchmark/benchmark.h>

#include <random>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "model/Drawing.h"

namespace {

constexpr int kEntities = 1000000;

// Mostly lines, as drawings are, with circles, arcs, texts, points and solids in between;
// attributes change now and then, coordinates have the digits of real drawings.
void Fill(Drawing& g) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(-50000.0, 50000.0);
    std::uniform_int_distribution<int> pick(0, 99);
    g.EditHeader([&](DrawingHeader& header) { header.widthsGiven = true; });
    for (int i = 0; i < kEntities; ++i) {
        if (i % 50 == 0) {
            g.UseLayerGroup(pick(rng) % 16);
            g.UseLayer(pick(rng) % 16);
            g.UseColour(1 + pick(rng) % 9, 0);
            g.UseLineType(1 + pick(rng) % 9, 0);
        }
        const int k = pick(rng);
        const double x = coord(rng), y = coord(rng);
        if (k < 70) {
            g.AppendLine(x, y, coord(rng), coord(rng));
        } else if (k < 78) {
            g.AppendCircle(x, y, 1.0 + pick(rng));
        } else if (k < 85) {
            g.AppendArc(x, y, 1.0 + pick(rng), 12.5, 98.75, 1.0, 0.0);
        } else if (k < 92) {
            g.AppendText(0, x, y, 1.0, 0.0, QStringLiteral("寸法 1234"));
        } else if (k < 96) {
            g.AppendPoint(x, y);
        } else {
            g.AppendSolid4(x, y, x + 10, y, x + 10, y + 10, x, y + 10);
        }
    }
}

Drawing& Model() {
    static Drawing* g = [] {
        auto* m = new Drawing;
        Fill(*m);
        return m;
    }();
    return *g;
}

// Empties the buffer of the previous round outside the timing: the program writes once.
void Reset(benchmark::State& state, Drawing& g) {
    state.PauseTiming();
    g.DropOutput();
    state.ResumeTiming();
}

void WriteAll(Drawing& g) {
    g.BeginOutput();
    g.EmitLine(QStringLiteral("hd"));
    g.WriteAllEntities(-1, -1, -1, -1, -1, -1, -1, 0);
}

void BM_EntAll(benchmark::State& state) {
    Drawing& g = Model();
    for (auto _ : state) {
        Reset(state, g);
        WriteAll(g);
        benchmark::DoNotOptimize(g.Output().Count());
    }
    state.counters["lines"] = g.Output().Count();
}
BENCHMARK(BM_EntAll)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EntAllAndSave(benchmark::State& state) {
    Drawing& g = Model();
    g.EditHeader([&](DrawingHeader& header) { header.utf8 = state.range(0) != 0; });
    QTemporaryDir dir;
    const QString fn = dir.filePath("JWC_TEMP.TXT");
    for (auto _ : state) {
        Reset(state, g);
        WriteAll(g);
        g.SaveExchangeFile(fn);
    }
    state.counters["MB"] = static_cast<double>(QFile(fn).size()) / 1e6;
    state.SetLabel(g.Header().utf8 ? "UTF-8" : "CP932");
}
BENCHMARK(BM_EntAllAndSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
