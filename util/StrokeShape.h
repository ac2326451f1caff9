// StrokeShape: what one pen stroke draws, recognised from its whole path in device pixels (so
// that it behaves the same at every zoom): a straight line, an open arc, a closed round
// circle, or a closed outline of 3 to 8 corners. Pen jitter, uneven speed, a hook at either
// end, repeated points and a close that falls short of the start or runs past it do not change
// the answer; anything else is a line.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

struct StrokePoint {
    double x = 0.0, y = 0.0;
};

enum class StrokeShapeKind {
    kLine,     // from the first point to the last
    kArc,      // through the first point, the pass point and the last
    kCircle,   // centre and radius fitted to the path
    kOutline,  // one side from each corner to the next, the last back to the first
};

struct StrokeShape {
    StrokeShapeKind kind = StrokeShapeKind::kLine;
    std::size_t pass = 0;  // kArc: the index of the path point farthest from the chord
    double cx = 0.0, cy = 0.0, r = 0.0;  // kCircle
    std::vector<StrokePoint> corners;    // kOutline: in the order the stroke went round
};

StrokeShape RecogniseStroke(std::span<const StrokePoint> path);
