// PickGeometry: the geometry of picking. A search point S with a tolerance sra (the half side of a
// square pick box) is tested against points, lines, elliptic arcs, sectors, segments, the
// region between an arc and its end tangents, and rings. Angles are radians. The curve tests
// take the radius of the ellipse in the direction of S (the polar radius) rather than the true
// distance to the curve; for circles the two agree.
#pragma once

// The search: S = (x, y) and the tolerance r in world units.
struct PickSearch {
    double x = 0.0;
    double y = 0.0;
    double r = 0.0;
};

// An elliptic arc: centre, major radius a, ratio he of minor to major radius, start sa, sweep
// da (negative: clockwise) and tilt ka of the major axis.
struct PickEllipseShape {
    double cx = 0.0, cy = 0.0;
    double a = 0.0;
    double he = 1.0;
    double sa = 0.0, da = 0.0;
    double ka = 0.0;
};

// The point (x, y) lies in the pick box around S (bounds inclusive).
bool InPickBox(double x, double y, const PickSearch& s);
// Signed distance of (px, py) from the line through (x1, y1) towards (x2, y2), positive on
// its left.
double LineSideDist(double x1, double y1, double x2, double y2, double px, double py);
// Crossing of the infinite lines P1P2 and P3P4; false when they are parallel.
bool LineCross(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
               double y4, double& x, double& y);
// The point of the ellipse at parameter angle t.
void EllipsePoint(const PickEllipseShape& e, double t, double& x, double& y);

bool InEllipse(const PickSearch& s, const PickEllipseShape& e);
bool InSector(const PickSearch& s, const PickEllipseShape& e);
bool InSegment(const PickSearch& s, const PickEllipseShape& e);
// Start point, end point and the corner where the end tangents meet (the centre when they are
// parallel).
void ArcCorners(const PickEllipseShape& e, double& xs, double& ys, double& xe, double& ye,
                double& xk, double& yk);
bool InTangentRegion(const PickSearch& s, const PickEllipseShape& e);
// The band between the ellipse e and the inner ellipse of radius ri and ratio hi.
bool InRing(const PickSearch& s, const PickEllipseShape& e, double ri, double hi);

// Picks: true when S hits the shape; (px, py) receives the picked point. PickArc writes the
// centre as soon as neither end point is in the box, also when it then fails.
bool PickEllipse(const PickSearch& s, const PickEllipseShape& e, double& px, double& py);
bool PickArc(const PickSearch& s, const PickEllipseShape& e, double& px, double& py);
bool PickCurve(const PickSearch& s, bool full, const PickEllipseShape& e, double& px, double& py);
bool PickSolidEllipse(const PickSearch& s, const PickEllipseShape& e, double& px, double& py);
bool PickSolidSector(const PickSearch& s, const PickEllipseShape& e, double& px, double& py);
bool PickSolidSegment(const PickSearch& s, const PickEllipseShape& e, double& px, double& py);
bool PickSolidTangent(const PickSearch& s, const PickEllipseShape& e, double& px, double& py);
bool PickRing(const PickSearch& s, const PickEllipseShape& e, double ri, double hi, double& px,
              double& py);
