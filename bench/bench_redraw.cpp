// Redraw measures on generated drawings, each against a baseline done in the same run:
//   Redraw100k: a full redraw of 100,000 entities into 1600 x 1000, fitted as the window's
//     fit-all fits it, against drawing the same device segments (every chord of every curve,
//     every polygon edge) with raw QPainter::drawLine calls, one pen per colour run;
//   Redraw100kReplay: the same full redraw against a replay of every operation it issues
//     (recorded once) with plain QPainter calls: drawLine for every line and polyline edge,
//     drawPoint for set pixels, drawRect, drawEllipse and drawPolygon with the recorded brush,
//     and drawText with a font made beforehand for every text, turned by its escapement;
//   Redraw100kRatio2: the same full redraw on a screen of two device pixels to a logical one
//     (3200 x 2000 device pixels showing the same part of the drawing: four times the
//     pixels), against ratio 1;
//   ZoomedRedraw1M: the 1M drawing with a view of one hundredth of its extents' area, against
//     the full redraw of the same drawing (the ratio should be small);
//   Redraw100kTwoCores: the same full redraw in two bands on two threads, against one thread,
//     in wall-clock time;
//   Stroke100k: the end of a pen stroke (two picks, AppendLine, full redraw) against the redraw
//     alone;
//   Texts10k: 10,000 texts of ten characters (kanji, kana and Latin; a third of them turned)
//     drawn by the text renderer, against the same strings drawn by QPainter::drawText, each
//     with a font of its own made once beforehand and turned by the painter;
//   SmallCircles1M: a full redraw of 1,000,000 circles of radius 0.5 to 3 mm over a site of
//     100 x 70 m, most of them a pixel or less at the fitted view, against a full redraw of
//     1,000,000 short lines over the same site (the ratio should stay near 1);
//   Pick1M: PickPoint at 200 random points of the 1M drawing through the pick grid, against
//     the same picks looking at every entity in turn (the same answers).
// The program's pictures are drawn on a thread of the drawing pool, as the window's redraw
// draws them. The raw segments are drawn on the calling thread: drawn on a pool thread, they
// left that thread drawing everything after them about twice as slowly, for reasons in Qt or
// the machine that these measures do not show.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include "bench/BenchMeasure.h"
#include "model/Drawing.h"
#include "render/DisplayAttributes.h"
#include "render/DrawEntities.h"
#include "render/PickPoint.h"
#include "render/QtCanvas.h"
#include "render/RecordingCanvas.h"
#include "render/RedrawPicture.h"
#include "render/ViewFit.h"

namespace {

// The device segments of a redraw with their pen colours, recorded once.
struct Segments {
    std::vector<QLine> lines;
    std::vector<int> colors;  // 0x00BBGGRR of each line
    Segments(Drawing& jg, const DrawContext& ctx) {
        RecordingCanvas rec(kRedrawWidth, kRedrawHeight);
        rec.SetContext(&ctx);
        DrawFullPicture(rec, jg, kRedrawWidth, kRedrawHeight);
        DevPoint pos;
        auto add = [&](DevPoint a, DevPoint b, int color) {
            lines.emplace_back(a.x, a.y, b.x, b.y);
            colors.push_back(color);
        };
        for (const RecordingCanvas::Call& c : rec.calls) {
            using Op = RecordingCanvas::Op;
            if (c.op == Op::MoveTo) {
                pos = c.pts[0];
            } else if (c.op == Op::LineTo) {
                add(c.pts[0], c.pts[1], c.pen.color);
            } else if (c.op == Op::Polyline || c.op == Op::Polygon) {
                for (size_t i = 1; i < c.pts.size(); ++i) add(c.pts[i - 1], c.pts[i], c.pen.color);
                if (c.op == Op::Polygon && c.pts.size() > 2)
                    add(c.pts.back(), c.pts.front(), c.pen.color);
            }
        }
    }
};

void DrawSegments(QImage& img, const Segments& s) {
    img.fill(Qt::white);
    QPainter p(&img);
    int color = -1;
    for (size_t i = 0; i < s.lines.size(); ++i) {
        if (s.colors[i] != color) {
            color = s.colors[i];
            p.setPen(QPen(QColor::fromRgb(QtCanvas::ToRgb32(color)), 0));
        }
        p.drawLine(s.lines[i]);
    }
}

void Measure_Redraw100k(benchmark::State& state) {
    RedrawScene scene(100000);
    const Segments segs(scene.jg, scene.ctx);
    QtCanvas canvas(kRedrawWidth, kRedrawHeight);
    QImage raw(kRedrawWidth, kRedrawHeight, QImage::Format_RGB32);
    MeasurePair(
        state, [&] { scene.Draw(canvas); }, [&] { DrawSegments(raw, segs); });
    state.counters["segments"] = static_cast<double>(segs.lines.size());
}
BENCHMARK(Measure_Redraw100k)->Unit(benchmark::kMillisecond)->Iterations(5);

// Every operation of a redraw as plain QPainter calls, recorded once; pens, brushes and fonts
// are made beforehand, so that the replay does only the drawing.
class Replay {
  public:
    explicit Replay(Drawing& jg) {
        RecordingCanvas rec(kRedrawWidth, kRedrawHeight);
        DrawFullPicture(rec, jg, kRedrawWidth, kRedrawHeight);
        using Op = RecordingCanvas::Op;
        for (const RecordingCanvas::Call& c : rec.calls) {
            Item it;
            it.op = c.op;
            it.pen = PenOf(c.pen);
            it.brush = BrushOf(c.brush);
            switch (c.op) {
                case Op::LineTo:
                    it.first = static_cast<int>(lines_.size());
                    lines_.emplace_back(c.pts[0].x, c.pts[0].y, c.pts[1].x, c.pts[1].y);
                    break;
                case Op::Polyline:
                    it.first = static_cast<int>(lines_.size());
                    for (size_t i = 1; i < c.pts.size(); ++i)
                        lines_.emplace_back(c.pts[i - 1].x, c.pts[i - 1].y, c.pts[i].x, c.pts[i].y);
                    it.count = static_cast<int>(lines_.size()) - it.first;
                    break;
                case Op::SetPixel:
                    it.pen = PenOf(CanvasPen{c.color, 0, PenStyle::Solid, PenMode::Copy});
                    it.rect = QRect(c.pts[0].x, c.pts[0].y, 1, 1);
                    break;
                case Op::Rectangle:
                case Op::Ellipse: {
                    const int l = std::min(c.pts[0].x, c.pts[1].x);
                    const int r = std::max(c.pts[0].x, c.pts[1].x);
                    const int t = std::min(c.pts[0].y, c.pts[1].y);
                    const int b = std::max(c.pts[0].y, c.pts[1].y);
                    it.rect = QRect(l, t, r - l - 1, b - t - 1);
                    break;
                }
                case Op::Polygon:
                    it.first = static_cast<int>(polygons_.size());
                    polygons_.emplace_back();
                    for (const DevPoint& d : c.pts) polygons_.back() << QPoint(d.x, d.y);
                    break;
                case Op::TextOut:
                    if (c.text.isEmpty()) continue;
                    // drawText draws in the pen's colour: the font colour.
                    it.pen = PenOf(CanvasPen{c.font.color, 0, PenStyle::Solid, PenMode::Copy});
                    it.first = static_cast<int>(texts_.size());
                    texts_.push_back(TextOf(c));
                    break;
                default:
                    continue;  // moves, and pictures (none in this drawing)
            }
            items_.push_back(it);
        }
    }

    size_t Operations() const { return items_.size(); }

    void Draw(QImage& img) const {
        img.fill(Qt::white);
        QPainter p(&img);
        int pen = -1, brush = -1;
        auto usePen = [&](int i) {
            if (i != pen) p.setPen(pens_[static_cast<size_t>(pen = i)]);
        };
        auto useBrush = [&](int i) {
            if (i != brush) p.setBrush(brushes_[static_cast<size_t>(brush = i)]);
        };
        using Op = RecordingCanvas::Op;
        for (const Item& it : items_) {
            switch (it.op) {
                case Op::LineTo:
                    usePen(it.pen);
                    p.drawLine(lines_[static_cast<size_t>(it.first)]);
                    break;
                case Op::Polyline:
                    usePen(it.pen);
                    p.drawLines(&lines_[static_cast<size_t>(it.first)], it.count);
                    break;
                case Op::SetPixel:
                    usePen(it.pen);
                    p.drawPoint(it.rect.topLeft());
                    break;
                case Op::Rectangle:
                    usePen(it.pen);
                    useBrush(it.brush);
                    p.drawRect(it.rect);
                    break;
                case Op::Ellipse:
                    usePen(it.pen);
                    useBrush(it.brush);
                    p.drawEllipse(it.rect);
                    break;
                case Op::Polygon:
                    usePen(it.pen);
                    useBrush(it.brush);
                    p.drawPolygon(polygons_[static_cast<size_t>(it.first)]);
                    break;
                case Op::TextOut: {
                    const Text& t = texts_[static_cast<size_t>(it.first)];
                    usePen(it.pen);
                    p.setFont(fonts_[static_cast<size_t>(t.font)]);
                    if (t.degrees != 0.0) {
                        p.save();
                        p.translate(t.at);
                        p.rotate(t.degrees);
                        p.drawText(QPoint(0, t.ascent), t.text);
                        p.restore();
                    } else {
                        p.drawText(QPoint(t.at.x(), t.at.y() + t.ascent), t.text);
                    }
                    break;
                }
                default:
                    break;
            }
        }
    }

  private:
    struct Item {
        RecordingCanvas::Op op;
        int pen = 0, brush = 0;
        int first = 0, count = 0;
        QRect rect;
    };
    struct Text {
        QPoint at;
        double degrees;
        int ascent;
        int font;
        QString text;
    };

    // Solid pens of the recorded colour and width (Qt's dashed pens take a slower path than
    // the solid ones the baseline is meant to stand for).
    int PenOf(const CanvasPen& cp) {
        const QColor color = cp.style == PenStyle::Clear
                                 ? QColor(Qt::transparent)
                                 : QColor::fromRgb(QtCanvas::ToRgb32(cp.color));
        for (size_t i = 0; i < pens_.size(); ++i)
            if (pens_[i].color() == color && pens_[i].width() == std::max(cp.width, 0))
                return static_cast<int>(i);
        pens_.emplace_back(cp.style == PenStyle::Clear ? QPen(Qt::NoPen)
                                                       : QPen(color, std::max(cp.width, 0)));
        return static_cast<int>(pens_.size()) - 1;
    }

    int BrushOf(const CanvasBrush& cb) {
        static const Qt::BrushStyle kStyles[] = {
            Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
            Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        const QBrush b(QColor::fromRgb(QtCanvas::ToRgb32(cb.color)),
                       kStyles[static_cast<int>(cb.style)]);
        for (size_t i = 0; i < brushes_.size(); ++i)
            if (brushes_[i] == b) return static_cast<int>(i);
        brushes_.push_back(b);
        return static_cast<int>(brushes_.size()) - 1;
    }

    Text TextOf(const RecordingCanvas::Call& c) {
        const LogFont lf = c.font.hasHandle ? c.font.handle : LogFont{};
        QString family = c.font.hasHandle ? lf.faceName : c.font.name;
        if (family.startsWith(u'@')) family.remove(0, 1);
        if (!QFontDatabase::hasFamily(family)) family = QStringLiteral("IPAGothic");
        const int height = c.font.hasHandle ? lf.height : c.font.height;
        const int px = std::clamp(std::abs(height), 1, 2000);
        int id = -1;
        for (size_t i = 0; i < fonts_.size(); ++i)
            if (fonts_[i].family() == family && fonts_[i].pixelSize() == px)
                id = static_cast<int>(i);
        if (id < 0) {
            fonts_.emplace_back(family);
            fonts_.back().setPixelSize(px);
            id = static_cast<int>(fonts_.size()) - 1;
        }
        Text t;
        t.at = QPoint(c.pts[0].x, c.pts[0].y);
        t.degrees = -lf.escapement / 10.0;
        t.ascent = QFontMetrics(fonts_[static_cast<size_t>(id)]).ascent();
        t.font = id;
        t.text = c.text;
        return t;
    }

    std::vector<Item> items_;
    std::vector<QLine> lines_;
    std::vector<QPolygon> polygons_;
    std::vector<Text> texts_;
    std::vector<QPen> pens_;
    std::vector<QBrush> brushes_;
    std::vector<QFont> fonts_;
};

void Measure_Redraw100kReplay(benchmark::State& state) {
    RedrawScene scene(100000);
    const Replay replay(scene.jg);
    QtCanvas canvas(kRedrawWidth, kRedrawHeight);
    QImage raw(kRedrawWidth, kRedrawHeight, QImage::Format_RGB32);
    MeasurePair(
        state, [&] { scene.Draw(canvas); }, [&] { replay.Draw(raw); });
    state.counters["operations"] = static_cast<double>(replay.Operations());
}
BENCHMARK(Measure_Redraw100kReplay)->Unit(benchmark::kMillisecond)->Iterations(5);

void Measure_Redraw100kRatio2(benchmark::State& state) {
    RedrawScene scene(100000);
    QtCanvas atOne(kRedrawWidth, kRedrawHeight);
    QtCanvas atTwo(2 * kRedrawWidth, 2 * kRedrawHeight);
    atTwo.SetPixelRatio(2.0);
    auto draw = [&](QtCanvas& canvas) {
        DrawContext ctx = scene.ctx;
        ctx.view.ViewPixelRatio = canvas.PixelRatio();
        FitViewToExtents(ctx.view, scene.jg.Extents(), canvas.Width(), canvas.Height());
        canvas.SetContext(&ctx);
        RunOnDrawingThread(
            [&] { DrawFullPicture(canvas, scene.jg, canvas.Width(), canvas.Height()); });
    };
    MeasurePair(
        state, [&] { draw(atTwo); }, [&] { draw(atOne); });
}
BENCHMARK(Measure_Redraw100kRatio2)->Unit(benchmark::kMillisecond)->Iterations(5);

// Two bands on two threads against one thread, in wall-clock time: the measure of what the
// second core gives.
void Measure_Redraw100kTwoCores(benchmark::State& state) {
    RedrawScene scene(100000);
    QtCanvas canvas(kRedrawWidth, kRedrawHeight);
    canvas.SetContext(&scene.ctx);
    MeasurePair(
        state, [&] { DrawFullPictureBands(canvas, scene.jg, kRedrawWidth, kRedrawHeight, {}, 2); },
        [&] { DrawFullPictureBands(canvas, scene.jg, kRedrawWidth, kRedrawHeight, {}, 1); },
        WallMs);
}
BENCHMARK(Measure_Redraw100kTwoCores)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same in processor time: what the two bands cost together against one thread, the work
// that splitting adds (on a machine whose cores are busy with other work the wall-clock
// measure above cannot show the gain).
void Measure_Redraw100kTwoCoresCpu(benchmark::State& state) {
    RedrawScene scene(100000);
    QtCanvas canvas(kRedrawWidth, kRedrawHeight);
    canvas.SetContext(&scene.ctx);
    MeasurePair(
        state, [&] { DrawFullPictureBands(canvas, scene.jg, kRedrawWidth, kRedrawHeight, {}, 2); },
        [&] { DrawFullPictureBands(canvas, scene.jg, kRedrawWidth, kRedrawHeight, {}, 1); });
}
BENCHMARK(Measure_Redraw100kTwoCoresCpu)->Unit(benchmark::kMillisecond)->Iterations(5);

// The fitted view zoomed in ten times about its middle: a hundredth of the area.
void ZoomTenTimes(ViewWindow& v) {
    const double cx = (v.ViewMinX + v.ViewMaxX) / 2, cy = (v.ViewMinY + v.ViewMaxY) / 2;
    const double scale = v.ViewScale * 10;
    SetRedrawView(v, cx - kRedrawWidth / scale / 2, cy - kRedrawHeight / scale / 2, scale);
}

void Measure_ZoomedRedraw1M(benchmark::State& state) {
    RedrawScene scene(1000000);
    QtCanvas canvas(kRedrawWidth, kRedrawHeight);
    ViewWindow& v = scene.View();
    const double fullMinX = v.ViewMinX, fullMinY = v.ViewMinY, fullScale = v.ViewScale;
    ZoomTenTimes(v);
    const double zoomMinX = v.ViewMinX, zoomMinY = v.ViewMinY, zoomScale = v.ViewScale;
    MeasurePair(
        state,
        [&] {
            SetRedrawView(v, zoomMinX, zoomMinY, zoomScale);
            scene.Draw(canvas);
        },
        [&] {
            SetRedrawView(v, fullMinX, fullMinY, fullScale);
            scene.Draw(canvas);
        });
}
BENCHMARK(Measure_ZoomedRedraw1M)->Unit(benchmark::kMillisecond)->Iterations(3);

// The zoomed redraw alone, for profiling.
void BM_ZoomedRedraw1M(benchmark::State& state) {
    RedrawScene scene(1000000);
    QtCanvas canvas(kRedrawWidth, kRedrawHeight);
    ZoomTenTimes(scene.View());
    for (auto _ : state) scene.Draw(canvas);
}
BENCHMARK(BM_ZoomedRedraw1M)->Unit(benchmark::kMillisecond);

// A million small circles against a million short lines over the same site, each drawing at
// its fitted view: most circles shrink to a pixel or two there, and should cost about what a
// line costs.
void Measure_SmallCircles1M(benchmark::State& state) {
    RedrawScene lines(1000000, DrawingGenContent::ShortLines);
    RedrawScene circles(1000000, DrawingGenContent::SmallCircles);
    QtCanvas canvas(kRedrawWidth, kRedrawHeight);
    MeasurePair(
        state, [&] { circles.Draw(canvas); }, [&] { lines.Draw(canvas); });
}
BENCHMARK(Measure_SmallCircles1M)->Unit(benchmark::kMillisecond)->Iterations(3);

// The small circles alone, for profiling.
void BM_SmallCircles1M(benchmark::State& state) {
    RedrawScene scene(1000000, DrawingGenContent::SmallCircles);
    QtCanvas canvas(kRedrawWidth, kRedrawHeight);
    for (auto _ : state) scene.Draw(canvas);
}
BENCHMARK(BM_SmallCircles1M)->Unit(benchmark::kMillisecond);

// The fitted redraw of the 100k drawing, for profiling.
void BM_Redraw100k(benchmark::State& state) {
    RedrawScene scene(100000);
    QtCanvas canvas(kRedrawWidth, kRedrawHeight);
    for (auto _ : state) scene.Draw(canvas);
}
BENCHMARK(BM_Redraw100k)->Unit(benchmark::kMillisecond);

// The fitted redraw of the 1M drawing of every kind, for profiling.
void BM_Redraw1M(benchmark::State& state) {
    RedrawScene scene(1000000);
    QtCanvas canvas(kRedrawWidth, kRedrawHeight);
    for (auto _ : state) scene.Draw(canvas);
}
BENCHMARK(BM_Redraw1M)->Unit(benchmark::kMillisecond);

void Measure_Stroke100k(benchmark::State& state) {
    RedrawScene scene(100000);
    QtCanvas canvas(kRedrawWidth, kRedrawHeight);
    const ViewWindow& v = scene.View();
    const DisplayAttributes* layers = scene.attr.get();
    const double sra = 5.0 / v.ViewScale;
    const int baseN = scene.jg.Entities().order.Count();
    PickIndexCache grid;
    const double x1 = (v.ViewMinX * 2 + v.ViewMaxX) / 3, y1 = (v.ViewMinY * 2 + v.ViewMaxY) / 3;
    const double x2 = (v.ViewMinX + v.ViewMaxX * 2) / 3, y2 = (v.ViewMinY + v.ViewMaxY * 2) / 3;
    MeasurePair(
        state,
        [&] {
            int etp = 0, eno = 0;
            double px1 = x1, py1 = y1, px2 = x2, py2 = y2;
            if (!PickPoint(scene.jg, x1, y1, sra, etp, eno, px1, py1, layers, &grid))
                px1 = x1, py1 = y1;
            if (!PickPoint(scene.jg, x2, y2, sra, etp, eno, px2, py2, layers, &grid))
                px2 = x2, py2 = y2;
            scene.jg.AppendLine(px1, py1, px2, py2);
            scene.jg.MarkAddedSince(baseN);
            scene.Draw(canvas);
            // Taken back, so that every round draws the same drawing.
            scene.jg.TakeBackAddition();
        },
        [&] { scene.Draw(canvas); });
}
BENCHMARK(Measure_Stroke100k)->Unit(benchmark::kMillisecond)->Iterations(5);

void Measure_Pick1M(benchmark::State& state) {
    RedrawScene scene(1000000);
    const ViewWindow& v = scene.View();
    const DisplayAttributes* layers = scene.attr.get();
    const double sra = 5.0 / v.ViewScale;
    std::vector<std::pair<double, double>> points(200);
    std::uint32_t r = 99;
    auto next = [&] {
        r = r * 1664525u + 1013904223u;
        return (r >> 8) / 16777216.0;
    };
    for (auto& p : points)
        p = {v.ViewMinX + next() * (v.ViewMaxX - v.ViewMinX),
             v.ViewMinY + next() * (v.ViewMaxY - v.ViewMinY)};
    PickIndexCache grid;
    {
        // The first pick builds the pick grid; it is not what this measures.
        int etp = 0, eno = 0;
        double px = 0, py = 0;
        PickPoint(scene.jg, 0, 0, sra, etp, eno, px, py, layers, &grid);
    }
    auto pickAll = [&](bool indexed) {
        int hits = 0;
        for (const auto& p : points) {
            int etp = 0, eno = 0;
            double px = 0, py = 0;
            hits += PickPoint(scene.jg, p.first, p.second, sra, etp, eno, px, py, layers,
                              indexed ? &grid : nullptr);
        }
        return hits;
    };
    int hits = 0;
    MeasurePair(
        state, [&] { hits = pickAll(true); }, [&] { benchmark::DoNotOptimize(pickAll(false)); });
    state.counters["hits"] = hits;
    state.counters["per_pick_ms"] = state.counters["program_ms"] / points.size();
}
BENCHMARK(Measure_Pick1M)->Unit(benchmark::kMillisecond)->Iterations(3);

struct TextSample {
    TextEntity e;
    QFont font;
    QPointF at;  // device point of the start
    double degrees = 0.0;
};

std::vector<TextSample> MakeTextSamples() {
    static const char16_t* const kWords[] = {
        u"居間ＬＤＫ２０畳ab", u"寝室 6畳 W=900",   u"A-01 通り芯 X1",
        u"天井高 2400mm",      u"玄関ホール 1:100", u"構造用合板t=12",
    };
    std::vector<TextSample> out(10000);
    std::uint32_t r = 4242;
    auto next = [&] {
        r = r * 1664525u + 1013904223u;
        return (r >> 8) / 16777216.0;
    };
    for (std::size_t i = 0; i < out.size(); ++i) {
        TextSample& t = out[i];
        TextEntity& e = t.e;
        e.att.colour = 1 + static_cast<int>(i % 8);
        e.width = e.height = 3.0 + 2.0 * next();
        e.x1 = next() * 380;
        e.y1 = next() * 240;
        const double a = i % 3 == 0 ? next() * 6.283185307179586 : 0.0;
        e.x2 = std::cos(a);
        e.y2 = std::sin(a);
        e.font = QStringLiteral("ＭＳ ゴシック");
        e.content = QString::fromUtf16(kWords[i % 6]).left(10);
        t.font = QFont(QStringLiteral("IPAGothic"));
        t.font.setPixelSize(static_cast<int>(std::lround(e.height * 4.0)));
        t.at = QPointF(e.x1 * 4.0, kRedrawHeight - e.y1 * 4.0);
        t.degrees = -a * 180.0 / 3.141592653589793;
    }
    return out;
}

void Measure_Texts10k(benchmark::State& state) {
    EnsureBenchApp();
    std::unique_ptr<DisplayAttributes> attr = CreateDisplayAttributes();
    DrawContext ctx;
    ctx.attr = attr.get();
    Drawing jg;
    jg.EditHeader([&](DrawingHeader& header) { header.paperCoordinates = true; });
    ctx.view.SetView(0, 0, 4.0, kRedrawWidth, kRedrawHeight);
    const std::vector<TextSample> samples = MakeTextSamples();
    QtCanvas canvas(kRedrawWidth, kRedrawHeight);
    canvas.SetContext(&ctx);
    QImage raw(kRedrawWidth, kRedrawHeight, QImage::Format_RGB32);
    MeasurePair(
        state,
        [&] {
            for (const TextSample& t : samples) DrawTextEntity(jg, canvas, false, -1, t.e);
        },
        [&] {
            QPainter p(&raw);
            p.setPen(Qt::black);
            for (const TextSample& t : samples) {
                p.save();
                p.translate(t.at);
                p.rotate(t.degrees);
                p.setFont(t.font);
                p.drawText(0, 0, t.e.content);
                p.restore();
            }
        });
}
BENCHMARK(Measure_Texts10k)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
