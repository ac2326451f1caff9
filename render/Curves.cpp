// Curves: whole ellipses, elliptic arcs and arc-shaped solids. Each is drawn through points of
// its ellipse taken at fixed steps of the parameter: an ellipse or an arc as 72 clipped lines
// between 73 points, a solid as a polygon or polyline through its points.
//
// A curve that lies wholly inside the view needs no clipping, and then only the device pixels
// of its points decide what is drawn. Those pixels are found without a sine and a cosine per
// point wherever their rounding is certain (DeviceCurve), and the many chords of a small curve
// that begin and end on one pixel are drawn once (DrawChordRuns): the pixels stay exactly those
// of the full walk. A context with fastCurves off draws every curve by the full walk.
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "render/Primitives.h"
#include "render/ScratchPoints.h"
#include "util/Geometry.h"

namespace {

constexpr double kClipEps = 1e-12;
// 5 degrees: the angular step of a whole ellipse.
constexpr double kEllipseStep = 0.0872664625997165;
constexpr int kChords = 72;
constexpr int kPoints = kChords + 1;

// A point of an ellipse: local (r cos t, r flat sin t) turned by the tilt (given as its cosine
// and sine) about the origin and moved to the centre. A tilt of zero, as every circle has,
// takes cos 0 = 1 and sin ±0 = ±0 as they are, without a call to the library.
struct EllipseFrame {
    double cx, cy, r, flat, ct, st;
    EllipseFrame(double cx_, double cy_, double r_, double flat_, double tilt)
        : cx(cx_),
          cy(cy_),
          r(r_),
          flat(flat_),
          ct(tilt == 0.0 ? 1.0 : std::cos(tilt)),
          st(tilt == 0.0 ? tilt : std::sin(tilt)) {}
    // Out of line, so that the walk and DeviceCurve's exact points run the very same
    // instructions: no copy of it is inlined with its arithmetic fused or reordered.
    [[gnu::noinline]] void At(double t, double& x, double& y) const;
    double Reach() const { return std::fabs(r) * std::fmax(1.0, std::fabs(flat)); }
};

void EllipseFrame::At(double t, double& x, double& y) const {
    const double lx = r * std::cos(t), ly = r * flat * std::sin(t);
    x = cx + (lx * ct - ly * st);
    y = cy + (lx * st + ly * ct);
}

// The parameters t0, t0 + step, ... of an ellipse or arc, grown by repeated addition; called
// for i = 0, 1, 2, ... in turn.
struct SteppedAngles {
    double t, step;
    double operator()(int i) {
        if (i > 0) t += step;
        return t;
    }
};

// True when a shape that stays within distance reach of (cx, cy) lies wholly beyond one edge
// of the view, so that every one of its chords would be rejected by the clipping anyway.
bool OutsideView(const ViewWindow& v, double cx, double cy, double reach) {
    const double m = reach * (1.0 + 1e-9) + kClipEps;
    return cx + m < v.ViewMinX || cx - m > v.ViewMaxX || cy + m < v.ViewMinY || cy - m > v.ViewMaxY;
}

// RoundInt's rounding (halves away from zero), for values well inside the int range.
int RoundPixel(double u) {
    return static_cast<int>(u >= 0.0 ? std::trunc(u + 0.5) : std::trunc(u - 0.5));
}

bool AllFinite(std::initializer_list<double> vs) {
    for (double v : vs)
        if (!std::isfinite(v)) return false;
    return true;
}

// The device pixels of points of an ellipse, exactly as WorldToDevX and WorldToDevY map the
// points At gives, for an ellipse that lies wholly inside the view: there every chord between
// its points passes the clipping unchanged, so these pixels are all that WorldLine draws from.
//
// Point i has the parameter t0 + i dt, nominally; angle(i) gives it as the walk computes it.
// Each point is first placed by turning (cos, sin) of t0 by dt once per point. That differs
// from At's arithmetic by far less than the margin (in pixels), which covers the walk's
// rounding of the parameters (up to 73 roundings of parameters below kMaxAngle), the sine and
// cosine against the turning, and the rounding of the coordinates, of the centre and of the
// view's corner. Every step from a point to its pixel, in At and WorldToDev as here, is
// monotonic; so a coordinate whose rounding is the same at both ends of the margin rounds so
// in the walk too. Only a coordinate within the margin of a pixel's edge (rare: the margin is
// a billionth of the curve's size plus a hundred roundings of the coordinates) is taken
// through At and WorldToDev themselves.
class DeviceCurve {
  public:
    DeviceCurve(const DrawContext& ctx, const EllipseFrame& e, double t0, double dt, int n)
        : v_(ctx.view), e_(e), t0_(t0), dt_(dt) {
        const double s = v_.ViewScale;
        if (!ctx.fastCurves || !(s > 0.0 && s < 1e15)) return;
        if (!AllFinite({e.cx, e.cy, e.r, e.flat, e.ct, e.st, t0, dt, v_.ViewMinX, v_.ViewMinY,
                        v_.ViewMaxX, v_.ViewMaxY}))
            return;
        if (std::fabs(t0) + n * std::fabs(dt) > kMaxAngle) return;
        // Every point's offset from the centre, as At computes it, is at most reach.
        const double reach = e.Reach() * (1.0 + 1e-9);
        // Inside the view as the clipping sees it: no point within kClipEps of an edge.
        if (!(e.cx - reach >= v_.ViewMinX + kClipEps && e.cx + reach <= v_.ViewMaxX - kClipEps &&
              e.cy - reach >= v_.ViewMinY + kClipEps && e.cy + reach <= v_.ViewMaxY - kClipEps))
            return;
        ux_ = (e.cx - v_.ViewMinX) * s;
        uy_ = (e.cy - v_.ViewMinY) * s;
        reachPx_ = reach * s;
        margin_ =
            s * (reach * 1e-9 + 1e-14 * (std::fabs(e.cx) + std::fabs(e.cy) +
                                         std::fabs(v_.ViewMinX) + std::fabs(v_.ViewMinY) + reach)) +
            1e-9;
        const double far = reachPx_ + margin_ + 2.0;
        ready_ = std::fabs(ux_) + far < 1e9 && std::fabs(uy_) + far < 1e9 &&
                 std::abs(v_.ViewHeight) < 1000000000;
    }

    // False: the curve may touch the edge of the view, or its numbers are beyond the range
    // these bounds are made for; it is then drawn by the full walk.
    bool Ready() const { return ready_; }

    // True when every point of the ellipse lies in one pixel, which is then p.
    bool OnePixel(DevPoint& p) const {
        const double lo = reachPx_ + margin_;
        const int x = RoundPixel(ux_ - lo), y = RoundPixel(uy_ - lo);
        if (x != RoundPixel(ux_ + lo) || y != RoundPixel(uy_ + lo)) return false;
        p = {x, v_.ViewHeight - y};
        return true;
    }

    // Writes the pixels of points 0 .. n - 1 to out.
    template <class Angle>
    void Points(Angle angle, int n, DevPoint* out) const {
        const double s = v_.ViewScale, m = margin_;
        const double rx = e_.r * s, ry = e_.r * e_.flat * s;
        const double cd = std::cos(dt_), sd = std::sin(dt_);
        double c = std::cos(t0_), sn = std::sin(t0_);
        for (int i = 0; i < n; ++i) {
            const double t = angle(i);
            const double lx = rx * c, ly = ry * sn;
            const double u = ux_ + (lx * e_.ct - ly * e_.st);
            const double v = uy_ + (lx * e_.st + ly * e_.ct);
            const int px = RoundPixel(u - m), py = RoundPixel(v - m);
            if (px == RoundPixel(u + m) && py == RoundPixel(v + m)) {
                out[i] = {px, v_.ViewHeight - py};
            } else {
                double x, y;
                e_.At(t, x, y);
                out[i] = {v_.WorldToDevX(x), v_.WorldToDevY(y)};
            }
            const double cn = c * cd - sn * sd;
            sn = sn * cd + c * sd;
            c = cn;
        }
    }

  private:
    // Parameters up to this size keep the walk's rounding of them far below the margin.
    static constexpr double kMaxAngle = 1000.0;

    const ViewWindow& v_;
    const EllipseFrame& e_;
    double t0_, dt_;
    bool ready_ = false;
    double ux_ = 0.0, uy_ = 0.0;  // the centre, in pixels from the view's lower left corner
    double reachPx_ = 0.0, margin_ = 0.0;
};

// Draws what count chords from the pixel p to itself draw (see DrawChordRuns); ended: a chord
// from another pixel ends on p.
void DrawPixelChords(Canvas& c, DevPoint p, int count, bool ended) {
    const bool xorMode = c.pen.mode == PenMode::Xor;
    const bool draw = xorMode ? count % 2 == 1 : count > 0 && !(ended && c.pen.width <= 1);
    if (draw) DeviceLine(c, p.x, p.y, p.x, p.y);
}

// Whether a chord from another pixel ends on q.
bool ChordEndsOn(const DevPoint* p, int n, DevPoint q) {
    for (int k = 1; k < n; ++k)
        if (p[k] == q && !(p[k - 1] == q)) return true;
    return false;
}

// Draws the chords DeviceLine(p[i - 1], p[i]), i = 1 .. n - 1, in fewer calls with the same
// pixels. DeviceLine draws the same pixels for the same two points whatever was drawn before, all
// in the pen colour: in copy mode drawing them again changes nothing, in XOR mode drawing them
// twice leaves them as they were, and the order does not matter in either. The chords between
// two pixels are drawn as they come; the chords from a pixel to itself are drawn once there
// (copy mode) or once when their number is odd (XOR mode). A thin pen's such chord puts only
// its end pixel (LineTo leaves out its end pixel), which any chord ending on the same pixel
// also puts: in copy mode it is then left out.
void DrawChordRuns(Canvas& c, const DevPoint* p, int n) {
    for (int i = 0; i < n;) {
        int j = i;
        while (j + 1 < n && p[j + 1] == p[i]) ++j;
        if (j > i) DrawPixelChords(c, p[i], j - i, i > 0 || ChordEndsOn(p, n, p[0]));
        if (j + 1 < n) DeviceLine(c, p[j].x, p[j].y, p[j + 1].x, p[j + 1].y);
        i = j + 1;
    }
}

// Joins the 73 points t0, t0 + step, ... (t grown by repeated addition) by 72 clipped lines.
void Chords(Canvas& c, const EllipseFrame& e, double t0, double step) {
    const DeviceCurve dev(c.Context(), e, t0, step, kPoints);
    if (dev.Ready()) {
        DevPoint one;
        if (dev.OnePixel(one)) {
            DrawPixelChords(c, one, kChords, false);
            return;
        }
        DevPoint pts[kPoints];
        dev.Points(SteppedAngles{t0, step}, kPoints, pts);
        DrawChordRuns(c, pts, kPoints);
        return;
    }
    SteppedAngles angle{t0, step};
    double px, py;
    e.At(angle(0), px, py);
    for (int i = 1; i <= kChords; ++i) {
        double x, y;
        e.At(angle(i), x, y);
        WorldLine(c, px, py, x, y);
        px = x;
        py = y;
    }
}

// ---- Arc solids ----

// The parameter of arc point i: start + i * sweep / 72.
struct ArcAngles {
    double start, sweep;
    double operator()(int i) const { return start + i * sweep / kChords; }
};
// The same arc backwards: point i at start + (72 - i) * sweep / 72.
struct BackArcAngles {
    double start, sweep;
    double operator()(int i) const { return start + (kChords - i) * sweep / kChords; }
};
// Point i of a whole ellipse: i * 5 degrees.
struct EllipseAngles {
    double operator()(int i) const { return i * kEllipseStep; }
};

// The points of an arc solid, in world coordinates (into PolyPts) or as device pixels (into
// DevPts); with pixels, Add returns false when the curve is not one DeviceCurve handles.
class SolidPoints {
  public:
    SolidPoints(const DrawContext& ctx, bool device) : ctx_(ctx), v_(ctx.view), device_(device) {}

    template <class Angle>
    bool Add(const EllipseFrame& e, Angle angle, int n, double t0, double dt) {
        if (!device_) {
            for (int i = 0; i < n; ++i) {
                double x, y;
                e.At(angle(i), x, y);
                PolyPtAdd(x, y);
            }
            return true;
        }
        const DeviceCurve dev(ctx_, e, t0, dt, n);
        if (!dev.Ready()) return false;
        if (static_cast<int>(DevPts.size()) < DevPtN + n) DevPts.resize(DevPtN + n);
        dev.Points(angle, n, DevPts.data() + DevPtN);
        DevPtN += n;
        return true;
    }
    // One more point of the polygon. As a pixel only inside the view: WorldPolygon maps every
    // point of a polygon that stays near the view as it is, without clipping.
    bool AddPoint(double x, double y) {
        if (!device_) {
            PolyPtAdd(x, y);
            return true;
        }
        if (!(x >= v_.ViewMinX && x <= v_.ViewMaxX && y >= v_.ViewMinY && y <= v_.ViewMaxY))
            return false;
        DevPtAdd(v_.WorldToDevX(x), v_.WorldToDevY(y));
        return true;
    }
    // Draws the points as a polygon (filled with the brush) or a polyline.
    void Draw(Canvas& c, bool polygon) const {
        if (!device_ && polygon) {
            WorldPolygon(c);
        } else if (!device_) {
            WorldPolyline(c);
        } else if (polygon) {
            DevicePolygon(c);
        } else {
            DevicePolyline(c);
        }
    }

  private:
    const DrawContext& ctx_;
    const ViewWindow& v_;
    bool device_;
};

// The crossing of the tangents at both ends of an arc, each given by its end point and a point
// 10 units along it; parallel tangents give the centre.
WorldPoint TangentCrossing(const EllipseFrame& e, double tilt, double start, double sweep) {
    WorldPoint p0, p1;
    const ArcAngles angle{start, sweep};
    e.At(angle(0), p0.x, p0.y);
    e.At(angle(kChords), p1.x, p1.y);
    const double d0 = start + tilt + kPi / 2;
    const double d1 = tilt + start + sweep - kPi / 2;
    double ix = e.cx, iy = e.cy;
    if (SegCross(ix, iy, p0.x, p0.y, p0.x + 10 * std::cos(d0), p0.y + 10 * std::sin(d0), p1.x, p1.y,
                 p1.x + 10 * std::cos(d1), p1.y + 10 * std::sin(d1)) == 0) {
        ix = e.cx;
        iy = e.cy;
    }
    return {ix, iy};
}

// Builds the points of an arc solid and draws them; false when pts are pixels and the solid is
// not one they can be found for (nothing is drawn then).
bool ArcSolid(Canvas& c, SolidPoints& pts, int mode, double cx, double cy, double r, double flat,
              double tilt, double start, double sweep, double extra) {
    auto is = [extra](double v) { return std::fabs(extra - v) <= kClipEps; };
    const EllipseFrame outer(cx, cy, r, flat, tilt);
    const double arcStep = sweep / kChords;
    switch (mode) {
        case 101:
            if (is(100)) {
                if (!pts.Add(outer, EllipseAngles{}, kChords, 0.0, kEllipseStep)) return false;
            } else {
                if (!pts.Add(outer, ArcAngles{start, sweep}, kPoints, start, arcStep)) return false;
                if (is(0)) {
                    if (!pts.AddPoint(cx, cy)) return false;
                } else if (!is(5)) {
                    const WorldPoint p = TangentCrossing(outer, tilt, start, sweep);
                    if (!pts.AddPoint(p.x, p.y)) return false;
                }
            }
            pts.Draw(c, true);
            return true;
        case 111:
            if (is(100)) {
                if (!pts.Add(outer, EllipseAngles{}, kPoints, 0.0, kEllipseStep)) return false;
            } else if (!pts.Add(outer, ArcAngles{start, sweep}, kPoints, start, arcStep)) {
                return false;
            }
            pts.Draw(c, false);
            return true;
        case 105:
        case 106: {
            const double ri = extra;
            double innerFlat = flat;
            // Mode 106 keeps the band as wide on the minor axis as on the major one; with no
            // inner radius the inner points are all the centre, whatever their flatness.
            if (mode == 106 && std::fabs(ri) > kClipEps) innerFlat = (flat * r - r) / ri + 1.0;
            const EllipseFrame inner(cx, cy, ri, innerFlat, tilt);
            if (!pts.Add(outer, ArcAngles{start, sweep}, kPoints, start, arcStep) ||
                !pts.Add(inner, BackArcAngles{start, sweep}, kPoints, start + sweep, -arcStep))
                return false;
            pts.Draw(c, true);
            return true;
        }
        default:
            return true;
    }
}

}  // namespace

void WorldEllipse(Canvas& c, double cx, double cy, double r, double flat, double tilt) {
    const EllipseFrame e(cx, cy, r, flat, tilt);
    if (OutsideView(c.View(), cx, cy, e.Reach())) return;
    Chords(c, e, 0.0, kEllipseStep);
}

void WorldArc(Canvas& c, double cx, double cy, double r, double flat, double tilt, double start,
              double sweep) {
    const EllipseFrame e(cx, cy, r, flat, tilt);
    if (OutsideView(c.View(), cx, cy, e.Reach())) return;
    Chords(c, e, start, sweep / kChords);
}

void WorldArcSolid(Canvas& c, int mode, double cx, double cy, double r, double flat, double tilt,
                   double start, double sweep, double extra) {
    PolyPtN = 0;
    DevPtN = 0;
    // A solid wholly inside the view is drawn from its pixels; any other by its world points.
    SolidPoints pixels(c.Context(), true);
    if (!ArcSolid(c, pixels, mode, cx, cy, r, flat, tilt, start, sweep, extra)) {
        DevPtN = 0;
        SolidPoints world(c.Context(), false);
        ArcSolid(c, world, mode, cx, cy, r, flat, tilt, start, sweep, extra);
    }
    PolyPtN = 0;
    DevPtN = 0;
}
