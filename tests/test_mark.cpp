// Points and marks on a recording canvas: the symbol of every code, its brush, its size rules
// (point radius with its one-pixel floor, factors of zero and below) and its rotation.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "render/DisplayAttributes.h"
#include "render/Primitives.h"
#include "render/RecordingCanvas.h"
#include "render/ScratchPoints.h"
#include "tests/StateScope.h"
#include "util/Geometry.h"

namespace {

using Op = RecordingCanvas::Op;

// Fresh display attributes and a view of world 0..40 x 0..40 at 100 pixels per unit.
class MarkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        state_.SetView(0, 0, 100.0, 4000, 4000);
        state_.Use(c);
    }
    // World coordinates of a device point under the current view.
    WorldPoint World(DevPoint p) const {
        const ViewWindow& v = state_.View();
        return {v.ViewMinX + p.x / v.ViewScale, v.ViewMinY + (v.ViewHeight - p.y) / v.ViewScale};
    }
    // The segments drawn, in world coordinates.
    std::vector<std::pair<WorldPoint, WorldPoint>> Segs() const {
        std::vector<std::pair<WorldPoint, WorldPoint>> out;
        for (const auto& s : c.Segments()) out.push_back({World(s.first), World(s.second)});
        return out;
    }
    // Radius of a drawn circle about (cx, cx): its rightmost point, the one at angle 0, is an
    // end of a drawn line (a small circle's chords within one pixel are drawn once).
    double CircleRadius(double cx) const {
        auto lines = c.Of(Op::LineTo);
        EXPECT_FALSE(lines.empty());
        if (lines.empty()) return -1;
        int right = lines[0].pts[0].x;
        for (const auto& l : lines) right = std::max({right, l.pts[0].x, l.pts[1].x});
        return World({right, 0}).x - cx;
    }

    ProcessStateScope state_;
    RecordingCanvas c{4000, 4000};
};

TEST_F(MarkTest, BrushOfEachCode) {
    const int white = 0xFFFFFF, blue = 0xFF0000;  // pen 6 is blue
    const struct {
        int code;
        Op shape;  // Polygon for the filled shapes, LineTo for circles and strokes
        BrushStyle style;
        int brushColor;
    } rows[] = {
        {0, Op::LineTo, BrushStyle::Clear, 0},  // the point circle: an outline after a thin pen
        {1, Op::Polygon, BrushStyle::Solid, white}, {2, Op::Polygon, BrushStyle::Solid, white},
        {3, Op::LineTo, BrushStyle::Solid, white},  {4, Op::LineTo, BrushStyle::Clear, 0},
        {5, Op::Polygon, BrushStyle::Solid, blue},  {6, Op::Polygon, BrushStyle::Solid, blue},
        {7, Op::LineTo, BrushStyle::Solid, blue},   {11, Op::Polygon, BrushStyle::Clear, 0},
        {-2, Op::LineTo, BrushStyle::Clear, 0},     {-3, Op::LineTo, BrushStyle::Solid, blue},
        {12, Op::LineTo, BrushStyle::Solid, blue},  {-8, Op::LineTo, BrushStyle::Solid, blue},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.code);
        c.Clear();
        DrawPointMark(c, r.code, 20, 20, 0, 1, 0, 6, -1, 0);
        auto calls = c.Of(r.shape);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0].pen.color, blue);
        EXPECT_EQ(calls[0].pen.style, PenStyle::Solid);
        EXPECT_EQ(calls[0].pen.width, 0);
        EXPECT_EQ(calls[0].brush.style, r.style);
        if (r.style != BrushStyle::Clear) {
            EXPECT_EQ(calls[0].brush.color, r.brushColor);
        }
    }
    // An override colour replaces pen and brush colours alike.
    c.Clear();
    DrawPointMark(c, 5, 20, 20, 0, 1, 0, 6, 0x00FF00, 0);
    ASSERT_EQ(c.Of(Op::Polygon).size(), 1u);
    EXPECT_EQ(c.Of(Op::Polygon)[0].pen.color, 0x00FF00);
    EXPECT_EQ(c.Of(Op::Polygon)[0].brush.color, 0x00FF00);
    c.Clear();
    DrawPointMark(c, 2, 20, 20, 0, 1, 0, 6, 0x00FF00, 0);
    EXPECT_EQ(c.Of(Op::Polygon)[0].brush.color, 0x00FF00);
    // A greyed layer greys the pen.
    state_.Attr().SetLayer(5, 2, 1.0, "", "");
    c.Clear();
    DrawPointMark(c, -4, 20, 20, 0, 1, 5, 6, -1, 0);
    EXPECT_EQ(c.Of(Op::LineTo)[0].pen.color, 0x808080);
}

TEST_F(MarkTest, PointRadius) {
    // Pen 4: width 0.25, point radius 0.5. Pen 1: 0.1 and 0.2. Pen 0 has no entry: 0 and 0.1.
    const struct {
        double scale;
        int pen, wid;
        double radius;
    } rows[] = {
        {100, 4, 0, 0.625}, {100, 4, 50, 0.75},  // wid 50: w = 0.5
        {100, 1, 0, 0.25},  {100, 0, 0, 0.1},
        {0.5, 4, 0, 2.0},  // one pixel is more than the radius
        {0.1, 1, 0, 10.0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.scale << " pen " << r.pen << " wid " << r.wid);
        state_.SetView(0, 0, r.scale, 4000, 4000);
        const double cx = 2000 / r.scale;  // the middle of the view
        c.Clear();
        DrawPointMark(c, 0, cx, cx, 1.0, 7.0, 0, r.pen, -1, r.wid);  // angle and factor ignored
        EXPECT_NEAR(CircleRadius(cx), r.radius, 0.5 / r.scale + 1e-9);
    }
    // The table width times the factor for code -3, with the same floor.
    state_.SetView(0, 0, 100, 4000, 4000);
    c.Clear();
    DrawPointMark(c, -3, 20, 20, 0, 4, 0, 4, -1, 90);
    EXPECT_NEAR(CircleRadius(20), 1.0, 0.005);  // 0.25 * 4, wid ignored
}

TEST_F(MarkTest, FactorsOfZeroAndBelowDrawAtOne) {
    DrawPointMark(c, -5, 20, 20, 0.3, 1, 0, 1, -1, 0);
    const auto one = Segs();
    ASSERT_EQ(one.size(), 4u);
    for (double bai : {0.0, -1.0, 1e-11}) {
        c.Clear();
        DrawPointMark(c, -5, 20, 20, 0.3, bai, 0, 1, -1, 0);
        const auto s = Segs();
        ASSERT_EQ(s.size(), one.size()) << bai;
        for (size_t i = 0; i < s.size(); ++i) {
            EXPECT_EQ(s[i].first.x, one[i].first.x);
            EXPECT_EQ(s[i].second.y, one[i].second.y);
        }
    }
}

TEST_F(MarkTest, ArrowTurnsWithTheAngle) {
    // Code 1 at 90 degrees and factor 2 at (100, 200): corners (100, 200), (97.5, 185),
    // (102.5, 185).
    state_.SetView(0, 0, 10, 3000, 3000);
    DrawPointMark(c, 1, 100, 200, 90 * kDegToRad, 2, 0, 1, -1, 0);
    auto p = c.Of(Op::Polygon);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].pts, (std::vector<DevPoint>{{1000, 1000}, {975, 1150}, {1025, 1150}}));
}

TEST_F(MarkTest, StrokeSymbols) {
    // Factor 2 (h = 2.5) at (20, 20), angle 0; segments in local coordinates.
    const double h = 2.5, r5 = 5.0 / 3.0 * 2;
    auto pol = [](double r, double deg) {
        return WorldPoint{r * std::cos(deg * kDegToRad), r * std::sin(deg * kDegToRad)};
    };
    using Seg = std::pair<WorldPoint, WorldPoint>;
    const struct {
        int code;
        std::vector<Seg> segs;
    } rows[] = {
        {9, {{{0, 0}, {-15, 2.5}}, {{0, 0}, {-15, -2.5}}}},
        {10, {{pol(5, 45), pol(5, 225)}}},
        {-1, {{{0, h}, {0, -h}}, {pol(h, 30), pol(h, 210)}, {pol(h, 150), pol(h, 330)}}},
        {-4, {{{0, h}, {0, -h}}, {{h, 0}, {-h, 0}}}},
        {-5, {{{-h, -h}, {h, -h}}, {{h, -h}, {h, h}}, {{h, h}, {-h, h}}, {{-h, h}, {-h, -h}}}},
        {-6,
         {{pol(r5, 90), pol(r5, 210)}, {pol(r5, 210), pol(r5, 330)}, {pol(r5, 330), pol(r5, 90)}}},
        {-7, {{pol(h, 45), pol(h, 225)}, {pol(h, 135), pol(h, 315)}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.code);
        c.Clear();
        DrawPointMark(c, r.code, 20, 20, 0, 2, 0, 1, -1, 0);
        const auto s = Segs();
        ASSERT_EQ(s.size(), r.segs.size());
        for (size_t i = 0; i < s.size(); ++i) {
            EXPECT_NEAR(s[i].first.x, 20 + r.segs[i].first.x, 0.006);
            EXPECT_NEAR(s[i].first.y, 20 + r.segs[i].first.y, 0.006);
            EXPECT_NEAR(s[i].second.x, 20 + r.segs[i].second.x, 0.006);
            EXPECT_NEAR(s[i].second.y, 20 + r.segs[i].second.y, 0.006);
        }
        // Both end pixels of every stroke.
        EXPECT_EQ(c.Of(Op::SetPixel).size(), r.segs.size());
    }
}

TEST_F(MarkTest, SShapeThroughTheOrigin) {
    // Code 8 at 90 degrees: two quarter arcs of radius h * sqrt(2) meeting at the mark.
    DrawPointMark(c, 8, 20, 20, 90 * kDegToRad, 1, 0, 1, -1, 0);
    const auto s = Segs();
    ASSERT_EQ(s.size(), 144u);
    const double r = 1.25 * std::sqrt(2.0);
    // Unturned, the first arc runs from (r, r) to the origin and the second from (-r, -r);
    // turned by 90 degrees, (r, r) becomes (-r, r).
    EXPECT_NEAR(s[0].first.x, 20 - r, 0.006);
    EXPECT_NEAR(s[0].first.y, 20 + r, 0.006);
    EXPECT_NEAR(s[71].second.x, 20, 0.006);
    EXPECT_NEAR(s[71].second.y, 20, 0.006);
    EXPECT_NEAR(s[72].first.x, 20 + r, 0.006);
    EXPECT_NEAR(s[72].first.y, 20 - r, 0.006);
    EXPECT_NEAR(s[143].second.x, 20, 0.006);
    EXPECT_NEAR(s[143].second.y, 20, 0.006);
}

TEST_F(MarkTest, CirclesAndFilledShapesHaveTheirSizes) {
    const struct {
        int code;
        double radius;
    } circles[] = {{3, 2.5}, {4, 2.5}, {7, 2.5}, {-2, 2.5}, {12, 2.5}, {-8, 2.5}};
    for (const auto& r : circles) {
        c.Clear();
        DrawPointMark(c, r.code, 20, 20, 0, 2, 0, 1, -1, 0);
        EXPECT_NEAR(CircleRadius(20), r.radius, 0.006) << r.code;
    }
    for (int code : {2, 5}) {
        c.Clear();
        DrawPointMark(c, code, 20, 20, 0, 2, 0, 1, -1, 0);
        auto p = c.Of(Op::Polygon);
        ASSERT_EQ(p.size(), 1u);
        ASSERT_EQ(p[0].pts.size(), 4u);
        EXPECT_NEAR(World(p[0].pts[0]).x, 17.5, 0.006);
        EXPECT_NEAR(World(p[0].pts[0]).y, 17.5, 0.006);
        EXPECT_NEAR(World(p[0].pts[2]).x, 22.5, 0.006);
        EXPECT_NEAR(World(p[0].pts[2]).y, 22.5, 0.006);
        EXPECT_EQ(PolyPtN, 0);
    }
}

}  // namespace
