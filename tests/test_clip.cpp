// Clipping of points and segments against a rectangle, with its edge tolerance of 1e-12
// (a point on an edge counts as outside) and its one pass per end.
#include <gtest/gtest.h>

#include "render/clipping.h"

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

}  // namespace
