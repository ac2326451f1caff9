/*
 * Hit tests for picking ellipse-based shapes (whole ellipses, arcs, sectors, segments,
 * tangent-cornered regions and rings) against a square pick box of half-size r around the search
 * point. Most tests first express the search point relative to the ellipse through PolarOf. They
 * then compare its distance with the polar radius, widened by r, and check its direction against
 * the sweep from sa over da. The pick functions also return a point in px, py: an arc end, quarter
 * point or corner that lies in the box, or else the centre. The filled variants join an inside
 * test with the outline pick through PickFilled.
 */
#include "util/PickGeometry.h"

#include <cmath>
#include <initializer_list>

#include "util/Geometry.h"

namespace {

constexpr double kTwoPi = 2.0 * kPi;

// An angle brought into [0, 2*pi] by whole turns (2*pi itself stays). Far-off values go
// through fmod first so that the loops end; a value that is not finite gives 0.
double NormAngle(double a) {
    if (!std::isfinite(a)) return 0.0;
    // Above 1000 turns, adding or subtracting 2*pi can fall below the spacing of doubles and leave
    // a unchanged, so the loops would not end.
    if (std::fabs(a) > 1000.0 * kTwoPi) a = std::fmod(a, kTwoPi);
    while (a < 0.0) a += kTwoPi;
    while (a > kTwoPi) a -= kTwoPi;
    return a;
}

// What the curve tests need of S relative to an ellipse: the direction alpha of S seen from
// the centre (against the major axis), its distance d and the polar radius rho there.
struct Polar {
    double alpha, d, rho;
};

Polar PolarOf(const PickSearch& s, double cx, double cy, double a, double he, double ka) {
    Polar p{};
    p.alpha = AngleOf(s.x - cx, s.y - cy) - ka;
    p.d = Dist2P(cx, cy, s.x, s.y);
    // With a = 10 and he = 0.5, rho is 10 at alpha = 0 and 5 at alpha = pi/2.
    p.rho = std::hypot(a * std::cos(p.alpha), a * he * std::sin(p.alpha));
    return p;
}

// Whether the direction alpha lies within the sweep of e: the span from the lower to the
// upper end angle, and the offset of alpha from the lower end, both normalised.
bool WithinSweep(const PickEllipseShape& e, double alpha) {
    // A negative da swaps the ends, so the span is always taken upwards. For example, sa = pi/2
    // and da = -pi/2 give lower 0 and upper pi/2. Then alpha = pi/4 lies inside, while alpha =
    // -pi/4 normalises to 7*pi/4 and lies outside.
    const double lower = e.da >= 0.0 ? e.sa : e.sa + e.da;
    const double upper = e.da >= 0.0 ? e.sa + e.da : e.sa;
    return NormAngle(upper - lower) >= NormAngle(alpha - lower);
}

bool EndInBox(const PickSearch& s, const PickEllipseShape& e) {
    double x = 0.0, y = 0.0;
    EllipsePoint(e, e.sa, x, y);
    if (InPickBox(x, y, s)) return true;
    EllipsePoint(e, e.sa + e.da, x, y);
    return InPickBox(x, y, s);
}

// v counts as zero for the crossing of two lines: v / 1e-12 + 0.5, truncated, is 0.
bool CrossZero(double v) {
    // The test is lopsided around zero: 4e-13 gives trunc(0.9) = 0 and counts, 6e-13 gives 1 and
    // does not, and -1.4e-12 gives trunc(-0.9) = 0 and still counts.
    return std::trunc(v / 1e-12 + 0.5) == 0.0;
}

}  // namespace

bool InPickBox(double x, double y, const PickSearch& s) {
    // A square box, not a circle: each axis is checked against r on its own.
    return std::fabs(x - s.x) <= s.r && std::fabs(y - s.y) <= s.r;
}

double LineSideDist(double x1, double y1, double x2, double y2, double px, double py) {
    // A signed distance from the line through the two points: positive when P lies to the left of
    // the direction from (x1, y1) to (x2, y2).
    const double t = AngleOf(x2 - x1, y2 - y1);
    return (py - y1) * std::cos(t) - (px - x1) * std::sin(t);
}

bool LineCross(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
               double y4, double& x, double& y) {
    // Near-vertical lines have no usable slope and take the branches below. Two vertical lines, or
    // equal slopes, leave x and y untouched and return false.
    const bool vert1 = CrossZero(x1 - x2);
    const bool vert2 = CrossZero(x3 - x4);
    if (vert1 && vert2) return false;
    if (!vert1 && !vert2) {
        const double m1 = (y2 - y1) / (x2 - x1);
        const double m2 = (y4 - y3) / (x4 - x3);
        if (CrossZero(m1 - m2)) return false;
        x = ((y3 - m2 * x3) - (y1 - m1 * x1)) / (m1 - m2);
        y = (y1 - m1 * x1) + m1 * x;
    } else if (vert2) {
        const double m1 = (y2 - y1) / (x2 - x1);
        x = x3;
        y = y1 + m1 * (x3 - x1);
    } else {
        const double m2 = (y4 - y3) / (x4 - x3);
        x = x1;
        y = y3 + m2 * (x1 - x3);
    }
    return true;
}

void EllipsePoint(const PickEllipseShape& e, double t, double& x, double& y) {
    // t is the angle parameter before the rotation by ka about the centre.
    const double lx = e.a * std::cos(t);
    const double ly = e.a * e.he * std::sin(t);
    x = e.cx + RotX(lx, ly, 0.0, 0.0, e.ka);
    y = e.cy + RotY(lx, ly, 0.0, 0.0, e.ka);
}

bool InEllipse(const PickSearch& s, const PickEllipseShape& e) {
    const Polar p = PolarOf(s, e.cx, e.cy, e.a, e.he, e.ka);
    return p.d <= p.rho + s.r;
}

bool InSector(const PickSearch& s, const PickEllipseShape& e) {
    const Polar p = PolarOf(s, e.cx, e.cy, e.a, e.he, e.ka);
    // The negated comparison also rejects a NaN distance or radius.
    if (!(p.d <= p.rho + s.r)) return false;
    if (WithinSweep(e, p.alpha)) return true;
    // Outside the sweep, the sector still counts as hit when an arc end lies in the box.
    return EndInBox(s, e);
}

bool InSegment(const PickSearch& s, const PickEllipseShape& e) {
    const Polar p = PolarOf(s, e.cx, e.cy, e.a, e.he, e.ka);
    if (!(p.d <= p.rho + s.r)) return false;
    if (!WithinSweep(e, p.alpha)) return EndInBox(s, e);
    double xs = 0.0, ys = 0.0, xe = 0.0, ye = 0.0;
    EllipsePoint(e, e.sa, xs, ys);
    EllipsePoint(e, e.sa + e.da, xe, ye);
    const double c = LineSideDist(xs, ys, xe, ye, e.cx, e.cy);
    const double k = LineSideDist(xs, ys, xe, ye, s.x, s.y);
    // The point must lie on the far side of the chord from the centre, with r of tolerance.
    return c >= 0.0 ? k <= s.r : k >= -s.r;
}

void ArcCorners(const PickEllipseShape& e, double& xs, double& ys, double& xe, double& ye,
                double& xk, double& yk) {
    EllipsePoint(e, e.sa, xs, ys);
    EllipsePoint(e, e.sa + e.da, xe, ye);
    // Directions at right angles to sa and sa + da, turned by ka; the corner is where the two
    // 10-unit lines cross. With sa = 0, da = pi and ka = 0, both lines are vertical and do not
    // cross, so the corner falls back to the centre.
    const double ts = e.sa + e.ka + kPi / 2.0;
    const double te = e.sa + e.da + e.ka - kPi / 2.0;
    if (!LineCross(xs, ys, xs + 10.0 * std::cos(ts), ys + 10.0 * std::sin(ts), xe, ye,
                   xe + 10.0 * std::cos(te), ye + 10.0 * std::sin(te), xk, yk)) {
        xk = e.cx;
        yk = e.cy;
    }
}

bool InTangentRegion(const PickSearch& s, const PickEllipseShape& e) {
    const Polar p = PolarOf(s, e.cx, e.cy, e.a, e.he, e.ka);
    // Unlike the other tests, the point must lie outside the curve, no nearer to the centre than
    // rho - r.
    if (p.rho - s.r > p.d) return false;
    double xs = 0.0, ys = 0.0, xe = 0.0, ye = 0.0, xk = 0.0, yk = 0.0;
    ArcCorners(e, xs, ys, xe, ye, xk, yk);
    if (!WithinSweep(e, p.alpha)) return InPickBox(xs, ys, s) || InPickBox(xe, ye, s);
    const double c = LineSideDist(xs, ys, xe, ye, e.cx, e.cy);
    const double h = LineSideDist(xs, ys, xk, yk, s.x, s.y);
    const double i = LineSideDist(xk, yk, xe, ye, s.x, s.y);
    // The point must lie on the same side of both corner lines as the centre lies of the chord,
    // within r.
    if (c >= 0.0) return h >= -s.r && i >= -s.r;
    return h <= s.r && i <= s.r;
}

bool InRing(const PickSearch& s, const PickEllipseShape& e, double ri, double hi) {
    const Polar po = PolarOf(s, e.cx, e.cy, e.a, e.he, e.ka);
    const Polar pi = PolarOf(s, e.cx, e.cy, ri, hi, e.ka);
    // The point must lie between the inner curve (ri, hi), shrunk by r, and the outer curve, grown
    // by r.
    if (po.d > po.rho + s.r || po.d < pi.rho - s.r) return false;
    const double turns = std::fabs(e.da) / kTwoPi;
    // A whole number of turns skips the sweep test. da = 0 also gives a fraction of 0 and counts
    // as a full ring.
    if (turns - std::floor(turns) < 1e-12) return true;  // a full ring
    if (WithinSweep(e, po.alpha)) return true;
    if (EndInBox(s, e)) return true;
    PickEllipseShape inner = e;
    inner.a = ri;
    inner.he = hi;
    return EndInBox(s, inner);
}

bool PickEllipse(const PickSearch& s, const PickEllipseShape& e, double& px, double& py) {
    const Polar p = PolarOf(s, e.cx, e.cy, e.a, e.he, e.ka);
    // The point must lie in a band 2*r wide around the outline.
    if (!(p.rho - s.r <= p.d && p.d <= p.rho + s.r)) return false;
    for (double t : {0.0, kPi / 2.0, kPi, 3.0 * kPi / 2.0}) {
        double x = 0.0, y = 0.0;
        EllipsePoint(e, t, x, y);
        if (InPickBox(x, y, s)) {
            px = x;
            py = y;
            return true;
        }
    }
    // When no quarter point lies in the box, the pick still succeeds, at the centre.
    px = e.cx;
    py = e.cy;
    return true;
}

bool PickArc(const PickSearch& s, const PickEllipseShape& e, double& px, double& py) {
    double x = 0.0, y = 0.0;
    EllipsePoint(e, e.sa, x, y);
    if (!InPickBox(x, y, s)) EllipsePoint(e, e.sa + e.da, x, y);
    if (InPickBox(x, y, s)) {
        px = x;
        py = y;
        return true;
    }
    // The centre is written to px and py even when the function then returns false.
    px = e.cx;
    py = e.cy;
    const Polar p = PolarOf(s, e.cx, e.cy, e.a, e.he, e.ka);
    if (!(p.rho - s.r <= p.d && p.d <= p.rho + s.r)) return false;
    return WithinSweep(e, p.alpha);
}

bool PickCurve(const PickSearch& s, bool full, const PickEllipseShape& e, double& px, double& py) {
    PickEllipseShape n = e;
    if (!std::isfinite(n.da)) n.da = 0.0;
    // da is brought into [-2*pi, 2*pi] with its sign kept, in the same way as in NormAngle.
    if (std::fabs(n.da) > 1000.0 * kTwoPi) n.da = std::fmod(n.da, kTwoPi);
    while (n.da < -kTwoPi) n.da += kTwoPi;
    while (n.da > kTwoPi) n.da -= kTwoPi;
    // A zero sweep or a full turn is treated as a whole ellipse.
    if (full || std::fabs(n.da) < 1e-12 || std::fabs(n.da - kTwoPi) < 1e-12)
        return PickEllipse(s, n, px, py);
    return PickArc(s, n, px, py);
}

namespace {

// A filled curved shape: outside it only its outline's pick counts; inside it always hits,
// at the outline's point when that pick found one, else at the centre.
bool PickFilled(bool inside, bool outlineHit, const PickEllipseShape& e, double& px, double& py) {
    if (inside && !outlineHit) {
        px = e.cx;
        py = e.cy;
    }
    return inside || outlineHit;
}

}  // namespace

bool PickSolidEllipse(const PickSearch& s, const PickEllipseShape& e, double& px, double& py) {
    // The outline pick always runs and may write px and py before PickFilled decides.
    return PickFilled(InEllipse(s, e), PickEllipse(s, e, px, py), e, px, py);
}

bool PickSolidSector(const PickSearch& s, const PickEllipseShape& e, double& px, double& py) {
    return PickFilled(InSector(s, e), PickArc(s, e, px, py), e, px, py);
}

bool PickSolidSegment(const PickSearch& s, const PickEllipseShape& e, double& px, double& py) {
    return PickFilled(InSegment(s, e), PickArc(s, e, px, py), e, px, py);
}

bool PickSolidTangent(const PickSearch& s, const PickEllipseShape& e, double& px, double& py) {
    double xs = 0.0, ys = 0.0, xe = 0.0, ye = 0.0, xk = 0.0, yk = 0.0;
    ArcCorners(e, xs, ys, xe, ye, xk, yk);
    const double corners[3][2] = {{xs, ys}, {xe, ye}, {xk, yk}};
    // The start, end and corner points are tried in that order before any region test.
    for (const auto& c : corners) {
        if (InPickBox(c[0], c[1], s)) {
            px = c[0];
            py = c[1];
            return true;
        }
    }
    return PickFilled(InTangentRegion(s, e), PickArc(s, e, px, py), e, px, py);
}

bool PickRing(const PickSearch& s, const PickEllipseShape& e, double ri, double hi, double& px,
              double& py) {
    // An arc pick counts here only when it found an end point, not the centre.
    auto endPicked = [&](const PickEllipseShape& arc) {
        double x = 0.0, y = 0.0;
        // PickArc also succeeds with the centre inside the sweep; such a pick is refused here, so
        // the ring band test below decides instead.
        if (!PickArc(s, arc, x, y) || (x == arc.cx && y == arc.cy)) return false;
        px = x;
        py = y;
        return true;
    };
    if (endPicked(e)) return true;
    PickEllipseShape inner = e;
    inner.a = ri;
    inner.he = hi;
    if (endPicked(inner)) return true;
    if (!InRing(s, e, ri, hi)) return false;
    px = e.cx;
    py = e.cy;
    return true;
}
