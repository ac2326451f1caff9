/*
 * Appends points to this thread's scratch buffers, growing a vector by 64 entries only when its
 * count reaches its size.
 */
#include "render/ScratchPoints.h"

thread_local std::vector<WorldPoint> PolyPts;
thread_local int PolyPtN = 0;
thread_local std::vector<DevPoint> DevPts;
thread_local int DevPtN = 0;

void PolyPtAdd(double x, double y) {
    if (PolyPtN >= static_cast<int>(PolyPts.size())) PolyPts.resize(PolyPtN + 64);
    PolyPts[PolyPtN++] = {x, y};
}

void DevPtAdd(int x, int y) {
    if (DevPtN >= static_cast<int>(DevPts.size())) DevPts.resize(DevPtN + 64);
    DevPts[DevPtN++] = {x, y};
}
