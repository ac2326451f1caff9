#include "util/DraftGeometry.h"

#include <algorithm>
#include <cmath>

#include "util/Geometry.h"

namespace {

constexpr double kTwoPi = 2.0 * kPi;
// A crossing or foot within this fraction of a segment's length beyond an end still counts,
// so that a crossing exactly at an end survives the rounding of its parameter.
constexpr double kEndSlack = 1e-9;
// Samples over a whole turn where an ellipse's crossings or nearest point are searched
// numerically; the sample intervals are then refined by bisection.
constexpr int kTurnSamples = 720;
constexpr int kBisections = 64;

bool Finite(double v) {
    return std::isfinite(v);
}

double Cross(double ax, double ay, double bx, double by) {
    return ax * by - ay * bx;
}

// An angle brought into [0, 2 pi).
double Turn(double a) {
    a = std::fmod(a, kTwoPi);
    return a < 0.0 ? a + kTwoPi : a;
}

std::size_t Put(double x, double y, double* xs, double* ys, std::size_t n, std::size_t capacity) {
    if (n >= capacity || !Finite(x) || !Finite(y)) return n;
    xs[n] = x;
    ys[n] = y;
    return n + 1;
}

}  // namespace

DraftCurve DraftCurve::Segment(double x1, double y1, double x2, double y2) {
    DraftCurve c;
    c.segment_ = true;
    c.x1_ = x1;
    c.y1_ = y1;
    c.x2_ = x2;
    c.y2_ = y2;
    c.usable_ = Finite(x1) && Finite(y1) && Finite(x2) && Finite(y2) &&
                (std::fabs(x2 - x1) > kTiny || std::fabs(y2 - y1) > kTiny);
    return c;
}

DraftCurve DraftCurve::Ellipse(double cx, double cy, double a, double ratio, double tilt,
                               double start, double sweep) {
    DraftCurve c;
    c.segment_ = false;
    c.cx_ = cx;
    c.cy_ = cy;
    c.a_ = std::fabs(a);
    c.ratio_ = std::fabs(ratio);
    // A tilt of zero keeps cos 1 and sin 0 exactly, as the drawing of a circle does.
    c.cosTilt_ = tilt == 0.0 ? 1.0 : std::cos(tilt);
    c.sinTilt_ = tilt == 0.0 ? 0.0 : std::sin(tilt);
    c.start_ = Finite(start) ? Turn(start) : 0.0;
    c.whole_ = !Finite(sweep) || std::fabs(sweep) <= kTiny || std::fabs(sweep) >= kTwoPi - kTiny;
    c.sweep_ = c.whole_ ? kTwoPi : Turn(sweep);
    c.usable_ = Finite(cx) && Finite(cy) && Finite(c.a_) && Finite(c.ratio_) && Finite(tilt) &&
                c.a_ > kTiny && c.ratio_ > kTiny && Finite(c.a_ * std::max(1.0, c.ratio_));
    return c;
}

bool DraftCurve::IsCircular() const {
    return !segment_ && std::fabs(ratio_ - 1.0) <= kTiny;
}

void DraftCurve::PointAt(double t, double& x, double& y) const {
    if (segment_) {
        x = x1_ + t * (x2_ - x1_);
        y = y1_ + t * (y2_ - y1_);
        return;
    }
    const double lx = a_ * std::cos(t), ly = a_ * ratio_ * std::sin(t);
    x = cx_ + lx * cosTilt_ - ly * sinTilt_;
    y = cy_ + lx * sinTilt_ + ly * cosTilt_;
}

void DraftCurve::ToUnit(double x, double y, double& u, double& v) const {
    const double dx = x - cx_, dy = y - cy_;
    u = (dx * cosTilt_ + dy * sinTilt_) / a_;
    v = (-dx * sinTilt_ + dy * cosTilt_) / (a_ * ratio_);
}

double DraftCurve::ParameterOf(double x, double y) const {
    double u = 0.0, v = 0.0;
    ToUnit(x, y, u, v);
    return std::atan2(v, u);
}

bool DraftCurve::OnSweep(double t) const {
    if (whole_) return true;
    const double d = Turn(t - start_);
    return d <= sweep_ + 1e-9 || d >= kTwoPi - 1e-9;
}

double DraftCurve::Implicit(double x, double y) const {
    double u = 0.0, v = 0.0;
    ToUnit(x, y, u, v);
    return u * u + v * v - 1.0;
}

double DraftCurve::ReachFrom(double x, double y) const {
    if (segment_) {
        double nx = 0.0, ny = 0.0;
        Nearest(x, y, nx, ny);
        return std::hypot(x - nx, y - ny);
    }
    // Mapping the plane onto the unit frame shortens no distance by more than the smallest
    // radius: the distance from the unit circle there, times that radius, is a lower bound;
    // and a point of an arc within d of (x, y) has a parameter within pi d / (smallest
    // radius) of the one toward (x, y) (see ParametersNear).
    double u = 0.0, v = 0.0;
    ToUnit(x, y, u, v);
    const double smallest = a_ * std::min(1.0, ratio_);
    const double off = std::fabs(std::hypot(u, v) - 1.0) * smallest;
    if (whole_) return off;
    const double d = Turn(std::atan2(v, u) - start_);
    const double gap = d <= sweep_ ? 0.0 : std::min(d - sweep_, kTwoPi - d);
    return std::max(off, gap * smallest / kPi);
}

std::size_t DraftCurve::Crossings(const DraftCurve& other, double* xs, double* ys,
                                  std::size_t capacity, double nearX, double nearY,
                                  double reach) const {
    if (!usable_ || !other.usable_) return 0;
    if (segment_ && other.segment_) {
        const double dx1 = x2_ - x1_, dy1 = y2_ - y1_;
        const double dx2 = other.x2_ - other.x1_, dy2 = other.y2_ - other.y1_;
        const double d = Cross(dx1, dy1, dx2, dy2);
        // Parallel (or overlapping) segments have no single crossing.
        if (std::fabs(d) <= kTiny * std::hypot(dx1, dy1) * std::hypot(dx2, dy2)) return 0;
        const double ex = other.x1_ - x1_, ey = other.y1_ - y1_;
        const double t = Cross(ex, ey, dx2, dy2) / d;
        const double u = Cross(ex, ey, dx1, dy1) / d;
        if (t < -kEndSlack || t > 1.0 + kEndSlack || u < -kEndSlack || u > 1.0 + kEndSlack)
            return 0;
        double x = 0.0, y = 0.0;
        PointAt(t, x, y);
        // An axis-parallel segment gives its own coordinate exactly.
        if (other.x1_ == other.x2_) x = other.x1_;
        if (other.y1_ == other.y2_) y = other.y1_;
        if (x1_ == x2_) x = x1_;
        if (y1_ == y2_) y = y1_;
        return Put(x, y, xs, ys, 0, capacity);
    }
    if (segment_) return other.SegmentCrossings(*this, xs, ys, capacity);
    if (other.segment_) return SegmentCrossings(other, xs, ys, capacity);
    if (IsCircular() && other.IsCircular()) return CircleCrossings(other, xs, ys, capacity);
    // Sampling the smaller curve finds the crossings of a small ellipse on a large one.
    const double mine = a_ * std::max(1.0, ratio_);
    const double theirs = other.a_ * std::max(1.0, other.ratio_);
    return mine <= theirs ? SampledCrossings(other, xs, ys, capacity, nearX, nearY, reach)
                          : other.SampledCrossings(*this, xs, ys, capacity, nearX, nearY, reach);
}

// This curve is an ellipse, seg a segment: the segment's points in the ellipse's unit frame
// meet the unit circle where |U + t D| = 1.
std::size_t DraftCurve::SegmentCrossings(const DraftCurve& seg, double* xs, double* ys,
                                         std::size_t capacity) const {
    double u1 = 0.0, v1 = 0.0, u2 = 0.0, v2 = 0.0;
    ToUnit(seg.x1_, seg.y1_, u1, v1);
    ToUnit(seg.x2_, seg.y2_, u2, v2);
    const double du = u2 - u1, dv = v2 - v1;
    const double A = du * du + dv * dv;
    const double B = 2.0 * (u1 * du + v1 * dv);
    const double C = u1 * u1 + v1 * v1 - 1.0;
    if (!(A > 0.0)) return 0;
    const double disc = B * B - 4.0 * A * C;
    if (disc < 0.0) return 0;
    const double root = std::sqrt(disc);
    // The stable pair of roots of a quadratic.
    const double q = -0.5 * (B + std::copysign(root, B));
    double ts[2] = {q / A, q != 0.0 ? C / q : q / A};
    const std::size_t roots = root == 0.0 ? 1 : 2;
    std::size_t n = 0;
    for (std::size_t i = 0; i < roots; ++i) {
        const double t = ts[i];
        if (!(t >= -kEndSlack && t <= 1.0 + kEndSlack)) continue;
        double x = 0.0, y = 0.0;
        seg.PointAt(t, x, y);
        if (seg.x1_ == seg.x2_) x = seg.x1_;
        if (seg.y1_ == seg.y2_) y = seg.y1_;
        if (OnSweepAt(x, y)) n = Put(x, y, xs, ys, n, capacity);
    }
    return n;
}

std::size_t DraftCurve::CircleCrossings(const DraftCurve& other, double* xs, double* ys,
                                        std::size_t capacity) const {
    const double dx = other.cx_ - cx_, dy = other.cy_ - cy_;
    const double d = std::hypot(dx, dy);
    const double r1 = a_, r2 = other.a_;
    if (!(d > kTiny) || d > r1 + r2 || d < std::fabs(r1 - r2)) return 0;
    const double along = (r1 * r1 - r2 * r2 + d * d) / (2.0 * d);
    const double h = std::sqrt(std::max(0.0, r1 * r1 - along * along));
    const double mx = cx_ + along * dx / d, my = cy_ + along * dy / d;
    const double px = -dy / d * h, py = dx / d * h;
    std::size_t n = 0;
    const int sides = h == 0.0 ? 1 : 2;
    for (int s = 0; s < sides; ++s) {
        const double x = s == 0 ? mx + px : mx - px;
        const double y = s == 0 ? my + py : my - py;
        if (OnSweepAt(x, y) && other.OnSweepAt(x, y)) n = Put(x, y, xs, ys, n, capacity);
    }
    return n;
}

// In the ellipse's unit frame, where it is the unit circle, a point within reach of (x, y) lies
// within rho = reach / (smallest radius) of the image c of (x, y), and so within 2 rho of the
// circle's point p nearest to c, which lies in the direction of c. A chord of 2 rho spans at
// most pi rho of parameter (a chord of a turn's part d is 2 sin(d / 2) >= 2 d / pi).
bool DraftCurve::ParametersNear(double x, double y, double reach, double& from, double& to) const {
    const double rho = reach / (a_ * std::min(1.0, ratio_));
    const double half = kPi * rho * (1.0 + 1e-9);
    if (!(half < kPi) || !Finite(x) || !Finite(y)) return false;
    const double t = ParameterOf(x, y);
    from = t - half;
    to = t + half;
    return true;
}

// Crossings of this ellipse with another one: the other's equation changes sign between
// samples along this one (along its part near the pointer only, when a reach is given);
// bisection narrows each change down.
std::size_t DraftCurve::SampledCrossings(const DraftCurve& other, double* xs, double* ys,
                                         std::size_t capacity, double nearX, double nearY,
                                         double reach) const {
    double from = start_, to = start_ + sweep_;
    const bool near = ParametersNear(nearX, nearY, reach, from, to);
    const double span = to - from;
    const int samples = std::max(8, static_cast<int>(std::ceil(kTurnSamples * span / kTwoPi)));
    auto value = [&](double t) {
        double x = 0.0, y = 0.0;
        PointAt(t, x, y);
        return other.Implicit(x, y);
    };
    std::size_t n = 0;
    double t0 = from, f0 = value(t0);
    for (int i = 1; i <= samples && n < capacity; ++i) {
        const double t1 = from + span * i / samples;
        const double f1 = value(t1);
        if ((f0 <= 0.0) != (f1 <= 0.0)) {
            double lo = t0, hi = t1, flo = f0;
            for (int k = 0; k < kBisections; ++k) {
                const double mid = 0.5 * (lo + hi);
                const double fm = value(mid);
                if ((fm <= 0.0) == (flo <= 0.0)) {
                    lo = mid;
                    flo = fm;
                } else {
                    hi = mid;
                }
            }
            const double t = 0.5 * (lo + hi);
            double x = 0.0, y = 0.0;
            PointAt(t, x, y);
            if ((!near || OnSweep(t)) && other.OnSweepAt(x, y)) n = Put(x, y, xs, ys, n, capacity);
        }
        t0 = t1;
        f0 = f1;
    }
    return n;
}

bool DraftCurve::Midpoint(double& x, double& y) const {
    if (!usable_) return false;
    if (segment_) {
        x = 0.5 * (x1_ + x2_);
        y = 0.5 * (y1_ + y2_);
        return true;
    }
    if (whole_) return false;
    PointAt(start_ + 0.5 * sweep_, x, y);
    return Finite(x) && Finite(y);
}

std::size_t DraftCurve::PerpendicularFeet(double fx, double fy, double* xs, double* ys) const {
    if (!usable_ || !Finite(fx) || !Finite(fy)) return 0;
    if (segment_) {
        const double dx = x2_ - x1_, dy = y2_ - y1_;
        const double t = ((fx - x1_) * dx + (fy - y1_) * dy) / (dx * dx + dy * dy);
        if (!(t >= -kEndSlack && t <= 1.0 + kEndSlack)) return 0;
        double x = 0.0, y = 0.0;
        PointAt(t, x, y);
        if (x1_ == x2_) x = x1_;
        if (y1_ == y2_) y = y1_;
        return Put(x, y, xs, ys, 0, 2);
    }
    if (!IsCircular()) return 0;
    const double dx = fx - cx_, dy = fy - cy_;
    const double d = std::hypot(dx, dy);
    if (!(d > kTiny)) return 0;  // from the centre every point is a foot
    std::size_t n = 0;
    for (double side : {1.0, -1.0}) {
        const double x = cx_ + side * a_ * dx / d, y = cy_ + side * a_ * dy / d;
        if (OnSweepAt(x, y)) n = Put(x, y, xs, ys, n, 2);
    }
    return n;
}

bool DraftCurve::Nearest(double px, double py, double& x, double& y) const {
    if (!usable_ || !Finite(px) || !Finite(py)) return false;
    if (segment_) {
        const double dx = x2_ - x1_, dy = y2_ - y1_;
        const double t =
            std::clamp(((px - x1_) * dx + (py - y1_) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        PointAt(t, x, y);
        if (x1_ == x2_) x = x1_;
        if (y1_ == y2_) y = y1_;
        return true;
    }
    auto distance = [&](double t) {
        double qx = 0.0, qy = 0.0;
        PointAt(t, qx, qy);
        return std::hypot(qx - px, qy - py);
    };
    if (IsCircular()) {
        const double dx = px - cx_, dy = py - cy_;
        const double d = std::hypot(dx, dy);
        if (d > kTiny) {
            const double t =
                std::atan2(dy * cosTilt_ - dx * sinTilt_, dx * cosTilt_ + dy * sinTilt_);
            if (OnSweep(t)) {
                x = cx_ + a_ * dx / d;
                y = cy_ + a_ * dy / d;
                return true;
            }
        }
        // Off the sweep (or at the centre): the nearer end.
        const double end = start_ + sweep_;
        const double t = distance(start_) <= distance(end) ? start_ : end;
        PointAt(t, x, y);
        return true;
    }
    // An ellipse: the best sample, then a golden-section search around it. The nearest point
    // is no farther than the point in the pointer's direction in the unit frame, so only the
    // parameters within that distance are sampled, where they are less than a turn.
    double from = start_, to = start_ + sweep_;
    const double toward = ParameterOf(px, py);
    double near0 = 0.0, near1 = 0.0;
    if (OnSweep(toward) && ParametersNear(px, py, distance(toward), near0, near1)) {
        if (whole_) {
            from = near0;
            to = near1;
        } else {
            // The window measured from the arc's start (it holds the parameter toward the
            // pointer, which is on the sweep), clipped to the sweep.
            double a = Turn(near0 - start_);
            if (a > sweep_) a -= kTwoPi;
            from = start_ + std::max(a, 0.0);
            to = start_ + std::min(a + (near1 - near0), sweep_);
        }
    }
    const int samples =
        std::max(8, static_cast<int>(std::ceil(kTurnSamples * (to - from) / kTwoPi)));
    const double step = (to - from) / samples;
    double best = from, bestD = distance(from);
    for (int i = 1; i <= samples; ++i) {
        const double u = from + step * i;
        const double du = distance(u);
        if (du < bestD) {
            bestD = du;
            best = u;
        }
    }
    // The arc's ends are candidates too.
    if (!whole_) {
        for (double end : {start_, start_ + sweep_})
            if (distance(end) < bestD) {
                bestD = distance(end);
                best = end;
            }
    }
    double lo = whole_ ? best - step : std::max(start_, best - step);
    double hi = whole_ ? best + step : std::min(start_ + sweep_, best + step);
    constexpr double kGolden = 0.6180339887498949;
    for (int k = 0; k < kBisections; ++k) {
        const double m1 = hi - kGolden * (hi - lo), m2 = lo + kGolden * (hi - lo);
        if (distance(m1) <= distance(m2)) {
            hi = m2;
        } else {
            lo = m1;
        }
    }
    PointAt(0.5 * (lo + hi), x, y);
    return Finite(x) && Finite(y);
}
