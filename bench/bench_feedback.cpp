// Measures of the feedback while drawing, on the generated 1M drawing in a 1600 x 1000 paint
// area, on the main thread as the window drives the core. Times are on the wall clock, per
// pointer move, the best of the iterations:
//   Hover1M, Hover1MZoomed: the pointer moves with nothing pressed in the line mode across the
//     paint area (the whole drawing fitted, and zoomed in eight times): each move picks the
//     point a stroke would start from, marks it in the overlay and brings the frame the window
//     shows up to date. Baseline: the pick alone at the same points.
//   HoverSnaps1M, HoverSnaps1MZoomed: the same hover with all four drafting snaps switched
//     on (crossings, middles, feet, points on entities). Baseline: the hover with all four
//     off; ratio is on / off.
//   Recognise2000: the shape of a 2,000-point stroke round a rectangle, recognised alone.
//   ShapePreview1M: with shape recognition on, a 2,000-move stroke round a rectangle across
//     the zoomed paint area; each move adds a dot to the trail, recognises the whole path so far
//     and shows the shape a release would add. Baseline: the same stroke with recognition off.
//   Preview1M: a line stroke across the zoomed paint area; each move adds a dot to the trail,
//     picks the end and shows the line it would add. redraws_during_stroke counts the redraws
//     the stroke started (none is right). Baseline: the pick alone at the same points.
// Painting the frame on the screen is not part of these times.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include <QTemporaryDir>

#include "bench/BenchMeasure.h"
#include "editor/EditorCore.h"
#include "editor/EditorHost.h"
#include "render/PickPoint.h"
#include "util/StrokeShape.h"

namespace {

constexpr int kMoves = 400;

class FeedbackHost : public EditorHost {
  public:
    void RepaintNow() override {}
    void SetMessageLine(const QString&) override {}
    void SetCounterLine(const QString&) override {}
    void ShowMessageBox(const QString&) override {}
    void Beep() override {}
    void StartMarkTimer(double) override {}
    void PictureReady() override {}
    void CloseWindow() override {}
    WindowRect WindowGeometry() const override { return {}; }
    void PlaceWindow(const std::optional<WindowRect>&) override {}
    void FillColorList(const QStringList&) override {}
    void FillLtypeList(const QStringList&) override {}
    void SelectColor(int) override {}
    void SelectLtype(int) override {}
    void SetGridChecked(bool) override {}
    void SetStepText(const QString&) override {}
    void SetUnitLabel(const QString&) override {}
    void SetModeIndex(int) override {}
    int SelectedColor() const override { return 0; }
    int SelectedLtype() const override { return 0; }
    bool GridChecked() const override { return false; }
    QString StepText() const override { return QStringLiteral("10"); }
};

// An editor core on the generated drawing of n entities in the line mode, its first picture
// drawn (waited for) and on screen.
struct FeedbackEditor {
    QTemporaryDir dir;
    FeedbackHost host;
    std::unique_ptr<EditorCore> core;

    explicit FeedbackEditor(long n, double zoom) {
        EnsureBenchApp();
        std::filesystem::copy_file(BenchDrawingPath(n),
                                   dir.filePath(QStringLiteral("JWC_TEMP.TXT")).toStdString());
        core = std::make_unique<EditorCore>(host);
        core->Created();
        core->SetExecutablePath(dir.filePath(QStringLiteral("vantle")));
        core->PaintAreaResized(kRedrawWidth, kRedrawHeight);
        core->Shown();
        core->Paint();
        if (zoom != 1.0) core->ZoomAt(kRedrawWidth / 2, kRedrawHeight / 2, zoom);
        core->SetMode(kModeLine);
        core->PaintArea();
    }
    ~FeedbackEditor() { core->Closed(); }

    // The pointer's path: a diagonal sweep across the paint area, one pixel column apart.
    static std::vector<QPoint> Path() {
        std::vector<QPoint> path;
        for (int i = 0; i < kMoves; ++i) path.emplace_back(200 + i * 3, 150 + (i * 7) % 700);
        return path;
    }

    // The pointer moved along the path, each move followed by the frame the window would
    // show: milliseconds per move; worst keeps the longest single move.
    double MovesMs(const std::vector<QPoint>& path, double& worst) {
        const double t0 = WallMs();
        for (const QPoint& p : path) {
            const double m0 = WallMs();
            core->PointerMove(p.x(), p.y());
            core->PaintArea();
            worst = std::max(worst, WallMs() - m0);
        }
        return (WallMs() - t0) / static_cast<double>(path.size());
    }

    // The pick alone at every point of the path, in milliseconds per point.
    double PicksMs(const std::vector<QPoint>& path) {
        const double tol = core->View().WorldPixels(5.0);
        int etp = 0, eno = 0;
        double px = 0.0, py = 0.0;
        PickIndexCache grid;  // built before the clock starts, as the editor builds its own
        grid.For(*core->Model());
        const double t0 = WallMs();
        for (const QPoint& p : path)
            PickPoint(*core->Model(), core->DevToWorldX(p.x()), core->DevToWorldY(p.y()), tol, etp,
                      eno, px, py, nullptr, &grid);
        return (WallMs() - t0) / static_cast<double>(path.size());
    }
};

void MeasureHover(benchmark::State& state, double zoom) {
    FeedbackEditor ed(1000000, zoom);
    const std::vector<QPoint> path = FeedbackEditor::Path();
    double best = 1e300, worst = 0.0, baseline = 1e300;
    for (auto _ : state) {
        best = std::min(best, ed.MovesMs(path, worst));
        baseline = std::min(baseline, ed.PicksMs(path));
    }
    state.counters["program_ms"] = best;
    state.counters["baseline_ms"] = baseline;
    state.counters["ratio"] = best / baseline;
    state.counters["move_max_ms"] = worst;
}

void Measure_Hover1M(benchmark::State& state) {
    MeasureHover(state, 1.0);
}
BENCHMARK(Measure_Hover1M)->Unit(benchmark::kMillisecond)->Iterations(3);

void Measure_Hover1MZoomed(benchmark::State& state) {
    MeasureHover(state, 8.0);
}
BENCHMARK(Measure_Hover1MZoomed)->Unit(benchmark::kMillisecond)->Iterations(3);

void MeasureHoverSnaps(benchmark::State& state, double zoom) {
    FeedbackEditor ed(1000000, zoom);
    const std::vector<QPoint> path = FeedbackEditor::Path();
    double best = 1e300, worst = 0.0, baseline = 1e300, ignored = 0.0;
    for (auto _ : state) {
        ed.core->SetDraftSwitches({true, true, true, true});
        best = std::min(best, ed.MovesMs(path, worst));
        ed.core->SetDraftSwitches({false, false, false, false});
        baseline = std::min(baseline, ed.MovesMs(path, ignored));
    }
    state.counters["program_ms"] = best;
    state.counters["baseline_ms"] = baseline;
    state.counters["ratio"] = best / baseline;
    state.counters["move_max_ms"] = worst;
}

void Measure_HoverSnaps1M(benchmark::State& state) {
    MeasureHoverSnaps(state, 1.0);
}
BENCHMARK(Measure_HoverSnaps1M)->Unit(benchmark::kMillisecond)->Iterations(3);

void Measure_HoverSnaps1MZoomed(benchmark::State& state) {
    MeasureHoverSnaps(state, 8.0);
}
BENCHMARK(Measure_HoverSnaps1MZoomed)->Unit(benchmark::kMillisecond)->Iterations(3);

void Measure_Preview1M(benchmark::State& state) {
    FeedbackEditor ed(1000000, 8.0);
    const std::vector<QPoint> path = FeedbackEditor::Path();
    double best = 1e300, worst = 0.0, baseline = 1e300;
    int redraws = 0;
    for (auto _ : state) {
        const int started = ed.core->Counts().started;
        ed.core->PointerDown(path.front().x(), path.front().y(), kMouseLeft);
        best = std::min(best, ed.MovesMs(path, worst));
        redraws = std::max(redraws, ed.core->Counts().started - started);
        // The stroke ends without adding, so that every iteration starts alike.
        ed.core->CancelPress();
        baseline = std::min(baseline, ed.PicksMs(path));
    }
    state.counters["program_ms"] = best;
    state.counters["baseline_ms"] = baseline;
    state.counters["ratio"] = best / baseline;
    state.counters["move_max_ms"] = worst;
    state.counters["redraws_during_stroke"] = redraws;
}
BENCHMARK(Measure_Preview1M)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// A stroke of n points round the rectangle of the paint area's middle, a little past its
// start, in paint-area pixels.
std::vector<QPoint> RectangleStroke(int n) {
    const int x1 = 400, y1 = 250, x2 = 1200, y2 = 750;
    const double w = x2 - x1, h = y2 - y1, total = 2 * (w + h);
    std::vector<QPoint> out;
    for (int i = 0; i < n; ++i) {
        double s = total * 1.02 * i / (n - 1);
        if (s > total) s -= total;
        const double jx = (i * 7 % 5) - 2, jy = (i * 3 % 5) - 2;  // a pen's jitter
        QPointF p = s < w           ? QPointF(x1 + s, y1)
                    : s < w + h     ? QPointF(x2, y1 + (s - w))
                    : s < 2 * w + h ? QPointF(x2 - (s - w - h), y2)
                                    : QPointF(x1, y2 - (s - 2 * w - h));
        out.emplace_back(static_cast<int>(p.x() + jx), static_cast<int>(p.y() + jy));
    }
    return out;
}

void Measure_Recognise2000(benchmark::State& state) {
    std::vector<StrokePoint> path;
    for (const QPoint& p : RectangleStroke(2000)) path.push_back({double(p.x()), double(p.y())});
    double best = 1e300;
    for (auto _ : state) {
        const double t0 = WallMs();
        const StrokeShape s = RecogniseStroke(path);
        best = std::min(best, WallMs() - t0);
        benchmark::DoNotOptimize(s.kind);
    }
    state.counters["program_ms"] = best;
}
BENCHMARK(Measure_Recognise2000)->Unit(benchmark::kMillisecond)->Iterations(20);

void Measure_ShapePreview1M(benchmark::State& state) {
    FeedbackEditor ed(1000000, 8.0);
    const std::vector<QPoint> path = RectangleStroke(2000);
    double best = 1e300, worst = 0.0, baseline = 1e300;
    auto stroke = [&](bool shapes, double& maxMove) {
        ed.core->SetShapesOn(shapes);
        ed.core->PointerDown(path.front().x(), path.front().y(), kMouseLeft);
        const double t0 = WallMs();
        for (std::size_t i = 1; i < path.size(); ++i) {
            const double m0 = WallMs();
            ed.core->PointerMove(path[i].x(), path[i].y());
            ed.core->PaintArea();
            maxMove = std::max(maxMove, WallMs() - m0);
        }
        const double perMove = (WallMs() - t0) / static_cast<double>(path.size() - 1);
        ed.core->CancelPress();
        return perMove;
    };
    double ignored = 0.0;
    for (auto _ : state) {
        best = std::min(best, stroke(true, worst));
        baseline = std::min(baseline, stroke(false, ignored));
    }
    state.counters["program_ms"] = best;
    state.counters["baseline_ms"] = baseline;
    state.counters["move_max_ms"] = worst;
}
BENCHMARK(Measure_ShapePreview1M)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
