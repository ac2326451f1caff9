// Plane geometry on doubles. Angles are radians unless a function says otherwise.
#pragma once

#include <numbers>

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kDegToRad = kPi / 180.0;
inline constexpr double kRadToDeg = 180.0 / kPi;

// The geometric tolerance: coordinates closer than this are one point, lengths, radii and
// ratios no larger than this are zero.
inline constexpr double kTiny = 1e-10;

// An angle in degrees brought into [0, 360) by whole turns. Small values take the exact steps
// of adding or subtracting 360; very large ones go through fmod so that the loop always ends.
// A value that is not finite gives 0.
double Norm360(double a);

double RotX(double x, double y, double cx, double cy, double ang);
double RotY(double x, double y, double cx, double cy, double ang);
// Direction of (dx, dy) in [0, 2*pi).
double AngleOf(double dx, double dy);
double Dist2P(double x1, double y1, double x2, double y2);
bool SameVal(double a, double b);
bool SamePt(double x1, double y1, double x2, double y2);
double SnapStep(double v, double step);
void SwapReals(double& a, double& b);
double PtLineDist(double x1, double y1, double x2, double y2, double px, double py);
bool SegProject(double& off, double x1, double y1, double x2, double y2, double px, double py);
int SegCross(double& ix, double& iy, double x1, double y1, double x2, double y2, double x3,
             double y3, double x4, double y4);
// Circle through three points; sa and ea in degrees. Returns 1 when a circle was found.
int Circle3P(double& cx, double& cy, double& r, double x1, double y1, double x2, double y2,
             double x3, double y3, double& sa, double& ea, bool& ccw);
