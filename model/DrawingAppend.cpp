// Appending to Drawing: the attribute operations set the running state that new entities take,
// the entity operations append one entity of their kind with it. Degenerate geometry is not
// appended, by the same rules the output applies, so everything appended can be written back.
#include <cmath>

#include "model/DegenerateEntities.h"
#include "model/Drawing.h"
#include "model/EntityVisit.h"
#include "util/Geometry.h"
#include "util/TextConvert.h"

namespace {

// The shape codes an SC arc solid may carry; AppendSolidC appends nothing for any other code.
bool ArcSolidShapeOk(int cod) {
    return cod == 0 || cod == 5 || cod == 100 || cod == -1;
}

// A ring needs an outer radius above kTiny, an inner radius above kTiny and below the outer one by
// more than kTiny, and an axis ratio not near zero. For example, outer 10 with inner 10 fails
// because 10 >= 10 - kTiny.
bool RingOk(double radius, double axisRatio, double innerRadius) {
    return !(radius <= kTiny || innerRadius <= kTiny || innerRadius >= radius - kTiny ||
             std::abs(axisRatio) <= kTiny);
}

}  // namespace

// before is the order count taken just before an append. If the count did not grow, the append was
// dropped as degenerate and nothing is replaced; otherwise the attributes of the previous,
// unrelated entity would be overwritten. The Empty check also keeps Last() from running on an
// empty order.
void Drawing::ReplaceNewestAttributes(int before, const EntityAttributes& at) {
    if (entities_.order.Count() <= before || entities_.order.Empty()) return;
    VisitEntity(entities_, entities_.order.Last(), [&](auto& e, auto kind) {
        // A dimension holds attributes in three places, and all three take the given ones. Only
        // the text keeps its own colour, which FillTextStyle set from the text size kind or the
        // running text colour.
        if constexpr (kind == kKindDim) {
            e.att = at;
            e.line.att = at;
            const int textCol = e.text.att.colour;
            e.text.att = at;
            e.text.att.colour = textCol;
        } else {
            e.att = at;
        }
    });
}

// ---- Attributes for new entities ----

void Drawing::UseLayerGroup(int lgrp) {
    running_.layerGroup = lgrp;
}

void Drawing::UseLayer(int lay) {
    running_.layer = lay;
}

void Drawing::UseColour(int col, int mode) {
    // With mode 1 the value goes through ColourNumber before it is stored; any other mode stores
    // it as given.
    if (mode == 1) col = ColourNumber(col);
    running_.colour = col;
    // UseColour, UsePointColour and UseTextSize each overwrite displayColour_, so it follows
    // whichever of them ran last.
    displayColour_ = DisplayColour(col);
}

void Drawing::UsePointColour(int col, int mode) {
    if (mode == 1) col = ColourNumber(col);
    running_.pointColour = col;
    displayColour_ = DisplayColour(col);
}

void Drawing::UseLineType(int ltp, int mode) {
    // Mode 1 converts through LineTypeNumber, like the colour modes.
    if (mode == 1) ltp = LineTypeNumber(ltp);
    running_.lineType = ltp;
}

void Drawing::UseWidth(int wid) {
    // The width is stored only after NormaliseWidth, never raw.
    running_.width = NormaliseWidth(wid);
}

void Drawing::UseTextSize(int mjs, double mw, double mh, double md, int col, int mode) {
    NormaliseTextSize(mjs, mw, mh, md, col, mode);
    running_.textWidth = mw;
    running_.textHeight = mh;
    running_.textSpacing = md;
    running_.textColour = col;
    running_.textSize = mjs;
    // The text colour also becomes the display colour.
    displayColour_ = DisplayColour(col);
}

void Drawing::UseTextAnchor(int mbs) {
    // An anchor outside 0..8 falls back to 0; both 9 and -1 give 0.
    running_.textAnchor = (mbs < 0 || mbs > 8) ? 0 : mbs;
}

void Drawing::UseFont(const QString& fnt) {
    // An empty font, or "<>", keeps the host's current font from current_ rather than storing the
    // placeholder.
    running_.font = (fnt.isEmpty() || fnt == u"<>") ? current_.font : fnt;
}

void Drawing::UseSolidColour(int col) {
    // The colour is one packed 24-bit value; anything outside 0..16777215 becomes 0.
    running_.solidColour = (col < 0 || col > 16777215) ? 0 : col;
}

void Drawing::UseSolidColourRgb(int r, int g, int b) {
    const auto comp = [](int v) { return (v < 0 || v > 255) ? 0 : v; };
    // Packs red + green * 256 + blue * 65536, and each component outside 0..255 counts as 0. For
    // example, (255, 128, 0) gives 255 + 32768 = 33023.
    running_.solidColour = comp(r) + comp(g) * 256 + comp(b) * 65536;
}

void Drawing::UseAttributeBits(int att) {
    // Bits 1, 2, 4 and 16 are kept as given. Bit 8 is kept only when bit 16 is clear, so the two
    // are never both set: att 24 gives 16, and att 9 gives 9.
    int a = att & (1 | 2 | 4 | 16);
    if ((att & 8) && !(att & 16)) a += 8;
    running_.bits = a;
}

// ---- Entities ----

void Drawing::AppendLine(double x1, double y1, double x2, double y2) {
    // A line whose end points coincide by NearPt is not appended.
    if (NearPt(x1, y1, x2, y2)) return;
    LineEntity& e = NewEntity(entities_.lines, kKindLine);
    // A line appended here belongs to no polyline.
    e.polyline = 0;
    e.x1 = x1;
    e.y1 = y1;
    e.x2 = x2;
    e.y2 = y2;
}

void Drawing::AppendPoint(double x, double y) {
    PointEntity& e = NewEntity(entities_.points, kKindPoint);
    // Points and marks take the running point colour, not the running line colour.
    e.att.colour = running_.pointColour;
    e.px = x;
    e.py = y;
}

void Drawing::AppendArc(double x, double y, double radius, double startAngle, double endAngle,
                        double axisRatio, double tilt) {
    // An arc with radius at or below kTiny is dropped. A near-zero axis ratio is not a reason to
    // drop it; it becomes 1 below, whereas the arc solids reject it.
    if (radius <= kTiny) return;
    ArcEntity& e = NewEntity(entities_.arcs, kKindArc);
    e.cx = x;
    e.cy = y;
    e.cr = radius;
    e.startAngle = startAngle;
    e.endAngle = endAngle;
    e.axisRatio = std::abs(axisRatio) <= kTiny ? 1.0 : axisRatio;
    e.tilt = tilt;
}

void Drawing::AppendCircle(double x, double y, double radius) {
    if (radius <= kTiny) return;
    CircleEntity& e = NewEntity(entities_.circles, kKindCircle);
    e.cx = x;
    e.cy = y;
    e.cr = radius;
}

void Drawing::AppendMark(double x, double y, double scale, double angle, int code) {
    MarkEntity& e = NewEntity(entities_.marks, kKindMark);
    e.att.colour = running_.pointColour;
    e.px = x;
    e.py = y;
    // A scale near zero becomes 1, and a code outside -7..11 becomes -3.
    e.scale = std::abs(scale) <= kTiny ? 1.0 : scale;
    e.angle = angle;
    e.code = (code < -7 || code > 11) ? -3 : code;
}

// Sizes, anchor, font and colour of a new text from the running state, as the reader does.
static void FillTextStyle(const Drawing& g, TextEntity& t) {
    t.anchor = g.Running().textAnchor;
    t.sizeKind = g.Running().textSize;
    if (g.Running().textSize >= 1 && g.Running().textSize <= 10) {
        const TextSizeKind& k = g.Header().textSizeKinds[static_cast<size_t>(g.Running().textSize)];
        t.width = k.width;
        t.height = k.height;
        t.spacing = k.spacing;
        t.att.colour = k.colour;
    } else {
        t.width = g.Running().textWidth;
        t.height = g.Running().textHeight;
        t.spacing = g.Running().textSpacing;
        t.att.colour = g.Running().textColour;
    }
    t.font = g.Running().font;
}

void Drawing::AppendText(int kind, double x1, double y1, double x2, double y2,
                         const QString& text) {
    // A text is dropped when x2 and y2 are both within kTiny of zero, or when its content is blank
    // after StripBlanks.
    if (std::abs(x2) <= kTiny && std::abs(y2) <= kTiny) return;
    if (StripBlanks(text).isEmpty()) return;
    TextEntity& e = NewEntity(entities_.texts, kKindText);
    // A kind outside 0..9 is stored as 0.
    e.kind = (kind < 0 || kind > 9) ? 0 : kind;
    FillTextStyle(*this, e);
    e.x1 = x1;
    e.y1 = y1;
    e.x2 = x2;
    e.y2 = y2;
    e.content = text;
}

void Drawing::AppendDimension(double lx1, double ly1, double lx2, double ly2, double tx1,
                              double ty1, double tx2, double ty2, const QString& m) {
    // The same rules as AppendLine and AppendText apply, to the dimension line and to its text: if
    // either would be dropped, the whole dimension is.
    if (NearPt(lx1, ly1, lx2, ly2)) return;
    if (std::abs(tx2) <= kTiny && std::abs(ty2) <= kTiny) return;
    DimensionEntity& e = NewEntity(entities_.dimensions, kKindDim);
    // The line and the text are separate records inside the dimension, so each takes the running
    // attributes on its own.
    TakeRunningAttributes(e.line.att);
    e.line.polyline = 0;
    e.line.x1 = lx1;
    e.line.y1 = ly1;
    e.line.x2 = lx2;
    e.line.y2 = ly2;
    TakeRunningAttributes(e.text.att);
    // A dimension's text always has kind 2, whatever kinds free texts use.
    e.text.kind = 2;
    FillTextStyle(*this, e.text);
    e.text.x1 = tx1;
    e.text.y1 = ty1;
    e.text.x2 = tx2;
    e.text.y2 = ty2;
    // A blank m is replaced by the measured length of the line, rounded. For example, (0,0) to
    // (3,4) gives Dist2P 5, written by FloatToText.
    e.text.content =
        StripBlanks(m).isEmpty() ? FloatToText(RoundTiny(Dist2P(lx1, ly1, lx2, ly2))) : m;
}

void Drawing::AppendSolid2(double x1, double y1, double x2, double y2) {
    if (NearPt(x1, y1, x2, y2)) return;
    TwoPointSolidEntity& e = NewEntity(entities_.twoPointSolids, kKindSolid2);
    // Solids take their colour from the running packed solid colour set by UseSolidColour or
    // UseSolidColourRgb.
    e.rgb = running_.solidColour;
    e.x1 = x1;
    e.y1 = y1;
    e.x2 = x2;
    e.y2 = y2;
}

void Drawing::AppendSolid3(double x1, double y1, double x2, double y2, double x3, double y3) {
    // A triangle is dropped if any two of its three corners coincide by NearPt.
    if (NearPt(x1, y1, x2, y2) || NearPt(x1, y1, x3, y3) || NearPt(x2, y2, x3, y3)) return;
    TriangleSolidEntity& e = NewEntity(entities_.triangleSolids, kKindSolid3);
    e.rgb = running_.solidColour;
    e.x1 = x1;
    e.y1 = y1;
    e.x2 = x2;
    e.y2 = y2;
    e.x3 = x3;
    e.y3 = y3;
}

void Drawing::AppendSolid4(double x1, double y1, double x2, double y2, double x3, double y3,
                           double x4, double y4) {
    // A quadrilateral with coinciding corners becomes the triangle the output would write, or
    // nothing.
    const double x[4] = {x1, x2, x3, x4}, y[4] = {y1, y2, y3, y4};
    // ReduceSolid4 reports how many distinct corners remain and their indices into x and y.
    const Solid4Shape r = ReduceSolid4(x, y);
    const int* i = r.idx;
    // Three corners become a triangle through AppendSolid3, which applies its own coincidence
    // checks. The next line then returns as well, because 3 != 4, so at most one entity is
    // appended. The attributes overload relies on this to reach the triangle.
    if (r.corners == 3) AppendSolid3(x[i[0]], y[i[0]], x[i[1]], y[i[1]], x[i[2]], y[i[2]]);
    if (r.corners != 4) return;
    QuadSolidEntity& e = NewEntity(entities_.quadSolids, kKindSolid4);
    e.rgb = running_.solidColour;
    e.x1 = x1;
    e.y1 = y1;
    e.x2 = x2;
    e.y2 = y2;
    e.x3 = x3;
    e.y3 = y3;
    e.x4 = x4;
    e.y4 = y4;
}

void Drawing::AppendSolidC(double x, double y, double radius, double axisRatio, double tilt,
                           double startAngle, double spanAngle, int code) {
    // Besides the code check, an arc solid needs radius and |axisRatio| above kTiny. NewArcSolid
    // returns the new record so that its shape can be set.
    if (radius <= kTiny || std::abs(axisRatio) <= kTiny || !ArcSolidShapeOk(code)) return;
    NewArcSolid(entities_.arcSolidsSc, kKindSolidC, x, y, radius, axisRatio, tilt, startAngle,
                spanAngle)
        .shape = code;
}

void Drawing::AppendSolidD(double x, double y, double radius, double axisRatio, double tilt,
                           double startAngle, double spanAngle, int code) {
    // The D operation fills the SE list with kind kKindSolidE and accepts only codes 0 and 100.
    if (radius <= kTiny || std::abs(axisRatio) <= kTiny || (code != 0 && code != 100)) return;
    NewArcSolid(entities_.arcSolidsSe, kKindSolidE, x, y, radius, axisRatio, tilt, startAngle,
                spanAngle)
        .shape = code;
}

void Drawing::AppendSolidO(double x, double y, double radius, double axisRatio, double tilt,
                           double startAngle, double spanAngle, double innerRadius) {
    // Ring solids keep their inner radius in place of a shape code.
    if (!RingOk(radius, axisRatio, innerRadius)) return;
    NewArcSolid(entities_.ringSolidsSo, kKindSolidO, x, y, radius, axisRatio, tilt, startAngle,
                spanAngle)
        .innerRadius = innerRadius;
}

void Drawing::AppendSolidG(double x, double y, double radius, double axisRatio, double tilt,
                           double startAngle, double spanAngle, double innerRadius) {
    if (!RingOk(radius, axisRatio, innerRadius)) return;
    NewArcSolid(entities_.ringSolidsSg, kKindSolidG, x, y, radius, axisRatio, tilt, startAngle,
                spanAngle)
        .innerRadius = innerRadius;
}

// ---- The same with the attributes given ----

void Drawing::AppendLine(const EntityAttributes& at, double x1, double y1, double x2, double y2) {
    // Each overload with explicit attributes counts the order first, appends through the
    // running-state version, then replaces the attributes. If the geometry was degenerate, nothing
    // is appended and nothing is replaced.
    const int n = entities_.order.Count();
    AppendLine(x1, y1, x2, y2);
    ReplaceNewestAttributes(n, at);
}

void Drawing::AppendPoint(const EntityAttributes& at, double x, double y) {
    const int n = entities_.order.Count();
    AppendPoint(x, y);
    ReplaceNewestAttributes(n, at);
}

void Drawing::AppendArc(const EntityAttributes& at, double x, double y, double radius,
                        double startAngle, double endAngle, double axisRatio, double tilt) {
    const int n = entities_.order.Count();
    AppendArc(x, y, radius, startAngle, endAngle, axisRatio, tilt);
    ReplaceNewestAttributes(n, at);
}

void Drawing::AppendCircle(const EntityAttributes& at, double x, double y, double radius) {
    const int n = entities_.order.Count();
    AppendCircle(x, y, radius);
    ReplaceNewestAttributes(n, at);
}

void Drawing::AppendMark(const EntityAttributes& at, double x, double y, double scale, double angle,
                         int code) {
    const int n = entities_.order.Count();
    AppendMark(x, y, scale, angle, code);
    ReplaceNewestAttributes(n, at);
}

void Drawing::AppendText(const EntityAttributes& at, int kind, double x1, double y1, double x2,
                         double y2, const QString& text) {
    const int n = entities_.order.Count();
    AppendText(kind, x1, y1, x2, y2, text);
    ReplaceNewestAttributes(n, at);
}

void Drawing::AppendDimension(const EntityAttributes& at, double lx1, double ly1, double lx2,
                              double ly2, double tx1, double ty1, double tx2, double ty2,
                              const QString& m) {
    const int n = entities_.order.Count();
    // For a dimension the given attributes reach line and text, but the text keeps the colour
    // FillTextStyle chose.
    AppendDimension(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, m);
    ReplaceNewestAttributes(n, at);
}

void Drawing::AppendSolid2(const EntityAttributes& at, double x1, double y1, double x2, double y2) {
    const int n = entities_.order.Count();
    AppendSolid2(x1, y1, x2, y2);
    ReplaceNewestAttributes(n, at);
}

void Drawing::AppendSolid3(const EntityAttributes& at, double x1, double y1, double x2, double y2,
                           double x3, double y3) {
    const int n = entities_.order.Count();
    AppendSolid3(x1, y1, x2, y2, x3, y3);
    ReplaceNewestAttributes(n, at);
}

void Drawing::AppendSolid4(const EntityAttributes& at, double x1, double y1, double x2, double y2,
                           double x3, double y3, double x4, double y4) {
    const int n = entities_.order.Count();
    // When the quadrilateral collapses to a triangle, the triangle is the newest entity and
    // receives these attributes.
    AppendSolid4(x1, y1, x2, y2, x3, y3, x4, y4);
    ReplaceNewestAttributes(n, at);
}

void Drawing::AppendSolidC(const EntityAttributes& at, double x, double y, double radius,
                           double axisRatio, double tilt, double startAngle, double spanAngle,
                           int code) {
    const int n = entities_.order.Count();
    AppendSolidC(x, y, radius, axisRatio, tilt, startAngle, spanAngle, code);
    ReplaceNewestAttributes(n, at);
}

void Drawing::AppendSolidD(const EntityAttributes& at, double x, double y, double radius,
                           double axisRatio, double tilt, double startAngle, double spanAngle,
                           int code) {
    const int n = entities_.order.Count();
    AppendSolidD(x, y, radius, axisRatio, tilt, startAngle, spanAngle, code);
    ReplaceNewestAttributes(n, at);
}

void Drawing::AppendSolidO(const EntityAttributes& at, double x, double y, double radius,
                           double axisRatio, double tilt, double startAngle, double spanAngle,
                           double innerRadius) {
    const int n = entities_.order.Count();
    AppendSolidO(x, y, radius, axisRatio, tilt, startAngle, spanAngle, innerRadius);
    ReplaceNewestAttributes(n, at);
}

void Drawing::AppendSolidG(const EntityAttributes& at, double x, double y, double radius,
                           double axisRatio, double tilt, double startAngle, double spanAngle,
                           double innerRadius) {
    const int n = entities_.order.Count();
    AppendSolidG(x, y, radius, axisRatio, tilt, startAngle, spanAngle, innerRadius);
    ReplaceNewestAttributes(n, at);
}
