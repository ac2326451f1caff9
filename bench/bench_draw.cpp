// Redrawing a drawing of 100,000 entities into a 1600 x 1000 picture, fitted to the whole
// drawing: lines, circles, arcs, points, marks and solids, and the same with some texts.
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise (xcb under xvfb-run
// shows what the Esc key polling costs against an X server).
#include <benchmark/benchmark.h>

#include <memory>

#include <QGuiApplication>

#include "bench/BenchDrawing.h"
#include "model/JwwGaibu2.h"
#include "platform/KeyState.h"
#include "render/QtCanvas.h"
#include "render/RedrawPicture.h"
#include "render/UnitGraAtt.h"
#include "render/UnitGval.h"
#include "render/ViewFit.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

void Redraw(benchmark::State& state, bool withTexts, bool fullPicture, bool realEsc = false) {
    static int argc = 1;
    static char name[] = "bench_draw";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
    std::unique_ptr<TgraAttribute> attr = CreateDrawAttr();
    DrawAttr = attr.get();
    platform::SetEscOverride(realEsc ? -1 : 0);

    TJGdata jg;
    FillBenchDrawing(jg, static_cast<int>(state.range(0)), withTexts);
    jg.GetMinMaxZahyo();
    FitViewToExtents(kWidth, kHeight);
    QtCanvas canvas(kWidth, kHeight);
    for (auto _ : state) {
        if (fullPicture)
            DrawFullPicture(canvas, jg, kWidth, kHeight);
        else
            jg.GLDrawALL(canvas);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    DrawAttr = nullptr;
    platform::SetEscOverride(-1);
}

void BM_GLDrawALL(benchmark::State& state) {
    Redraw(state, false, false);
}
void BM_GLDrawALLWithTexts(benchmark::State& state) {
    Redraw(state, true, false);
}
void BM_FullPicture(benchmark::State& state) {
    Redraw(state, false, true);
}
// With the real Esc key state: under X11 every tenth entity asks the X server.
void BM_GLDrawALLRealEscKey(benchmark::State& state) {
    Redraw(state, false, false, true);
}

BENCHMARK(BM_GLDrawALL)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GLDrawALLWithTexts)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullPicture)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GLDrawALLRealEscKey)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
