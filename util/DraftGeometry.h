// DraftGeometry: the points precise drafting snaps to on segments and elliptic arcs: where two
// of them cross, the middle of one, the foot of the perpendicular from a point onto one, and
// the point of one nearest to a point. Everything is in world coordinates from the curves' own
// values; angles are radians.
#pragma once

#include <cmath>
#include <cstddef>

// A segment, or an elliptic arc (a circle when the ratio is 1; a whole ellipse when the sweep
// is a whole turn).
class DraftCurve {
  public:
    static DraftCurve Segment(double x1, double y1, double x2, double y2);
    // Centre, major radius a, ratio of minor to major radius, tilt of the major axis, start
    // parameter angle and counter-clockwise sweep (a sweep of 0 or 2 pi or more: whole).
    static DraftCurve Ellipse(double cx, double cy, double a, double ratio, double tilt,
                              double start, double sweep);

    bool IsSegment() const { return segment_; }
    bool IsCircular() const;
    bool IsWhole() const { return whole_; }
    // False for a curve that cannot be snapped to: not finite, or a radius or ratio of zero.
    bool Usable() const { return usable_; }
    // The point at the parameter: 0..1 along a segment, the parameter angle on an ellipse.
    void PointAt(double t, double& x, double& y) const;
    // A lower bound of the distance of (x, y) from the curve: the distance itself for a
    // segment and a circle.
    double ReachFrom(double x, double y) const;

    // Where this curve and another cross; at most `capacity` points go to xs, ys. Tangent
    // contacts of two segments and overlapping parts give none. With a reach, only the
    // crossings within that distance of (nearX, nearY) are sure to be found (the search of
    // two ellipses' crossings then looks only there).
    std::size_t Crossings(const DraftCurve& other, double* xs, double* ys, std::size_t capacity,
                          double nearX = 0.0, double nearY = 0.0, double reach = INFINITY) const;
    // The middle of a segment or of an arc (none for a whole ellipse).
    bool Midpoint(double& x, double& y) const;
    // The feet of the perpendiculars from (fx, fy) that lie on a segment or a circular arc (a
    // circle has two); none on a non-circular ellipse.
    std::size_t PerpendicularFeet(double fx, double fy, double* xs, double* ys) const;
    // The point of the curve nearest to (px, py).
    bool Nearest(double px, double py, double& x, double& y) const;

  private:
    // Local coordinates of a world point against the ellipse's unit circle.
    void ToUnit(double x, double y, double& u, double& v) const;
    // The parameter angle of a world point seen in the unit frame.
    double ParameterOf(double x, double y) const;
    bool OnSweep(double t) const;
    bool OnSweepAt(double x, double y) const { return OnSweep(ParameterOf(x, y)); }
    std::size_t SegmentCrossings(const DraftCurve& seg, double* xs, double* ys,
                                 std::size_t capacity) const;
    std::size_t CircleCrossings(const DraftCurve& other, double* xs, double* ys,
                                std::size_t capacity) const;
    std::size_t SampledCrossings(const DraftCurve& other, double* xs, double* ys,
                                 std::size_t capacity, double nearX, double nearY,
                                 double reach) const;
    // The parameters of an ellipse that can lie within reach of (x, y): false when that may
    // be any; else [from, to], at most a turn.
    bool ParametersNear(double x, double y, double reach, double& from, double& to) const;
    // The value of the ellipse's equation at a world point: negative inside, 0 on it.
    double Implicit(double x, double y) const;

    bool segment_ = true;
    bool whole_ = false;
    bool usable_ = false;
    double x1_ = 0.0, y1_ = 0.0, x2_ = 0.0, y2_ = 0.0;  // a segment's ends
    double cx_ = 0.0, cy_ = 0.0, a_ = 0.0, ratio_ = 1.0;
    double cosTilt_ = 1.0, sinTilt_ = 0.0;
    double start_ = 0.0, sweep_ = 0.0;  // sweep in (0, 2 pi]
};
