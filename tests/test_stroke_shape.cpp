// One-stroke shapes: synthetic strokes in device pixels (with jitter, uneven speed, hooks,
// repeated points, closes that fall short or run past the start) and the shape each must give,
// the near misses among them; and the fitted geometry against the strokes' own figures.
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "util/StrokeShape.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
using Path = std::vector<StrokePoint>;

// The figure f(t) for t in [0, 1], at n points spaced by the speed profile (uneven: slow at
// the start, fast at the end), each moved by up to jitter pixels.
Path Sample(const std::function<StrokePoint(double)>& f, int n, double jitter, bool uneven,
            unsigned seed = 1) {
    std::mt19937 rnd(seed);
    std::uniform_real_distribution<double> u(-jitter, jitter);
    Path p;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / (n - 1);
        if (uneven) t = t * t;
        StrokePoint q = f(t);
        q.x += u(rnd);
        q.y += u(rnd);
        p.push_back(q);
    }
    return p;
}

std::function<StrokePoint(double)> Segment(double x1, double y1, double x2, double y2) {
    return [=](double t) { return StrokePoint{x1 + (x2 - x1) * t, y1 + (y2 - y1) * t}; };
}

std::function<StrokePoint(double)> ArcOf(double cx, double cy, double r, double a0, double a1) {
    return [=](double t) {
        const double a = a0 + (a1 - a0) * t;
        return StrokePoint{cx + r * std::cos(a), cy + r * std::sin(a)};
    };
}

// A polygon's outline through the corners and back to the first, plus `over` of its
// perimeter again (negative: stops short), each corner rounded off by `round` pixels.
std::function<StrokePoint(double)> PolygonOf(Path corners, double over = 0.0, double round = 0.0) {
    const std::size_t n = corners.size();
    return [=](double t) {
        std::vector<double> len(n);
        double total = 0.0;
        for (std::size_t k = 0; k < n; ++k) {
            const StrokePoint& a = corners[k];
            const StrokePoint& b = corners[(k + 1) % n];
            len[k] = std::hypot(b.x - a.x, b.y - a.y);
            total += len[k];
        }
        double s = t * total * (1.0 + over);
        for (std::size_t k = 0;; k = (k + 1) % n) {
            if (s <= len[k]) {
                const StrokePoint& a = corners[k];
                const StrokePoint& b = corners[(k + 1) % n];
                StrokePoint q{a.x + (b.x - a.x) * s / len[k], a.y + (b.y - a.y) * s / len[k]};
                // Near the side's end, cut the corner towards the next side.
                const double left = len[k] - s;
                if (round > 0.0 && left < round) {
                    const StrokePoint& c = corners[(k + 2) % n];
                    const double w = (round - left) / round * 0.5;
                    const double lc = std::hypot(c.x - b.x, c.y - b.y);
                    q.x += (c.x - b.x) / lc * round * w * w;
                    q.y += (c.y - b.y) / lc * round * w * w;
                }
                return q;
            }
            s -= len[k];
        }
    };
}

Path WithHook(Path p, double dx, double dy) {
    const StrokePoint end = p.back();
    for (int i = 1; i <= 4; ++i) p.push_back({end.x + dx * i / 4, end.y + dy * i / 4});
    return p;
}

Path WithRepeats(Path p) {
    Path out;
    for (std::size_t i = 0; i < p.size(); ++i) {
        out.push_back(p[i]);
        if (i % 7 == 0) {
            out.push_back(p[i]);
            out.push_back(p[i]);
        }
    }
    return out;
}

const char* Name(StrokeShapeKind k) {
    switch (k) {
        case StrokeShapeKind::kArc:
            return "arc";
        case StrokeShapeKind::kCircle:
            return "circle";
        case StrokeShapeKind::kOutline:
            return "outline";
        default:
            return "line";
    }
}

TEST(StrokeShape, EachStrokeGivesItsShape) {
    using K = StrokeShapeKind;
    const Path rect = {{100, 100}, {400, 100}, {400, 300}, {100, 300}};
    const Path tri = {{100, 300}, {300, 80}, {480, 320}};
    const Path hex = {{200, 100}, {300, 100}, {360, 190}, {300, 280}, {200, 280}, {140, 190}};
    struct Case {
        std::string name;
        Path path;
        K kind;
        std::size_t corners = 0;  // for an outline
    };
    const Case cases[] = {
        {"straight", Sample(Segment(50, 60, 450, 300), 120, 0.0, false), K::kLine},
        {"straight with jitter and uneven speed", Sample(Segment(50, 60, 450, 300), 300, 2.0, true),
         K::kLine},
        {"almost straight: a slight sag",
         Sample(ArcOf(250, -2000, 2200, 1.45, 1.69), 200, 1.0, false), K::kLine},
        {"straight with a hook",
         WithHook(Sample(Segment(50, 60, 450, 60), 120, 1.0, false), -8, 10), K::kLine},
        {"a short stroke", Sample(Segment(10, 10, 16, 14), 10, 0.0, false), K::kLine},
        {"a wiggle",
         Sample(
             [](double t) {
                 return StrokePoint{50 + 400 * t, 200 + 40 * std::sin(t * 6 * kPi)};
             },
             300, 0.5, false),
         K::kLine},
        {"an S",
         Sample(
             [](double t) {
                 return StrokePoint{50 + 400 * t, 200 + 80 * std::sin(t * 2 * kPi)};
             },
             300, 0.5, false),
         K::kLine},
        {"a quarter arc", Sample(ArcOf(200, 200, 150, 0.0, kPi / 2), 150, 1.5, true), K::kArc},
        {"a C that does not close",
         Sample(ArcOf(250, 250, 120, 0.6, 2 * kPi - 0.6), 300, 1.5, false), K::kArc},
        {"an arc with a hook",
         WithHook(Sample(ArcOf(200, 200, 150, 0.0, 2.0), 200, 1.0, false), 9, 6), K::kArc},
        {"a circle", Sample(ArcOf(250, 250, 100, 0.3, 0.3 + 2 * kPi), 400, 1.5, false), K::kCircle},
        {"a circle, uneven speed and repeats",
         WithRepeats(Sample(ArcOf(250, 250, 100, 0.3, 0.3 + 2 * kPi), 400, 1.5, true)), K::kCircle},
        {"a circle closed short", Sample(ArcOf(250, 250, 100, 0, 2 * kPi - 0.3), 400, 1.0, false),
         K::kCircle},
        {"a circle run past its start",
         Sample(ArcOf(250, 250, 100, 0, 2 * kPi + 0.6), 400, 1.0, false), K::kCircle},
        {"a spiral",
         Sample(
             [](double t) {
                 const double r = 60 + 70 * t, a = 2 * kPi * t;
                 return StrokePoint{250 + r * std::cos(a), 250 + r * std::sin(a)};
             },
             400, 0.5, false),
         K::kLine},
        {"a rectangle", Sample(PolygonOf(rect), 400, 1.5, false), K::kOutline, 4},
        {"a rectangle, uneven speed, closed short", Sample(PolygonOf(rect, -0.04), 400, 1.5, true),
         K::kOutline, 4},
        {"a rectangle run past its start", Sample(PolygonOf(rect, 0.08), 400, 1.5, false),
         K::kOutline, 4},
        {"a rounded rectangle", Sample(PolygonOf(rect, 0.0, 40.0), 400, 1.0, false), K::kOutline,
         4},
        {"a triangle", Sample(PolygonOf(tri), 300, 1.5, false), K::kOutline, 3},
        {"a hexagon", Sample(PolygonOf(hex), 500, 1.0, false), K::kOutline, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StrokeShape s = RecogniseStroke(c.path);
        EXPECT_EQ(Name(s.kind), std::string(Name(c.kind)));
        if (c.kind == K::kOutline) {
            EXPECT_EQ(s.corners.size(), c.corners);
        }
    }
}

TEST(StrokeShape, FittedGeometryAgainstTheFigure) {
    // A clean circle: centre and radius within 1 %.
    const StrokeShape circle =
        RecogniseStroke(Sample(ArcOf(300, 200, 120, 1.0, 1.0 + 2 * kPi), 360, 0.0, false));
    ASSERT_EQ(circle.kind, StrokeShapeKind::kCircle);
    EXPECT_NEAR(circle.cx, 300, 1.2);
    EXPECT_NEAR(circle.cy, 200, 1.2);
    EXPECT_NEAR(circle.r, 120, 1.2);

    // An arc's pass point is the path point farthest from its chord: the middle of the arc.
    const Path arc = Sample(ArcOf(200, 200, 150, 0.0, kPi / 2), 151, 0.0, false);
    const StrokeShape a = RecogniseStroke(arc);
    ASSERT_EQ(a.kind, StrokeShapeKind::kArc);
    EXPECT_NEAR(static_cast<double>(a.pass), 75.0, 2.0);

    // A rectangle's corners where its sides meet, within a few pixels despite the jitter.
    const Path rect = {{100, 100}, {400, 100}, {400, 300}, {100, 300}};
    const StrokeShape r = RecogniseStroke(Sample(PolygonOf(rect, 0.02), 400, 1.5, false));
    ASSERT_EQ(r.kind, StrokeShapeKind::kOutline);
    ASSERT_EQ(r.corners.size(), 4u);
    for (const StrokePoint& want : rect) {
        double best = 1e9;
        for (const StrokePoint& got : r.corners)
            best = std::min(best, std::hypot(got.x - want.x, got.y - want.y));
        EXPECT_LT(best, 3.0) << want.x << ", " << want.y;
    }
}

}  // namespace
