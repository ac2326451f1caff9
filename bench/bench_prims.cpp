// Speed of the world-level primitives through the QPainter canvas on a 1600 x 1000 picture:
// short lines inside the view, lines clipped away entirely, long lines crossing the view,
// circles as 72 chords, and filled solids, inside the view and reaching far beyond it.
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include "render/DisplayAttributes.h"
#include "render/DrawContext.h"
#include "render/Primitives.h"
#include "render/QtCanvas.h"
#include "render/ScratchPoints.h"

namespace {

constexpr int kW = 1600, kH = 1000;
constexpr int kLines = 1000000;

struct Seg {
    double x1, y1, x2, y2;
};

// World 0..400 x 0..250 at 4 pixels per unit.
struct Scene {
    std::unique_ptr<DisplayAttributes> attr = CreateDisplayAttributes();
    DrawContext ctx;
    QtCanvas canvas{kW, kH};
    Scene() {
        ctx.attr = attr.get();
        ctx.view.SetView(0, 0, 4.0, kW, kH);
        canvas.SetContext(&ctx);
        SelectEntityPen(canvas, 0, 1, 1, 0.0);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
};

std::vector<Seg> MakeSegs(int n, double x0, double x1, double y0, double y1, double len) {
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> ux(x0, x1), uy(y0, y1), ua(0, 6.283185307179586);
    std::vector<Seg> out(n);
    for (Seg& s : out) {
        const double x = ux(rng), y = uy(rng), a = ua(rng);
        s = {x, y, x + len * std::cos(a), y + len * std::sin(a)};
    }
    return out;
}

void RunLines(benchmark::State& state, const std::vector<Seg>& segs) {
    Scene scene;
    for (auto _ : state) {
        for (const Seg& s : segs) WorldLine(scene.canvas, s.x1, s.y1, s.x2, s.y2);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(segs.size()));
}

// Lines of 5 units (20 pixels), all inside the view.
void BM_WLineShortInside(benchmark::State& state) {
    static const auto segs = MakeSegs(kLines, 10, 390, 10, 240, 5);
    RunLines(state, segs);
}
BENCHMARK(BM_WLineShortInside)->Unit(benchmark::kMillisecond);

// Lines wholly left of the view: rejected by their clip codes.
void BM_WLineClippedAway(benchmark::State& state) {
    static const auto segs = MakeSegs(kLines, -900, -20, -500, 700, 5);
    RunLines(state, segs);
}
BENCHMARK(BM_WLineClippedAway)->Unit(benchmark::kMillisecond);

// Lines of 2000 units crossing the view, clipped at both ends.
void BM_WLineLongCrossing(benchmark::State& state) {
    static const auto segs = MakeSegs(kLines / 10, 150, 250, 100, 150, 2000);
    RunLines(state, segs);
}
BENCHMARK(BM_WLineLongCrossing)->Unit(benchmark::kMillisecond);

// 10000 circles of radius 2..20 units, 72 chords each.
void BM_WEllipse(benchmark::State& state) {
    Scene scene;
    const auto segs = MakeSegs(10000, 20, 380, 20, 230, 0);
    for (auto _ : state) {
        for (size_t i = 0; i < segs.size(); ++i)
            WorldEllipse(scene.canvas, segs[i].x1, segs[i].y1, 2.0 + static_cast<double>(i % 19),
                         1.0, 0.0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(segs.size()));
}
BENCHMARK(BM_WEllipse)->Unit(benchmark::kMillisecond);

// 10000 filled quadrilaterals of about 10 x 10 units.
void BM_WPolygonSolid(benchmark::State& state) {
    Scene scene;
    SelectEntityBrush(scene.canvas, 0, 3, 1);
    const auto segs = MakeSegs(10000, 20, 380, 20, 230, 10);
    for (auto _ : state) {
        for (const Seg& s : segs) {
            PolyPtN = 0;
            PolyPtAdd(s.x1, s.y1);
            PolyPtAdd(s.x2, s.y1);
            PolyPtAdd(s.x2, s.y2);
            PolyPtAdd(s.x1 + 3, s.y2);
            WorldPolygon(scene.canvas);
            PolyPtN = 0;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(segs.size()));
}
BENCHMARK(BM_WPolygonSolid)->Unit(benchmark::kMillisecond);

// 10000 filled walls seen zoomed in: each crosses the view and reaches thousands of units
// beyond it, so it is clipped to the view widened by the fill margin before filling.
void BM_WPolygonClipped(benchmark::State& state) {
    Scene scene;
    SelectEntityBrush(scene.canvas, 0, 3, 1);
    const auto segs = MakeSegs(10000, 20, 380, 20, 230, 0);
    for (auto _ : state) {
        for (const Seg& s : segs) {
            PolyPtN = 0;
            PolyPtAdd(s.x1 - 5000, s.y1);
            PolyPtAdd(s.x1 + 5000, s.y1);
            PolyPtAdd(s.x1 + 5000, s.y1 + 2);
            PolyPtAdd(s.x1 - 5000, s.y1 + 2);
            WorldPolygon(scene.canvas);
            PolyPtN = 0;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(segs.size()));
}
BENCHMARK(BM_WPolygonClipped)->Unit(benchmark::kMillisecond);

void BM_GrClear(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        ClearCanvas(scene.canvas, kW, kH);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GrClear)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
