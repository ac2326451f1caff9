// The entity renderer: DrawAll walks the entity arrays in a fixed order of kinds, decides
// which entities are visible and draws each with its own method. Coordinates and lengths are
// divided by the layer group's scale (unless the drawing is in paper coordinates); angles and
// ratios are not.
#include <cmath>
#include <type_traits>

#include "model/Drawing.h"
#include "model/EntityVisit.h"
#include "render/DisplayAttributes.h"
#include "render/DrawContext.h"
#include "render/Primitives.h"
#include "render/ScratchPoints.h"
#include "util/Geometry.h"

namespace {

int LayerIndex(const EntityAttributes& att) {
    return att.LGrp * 16 + att.Lay;
}

// Pen and brush of a solid: its own RGB colour for pen number 10, else the pen's colour.
void SolidSetup(Canvas& C, const EntityAttributes& att, int color, int dcol) {
    if (att.Col == 10) {
        C.pen.color = color;
        C.pen.style = PenStyle::Solid;
        C.pen.width = 0;
        C.brush.color = color;
        C.brush.style = BrushStyle::Solid;
    } else {
        GrEntPen(C, LayerIndex(att), att.Col, 1, 0.0);
        GrEntBrush(C, LayerIndex(att), att.Col, 1);
    }
    if (dcol >= 0) {
        C.pen.color = dcol;
        C.brush.color = dcol;
    }
}

// Pen of a line, circle or arc: its width in hundredths of a millimetre, or the pen's default.
void LineSetup(Canvas& C, const EntityAttributes& att, int dcol) {
    const double width = att.Wid != 0 ? att.Wid * 0.01 : C.Context().Attr().GetAttrColwid(att.Col);
    GrEntPen(C, LayerIndex(att), att.Col, att.Ltp, width);
    if (dcol >= 0) C.pen.color = dcol;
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
double EllipseReach(double r, double flat) {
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
        const double s = g.EntScale(e.att.LGrp);
        if constexpr (std::is_same_v<R, LineEntity> || std::is_same_v<R, TwoPointSolidEntity>) {
            return v.MissesPoints(s, e.x1, e.y1, e.x2, e.y2);
        } else if constexpr (std::is_same_v<R, TriangleSolidEntity>) {
            return v.MissesPoints(s, e.x1, e.y1, e.x2, e.y2, e.x3, e.y3);
        } else if constexpr (std::is_same_v<R, QuadSolidEntity>) {
            return v.MissesPoints(s, e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4);
        } else if constexpr (std::is_same_v<R, CircleEntity>) {
            return v.MissesDisc(e.cx / s, e.cy / s, std::fabs(e.cr / s));
        } else if constexpr (std::is_same_v<R, ArcEntity>) {
            return v.MissesDisc(e.cx / s, e.cy / s, EllipseReach(e.cr / s, e.he));
        } else if constexpr (std::is_same_v<R, ArcSolidEntity>) {
            // Shared by the "sc" solids (shape codes 100, 0 and 5 stay inside their ellipse)
            // and the "se" solids (always inside).
            return v.MissesDisc(e.cx / s, e.cy / s, EllipseReach(e.cr / s, e.he));
        } else if constexpr (std::is_same_v<R, RingSolidEntity>) {
            // Rings: the outer ellipse or the inner one, with the inner flatness the band
            // solids compute.
            const double r = e.cr / s, ri = e.ri / s;
            const double innerFlat =
                std::fabs(ri) > kTiny
                    ? std::fmax(std::fabs(e.he), std::fabs((e.he * r - r) / ri + 1.0))
                    : e.he;
            const double reach = std::fmax(EllipseReach(r, e.he), EllipseReach(ri, innerFlat));
            return !std::isnan(reach) && v.MissesDisc(e.cx / s, e.cy / s, reach);
        } else if constexpr (std::is_same_v<R, PointEntity> || std::is_same_v<R, MarkEntity>) {
            // A symbol reaches at most 7.5 sizes from its point (the arrow), a point its pen's
            // half width and point radius; the margin covers the one-pixel minimum.
            double f = 1.0;
            if constexpr (std::is_same_v<R, MarkEntity>) f = e.bai <= kTiny ? 1.0 : e.bai;
            const DisplayAttributes& attr = v.Attr();
            const double w = e.att.Wid != 0 ? e.att.Wid * 0.01 : attr.GetAttrColwid(e.att.Col);
            const double reach = 8.0 * f + std::fabs(w) + std::fabs(attr.GetAttrColten(e.att.Col));
            return !std::isnan(reach) && v.MissesDisc(e.px / s, e.py / s, reach);
        } else {
            return false;
        }
    }
}

// Draws the valid records of kind K that pass visible(), asking the stop flag after every
// tenth position (skipped records count) and once after the last. False when the redraw is to
// stop.
template <EntityKind K, class Visible, class Draw>
bool DrawKind(const Drawing& g, const DrawContext& ctx, Visible visible, Draw draw) {
    const auto records = KindRecords<K>(g);
    const int n = static_cast<int>(records.size());
    for (int i = 0; i < n; ++i) {
        const auto& e = records[static_cast<size_t>(i)];
        if (visible(e)) draw(e);
        if (i % 10 == 0 && ctx.Stopped()) return false;
    }
    // An empty kind asks nothing, so that with the flag set from the start the first entity of
    // the first kind that has any is still drawn.
    return n == 0 || !ctx.Stopped();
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
          auxHidden_(att_.GetDispHojo() == 0),
          hatch_(att_.DisplayHatch),
          hasen_(att_.DisplayHasen) {}
    const DisplayAttributes& Attr() const { return att_; }
    bool AuxHidden() const { return auxHidden_; }
    bool Layer(const EntityAttributes& a) const {
        return att_.GetAttrLayerState(LayerIndex(a)) != 3 && !(auxHidden_ && a.Col == 9);
    }
    bool LineLayer(const EntityAttributes& a) const {
        if (!Layer(a)) return false;
        if (auxHidden_ && a.Ltp == 9) return false;
        if (!hatch_ && (a.Attr & 1) != 0) return false;
        if (!hasen_ && a.Ltp != 1) return false;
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
    const bool auxHidden_, hatch_, hasen_;
};

}  // namespace

void Drawing::DrawAll(Canvas& C) {
    const DrawContext& ctx = C.Context();
    const Shown shown(C, ViewCullOn);
    const DisplayAttributes& att = shown.Attr();
    const bool dispmode = att.GetDisplayMode();
    const bool hide = shown.AuxHidden();
    auto vis = [&](const auto& e) { return shown.Entity(*this, e); };
    auto lineVis = [&](const auto& e) { return shown.Line(*this, e); };
    const int dcol = -1;

    if (!DrawKind<kKindText>(*this, ctx, vis,
                             [&](const TextEntity& e) { DrawImageFrame(C, dispmode, dcol, e); }))
        return;
    if (!DrawKind<kKindSolid2>(*this, ctx, vis, [&](const TwoPointSolidEntity& e) {
            DrawSolid2(C, dispmode, dcol, e);
        }))
        return;
    if (!DrawKind<kKindSolid3>(*this, ctx, vis, [&](const TriangleSolidEntity& e) {
            DrawSolid3(C, dispmode, dcol, e);
        }))
        return;
    if (!DrawKind<kKindSolid4>(*this, ctx, vis,
                               [&](const QuadSolidEntity& e) { DrawSolid4(C, dispmode, dcol, e); }))
        return;
    if (!DrawKind<kKindSolidC>(*this, ctx, vis,
                               [&](const ArcSolidEntity& e) { DrawSolidC(C, dispmode, dcol, e); }))
        return;
    if (!DrawKind<kKindSolidE>(*this, ctx, vis,
                               [&](const ArcSolidEntity& e) { DrawSolidE(C, dispmode, dcol, e); }))
        return;
    if (!DrawKind<kKindSolidO>(*this, ctx, vis,
                               [&](const RingSolidEntity& e) { DrawSolidO(C, dispmode, dcol, e); }))
        return;
    if (!DrawKind<kKindSolidG>(*this, ctx, vis,
                               [&](const RingSolidEntity& e) { DrawSolidG(C, dispmode, dcol, e); }))
        return;

    C.brush.style = BrushStyle::Clear;

    if (!DrawKind<kKindLine>(*this, ctx, lineVis,
                             [&](const LineEntity& e) { DrawLine(C, dispmode, dcol, e); }))
        return;
    if (!DrawKind<kKindCircle>(*this, ctx, lineVis,
                               [&](const CircleEntity& e) { DrawCircle(C, dispmode, dcol, e); }))
        return;
    if (!DrawKind<kKindArc>(*this, ctx, lineVis,
                            [&](const ArcEntity& e) { DrawArc(C, dispmode, dcol, e); }))
        return;
    if (!DrawKind<kKindPoint>(*this, ctx, vis,
                              [&](const PointEntity& e) { DrawPoint(C, dispmode, dcol, e); }))
        return;
    if (!DrawKind<kKindMark>(*this, ctx, vis,
                             [&](const MarkEntity& e) { DrawMark(C, dispmode, dcol, e); }))
        return;
    if (!DrawKind<kKindText>(*this, ctx, vis,
                             [&](const TextEntity& e) { DrawTextEntity(C, dispmode, dcol, e); }))
        return;
    // Dimensions are filtered by their layer only; DrawDimension hides their auxiliary parts.
    DrawKind<kKindDim>(
        *this, ctx,
        [&](const DimensionEntity& e) { return att.GetAttrLayerState(LayerIndex(e.att)) != 3; },
        [&](const DimensionEntity& e) { DrawDimension(C, dispmode, hide, dcol, e); });
}

bool Drawing::DrawNewest(Canvas& C) {
    if (EntN <= 0 || static_cast<size_t>(EntN) > EntNo.size()) return false;
    const int kind = EntNo[static_cast<size_t>(EntN) - 1].yn;
    const Shown shown(C, ViewCullOn);
    const bool dispmode = shown.Attr().GetDisplayMode();
    const int dcol = -1;
    // The brush as the full redraw leaves it for lines and what follows them.
    C.brush.style = BrushStyle::Clear;
    auto newest = [&](auto records, auto draw, auto visible) {
        if (!records.empty() && visible(records.back())) draw(records.back());
        return true;
    };
    switch (kind) {
        case kKindLine:
            return newest(
                KindRecords<kKindLine>(*this),
                [&](const LineEntity& e) { DrawLine(C, dispmode, dcol, e); },
                [&](const LineEntity& e) { return shown.Line(*this, e); });
        case kKindArc:
            return newest(
                KindRecords<kKindArc>(*this),
                [&](const ArcEntity& e) { DrawArc(C, dispmode, dcol, e); },
                [&](const ArcEntity& e) { return shown.Line(*this, e); });
        case kKindPoint:
            return newest(
                KindRecords<kKindPoint>(*this),
                [&](const PointEntity& e) { DrawPoint(C, dispmode, dcol, e); },
                [&](const PointEntity& e) { return shown.Entity(*this, e); });
        default:
            return false;
    }
}

bool Drawing::NewestCovered() const {
    if (EntN <= 0 || static_cast<size_t>(EntN) > EntNo.size()) return true;
    const int kind = EntNo[static_cast<size_t>(EntN) - 1].yn;
    // The kinds the full redraw draws after lines, circles, arcs and points, in its order.
    const size_t circles = KindRecords<kKindCircle>(*this).size();
    const size_t arcs = KindRecords<kKindArc>(*this).size();
    const size_t points = KindRecords<kKindPoint>(*this).size();
    const size_t over = KindRecords<kKindMark>(*this).size() +
                        KindRecords<kKindText>(*this).size() + KindRecords<kKindDim>(*this).size();
    switch (kind) {
        case kKindLine:
            return circles + arcs + points + over > 0;
        case kKindArc:
            return points + over > 0;
        case kKindPoint:
            return over > 0;
        default:
            return true;
    }
}

void Drawing::DrawSolid2(Canvas& C, bool /*dispmode*/, int dcol, TwoPointSolidEntity e) {
    SolidSetup(C, e.att, e.Color, dcol);
    const double s = EntScale(e.att.LGrp);
    PolyPtN = 0;
    PolyPtAdd(e.x1 / s, e.y1 / s);
    PolyPtAdd(e.x2 / s, e.y2 / s);
    GrWPolyline(C);
    PolyPtN = 0;
}

void Drawing::DrawSolid3(Canvas& C, bool /*dispmode*/, int dcol, TriangleSolidEntity e) {
    SolidSetup(C, e.att, e.Color, dcol);
    const double s = EntScale(e.att.LGrp);
    PolyPtN = 0;
    PolyPtAdd(e.x1 / s, e.y1 / s);
    PolyPtAdd(e.x2 / s, e.y2 / s);
    PolyPtAdd(e.x3 / s, e.y3 / s);
    GrWPolygon(C);
    PolyPtN = 0;
}

void Drawing::DrawSolid4(Canvas& C, bool /*dispmode*/, int dcol, QuadSolidEntity e) {
    SolidSetup(C, e.att, e.Color, dcol);
    const double s = EntScale(e.att.LGrp);
    PolyPtN = 0;
    PolyPtAdd(e.x1 / s, e.y1 / s);
    PolyPtAdd(e.x2 / s, e.y2 / s);
    PolyPtAdd(e.x3 / s, e.y3 / s);
    PolyPtAdd(e.x4 / s, e.y4 / s);
    GrWPolygon(C);
    PolyPtN = 0;
}

void Drawing::DrawSolidC(Canvas& C, bool /*dispmode*/, int dcol, ArcSolidEntity e) {
    SolidSetup(C, e.att, e.Color, dcol);
    const double s = EntScale(e.att.LGrp);
    GrWArcSolid(C, 101, e.cx / s, e.cy / s, e.cr / s, e.he, e.ka, e.sa, e.da, e.fl);
}

void Drawing::DrawSolidE(Canvas& C, bool /*dispmode*/, int dcol, ArcSolidEntity e) {
    SolidSetup(C, e.att, e.Color, dcol);
    const double s = EntScale(e.att.LGrp);
    GrWArcSolid(C, 111, e.cx / s, e.cy / s, e.cr / s, e.he, e.ka, e.sa, e.da, e.fl);
}

void Drawing::DrawSolidO(Canvas& C, bool /*dispmode*/, int dcol, RingSolidEntity e) {
    SolidSetup(C, e.att, e.Color, dcol);
    const double s = EntScale(e.att.LGrp);
    GrWArcSolid(C, 105, e.cx / s, e.cy / s, e.cr / s, e.he, e.ka, e.sa, e.da, e.ri / s);
}

void Drawing::DrawSolidG(Canvas& C, bool /*dispmode*/, int dcol, RingSolidEntity e) {
    SolidSetup(C, e.att, e.Color, dcol);
    const double s = EntScale(e.att.LGrp);
    GrWArcSolid(C, 106, e.cx / s, e.cy / s, e.cr / s, e.he, e.ka, e.sa, e.da, e.ri / s);
}

void Drawing::DrawLine(Canvas& C, bool /*dispmode*/, int dcol, LineEntity e) {
    LineSetup(C, e.att, dcol);
    const double s = EntScale(e.att.LGrp);
    GrWLine(C, e.x1 / s, e.y1 / s, e.x2 / s, e.y2 / s);
}

void Drawing::DrawCircle(Canvas& C, bool /*dispmode*/, int dcol, CircleEntity e) {
    LineSetup(C, e.att, dcol);
    const double s = EntScale(e.att.LGrp);
    GrWEllipse(C, e.cx / s, e.cy / s, e.cr / s, 1.0, 0.0);
}

void Drawing::DrawArc(Canvas& C, bool /*dispmode*/, int dcol, ArcEntity e) {
    LineSetup(C, e.att, dcol);
    const double s = EntScale(e.att.LGrp);
    const double start = Norm360(e.sa);
    const double sweep = Norm360(e.ea - e.sa);
    // No sweep left after normalising (also ea = sa + 360): the whole ellipse.
    if (std::fabs(sweep) <= kTiny) {
        GrWEllipse(C, e.cx / s, e.cy / s, e.cr / s, e.he, e.ka * kDegToRad);
    } else {
        GrWArc(C, e.cx / s, e.cy / s, e.cr / s, e.he, e.ka * kDegToRad, start * kDegToRad,
               sweep * kDegToRad);
    }
}

void Drawing::DrawPoint(Canvas& C, bool /*dispmode*/, int dcol, PointEntity e) {
    const double s = EntScale(e.att.LGrp);
    GrPointMark(C, 0, e.px / s, e.py / s, 0.0, 1.0, LayerIndex(e.att), e.att.Col, dcol, e.att.Wid);
}

void Drawing::DrawMark(Canvas& C, bool /*dispmode*/, int dcol, MarkEntity e) {
    const double s = EntScale(e.att.LGrp);
    GrPointMark(C, e.cod, e.px / s, e.py / s, e.ang * kDegToRad, e.bai, LayerIndex(e.att),
                e.att.Col, dcol, e.att.Wid);
}

void Drawing::DrawDimension(Canvas& C, bool dispmode, bool hojof, int dcol,
                            const DimensionEntity& e) {
    if (!(hojof && (e.lin.att.Ltp == 9 || e.lin.att.Col == 9))) DrawLine(C, dispmode, dcol, e.lin);
    if (!(hojof && e.txt.att.Col == 9)) DrawTextEntity(C, dispmode, dcol, e.txt);
}
