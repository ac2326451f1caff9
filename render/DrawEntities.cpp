// The entity renderer: DrawAll walks the entity arrays in a fixed order of kinds, decides
// which entities are visible and draws each with its own method. Coordinates and lengths are
// divided by the layer group's scale (unless the drawing is in paper coordinates); angles and
// ratios are not.
#include <cmath>

#include "model/Drawing.h"
#include "model/EntityVisit.h"
#include "render/DisplayAttributes.h"
#include "render/DrawContext.h"
#include "render/DrawEntities.h"
#include "render/EntityVisibility.h"
#include "render/Primitives.h"
#include "render/ScratchPoints.h"
#include "util/Geometry.h"

namespace {

using entity_visibility::LayerIndex;
using entity_visibility::Shown;

// Pen and brush of a solid: its own RGB colour for pen number 10, else the pen's colour.
void SolidSetup(Canvas& C, const EntityAttributes& att, int color, int dcol) {
    // Pen number 10 takes the solid's own RGB for both outline and fill, with a solid zero-width
    // pen. Any other number takes the pen and brush for that pen number and layer from the shared
    // selectors.
    if (att.colour == 10) {
        C.pen.color = color;
        C.pen.style = PenStyle::Solid;
        C.pen.width = 0;
        C.brush.color = color;
        C.brush.style = BrushStyle::Solid;
    } else {
        SelectEntityPen(C, LayerIndex(att), att.colour, 1, 0.0);
        SelectEntityBrush(C, LayerIndex(att), att.colour, 1);
    }
    // This is applied last, so an override colour replaces only the colours and keeps the style
    // and width just chosen.
    if (dcol >= 0) {
        C.pen.color = dcol;
        C.brush.color = dcol;
    }
}

// Pen of a line, circle or arc: its width in hundredths of a millimetre, or the pen's default.
void LineSetup(Canvas& C, const EntityAttributes& att, int dcol) {
    // A set width is in hundredths of a millimetre, so 35 gives 0.35. Zero falls back to the pen
    // width that the display attributes give for the pen number.
    const double width =
        att.width != 0 ? att.width * 0.01 : C.Context().Attr().PenWidth(att.colour);
    SelectEntityPen(C, LayerIndex(att), att.colour, att.lineType, width);
    if (dcol >= 0) C.pen.color = dcol;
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
        // The flag is asked when i is 0, 10, 20 and so on, so the first record of a kind is
        // handled before the first check. With 25 records it is asked after records 0, 10 and 20,
        // then once more after the loop.
        if (i % 10 == 0 && ctx.Stopped()) return false;
    }
    // An empty kind asks nothing, so that with the flag set from the start the first entity of
    // the first kind that has any is still drawn.
    return n == 0 || !ctx.Stopped();
}

}  // namespace

// The order decides what covers what: image frames first, then the solids, then lines, circles,
// arcs, points, marks and text, and dimensions last, each later kind painted over the earlier
// ones. A false from DrawKind ends the redraw at once, so a stopped redraw leaves a leading part
// of this order on the canvas.
void DrawAll(const Drawing& g, Canvas& C) {
    const DrawContext& ctx = C.Context();
    // One Shown decides visibility and view culling for the whole pass, culling only when the
    // context asks for it.
    const Shown shown(C, C.Context().viewCull);
    // These are the attributes Shown was built with, so the dimensions' layer test below reads the
    // same layer states.
    const DisplayAttributes& att = shown.Attr();
    const bool dispmode = att.DisplayMode();
    const bool hide = shown.AuxHidden();
    auto vis = [&](const auto& e) { return shown.Entity(g, e); };
    auto lineVis = [&](const auto& e) { return shown.Line(g, e); };
    // A negative value means every entity is drawn in its own colours.
    const int dcol = -1;

    // Text records are walked twice: here only as image references, so that pictures lie under the
    // solids, and again near the end for the text itself.
    if (!DrawKind<kKindText>(g, ctx, vis,
                             [&](const TextEntity& e) { DrawImageFrame(g, C, dispmode, dcol, e); }))
        return;
    if (!DrawKind<kKindSolid2>(g, ctx, vis, [&](const TwoPointSolidEntity& e) {
            DrawSolid2(g, C, dispmode, dcol, e);
        }))
        return;
    if (!DrawKind<kKindSolid3>(g, ctx, vis, [&](const TriangleSolidEntity& e) {
            DrawSolid3(g, C, dispmode, dcol, e);
        }))
        return;
    if (!DrawKind<kKindSolid4>(
            g, ctx, vis, [&](const QuadSolidEntity& e) { DrawSolid4(g, C, dispmode, dcol, e); }))
        return;
    if (!DrawKind<kKindSolidC>(
            g, ctx, vis, [&](const ArcSolidEntity& e) { DrawSolidC(g, C, dispmode, dcol, e); }))
        return;
    if (!DrawKind<kKindSolidE>(
            g, ctx, vis, [&](const ArcSolidEntity& e) { DrawSolidE(g, C, dispmode, dcol, e); }))
        return;
    if (!DrawKind<kKindSolidO>(
            g, ctx, vis, [&](const RingSolidEntity& e) { DrawSolidO(g, C, dispmode, dcol, e); }))
        return;
    if (!DrawKind<kKindSolidG>(
            g, ctx, vis, [&](const RingSolidEntity& e) { DrawSolidG(g, C, dispmode, dcol, e); }))
        return;

    // The solids leave their brush set. Clearing it here means that what is drawn afterwards does
    // not take the last solid's brush.
    C.brush.style = BrushStyle::Clear;

    // Lines, circles and arcs use the line test of Shown; points, marks and text use the entity
    // test.
    if (!DrawKind<kKindLine>(g, ctx, lineVis,
                             [&](const LineEntity& e) { DrawLine(g, C, dispmode, dcol, e); }))
        return;
    if (!DrawKind<kKindCircle>(g, ctx, lineVis,
                               [&](const CircleEntity& e) { DrawCircle(g, C, dispmode, dcol, e); }))
        return;
    if (!DrawKind<kKindArc>(g, ctx, lineVis,
                            [&](const ArcEntity& e) { DrawArc(g, C, dispmode, dcol, e); }))
        return;
    if (!DrawKind<kKindPoint>(g, ctx, vis,
                              [&](const PointEntity& e) { DrawPoint(g, C, dispmode, dcol, e); }))
        return;
    if (!DrawKind<kKindMark>(g, ctx, vis,
                             [&](const MarkEntity& e) { DrawMark(g, C, dispmode, dcol, e); }))
        return;
    if (!DrawKind<kKindText>(g, ctx, vis,
                             [&](const TextEntity& e) { DrawTextEntity(g, C, dispmode, dcol, e); }))
        return;
    // Dimensions are filtered by their layer only; DrawDimension hides their auxiliary parts.
    DrawKind<kKindDim>(
        g, ctx, [&](const DimensionEntity& e) { return att.LayerState(LayerIndex(e.att)) != 3; },
        [&](const DimensionEntity& e) { DrawDimension(g, C, dispmode, hide, dcol, e); });
}

// The same Shown checks and the same brush state as DrawAll are used, so these four kinds look as
// DrawAll draws them.
bool DrawNewest(const Drawing& g, Canvas& C, int count) {
    const auto order = g.Entities().order.Span();
    // A count that is zero, negative or larger than the drawing holds draws nothing and returns
    // false.
    if (count < 1 || static_cast<std::size_t>(count) > order.size()) return false;
    const Shown shown(C, C.Context().viewCull);
    const bool dispmode = shown.Attr().DisplayMode();
    const int dcol = -1;
    // The brush as the full redraw leaves it for lines and what follows them.
    C.brush.style = BrushStyle::Clear;
    // A reference whose index falls outside its kind's records yields null and is skipped; it is
    // neither drawn nor treated as a failure.
    auto at = [](auto records, int index) {
        return index >= 0 && static_cast<std::size_t>(index) < records.size()
                   ? &records[static_cast<std::size_t>(index)]
                   : nullptr;
    };
    // This walks the tail of the drawing order: with 5 entries and count 2, i runs over 3 and 4,
    // the older of the two first.
    for (std::size_t i = order.size() - static_cast<std::size_t>(count); i < order.size(); ++i) {
        const EntityRef& ref = order[i];
        switch (ref.kind) {
            case kKindLine:
                if (const LineEntity* e = at(KindRecords<kKindLine>(g), ref.index);
                    e && shown.Line(g, *e))
                    DrawLine(g, C, dispmode, dcol, *e);
                break;
            case kKindArc:
                if (const ArcEntity* e = at(KindRecords<kKindArc>(g), ref.index);
                    e && shown.Line(g, *e))
                    DrawArc(g, C, dispmode, dcol, *e);
                break;
            case kKindCircle:
                if (const CircleEntity* e = at(KindRecords<kKindCircle>(g), ref.index);
                    e && shown.Line(g, *e))
                    DrawCircle(g, C, dispmode, dcol, *e);
                break;
            case kKindPoint:
                if (const PointEntity* e = at(KindRecords<kKindPoint>(g), ref.index);
                    e && shown.Entity(g, *e))
                    DrawPoint(g, C, dispmode, dcol, *e);
                break;
            // Any other kind returns at once. The entities handled earlier in this loop are
            // already on the canvas.
            default:
                return false;
        }
    }
    return true;
}

// A two-point solid has no area, so it is drawn as a polyline through its two points.
void DrawSolid2(const Drawing& g, Canvas& C, bool /*dispmode*/, int dcol, TwoPointSolidEntity e) {
    SolidSetup(C, e.att, e.rgb, dcol);
    const double s = g.EntityScale(e.att.layerGroup);
    // PolyPtN is the count of the shared scratch buffer. Resetting it before adding keeps the
    // points of an earlier shape out, and resetting it afterwards leaves the buffer empty for the
    // next user.
    PolyPtN = 0;
    PolyPtAdd(e.x1 / s, e.y1 / s);
    PolyPtAdd(e.x2 / s, e.y2 / s);
    WorldPolyline(C);
    PolyPtN = 0;
}

void DrawSolid3(const Drawing& g, Canvas& C, bool /*dispmode*/, int dcol, TriangleSolidEntity e) {
    SolidSetup(C, e.att, e.rgb, dcol);
    const double s = g.EntityScale(e.att.layerGroup);
    PolyPtN = 0;
    PolyPtAdd(e.x1 / s, e.y1 / s);
    PolyPtAdd(e.x2 / s, e.y2 / s);
    PolyPtAdd(e.x3 / s, e.y3 / s);
    WorldPolygon(C);
    PolyPtN = 0;
}

void DrawSolid4(const Drawing& g, Canvas& C, bool /*dispmode*/, int dcol, QuadSolidEntity e) {
    SolidSetup(C, e.att, e.rgb, dcol);
    const double s = g.EntityScale(e.att.layerGroup);
    PolyPtN = 0;
    PolyPtAdd(e.x1 / s, e.y1 / s);
    PolyPtAdd(e.x2 / s, e.y2 / s);
    PolyPtAdd(e.x3 / s, e.y3 / s);
    PolyPtAdd(e.x4 / s, e.y4 / s);
    WorldPolygon(C);
    PolyPtN = 0;
}

// The C and E solids differ only in the shape code handed to WorldArcSolid. The centre and radius
// are divided by the scale, while the ratio, tilt, angles and shape pass unchanged.
void DrawSolidC(const Drawing& g, Canvas& C, bool /*dispmode*/, int dcol, ArcSolidEntity e) {
    SolidSetup(C, e.att, e.rgb, dcol);
    const double s = g.EntityScale(e.att.layerGroup);
    WorldArcSolid(C, 101, e.cx / s, e.cy / s, e.cr / s, e.axisRatio, e.tilt, e.startAngle,
                  e.spanAngle, e.shape);
}

void DrawSolidE(const Drawing& g, Canvas& C, bool /*dispmode*/, int dcol, ArcSolidEntity e) {
    SolidSetup(C, e.att, e.rgb, dcol);
    const double s = g.EntityScale(e.att.layerGroup);
    WorldArcSolid(C, 111, e.cx / s, e.cy / s, e.cr / s, e.axisRatio, e.tilt, e.startAngle,
                  e.spanAngle, e.shape);
}

// Rings pass their inner radius where the C and E solids pass the shape. Because it is a length,
// it is divided by the scale like the outer radius.
void DrawSolidO(const Drawing& g, Canvas& C, bool /*dispmode*/, int dcol, RingSolidEntity e) {
    SolidSetup(C, e.att, e.rgb, dcol);
    const double s = g.EntityScale(e.att.layerGroup);
    WorldArcSolid(C, 105, e.cx / s, e.cy / s, e.cr / s, e.axisRatio, e.tilt, e.startAngle,
                  e.spanAngle, e.innerRadius / s);
}

void DrawSolidG(const Drawing& g, Canvas& C, bool /*dispmode*/, int dcol, RingSolidEntity e) {
    SolidSetup(C, e.att, e.rgb, dcol);
    const double s = g.EntityScale(e.att.layerGroup);
    WorldArcSolid(C, 106, e.cx / s, e.cy / s, e.cr / s, e.axisRatio, e.tilt, e.startAngle,
                  e.spanAngle, e.innerRadius / s);
}

void DrawLine(const Drawing& g, Canvas& C, bool /*dispmode*/, int dcol, LineEntity e) {
    LineSetup(C, e.att, dcol);
    const double s = g.EntityScale(e.att.layerGroup);
    WorldLine(C, e.x1 / s, e.y1 / s, e.x2 / s, e.y2 / s);
}

// A circle is drawn as an ellipse with axis ratio 1 and no tilt.
void DrawCircle(const Drawing& g, Canvas& C, bool /*dispmode*/, int dcol, CircleEntity e) {
    LineSetup(C, e.att, dcol);
    const double s = g.EntityScale(e.att.layerGroup);
    WorldEllipse(C, e.cx / s, e.cy / s, e.cr / s, 1.0, 0.0);
}

void DrawArc(const Drawing& g, Canvas& C, bool /*dispmode*/, int dcol, ArcEntity e) {
    LineSetup(C, e.att, dcol);
    const double s = g.EntityScale(e.att.layerGroup);
    // Angles are stored in degrees and turned into radians only for the call. The sweep is
    // normalised from the difference, so an arc from 350 to 10 degrees gets Norm360(-340) instead
    // of a negative sweep.
    const double start = Norm360(e.startAngle);
    const double sweep = Norm360(e.endAngle - e.startAngle);
    // No sweep left after normalising (also ea = sa + 360): the whole ellipse.
    if (std::fabs(sweep) <= kTiny) {
        // The record holds the ellipse's tilt in degrees, and it is converted like the angles.
        WorldEllipse(C, e.cx / s, e.cy / s, e.cr / s, e.axisRatio, e.tilt * kDegToRad);
    } else {
        WorldArc(C, e.cx / s, e.cy / s, e.cr / s, e.axisRatio, e.tilt * kDegToRad,
                 start * kDegToRad, sweep * kDegToRad);
    }
}

// A point is drawn as a mark of code 0 with no rotation and scale 1. The entity's width goes to
// DrawPointMark as it is stored.
void DrawPoint(const Drawing& g, Canvas& C, bool /*dispmode*/, int dcol, PointEntity e) {
    const double s = g.EntityScale(e.att.layerGroup);
    DrawPointMark(C, 0, e.px / s, e.py / s, 0.0, 1.0, LayerIndex(e.att), e.att.colour, dcol,
                  e.att.width);
}

// The mark's angle is in degrees. Its scale and code are handed over as they are; only the
// position is divided by the layer group's scale.
void DrawMark(const Drawing& g, Canvas& C, bool /*dispmode*/, int dcol, MarkEntity e) {
    const double s = g.EntityScale(e.att.layerGroup);
    DrawPointMark(C, e.code, e.px / s, e.py / s, e.angle * kDegToRad, e.scale, LayerIndex(e.att),
                  e.att.colour, dcol, e.att.width);
}

// The dimension's line and text are drawn with the same functions as standalone entities, so each
// takes its own layer group's scale and pens.
void DrawDimension(const Drawing& g, Canvas& C, bool dispmode, bool auxiliaryHidden, int dcol,
                   const DimensionEntity& e) {
    // With auxiliary parts hidden, the line is left out when its line type or its colour is 9, and
    // the text when its colour is 9. Otherwise both are drawn, the line first.
    if (!(auxiliaryHidden && (e.line.att.lineType == 9 || e.line.att.colour == 9)))
        DrawLine(g, C, dispmode, dcol, e.line);
    if (!(auxiliaryHidden && e.text.att.colour == 9)) DrawTextEntity(g, C, dispmode, dcol, e.text);
}
