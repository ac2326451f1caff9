// The drafting points on segments and elliptic arcs, against answers worked out by hand:
// crossings of every pair of curve types, middles, perpendicular feet and nearest points.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "util/DraftGeometry.h"
#include "util/Geometry.h"

namespace {

struct Pt {
    double x, y;
};

std::vector<Pt> Crossings(const DraftCurve& a, const DraftCurve& b) {
    double xs[8], ys[8];
    const std::size_t n = a.Crossings(b, xs, ys, 8);
    std::vector<Pt> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back({xs[i], ys[i]});
    return out;
}

// True when the points hold p (within tol), in any order.
bool Holds(const std::vector<Pt>& got, Pt p, double tol) {
    for (const Pt& q : got)
        if (std::fabs(q.x - p.x) <= tol && std::fabs(q.y - p.y) <= tol) return true;
    return false;
}

DraftCurve Seg(double x1, double y1, double x2, double y2) {
    return DraftCurve::Segment(x1, y1, x2, y2);
}

DraftCurve Circle(double cx, double cy, double r) {
    return DraftCurve::Ellipse(cx, cy, r, 1.0, 0.0, 0.0, 0.0);
}

// A circular arc from start to end degrees, counter-clockwise.
DraftCurve Arc(double cx, double cy, double r, double start, double end) {
    return DraftCurve::Ellipse(cx, cy, r, 1.0, 0.0, start * kDegToRad,
                               Norm360(end - start) * kDegToRad);
}

TEST(DraftGeometry, CrossingsOfEveryPairAgainstHandAnswers) {
    const double s3 = std::sqrt(3.0);
    struct Case {
        const char* name;
        DraftCurve a, b;
        std::vector<Pt> want;  // exactly these points, in any order
        double tol;
    };
    const Case cases[] = {
        {"line/line, axis-parallel, exact",
         Seg(0, 30, 200, 30),
         Seg(100, -50, 100, 250),
         {{100, 30}},
         0.0},
        {"line/line, diagonals", Seg(0, 0, 10, 10), Seg(0, 10, 10, 0), {{5, 5}}, 1e-12},
        {"line/line, at a line's end", Seg(0, 0, 10, 0), Seg(10, -5, 10, 5), {{10, 0}}, 0.0},
        {"line/line, would cross beyond an end", Seg(0, 0, 10, 0), Seg(11, -5, 11, 5), {}, 0},
        {"line/line, parallel", Seg(0, 0, 10, 0), Seg(0, 1, 10, 1), {}, 0},
        {"line/line, overlapping", Seg(0, 0, 10, 0), Seg(5, 0, 15, 0), {}, 0},
        {"line/circle, through", Seg(-20, 0, 20, 0), Circle(0, 0, 10), {{-10, 0}, {10, 0}}, 0},
        {"line/circle, one side inside", Seg(0, 0, 20, 0), Circle(0, 0, 10), {{10, 0}}, 0},
        {"line/circle, chord",
         Seg(-20, 5, 20, 5),
         Circle(0, 0, 10),
         {{-5 * s3, 5}, {5 * s3, 5}},
         1e-12},
        {"line/circle, miss", Seg(-20, 11, 20, 11), Circle(0, 0, 10), {}, 0},
        {"line/arc, only on the arc", Seg(-20, 0, 20, 0), Arc(0, 0, 10, -90, 90), {{10, 0}}, 0},
        {"circle/circle", Circle(0, 0, 10), Circle(10, 0, 10), {{5, 5 * s3}, {5, -5 * s3}}, 1e-12},
        {"circle/circle, apart", Circle(0, 0, 1), Circle(10, 0, 1), {}, 0},
        {"circle/circle, concentric", Circle(0, 0, 5), Circle(0, 0, 10), {}, 0},
        {"arc/arc, upper halves",
         Arc(0, 0, 10, 0, 180),
         Arc(10, 0, 10, 0, 180),
         {{5, 5 * s3}},
         1e-12},
        {"arc/arc, sweeps apart", Arc(0, 0, 10, 180, 270), Arc(10, 0, 10, 0, 90), {}, 0},
        // x^2/400 + y^2/100 = 1 meets x = 10 at y = ±5 sqrt 3.
        {"line/ellipse",
         Seg(10, -20, 10, 20),
         DraftCurve::Ellipse(0, 0, 20, 0.5, 0.0, 0.0, 0.0),
         {{10, 5 * s3}, {10, -5 * s3}},
         1e-9},
        // The same ellipse turned a quarter turn: its major axis along y.
        {"line/tilted ellipse",
         Seg(-20, 10, 20, 10),
         DraftCurve::Ellipse(0, 0, 20, 0.5, kPi / 2, 0.0, 0.0),
         {{5 * s3, 10}, {-5 * s3, 10}},
         1e-9},
        // x^2/400 + y^2/100 = 1 and x^2 + y^2 = 225: 3x^2/4 = 125, y^2 = 225 - 500/3.
        {"ellipse/circle, four crossings",
         DraftCurve::Ellipse(0, 0, 20, 0.5, 0.0, 0.0, 0.0),
         Circle(0, 0, 15),
         {{std::sqrt(500.0 / 3), std::sqrt(175.0 / 3)},
          {-std::sqrt(500.0 / 3), std::sqrt(175.0 / 3)},
          {std::sqrt(500.0 / 3), -std::sqrt(175.0 / 3)},
          {-std::sqrt(500.0 / 3), -std::sqrt(175.0 / 3)}},
         1e-9},
        // A small circle on a large ellipse's end: found by sampling the smaller curve.
        {"small circle on a large ellipse",
         DraftCurve::Ellipse(0, 0, 1000, 0.5, 0.0, 0.0, 0.0),
         DraftCurve::Ellipse(1000, 0, 1, 0.999999, 0.0, 0.0, 0.0),
         {},
         -1},
        {"degenerate segment", Seg(1, 1, 1, 1), Seg(0, 0, 2, 2), {}, 0},
        {"not finite", Seg(0, 0, NAN, 1), Seg(0, 1, 1, 0), {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool swapped : {false, true}) {
            const std::vector<Pt> got = swapped ? Crossings(c.b, c.a) : Crossings(c.a, c.b);
            if (c.tol < 0) {
                // Only the count is known by hand: two crossings, each on both curves.
                ASSERT_EQ(got.size(), 2u);
                for (const Pt& p : got) {
                    EXPECT_NEAR(std::hypot(p.x - 1000, p.y), 1.0, 1e-6);
                    EXPECT_NEAR(p.x * p.x / 1e6 + p.y * p.y / 250000.0, 1.0, 1e-9);
                }
                continue;
            }
            ASSERT_EQ(got.size(), c.want.size()) << "swapped " << swapped;
            for (const Pt& w : c.want)
                EXPECT_TRUE(Holds(got, w, c.tol)) << w.x << ", " << w.y << " swapped " << swapped;
        }
    }
}

// Near the pointer the crossings of two ellipses are searched only along the part of one that
// can reach it: the crossing there is still found exactly, the far ones are not looked for.
TEST(DraftGeometry, CrossingsOfEllipsesNearThePointer) {
    const DraftCurve e = DraftCurve::Ellipse(0, 0, 20, 0.5, 0.0, 0.0, 0.0);
    const DraftCurve c = Circle(0, 0, 15);
    const Pt want{std::sqrt(500.0 / 3), std::sqrt(175.0 / 3)};
    for (double reach : {0.01, 0.5, 3.0}) {
        SCOPED_TRACE(reach);
        for (bool swapped : {false, true}) {
            double xs[8], ys[8];
            const std::size_t n =
                swapped ? c.Crossings(e, xs, ys, 8, want.x + 0.3 * reach, want.y, reach)
                        : e.Crossings(c, xs, ys, 8, want.x + 0.3 * reach, want.y, reach);
            ASSERT_GE(n, 1u);
            std::vector<Pt> got;
            for (std::size_t i = 0; i < n; ++i) got.push_back({xs[i], ys[i]});
            EXPECT_TRUE(Holds(got, want, 1e-9));
            EXPECT_FALSE(Holds(got, {-want.x, -want.y}, 1.0));
        }
    }
    // An elliptic arc ending short of the crossing has none there.
    const DraftCurve arc = DraftCurve::Ellipse(0, 0, 20, 0.5, 0.0, 0.0, 0.5);
    double xs[8], ys[8];
    EXPECT_EQ(arc.Crossings(c, xs, ys, 8, want.x, want.y, 0.5), 0u);
}

TEST(DraftGeometry, MiddlesFeetAndNearestPoints) {
    const double h = std::sqrt(0.5);
    double x = 0, y = 0;
    // Middles: a segment's, an arc's (by its parameter), none for a whole circle.
    ASSERT_TRUE(Seg(120, 60, 200, 100).Midpoint(x, y));
    EXPECT_EQ(x, 160);
    EXPECT_EQ(y, 80);
    ASSERT_TRUE(Arc(0, 0, 10, 0, 90).Midpoint(x, y));
    EXPECT_NEAR(x, 10 * h, 1e-12);
    EXPECT_NEAR(y, 10 * h, 1e-12);
    ASSERT_TRUE(Arc(0, 0, 10, 270, 90).Midpoint(x, y));  // across 0 degrees
    EXPECT_NEAR(x, 10, 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);
    EXPECT_FALSE(Circle(0, 0, 10).Midpoint(x, y));

    // Feet: on a segment only within it; on a circle both, on an arc those on it; none on an
    // ellipse or from a circle's centre.
    double xs[2], ys[2];
    ASSERT_EQ(Seg(0, 0, 100, 0).PerpendicularFeet(30, 40, xs, ys), 1u);
    EXPECT_EQ(xs[0], 30);
    EXPECT_EQ(ys[0], 0);
    EXPECT_EQ(Seg(0, 0, 100, 0).PerpendicularFeet(130, 40, xs, ys), 0u);
    ASSERT_EQ(Circle(0, 0, 10).PerpendicularFeet(30, 40, xs, ys), 2u);
    EXPECT_NEAR(xs[0], 6, 1e-12);
    EXPECT_NEAR(ys[0], 8, 1e-12);
    EXPECT_NEAR(xs[1], -6, 1e-12);
    EXPECT_NEAR(ys[1], -8, 1e-12);
    ASSERT_EQ(Arc(0, 0, 10, 0, 90).PerpendicularFeet(30, 40, xs, ys), 1u);
    EXPECT_EQ(Circle(0, 0, 10).PerpendicularFeet(0, 0, xs, ys), 0u);
    EXPECT_EQ(DraftCurve::Ellipse(0, 0, 20, 0.5, 0, 0, 0).PerpendicularFeet(30, 40, xs, ys), 0u);

    // Nearest points: clamped to a segment's ends; radial on a circle; the nearer end off an
    // arc's sweep; on an ellipse the point where the normal passes through the pointer.
    ASSERT_TRUE(Seg(0, 0, 100, 0).Nearest(30, 2, x, y));
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 0);
    ASSERT_TRUE(Seg(0, 0, 100, 0).Nearest(-5, 2, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    ASSERT_TRUE(Circle(0, 0, 10).Nearest(6, 8.1, x, y));
    EXPECT_NEAR(std::hypot(x, y), 10, 1e-12);
    EXPECT_NEAR(std::atan2(y, x), std::atan2(8.1, 6), 1e-12);
    ASSERT_TRUE(Arc(0, 0, 10, 0, 90).Nearest(-1, -9, x, y));
    EXPECT_NEAR(x, 10, 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);
    const DraftCurve e = DraftCurve::Ellipse(0, 0, 20, 0.5, 0, 0, 0);
    ASSERT_TRUE(e.Nearest(0, 11, x, y));
    EXPECT_NEAR(x, 0, 1e-6);
    EXPECT_NEAR(y, 10, 1e-9);
    ASSERT_TRUE(e.Nearest(14, 7.5, x, y));
    EXPECT_NEAR(x * x / 400 + y * y / 100, 1.0, 1e-9);  // on the ellipse
    // The normal at (x, y), (x / 400, y / 100), is parallel to the way to the pointer.
    EXPECT_NEAR((14 - x) * (y / 100) - (7.5 - y) * (x / 400), 0.0, 1e-9);
    // The quarter of it from 0 to 90 degrees: the same inside; its start end beyond.
    const DraftCurve quarter = DraftCurve::Ellipse(0, 0, 20, 0.5, 0, 0, kPi / 2);
    double qx = 0, qy = 0;
    ASSERT_TRUE(quarter.Nearest(14, 7.5, qx, qy));
    EXPECT_NEAR(qx, x, 1e-9);
    EXPECT_NEAR(qy, y, 1e-9);
    ASSERT_TRUE(quarter.Nearest(25, -5, qx, qy));
    EXPECT_NEAR(qx, 20, 1e-9);
    EXPECT_NEAR(qy, 0, 1e-9);
}

}  // namespace
