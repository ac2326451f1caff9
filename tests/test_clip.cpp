// Clipping of points and segments against a rectangle, with its edge tolerance of 1e-12
// (a point on an edge counts as outside) and its one pass per end; clipping of polygons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "render/Clipping.h"
#include "render/ScratchPoints.h"

namespace {

// The rectangle of every case: x 0..100, y 0..50.
constexpr double X0 = 0, Y0 = 0, X1 = 100, Y1 = 50;

TEST(Clip, CodesAndPoints) {
    const struct {
        double x, y;
        int code;
    } rows[] = {
        {50, 25, 0},    {1e-11, 25, 0},  // more than 1e-12 inside the left edge
        {5e-13, 25, 1},                  // within 1e-12 of it
        {0, 25, 1},                      // on the left edge
        {-3, 25, 1},    {100, 25, 2},   {101, 25, 2}, {100 - 1e-11, 25, 0},
        {50, 0, 4},     {50, -1, 4},    {50, 50, 8},  {50, 60, 8},
        {-1, -1, 5},    {101, 51, 10},  {-1, 51, 9},  {101, -1, 6},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(ClipCode(r.x, r.y, X0, Y0, X1, Y1), r.code) << r.x << "," << r.y;
        EXPECT_EQ(ClipPoint(r.x, r.y, X0, Y0, X1, Y1), r.code == 0 ? 0 : 2);
    }
}

TEST(Clip, SegTest) {
    const struct {
        double x1, y1, x2, y2;
        int result;
    } rows[] = {
        {10, 10, 90, 40, 0},   {10, 10, 150, 40, 1},   {-10, 10, 150, 40, 1},
        {-10, 10, -5, 40, 2},  {0, 10, 0, 40, 2},  // on the left edge: both ends have bit 1
        {-10, 60, 110, 70, 2}, {-10, 60, 110, -10, 1},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ClipSegTest(r.x1, r.y1, r.x2, r.y2, X0, Y0, X1, Y1), r.result)
            << r.x1 << "," << r.y1 << " " << r.x2 << "," << r.y2;
}

TEST(Clip, Segment) {
    const struct {
        double x1, y1, x2, y2;
        int result;
        double cx1, cy1, cx2, cy2;  // the ends afterwards
    } rows[] = {
        // Inside: unchanged.
        {10, 10, 90, 40, 0, 10, 10, 90, 40},
        // On the left edge, and wholly beyond one edge: nothing.
        {0, 10, 0, 40, 2, 0, 10, 0, 40},
        {-10, 60, 110, 70, 2, -10, 60, 110, 70},
        // From inside across the right edge: cut at x = 100.
        {50, 10, 150, 30, 1, 50, 10, 100, 20},
        // From the left across the bottom: both ends cut.
        {-20, 30, 40, -30, 1, 0, 10, 10, 0},
        // Through the view from left to right, and from top to bottom (vertical).
        {-50, 25, 150, 25, 1, 0, 25, 100, 25},
        {30, 80, 30, -20, 1, 30, 50, 30, 0},
        // Left of the view and over its top, missing the corner: the cut ends meet.
        {-10, 45, 5, 60, 2, -5, 50, -5, 50},
        // Through the top-left corner exactly: shrinks to a point.
        {-10, 40, 10, 60, 2, 0, 50, 0, 50},
        // A diagonal over the whole view: both ends cut at the corners.
        {-100, -50, 200, 100, 1, 0, 0, 100, 50},
    };
    for (const auto& r : rows) {
        double x1 = r.x1, y1 = r.y1, x2 = r.x2, y2 = r.y2;
        SCOPED_TRACE(testing::Message() << r.x1 << "," << r.y1 << " " << r.x2 << "," << r.y2);
        EXPECT_EQ(ClipSegment(x1, y1, x2, y2, X0, Y0, X1, Y1), r.result);
        if (r.result == 2 && (r.cx1 != r.cx2 || r.cy1 != r.cy2)) continue;
        EXPECT_NEAR(x1, r.cx1, 1e-9);
        EXPECT_NEAR(y1, r.cy1, 1e-9);
        EXPECT_NEAR(x2, r.cx2, 1e-9);
        EXPECT_NEAR(y2, r.cy2, 1e-9);
    }
}

// Ends so far apart that their difference leaves the double range are clipped as well as
// near ones: the visible part comes out finite and on the rectangle's edges.
TEST(Clip, SegmentWithEndsAtTheEndsOfTheDoubleRange) {
    const double big = std::numeric_limits<double>::max();
    double x1 = -big, y1 = 25, x2 = big, y2 = 25;
    ASSERT_EQ(ClipSegment(x1, y1, x2, y2, X0, Y0, X1, Y1), 1);
    EXPECT_EQ(x1, X0);
    EXPECT_EQ(x2, X1);
    EXPECT_EQ(y1, 25);
    EXPECT_EQ(y2, 25);
    // A slanting line from one end of the range to the other: at the rectangle it runs at
    // height 25.
    x1 = -big, y1 = 10, x2 = big, y2 = 40;
    ASSERT_EQ(ClipSegment(x1, y1, x2, y2, X0, Y0, X1, Y1), 1);
    EXPECT_EQ(x1, X0);
    EXPECT_EQ(x2, X1);
    EXPECT_NEAR(y1, 25, 1e-9);
    EXPECT_NEAR(y2, 25, 1e-9);
    // Infinite ends are never visible.
    x1 = -std::numeric_limits<double>::infinity(), y1 = 25, x2 = big, y2 = 25;
    EXPECT_EQ(ClipSegment(x1, y1, x2, y2, X0, Y0, X1, Y1), 2);
}

std::vector<WorldPoint> Clipped(std::vector<WorldPoint> in) {
    std::vector<WorldPoint> out(3, WorldPoint{-7, -7});  // old content is replaced
    const int n = ClipPolygon(in.data(), static_cast<int>(in.size()), out, X0, Y0, X1, Y1);
    out.resize(static_cast<size_t>(std::max(n, 0)));
    return out;
}

// The same polygon: the same vertices in the same cyclic order, from whichever one it starts.
void ExpectPoints(const std::vector<WorldPoint>& got, const std::vector<WorldPoint>& want) {
    ASSERT_EQ(got.size(), want.size());
    auto near = [](WorldPoint a, WorldPoint b) {
        return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9;
    };
    size_t start = 0;
    while (start < got.size() && !near(got[start], want[0])) ++start;
    ASSERT_LT(start, got.size()) << "no vertex at " << want[0].x << "," << want[0].y;
    for (size_t i = 0; i < want.size(); ++i) {
        const WorldPoint g = got[(start + i) % got.size()];
        EXPECT_TRUE(near(g, want[i])) << i << ": " << g.x << "," << g.y;
    }
}

TEST(Clip, PolygonKeepsThePartInside) {
    // Inside (edges included): unchanged.
    ExpectPoints(Clipped({{0, 0}, {100, 0}, {50, 50}}), {{0, 0}, {100, 0}, {50, 50}});
    // Wholly outside: nothing.
    EXPECT_TRUE(Clipped({{-30, 0}, {-10, 0}, {-20, 40}}).empty());
    // A triangle reaching beyond the right edge: cut along it.
    ExpectPoints(Clipped({{50, 10}, {150, 10}, {50, 40}}),
                 {{50, 10}, {100, 10}, {100, 25}, {50, 40}});
    // A rectangle larger than the clip rectangle on every side: the clip rectangle itself.
    auto r = Clipped({{-10, -10}, {110, -10}, {110, 60}, {-10, 60}});
    ASSERT_EQ(r.size(), 4u);
    for (const WorldPoint& p : r) {
        EXPECT_TRUE(p.x == X0 || p.x == X1) << p.x;
        EXPECT_TRUE(p.y == Y0 || p.y == Y1) << p.y;
    }
    // A far vertex at the end of the double range: the triangle below (50, 40) that runs down
    // out of the rectangle, cut at its bottom edge, with every coordinate finite.
    const double big = std::numeric_limits<double>::max();
    ExpectPoints(Clipped({{40, 40}, {60, 40}, {50, -big}}), {{40, 40}, {60, 40}, {60, 0}, {40, 0}});
    ExpectPoints(Clipped({{-big, -big}, {big, -big}, {0, big}}),
                 {{0, 0}, {100, 0}, {100, 50}, {0, 50}});
}

}  // namespace
