// Clipping of points and segments against an axis-parallel rectangle. A point on an edge, or
// within 1e-12 inside it, counts as outside.
#pragma once

#include <vector>

struct WorldPoint;

// Bits: 1 left, 2 right, 4 bottom, 8 top.
int ClipCode(double x, double y, double xmin, double ymin, double xmax, double ymax);
// 0 inside, 2 outside.
int ClipPoint(double x, double y, double xmin, double ymin, double xmax, double ymax);
// 0 both ends inside, 2 certainly outside (the codes share a bit), 1 otherwise.
int ClipSegTest(double x1, double y1, double x2, double y2, double xmin, double ymin, double xmax,
                double ymax);
// 0 unchanged and inside, 2 nothing visible, 1 clipped in place.
int ClipSegment(double& x1, double& y1, double& x2, double& y2, double xmin, double ymin,
                double xmax, double ymax);
// Sutherland-Hodgman: the part of the polygon pts[0 .. n - 1] that lies in the rectangle (edges
// included), as a polygon in out, whose old content is replaced. Returns its number of
// vertices; fewer than 3 means nothing is left. Where the polygon runs outside, the result
// follows the rectangle's edges.
int ClipPolygon(const WorldPoint* pts, int n, std::vector<WorldPoint>& out, double xmin,
                double ymin, double xmax, double ymax);
