// Picking and the end of a pen stroke on big drawings. A pick walks the kinds in their fixed
// order until the first hit, so its cost grows with the entities before the hit; a pick on
// empty paper visits everything. A stroke ends with two picks, one appended line and a full
// redraw of a 1600 x 1000 paint area: the time from the pen's release to the new picture.
#include <benchmark/benchmark.h>

#include <memory>

#include <QGuiApplication>

#include "bench/BenchDrawing.h"
#include "model/Drawing.h"
#include "render/DisplayAttributes.h"
#include "render/DrawContext.h"
#include "render/PickPoint.h"
#include "render/QtCanvas.h"
#include "render/RedrawPicture.h"
#include "render/ViewFit.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

// A drawing of n entities with the view fitted to it and display attributes of its own; Esc
// reads as released while it lives.
struct Setup {
    std::unique_ptr<DisplayAttributes> attr;
    DrawContext ctx;
    Drawing jg;
    PickIndexCache grid;
    bool indexed = true;  // picks ask the pick grid; off, they look at every entity
    explicit Setup(int n) {
        static int argc = 1;
        static char name[] = "bench_pick";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            new QGuiApplication(argc, argv);
        }
        attr = CreateDisplayAttributes();
        ctx.attr = attr.get();
        FillBenchDrawing(jg, n, false);
        jg.ComputeExtents();
        FitViewToExtents(ctx.view, jg.Extents(), kWidth, kHeight);
        // The first pick builds the pick grid; BM_PickIndexBuild times that.
        int etp = 0, eno = 0;
        double px = 0, py = 0;
        Pick(0, 0, Tolerance(), etp, eno, px, py);
    }
    Setup(const Setup&) = delete;
    Setup& operator=(const Setup&) = delete;

    // Five pixels at the fitted view.
    double Tolerance() const { return 5.0 / ctx.view.ViewScale; }
    // PickPoint with the layer states of the scene's attributes.
    bool Pick(double x, double y, double sra, int& etp, int& eno, double& px, double& py) {
        return PickPoint(jg, x, y, sra, etp, eno, px, py, attr.get(), indexed ? &grid : nullptr);
    }
};

// 1,000 picks at points spread over the sheet, five pixels of tolerance. Arg 1 looks at
// every entity instead of asking the pick grid.
void BM_GetElement2(benchmark::State& state) {
    Setup s(static_cast<int>(state.range(0)));
    s.indexed = state.range(1) == 0;
    BenchLcg r;
    r.state = 777;
    const double sra = s.Tolerance();
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            int etp = 0, eno = 0;
            double px = 0, py = 0;
            hits += s.Pick(r.Next() * 10000, r.Next() * 7000, sra, etp, eno, px, py);
        }
    }
    state.counters["hits"] = hits;
    state.SetItemsProcessed(state.iterations() * 1000);
}

// A pick that hits nothing: without the grid it visits every entity, the worst case.
void BM_GetElement2Miss(benchmark::State& state) {
    Setup s(static_cast<int>(state.range(0)));
    s.indexed = state.range(1) == 0;
    const double sra = s.Tolerance();
    for (auto _ : state) {
        int etp = 0, eno = 0;
        double px = 0, py = 0;
        benchmark::DoNotOptimize(s.Pick(-50000, -50000, sra, etp, eno, px, py));
    }
}

// Release to new picture: two picks, AppendLine, full redraw.
void BM_StrokeEnd(benchmark::State& state) {
    Setup s(static_cast<int>(state.range(0)));
    QtCanvas canvas(kWidth, kHeight);
    canvas.SetContext(&s.ctx);
    const double sra = s.Tolerance();
    const int baseN = s.jg.Entities().order.Count();
    for (auto _ : state) {
        int etp = 0, eno = 0;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (!s.Pick(2000, 3000, sra, etp, eno, x1, y1)) x1 = 2000, y1 = 3000;
        if (!s.Pick(2600, 3400, sra, etp, eno, x2, y2)) x2 = 2600, y2 = 3400;
        s.jg.AppendLine(x1, y1, x2, y2);
        s.jg.MarkAddedSince(baseN);
        DrawFullPicture(canvas, s.jg, kWidth, kHeight);
        benchmark::ClobberMemory();
        state.PauseTiming();
        // Take the line back so that every iteration draws the same drawing.
        s.jg.TakeBackAddition();
        state.ResumeTiming();
    }
}

// The first pick on a drawing, which builds the pick grid.
void BM_PickIndexBuild(benchmark::State& state) {
    Setup s(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(BuildPickIndex(s.jg));
}

BENCHMARK(BM_GetElement2)->Args({1000000, 0})->Args({1000000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetElement2Miss)
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickIndexBuild)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrokeEnd)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
