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

// Gives the newest entity the attributes at. For a dimension its line takes them too, and its
// text all but the colour, which is the text colour.
void ReplaceNewestAtt(Drawing& g, int entNBefore, const EntityAttributes& at) {
    if (g.EntN <= entNBefore || g.EntN <= 0) return;
    VisitEntity(g, g.EntNo[static_cast<size_t>(g.EntN) - 1], [&](auto& e, auto kind) {
        if constexpr (kind == kKindDim) {
            e.att = at;
            e.lin.att = at;
            const int textCol = e.txt.att.Col;
            e.txt.att = at;
            e.txt.att.Col = textCol;
        } else {
            e.att = at;
        }
    });
}

}  // namespace

// ---- Attributes for new entities ----

void Drawing::UseLayerGroup(int lgrp) {
    w_LGrp = lgrp;
}

void Drawing::UseLayer(int lay) {
    w_Lay = lay;
}

void Drawing::UseColour(int col, int mode) {
    if (mode == 1) col = ColourNumber(col);
    w_Col = col;
    aCol = DisplayColour(col);
}

void Drawing::UsePointColour(int col, int mode) {
    if (mode == 1) col = ColourNumber(col);
    w_PtCol = col;
    aCol = DisplayColour(col);
}

void Drawing::UseLineType(int ltp, int mode) {
    if (mode == 1) ltp = LineTypeNumber(ltp);
    w_Ltp = ltp;
}

void Drawing::UseWidth(int wid) {
    w_Wid = NormaliseWidth(wid);
}

void Drawing::UseTextSize(int mjs, double mw, double mh, double md, int col, int mode) {
    NormaliseTextSize(mjs, mw, mh, md, col, mode);
    w_MjsW = mw;
    w_MjsH = mh;
    w_MjsD = md;
    w_MjsC = col;
    w_Mjs = mjs;
    aCol = DisplayColour(col);
}

void Drawing::UseTextAnchor(int mbs) {
    w_Mbs = (mbs < 0 || mbs > 8) ? 0 : mbs;
}

void Drawing::UseFont(const QString& fnt) {
    w_Font = (fnt.isEmpty() || fnt == u"<>") ? CurFont : fnt;
}

void Drawing::UseSolidColour(int col) {
    w_SlCol = (col < 0 || col > 16777215) ? 0 : col;
}

void Drawing::UseSolidColourRgb(int r, int g, int b) {
    const auto comp = [](int v) { return (v < 0 || v > 255) ? 0 : v; };
    w_SlCol = comp(r) + comp(g) * 256 + comp(b) * 65536;
}

void Drawing::UseAttributeBits(int att) {
    int a = att & (1 | 2 | 4 | 16);
    if ((att & 8) && !(att & 16)) a += 8;
    w_Attr = a;
}

// ---- Entities ----

void Drawing::AppendLine(double ax1, double ay1, double ax2, double ay2) {
    if (NearPt(ax1, ay1, ax2, ay2)) return;
    LineEntity& e = NewEntity(EntLine, EntLineN, kKindLine);
    e.CrvNo = 0;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
}

void Drawing::AppendPoint(double ax, double ay) {
    PointEntity& e = NewEntity(EntPnt, EntPntN, kKindPoint);
    e.att.Col = w_PtCol;
    e.px = ax;
    e.py = ay;
}

void Drawing::AppendArc(double ax, double ay, double ar, double asa, double aea, double ah,
                        double aka) {
    if (ar <= kTiny) return;
    ArcEntity& e = NewEntity(EntArc, EntArcN, kKindArc);
    e.cx = ax;
    e.cy = ay;
    e.cr = ar;
    e.sa = asa;
    e.ea = aea;
    e.he = std::abs(ah) <= kTiny ? 1.0 : ah;
    e.ka = aka;
}

void Drawing::AppendCircle(double ax, double ay, double ar) {
    if (ar <= kTiny) return;
    CircleEntity& e = NewEntity(EntCirc, EntCircN, kKindCircle);
    e.cx = ax;
    e.cy = ay;
    e.cr = ar;
}

void Drawing::AppendMark(double ax, double ay, double abai, double aang, int acod) {
    MarkEntity& e = NewEntity(EntMark, EntMarkN, kKindMark);
    e.att.Col = w_PtCol;
    e.px = ax;
    e.py = ay;
    e.bai = std::abs(abai) <= kTiny ? 1.0 : abai;
    e.ang = aang;
    e.cod = (acod < -7 || acod > 11) ? -3 : acod;
}

// Sizes, anchor, font and colour of a new text from the running state, as the reader does.
static void FillTextStyle(const Drawing& g, TextEntity& t) {
    t.cc = g.w_Mbs;
    t.cn = g.w_Mjs;
    if (g.w_Mjs >= 1 && g.w_Mjs <= 10) {
        const TextSizeKind& k = g.Mojisyu[static_cast<size_t>(g.w_Mjs)];
        t.mw = k.W;
        t.mh = k.H;
        t.md = k.D;
        t.att.Col = k.C;
    } else {
        t.mw = g.w_MjsW;
        t.mh = g.w_MjsH;
        t.md = g.w_MjsD;
        t.att.Col = g.w_MjsC;
    }
    t.fo = g.w_Font;
}

void Drawing::AppendText(int ano, double ax1, double ay1, double ax2, double ay2,
                         const QString& am) {
    if (std::abs(ax2) <= kTiny && std::abs(ay2) <= kTiny) return;
    if (StripBlanks(am).isEmpty()) return;
    TextEntity& e = NewEntity(EntText, EntTextN, kKindText);
    e.no = (ano < 0 || ano > 9) ? 0 : ano;
    FillTextStyle(*this, e);
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
    e.st = am;
}

void Drawing::AppendDimension(double lx1, double ly1, double lx2, double ly2, double tx1,
                              double ty1, double tx2, double ty2, const QString& m) {
    if (NearPt(lx1, ly1, lx2, ly2)) return;
    if (std::abs(tx2) <= kTiny && std::abs(ty2) <= kTiny) return;
    DimensionEntity& e = NewEntity(EntDim, EntDimN, kKindDim);
    TakeRunningAttributes(e.lin.att);
    e.lin.CrvNo = 0;
    e.lin.x1 = lx1;
    e.lin.y1 = ly1;
    e.lin.x2 = lx2;
    e.lin.y2 = ly2;
    TakeRunningAttributes(e.txt.att);
    e.txt.no = 2;
    FillTextStyle(*this, e.txt);
    e.txt.x1 = tx1;
    e.txt.y1 = ty1;
    e.txt.x2 = tx2;
    e.txt.y2 = ty2;
    e.txt.st = StripBlanks(m).isEmpty() ? FloatToText(RoundTiny(Dist2P(lx1, ly1, lx2, ly2))) : m;
}

void Drawing::AppendSolid2(double ax1, double ay1, double ax2, double ay2) {
    if (NearPt(ax1, ay1, ax2, ay2)) return;
    TwoPointSolidEntity& e = NewEntity(EntSld2, EntSld2N, kKindSolid2);
    e.Color = w_SlCol;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
}

void Drawing::AppendSolid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3) {
    if (NearPt(ax1, ay1, ax2, ay2) || NearPt(ax1, ay1, ax3, ay3) || NearPt(ax2, ay2, ax3, ay3))
        return;
    TriangleSolidEntity& e = NewEntity(EntSld3, EntSld3N, kKindSolid3);
    e.Color = w_SlCol;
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
    QuadSolidEntity& e = NewEntity(EntSld4, EntSld4N, kKindSolid4);
    e.Color = w_SlCol;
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
    NewArcSolid(EntSldC, EntSldCN, kKindSolidC, ax, ay, ar, ah, aka, asa, ada).fl = acod;
}

void Drawing::AppendSolidD(double ax, double ay, double ar, double ah, double aka, double asa,
                           double ada, int acod) {
    if (ar <= kTiny || std::abs(ah) <= kTiny || (acod != 0 && acod != 100)) return;
    NewArcSolid(EntSldE, EntSldEN, kKindSolidE, ax, ay, ar, ah, aka, asa, ada).fl = acod;
}

void Drawing::AppendSolidO(double ax, double ay, double ar, double ah, double aka, double asa,
                           double ada, double ari) {
    if (!RingOk(ar, ah, ari)) return;
    NewArcSolid(EntSldO, EntSldON, kKindSolidO, ax, ay, ar, ah, aka, asa, ada).ri = ari;
}

void Drawing::AppendSolidG(double ax, double ay, double ar, double ah, double aka, double asa,
                           double ada, double ari) {
    if (!RingOk(ar, ah, ari)) return;
    NewArcSolid(EntSldG, EntSldGN, kKindSolidG, ax, ay, ar, ah, aka, asa, ada).ri = ari;
}

// ---- The same with the attributes given ----

void Drawing::AppendLine(const EntityAttributes& at, double ax1, double ay1, double ax2,
                         double ay2) {
    const int n = EntN;
    AppendLine(ax1, ay1, ax2, ay2);
    ReplaceNewestAtt(*this, n, at);
}

void Drawing::AppendPoint(const EntityAttributes& at, double ax, double ay) {
    const int n = EntN;
    AppendPoint(ax, ay);
    ReplaceNewestAtt(*this, n, at);
}

void Drawing::AppendArc(const EntityAttributes& at, double ax, double ay, double ar, double asa,
                        double aea, double ah, double aka) {
    const int n = EntN;
    AppendArc(ax, ay, ar, asa, aea, ah, aka);
    ReplaceNewestAtt(*this, n, at);
}

void Drawing::AppendCircle(const EntityAttributes& at, double ax, double ay, double ar) {
    const int n = EntN;
    AppendCircle(ax, ay, ar);
    ReplaceNewestAtt(*this, n, at);
}

void Drawing::AppendMark(const EntityAttributes& at, double ax, double ay, double abai, double aang,
                         int acod) {
    const int n = EntN;
    AppendMark(ax, ay, abai, aang, acod);
    ReplaceNewestAtt(*this, n, at);
}

void Drawing::AppendText(const EntityAttributes& at, int ano, double ax1, double ay1, double ax2,
                         double ay2, const QString& am) {
    const int n = EntN;
    AppendText(ano, ax1, ay1, ax2, ay2, am);
    ReplaceNewestAtt(*this, n, at);
}

void Drawing::AppendDimension(const EntityAttributes& at, double lx1, double ly1, double lx2,
                              double ly2, double tx1, double ty1, double tx2, double ty2,
                              const QString& m) {
    const int n = EntN;
    AppendDimension(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, m);
    ReplaceNewestAtt(*this, n, at);
}

void Drawing::AppendSolid2(const EntityAttributes& at, double ax1, double ay1, double ax2,
                           double ay2) {
    const int n = EntN;
    AppendSolid2(ax1, ay1, ax2, ay2);
    ReplaceNewestAtt(*this, n, at);
}

void Drawing::AppendSolid3(const EntityAttributes& at, double ax1, double ay1, double ax2,
                           double ay2, double ax3, double ay3) {
    const int n = EntN;
    AppendSolid3(ax1, ay1, ax2, ay2, ax3, ay3);
    ReplaceNewestAtt(*this, n, at);
}

void Drawing::AppendSolid4(const EntityAttributes& at, double ax1, double ay1, double ax2,
                           double ay2, double ax3, double ay3, double ax4, double ay4) {
    const int n = EntN;
    AppendSolid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4);
    ReplaceNewestAtt(*this, n, at);
}

void Drawing::AppendSolidC(const EntityAttributes& at, double ax, double ay, double ar, double ah,
                           double aka, double asa, double ada, int acod) {
    const int n = EntN;
    AppendSolidC(ax, ay, ar, ah, aka, asa, ada, acod);
    ReplaceNewestAtt(*this, n, at);
}

void Drawing::AppendSolidD(const EntityAttributes& at, double ax, double ay, double ar, double ah,
                           double aka, double asa, double ada, int acod) {
    const int n = EntN;
    AppendSolidD(ax, ay, ar, ah, aka, asa, ada, acod);
    ReplaceNewestAtt(*this, n, at);
}

void Drawing::AppendSolidO(const EntityAttributes& at, double ax, double ay, double ar, double ah,
                           double aka, double asa, double ada, double ari) {
    const int n = EntN;
    AppendSolidO(ax, ay, ar, ah, aka, asa, ada, ari);
    ReplaceNewestAtt(*this, n, at);
}

void Drawing::AppendSolidG(const EntityAttributes& at, double ax, double ay, double ar, double ah,
                           double aka, double asa, double ada, double ari) {
    const int n = EntN;
    AppendSolidG(ax, ay, ar, ah, aka, asa, ada, ari);
    ReplaceNewestAtt(*this, n, at);
}
