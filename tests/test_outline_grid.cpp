// The grid of outlines never misses an outline that passes through a query box: random
// segments (short, long, axis-parallel, points) and rings (thin circles, fat ellipse bands,
// rings far larger than the drawing's spread) against the exact test of every outline, for
// random boxes; and what it cannot list (outlines not finite, too big) is still found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "model/OutlineGrid.h"

namespace {

// Whether the segment meets the box: clipped against each side in turn (Liang-Barsky).
bool SegmentMeets(const OutlineGrid::Segment& s, const PickBox& b) {
    double t0 = 0.0, t1 = 1.0;
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {s.x1 - b.x1, b.x2 - s.x1, s.y1 - b.y1, b.y2 - s.y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) return false;
    }
    return true;
}

// Whether the band between the radii meets the box: its nearest point within the outer radius
// and its farthest point beyond the inner one.
bool RingMeets(const OutlineGrid::Ring& r, const PickBox& b) {
    const double nx = std::clamp(r.cx, b.x1, b.x2) - r.cx, ny = std::clamp(r.cy, b.y1, b.y2) - r.cy;
    const double fx = std::max(std::fabs(b.x1 - r.cx), std::fabs(b.x2 - r.cx));
    const double fy = std::max(std::fabs(b.y1 - r.cy), std::fabs(b.y2 - r.cy));
    return std::hypot(nx, ny) <= r.outer && std::hypot(fx, fy) >= r.inner;
}

TEST(OutlineGrid, NeverMissesAnOutlineThroughTheBox) {
    std::mt19937 rnd(7);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<OutlineGrid::Segment> segments;
    std::vector<OutlineGrid::Ring> rings;
    std::uint32_t key = 0;
    for (int i = 0; i < 3000; ++i) {
        const double x = 1000 * u(rnd), y = 700 * u(rnd);
        const double len = std::pow(10.0, 3 * u(rnd) - 1.5), a = 6.3 * u(rnd);
        switch (i % 5) {
            case 0:  // horizontal
                segments.push_back({key++, x, y, x + len, y});
                break;
            case 1:  // vertical
                segments.push_back({key++, x, y, x, y - len});
                break;
            case 2:  // a point
                segments.push_back({key++, x, y, x, y});
                break;
            default:
                segments.push_back({key++, x, y, x + len * std::cos(a), y + len * std::sin(a)});
        }
        if (i % 3 == 0) {
            const double r = std::pow(10.0, 3 * u(rnd) - 1.5);
            const double inner = i % 2 ? r : r * u(rnd);
            rings.push_back({key++, x, y, inner, r});
        }
    }
    rings.push_back({key++, 500, 350, 5000, 5000});  // far larger than the spread
    segments.push_back({key++, -1e6, 0, 1e6, 1});    // far longer
    segments.push_back({key++, NAN, 0, 1, 1});       // not finite
    rings.push_back({key++, 10, 10, INFINITY, INFINITY});
    OutlineGrid grid;
    grid.Build(segments, rings);

    std::vector<std::uint32_t> found;
    for (int i = 0; i < 4000; ++i) {
        // Half the boxes anywhere, half on a ring's inner or outer edge or a segment's end.
        double x = 1100 * u(rnd) - 50, y = 800 * u(rnd) - 50;
        if (i % 2) {
            const auto& r = rings[static_cast<std::size_t>(i / 2) % rings.size()];
            const double a = 6.3 * u(rnd), rad = i % 4 == 1 ? r.inner : r.outer;
            x = r.cx + rad * std::cos(a);
            y = r.cy + rad * std::sin(a);
        }
        // Tiny boxes on the edges fall into a single cell, where a missed cell shows.
        const double h = i % 2 ? 1e-4 : std::pow(10.0, 2.5 * u(rnd) - 2);
        const PickBox box{x - h, y - h, x + h, y + h};
        found.clear();
        if (!grid.Query(box, found)) continue;  // the caller looks at everything
        const std::set<std::uint32_t> keys(found.begin(), found.end());
        for (const auto& s : segments) {
            if (!std::isnan(s.x1) && SegmentMeets(s, box)) {
                EXPECT_TRUE(keys.count(s.key)) << "segment " << s.key << " at " << x << ", " << y;
            }
        }
        for (const auto& r : rings) {
            if (RingMeets(r, box)) {
                EXPECT_TRUE(keys.count(r.key)) << "ring " << r.key << " at " << x << ", " << y;
            }
        }
        // The outline that is not finite is offered everywhere.
        EXPECT_TRUE(keys.count(segments[segments.size() - 1].key));
    }
    // Boxes the grid does not answer.
    found.clear();
    EXPECT_FALSE(grid.Query({0, 0, NAN, 1}, found));
    EXPECT_FALSE(grid.Query({5, 5, 4, 6}, found));
    EXPECT_FALSE(grid.Query({-1e9, -1e9, 1e9, 1e9}, found));
    EXPECT_TRUE(found.empty());
}

TEST(OutlineGrid, EmptyAndDegenerateGridsAnswer) {
    OutlineGrid grid;
    std::vector<std::uint32_t> found;
    EXPECT_FALSE(grid.Query({0, 0, 1, 1}, found));  // not built
    grid.Build({}, {});
    EXPECT_TRUE(grid.Query({0, 0, 1, 1}, found));
    EXPECT_TRUE(found.empty());
    // Everything on one point.
    const std::vector<OutlineGrid::Segment> one = {{1, 3, 3, 3, 3}, {2, 3, 3, 3, 3}};
    grid.Build(one, {});
    EXPECT_TRUE(grid.Query({2.5, 2.5, 3.5, 3.5}, found));
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::uint32_t>{1, 2}));
}

}  // namespace
