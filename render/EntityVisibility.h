// What the entity renderer and the test for entities drawn over a new one share: which
// entities a redraw shows on a canvas (layer states, auxiliary display, the hatch and line-type
// filters, and the part of the view the canvas draws on), and how far the drawing of a record
// can reach from its defining points.
#pragma once

#include <cmath>
#include <type_traits>

#include "model/Drawing.h"
#include "render/Canvas.h"
#include "render/DisplayAttributes.h"
#include "render/DrawContext.h"
#include "render/Primitives.h"
#include "util/Geometry.h"

namespace entity_visibility {

inline int LayerIndex(const EntityAttributes& att) {
    return att.layerGroup * 16 + att.layer;
}

// The part of the view the canvas draws on (all of it, or the rows of one band), grown by two
// logical pixels. An entity whose drawing lies wholly outside it puts no pixel there (every world
// primitive clips to the view, a band canvas to its rows), so the renderer skips it before
// any work: on a zoomed view most of a big drawing costs only this test, and each band of a
// picture drawn on several threads does little more than its own share. Boxes with a NaN
// never miss and are drawn as before.
class ViewCull {
  public:
    ViewCull(bool on, const Canvas& c) : attr_(c.Context().Attr()) {
        const ViewWindow& v = c.View();
        const double ViewMinX = v.ViewMinX, ViewMinY = v.ViewMinY, ViewMaxX = v.ViewMaxX,
                     ViewMaxY = v.ViewMaxY, ViewScale = v.ViewScale;
        const int ViewHeight = v.ViewHeight;
        const double m = v.WorldPixels(2.0);
        on_ = on && ViewScale > 0.0 && std::isfinite(m) && std::isfinite(ViewMinX) &&
              std::isfinite(ViewMinY) && std::isfinite(ViewMaxX) && std::isfinite(ViewMaxY);
        x1_ = ViewMinX - m;
        x2_ = ViewMaxX + m;
        // Device row r shows the world heights about ViewMinY + (ViewHeight - r) / ViewScale.
        const double top = ViewMinY + (ViewHeight - c.ClipTop() + 1.0) / ViewScale;
        const double bottom = ViewMinY + (ViewHeight - c.ClipBottom() - 1.0) / ViewScale;
        y1_ = std::fmax(ViewMinY, bottom) - m;
        y2_ = std::fmin(ViewMaxY, top) + m;
        on_ = on_ && std::isfinite(y1_) && std::isfinite(y2_);
    }
    bool Misses(double bx1, double by1, double bx2, double by2) const {
        return on_ && (bx2 < x1_ || bx1 > x2_ || by2 < y1_ || by1 > y2_);
    }
    // A disc of radius r about (cx, cy), or anything inside it.
    bool MissesDisc(double cx, double cy, double r) const {
        return Misses(cx - r, cy - r, cx + r, cy + r);
    }
    // The box of points given as x, y pairs, in file units of scale s.
    template <class... D>
    bool MissesPoints(double s, D... xy) const {
        const double v[] = {xy / s...};
        double bx1 = v[0], by1 = v[1], bx2 = v[0], by2 = v[1];
        for (std::size_t i = 2; i < sizeof...(D); i += 2) {
            bx1 = std::fmin(bx1, v[i]);
            bx2 = std::fmax(bx2, v[i]);
            by1 = std::fmin(by1, v[i + 1]);
            by2 = std::fmax(by2, v[i + 1]);
        }
        // fmin and fmax pass over a NaN: such a box must not miss.
        for (double c : v)
            if (std::isnan(c)) return false;
        return Misses(bx1, by1, bx2, by2);
    }

    // The display attributes the entities are drawn with.
    const DisplayAttributes& Attr() const { return attr_; }

  private:
    const DisplayAttributes& attr_;
    bool on_ = false;
    double x1_ = 0.0, y1_ = 0.0, x2_ = 0.0, y2_ = 0.0;
};

// The radius about an ellipse's centre that holds all of it.
inline double EllipseReach(double r, double flat) {
    return std::fabs(r) * std::fmax(1.0, std::fabs(flat));
}

// Whether the drawing of one record lies wholly outside the view. Texts, their images and
// dimensions are laid out by the text renderer and are never skipped here; arc solids with
// end tangents can reach far beyond their ellipse and are not skipped either.
template <class R>
bool OffView(const ViewCull& v, const Drawing& g, const R& e) {
    if constexpr (std::is_same_v<R, TextEntity> || std::is_same_v<R, DimensionEntity>) {
        return false;
    } else {
        const double s = g.EntityScale(e.att.layerGroup);
        if constexpr (std::is_same_v<R, LineEntity> || std::is_same_v<R, TwoPointSolidEntity>) {
            return v.MissesPoints(s, e.x1, e.y1, e.x2, e.y2);
        } else if constexpr (std::is_same_v<R, TriangleSolidEntity>) {
            return v.MissesPoints(s, e.x1, e.y1, e.x2, e.y2, e.x3, e.y3);
        } else if constexpr (std::is_same_v<R, QuadSolidEntity>) {
            return v.MissesPoints(s, e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4);
        } else if constexpr (std::is_same_v<R, CircleEntity>) {
            return v.MissesDisc(e.cx / s, e.cy / s, std::fabs(e.cr / s));
        } else if constexpr (std::is_same_v<R, ArcEntity>) {
            return v.MissesDisc(e.cx / s, e.cy / s, EllipseReach(e.cr / s, e.axisRatio));
        } else if constexpr (std::is_same_v<R, ArcSolidEntity>) {
            // Shared by the "sc" solids (shape codes 100, 0 and 5 stay inside their ellipse)
            // and the "se" solids (always inside).
            return v.MissesDisc(e.cx / s, e.cy / s, EllipseReach(e.cr / s, e.axisRatio));
        } else if constexpr (std::is_same_v<R, RingSolidEntity>) {
            // Rings: the outer ellipse or the inner one, with the inner flatness the band
            // solids compute.
            const double r = e.cr / s, ri = e.innerRadius / s;
            const double innerFlat =
                std::fabs(ri) > kTiny
                    ? std::fmax(std::fabs(e.axisRatio), std::fabs((e.axisRatio * r - r) / ri + 1.0))
                    : e.axisRatio;
            const double reach =
                std::fmax(EllipseReach(r, e.axisRatio), EllipseReach(ri, innerFlat));
            return !std::isnan(reach) && v.MissesDisc(e.cx / s, e.cy / s, reach);
        } else if constexpr (std::is_same_v<R, PointEntity> || std::is_same_v<R, MarkEntity>) {
            // A symbol reaches at most 7.5 sizes from its point (the arrow), a point its pen's
            // half width and point radius; the margin covers the one-pixel minimum.
            double f = 1.0;
            if constexpr (std::is_same_v<R, MarkEntity>) f = e.scale <= kTiny ? 1.0 : e.scale;
            const DisplayAttributes& attr = v.Attr();
            const double w = e.att.width != 0 ? e.att.width * 0.01 : attr.PenWidth(e.att.colour);
            const double reach =
                8.0 * f + std::fabs(w) + std::fabs(attr.PenPointRadius(e.att.colour));
            return !std::isnan(reach) && v.MissesDisc(e.px / s, e.py / s, reach);
        } else {
            return false;
        }
    }
}

// Which entities are shown: the layer is not hidden and, with auxiliary display off, the pen
// is not 9; lines, circles and arcs also not with line type 9, and the hatch and line-type
// filters apply to them. Entities wholly outside the part of the view the canvas draws on
// are not drawn either.
class Shown {
  public:
    // The display settings are read once: these tests run for every entity.
    Shown(const Canvas& c, bool cull)
        : att_(c.Context().Attr()),
          cull_(cull, c),
          auxHidden_(att_.AuxiliaryShown() == 0),
          hatch_(att_.HatchShown()),
          dashed_(att_.DashedShown()) {}
    const DisplayAttributes& Attr() const { return att_; }
    bool AuxHidden() const { return auxHidden_; }
    bool Layer(const EntityAttributes& a) const {
        return att_.LayerState(LayerIndex(a)) != 3 && !(auxHidden_ && a.colour == 9);
    }
    bool LineLayer(const EntityAttributes& a) const {
        if (!Layer(a)) return false;
        if (auxHidden_ && a.lineType == 9) return false;
        if (!hatch_ && (a.bits & 1) != 0) return false;
        if (!dashed_ && a.lineType != 1) return false;
        return true;
    }
    template <class R>
    bool Entity(const Drawing& g, const R& e) const {
        return Layer(e.att) && !OffView(cull_, g, e);
    }
    template <class R>
    bool Line(const Drawing& g, const R& e) const {
        return LineLayer(e.att) && !OffView(cull_, g, e);
    }

  private:
    const DisplayAttributes& att_;
    const ViewCull cull_;
    const bool auxHidden_, hatch_, dashed_;
};

// A box that holds every pixel DrawTextEntity puts on C for the text entity e; false when it puts
// none (an image reference, an empty text).
bool TextBox(const Canvas& C, const Drawing& g, const TextEntity& e, InkBox& box);

}  // namespace entity_visibility
