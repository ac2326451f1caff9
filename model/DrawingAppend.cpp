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

bool ArcSolidShapeOk(int cod) {
    return cod == 0 || cod == 5 || cod == 100 || cod == -1;
}

bool RingOk(double ar, double ah, double ari) {
    return !(ar <= kTiny || ari <= kTiny || ari >= ar - kTiny || std::abs(ah) <= kTiny);
}

}  // namespace

void Drawing::ReplaceNewestAttributes(int before, const EntityAttributes& at) {
    if (entities_.order.Count() <= before || entities_.order.Empty()) return;
    VisitEntity(entities_, entities_.order.Last(), [&](auto& e, auto kind) {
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
    if (mode == 1) col = ColourNumber(col);
    running_.colour = col;
    displayColour_ = DisplayColour(col);
}

void Drawing::UsePointColour(int col, int mode) {
    if (mode == 1) col = ColourNumber(col);
    running_.pointColour = col;
    displayColour_ = DisplayColour(col);
}

void Drawing::UseLineType(int ltp, int mode) {
    if (mode == 1) ltp = LineTypeNumber(ltp);
    running_.lineType = ltp;
}

void Drawing::UseWidth(int wid) {
    running_.width = NormaliseWidth(wid);
}

void Drawing::UseTextSize(int mjs, double mw, double mh, double md, int col, int mode) {
    NormaliseTextSize(mjs, mw, mh, md, col, mode);
    running_.textWidth = mw;
    running_.textHeight = mh;
    running_.textSpacing = md;
    running_.textColour = col;
    running_.textSize = mjs;
    displayColour_ = DisplayColour(col);
}

void Drawing::UseTextAnchor(int mbs) {
    running_.textAnchor = (mbs < 0 || mbs > 8) ? 0 : mbs;
}

void Drawing::UseFont(const QString& fnt) {
    running_.font = (fnt.isEmpty() || fnt == u"<>") ? current_.font : fnt;
}

void Drawing::UseSolidColour(int col) {
    running_.solidColour = (col < 0 || col > 16777215) ? 0 : col;
}

void Drawing::UseSolidColourRgb(int r, int g, int b) {
    const auto comp = [](int v) { return (v < 0 || v > 255) ? 0 : v; };
    running_.solidColour = comp(r) + comp(g) * 256 + comp(b) * 65536;
}

void Drawing::UseAttributeBits(int att) {
    int a = att & (1 | 2 | 4 | 16);
    if ((att & 8) && !(att & 16)) a += 8;
    running_.bits = a;
}

// ---- Entities ----

void Drawing::AppendLine(double ax1, double ay1, double ax2, double ay2) {
    if (NearPt(ax1, ay1, ax2, ay2)) return;
    LineEntity& e = NewEntity(entities_.lines, kKindLine);
    e.polyline = 0;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
}

void Drawing::AppendPoint(double ax, double ay) {
    PointEntity& e = NewEntity(entities_.points, kKindPoint);
    e.att.colour = running_.pointColour;
    e.px = ax;
    e.py = ay;
}

void Drawing::AppendArc(double ax, double ay, double ar, double asa, double aea, double ah,
                        double aka) {
    if (ar <= kTiny) return;
    ArcEntity& e = NewEntity(entities_.arcs, kKindArc);
    e.cx = ax;
    e.cy = ay;
    e.cr = ar;
    e.startAngle = asa;
    e.endAngle = aea;
    e.axisRatio = std::abs(ah) <= kTiny ? 1.0 : ah;
    e.tilt = aka;
}

void Drawing::AppendCircle(double ax, double ay, double ar) {
    if (ar <= kTiny) return;
    CircleEntity& e = NewEntity(entities_.circles, kKindCircle);
    e.cx = ax;
    e.cy = ay;
    e.cr = ar;
}

void Drawing::AppendMark(double ax, double ay, double abai, double aang, int acod) {
    MarkEntity& e = NewEntity(entities_.marks, kKindMark);
    e.att.colour = running_.pointColour;
    e.px = ax;
    e.py = ay;
    e.scale = std::abs(abai) <= kTiny ? 1.0 : abai;
    e.angle = aang;
    e.code = (acod < -7 || acod > 11) ? -3 : acod;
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

void Drawing::AppendText(int ano, double ax1, double ay1, double ax2, double ay2,
                         const QString& am) {
    if (std::abs(ax2) <= kTiny && std::abs(ay2) <= kTiny) return;
    if (StripBlanks(am).isEmpty()) return;
    TextEntity& e = NewEntity(entities_.texts, kKindText);
    e.kind = (ano < 0 || ano > 9) ? 0 : ano;
    FillTextStyle(*this, e);
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
    e.content = am;
}

void Drawing::AppendDimension(double lx1, double ly1, double lx2, double ly2, double tx1,
                              double ty1, double tx2, double ty2, const QString& m) {
    if (NearPt(lx1, ly1, lx2, ly2)) return;
    if (std::abs(tx2) <= kTiny && std::abs(ty2) <= kTiny) return;
    DimensionEntity& e = NewEntity(entities_.dimensions, kKindDim);
    TakeRunningAttributes(e.line.att);
    e.line.polyline = 0;
    e.line.x1 = lx1;
    e.line.y1 = ly1;
    e.line.x2 = lx2;
    e.line.y2 = ly2;
    TakeRunningAttributes(e.text.att);
    e.text.kind = 2;
    FillTextStyle(*this, e.text);
    e.text.x1 = tx1;
    e.text.y1 = ty1;
    e.text.x2 = tx2;
    e.text.y2 = ty2;
    e.text.content =
        StripBlanks(m).isEmpty() ? FloatToText(RoundTiny(Dist2P(lx1, ly1, lx2, ly2))) : m;
}

void Drawing::AppendSolid2(double ax1, double ay1, double ax2, double ay2) {
    if (NearPt(ax1, ay1, ax2, ay2)) return;
    TwoPointSolidEntity& e = NewEntity(entities_.twoPointSolids, kKindSolid2);
    e.rgb = running_.solidColour;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
}

void Drawing::AppendSolid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3) {
    if (NearPt(ax1, ay1, ax2, ay2) || NearPt(ax1, ay1, ax3, ay3) || NearPt(ax2, ay2, ax3, ay3))
        return;
    TriangleSolidEntity& e = NewEntity(entities_.triangleSolids, kKindSolid3);
    e.rgb = running_.solidColour;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
    e.x3 = ax3;
    e.y3 = ay3;
}

void Drawing::AppendSolid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                           double ax4, double ay4) {
    // A quadrilateral with coinciding corners becomes the triangle the output would write, or
    // nothing.
    const double x[4] = {ax1, ax2, ax3, ax4}, y[4] = {ay1, ay2, ay3, ay4};
    const Solid4Shape r = ReduceSolid4(x, y);
    const int* i = r.idx;
    if (r.corners == 3) AppendSolid3(x[i[0]], y[i[0]], x[i[1]], y[i[1]], x[i[2]], y[i[2]]);
    if (r.corners != 4) return;
    QuadSolidEntity& e = NewEntity(entities_.quadSolids, kKindSolid4);
    e.rgb = running_.solidColour;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
    e.x3 = ax3;
    e.y3 = ay3;
    e.x4 = ax4;
    e.y4 = ay4;
}

void Drawing::AppendSolidC(double ax, double ay, double ar, double ah, double aka, double asa,
                           double ada, int acod) {
    if (ar <= kTiny || std::abs(ah) <= kTiny || !ArcSolidShapeOk(acod)) return;
    NewArcSolid(entities_.arcSolidsSc, kKindSolidC, ax, ay, ar, ah, aka, asa, ada).shape = acod;
}

void Drawing::AppendSolidD(double ax, double ay, double ar, double ah, double aka, double asa,
                           double ada, int acod) {
    if (ar <= kTiny || std::abs(ah) <= kTiny || (acod != 0 && acod != 100)) return;
    NewArcSolid(entities_.arcSolidsSe, kKindSolidE, ax, ay, ar, ah, aka, asa, ada).shape = acod;
}

void Drawing::AppendSolidO(double ax, double ay, double ar, double ah, double aka, double asa,
                           double ada, double ari) {
    if (!RingOk(ar, ah, ari)) return;
    NewArcSolid(entities_.ringSolidsSo, kKindSolidO, ax, ay, ar, ah, aka, asa, ada).innerRadius =
        ari;
}

void Drawing::AppendSolidG(double ax, double ay, double ar, double ah, double aka, double asa,
                           double ada, double ari) {
    if (!RingOk(ar, ah, ari)) return;
    NewArcSolid(entities_.ringSolidsSg, kKindSolidG, ax, ay, ar, ah, aka, asa, ada).innerRadius =
        ari;
}

// ---- The same with the attributes given ----

void Drawing::AppendLine(const EntityAttributes& at, double ax1, double ay1, double ax2,
                         double ay2) {
    const int n = entities_.order.Count();
    AppendLine(ax1, ay1, ax2, ay2);
    ReplaceNewestAttributes(n, at);
}

void Drawing::AppendPoint(const EntityAttributes& at, double ax, double ay) {
    const int n = entities_.order.Count();
    AppendPoint(ax, ay);
    ReplaceNewestAttributes(n, at);
}

void Drawing::AppendArc(const EntityAttributes& at, double ax, double ay, double ar, double asa,
                        double aea, double ah, double aka) {
    const int n = entities_.order.Count();
    AppendArc(ax, ay, ar, asa, aea, ah, aka);
    ReplaceNewestAttributes(n, at);
}

void Drawing::AppendCircle(const EntityAttributes& at, double ax, double ay, double ar) {
    const int n = entities_.order.Count();
    AppendCircle(ax, ay, ar);
    ReplaceNewestAttributes(n, at);
}

void Drawing::AppendMark(const EntityAttributes& at, double ax, double ay, double abai, double aang,
                         int acod) {
    const int n = entities_.order.Count();
    AppendMark(ax, ay, abai, aang, acod);
    ReplaceNewestAttributes(n, at);
}

void Drawing::AppendText(const EntityAttributes& at, int ano, double ax1, double ay1, double ax2,
                         double ay2, const QString& am) {
    const int n = entities_.order.Count();
    AppendText(ano, ax1, ay1, ax2, ay2, am);
    ReplaceNewestAttributes(n, at);
}

void Drawing::AppendDimension(const EntityAttributes& at, double lx1, double ly1, double lx2,
                              double ly2, double tx1, double ty1, double tx2, double ty2,
                              const QString& m) {
    const int n = entities_.order.Count();
    AppendDimension(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, m);
    ReplaceNewestAttributes(n, at);
}

void Drawing::AppendSolid2(const EntityAttributes& at, double ax1, double ay1, double ax2,
                           double ay2) {
    const int n = entities_.order.Count();
    AppendSolid2(ax1, ay1, ax2, ay2);
    ReplaceNewestAttributes(n, at);
}

void Drawing::AppendSolid3(const EntityAttributes& at, double ax1, double ay1, double ax2,
                           double ay2, double ax3, double ay3) {
    const int n = entities_.order.Count();
    AppendSolid3(ax1, ay1, ax2, ay2, ax3, ay3);
    ReplaceNewestAttributes(n, at);
}

void Drawing::AppendSolid4(const EntityAttributes& at, double ax1, double ay1, double ax2,
                           double ay2, double ax3, double ay3, double ax4, double ay4) {
    const int n = entities_.order.Count();
    AppendSolid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4);
    ReplaceNewestAttributes(n, at);
}

void Drawing::AppendSolidC(const EntityAttributes& at, double ax, double ay, double ar, double ah,
                           double aka, double asa, double ada, int acod) {
    const int n = entities_.order.Count();
    AppendSolidC(ax, ay, ar, ah, aka, asa, ada, acod);
    ReplaceNewestAttributes(n, at);
}

void Drawing::AppendSolidD(const EntityAttributes& at, double ax, double ay, double ar, double ah,
                           double aka, double asa, double ada, int acod) {
    const int n = entities_.order.Count();
    AppendSolidD(ax, ay, ar, ah, aka, asa, ada, acod);
    ReplaceNewestAttributes(n, at);
}

void Drawing::AppendSolidO(const EntityAttributes& at, double ax, double ay, double ar, double ah,
                           double aka, double asa, double ada, double ari) {
    const int n = entities_.order.Count();
    AppendSolidO(ax, ay, ar, ah, aka, asa, ada, ari);
    ReplaceNewestAttributes(n, at);
}

void Drawing::AppendSolidG(const EntityAttributes& at, double ax, double ay, double ar, double ah,
                           double aka, double asa, double ada, double ari) {
    const int n = entities_.order.Count();
    AppendSolidG(ax, ay, ar, ah, aka, asa, ada, ari);
    ReplaceNewestAttributes(n, at);
}
