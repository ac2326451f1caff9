// Writing a drawing back: the command stream of a 1,000,000-entity model (S_EntAll) and the
// file it is saved to (SaveTempFile), in both encodings.
#include <benchmark/benchmark.h>

#include <random>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "model/JwwGaibu2.h"

namespace {

constexpr int kEntities = 1000000;

// Mostly lines, as drawings are, with circles, arcs, texts, points and solids in between;
// attributes change now and then, coordinates have the digits of real drawings.
void Fill(TJGdata& g) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(-50000.0, 50000.0);
    std::uniform_int_distribution<int> pick(0, 99);
    g.WidF = true;
    for (int i = 0; i < kEntities; ++i) {
        if (i % 50 == 0) {
            g.A_LGrp(pick(rng) % 16);
            g.A_Lay(pick(rng) % 16);
            g.A_Col(1 + pick(rng) % 9, 0);
            g.A_Ltp(1 + pick(rng) % 9, 0);
        }
        const int k = pick(rng);
        const double x = coord(rng), y = coord(rng);
        if (k < 70) {
            g.A_Line(x, y, coord(rng), coord(rng));
        } else if (k < 78) {
            g.A_Circle(x, y, 1.0 + pick(rng));
        } else if (k < 85) {
            g.A_Arc(x, y, 1.0 + pick(rng), 12.5, 98.75, 1.0, 0.0);
        } else if (k < 92) {
            g.A_Text(0, x, y, 1.0, 0.0, QStringLiteral("寸法 1234"));
        } else if (k < 96) {
            g.A_Ten(x, y);
        } else {
            g.A_Solid4(x, y, x + 10, y, x + 10, y + 10, x, y + 10);
        }
    }
}

TJGdata& Model() {
    static TJGdata* g = [] {
        auto* m = new TJGdata;
        Fill(*m);
        return m;
    }();
    return *g;
}

// Empties the buffer of the previous round outside the timing: the program writes once.
void Reset(benchmark::State& state, TJGdata& g) {
    state.PauseTiming();
    g.StopJwwGaibu();
    state.ResumeTiming();
}

void WriteAll(TJGdata& g) {
    g.S_Init();
    g.SendMem(QStringLiteral("hd"));
    g.S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
}

void BM_EntAll(benchmark::State& state) {
    TJGdata& g = Model();
    for (auto _ : state) {
        Reset(state, g);
        WriteAll(g);
        benchmark::DoNotOptimize(g.t_MemN);
    }
    state.counters["lines"] = g.t_MemN;
}
BENCHMARK(BM_EntAll)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EntAllAndSave(benchmark::State& state) {
    TJGdata& g = Model();
    g.MojiCode = state.range(0) != 0;
    QTemporaryDir dir;
    const QString fn = dir.filePath("JWC_TEMP.TXT");
    for (auto _ : state) {
        Reset(state, g);
        WriteAll(g);
        g.SaveTempFile(fn);
    }
    state.counters["MB"] = static_cast<double>(QFile(fn).size()) / 1e6;
    state.SetLabel(g.MojiCode ? "UTF-8" : "CP932");
}
BENCHMARK(BM_EntAllAndSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
