/*
 * Clips points and segments to a rectangle with Cohen–Sutherland outcodes: bit 1 left, 2 right, 4
 * below, 8 above. Results are 0 wholly inside, 1 clipped and 2 outside.
 */
#include "render/clipping.h"

#include <cmath>

namespace {
constexpr double kClipEps = 1e-12;

// Moves one end of a segment onto the edges its code names, in the order left, right,
// bottom, top. Every intersection is taken on the unclipped segment through (x0, y0) with
// direction (dx, dy); the code is recomputed after each move.
void ClipEnd(double& x, double& y, double x0, double y0, double dx, double dy, double xmin,
             double ymin, double xmax, double ymax) {
    int code = ClipCode(x, y, xmin, ymin, xmax, ymax);
    // A segment with almost no horizontal run cannot meet the left or right edge, so that move is
    // skipped.
    if ((code & 1) && std::fabs(dx) > kClipEps) {
        x = xmin;
        y = y0 + (xmin - x0) * dy / dx;
        code = ClipCode(x, y, xmin, ymin, xmax, ymax);
    }
    if ((code & 2) && std::fabs(dx) > kClipEps) {
        x = xmax;
        y = y0 + (xmax - x0) * dy / dx;
        code = ClipCode(x, y, xmin, ymin, xmax, ymax);
    }
    if ((code & 4) && std::fabs(dy) > kClipEps) {
        y = ymin;
        x = x0 + (ymin - y0) * dx / dy;
        code = ClipCode(x, y, xmin, ymin, xmax, ymax);
    }
    if ((code & 8) && std::fabs(dy) > kClipEps) {
        y = ymax;
        x = x0 + (ymax - y0) * dx / dy;
    }
}
}  // namespace

int ClipCode(double x, double y, double xmin, double ymin, double xmax, double ymax) {
    int code = 0;
    // Bounds are pulled in by kClipEps, so a point lying exactly on an edge counts as outside it:
    // x = xmax sets bit 2.
    if (y > ymax - kClipEps) code |= 8;
    if (y < ymin + kClipEps) code |= 4;
    if (x > xmax - kClipEps) code |= 2;
    if (x < xmin + kClipEps) code |= 1;
    return code;
}

int ClipPoint(double x, double y, double xmin, double ymin, double xmax, double ymax) {
    return ClipCode(x, y, xmin, ymin, xmax, ymax) == 0 ? 0 : 2;
}

int ClipSegTest(double x1, double y1, double x2, double y2, double xmin, double ymin, double xmax,
                double ymax) {
    const int c1 = ClipCode(x1, y1, xmin, ymin, xmax, ymax);
    const int c2 = ClipCode(x2, y2, xmin, ymin, xmax, ymax);
    if (c1 == 0 && c2 == 0) return 0;
    // Both ends lie beyond the same edge, so no part of the segment can cross the window.
    if (c1 & c2) return 2;
    return 1;
}

int ClipSegment(double& x1, double& y1, double& x2, double& y2, double xmin, double ymin,
                double xmax, double ymax) {
    const int c1 = ClipCode(x1, y1, xmin, ymin, xmax, ymax);
    const int c2 = ClipCode(x2, y2, xmin, ymin, xmax, ymax);
    if (c1 == 0 && c2 == 0) return 0;
    if (c1 & c2) return 2;
    // Both ends are clipped along the original line, so moving the first end does not shift where
    // the second is cut.
    const double x0 = x1, y0 = y1;
    const double dx = x2 - x1, dy = y2 - y1;
    if (c1 != 0) ClipEnd(x1, y1, x0, y0, dx, dy, xmin, ymin, xmax, ymax);
    if (c2 != 0) ClipEnd(x2, y2, x0, y0, dx, dy, xmin, ymin, xmax, ymax);
    // A segment through (-1, 1) and (1, -1) against [0, 2] x [0, 2] has both ends moved onto the
    // corner (0, 0) and counts as outside.
    if (std::fabs(x2 - x1) < kClipEps && std::fabs(y2 - y1) < kClipEps) return 2;
    return 1;
}
