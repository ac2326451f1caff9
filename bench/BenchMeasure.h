// Measures for bench/run.sh: a benchmark named "Measure_..." times the program's own
// operation and, in the same run, a baseline that does the least work for the same result,
// and reports both and their ratio as counters (program_ms, baseline_ms, ratio). run.sh
// prints one line per measure. The generated drawings the measures read, and the scene the
// redraw measures draw (a generated drawing read and fitted into a window-sized picture), are
// here too.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include <QGuiApplication>

#include "model/Drawing.h"
#include "render/DisplayAttributes.h"
#include "render/DrawContext.h"
#include "render/QtCanvas.h"
#include "render/RedrawPicture.h"
#include "render/ViewFit.h"
#include "tools/DrawingGen.h"

// The processor time the process has used, in milliseconds: unlike the clock on the wall it
// does not grow when other programs take the machine's cores.
inline double ProcessCpuMs() {
    return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// Wall-clock milliseconds, for measures of work spread over several threads.
inline double WallMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Runs program and baseline once per iteration, alternating, and keeps the fastest time of
// each (processor time unless clock says otherwise): the least disturbed by the machine's
// other work.
template <class Program, class Baseline>
void MeasurePair(benchmark::State& state, Program&& program, Baseline&& baseline,
                 double (*clock)() = ProcessCpuMs) {
    double best[2] = {1e300, 1e300};
    for (auto _ : state) {
        const double t0 = clock();
        program();
        const double t1 = clock();
        baseline();
        const double t2 = clock();
        best[0] = std::min(best[0], t1 - t0);
        best[1] = std::min(best[1], t2 - t1);
    }
    state.counters["program_ms"] = best[0];
    state.counters["baseline_ms"] = best[1];
    state.counters["ratio"] = best[0] / best[1];
}

// The generated drawing of n entities (CP932, or UTF-8 with its mark; mixed kinds unless
// content says otherwise), written once into the directory VANTLE_BENCH_DATA names (bench-data
// in the working directory without it) and reused by later runs.
inline std::string BenchDrawingPath(long n, bool utf8 = false,
                                    DrawingGenContent content = DrawingGenContent::Mixed) {
    const char* env = std::getenv("VANTLE_BENCH_DATA");
    const std::filesystem::path dir = env && *env ? env : "bench-data";
    std::filesystem::create_directories(dir);
    std::string kind = utf8 ? "-utf8" : "-cp932";
    if (content == DrawingGenContent::SmallCircles) kind = "-small-circles" + kind;
    if (content == DrawingGenContent::ShortLines) kind = "-short-lines" + kind;
    if (content == DrawingGenContent::OpenCorner) kind = "-open-corner" + kind;
    const auto path = dir / ("drawing-" + std::to_string(n) + kind + ".txt");
    if (!std::filesystem::exists(path)) {
        DrawingGenOptions o;
        o.entities = n;
        o.utf8 = utf8;
        o.content = content;
        const std::string tmp = path.string() + ".part";
        if (!WriteGeneratedDrawing(o, tmp)) std::abort();
        std::filesystem::rename(tmp, path);
    }
    return path.string();
}

// The size of the redraw measures' pictures: the paint area of a large window.
inline constexpr int kRedrawWidth = 1600;
inline constexpr int kRedrawHeight = 1000;

// The application the measures draw in, made once; on Qt's offscreen platform unless
// QT_QPA_PLATFORM names another.
inline void EnsureBenchApp() {
    static int argc = 1;
    static char name[] = "vantle_bench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(argc, argv);
}

// Sets the view of a measured picture from its lower left corner and scale.
inline void SetRedrawView(ViewWindow& view, double minX, double minY, double scale) {
    view.SetView(minX, minY, scale, kRedrawWidth, kRedrawHeight);
}

// The generated drawing of n entities read through the program's own reader, and the context
// it is drawn with: display attributes of its own and the view fitted to the drawing as the
// window's fit-all fits it.
struct RedrawScene {
    std::unique_ptr<DisplayAttributes> attr;
    DrawContext ctx;
    Drawing jg;
    explicit RedrawScene(long n, DrawingGenContent content = DrawingGenContent::Mixed) {
        EnsureBenchApp();
        attr = CreateDisplayAttributes();
        ctx.attr = attr.get();
        jg.LoadExchangeFile(QString::fromStdString(BenchDrawingPath(n, false, content)));
        jg.ComputeExtents();
        FitViewToExtents(ctx.view, jg.Extents(), kRedrawWidth, kRedrawHeight);
    }
    RedrawScene(const RedrawScene&) = delete;
    RedrawScene& operator=(const RedrawScene&) = delete;

    ViewWindow& View() { return ctx.view; }

    // A full redraw with the scene's context on a thread of the drawing pool, where the
    // window's redraw draws: there Qt fills large areas on the drawing thread itself, instead
    // of handing their spans to other threads.
    void Draw(QtCanvas& canvas) {
        canvas.SetContext(&ctx);
        RunOnDrawingThread([&] { DrawFullPicture(canvas, jg, kRedrawWidth, kRedrawHeight); });
    }
};
