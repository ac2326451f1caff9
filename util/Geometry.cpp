/*
 * Plane-geometry helpers on doubles: rotation about a centre, direction angles, degree
 * normalising, distances, tolerance comparisons with kTiny, snapping to a step, and segment and
 * three-point-circle constructions. PtLineDist and SegProject both rotate the point by minus the
 * segment's direction about its first end, so the segment lies along the x axis from x1. SegCross
 * finds where the two lines meet from their slopes, then classifies that point with SegProject.
 * Circle3P rejects collinear points with PtLineDist and orders its arc angles with AngleOf.
 */
#include "util/Geometry.h"

#include <algorithm>
#include <cmath>

#include "util/TextConvert.h"

namespace {
constexpr double kZeroVec = 1e-14;
// Slightly less than 2*pi: negative directions are lifted by this amount.
constexpr double kTwoPiLift = 6.28318530717958;
}  // namespace

double RotX(double x, double y, double cx, double cy, double ang) {
    return cx + (x - cx) * std::cos(ang) - (y - cy) * std::sin(ang);
}

double RotY(double x, double y, double cx, double cy, double ang) {
    return cy + (x - cx) * std::sin(ang) + (y - cy) * std::cos(ang);
}

// A vector shorter than kTiny-ish in both coordinates gives 0, and an angle within kTiny of 0
// becomes exactly 0, so a direction just below the x axis does not turn into nearly a whole turn.
double AngleOf(double dx, double dy) {
    if (std::fabs(dx) < kZeroVec && std::fabs(dy) < kZeroVec) return 0.0;
    double a = std::atan2(dy, dx);
    if (SameVal(a, 0.0)) return 0.0;
    if (a < 0.0) a += kTwoPiLift;
    return a;
}

double Norm360(double a) {
    if (!std::isfinite(a)) return 0.0;
    // fmod is used only for huge values, so the loops below run at most about a hundred times; for
    // example -30 gives 330.
    if (std::fabs(a) > 36000.0) a = std::fmod(a, 360.0);
    while (a < 0.0) a += 360.0;
    while (a >= 360.0) a -= 360.0;
    return a;
}

double Dist2P(double x1, double y1, double x2, double y2) {
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

bool SameVal(double a, double b) {
    return std::fabs(a - b) <= kTiny;
}

bool SamePt(double x1, double y1, double x2, double y2) {
    return std::fabs(x2 - x1) <= kTiny && std::fabs(y2 - y1) <= kTiny;
}

double SnapStep(double v, double step) {
    // A step that is not a positive finite number cannot snap anything; the value is kept
    // rather than turned into NaN or a mirrored multiple.
    if (!(step > 0.0) || !std::isfinite(step)) return v;
    // Halves round away from zero: v = -2.5 with step 1 gives trunc(3.0) = 3, so -3.
    const double s = std::trunc(std::fabs(v) / step + 0.5) * step;
    return v >= 0.0 ? s : -s;
}

void SwapReals(double& a, double& b) {
    std::swap(a, b);
}

double PtLineDist(double x1, double y1, double x2, double y2, double px, double py) {
    const double a = AngleOf(x2 - x1, y2 - y1);
    // After the rotation the y offset from y1 is the distance to the infinite line, not the
    // segment.
    return std::fabs(RotY(px, py, x1, y1, -a) - y1);
}

bool SegProject(double& off, double x1, double y1, double x2, double y2, double px, double py) {
    const double a = AngleOf(x2 - x1, y2 - y1);
    const double u = RotX(px, py, x1, y1, -a);
    const double e = RotX(x2, y2, x1, y1, -a);
    // off is signed, positive to the left of the direction from the first end to the second.
    off = RotY(px, py, x1, y1, -a) - y1;
    return x1 - kTiny <= u && u <= e + kTiny;
}

int SegCross(double& ix, double& iy, double x1, double y1, double x2, double y2, double x3,
             double y3, double x4, double y4) {
    const bool vert1 = std::fabs(x1 - x2) <= kTiny;
    const bool vert2 = std::fabs(x3 - x4) <= kTiny;
    if (vert1 && vert2) return 0;
    const double m1 = vert1 ? 0.0 : (y2 - y1) / (x2 - x1);
    const double m2 = vert2 ? 0.0 : (y4 - y3) / (x4 - x3);
    if (vert1) {
        ix = x1;
        iy = y3 + (x1 - x3) * m2;
    } else if (vert2) {
        ix = x3;
        iy = y1 + (x3 - x1) * m1;
    } else {
        if (std::fabs(m1 - m2) <= kTiny) return 0;
        const double b1 = y1 - x1 * m1;
        const double b2 = y3 - x3 * m2;
        ix = (b2 - b1) / (m1 - m2);
        iy = b1 + m1 * ix;
    }
    double off = 0.0;
    const bool on1 = SegProject(off, x1, y1, x2, y2, ix, iy);
    const bool on2 = SegProject(off, x3, y3, x4, y4, ix, iy);
    // 1 when the crossing lies on both segments within kTiny, 2 when the lines cross outside
    // either one; 0 for parallel lines. For (0,0)-(2,2) and (0,2)-(2,0): m1 = 1, m2 = -1, ix = iy
    // = 1, giving 1.
    return (on1 && on2) ? 1 : 2;
}

int Circle3P(double& cx, double& cy, double& r, double x1, double y1, double x2, double y2,
             double x3, double y3, double& sa, double& ea, bool& ccw) {
    cx = cy = r = sa = ea = 0.0;
    ccw = false;
    if (PtLineDist(x1, y1, x2, y2, x3, y3) < kTiny) return 0;
    // Twice the signed area of the triangle. For (1,0), (0,1), (-1,0): d = 2, A = B = 0, so the
    // centre is (0,0) and r = 1.
    const double d = (x3 - x2) * (y1 - y2) - (y3 - y2) * (x1 - x2);
    if (std::fabs(d) < kTiny) return 0;
    const double q2 = x2 * x2 + y2 * y2;
    const double A = q2 - x1 * x1 - y1 * y1;
    const double B = q2 - x3 * x3 - y3 * y3;
    const double ccy = (-0.5 * (x3 - x2) * A + 0.5 * (x1 - x2) * B) / d;
    const double ccx = (-0.5 * (y3 - y2) * A + 0.5 * (y1 - y2) * B) / (-d);
    const double rr = Dist2P(ccx, ccy, x1, y1);
    // Non-finite input (or a centre beyond the range of doubles) gives no circle either.
    if (!(rr >= kTiny) || !std::isfinite(rr) || !std::isfinite(ccx) || !std::isfinite(ccy))
        return 0;
    const double a1 = AngleOf(x1 - ccx, y1 - ccy);
    const double a2 = AngleOf(x2 - ccx, y2 - ccy);
    const double a3 = AngleOf(x3 - ccx, y3 - ccy);
    const double lo = std::min(a1, a3);
    const double hi = std::max(a1, a3);
    const bool inside = lo <= a2 && a2 <= hi;
    double s = inside ? lo : hi;
    double e = inside ? hi : lo;
    // In that example a1 = 0, a2 = pi/2, a3 = pi, so the arc runs 0 to 180 degrees with ccw true.
    ccw = (a1 <= a3) ? inside : !inside;
    cx = ccx;
    cy = ccy;
    r = rr;
    sa = RoundTiny(s * kRadToDeg);
    ea = RoundTiny(e * kRadToDeg);
    return 1;
}
