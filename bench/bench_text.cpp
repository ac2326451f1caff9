// Redrawing 10,000 text entities (about 100,000 characters: kanji, kana and ASCII; most
// horizontal, some turned, some vertical) into a 1600 x 1000 picture: with the font and glyph
// caches warm, as in every redraw after the first at one zoom, and from empty caches, as in
// the first redraw at a new zoom. A run through the recording canvas gives the cost of the
// layout alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <QGuiApplication>

#include "model/Drawing.h"
#include "render/DisplayAttributes.h"
#include "render/DrawContext.h"
#include "render/DrawEntities.h"
#include "render/Primitives.h"
#include "render/QtCanvas.h"
#include "render/QtCanvasText.h"
#include "render/RecordingCanvas.h"
#include "render/RedrawPicture.h"

namespace {

constexpr int kW = 1600, kH = 1000;
constexpr int kTexts = 10000;

struct Lcg {
    unsigned state = 777;
    double Next() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0;
    }
};

// Sheet 400 x 250 mm at 4 pixels per millimetre; characters of 3 to 5 mm (12 to 20 pixels).
std::vector<TextEntity> MakeTexts() {
    static const char16_t* const kWords[] = {
        u"居間 LDK 20.5畳", u"寝室 6畳",      u"A-01 ｶﾅ 通り芯", u"W=1800 H=2000",
        u"玄関ホール",      u"Room 101 居室", u"天井高 2400",    u"X1 - X2 寸法",
    };
    std::vector<TextEntity> out(kTexts);
    Lcg r;
    for (int i = 0; i < kTexts; ++i) {
        TextEntity& e = out[static_cast<size_t>(i)];
        e.att.colour = 1 + i % 8;
        e.width = e.height = 3.0 + 2.0 * r.Next();
        e.spacing = 0.0;
        e.x1 = r.Next() * 380;
        e.y1 = r.Next() * 240;
        const int kind = i % 10;
        const double a = kind < 7 ? 0.0 : r.Next() * 6.283185307179586;
        e.kind = kind == 9 ? 1 : 0;
        if (e.kind == 1) {
            e.x2 = 0.0;
            e.y2 = -1.0;
        } else {
            e.x2 = std::cos(a);
            e.y2 = std::sin(a);
        }
        e.anchor = i % 9;
        e.font = QStringLiteral("ＭＳ ゴシック");
        e.content = QString::fromUtf16(kWords[i % 8]);
    }
    return out;
}

struct Scene {
    std::unique_ptr<DisplayAttributes> attr = CreateDisplayAttributes();
    DrawContext ctx;
    Drawing jg;
    std::vector<TextEntity> texts = MakeTexts();
    Scene() {
        ctx.attr = attr.get();
        jg.EditHeader([&](DrawingHeader& header) { header.paperCoordinates = true; });
        ctx.view.SetView(0, 0, 4.0, kW, kH);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    // Draws every text onto c, whose context is the scene's.
    void DrawAll(Canvas& c) {
        for (const TextEntity& e : texts) DrawTextEntity(jg, c, false, -1, e);
    }
};

void BM_Redraw10kTextsWarm(benchmark::State& state) {
    Scene scene;
    QtCanvas canvas(kW, kH);
    canvas.SetContext(&scene.ctx);
    scene.DrawAll(canvas);  // fills the caches
    for (auto _ : state) {
        ClearCanvas(canvas, kW, kH);
        scene.DrawAll(canvas);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_Redraw10kTextsWarm)->Unit(benchmark::kMillisecond);

void BM_Redraw10kTextsColdCaches(benchmark::State& state) {
    Scene scene;
    QtCanvas canvas(kW, kH);
    canvas.SetContext(&scene.ctx);
    for (auto _ : state) {
        ClearQtCanvasTextCache();
        ClearCanvas(canvas, kW, kH);
        scene.DrawAll(canvas);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_Redraw10kTextsColdCaches)->Unit(benchmark::kMillisecond)->Iterations(3);

// Vertical texts only: 10,000 columns of kanji, kana, long-vowel marks, brackets and
// punctuation (the characters a vertical font substitutes) and a few half-width digits.
std::vector<TextEntity> MakeVerticalTexts() {
    static const char16_t* const kWords[] = {
        u"ラーメン（大）、。", u"「１」階段室", u"コーヒー、紅茶。", u"〔注〕天井高",
        u"ボールペン・メモ",   u"居間（洋室）", u"Ｘ１通り〜Ｘ５",   u"廊下「Ａ」12",
    };
    std::vector<TextEntity> out(kTexts);
    Lcg r;
    for (int i = 0; i < kTexts; ++i) {
        TextEntity& e = out[static_cast<size_t>(i)];
        e.att.colour = 1 + i % 8;
        e.width = e.height = 3.0 + 2.0 * r.Next();
        e.spacing = 0.0;
        e.x1 = r.Next() * 390;
        e.y1 = 10 + r.Next() * 240;
        e.kind = 1;
        e.x2 = 0.0;
        e.y2 = -1.0;
        e.anchor = i % 9;
        e.font = QStringLiteral("ＭＳ ゴシック");
        e.content = QString::fromUtf16(kWords[i % 8]);
    }
    return out;
}

void BM_Redraw10kVerticalTextsWarm(benchmark::State& state) {
    Scene scene;
    scene.texts = MakeVerticalTexts();
    QtCanvas canvas(kW, kH);
    canvas.SetContext(&scene.ctx);
    scene.DrawAll(canvas);  // fills the caches
    for (auto _ : state) {
        ClearCanvas(canvas, kW, kH);
        scene.DrawAll(canvas);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}
BENCHMARK(BM_Redraw10kVerticalTextsWarm)->Unit(benchmark::kMillisecond);

// Texts that share no font: a 1200 x 800 view at 4 pixels per millimetre (300 x 200 mm) with
// 10,000 texts, each of its own size (1 to 101 mm, 4 to 404 pixels), or each 25 mm large
// (100 pixels) at its own angle. Every text needs a logical font, and most of their
// characters a glyph, that no other text uses.
constexpr int kSmallW = 1200, kSmallH = 800;

std::vector<TextEntity> MakeUnsharedTexts(bool angles) {
    static const char16_t* const kWords[] = {u"居間 LDK", u"寝室 6畳", u"A-01 通り芯", u"W=1800"};
    std::vector<TextEntity> out(kTexts);
    Lcg r;
    for (int i = 0; i < kTexts; ++i) {
        TextEntity& e = out[static_cast<size_t>(i)];
        e.att.colour = 1 + i % 8;
        e.width = e.height = angles ? 25.0 : 1.0 + 0.01 * i;
        e.spacing = 0.0;
        e.x1 = r.Next() * 300;
        e.y1 = r.Next() * 200;
        const double a = angles ? r.Next() * 6.283185307179586 : 0.0;
        e.x2 = std::cos(a);
        e.y2 = std::sin(a);
        e.font = QStringLiteral("ＭＳ ゴシック");
        e.content = QString::fromUtf16(kWords[i % 4]);
    }
    return out;
}

// The first drawing of such a view, from empty caches, and a redraw with the caches filled.
void DrawUnsharedTexts(benchmark::State& state, bool angles, bool warm) {
    Scene scene;
    scene.ctx.view.SetView(0, 0, 4.0, kSmallW, kSmallH);
    scene.texts = MakeUnsharedTexts(angles);
    QtCanvas canvas(kSmallW, kSmallH);
    canvas.SetContext(&scene.ctx);
    ClearQtCanvasTextCache();
    // On a drawing thread, as the window draws.
    auto draw = [&] { RunOnDrawingThread([&] { scene.DrawAll(canvas); }); };
    if (warm) draw();
    for (auto _ : state) {
        if (!warm) ClearQtCanvasTextCache();
        ClearCanvas(canvas, kSmallW, kSmallH);
        draw();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
}

void BM_Draw10kTextsEachOfItsSize(benchmark::State& state) {
    DrawUnsharedTexts(state, false, state.range(0) != 0);
}
BENCHMARK(BM_Draw10kTextsEachOfItsSize)
    ->ArgName("warm")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_Draw10kLargeTextsAtRandomAngles(benchmark::State& state) {
    DrawUnsharedTexts(state, true, state.range(0) != 0);
}
BENCHMARK(BM_Draw10kLargeTextsAtRandomAngles)
    ->ArgName("warm")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Layout only: the same texts into a canvas that keeps nothing.
class NullCanvas : public RecordingCanvas {
  public:
    using RecordingCanvas::RecordingCanvas;
    void TextOut(int, int, const QString&) override { ++chars; }
    long long chars = 0;
};

void BM_Layout10kTexts(benchmark::State& state) {
    Scene scene;
    NullCanvas canvas(kW, kH);
    canvas.SetContext(&scene.ctx);
    for (auto _ : state) {
        scene.DrawAll(canvas);
        benchmark::DoNotOptimize(canvas.chars);
    }
    state.SetItemsProcessed(state.iterations() * kTexts);
    state.counters["chars/redraw"] =
        static_cast<double>(canvas.chars) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Layout10kTexts)->Unit(benchmark::kMillisecond);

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
