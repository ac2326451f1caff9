// Plane geometry helpers: rotations, direction angles with their tolerances, snapping,
// point-to-line relations, crossings and the circle through three points.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "util/Geometry.h"

namespace {

TEST(Geom, RotationPlacesPointsOnTheCircleAroundTheCentre) {
    // (cx + 2, cy) turned by a about (cx, cy) lands at cx + 2cos a, cy + 2sin a.
    const double cx = 3.0, cy = -1.0;
    for (int deg = -360; deg <= 720; deg += 15) {
        const double a = deg * kPi / 180.0;
        EXPECT_NEAR(RotX(cx + 2, cy, cx, cy, a), cx + 2 * std::cos(a), 1e-12) << deg;
        EXPECT_NEAR(RotY(cx + 2, cy, cx, cy, a), cy + 2 * std::sin(a), 1e-12) << deg;
    }
    // A quarter turn of (1, 0) about the origin is (0, 1).
    EXPECT_NEAR(RotX(1, 0, 0, 0, kPi / 2), 0.0, 1e-15);
    EXPECT_NEAR(RotY(1, 0, 0, 0, kPi / 2), 1.0, 1e-15);
}

TEST(Geom, AngleOf) {
    const struct {
        double dx, dy, expected;
    } rows[] = {
        {0, 0, 0},
        {1e-15, -1e-15, 0},  // a zero vector
        {1, 0, 0},
        {1, -1e-11, 0},  // within the tolerance of 0
        {0, 1, kPi / 2},
        {-1, 0, kPi},
        {0, -1, 6.28318530717958 - kPi / 2},
        {1, -1, 6.28318530717958 - kPi / 4},
    };
    for (const auto& r : rows)
        EXPECT_NEAR(AngleOf(r.dx, r.dy), r.expected, 1e-14) << r.dx << "," << r.dy;
    // Just below the x axis: just below 2*pi, lifted by the slightly short constant.
    const double a = AngleOf(1, -1e-9);
    EXPECT_LT(a, 2 * kPi);
    EXPECT_GT(a, 2 * kPi - 2e-9);
    EXPECT_DOUBLE_EQ(a, 6.28318530717958 - 1e-9);
}

TEST(Geom, Norm360BringsDegreesIntoOneTurn) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double in, expected;
    } rows[] = {
        {0, 0},     {359.5, 359.5}, {360, 0},      {725, 5},
        {-90, 270}, {-360, 0},      {-0.5, 359.5}, {1e7 + 30, 310},  // 1e7 = 27777 turns + 280
        {-1e7, 80}, {nan, 0},       {inf, 0},      {-inf, 0},
    };
    for (const auto& r : rows) EXPECT_NEAR(Norm360(r.in), r.expected, 1e-9) << r.in;
    // Beyond a hundred turns the remainder is taken at once: a huge angle still ends.
    const double big = Norm360(1e300);
    EXPECT_GE(big, 0.0);
    EXPECT_LT(big, 360.0);
}

TEST(Geom, DistanceAndEquality) {
    EXPECT_DOUBLE_EQ(Dist2P(1, 1, 4, 5), 5.0);
    EXPECT_TRUE(SameVal(0.0, 1e-10));
    EXPECT_TRUE(SameVal(-5e-11, 5e-11));
    EXPECT_FALSE(SameVal(1.0, 1.0 + 2e-10));
    EXPECT_TRUE(SamePt(0, 0, 1e-10, -1e-10));
    EXPECT_FALSE(SamePt(0, 0, 2e-10, 0));
    EXPECT_FALSE(SamePt(0, 0, 0, 2e-10));
    double a = 1, b = 2;
    SwapReals(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

TEST(Geom, SnapStep) {
    const struct {
        double v, step, expected;
    } rows[] = {
        {2.5, 1, 3},
        {-2.5, 1, -3},
        {2.49, 1, 2},
        {0.04, 0.1, 0},
        {-0.04, 0.1, 0},
        {7.6, 2.5, 7.5},
        {-7.6, 2.5, -7.5},
        {0, 5, 0},
        {1e300, 1, 1e300},
        // A step that cannot snap keeps the value.
        {3.3, 0, 3.3},
        {3.3, -1, 3.3},
    };
    for (const auto& r : rows)
        EXPECT_DOUBLE_EQ(SnapStep(r.v, r.step), r.expected) << r.v << " step " << r.step;
    EXPECT_DOUBLE_EQ(SnapStep(4.2, std::numeric_limits<double>::quiet_NaN()), 4.2);
}

TEST(Geom, PointLineRelations) {
    // Line along y = x from (0, 0) to (4, 4); the point (4, 0) is sqrt(8) away, to the right.
    EXPECT_NEAR(PtLineDist(0, 0, 4, 4, 4, 0), std::sqrt(8.0), 1e-12);
    // Coinciding line points: the vertical distance.
    EXPECT_DOUBLE_EQ(PtLineDist(1, 1, 1, 1, 5, -2), 3.0);

    const struct {
        double px, py;
        bool on;
        double off;
    } rows[] = {
        {2, 3, true, 3},       // above the middle: left of the direction
        {2, -1, true, -1},     // right of it
        {0, 1, true, 1},       // over the first end
        {4, 0, true, 0},       // the second end
        {-1e-11, 0, true, 0},  // within the tolerance before the first end
        {-1e-9, 0, false, 0}, {4 + 1e-9, 5, false, 5},
    };
    for (const auto& r : rows) {
        double off = 99;
        EXPECT_EQ(SegProject(off, 0, 0, 4, 0, r.px, r.py), r.on) << r.px << "," << r.py;
        EXPECT_NEAR(off, r.off, 1e-12);
    }
    // The same along a diagonal segment running the other way.
    double off = 0;
    EXPECT_TRUE(SegProject(off, 4, 4, 0, 0, 3, 1));
    EXPECT_NEAR(off, std::sqrt(2.0), 1e-12);  // (3, 1) is left of the direction (4,4)->(0,0)
}

TEST(Geom, SegCross) {
    const struct {
        double x1, y1, x2, y2, x3, y3, x4, y4;
        int result;
        double ix, iy;
    } rows[] = {
        {0, 0, 4, 4, 0, 4, 4, 0, 1, 2, 2},   // an X
        {0, 0, 4, 0, 2, -1, 2, 3, 1, 2, 0},  // second vertical
        {2, -1, 2, 3, 0, 0, 4, 0, 1, 2, 0},  // first vertical
        {0, 0, 1, 1, 3, 0, 3, 1, 2, 3, 3},   // crossing beyond the first segment
        {0, 0, 4, 0, 4, -2, 4, 2, 1, 4, 0},  // at an end
        {0, 0, 4, 2, 0, 1, 4, 3, 0, 0, 0},   // parallel
        {1, 0, 1, 5, 2, 0, 2, 5, 0, 0, 0},   // both vertical
    };
    for (const auto& r : rows) {
        double ix = 0, iy = 0;
        EXPECT_EQ(SegCross(ix, iy, r.x1, r.y1, r.x2, r.y2, r.x3, r.y3, r.x4, r.y4), r.result);
        if (r.result != 0) {
            EXPECT_NEAR(ix, r.ix, 1e-12);
            EXPECT_NEAR(iy, r.iy, 1e-12);
        }
    }
}

TEST(Geom, Circle3P) {
    const struct {
        double x1, y1, x2, y2, x3, y3;
        double cx, cy, r, sa, ea;
        bool ccw;
    } rows[] = {
        {1, 0, 0, 1, -1, 0, 0, 0, 1, 0, 180, true},
        {-1, 0, 0, 1, 1, 0, 0, 0, 1, 0, 180, false},
        {0, -1, 1, 0, 0, 1, 0, 0, 1, 270, 90, true},  // the arc crosses angle 0
        {0, 1, 1, 0, 0, -1, 0, 0, 1, 270, 90, false},
        // A circle of radius 5 about (10, 20) through 90, 180 and 270 degrees.
        {10, 25, 5, 20, 10, 15, 10, 20, 5, 90, 270, true},
    };
    for (const auto& t : rows) {
        double cx, cy, r, sa, ea;
        bool ccw;
        ASSERT_EQ(Circle3P(cx, cy, r, t.x1, t.y1, t.x2, t.y2, t.x3, t.y3, sa, ea, ccw), 1);
        EXPECT_NEAR(cx, t.cx, 1e-12);
        EXPECT_NEAR(cy, t.cy, 1e-12);
        EXPECT_NEAR(r, t.r, 1e-12);
        EXPECT_DOUBLE_EQ(sa, t.sa);  // rounded to 1e-10: exact degrees
        EXPECT_DOUBLE_EQ(ea, t.ea);
        EXPECT_EQ(ccw, t.ccw);
    }

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double x1, y1, x2, y2, x3, y3;
    } none[] = {
        {0, 0, 1, 1, 2, 2},    // collinear
        {0, 0, 0, 0, 3, 1},    // two points the same
        {5, 5, 5, 5, 5, 5},    // all the same
        {0, 0, nan, 1, 2, 0},  // not a number
    };
    for (const auto& t : none) {
        double cx = 7, cy = 7, r = 7, sa = 7, ea = 7;
        bool ccw = true;
        EXPECT_EQ(Circle3P(cx, cy, r, t.x1, t.y1, t.x2, t.y2, t.x3, t.y3, sa, ea, ccw), 0);
        EXPECT_EQ(cx, 0);
        EXPECT_EQ(cy, 0);
        EXPECT_EQ(r, 0);
        EXPECT_EQ(sa, 0);
        EXPECT_EQ(ea, 0);
        EXPECT_FALSE(ccw);
    }
}

}  // namespace
