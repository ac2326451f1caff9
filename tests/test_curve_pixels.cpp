// Curves drawn from their device pixels put exactly the pixels of the full walk of their
// chords: many random small and near-small ellipses, arcs and arc solids, in copy and XOR mode
// with pens of every width and style, at views near and far from the origin, and whole
// drawings of small circles from the fitted view to close up.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "model/Drawing.h"
#include "render/Primitives.h"
#include "render/QtCanvas.h"
#include "render/RedrawPicture.h"
#include "render/ScratchPoints.h"
#include "render/ViewFit.h"
#include "tests/StateScope.h"
#include "tests/TestSupport.h"
#include "tools/DrawingGen.h"
#include "util/Geometry.h"

namespace {

constexpr int kW = 48;
constexpr int kH = 40;

// One curve with its pen and brush, as drawn by WorldEllipse, WorldArc or WorldArcSolid.
struct Curve {
    int kind = 0;  // 0 ellipse, 1 arc, 2 arc solid
    int mode = 0;  // of the arc solid
    double cx = 0, cy = 0, r = 0, flat = 1, tilt = 0, start = 0, sweep = 0, extra = 0;
    CanvasPen pen;
    CanvasBrush brush;

    void Draw(Canvas& c) const {
        c.pen = pen;
        c.brush = brush;
        switch (kind) {
            case 0:
                WorldEllipse(c, cx, cy, r, flat, tilt);
                break;
            case 1:
                WorldArc(c, cx, cy, r, flat, tilt, start, sweep);
                break;
            default:
                WorldArcSolid(c, mode, cx, cy, r, flat, tilt, start, sweep, extra);
                break;
        }
    }
    std::string Describe(const ViewWindow& v) const {
        std::ostringstream s;
        s.precision(17);
        s << "kind " << kind << " mode " << mode << " c (" << cx << ", " << cy << ") r " << r
          << " flat " << flat << " tilt " << tilt << " start " << start << " sweep " << sweep
          << " extra " << extra << " pen width " << pen.width << " style "
          << static_cast<int>(pen.style) << " xor " << (pen.mode == PenMode::Xor) << " view ("
          << v.ViewMinX << ", " << v.ViewMinY << ") scale " << v.ViewScale;
        return s.str();
    }
};

class CurvePixelsTest : public ::testing::Test {
  protected:
    void SetUp() override { EnsureGuiApp(); }

    double Uniform(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng_);
    }
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    template <class T>
    T Pick(std::initializer_list<T> items) {
        return items.begin()[Below(static_cast<int>(items.size()))];
    }

    // A view of kW x kH pixels at a random scale, near the origin or far from it.
    void RandomView() {
        const double scale = std::exp(Uniform(std::log(0.01), std::log(5000.0)));
        const double far = Pick({0.0, 0.0, 1e5, -3e6, 7.7e7});
        scope_.SetView(far + Uniform(-50, 50), -far / 3 + Uniform(-50, 50), scale, kW, kH);
    }

    // A curve of a pixel or less, or a few, or now and then larger, centred inside the view or
    // near its edges; a centre on a pixel's edge now and then, where rounding is closest.
    Curve RandomCurve() {
        Curve k;
        k.kind = Below(3);
        const double s = scope_.View().ViewScale;
        double dx = Uniform(-4, kW + 4), dy = Uniform(-4, kH + 4);
        if (Below(4) == 0) dx = std::floor(dx) + 0.5, dy = std::floor(dy) + 0.5;
        k.cx = scope_.View().ViewMinX + dx / s;
        k.cy = scope_.View().ViewMinY + dy / s;
        const double px =
            Pick({0.0, Uniform(0, 0.5), Uniform(0, 2), Uniform(0, 6), Uniform(0, 25)});
        k.r = (Below(8) == 0 ? -px : px) / s;
        k.flat = Pick({1.0, 1.0, 0.0, Uniform(-1.5, 1.5), Uniform(0, 4)});
        k.tilt = Pick({0.0, Uniform(-7, 7), kPi / 2});
        k.start = Pick({0.0, Uniform(-7, 7), Uniform(-900, 900)});
        k.sweep = Pick({Uniform(-7, 7), 2 * kPi, Uniform(0, 0.3), Uniform(-30, 30)});
        k.mode = Pick({101, 101, 111, 105, 106});
        k.extra = Pick({100.0, 0.0, 5.0, Uniform(-3, 3)});
        if (k.mode == 105 || k.mode == 106) k.extra = Pick({0.0, Uniform(0, 1.2) * k.r});
        k.pen.color = static_cast<int>(rng_() & 0xFFFFFF);
        k.pen.width = Pick({0, 0, 0, 1, 2, 5});
        k.pen.style = Pick({PenStyle::Solid, PenStyle::Solid, PenStyle::Dot, PenStyle::Dash,
                            PenStyle::DashDot, PenStyle::DashDotDot, PenStyle::Clear});
        k.pen.mode = Pick({PenMode::Copy, PenMode::Copy, PenMode::Xor});
        k.brush.color = static_cast<int>(rng_() & 0xFFFFFF);
        k.brush.style = Pick({BrushStyle::Solid, BrushStyle::Clear, BrushStyle::Cross});
        return k;
    }

    // Paints every pixel in a colour of its own, so that XOR shows everywhere.
    static void Background(QtCanvas& c) {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                c.SetPixel(x, y, static_cast<int>((x * 37u + y * 101u) * 2654435u & 0xFFFFFFu));
    }

    // Makes c draw with a copy of the scope's context as it is now (its view and attributes)
    // that draws every curve by the full walk.
    QtCanvas& UseWalk(QtCanvas& c) {
        walk_ = scope_.Context();
        walk_.fastCurves = false;
        c.SetContext(&walk_);
        return c;
    }

    ProcessStateScope scope_;
    DrawContext walk_;
    std::mt19937 rng_{19};
};

TEST_F(CurvePixelsTest, SmallCurvesPutThePixelsOfTheFullWalk) {
    // Three curves at a time on a small picture, so that a wrong pixel is seldom hidden under
    // another curve.
    for (int round = 0; round < 4000; ++round) {
        RandomView();
        std::vector<Curve> curves(3);
        for (Curve& k : curves) k = RandomCurve();
        QtCanvas walked(kW, kH), fast(kW, kH);
        UseWalk(walked);
        scope_.Use(fast);
        Background(walked);
        Background(fast);
        for (const Curve& k : curves) k.Draw(walked);
        for (const Curve& k : curves) k.Draw(fast);
        if (!(walked.Image() == fast.Image())) {
            std::string all;
            for (const Curve& k : curves) all += k.Describe(scope_.View()) + "\n";
            FAIL() << "round " << round << ":\n" << all;
        }
    }
}

// In XOR mode a curve drawn twice leaves the picture as it was, and one that lies in a single
// pixel leaves it as it was at once: its 72 chords all put that pixel.
TEST_F(CurvePixelsTest, XorCurveInOnePixelChangesNothing) {
    scope_.SetView(0, 0, 1.0, kW, kH);
    QtCanvas c(kW, kH);
    scope_.Use(c);
    Background(c);
    const QImage before = c.Image();
    c.pen.mode = PenMode::Xor;
    c.pen.color = 0xFFFFFF;
    WorldEllipse(c, 10.2, 10.2, 0.1, 1, 0);
    EXPECT_TRUE(c.Image() == before);
    c.pen.mode = PenMode::Copy;
    WorldEllipse(c, 10.2, 10.2, 0.1, 1, 0);
    EXPECT_EQ(c.PixelAt(10, kH - 10), 0xFFFFFF);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            if (x == 10 && y == kH - 10) continue;
            ASSERT_EQ(c.PixelAt(x, y), QtCanvas::FromRgb32(before.pixel(x, y))) << x << ", " << y;
        }
    }
}

// A whole drawing of small circles, as a site plan holds them, at the fitted view and zoomed in:
// most circles lie in one pixel, some straddle two or four.
TEST_F(CurvePixelsTest, SmallCircleDrawingsKeepEveryPixel) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DrawingGenOptions o;
    o.entities = 20000;
    o.content = DrawingGenContent::SmallCircles;
    const std::string bytes = GenerateDrawing(o);
    const QString fn = dir.filePath("JWC_TEMP.TXT");
    WriteAll(fn, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    Drawing jg;
    jg.LoadExchangeFile(fn);
    jg.ComputeExtents();
    constexpr int w = 300, h = 200;
    ASSERT_TRUE(FitViewToExtents(scope_.View(), jg.Extents(), w, h));
    const double minX = scope_.View().ViewMinX, minY = scope_.View().ViewMinY,
                 scale = scope_.View().ViewScale;
    for (double zoom : {1.0, 10.0}) {
        const double cx = minX + w / scale * 0.37, cy = minY + h / scale * 0.61;
        scope_.SetView(cx - w / (scale * zoom) / 2, cy - h / (scale * zoom) / 2, scale * zoom, w,
                       h);
        QtCanvas walked(w, h), fast(w, h);
        UseWalk(walked);
        scope_.Use(fast);
        DrawFullPicture(walked, jg, w, h);
        DrawFullPicture(fast, jg, w, h);
        EXPECT_TRUE(walked.Image() == fast.Image()) << "zoom " << zoom;
    }
}

}  // namespace
