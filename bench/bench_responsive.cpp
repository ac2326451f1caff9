// Measures of how the window answers while its picture is drawn in the background: an editor
// core driven on the main thread with a running Qt event loop, as the window drives it (a
// picture drawn in the background reaches the core through a queued call, the marks of a new
// entity end by a timer), with a paint area of 1600 x 1000 and the generated drawings of
// mixed kinds fitted into it. Times are on the wall clock, the best of the iterations:
//   WheelNotch100k, WheelNotch1M: one wheel notch into the middle of the fitted drawing. The
//     program's time is the notch's handling, which returns with the last picture moved to
//     the new view on screen; stall_ms is the longest the main thread went without answering
//     from then until the exact picture is on screen (the longest gap between the ticks of a
//     1 ms timer, the taking up of the picture included), and settle_ms the time from the
//     notch to the exact picture; stall_run1 .. stall_runN are each iteration's longest gap
//     and stalls_over_16ms counts the iterations whose gap was longer than a frame of 60 Hz;
//     adopt_max_ms is the longest taking up of the picture, a part of the stall.
//     Baseline: one full redraw of the new view, waited for.
//   TenNotches100k: ten notches 30 ms apart, in and out in turn about points moving across
//     the paint area. The program's time runs from the last notch until its exact picture is
//     on screen; stopped counts the redraws the newer notches stopped, and notch_max_ms is
//     the longest handling of a notch (stopping the running redraw included). Baseline: one
//     full redraw of the final view, waited for.
//   Stroke1M: a pen stroke in the line mode on the 1M drawing, then at once the next press.
//     The program's time runs from the start of the release until the next press, posted
//     when the release returned, has been handled; release_ms is the release alone, and
//     redraw_during_stroke counts the redraws the press and the moves started (the worst
//     iteration); drawn_onto and redraw_after_release tell whether the release drew the line
//     onto the picture or started a redraw (the drawing has circles and texts, which the
//     full redraw draws after lines). Baseline: one full redraw, waited for.
//   StrokeOpenCorner1M: a pen stroke in the line mode in the corner of the 1M drawing where only
//     lines and solids lie (every kind elsewhere; vantle-gen-drawing --open-corner). The
//     program's time is the processor time of both cores from the start of the release until
//     its work has ended: the line drawn onto the picture (or a redraw started for it ended
//     and shown) and the marks' time passed; cover_ms is the test for entities of later kinds
//     over the line (Drawing::NewestCovered) alone, in processor time, and drawn_onto and
//     redraw_after_release tell what the release did. Baseline: the processor time of one
//     full redraw, waited for.
// Painting the paint area on the screen is not part of these times: the host only counts
// the core's requests for it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QObject>
#include <QTemporaryDir>
#include <QTimer>

#include "bench/BenchMeasure.h"
#include "editor/EditorCore.h"
#include "editor/EditorHost.h"
#include "platform/KeyState.h"
#include "render/DrawEntities.h"
#include "render/QtCanvas.h"

namespace {

// Long enough for a full redraw of the 1M drawing on a slow machine; a measure whose picture
// never comes fails instead of hanging.
constexpr int kEventTimeoutMs = 120000;

// Runs the main thread's event loop until done() holds or timeoutMs have passed; false on
// the timeout. done() is asked every millisecond, so the loop ends about then after the event
// that made it true (the measures take their times in the events themselves).
bool RunEventsUntil(const std::function<bool()>& done, int timeoutMs = kEventTimeoutMs) {
    if (done()) return true;
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(1);
    deadline.start(timeoutMs);
    loop.exec();
    return done();
}

// The window around the core, as far as the measures need it: a picture drawn in the
// background is handed to the core on the main thread by a queued call, as the window hands
// it, and the marks of a new entity end by a timer. The side panel answers from fields.
class BenchHost : public EditorHost {
  public:
    EditorCore* core = nullptr;
    int repaints = 0;
    // Pictures drawn in the background that the core took up, the wall-clock time of the last
    // one and how long taking it up took; afterAdopt, when set, runs right after each.
    int adoptions = 0;
    double adoptedAt = 0.0, adoptMs = 0.0;
    std::function<void()> afterAdopt;
    // The times the marks of a new entity ended by their timer.
    int marksEnded = 0;

    BenchHost() {
        markTimer_.setSingleShot(true);
        QObject::connect(&markTimer_, &QTimer::timeout, &receiver_, [this] {
            if (core) core->MarkTimeElapsed();
            ++marksEnded;
        });
    }

    void StopMarkTimer() { markTimer_.stop(); }

    void RepaintNow() override { ++repaints; }
    void SetMessageLine(const QString&) override {}
    void SetCounterLine(const QString&) override {}
    void ShowMessageBox(const QString&) override {}
    void Beep() override {}
    void StartMarkTimer(double seconds) override {
        markTimer_.start(static_cast<int>(seconds * 1000.0 + 0.5));
    }
    void PictureReady() override {
        // On a drawing thread: the core is told on the main thread.
        QMetaObject::invokeMethod(
            &receiver_, [this] { PictureDrawn(); }, Qt::QueuedConnection);
    }
    void CloseWindow() override {}
    WindowRect WindowGeometry() const override { return {}; }
    void PlaceWindow(const std::optional<WindowRect>&) override {}
    void FillColorList(const QStringList&) override {}
    void FillLtypeList(const QStringList&) override {}
    void SelectColor(int index) override { color_ = index; }
    void SelectLtype(int index) override { ltype_ = index; }
    void SetGridChecked(bool checked) override { grid_ = checked; }
    void SetStepText(const QString& text) override { step_ = text; }
    void SetUnitLabel(const QString&) override {}
    void SetModeIndex(int) override {}
    int SelectedColor() const override { return color_; }
    int SelectedLtype() const override { return ltype_; }
    bool GridChecked() const override { return grid_; }
    QString StepText() const override { return step_; }

  private:
    // A notice of a stopped redraw finds a newer one running, or none when it comes late:
    // only a call that ends the running redraw counts as taking up its picture.
    void PictureDrawn() {
        if (!core) return;
        const bool running = core->RedrawRunning();
        const double t0 = WallMs();
        core->PictureDrawn();
        if (!running || core->RedrawRunning()) return;
        ++adoptions;
        adoptedAt = WallMs();
        adoptMs = adoptedAt - t0;
        if (afterAdopt) afterAdopt();
    }

    QObject receiver_;  // lives on the main thread: queued calls run there
    QTimer markTimer_;
    int color_ = 0, ltype_ = 0;
    bool grid_ = false;
    QString step_;
};

// A timer ticking every millisecond on the main thread. From Start to Stop it keeps the
// longest time between two ticks (Start and Stop count as ticks): the longest the window
// could not have answered an input.
class Heartbeat {
  public:
    Heartbeat() {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Beat(); });
        timer_.start(1);
    }
    void Start() {
        counting_ = true;
        longest_ = 0.0;
        last_ = WallMs();
    }
    void Stop() {
        Beat();
        counting_ = false;
    }
    double Longest() const { return longest_; }

  private:
    void Beat() {
        if (!counting_) return;
        const double now = WallMs();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }

    QTimer timer_;
    bool counting_ = false;
    double last_ = 0.0, longest_ = 0.0;
};

// An editor core started as the window starts it (created, sized, shown, first paint) on the
// generated drawing of n entities, copied as JWC_TEMP.TXT into a scratch folder, with
// background redraws on. Esc reads as released while it lives.
struct BenchEditor {
    QTemporaryDir dir;
    BenchHost host;
    std::unique_ptr<EditorCore> core;

    explicit BenchEditor(long n, DrawingGenContent content = DrawingGenContent::Mixed) {
        EnsureBenchApp();
        platform::SetEscOverride(0);
        std::filesystem::copy_file(BenchDrawingPath(n, false, content),
                                   dir.filePath(QStringLiteral("JWC_TEMP.TXT")).toStdString());
        core = std::make_unique<EditorCore>(host);
        host.core = core.get();
        core->Created();
        core->SetExecutablePath(dir.filePath(QStringLiteral("vantle")));
        core->PaintAreaResized(kRedrawWidth, kRedrawHeight);
        core->Shown();
        core->Paint();  // the first picture, waited for: background redraws are off
        core->SetBackgroundRedraw(true);
    }
    ~BenchEditor() {
        core->Closed();
        host.core = nullptr;
        platform::SetEscOverride(-1);
    }
    BenchEditor(const BenchEditor&) = delete;
    BenchEditor& operator=(const BenchEditor&) = delete;

    // Runs f with the redraws waited for, and lets the notices of older background redraws
    // pass, so that what follows starts from an exact picture on screen and a quiet loop.
    template <class F>
    void Waited(F&& f) {
        core->SetBackgroundRedraw(false);
        f();
        core->SetBackgroundRedraw(true);
        QCoreApplication::processEvents();
    }

    // The whole drawing fitted into the paint area, its picture exact and on screen.
    void Fit() {
        Waited([&] { core->ZoomAll(); });
    }

    // One full redraw of the current view, waited for and shown: the baselines. In
    // milliseconds.
    double RedrawWaitedMs() {
        double ms = 0.0;
        Waited([&] {
            const double t0 = WallMs();
            core->Redraw();
            ms = WallMs() - t0;
        });
        return ms;
    }
    // The same in processor time of the whole process (every drawing thread).
    double RedrawWaitedCpuMs() {
        double ms = 0.0;
        Waited([&] {
            const double t0 = ProcessCpuMs();
            core->Redraw();
            ms = ProcessCpuMs() - t0;
        });
        return ms;
    }
};

// The smallest value of each counter over the iterations (the run least disturbed by the
// machine's other work), or the largest for the counts that should stay at their least.
class BestOf {
  public:
    void Least(const std::string& name, double value) { Keep(name, value, false); }
    void Most(const std::string& name, double value) { Keep(name, value, true); }
    // Sets the counters, with ratio = program_ms / baseline_ms.
    void Report(benchmark::State& state) const {
        for (const auto& [name, value] : values_) state.counters[name] = value;
        const auto program = values_.find("program_ms"), baseline = values_.find("baseline_ms");
        if (program != values_.end() && baseline != values_.end() && baseline->second > 0.0)
            state.counters["ratio"] = program->second / baseline->second;
    }

  private:
    void Keep(const std::string& name, double value, bool most) {
        const auto [it, added] = values_.try_emplace(name, value);
        if (!added) it->second = most ? std::max(it->second, value) : std::min(it->second, value);
    }
    std::map<std::string, double> values_;
};

void MeasureWheelNotch(benchmark::State& state, long entities) {
    BenchEditor ed(entities);
    EditorCore& core = *ed.core;
    BestOf best;
    int run = 0, over = 0;
    for (auto _ : state) {
        ed.Fit();
        const QImage before = core.PaintArea().copy();
        const int repaints = ed.host.repaints;
        const int adoptions = ed.host.adoptions;
        Heartbeat beat;
        ed.host.afterAdopt = [&] { beat.Stop(); };

        const double t0 = WallMs();
        core.WheelDown(kRedrawWidth / 2, kRedrawHeight / 2);
        const double t1 = WallMs();
        beat.Start();
        if (ed.host.repaints == repaints || core.PaintArea() == before) {
            state.SkipWithError("the notch left the screen as it was");
            break;
        }
        if (!RunEventsUntil([&] { return ed.host.adoptions > adoptions; })) {
            state.SkipWithError("the exact picture never came");
            break;
        }
        ed.host.afterAdopt = nullptr;
        best.Least("program_ms", t1 - t0);
        best.Least("stall_ms", beat.Longest());
        state.counters["stall_run" + std::to_string(++run)] = beat.Longest();
        over += beat.Longest() > 16.0;
        best.Most("adopt_max_ms", ed.host.adoptMs);
        best.Least("settle_ms", ed.host.adoptedAt - t0);
        best.Least("baseline_ms", ed.RedrawWaitedMs());
    }
    ed.host.afterAdopt = nullptr;
    best.Report(state);
    state.counters["stalls_over_16ms"] = over;
}

void Measure_WheelNotch100k(benchmark::State& state) {
    MeasureWheelNotch(state, 100000);
}
BENCHMARK(Measure_WheelNotch100k)->Unit(benchmark::kMillisecond)->Iterations(5);

void Measure_WheelNotch1M(benchmark::State& state) {
    MeasureWheelNotch(state, 1000000);
}
BENCHMARK(Measure_WheelNotch1M)->Unit(benchmark::kMillisecond)->Iterations(10);

void Measure_TenNotches100k(benchmark::State& state) {
    constexpr int kNotches = 10;
    BenchEditor ed(100000);
    EditorCore& core = *ed.core;
    BestOf best;
    for (auto _ : state) {
        ed.Fit();
        const int stopped = core.Counts().stopped;
        int notches = 0;
        int adoptionsAtLast = 0;
        double lastNotch = 0.0, longestNotch = 0.0;
        // In and out in turn, so that the final view shows as much of the drawing as the
        // fitted one, moved: its redraw costs about a full one.
        QTimer wheel;
        wheel.setTimerType(Qt::PreciseTimer);
        QObject::connect(&wheel, &QTimer::timeout, [&] {
            const int x = 400 + 80 * notches, y = 350 + 30 * notches;
            adoptionsAtLast = ed.host.adoptions;
            const double t = WallMs();
            if (notches % 2 == 0) {
                core.WheelDown(x, y);
            } else {
                core.WheelUp(x, y);
            }
            longestNotch = std::max(longestNotch, WallMs() - t);
            lastNotch = t;
            if (++notches == kNotches) wheel.stop();
        });
        wheel.start(30);
        if (!RunEventsUntil(
                [&] { return notches == kNotches && ed.host.adoptions > adoptionsAtLast; })) {
            state.SkipWithError("the exact picture never came");
            break;
        }
        best.Least("program_ms", ed.host.adoptedAt - lastNotch);
        best.Least("notch_max_ms", longestNotch);
        best.Most("stopped", core.Counts().stopped - stopped);
        best.Least("baseline_ms", ed.RedrawWaitedMs());
    }
    best.Report(state);
}
BENCHMARK(Measure_TenNotches100k)->Unit(benchmark::kMillisecond)->Iterations(5);

void Measure_Stroke1M(benchmark::State& state) {
    BenchEditor ed(1000000);
    EditorCore& core = *ed.core;
    core.SetMode(kModeLine);
    ed.Fit();
    BestOf best;
    for (auto _ : state) {
        const EditorCore::RedrawCounts atPress = core.Counts();
        core.PointerDown(500, 400, kMouseLeft);
        for (int i = 1; i <= 8; ++i) core.PointerMove(500 + 50 * i, 400 + 25 * i);
        const EditorCore::RedrawCounts atRelease = core.Counts();

        bool pressed = false;
        double handled = 0.0;
        const double t0 = WallMs();
        core.PointerUp(900, 600);
        const double released = WallMs();
        QObject press;  // ends the posted press with the iteration, should it never run
        QTimer::singleShot(0, &press, [&] {
            core.PointerDown(700, 300, kMouseLeft);
            handled = WallMs();
            pressed = true;
        });
        if (!RunEventsUntil([&] { return pressed; })) {
            state.SkipWithError("the next press was never handled");
            break;
        }
        best.Least("program_ms", handled - t0);
        best.Least("release_ms", released - t0);
        best.Most("redraw_during_stroke", atRelease.started - atPress.started);
        best.Most("drawn_onto", core.Counts().drawnOnto - atRelease.drawnOnto);
        best.Most("redraw_after_release", core.Counts().started - atRelease.started);

        // The second press ends without an entity, the redraw the stroke started ends, and
        // the new line is taken back: the next iteration draws on the same drawing.
        core.CancelPress();
        ed.host.StopMarkTimer();
        core.MarkTimeElapsed();
        ed.Waited([&] {
            core.FinishRedraw();
            core.RemoveLastEntity();
        });
        best.Least("baseline_ms", ed.RedrawWaitedMs());
    }
    best.Report(state);
}
BENCHMARK(Measure_Stroke1M)->Unit(benchmark::kMillisecond)->Iterations(3);

void Measure_StrokeOpenCorner1M(benchmark::State& state) {
    BenchEditor ed(1000000, DrawingGenContent::OpenCorner);
    EditorCore& core = *ed.core;
    core.SetMode(kModeLine);
    ed.Fit();
    // From (40, 30) to (250, 140) on the sheet, in the corner where only lines and solids lie.
    const ViewWindow& v = core.View();
    const int x1 = v.WorldToDevX(40), y1 = v.WorldToDevY(30);
    const int x2 = v.WorldToDevX(250), y2 = v.WorldToDevY(140);
    BestOf best;
    for (auto _ : state) {
        const int marksEnded = ed.host.marksEnded;
        core.PointerDown(x1, y1, kMouseLeft);
        for (int i = 1; i <= 8; ++i)
            core.PointerMove(x1 + (x2 - x1) * i / 8, y1 + (y2 - y1) * i / 8);
        const EditorCore::RedrawCounts atRelease = core.Counts();

        const double t0 = ProcessCpuMs();
        core.PointerUp(x2, y2);
        if (!RunEventsUntil(
                [&] { return ed.host.marksEnded > marksEnded && !core.RedrawRunning(); })) {
            state.SkipWithError("the release's work never ended");
            break;
        }
        best.Least("program_ms", ProcessCpuMs() - t0);
        best.Most("drawn_onto", core.Counts().drawnOnto - atRelease.drawnOnto);
        best.Most("redraw_after_release", core.Counts().started - atRelease.started);

        // The test alone, on the picture with the line.
        QImage picture = *core.Picture();
        QtCanvas canvas(&picture);
        DrawContext at = core.Context();
        canvas.SetContext(&at);
        for (int i = 0; i < 5; ++i) {
            const double c0 = ProcessCpuMs();
            const bool covered = NewestCovered(*core.Model(), canvas);
            best.Least("cover_ms", ProcessCpuMs() - c0);
            best.Most("covered", covered);
        }

        // The new line is taken back: the next iteration draws on the same drawing.
        ed.Waited([&] { core.RemoveLastEntity(); });
        best.Least("baseline_ms", ed.RedrawWaitedCpuMs());
    }
    best.Report(state);
}
BENCHMARK(Measure_StrokeOpenCorner1M)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
