// Drawing extents: a quick box in world coordinates around the defining points of every
// entity (end points, centres, quadrant points of arcs), for fitting the view to the drawing.
#include <cmath>
#include <type_traits>
#include <utility>

#include "model/Drawing.h"
#include "model/EntityVisit.h"
#include "util/Geometry.h"
#include "util/ImageReference.h"

namespace {

constexpr double kExtLimit = 1e8;

// The kinds in the order the extents take them: the first entity of the first kind that has
// any gives the starting box. Block inserts do not count.
constexpr EntityKindOrder<kKindLine, kKindCircle, kKindArc, kKindPoint, kKindMark, kKindText,
                          kKindDim, kKindSolid2, kKindSolid3, kKindSolid4, kKindSolidC, kKindSolidE,
                          kKindSolidO, kKindSolidG>
    kExtentsOrder{};

// The first defining point of an entity and the layer group whose scale applies to it.
struct ExtentStart {
    double x, y;
    int lgrp;
};

template <class R>
ExtentStart FirstPoint(const R& e) {
    if constexpr (std::is_same_v<R, DimensionEntity>) {
        return {e.line.x1, e.line.y1, e.line.att.layerGroup};
    } else if constexpr (requires { e.px; }) {
        return {e.px, e.py, e.att.layerGroup};
    } else if constexpr (requires { e.cx; }) {
        return {e.cx, e.cy, e.att.layerGroup};
    } else {
        return {e.x1, e.y1, e.att.layerGroup};
    }
}

// Keeps the extents inside +-1e8: a minimum below is raised, a maximum above is lowered.
void LimitExtents(ExtentsBox& e) {
    if (e.minX < -kExtLimit) e.minX = -kExtLimit;
    if (e.minY < -kExtLimit) e.minY = -kExtLimit;
    if (e.maxX > kExtLimit) e.maxX = kExtLimit;
    if (e.maxY > kExtLimit) e.maxY = kExtLimit;
}

}  // namespace

double Drawing::EntityScale(int lgrp) const {
    if (header_.paperCoordinates || lgrp < 0 ||
        lgrp >= static_cast<int>(header_.layerGroupScale.size()))
        return 1.0;
    const double s = header_.layerGroupScale[static_cast<size_t>(lgrp)];
    // A scale of 0 (or a broken one) would send every coordinate to infinity; draw such a
    // layer group at paper size instead.
    if (s == 0.0 || !std::isfinite(s)) return 1.0;
    return s;
}

void Drawing::SetMinMaxPt(double x, double y, double scale) {
    ext_.minX = ext_.maxX = x / scale;
    ext_.minY = ext_.maxY = y / scale;
    LimitExtents(ext_);
}

void Drawing::AddMinMaxPt(double x, double y, double scale) {
    const double wx = x / scale;
    const double wy = y / scale;
    if (wx < ext_.minX) ext_.minX = wx;
    if (wx > ext_.maxX) ext_.maxX = wx;
    if (wy < ext_.minY) ext_.minY = wy;
    if (wy > ext_.maxY) ext_.maxY = wy;
    LimitExtents(ext_);
}

void Drawing::AddMinMaxArc(double cx, double cy, double r, double sa, double ea, double he,
                           double ka, double scale) {
    const double tilt = ka * kDegToRad;
    // The point of the ellipse at parameter angle t (degrees).
    auto add = [&](double t) {
        const double lx = r * std::cos(t * kDegToRad);
        const double ly = r * he * std::sin(t * kDegToRad);
        AddMinMaxPt(cx + RotX(lx, ly, 0.0, 0.0, tilt), cy + RotY(lx, ly, 0.0, 0.0, tilt), scale);
    };

    const double sweep = Norm360(ea - sa);
    if (std::fabs(sweep) <= kTiny) {
        for (double q : {0.0, 90.0, 180.0, 270.0}) add(q);
        return;
    }
    add(sa);
    add(ea);
    // The quadrant points the arc passes on its way counter-clockwise from sa.
    const double g = Norm360(sa);
    for (double q : {0.0, 90.0, 180.0, 270.0}) {
        double d = q == 0.0 ? 360.0 - g : q - g;
        if (d < 0.0) d += 360.0;
        if (sweep >= d) add(q);
    }
}

void Drawing::ComputeExtents() {
    ForEachKind(kExtentsOrder, [&](auto kind) {
        const auto records = KindRecords<kind>(std::as_const(*this));
        if (records.empty()) return true;
        const ExtentStart p = FirstPoint(records.front());
        SetMinMaxPt(p.x, p.y, EntityScale(p.lgrp));
        return false;
    });

    // Margins, so that an empty drawing or a single entity still gives a usable box.
    if (entities_.order.Count() == 0) {
        ext_.minX = ext_.minY = -100.0;
        ext_.maxX = ext_.maxY = 100.0;
    } else if (entities_.order.Count() == 1) {
        ext_.minX -= 100.0;
        ext_.minY -= 100.0;
        ext_.maxX += 100.0;
        ext_.maxY += 100.0;
    }
    LimitExtents(ext_);

    // The defining points of every entity: end points and corners, the insertion point of a
    // text and the far corner of its picture, the quadrant points an arc passes.
    auto add = [&](const auto& e) {
        using R = std::remove_cvref_t<decltype(e)>;
        const double s = EntityScale(e.att.layerGroup);
        if constexpr (std::is_same_v<R, CircleEntity>) {
            AddMinMaxArc(e.cx, e.cy, e.cr, 0.0, 0.0, 1.0, 0.0, s);
        } else if constexpr (std::is_same_v<R, ArcEntity>) {
            AddMinMaxArc(e.cx, e.cy, e.cr, e.startAngle, e.endAngle, e.axisRatio, e.tilt, s);
        } else if constexpr (std::is_same_v<R, PointEntity> || std::is_same_v<R, MarkEntity>) {
            AddMinMaxPt(e.px, e.py, s);
        } else if constexpr (std::is_same_v<R, TextEntity>) {
            AddMinMaxPt(e.x1, e.y1, s);
            double w = 0.0;
            double h = 0.0;
            if (ImageSpecExtent(e.content, w, h)) {
                // The picture's size is in sheet millimetres, like the frame the renderer draws
                // from x1 / s to x1 / s + w; scale it up so that the division lands there too.
                AddMinMaxPt(e.x1 + w * s, e.y1 + h * s, s);
            }
        } else if constexpr (std::is_same_v<R, DimensionEntity>) {
            AddMinMaxPt(e.line.x1, e.line.y1, s);
            AddMinMaxPt(e.line.x2, e.line.y2, s);
            AddMinMaxPt(e.text.x1, e.text.y1, s);
        } else if constexpr (std::is_same_v<R, ArcSolidEntity> ||
                             std::is_same_v<R, RingSolidEntity>) {
            // Arc solids hold radians and a signed span; the extents take degrees,
            // counter-clockwise.
            double start = e.startAngle * kRadToDeg;
            double end = (e.startAngle + e.spanAngle) * kRadToDeg;
            if (e.spanAngle < 0.0) std::swap(start, end);
            AddMinMaxArc(e.cx, e.cy, e.cr, start, end, e.axisRatio, e.tilt * kRadToDeg, s);
        } else {
            // Lines and the two-, three- and four-point solids: their corners.
            AddMinMaxPt(e.x1, e.y1, s);
            AddMinMaxPt(e.x2, e.y2, s);
            if constexpr (requires { e.x3; }) AddMinMaxPt(e.x3, e.y3, s);
            if constexpr (requires { e.x4; }) AddMinMaxPt(e.x4, e.y4, s);
        }
    };
    ForEachKind(kExtentsOrder, [&](auto kind) {
        for (const auto& e : KindRecords<kind>(std::as_const(*this))) add(e);
    });
}
