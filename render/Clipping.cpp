#include "render/Clipping.h"

#include <algorithm>
#include <cmath>

#include "render/ScratchPoints.h"

namespace {
constexpr double kClipEps = 1e-12;

// a * b / c in that order, or a * (b / c) when the product would leave the double range.
double MulDiv(double a, double b, double c) {
    const double p = a * b;
    return std::isfinite(p) ? p / c : a * (b / c);
}

// Moves one end of a segment onto the edges its code names, in the order left, right,
// bottom, top. Every intersection is taken on the unclipped segment through (x0, y0) with
// direction (dx, dy); the code is recomputed after each move.
void ClipEnd(double& x, double& y, double x0, double y0, double dx, double dy, double xmin,
             double ymin, double xmax, double ymax) {
    int code = ClipCode(x, y, xmin, ymin, xmax, ymax);
    if ((code & 1) && std::fabs(dx) > kClipEps) {
        x = xmin;
        y = y0 + MulDiv(xmin - x0, dy, dx);
        code = ClipCode(x, y, xmin, ymin, xmax, ymax);
    }
    if ((code & 2) && std::fabs(dx) > kClipEps) {
        x = xmax;
        y = y0 + MulDiv(xmax - x0, dy, dx);
        code = ClipCode(x, y, xmin, ymin, xmax, ymax);
    }
    if ((code & 4) && std::fabs(dy) > kClipEps) {
        y = ymin;
        x = x0 + MulDiv(ymin - y0, dx, dy);
        code = ClipCode(x, y, xmin, ymin, xmax, ymax);
    }
    if ((code & 8) && std::fabs(dy) > kClipEps) {
        y = ymax;
        x = x0 + MulDiv(ymax - y0, dx, dy);
    }
}
}  // namespace

int ClipCode(double x, double y, double xmin, double ymin, double xmax, double ymax) {
    int code = 0;
    if (y > ymax - kClipEps) code |= 8;
    if (y < ymin + kClipEps) code |= 4;
    if (x > xmax - kClipEps) code |= 2;
    if (x < xmin + kClipEps) code |= 1;
    return code;
}

int ClipPoint(double x, double y, double xmin, double ymin, double xmax, double ymax) {
    return ClipCode(x, y, xmin, ymin, xmax, ymax) == 0 ? 0 : 2;
}

int ClipSegTest(double x1, double y1, double x2, double y2, double xmin, double ymin, double xmax,
                double ymax) {
    const int c1 = ClipCode(x1, y1, xmin, ymin, xmax, ymax);
    const int c2 = ClipCode(x2, y2, xmin, ymin, xmax, ymax);
    if (c1 == 0 && c2 == 0) return 0;
    if (c1 & c2) return 2;
    return 1;
}

int ClipSegment(double& x1, double& y1, double& x2, double& y2, double xmin, double ymin,
                double xmax, double ymax) {
    const int c1 = ClipCode(x1, y1, xmin, ymin, xmax, ymax);
    const int c2 = ClipCode(x2, y2, xmin, ymin, xmax, ymax);
    if (c1 == 0 && c2 == 0) return 0;
    if (c1 & c2) return 2;
    const double x0 = x1, y0 = y1;
    const double dx = x2 - x1, dy = y2 - y1;
    if (!std::isfinite(dx) || !std::isfinite(dy)) {
        // Ends so far apart that their difference leaves the double range: clip at half the
        // scale, where it does not (halving is exact), and scale the result back.
        const bool finite = std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) &&
                            std::isfinite(y2) && std::isfinite(xmin) && std::isfinite(ymin) &&
                            std::isfinite(xmax) && std::isfinite(ymax);
        if (!finite) return 2;
        double hx1 = x1 / 2, hy1 = y1 / 2, hx2 = x2 / 2, hy2 = y2 / 2;
        const int r = ClipSegment(hx1, hy1, hx2, hy2, xmin / 2, ymin / 2, xmax / 2, ymax / 2);
        x1 = hx1 * 2;
        y1 = hy1 * 2;
        x2 = hx2 * 2;
        y2 = hy2 * 2;
        return r;
    }
    if (c1 != 0) ClipEnd(x1, y1, x0, y0, dx, dy, xmin, ymin, xmax, ymax);
    if (c2 != 0) ClipEnd(x2, y2, x0, y0, dx, dy, xmin, ymin, xmax, ymax);
    if (std::fabs(x2 - x1) < kClipEps && std::fabs(y2 - y1) < kClipEps) return 2;
    return 1;
}

namespace {

// One step of Sutherland-Hodgman: keeps the part of in[0 .. n - 1] on the inner side of the
// line where coordinate axis (0 x, 1 y) equals bound; the inner side is above it when
// keepAbove, else below. Points on the line count as inside.
int ClipHalfPlane(const WorldPoint* in, int n, std::vector<WorldPoint>& out, int axis, double bound,
                  bool keepAbove) {
    auto coord = [axis](const WorldPoint& p) { return axis == 0 ? p.x : p.y; };
    auto inside = [&](const WorldPoint& p) {
        return keepAbove ? coord(p) >= bound : coord(p) <= bound;
    };
    // The crossing of the edge a-b with the line, at the fraction t of the way from a to b.
    // When a and b lie so far apart that their difference leaves the double range, t is taken
    // at half the scale; the weighted mean keeps the other coordinate finite too.
    auto crossing = [&](const WorldPoint& a, const WorldPoint& b) {
        const double ca = coord(a), cb = coord(b);
        const double d = cb - ca;
        double t = std::isfinite(d) ? (bound - ca) / d : (bound / 2 - ca / 2) / (cb / 2 - ca / 2);
        t = std::clamp(t, 0.0, 1.0);
        const double other = axis == 0 ? a.y * (1 - t) + b.y * t : a.x * (1 - t) + b.x * t;
        return axis == 0 ? WorldPoint{bound, other} : WorldPoint{other, bound};
    };
    int m = 0;
    auto put = [&](const WorldPoint& p) {
        if (m >= static_cast<int>(out.size())) out.resize(static_cast<size_t>(m) + 64);
        out[static_cast<size_t>(m++)] = p;
    };
    for (int i = 0; i < n; ++i) {
        const WorldPoint& a = in[(i + n - 1) % n];
        const WorldPoint& b = in[i];
        const bool ina = inside(a), inb = inside(b);
        if (ina != inb) put(crossing(a, b));
        if (inb) put(b);
    }
    return m;
}

}  // namespace

int ClipPolygon(const WorldPoint* pts, int n, std::vector<WorldPoint>& out, double xmin,
                double ymin, double xmax, double ymax) {
    // Four half-planes in turn, between out and a second buffer that keeps its capacity.
    thread_local std::vector<WorldPoint> other;
    int m = ClipHalfPlane(pts, n, out, 0, xmin, true);
    m = ClipHalfPlane(out.data(), m, other, 0, xmax, false);
    m = ClipHalfPlane(other.data(), m, out, 1, ymin, true);
    m = ClipHalfPlane(out.data(), m, other, 1, ymax, false);
    if (static_cast<int>(out.size()) < m) out.resize(static_cast<size_t>(m));
    for (int i = 0; i < m; ++i) out[static_cast<size_t>(i)] = other[static_cast<size_t>(i)];
    return m;
}
