// Device-level primitives, pen and brush set-up from entity attributes, and the world-level
// lines, rectangles, polylines and polygons, clipped against the view window and mapped to
// pixels. The curves are in Curves.cpp.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "render/Clipping.h"
#include "render/DisplayAttributes.h"
#include "render/Primitives.h"
#include "render/ScratchPoints.h"

namespace {

// How far beyond the view, in pixels, a filled polygon may reach before it is clipped.
constexpr double kFillMargin = 1000.0;

// The clipped polygon of WorldPolygon, one per drawing thread; it keeps its capacity from call
// to call.
thread_local std::vector<WorldPoint> FillPts;

PenStyle PenStyleOf(int code) {
    switch (code) {
        case 1:
            return PenStyle::Dash;
        case 2:
            return PenStyle::Dot;
        case 3:
            return PenStyle::DashDot;
        case 4:
            return PenStyle::DashDotDot;
        case 5:
            return PenStyle::Clear;
        default:
            return PenStyle::Solid;
    }
}

BrushStyle BrushStyleOf(int code) {
    switch (code) {
        case 1:
            return BrushStyle::Solid;
        case 2:
            return BrushStyle::Horizontal;
        case 3:
            return BrushStyle::Vertical;
        case 4:
            return BrushStyle::FDiagonal;
        case 5:
            return BrushStyle::BDiagonal;
        case 6:
            return BrushStyle::Cross;
        case 7:
            return BrushStyle::DiagCross;
        default:
            return BrushStyle::Clear;
    }
}

int ViewCode(const ViewWindow& v, double x, double y) {
    return ClipCode(x, y, v.ViewMinX, v.ViewMinY, v.ViewMaxX, v.ViewMaxY);
}

// A coordinate that is infinite or not a number (a layer group of scale 0, say) has no place
// on the screen: whatever touches it is not drawn.
bool Finite(double x1, double y1, double x2, double y2) {
    return std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2);
}

}  // namespace

// ---- Device level ----

void ClearCanvas(Canvas& c, int w, int h) {
    const int back = AttributesOf(c).BackColour();
    c.pen.mode = PenMode::Copy;
    c.pen.width = 1;
    c.pen.color = back;
    c.brush.color = back;
    c.brush.style = BrushStyle::Solid;
    c.Rectangle(0, 0, w, h);
    c.brush.style = BrushStyle::Clear;
}

void SelectPen(Canvas& c, int color, int style, int width) {
    c.brush.style = BrushStyle::Clear;
    c.pen.color = color;
    c.pen.width = width;
    c.pen.style = PenStyleOf(style);
}

void SelectBrush(Canvas& c, int color, int style) {
    c.brush.color = color;
    c.brush.style = BrushStyleOf(style);
}

void SelectXorMode(Canvas& c) {
    c.pen.mode = PenMode::Xor;
}

void DeviceLine(Canvas& c, int x1, int y1, int x2, int y2) {
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
    c.SetPixel(x2, y2, c.pen.color);
}

void DeviceRect(Canvas& c, int x1, int y1, int x2, int y2) {
    // Differences in 64 bits: corners far apart must not overflow.
    const long long dx = std::llabs(static_cast<long long>(x1) - x2);
    const long long dy = std::llabs(static_cast<long long>(y1) - y2);
    if (dx <= 2 && dy <= 2) return;
    if (dx <= 2) {
        DeviceLine(c, x1, y1, x1, y2);
    } else if (dy <= 2) {
        DeviceLine(c, x1, y1, x2, y1);
    } else {
        c.Rectangle(x1, y1, x2, y2);
    }
}

void DeviceCircle(Canvas& c, int x, int y, int r) {
    if (r <= 2) return;
    // Boxes beyond the int range cannot be drawn; such a circle covers no pixel anyway.
    const long long lx = static_cast<long long>(x), ly = static_cast<long long>(y);
    constexpr long long lo = std::numeric_limits<int>::min();
    constexpr long long hi = std::numeric_limits<int>::max();
    if (lx - r < lo || lx + r > hi || ly - r < lo || ly + r > hi) return;
    c.Ellipse(x - r, y - r, x + r, y + r);
}

void DevicePolyline(Canvas& c) {
    c.Polyline(DevPts.data(), DevPtN);
}

void DevicePolygon(Canvas& c) {
    c.Polygon(DevPts.data(), DevPtN);
}

// ---- Pen and brush for an entity ----

const DisplayAttributes& AttributesOf(const Canvas& c) {
    return c.Context().Attr();
}

int LayerColour(const Canvas& c, int layer, int penNo) {
    const DisplayAttributes& a = AttributesOf(c);
    switch (a.LayerState(layer)) {
        case 2:
            return a.GreyColour();
        case 3:
            return a.BackColour();
        default:
            return a.PenColour(penNo);
    }
}

void SelectEntityPen(Canvas& c, int layer, int penNo, int ltype, double /*width*/) {
    c.pen.color = LayerColour(c, layer, penNo);
    c.brush.style = BrushStyle::Clear;
    c.pen.width = 0;
    c.pen.style = DrawnSolid(ltype) ? PenStyle::Solid : PenStyle::Dot;
}

bool DrawnSolid(int ltype) {
    return ltype == 1 || ltype == 31;
}

void SelectEntityBrush(Canvas& c, int layer, int penNo, int style) {
    c.brush.color = LayerColour(c, layer, penNo);
    c.brush.style = BrushStyleOf(style);
}

// ---- World level ----

void WorldLine(Canvas& c, double x1, double y1, double x2, double y2) {
    if (!Finite(x1, y1, x2, y2)) return;
    const ViewWindow& v = c.View();
    if (ClipSegment(x1, y1, x2, y2, v.ViewMinX, v.ViewMinY, v.ViewMaxX, v.ViewMaxY) == 2) return;
    DeviceLine(c, v.WorldToDevX(x1), v.WorldToDevY(y1), v.WorldToDevX(x2), v.WorldToDevY(y2));
}

void WorldRect(Canvas& c, double x1, double y1, double x2, double y2) {
    const ViewWindow& v = c.View();
    switch (ClipSegTest(x1, y1, x2, y2, v.ViewMinX, v.ViewMinY, v.ViewMaxX, v.ViewMaxY)) {
        case 0:
            DeviceRect(c, v.WorldToDevX(x1), v.WorldToDevY(y1), v.WorldToDevX(x2),
                       v.WorldToDevY(y2));
            break;
        case 1:
            PolyPtN = 0;
            PolyPtAdd(x1, y1);
            PolyPtAdd(x2, y1);
            PolyPtAdd(x2, y2);
            PolyPtAdd(x1, y2);
            WorldPolygon(c);
            PolyPtN = 0;
            break;
        default:
            break;
    }
}

void WorldPolyline(Canvas& c) {
    if (PolyPtN < 2) return;
    const ViewWindow& v = c.View();
    int common = ~0;
    for (int i = 0; i < PolyPtN && common != 0; ++i)
        common &= ViewCode(v, PolyPts[i].x, PolyPts[i].y);
    if (common != 0) return;

    DevPtN = 0;
    for (int j = 1; j < PolyPtN; ++j) {
        double x1 = PolyPts[j - 1].x, y1 = PolyPts[j - 1].y;
        double x2 = PolyPts[j].x, y2 = PolyPts[j].y;
        const int res = Finite(x1, y1, x2, y2) ? ClipSegment(x1, y1, x2, y2, v.ViewMinX, v.ViewMinY,
                                                             v.ViewMaxX, v.ViewMaxY)
                                               : 2;
        if (res == 2) {
            if (DevPtN >= 2) DevicePolyline(c);
            DevPtN = 0;
            continue;
        }
        if (DevPtN == 0) DevPtAdd(v.WorldToDevX(x1), v.WorldToDevY(y1));
        DevPtAdd(v.WorldToDevX(x2), v.WorldToDevY(y2));
        if (res == 1 && DevPtN >= 2) {
            DevicePolyline(c);
            DevPtN = 0;
        }
    }
    if (DevPtN >= 2) DevicePolyline(c);
    DevPtN = 0;
}

void WorldPolygon(Canvas& c) {
    if (PolyPtN < 3) return;
    const ViewWindow& v = c.View();
    int common = ~0;
    for (int i = 0; i < PolyPtN; ++i) {
        const WorldPoint& p = PolyPts[i];
        if (!Finite(p.x, p.y, 0, 0)) return;
        common &= ViewCode(v, p.x, p.y);
    }
    if (common != 0) return;

    // Huge device coordinates must not reach the canvas (they overflow, or are beyond what its
    // filling handles). A polygon that reaches further than kFillMargin pixels beyond the view
    // is clipped to the view widened by that margin, and what remains is filled: a solid seen
    // zoomed in stays filled. The margin keeps the edges the clipping adds, with their outline,
    // out of sight; a polygon within it is drawn as it is.
    const double m = kFillMargin / v.ViewScale;
    const double xmin = v.ViewMinX - m, ymin = v.ViewMinY - m, xmax = v.ViewMaxX + m,
                 ymax = v.ViewMaxY + m;
    const WorldPoint* pts = PolyPts.data();
    int n = PolyPtN;
    for (int i = 0; i < PolyPtN; ++i) {
        const WorldPoint& p = PolyPts[i];
        if (p.x < xmin || p.x > xmax || p.y < ymin || p.y > ymax) {
            n = ClipPolygon(PolyPts.data(), PolyPtN, FillPts, xmin, ymin, xmax, ymax);
            pts = FillPts.data();
            break;
        }
    }
    if (n < 3) return;
    DevPtN = 0;
    for (int i = 0; i < n; ++i) DevPtAdd(v.WorldToDevX(pts[i].x), v.WorldToDevY(pts[i].y));
    DevicePolygon(c);
    DevPtN = 0;
}
