// Redrawing a drawing of 100,000 entities into a 1600 x 1000 picture, fitted to the whole
// drawing: lines, circles, arcs, points, marks and solids, and the same with some texts.
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise (xcb under xvfb-run
// shows what the Esc key polling costs against an X server).
#include <benchmark/benchmark.h>

#include <memory>

#include <QGuiApplication>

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

// A small deterministic generator, so that every run draws the same drawing.
struct Lcg {
    unsigned state = 12345;
    double Next() {  // in [0, 1)
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0;
    }
};

// Entities spread over a sheet of 10,000 x 7,000 units, pens 1..8 in turn.
void Fill(TJGdata& jg, int n, bool withTexts) {
    Lcg r;
    for (int i = 0; i < n; ++i) {
        const double x = r.Next() * 10000, y = r.Next() * 7000;
        const double a = r.Next(), b = r.Next();
        jg.w_Col = 1 + i % 8;
        switch (i % 20) {
            case 0:
            case 1: {
                auto& e = jg.NewEntity(jg.EntCirc, jg.EntCircN, kKindCircle);
                e.cx = x, e.cy = y, e.cr = 5 + 60 * a;
                break;
            }
            case 2:
            case 3: {
                auto& e = jg.NewEntity(jg.EntArc, jg.EntArcN, kKindArc);
                e.cx = x, e.cy = y, e.cr = 5 + 60 * a, e.sa = 360 * b, e.ea = e.sa + 120;
                e.he = 1;
                break;
            }
            case 4: {
                auto& e = jg.NewEntity(jg.EntPnt, jg.EntPntN, kKindPoint);
                e.px = x, e.py = y;
                break;
            }
            case 5: {
                auto& e = jg.NewEntity(jg.EntMark, jg.EntMarkN, kKindMark);
                e.px = x, e.py = y, e.bai = 1 + 3 * a, e.ang = 360 * b, e.cod = 1 + i % 11;
                break;
            }
            case 6: {
                auto& e = jg.NewEntity(jg.EntSld3, jg.EntSld3N, kKindSolid3);
                e.x1 = x, e.y1 = y, e.x2 = x + 40 * a, e.y2 = y, e.x3 = x, e.y3 = y + 40 * b;
                break;
            }
            case 7: {
                auto& e = jg.NewEntity(jg.EntSldC, jg.EntSldCN, kKindSolidC);
                e.cx = x, e.cy = y, e.cr = 5 + 30 * a, e.he = 1, e.da = 1.5, e.fl = 0;
                break;
            }
            case 8:
                if (withTexts) {
                    auto& e = jg.NewEntity(jg.EntText, jg.EntTextN, kKindText);
                    e.x1 = x, e.y1 = y, e.x2 = 1, e.mw = e.mh = 3;
                    e.st = (i % 3 == 0) ? QStringLiteral("平面図 A-12") : QStringLiteral("W=900");
                    break;
                }
                [[fallthrough]];
            default: {
                auto& e = jg.NewEntity(jg.EntLine, jg.EntLineN, kKindLine);
                e.x1 = x, e.y1 = y, e.x2 = x + 300 * (a - 0.5), e.y2 = y + 300 * (b - 0.5);
                break;
            }
        }
    }
}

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
    Fill(jg, static_cast<int>(state.range(0)), withTexts);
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
