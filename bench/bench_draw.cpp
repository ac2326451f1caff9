// Redrawing a drawing of 100,000 entities into a 1600 x 1000 picture, fitted to the whole
// drawing: lines, circles, arcs, points, marks and solids, and the same with some texts.
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise (xcb under xvfb-run
// shows what the Esc key polling costs against an X server).
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include <QGuiApplication>

#include "bench/BenchDrawing.h"
#include "model/Drawing.h"
#include "platform/KeyState.h"
#include "render/DisplayAttributes.h"
#include "render/DrawContext.h"
#include "render/DrawEntities.h"
#include "render/QtCanvas.h"
#include "render/RedrawPicture.h"
#include "render/ViewFit.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1000;

// How a measure draws: the entities alone, the full picture on the calling thread, or the
// full picture drawn on the drawing pool and waited for, asking whether to stop meanwhile as
// the window's waited redraw asks for Esc.
enum class Drawn { Entities, FullPicture, Waited };

void Redraw(benchmark::State& state, bool withTexts, Drawn drawn, bool realEsc = false) {
    static int argc = 1;
    static char name[] = "bench_draw";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
    std::unique_ptr<DisplayAttributes> attr = CreateDisplayAttributes();
    DrawContext ctx;
    ctx.attr = attr.get();
    // The stop asked while waiting: the real Esc key, or one that is never held.
    const std::function<bool()> stop = realEsc ? std::function<bool()>(platform::EscKeyDown)
                                               : std::function<bool()>([] { return false; });

    Drawing jg;
    FillBenchDrawing(jg, static_cast<int>(state.range(0)), withTexts);
    jg.ComputeExtents();
    FitViewToExtents(ctx.view, jg.Extents(), kWidth, kHeight);
    QtCanvas canvas(kWidth, kHeight);
    canvas.SetContext(&ctx);
    for (auto _ : state) {
        switch (drawn) {
            case Drawn::Entities:
                DrawAll(jg, canvas);
                break;
            case Drawn::FullPicture:
                DrawFullPicture(canvas, jg, kWidth, kHeight);
                break;
            case Drawn::Waited:
                DrawFullPictureBands(canvas, jg, kWidth, kHeight, {}, 1, stop);
                break;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_GLDrawALL(benchmark::State& state) {
    Redraw(state, false, Drawn::Entities);
}
void BM_GLDrawALLWithTexts(benchmark::State& state) {
    Redraw(state, true, Drawn::Entities);
}
void BM_FullPicture(benchmark::State& state) {
    Redraw(state, false, Drawn::FullPicture);
}
// The full picture waited for, asking a stop that is never true, against which the next
// measure shows what asking for the key costs.
void BM_FullPictureWaited(benchmark::State& state) {
    Redraw(state, false, Drawn::Waited);
}
// With the real Esc key state: the waiting thread asks for the key every 2 ms, under X11 the
// X server.
void BM_FullPictureWaitedRealEscKey(benchmark::State& state) {
    Redraw(state, false, Drawn::Waited, true);
}

BENCHMARK(BM_GLDrawALL)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GLDrawALLWithTexts)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullPicture)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullPictureWaited)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullPictureWaitedRealEscKey)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
