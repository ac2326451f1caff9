// Points and marks: a small symbol chosen by a code, sized by a factor, turned by an angle and
// centred on a world position. Sizes are sheet millimetres, so marks follow the zoom.
#include <cmath>

#include "render/DisplayAttributes.h"
#include "render/Primitives.h"
#include "render/ScratchPoints.h"
#include "util/Geometry.h"

namespace {

// Places the symbol's local coordinates: turned by the angle about the origin, then moved to
// the insertion point.
struct MarkFrame {
    Canvas& c;
    double x, y, ca, sa;

    double X(double lx, double ly) const { return x + (lx * ca - ly * sa); }
    double Y(double lx, double ly) const { return y + (lx * sa + ly * ca); }

    void Line(double x1, double y1, double x2, double y2) const {
        WorldLine(c, X(x1, y1), Y(x1, y1), X(x2, y2), Y(x2, y2));
    }
    // A line through the origin from radius r at angle a1 to radius r at angle a2 (degrees).
    void Spoke(double r, double a1, double a2) const {
        Line(r * std::cos(a1 * kDegToRad), r * std::sin(a1 * kDegToRad),
             r * std::cos(a2 * kDegToRad), r * std::sin(a2 * kDegToRad));
    }
    void Circle(double r) const { WorldEllipse(c, x, y, r, 1.0, 0.0); }
    void Polygon(std::initializer_list<WorldPoint> pts) const {
        PolyPtN = 0;
        for (const WorldPoint& p : pts) PolyPtAdd(X(p.x, p.y), Y(p.x, p.y));
        WorldPolygon(c);
        PolyPtN = 0;
    }
};

// One logical pixel in world units; no floor before the first view is fitted.
double OnePixel(const ViewWindow& v) {
    return v.ViewScale > 0.0 ? v.WorldPixels(1.0) : 0.0;
}

}  // namespace

void DrawPointMark(Canvas& c, int code, double x, double y, double angle, double scale, int layer,
                   int penNo, int dcol, int wid) {
    const DisplayAttributes& attr = AttributesOf(c);
    const double w = wid != 0 ? wid * 0.01 : attr.PenWidth(penNo);

    auto pen = [&](double width) {
        SelectEntityPen(c, layer, penNo, 1, width);
        if (dcol >= 0) c.pen.color = dcol;
    };
    // A solid brush in the background colour (a pen number without an entry maps to it).
    auto backgroundBrush = [&] {
        SelectEntityBrush(c, -1, -1, 1);
        if (dcol >= 0) c.brush.color = dcol;
    };
    // A solid brush in the pen's colour, after a fresh pen of the table width.
    auto penBrush = [&] {
        pen(attr.PenWidth(penNo));
        SelectEntityBrush(c, layer, penNo, 1);
        if (dcol >= 0) c.brush.color = dcol;
    };

    pen(w);
    const double f = scale <= kTiny ? 1.0 : scale;
    const double h = 1.25 * f;
    const MarkFrame m{c, x, y, std::cos(angle), std::sin(angle)};
    const std::initializer_list<WorldPoint> arrow = {
        {0, 0}, {-7.5 * f, 1.25 * f}, {-7.5 * f, -1.25 * f}};
    const std::initializer_list<WorldPoint> square = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};

    switch (code) {
        case 0:
            penBrush();
            pen(0);
            m.Circle(std::fmax(w / 2 + attr.PenPointRadius(penNo), OnePixel(c.View())));
            break;
        case 1:
            backgroundBrush();
            m.Polygon(arrow);
            break;
        case 2:
            backgroundBrush();
            m.Polygon(square);
            break;
        case 3:
            backgroundBrush();
            m.Circle(h);
            break;
        case 4:
        case -2:
            m.Circle(h);
            break;
        case 5:
            penBrush();
            m.Polygon(square);
            break;
        case 6:
            penBrush();
            m.Polygon(arrow);
            break;
        case 8: {
            // An S through the origin: two quarter arcs turned with the mark.
            const double r = h * std::sqrt(2.0);
            WorldArc(c, m.X(r, 0), m.Y(r, 0), r, 1.0, angle, 90 * kDegToRad, 90 * kDegToRad);
            WorldArc(c, m.X(-r, 0), m.Y(-r, 0), r, 1.0, angle, 270 * kDegToRad, 90 * kDegToRad);
            break;
        }
        case 9:
            m.Line(0, 0, -7.5 * f, 1.25 * f);
            m.Line(0, 0, -7.5 * f, -1.25 * f);
            break;
        case 10:
            m.Spoke(2.5 * f, 45, 225);
            break;
        case 11:
            m.Polygon(arrow);
            break;
        case -1:
            m.Line(0, h, 0, -h);
            m.Spoke(h, 30, 210);
            m.Spoke(h, 150, 330);
            break;
        case -3:
            penBrush();
            m.Circle(std::fmax(attr.PenWidth(penNo) * f, OnePixel(c.View())));
            break;
        case -4:
            m.Line(0, h, 0, -h);
            m.Line(h, 0, -h, 0);
            break;
        case -5:
            m.Line(-h, -h, h, -h);
            m.Line(h, -h, h, h);
            m.Line(h, h, -h, h);
            m.Line(-h, h, -h, -h);
            break;
        case -6: {
            const double r = 5.0 / 3.0 * f;
            const double ax = 0, ay = r;
            const double bx = r * std::cos(210 * kDegToRad), by = r * std::sin(210 * kDegToRad);
            const double cx = r * std::cos(330 * kDegToRad), cy = r * std::sin(330 * kDegToRad);
            m.Line(ax, ay, bx, by);
            m.Line(bx, by, cx, cy);
            m.Line(cx, cy, ax, ay);
            break;
        }
        case -7:
            m.Spoke(h, 45, 225);
            m.Spoke(h, 135, 315);
            break;
        default:  // code 7 and every unknown code: a filled circle of the default size
            penBrush();
            m.Circle(h);
            break;
    }
}
