#include "render/ViewFit.h"

#include <cmath>

#include "render/UnitGval.h"

bool FitViewToExtents(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    ViewWidth = width;
    ViewHeight = height;

    double w = std::fabs(ExtMaxX - ExtMinX);
    double h = std::fabs(ExtMaxY - ExtMinY);
    if (!(w > 1e-12)) w = 1e-12;
    if (!(h > 1e-12)) h = 1e-12;

    const double sx = ViewWidth / w * 0.9;
    const double sy = ViewHeight / h * 0.9;
    ViewScale = sx >= sy ? sy : sx;

    const double cx = (ExtMaxX + ExtMinX) / 2.0;
    const double cy = (ExtMaxY + ExtMinY) / 2.0;
    ViewMinX = cx - ViewWidth / 2.0 / ViewScale;
    ViewMinY = cy - ViewHeight / 2.0 / ViewScale;
    ViewMaxX = cx + ViewWidth / 2.0 / ViewScale;
    ViewMaxY = cy + ViewHeight / 2.0 / ViewScale;
    return true;
}
