// ShapePlan: what a stroke of the line mode adds with shape recognition on, planned from its
// whole path: the shape recognised in device pixels (so that it behaves the same at every
// zoom), placed in the drawing as a stroke's points are: a line's and an arc's ends snapped as
// a line stroke's, an arc through the path's point farthest from its chord, a circle fitted
// to the path (its radius in whole grid steps with Ctrl), an outline whose corners snap as a
// stroke's ends do and which, when nearly rectangular and on no entity point, becomes an
// exact rectangle. The preview shows the plan; the release adds it.
#pragma once

#include <span>
#include <vector>

#include "editor/Snap.h"
#include "util/StrokeShape.h"

class ModeSite;

struct ShapePlan {
    StrokeShapeKind kind = StrokeShapeKind::kLine;
    SnapPoint start, end;                // a line's or an arc's ends
    SnapPoint pass;                      // an arc's pass point (taken as it is)
    double cx = 0.0, cy = 0.0, r = 0.0;  // a circle, in world units
    std::vector<SnapPoint> corners;      // an outline's corners, the last side back to the first
};

// path: the stroke's points in world units, from the press to the release. start: its snapped
// start; lineEnd: the end a plain line stroke would take (Shift and Ctrl applied).
ShapePlan PlanShape(ModeSite& site, std::span<const StrokePoint> path, const SnapPoint& start,
                    const SnapPoint& lineEnd, bool ctrl);

// Four corners with every corner within 10 degrees of a right angle, none taken from an
// entity's point, become an exact rectangle along the direction of the longest side.
void SquareUp(std::vector<SnapPoint>& corners);
