// Plane geometry on doubles. Angles are radians unless a function says otherwise.
#pragma once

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
