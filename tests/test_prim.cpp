// Canvas primitives on a recording canvas: pen and brush set-up, device-level rules, and the
// world-level primitives' clipping, chords, polyline runs, polygon rule and arc solids.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "render/DisplayAttributes.h"
#include "render/Primitives.h"
#include "render/RecordingCanvas.h"
#include "render/ScratchPoints.h"
#include "tests/StateScope.h"
#include "util/Geometry.h"

namespace {

using Op = RecordingCanvas::Op;

// Fresh display attributes and a view of 100 x 100 world units at 1 pixel per unit
// (device y = 100 - world y), with the previous ones put back afterwards.
class PrimTest : public ::testing::Test {
  protected:
    void SetUp() override {
        state_.SetView(0, 0, 1.0, 100, 100);
        state_.Use(c);
        PolyPtN = 0;
    }
    void TearDown() override {
        PolyPtN = 0;
        DevPtN = 0;
    }
    void Poly(std::initializer_list<WorldPoint> pts) {
        PolyPtN = 0;
        for (const auto& p : pts) PolyPtAdd(p.x, p.y);
    }

    // Device point of a world point under the test view, before rounding.
    double DevX(double x) {
        const ViewWindow& v = state_.View();
        return x * v.ViewScale - v.ViewMinX * v.ViewScale;
    }
    double DevY(double y) {
        const ViewWindow& v = state_.View();
        return v.ViewHeight - (y - v.ViewMinY) * v.ViewScale;
    }

    ProcessStateScope state_;
    RecordingCanvas c{100, 100};
};

void ExpectNear(DevPoint p, double x, double y) {
    EXPECT_LE(std::fabs(p.x - x), 0.5 + 1e-9) << p.x << " vs " << x;
    EXPECT_LE(std::fabs(p.y - y), 0.5 + 1e-9) << p.y << " vs " << y;
}

TEST_F(PrimTest, PenAndBrushCodes) {
    const std::pair<int, PenStyle> pens[] = {
        {0, PenStyle::Solid},   {1, PenStyle::Dash},       {2, PenStyle::Dot},
        {3, PenStyle::DashDot}, {4, PenStyle::DashDotDot}, {5, PenStyle::Clear},
        {6, PenStyle::Solid},   {-1, PenStyle::Solid},
    };
    for (auto [code, style] : pens) {
        c.brush.style = BrushStyle::Solid;
        SelectPen(c, 0x123456, code, 3);
        EXPECT_EQ(c.pen.style, style) << code;
        EXPECT_EQ(c.pen.color, 0x123456);
        EXPECT_EQ(c.pen.width, 3);
        EXPECT_EQ(c.brush.style, BrushStyle::Clear);
    }
    const std::pair<int, BrushStyle> brushes[] = {
        {0, BrushStyle::Clear},    {1, BrushStyle::Solid},     {2, BrushStyle::Horizontal},
        {3, BrushStyle::Vertical}, {4, BrushStyle::FDiagonal}, {5, BrushStyle::BDiagonal},
        {6, BrushStyle::Cross},    {7, BrushStyle::DiagCross}, {8, BrushStyle::Clear},
    };
    for (auto [code, style] : brushes) {
        SelectBrush(c, 0x00FF00, code);
        EXPECT_EQ(c.brush.style, style) << code;
        EXPECT_EQ(c.brush.color, 0x00FF00);
        SelectEntityBrush(c, 0, 3, code);
        EXPECT_EQ(c.brush.style, style) << code;
    }
    SelectXorMode(c);
    EXPECT_EQ(c.pen.mode, PenMode::Xor);
}

TEST_F(PrimTest, EntPenFollowsLayerStateAndLineType) {
    state_.Attr().SetLayer(0x12, 2, 1.0, "", "");  // greyed
    state_.Attr().SetLayer(0x13, 3, 1.0, "", "");  // hidden
    const struct {
        int layer, pen, ltype;
        int color;
        PenStyle style;
    } rows[] = {
        {0x11, 6, 1, 0xFF0000, PenStyle::Solid},  {0x11, 6, 31, 0xFF0000, PenStyle::Solid},
        {0x11, 6, 2, 0xFF0000, PenStyle::Dot},    {0x11, 6, 9, 0xFF0000, PenStyle::Dot},
        {0x11, 6, 0, 0xFF0000, PenStyle::Dot},    {0x12, 6, 1, 0x808080, PenStyle::Solid},
        {0x13, 6, 1, 0xFFFFFF, PenStyle::Solid},  {-1, 102, 1, 0x0000FF, PenStyle::Solid},
        {0x11, 10, 1, 0xFFFFFF, PenStyle::Solid},  // no table entry: background
    };
    for (const auto& r : rows) {
        c.pen.width = 5;
        c.brush.style = BrushStyle::Solid;
        SelectEntityPen(c, r.layer, r.pen, r.ltype, 0.7);
        EXPECT_EQ(c.pen.color, r.color) << r.layer << "/" << r.pen;
        EXPECT_EQ(c.pen.style, r.style) << r.ltype;
        EXPECT_EQ(c.pen.width, 0);  // the width in millimetres does not change the pen
        EXPECT_EQ(c.brush.style, BrushStyle::Clear);
        SelectEntityBrush(c, r.layer, r.pen, 1);
        EXPECT_EQ(c.brush.color, r.color);
    }
}

TEST_F(PrimTest, ClearFillsWithTheBackground) {
    state_.Attr().SetBackground(1);
    c.pen.mode = PenMode::Xor;
    ClearCanvas(c, 30, 20);
    ASSERT_EQ(c.calls.size(), 1u);
    const auto& r = c.calls[0];
    EXPECT_EQ(r.op, Op::Rectangle);
    EXPECT_EQ(r.pts[0], (DevPoint{0, 0}));
    EXPECT_EQ(r.pts[1], (DevPoint{30, 20}));
    EXPECT_EQ(r.pen.color, 0);
    EXPECT_EQ(r.pen.mode, PenMode::Copy);
    EXPECT_EQ(r.pen.width, 1);
    EXPECT_EQ(r.brush, (CanvasBrush{0, BrushStyle::Solid}));
    EXPECT_EQ(c.brush.style, BrushStyle::Clear);
}

TEST_F(PrimTest, DeviceRectAndCircleRules) {
    struct Row {
        int x1, y1, x2, y2;
        Op op;  // MoveTo means: nothing drawn
        DevPoint a, b;
    };
    const Row rows[] = {
        {10, 10, 12, 12, Op::MoveTo, {}, {}},  // 2 x 2: nothing
        {10, 10, 8, 8, Op::MoveTo, {}, {}},
        {10, 10, 11, 20, Op::LineTo, {10, 10}, {10, 20}},  // thin: a vertical line at x1
        {10, 10, 30, 12, Op::LineTo, {10, 10}, {30, 10}},  // flat: a horizontal line at y1
        {10, 10, 30, 20, Op::Rectangle, {10, 10}, {30, 20}},
    };
    for (const Row& r : rows) {
        c.Clear();
        DeviceRect(c, r.x1, r.y1, r.x2, r.y2);
        if (r.op == Op::MoveTo) {
            EXPECT_TRUE(c.calls.empty());
            continue;
        }
        auto calls = c.Of(r.op);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].pts.front(), r.a);
        EXPECT_EQ(calls[0].pts.back(), r.b);
        if (r.op == Op::LineTo) {
            // Both end pixels: the line's end pixel is set on its own.
            auto px = c.Of(Op::SetPixel);
            ASSERT_EQ(px.size(), 1u);
            EXPECT_EQ(px[0].pts[0], r.b);
        }
    }
    c.Clear();
    DeviceCircle(c, 50, 40, 2);
    EXPECT_TRUE(c.calls.empty());
    DeviceCircle(c, 50, 40, 3);
    ASSERT_EQ(c.calls.size(), 1u);
    EXPECT_EQ(c.calls[0].op, Op::Ellipse);
    EXPECT_EQ(c.calls[0].pts[0], (DevPoint{47, 37}));
    EXPECT_EQ(c.calls[0].pts[1], (DevPoint{53, 43}));
    // A circle whose box would leave the int range is not drawn (and does not overflow).
    c.Clear();
    DeviceCircle(c, std::numeric_limits<int>::max() - 1, 0, 10);
    EXPECT_TRUE(c.calls.empty());
}

TEST_F(PrimTest, WorldLineClipsAndSetsBothEnds) {
    // From inside to beyond the right edge: drawn up to the edge, both end pixels set.
    WorldLine(c, 50, 50, 150, 50);
    auto lines = c.Of(Op::LineTo);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].pts[0], (DevPoint{50, 50}));
    EXPECT_EQ(lines[0].pts[1], (DevPoint{100, 50}));
    ASSERT_EQ(c.Of(Op::SetPixel).size(), 1u);
    EXPECT_EQ(c.Of(Op::SetPixel)[0].pts[0], (DevPoint{100, 50}));

    // Lying on the left edge, beyond the view, or not finite: nothing.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double lines2[][4] = {
        {0, 10, 0, 90}, {-5, 10, -1, 90}, {10, 120, 90, 101}, {10, 10, inf, 10}, {nan, 10, 50, 50},
    };
    for (const auto& l : lines2) {
        c.Clear();
        WorldLine(c, l[0], l[1], l[2], l[3]);
        EXPECT_TRUE(c.calls.empty()) << l[0] << "," << l[1] << " " << l[2] << "," << l[3];
    }
}

TEST_F(PrimTest, WorldRectThreeCases) {
    WorldRect(c, 10, 10, 40, 30);  // inside: one device rectangle
    auto r = c.Of(Op::Rectangle);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].pts[0], (DevPoint{10, 90}));
    EXPECT_EQ(r[0].pts[1], (DevPoint{40, 70}));
    EXPECT_EQ(c.calls.size(), 1u);

    c.Clear();
    WorldRect(c, 50, 50, 150, 80);  // partly outside: a polygon of the four corners
    auto p = c.Of(Op::Polygon);
    ASSERT_EQ(p.size(), 1u);
    const std::vector<DevPoint> corners = {{50, 50}, {150, 50}, {150, 20}, {50, 20}};
    EXPECT_EQ(p[0].pts, corners);
    EXPECT_EQ(PolyPtN, 0);

    c.Clear();
    WorldRect(c, 110, 10, 150, 80);  // beyond the right edge: nothing
    EXPECT_TRUE(c.calls.empty());
}

TEST_F(PrimTest, EllipseIs72ChordsThroughPointsAtFiveDegrees) {
    state_.SetView(0, 0, 10.0, 1000, 1000);  // 10 pixels per unit, for precise device points
    const double cx = 50, cy = 50, r = 30, flat = 0.5, tilt = 30 * kDegToRad;
    WorldEllipse(c, cx, cy, r, flat, tilt);
    auto lines = c.Of(Op::LineTo);
    ASSERT_EQ(lines.size(), 72u);
    // The point at parameter t: (r cos t, r flat sin t) turned by 30 degrees.
    auto at = [&](double tdeg, double& x, double& y) {
        const double lx = r * std::cos(tdeg * kDegToRad),
                     ly = r * flat * std::sin(tdeg * kDegToRad);
        x = cx + lx * std::cos(tilt) - ly * std::sin(tilt);
        y = cy + lx * std::sin(tilt) + ly * std::cos(tilt);
    };
    for (int i = 0; i < 72; ++i) {
        double x0, y0, x1, y1;
        at(5.0 * i, x0, y0);
        at(5.0 * (i + 1), x1, y1);
        ExpectNear(lines[i].pts[0], DevX(x0), DevY(y0));
        ExpectNear(lines[i].pts[1], DevX(x1), DevY(y1));
    }
    // Known points: t = 0 is the major vertex along the tilt, t = 90 the minor one.
    ExpectNear(lines[0].pts[0], DevX(cx + 30 * std::cos(tilt)), DevY(cy + 30 * std::sin(tilt)));
    ExpectNear(lines[18].pts[0], DevX(cx - 15 * std::sin(tilt)), DevY(cy + 15 * std::cos(tilt)));

    // Wholly outside the view: nothing at all.
    c.Clear();
    WorldEllipse(c, 200, 50, 30, 1, 0);
    EXPECT_TRUE(c.calls.empty());
}

TEST_F(PrimTest, ArcIs72ChordsFromStartOverSweep) {
    state_.SetView(0, 0, 10.0, 1000, 1000);
    WorldArc(c, 50, 50, 20, 1, 0, 30 * kDegToRad, 60 * kDegToRad);
    auto lines = c.Of(Op::LineTo);
    ASSERT_EQ(lines.size(), 72u);
    for (int i = 0; i < 72; ++i) {
        const double a0 = (30 + 60.0 * i / 72) * kDegToRad,
                     a1 = (30 + 60.0 * (i + 1) / 72) * kDegToRad;
        ExpectNear(lines[i].pts[0], DevX(50 + 20 * std::cos(a0)), DevY(50 + 20 * std::sin(a0)));
        ExpectNear(lines[i].pts[1], DevX(50 + 20 * std::cos(a1)), DevY(50 + 20 * std::sin(a1)));
    }
    // A clockwise (negative) sweep runs the other way round.
    c.Clear();
    WorldArc(c, 50, 50, 20, 1, 0, 0, -90 * kDegToRad);
    lines = c.Of(Op::LineTo);
    ASSERT_EQ(lines.size(), 72u);
    ExpectNear(lines.back().pts[1], DevX(50), DevY(30));
}

TEST_F(PrimTest, PolylineRuns) {
    // inside, inside, outside (right), inside, inside: the clipped segments end their runs.
    Poly({{10, 10}, {50, 10}, {150, 10}, {50, 20}, {10, 20}});
    WorldPolyline(c);
    auto runs = c.Of(Op::Polyline);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].pts, (std::vector<DevPoint>{{10, 90}, {50, 90}, {100, 90}}));
    EXPECT_EQ(runs[1].pts, (std::vector<DevPoint>{{100, 85}, {50, 80}}));
    EXPECT_EQ(runs[2].pts, (std::vector<DevPoint>{{50, 80}, {10, 80}}));
    EXPECT_EQ(DevPtN, 0);

    // A segment wholly outside in the middle ends the run without being drawn.
    c.Clear();
    Poly({{10, 10}, {20, 10}, {30, 10}, {30, -10}, {40, -10}, {40, 10}, {50, 10}});
    WorldPolyline(c);
    runs = c.Of(Op::Polyline);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].pts, (std::vector<DevPoint>{{10, 90}, {20, 90}, {30, 90}, {30, 100}}));
    EXPECT_EQ(runs[1].pts, (std::vector<DevPoint>{{40, 100}, {40, 90}}));
    EXPECT_EQ(runs[2].pts, (std::vector<DevPoint>{{40, 90}, {50, 90}}));

    // All points beyond one edge, or fewer than two points: nothing.
    for (auto pts : {std::initializer_list<WorldPoint>{{-1, 10}, {-5, 50}, {-2, 90}},
                     std::initializer_list<WorldPoint>{{10, 10}}}) {
        c.Clear();
        Poly(pts);
        WorldPolyline(c);
        EXPECT_TRUE(c.calls.empty());
    }
}

TEST_F(PrimTest, PolygonRules) {
    // Two corners left of the view and the third inside: drawn, left to the canvas to clip.
    Poly({{-20, 10}, {-10, 90}, {50, 50}});
    WorldPolygon(c);
    auto p = c.Of(Op::Polygon);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].pts, (std::vector<DevPoint>{{-20, 90}, {-10, 10}, {50, 50}}));

    // All corners left of the view, fewer than three, or one not finite: nothing.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (auto pts : {std::initializer_list<WorldPoint>{{-20, 10}, {-10, 90}, {-1, 50}},
                     std::initializer_list<WorldPoint>{{10, 10}, {50, 50}},
                     std::initializer_list<WorldPoint>{{10, 10}, {50, 50}, {nan, 20}}}) {
        c.Clear();
        Poly(pts);
        WorldPolygon(c);
        EXPECT_TRUE(c.calls.empty());
    }

    // A first edge of 20000 pixels (a solid seen zoomed in): still filled, clipped to the view
    // widened by 1000 pixels so that no huge coordinate reaches the canvas.
    c.Clear();
    Poly({{10, 10}, {20010, 10}, {10, 60}});
    WorldPolygon(c);
    p = c.Of(Op::Polygon);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_TRUE(c.Of(Op::Polyline).empty());
    EXPECT_EQ(p[0].pts, (std::vector<DevPoint>{{10, 90}, {1100, 90}, {1100, 43}, {10, 40}}));
    EXPECT_EQ(PolyPtN, 3);  // the caller's points are left as they were
    // Within the margin a polygon is drawn as it is.
    c.Clear();
    Poly({{-900, 10}, {1000, 10}, {10, 60}});
    WorldPolygon(c);
    p = c.Of(Op::Polygon);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].pts, (std::vector<DevPoint>{{-900, 90}, {1000, 90}, {10, 40}}));
    // A vertex at the far end of the double range, below the view: clipped at the margin, not
    // wrapped round to the top (every device point lies at or below the two near corners).
    for (double far : {-1e300, -std::numeric_limits<double>::max()}) {
        c.Clear();
        Poly({{20, 50}, {80, 50}, {50, far}});
        WorldPolygon(c);
        p = c.Of(Op::Polygon);
        ASSERT_EQ(p.size(), 1u);
        ASSERT_EQ(p[0].pts.size(), 4u);
        for (DevPoint q : p[0].pts) {
            EXPECT_GE(q.y, 50) << far;
            EXPECT_LE(q.y, 1100) << far;
            EXPECT_TRUE(q.x == 20 || q.x == 80) << q.x;
        }
    }
    // A polygon that only passes by the view beyond the margin leaves nothing to fill.
    c.Clear();
    Poly({{-5000, 1500}, {1500, -5000}, {-5000, -5000}});
    WorldPolygon(c);
    EXPECT_TRUE(c.calls.empty());
}

// The mapping is defined for every world point: far points land far outside the picture on
// their own side (clamped to the int range), never wrapped round to the other side.
TEST_F(PrimTest, WorldToDeviceOfFarPoints) {
    const double big = std::numeric_limits<double>::max();
    const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    const struct {
        double v;
        int x, y;
    } rows[] = {
        {-1e300, lo, hi}, {1e300, hi, 100 - hi}, {-big, lo, hi}, {big, hi, 100 - hi},
        {-3e9, lo, hi},   {3e9, hi, 100 - hi},   {50, 50, 50},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(state_.View().WorldToDevX(r.v), r.x) << r.v;
        EXPECT_EQ(state_.View().WorldToDevY(r.v), r.y) << r.v;
    }
    EXPECT_EQ(state_.View().WorldToDevX(std::numeric_limits<double>::quiet_NaN()), 0);
    state_.SetView(0, -10, 1.0, 100, 100);  // a point just below the range of int
    EXPECT_EQ(state_.View().WorldToDevY(-2147483560.0), hi);
}

// Arc solids: a quarter of a circle of radius 20 about (50, 50), 0 to 90 degrees, at 10
// pixels per unit.
class ArcSolidTest : public PrimTest {
  protected:
    void SetUp() override {
        PrimTest::SetUp();
        state_.SetView(0, 0, 10.0, 1000, 1000);
    }
    // The single polygon or polyline drawn, in world coordinates.
    std::vector<WorldPoint> Drawn(Op op) {
        std::vector<WorldPoint> out;
        auto calls = c.Of(op);
        EXPECT_EQ(calls.size(), 1u);
        EXPECT_EQ(c.calls.size(), 1u);
        if (calls.size() != 1) return out;
        for (DevPoint p : calls[0].pts) out.push_back({p.x / 10.0, (1000 - p.y) / 10.0});
        return out;
    }
    static void Near(WorldPoint p, double x, double y) {
        EXPECT_NEAR(p.x, x, 0.051);
        EXPECT_NEAR(p.y, y, 0.051);
    }
};

TEST_F(ArcSolidTest, Mode101Shapes) {
    const struct {
        double extra;
        size_t count;
        double lastX, lastY;  // the point after the arc
    } rows[] = {
        {0, 74, 50, 50},  // sector: the centre closes it
        {5, 73, 50, 70},  // segment: the last arc point, closed by the chord
        {1, 74, 70, 70},  // the crossing of the end tangents
        {3.5, 74, 70, 70},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.extra);
        c.Clear();
        WorldArcSolid(c, 101, 50, 50, 20, 1, 0, 0, 90 * kDegToRad, r.extra);
        auto pts = Drawn(Op::Polygon);
        ASSERT_EQ(pts.size(), r.count);
        Near(pts[0], 70, 50);
        Near(pts[36], 50 + 20 * std::cos(45 * kDegToRad), 50 + 20 * std::sin(45 * kDegToRad));
        Near(pts.back(), r.lastX, r.lastY);
        EXPECT_EQ(PolyPtN, 0);
    }
    // Whole ellipse: 72 points every 5 degrees, whatever start and sweep say.
    c.Clear();
    WorldArcSolid(c, 101, 50, 50, 20, 0.5, 0, 1.0, 0.5, 100);
    auto pts = Drawn(Op::Polygon);
    ASSERT_EQ(pts.size(), 72u);
    Near(pts[0], 70, 50);
    Near(pts[18], 50, 60);
    Near(pts[71], 50 + 20 * std::cos(355 * kDegToRad), 50 + 10 * std::sin(355 * kDegToRad));
    // Parallel end tangents (a half circle): the centre instead of their crossing.
    c.Clear();
    WorldArcSolid(c, 101, 50, 50, 20, 1, 0, 0, 180 * kDegToRad, 1);
    pts = Drawn(Op::Polygon);
    ASSERT_EQ(pts.size(), 74u);
    Near(pts.back(), 50, 50);
    // A tilted quarter: the tangent crossing turns with the tilt.
    c.Clear();
    WorldArcSolid(c, 101, 50, 50, 20, 1, 90 * kDegToRad, 0, 90 * kDegToRad, 1);
    pts = Drawn(Op::Polygon);
    ASSERT_EQ(pts.size(), 74u);
    Near(pts.front(), 50, 70);
    Near(pts.back(), 30, 70);
}

TEST_F(ArcSolidTest, Mode111IsAnOpenPolyline) {
    WorldArcSolid(c, 111, 50, 50, 20, 1, 0, 0, 90 * kDegToRad, 0);
    auto pts = Drawn(Op::Polyline);
    ASSERT_EQ(pts.size(), 73u);
    Near(pts.front(), 70, 50);
    Near(pts.back(), 50, 70);
    c.Clear();
    WorldArcSolid(c, 111, 50, 50, 20, 1, 0, 1.0, 1.0, 100);  // whole: 73 points, 0 to 360
    pts = Drawn(Op::Polyline);
    ASSERT_EQ(pts.size(), 73u);
    Near(pts.front(), 70, 50);
    Near(pts[18], 50, 70);
    Near(pts.back(), 70, 50);
}

TEST_F(ArcSolidTest, BandModes) {
    // 105: outer arc forwards, inner arc of radius 12 backwards, same flatness.
    WorldArcSolid(c, 105, 50, 50, 20, 0.5, 0, 0, 90 * kDegToRad, 12);
    auto pts = Drawn(Op::Polygon);
    ASSERT_EQ(pts.size(), 146u);
    Near(pts[0], 70, 50);
    Near(pts[72], 50, 60);
    Near(pts[73], 50, 56);  // inner, at 90 degrees: 12 * 0.5
    Near(pts[145], 62, 50);
    // 106: the inner flatness keeps the band 8 wide on the minor axis too (10 - 8 = 2).
    c.Clear();
    WorldArcSolid(c, 106, 50, 50, 20, 0.5, 0, 0, 90 * kDegToRad, 12);
    pts = Drawn(Op::Polygon);
    ASSERT_EQ(pts.size(), 146u);
    Near(pts[73], 50, 52);
    Near(pts[145], 62, 50);
    // 106 with no inner radius: the band closes on the centre, no division by zero.
    c.Clear();
    WorldArcSolid(c, 106, 50, 50, 20, 0.5, 0, 0, 90 * kDegToRad, 0);
    pts = Drawn(Op::Polygon);
    ASSERT_EQ(pts.size(), 146u);
    Near(pts[100], 50, 50);
    // Unknown modes draw nothing.
    for (int mode : {0, 100, 102, 110, 107}) {
        c.Clear();
        WorldArcSolid(c, mode, 50, 50, 20, 1, 0, 0, 1, 0);
        EXPECT_TRUE(c.calls.empty()) << mode;
        EXPECT_EQ(PolyPtN, 0);
    }
}

}  // namespace
