// ScratchPoints: the scratch point buffers of the primitives. A primitive's caller fills one, calls
// the primitive, and sets the count back to 0. The vectors keep their capacity, so a redraw
// allocates nothing per entity. Each thread has its own, so that bands of a picture, and a
// picture in the background, can be drawn at the same time.
#pragma once

#include <vector>

#include "render/Canvas.h"

struct WorldPoint {
    double x = 0.0;
    double y = 0.0;
};

extern thread_local std::vector<WorldPoint> PolyPts;
extern thread_local int PolyPtN;
extern thread_local std::vector<DevPoint> DevPts;
extern thread_local int DevPtN;

void PolyPtAdd(double x, double y);
void DevPtAdd(int x, int y);
