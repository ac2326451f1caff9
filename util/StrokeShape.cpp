// The recogniser works on the path resampled at equal steps along its length (uneven speed
// and repeated points vanish), with a twentieth of it left off at each end where the shape is
// judged (hooks vanish). A path whose ends come back together is closed; it is a circle when a
// circle fits it closely all the way round, an outline when its simplified polygon has 3 to 8
// corners. An open path is a line when it stays close to its chord, an arc when a circle
// through its ends and its farthest point fits it.
#include "util/StrokeShape.h"

#include <algorithm>
#include <cmath>

#include "util/Geometry.h"

namespace {

using Points = std::vector<StrokePoint>;

constexpr std::size_t kSamples = 256;  // the resampled path's points, at most
constexpr double kEndTrim = 0.05;      // of the path left off at each end when judging
constexpr double kMinLength = 12.0;    // pixels: shorter strokes are lines

// Open paths.
constexpr double kStraight = 0.08;  // deviation from the chord per chord length: a line
constexpr double kArcFit = 0.06;    // mean radial error per radius of an arc
// Closed paths.
constexpr double kCloseGap = 0.2;     // closest approach of the ends per bounding diagonal
constexpr double kCircleFit = 0.045;  // root mean square radial error per radius of a circle
constexpr double kSimplify = 0.05;    // the polygon's tolerance per bounding diagonal
constexpr double kStraightTurn = 30.0 * kPi / 180.0;  // a smaller turn is no corner
constexpr double kMergeCorners = 0.12;  // corners closer than this per diagonal are one

double Dist(const StrokePoint& a, const StrokePoint& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Distance of p from the line through a and b (from a when they coincide).
double DistToLine(const StrokePoint& p, const StrokePoint& a, const StrokePoint& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::hypot(dx, dy);
    if (len == 0.0) return Dist(p, a);
    return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / len;
}

double Length(const Points& p) {
    double len = 0.0;
    for (std::size_t i = 1; i < p.size(); ++i) len += Dist(p[i - 1], p[i]);
    return len;
}

double Diagonal(std::span<const StrokePoint> p) {
    double x1 = p[0].x, x2 = p[0].x, y1 = p[0].y, y2 = p[0].y;
    for (const StrokePoint& q : p) {
        x1 = std::min(x1, q.x);
        x2 = std::max(x2, q.x);
        y1 = std::min(y1, q.y);
        y2 = std::max(y2, q.y);
    }
    return std::hypot(x2 - x1, y2 - y1);
}

// The finite points, without those closer than half a pixel to the one before.
Points Clean(std::span<const StrokePoint> path) {
    Points out;
    for (const StrokePoint& p : path) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (!out.empty() && Dist(out.back(), p) < 0.5) continue;
        out.push_back(p);
    }
    return out;
}

// The path at equal steps along its length, its ends kept.
Points Resample(const Points& p, double length) {
    const double step = length / static_cast<double>(kSamples - 1);
    Points out{p.front()};
    double carried = 0.0;  // length walked since the last sample
    for (std::size_t i = 1; i < p.size(); ++i) {
        StrokePoint a = p[i - 1];
        const StrokePoint& b = p[i];
        double seg = Dist(a, b);
        while (carried + seg >= step && out.size() < kSamples - 1) {
            const double t = (step - carried) / seg;
            a = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
            out.push_back(a);
            seg = Dist(a, b);
            carried = 0.0;
        }
        carried += seg;
    }
    out.push_back(p.back());
    return out;
}

struct Circle {
    double cx = 0.0, cy = 0.0, r = 0.0;
};

// The mean of the points (not empty).
StrokePoint Mean(std::span<const StrokePoint> p) {
    double mx = 0.0, my = 0.0;
    for (const StrokePoint& q : p) {
        mx += q.x;
        my += q.y;
    }
    return {mx / static_cast<double>(p.size()), my / static_cast<double>(p.size())};
}

// The circle x^2 + y^2 + a x + b y + c = 0 nearest the points by least squares.
bool FitCircle(std::span<const StrokePoint> p, Circle& c) {
    if (p.size() < 3) return false;
    // Centred on the mean for a well-conditioned system.
    const auto [mx, my] = Mean(p);
    double suu = 0, suv = 0, svv = 0, suuu = 0, svvv = 0, suvv = 0, svuu = 0;
    for (const StrokePoint& q : p) {
        const double u = q.x - mx, v = q.y - my;
        suu += u * u;
        suv += u * v;
        svv += v * v;
        suuu += u * u * u;
        svvv += v * v * v;
        suvv += u * v * v;
        svuu += v * u * u;
    }
    const double det = suu * svv - suv * suv;
    if (!(std::fabs(det) > 1e-12)) return false;
    const double bu = 0.5 * (suuu + suvv), bv = 0.5 * (svvv + svuu);
    const double uc = (bu * svv - bv * suv) / det;
    const double vc = (suu * bv - suv * bu) / det;
    const double n = static_cast<double>(p.size());
    c.cx = mx + uc;
    c.cy = my + vc;
    c.r = std::sqrt(uc * uc + vc * vc + (suu + svv) / n);
    return std::isfinite(c.r) && c.r > 0.0;
}

// Root mean square of the points' distances from the circle, per radius.
double RadialError(std::span<const StrokePoint> p, const Circle& c) {
    double sum = 0.0;
    for (const StrokePoint& q : p) {
        const double e = std::hypot(q.x - c.cx, q.y - c.cy) - c.r;
        sum += e * e;
    }
    return std::sqrt(sum / static_cast<double>(p.size())) / c.r;
}

// The angle the points turn through about the centre, summed step by step.
double TurnAbout(std::span<const StrokePoint> p, double cx, double cy) {
    double total = 0.0;
    for (std::size_t i = 1; i < p.size(); ++i) {
        double d =
            std::atan2(p[i].y - cy, p[i].x - cx) - std::atan2(p[i - 1].y - cy, p[i - 1].x - cx);
        if (d > kPi) d -= 2 * kPi;
        if (d < -kPi) d += 2 * kPi;
        total += d;
    }
    return total;
}

// Douglas-Peucker: the indices in (i, j) kept for a polyline within tol of the path.
void Simplify(std::span<const StrokePoint> p, std::size_t i, std::size_t j, double tol,
              std::vector<std::size_t>& keep) {
    if (j <= i + 1) return;
    std::size_t far = i;
    double best = -1.0;
    for (std::size_t k = i + 1; k < j; ++k) {
        const double d = DistToLine(p[k], p[i], p[j]);
        if (d > best) {
            best = d;
            far = k;
        }
    }
    if (best <= tol) return;
    Simplify(p, i, far, tol, keep);
    keep.push_back(far);
    Simplify(p, far, j, tol, keep);
}

// The turn at b on the way a, b, c, in radians (0: straight on).
double TurnAt(const StrokePoint& a, const StrokePoint& b, const StrokePoint& c) {
    const double d = std::atan2(c.y - b.y, c.x - b.x) - std::atan2(b.y - a.y, b.x - a.x);
    return std::fabs(std::remainder(d, 2 * kPi));
}

// The line through the points by total least squares: a point on it and its direction.
bool FitLine(std::span<const StrokePoint> p, StrokePoint& on, StrokePoint& dir) {
    if (p.size() < 2) return false;
    const auto [mx, my] = Mean(p);
    double sxx = 0.0, sxy = 0.0, syy = 0.0;
    for (const StrokePoint& q : p) {
        sxx += (q.x - mx) * (q.x - mx);
        sxy += (q.x - mx) * (q.y - my);
        syy += (q.y - my) * (q.y - my);
    }
    const double a = 0.5 * std::atan2(2.0 * sxy, sxx - syy);
    on = {mx, my};
    dir = {std::cos(a), std::sin(a)};
    return true;
}

bool Cross(const StrokePoint& p1, const StrokePoint& d1, const StrokePoint& p2,
           const StrokePoint& d2, StrokePoint& at) {
    const double det = d1.x * d2.y - d1.y * d2.x;
    if (std::fabs(det) < 1e-9) return false;
    const double t = ((p2.x - p1.x) * d2.y - (p2.y - p1.y) * d2.x) / det;
    at = {p1.x + t * d1.x, p1.y + t * d1.y};
    return true;
}

// The corners of a closed loop (its last point back by its first), or none when it has not
// 3 to 8 of them.
Points Corners(const Points& loop, double diagonal) {
    const std::size_t n = loop.size();
    // Start the polygon at the point farthest from the loop's centroid: a corner.
    const auto [mx, my] = Mean(loop);
    std::size_t first = 0;
    for (std::size_t k = 1; k < n; ++k)
        if (std::hypot(loop[k].x - mx, loop[k].y - my) >
            std::hypot(loop[first].x - mx, loop[first].y - my))
            first = k;
    Points ring(loop.begin() + static_cast<std::ptrdiff_t>(first), loop.end());
    ring.insert(ring.end(), loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(first));
    ring.push_back(ring.front());
    std::vector<std::size_t> keep{0};
    Simplify(ring, 0, ring.size() - 1, kSimplify * diagonal, keep);
    // Vertices where the way hardly turns, and vertices close together (a rounded corner),
    // are dropped until none is left.
    for (bool changed = true; changed && keep.size() >= 3;) {
        changed = false;
        for (std::size_t k = 0; k < keep.size() && keep.size() >= 3; ++k) {
            const StrokePoint& a = ring[keep[(k + keep.size() - 1) % keep.size()]];
            const StrokePoint& b = ring[keep[k]];
            const StrokePoint& c = ring[keep[(k + 1) % keep.size()]];
            if (TurnAt(a, b, c) < kStraightTurn) {
                keep.erase(keep.begin() + static_cast<std::ptrdiff_t>(k));
                changed = true;
                break;
            }
            if (Dist(b, c) < kMergeCorners * diagonal) {
                // The one that turns less goes.
                const StrokePoint& d = ring[keep[(k + 2) % keep.size()]];
                const std::size_t drop =
                    TurnAt(a, b, c) < TurnAt(b, c, d) ? k : (k + 1) % keep.size();
                keep.erase(keep.begin() + static_cast<std::ptrdiff_t>(drop));
                changed = true;
                break;
            }
        }
    }
    const std::size_t m = keep.size();
    if (m < 3 || m > 8) return {};
    // Each side a line fitted to its middle part; each corner where two sides meet.
    std::vector<StrokePoint> on(m), dir(m);
    for (std::size_t k = 0; k < m; ++k) {
        const std::size_t from = keep[k];
        const std::size_t to = k + 1 < m ? keep[k + 1] : ring.size() - 1;
        const std::size_t span = to - from;
        const std::size_t cut = span / 6;
        const std::span<const StrokePoint> side(ring.data() + from + cut, span + 1 - 2 * cut);
        if (!FitLine(side, on[k], dir[k])) return {};
    }
    Points corners(m);
    for (std::size_t k = 0; k < m; ++k) {
        const std::size_t before = (k + m - 1) % m;
        const StrokePoint& vertex = ring[keep[k]];
        StrokePoint at;
        corners[k] = Cross(on[before], dir[before], on[k], dir[k], at) &&
                             Dist(at, vertex) < kMergeCorners * 2 * diagonal
                         ? at
                         : vertex;
    }
    return corners;
}

}  // namespace

StrokeShape RecogniseStroke(std::span<const StrokePoint> path) {
    StrokeShape shape;
    const Points clean = Clean(path);
    if (clean.size() < 3) return shape;
    const double length = Length(clean);
    if (!(length >= kMinLength)) return shape;
    const Points p = Resample(clean, length);
    const std::size_t n = p.size();
    const std::size_t trim = static_cast<std::size_t>(static_cast<double>(n) * kEndTrim);
    const std::span<const StrokePoint> body(p.data() + trim, n - 2 * trim);
    const double diagonal = Diagonal(body);

    // Closed: the ends' parts come back together. The closest approach of the first and the
    // last fifth cuts off what runs past the start.
    const std::size_t fifth = n / 5;
    std::size_t from = 0, to = n - 1;
    double gap = Dist(p.front(), p.back());
    for (std::size_t i = 0; i < fifth; ++i)
        for (std::size_t j = n - fifth; j < n; ++j)
            if (Dist(p[i], p[j]) < gap) {
                gap = Dist(p[i], p[j]);
                from = i;
                to = j;
            }
    if (gap <= kCloseGap * diagonal && length >= 2.0 * diagonal) {
        const Points loop(p.begin() + static_cast<std::ptrdiff_t>(from),
                          p.begin() + static_cast<std::ptrdiff_t>(to) + 1);
        Circle c;
        if (FitCircle(loop, c) && RadialError(loop, c) <= kCircleFit &&
            std::fabs(TurnAbout(loop, c.cx, c.cy)) >= 1.7 * kPi) {
            shape.kind = StrokeShapeKind::kCircle;
            shape.cx = c.cx;
            shape.cy = c.cy;
            shape.r = c.r;
            return shape;
        }
        Points corners = Corners(loop, diagonal);
        if (!corners.empty()) {
            // The first corner is the one the stroke started at.
            std::size_t first = 0;
            for (std::size_t k = 1; k < corners.size(); ++k)
                if (Dist(corners[k], clean.front()) < Dist(corners[first], clean.front()))
                    first = k;
            std::rotate(corners.begin(), corners.begin() + static_cast<std::ptrdiff_t>(first),
                        corners.end());
            shape.kind = StrokeShapeKind::kOutline;
            shape.corners = std::move(corners);
        }
        return shape;
    }

    // Open: a line unless it bulges clearly from its chord like an arc.
    const StrokePoint& s = clean.front();
    const StrokePoint& e = clean.back();
    const double chord = Dist(s, e);
    std::size_t far = trim;
    double dev = -1.0;
    for (std::size_t k = trim; k < n - trim; ++k) {
        const double d = DistToLine(p[k], s, e);
        if (d > dev) {
            dev = d;
            far = k;
        }
    }
    if (!(chord > 0.0) || dev <= kStraight * chord) return shape;
    Circle c;
    const StrokePoint& m = p[far];
    double sa = 0.0, ea = 0.0;
    bool ccw = false;
    if (Circle3P(c.cx, c.cy, c.r, s.x, s.y, m.x, m.y, e.x, e.y, sa, ea, ccw) != 1) return shape;
    double sum = 0.0;
    for (const StrokePoint& q : body) sum += std::fabs(std::hypot(q.x - c.cx, q.y - c.cy) - c.r);
    if (sum / static_cast<double>(body.size()) > kArcFit * c.r) return shape;
    shape.kind = StrokeShapeKind::kArc;
    // The pass point as an index of the path given.
    double best = INFINITY;
    for (std::size_t k = 0; k < path.size(); ++k) {
        const double dk = std::hypot(path[k].x - m.x, path[k].y - m.y);
        if (dk < best) {
            best = dk;
            shape.pass = k;
        }
    }
    return shape;
}
