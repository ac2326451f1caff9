// The entity renderer: GLDrawALL walks the entity arrays in a fixed order of kinds, decides
// which entities are visible and draws each with its own method. Coordinates and lengths are
// divided by the layer group's scale (unless the drawing is in paper coordinates); angles and
// ratios are not.
#include <cmath>

#include "model/JwwGaibu2.h"
#include "model/JwwVisit.h"
#include "render/DrawContext.h"
#include "render/JwwShown.h"
#include "render/UnitGra.h"
#include "render/UnitGraAtt.h"
#include "render/UnitGval.h"
#include "util/MyFuncGeom.h"

namespace {

using jwwdraw::LayerIndex;
using jwwdraw::Shown;

// Pen and brush of a solid: its own RGB colour for pen number 10, else the pen's colour.
void SolidSetup(Canvas& C, const TJwwEntAttr& att, int color, int dcol) {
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
void LineSetup(Canvas& C, const TJwwEntAttr& att, int dcol) {
    const double width = att.Wid != 0 ? att.Wid * 0.01 : C.Context().Attr().GetAttrColwid(att.Col);
    GrEntPen(C, LayerIndex(att), att.Col, att.Ltp, width);
    if (dcol >= 0) C.pen.color = dcol;
}

// Draws the valid records of kind K that pass visible(), asking the stop flag after every
// tenth position (skipped records count) and once after the last. False when the redraw is to
// stop.
template <TJwwKind K, class Visible, class Draw>
bool DrawKind(const TJGdata& g, const DrawContext& ctx, Visible visible, Draw draw) {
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

}  // namespace

void TJGdata::GLDrawALL(Canvas& C) {
    const DrawContext& ctx = C.Context();
    const Shown shown(C, ViewCullOn);
    const TgraAttribute& att = shown.Attr();
    const bool dispmode = att.GetDisplayMode();
    const bool hide = shown.AuxHidden();
    auto vis = [&](const auto& e) { return shown.Entity(*this, e); };
    auto lineVis = [&](const auto& e) { return shown.Line(*this, e); };
    const int dcol = -1;

    if (!DrawKind<kKindText>(*this, ctx, vis,
                             [&](const TJwwEntText& e) { GLDrawImage(C, dispmode, dcol, e); }))
        return;
    if (!DrawKind<kKindSolid2>(*this, ctx, vis,
                               [&](const TJwwEntSld2& e) { GLDrawSolid2(C, dispmode, dcol, e); }))
        return;
    if (!DrawKind<kKindSolid3>(*this, ctx, vis,
                               [&](const TJwwEntSld3& e) { GLDrawSolid3(C, dispmode, dcol, e); }))
        return;
    if (!DrawKind<kKindSolid4>(*this, ctx, vis,
                               [&](const TJwwEntSld4& e) { GLDrawSolid4(C, dispmode, dcol, e); }))
        return;
    if (!DrawKind<kKindSolidC>(*this, ctx, vis,
                               [&](const TJwwEntSldC& e) { GLDrawSolidC(C, dispmode, dcol, e); }))
        return;
    if (!DrawKind<kKindSolidE>(*this, ctx, vis,
                               [&](const TJwwEntSldC& e) { GLDrawSolidE(C, dispmode, dcol, e); }))
        return;
    if (!DrawKind<kKindSolidO>(*this, ctx, vis,
                               [&](const TJwwEntSldD& e) { GLDrawSolidO(C, dispmode, dcol, e); }))
        return;
    if (!DrawKind<kKindSolidG>(*this, ctx, vis,
                               [&](const TJwwEntSldD& e) { GLDrawSolidG(C, dispmode, dcol, e); }))
        return;

    C.brush.style = BrushStyle::Clear;

    if (!DrawKind<kKindLine>(*this, ctx, lineVis,
                             [&](const TJwwEntLine& e) { GLDrawLine(C, dispmode, dcol, e); }))
        return;
    if (!DrawKind<kKindCircle>(*this, ctx, lineVis,
                               [&](const TJwwEntCircle& e) { GLDrawCirc(C, dispmode, dcol, e); }))
        return;
    if (!DrawKind<kKindArc>(*this, ctx, lineVis,
                            [&](const TJwwEntArc& e) { GLDrawArc(C, dispmode, dcol, e); }))
        return;
    if (!DrawKind<kKindPoint>(*this, ctx, vis,
                              [&](const TJwwEntPnt& e) { GLDrawPnt(C, dispmode, dcol, e); }))
        return;
    if (!DrawKind<kKindMark>(*this, ctx, vis,
                             [&](const TJwwEntMark& e) { GLDrawMark(C, dispmode, dcol, e); }))
        return;
    if (!DrawKind<kKindText>(*this, ctx, vis,
                             [&](const TJwwEntText& e) { GLDrawText(C, dispmode, dcol, e); }))
        return;
    // Dimensions are filtered by their layer only; GLDrawDim hides their auxiliary parts.
    DrawKind<kKindDim>(
        *this, ctx,
        [&](const TJwwEntDim& e) { return att.GetAttrLayerState(LayerIndex(e.att)) != 3; },
        [&](const TJwwEntDim& e) { GLDrawDim(C, dispmode, hide, dcol, e); });
}

bool TJGdata::GLDrawNewest(Canvas& C) {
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
                [&](const TJwwEntLine& e) { GLDrawLine(C, dispmode, dcol, e); },
                [&](const TJwwEntLine& e) { return shown.Line(*this, e); });
        case kKindArc:
            return newest(
                KindRecords<kKindArc>(*this),
                [&](const TJwwEntArc& e) { GLDrawArc(C, dispmode, dcol, e); },
                [&](const TJwwEntArc& e) { return shown.Line(*this, e); });
        case kKindPoint:
            return newest(
                KindRecords<kKindPoint>(*this),
                [&](const TJwwEntPnt& e) { GLDrawPnt(C, dispmode, dcol, e); },
                [&](const TJwwEntPnt& e) { return shown.Entity(*this, e); });
        default:
            return false;
    }
}

void TJGdata::GLDrawSolid2(Canvas& C, bool /*dispmode*/, int dcol, TJwwEntSld2 e) {
    SolidSetup(C, e.att, e.Color, dcol);
    const double s = EntScale(e.att.LGrp);
    PolyPtN = 0;
    PolyPtAdd(e.x1 / s, e.y1 / s);
    PolyPtAdd(e.x2 / s, e.y2 / s);
    GrWPolyline(C);
    PolyPtN = 0;
}

void TJGdata::GLDrawSolid3(Canvas& C, bool /*dispmode*/, int dcol, TJwwEntSld3 e) {
    SolidSetup(C, e.att, e.Color, dcol);
    const double s = EntScale(e.att.LGrp);
    PolyPtN = 0;
    PolyPtAdd(e.x1 / s, e.y1 / s);
    PolyPtAdd(e.x2 / s, e.y2 / s);
    PolyPtAdd(e.x3 / s, e.y3 / s);
    GrWPolygon(C);
    PolyPtN = 0;
}

void TJGdata::GLDrawSolid4(Canvas& C, bool /*dispmode*/, int dcol, TJwwEntSld4 e) {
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

void TJGdata::GLDrawSolidC(Canvas& C, bool /*dispmode*/, int dcol, TJwwEntSldC e) {
    SolidSetup(C, e.att, e.Color, dcol);
    const double s = EntScale(e.att.LGrp);
    GrWArcSolid(C, 101, e.cx / s, e.cy / s, e.cr / s, e.he, e.ka, e.sa, e.da, e.fl);
}

void TJGdata::GLDrawSolidE(Canvas& C, bool /*dispmode*/, int dcol, TJwwEntSldC e) {
    SolidSetup(C, e.att, e.Color, dcol);
    const double s = EntScale(e.att.LGrp);
    GrWArcSolid(C, 111, e.cx / s, e.cy / s, e.cr / s, e.he, e.ka, e.sa, e.da, e.fl);
}

void TJGdata::GLDrawSolidO(Canvas& C, bool /*dispmode*/, int dcol, TJwwEntSldD e) {
    SolidSetup(C, e.att, e.Color, dcol);
    const double s = EntScale(e.att.LGrp);
    GrWArcSolid(C, 105, e.cx / s, e.cy / s, e.cr / s, e.he, e.ka, e.sa, e.da, e.ri / s);
}

void TJGdata::GLDrawSolidG(Canvas& C, bool /*dispmode*/, int dcol, TJwwEntSldD e) {
    SolidSetup(C, e.att, e.Color, dcol);
    const double s = EntScale(e.att.LGrp);
    GrWArcSolid(C, 106, e.cx / s, e.cy / s, e.cr / s, e.he, e.ka, e.sa, e.da, e.ri / s);
}

void TJGdata::GLDrawLine(Canvas& C, bool /*dispmode*/, int dcol, TJwwEntLine e) {
    LineSetup(C, e.att, dcol);
    const double s = EntScale(e.att.LGrp);
    GrWLine(C, e.x1 / s, e.y1 / s, e.x2 / s, e.y2 / s);
}

void TJGdata::GLDrawCirc(Canvas& C, bool /*dispmode*/, int dcol, TJwwEntCircle e) {
    LineSetup(C, e.att, dcol);
    const double s = EntScale(e.att.LGrp);
    GrWEllipse(C, e.cx / s, e.cy / s, e.cr / s, 1.0, 0.0);
}

void TJGdata::GLDrawArc(Canvas& C, bool /*dispmode*/, int dcol, TJwwEntArc e) {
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

void TJGdata::GLDrawPnt(Canvas& C, bool /*dispmode*/, int dcol, TJwwEntPnt e) {
    const double s = EntScale(e.att.LGrp);
    GrPointMark(C, 0, e.px / s, e.py / s, 0.0, 1.0, LayerIndex(e.att), e.att.Col, dcol, e.att.Wid);
}

void TJGdata::GLDrawMark(Canvas& C, bool /*dispmode*/, int dcol, TJwwEntMark e) {
    const double s = EntScale(e.att.LGrp);
    GrPointMark(C, e.cod, e.px / s, e.py / s, e.ang * kDegToRad, e.bai, LayerIndex(e.att),
                e.att.Col, dcol, e.att.Wid);
}

void TJGdata::GLDrawDim(Canvas& C, bool dispmode, bool hojof, int dcol, const TJwwEntDim& e) {
    if (!(hojof && (e.lin.att.Ltp == 9 || e.lin.att.Col == 9)))
        GLDrawLine(C, dispmode, dcol, e.lin);
    if (!(hojof && e.txt.att.Col == 9)) GLDrawText(C, dispmode, dcol, e.txt);
}
