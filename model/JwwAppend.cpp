// Appending to TJGdata: the attribute operations set the running state that new entities take,
// the entity operations append one entity of their kind with it. Degenerate geometry is not
// appended, by the same rules the output applies, so everything appended can be written back.
#include <cmath>

#include "model/JwwDegenerate.h"
#include "model/JwwGaibu2.h"
#include "model/JwwVisit.h"
#include "util/MyFuncGeom.h"
#include "util/MyFuncText.h"

namespace {

// The only codes A_SolidC accepts are 0, 5, 100 and -1. Any other code makes it append nothing.
bool ArcSolidShapeOk(int cod) {
    return cod == 0 || cod == 5 || cod == 100 || cod == -1;
}

// True only when the outer radius ar and the inner radius ari both exceed kTiny, ari lies at least
// kTiny below ar, and the axis ratio ah is not near zero. For example, ar = 10 with ari = 10 fails
// because ari >= ar - kTiny.
bool RingOk(double ar, double ah, double ari) {
    return !(ar <= kTiny || ari <= kTiny || ari >= ar - kTiny || std::abs(ah) <= kTiny);
}

// Gives the newest entity the attributes at. For a dimension its line takes them too, and its
// text all but the colour, which is the text colour.
void ReplaceNewestAtt(TJGdata& g, int entNBefore, const TJwwEntAttr& at) {
    // entNBefore is EntN taken before the append. If the append was refused as degenerate, EntN
    // has not grown, and the entity that was already newest must keep its own attributes.
    if (g.EntN <= entNBefore || g.EntN <= 0) return;
    // The last EntNo entry is the one NewEntity added through SetEntNo, and VisitEntity reaches
    // the record of its kind.
    VisitEntity(g, g.EntNo[static_cast<size_t>(g.EntN) - 1], [&](auto& e, auto kind) {
        if constexpr (kind == kKindDim) {
            e.att = at;
            e.lin.att = at;
            // FillTextStyle already set this colour from the text style, so it is saved here and
            // put back after the copy.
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

void TJGdata::A_LGrp(int lgrp) {
    w_LGrp = lgrp;
}

void TJGdata::A_Lay(int lay) {
    w_Lay = lay;
}

void TJGdata::A_Col(int col, int mode) {
    // With mode 1 the value goes through GetColorNo, the same normalisation the output uses. Any
    // other mode stores it unchanged.
    if (mode == 1) col = GetColorNo(col);
    w_Col = col;
    aCol = GetColorDisp(col);
}

void TJGdata::A_PCol(int col, int mode) {
    if (mode == 1) col = GetColorNo(col);
    w_PtCol = col;
    // This writes aCol just as A_Col and A_Mjs do, so aCol follows whichever of the three ran
    // last.
    aCol = GetColorDisp(col);
}

void TJGdata::A_Ltp(int ltp, int mode) {
    if (mode == 1) ltp = GetLtpNo(ltp);
    w_Ltp = ltp;
}

void TJGdata::A_Wid(int wid) {
    w_Wid = NormWid(wid);
}

void TJGdata::A_Mjs(int mjs, double mw, double mh, double md, int col, int mode) {
    // NormMjs may change any of its arguments through the references. The stored values and aCol
    // come from the normalised ones.
    NormMjs(mjs, mw, mh, md, col, mode);
    w_MjsW = mw;
    w_MjsH = mh;
    w_MjsD = md;
    w_MjsC = col;
    w_Mjs = mjs;
    aCol = GetColorDisp(col);
}

void TJGdata::A_Mbs(int mbs) {
    // A value outside 0..8 becomes 0.
    w_Mbs = (mbs < 0 || mbs > 8) ? 0 : mbs;
}

void TJGdata::A_Font(const QString& fnt) {
    // An empty name or "<>" falls back to CurFont.
    w_Font = (fnt.isEmpty() || fnt == u"<>") ? CurFont : fnt;
}

void TJGdata::A_SCol(int col) {
    // A value outside 0..16777215 becomes 0.
    w_SlCol = (col < 0 || col > 16777215) ? 0 : col;
}

void TJGdata::A_SColRGB(int r, int g, int b) {
    const auto comp = [](int v) { return (v < 0 || v > 255) ? 0 : v; };
    // Each component outside 0..255 becomes 0 on its own. For example, (255, 0, 0) gives 255, (0,
    // 0, 255) gives 16711680, and (300, 1, 0) gives 256.
    w_SlCol = comp(r) + comp(g) * 256 + comp(b) * 65536;
}

void TJGdata::A_Attr(int att) {
    // Bits 1, 2, 4 and 16 are kept. Bit 8 is kept only when 16 is clear. For example, 9 stays 9,
    // 24 gives 16 and 32 gives 0.
    int a = att & (1 | 2 | 4 | 16);
    if ((att & 8) && !(att & 16)) a += 8;
    w_Attr = a;
}

// ---- Entities ----

void TJGdata::A_Line(double ax1, double ay1, double ax2, double ay2) {
    // A line whose ends nearly coincide (NearPt) is refused, as the output refuses it.
    if (NearPt(ax1, ay1, ax2, ay2)) return;
    TJwwEntLine& e = NewEntity(EntLine, EntLineN, kKindLine);
    e.CrvNo = 0;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
}

void TJGdata::A_Ten(double ax, double ay) {
    TJwwEntPnt& e = NewEntity(EntPnt, EntPntN, kKindPoint);
    // NewEntity took the colour from the running state. A point takes the point colour w_PtCol
    // instead.
    e.att.Col = w_PtCol;
    e.px = ax;
    e.py = ay;
}

void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea, double ah,
                    double aka) {
    // A radius at or below kTiny appends nothing. An axis ratio near zero becomes 1.
    if (ar <= kTiny) return;
    TJwwEntArc& e = NewEntity(EntArc, EntArcN, kKindArc);
    e.cx = ax;
    e.cy = ay;
    e.cr = ar;
    e.sa = asa;
    e.ea = aea;
    e.he = std::abs(ah) <= kTiny ? 1.0 : ah;
    e.ka = aka;
}

void TJGdata::A_Circle(double ax, double ay, double ar) {
    if (ar <= kTiny) return;
    TJwwEntCircle& e = NewEntity(EntCirc, EntCircN, kKindCircle);
    e.cx = ax;
    e.cy = ay;
    e.cr = ar;
}

void TJGdata::A_Mark(double ax, double ay, double abai, double aang, int acod) {
    TJwwEntMark& e = NewEntity(EntMark, EntMarkN, kKindMark);
    e.att.Col = w_PtCol;
    e.px = ax;
    e.py = ay;
    // A scale near zero becomes 1, and a code outside -7..11 becomes -3.
    e.bai = std::abs(abai) <= kTiny ? 1.0 : abai;
    e.ang = aang;
    e.cod = (acod < -7 || acod > 11) ? -3 : acod;
}

// Sizes, anchor, font and colour of a new text from the running state, as the reader does.
static void FillTextStyle(const TJGdata& g, TJwwEntText& t) {
    t.cc = g.w_Mbs;
    t.cn = g.w_Mjs;
    // A style number of 1..10 takes size and colour from that Mojisyu entry, ignoring
    // w_MjsW/H/D/C. For example, w_Mjs = 3 uses Mojisyu[3], while w_Mjs = 0 uses the explicit
    // values.
    if (g.w_Mjs >= 1 && g.w_Mjs <= 10) {
        const TJwwMojisyu& k = g.Mojisyu[static_cast<size_t>(g.w_Mjs)];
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

void TJGdata::A_Text(int ano, double ax1, double ay1, double ax2, double ay2, const QString& am) {
    // A text is refused when its second pair is near (0, 0) or its string is blank after
    // StripBlanks.
    if (std::abs(ax2) <= kTiny && std::abs(ay2) <= kTiny) return;
    if (StripBlanks(am).isEmpty()) return;
    TJwwEntText& e = NewEntity(EntText, EntTextN, kKindText);
    // A number outside 0..9 becomes 0.
    e.no = (ano < 0 || ano > 9) ? 0 : ano;
    FillTextStyle(*this, e);
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
    e.st = am;
}

void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, const QString& m) {
    if (NearPt(lx1, ly1, lx2, ly2)) return;
    if (std::abs(tx2) <= kTiny && std::abs(ty2) <= kTiny) return;
    TJwwEntDim& e = NewEntity(EntDim, EntDimN, kKindDim);
    // The embedded line and text get running attributes of their own, apart from the att NewEntity
    // gave the dimension.
    SetEntAttr(e.lin.att);
    e.lin.CrvNo = 0;
    e.lin.x1 = lx1;
    e.lin.y1 = ly1;
    e.lin.x2 = lx2;
    e.lin.y2 = ly2;
    SetEntAttr(e.txt.att);
    e.txt.no = 2;
    FillTextStyle(*this, e.txt);
    e.txt.x1 = tx1;
    e.txt.y1 = ty1;
    e.txt.x2 = tx2;
    e.txt.y2 = ty2;
    // A blank m is replaced by the line's length after RoundTiny. For example, (0, 0) to (3, 4)
    // gives FloatToText(5).
    e.txt.st = StripBlanks(m).isEmpty() ? FloatToText(RoundTiny(Dist2P(lx1, ly1, lx2, ly2))) : m;
}

void TJGdata::A_Solid2(double ax1, double ay1, double ax2, double ay2) {
    if (NearPt(ax1, ay1, ax2, ay2)) return;
    TJwwEntSld2& e = NewEntity(EntSld2, EntSld2N, kKindSolid2);
    // Every solid takes the running solid colour w_SlCol.
    e.Color = w_SlCol;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
}

void TJGdata::A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3) {
    // If any two corners nearly coincide, no triangle is appended.
    if (NearPt(ax1, ay1, ax2, ay2) || NearPt(ax1, ay1, ax3, ay3) || NearPt(ax2, ay2, ax3, ay3))
        return;
    TJwwEntSld3& e = NewEntity(EntSld3, EntSld3N, kKindSolid3);
    e.Color = w_SlCol;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
    e.x3 = ax3;
    e.y3 = ay3;
}

void TJGdata::A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                       double ax4, double ay4) {
    // A quadrilateral with coinciding corners becomes the triangle the output would write, or
    // nothing.
    const double x[4] = {ax1, ax2, ax3, ax4}, y[4] = {ay1, ay2, ay3, ay4};
    // ReduceSolid4 gives the number of distinct corners and their indices. With 3, the triangle
    // goes through A_Solid3, which checks its corners again. With fewer than 3 nothing is
    // appended. The return just below stops the quadrilateral in both cases.
    const TSolid4Shape r = ReduceSolid4(x, y);
    const int* i = r.idx;
    if (r.corners == 3) A_Solid3(x[i[0]], y[i[0]], x[i[1]], y[i[1]], x[i[2]], y[i[2]]);
    if (r.corners != 4) return;
    TJwwEntSld4& e = NewEntity(EntSld4, EntSld4N, kKindSolid4);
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

void TJGdata::A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int acod) {
    if (ar <= kTiny || std::abs(ah) <= kTiny || !ArcSolidShapeOk(acod)) return;
    // The code is stored in fl after the shared fields are set.
    NewArcSolid(EntSldC, EntSldCN, kKindSolidC, ax, ay, ar, ah, aka, asa, ada).fl = acod;
}

void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int acod) {
    // Only codes 0 and 100 pass. The entity goes into EntSldE.
    if (ar <= kTiny || std::abs(ah) <= kTiny || (acod != 0 && acod != 100)) return;
    NewArcSolid(EntSldE, EntSldEN, kKindSolidE, ax, ay, ar, ah, aka, asa, ada).fl = acod;
}

void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
    if (!RingOk(ar, ah, ari)) return;
    // The inner radius is set after the shared fields, because NewArcSolid leaves it to the
    // caller.
    NewArcSolid(EntSldO, EntSldON, kKindSolidO, ax, ay, ar, ah, aka, asa, ada).ri = ari;
}

void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
    if (!RingOk(ar, ah, ari)) return;
    NewArcSolid(EntSldG, EntSldGN, kKindSolidG, ax, ay, ar, ah, aka, asa, ada).ri = ari;
}

// ---- The same with the attributes given ----

void TJGdata::A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
    // EntN is taken first so that ReplaceNewestAtt can tell whether A_Line appended anything.
    const int n = EntN;
    A_Line(ax1, ay1, ax2, ay2);
    ReplaceNewestAtt(*this, n, at);
}

void TJGdata::A_Ten(const TJwwEntAttr& at, double ax, double ay) {
    const int n = EntN;
    A_Ten(ax, ay);
    ReplaceNewestAtt(*this, n, at);
}

void TJGdata::A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea,
                    double ah, double aka) {
    const int n = EntN;
    A_Arc(ax, ay, ar, asa, aea, ah, aka);
    ReplaceNewestAtt(*this, n, at);
}

void TJGdata::A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar) {
    const int n = EntN;
    A_Circle(ax, ay, ar);
    ReplaceNewestAtt(*this, n, at);
}

void TJGdata::A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang,
                     int acod) {
    const int n = EntN;
    A_Mark(ax, ay, abai, aang, acod);
    ReplaceNewestAtt(*this, n, at);
}

void TJGdata::A_Text(const TJwwEntAttr& at, int ano, double ax1, double ay1, double ax2, double ay2,
                     const QString& am) {
    const int n = EntN;
    A_Text(ano, ax1, ay1, ax2, ay2, am);
    ReplaceNewestAtt(*this, n, at);
}

void TJGdata::A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2,
                    double tx1, double ty1, double tx2, double ty2, const QString& m) {
    const int n = EntN;
    A_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, m);
    // For a dimension, the line and text also take at, but the text keeps its own colour.
    ReplaceNewestAtt(*this, n, at);
}

void TJGdata::A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
    const int n = EntN;
    A_Solid2(ax1, ay1, ax2, ay2);
    ReplaceNewestAtt(*this, n, at);
}

void TJGdata::A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3) {
    const int n = EntN;
    A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3);
    ReplaceNewestAtt(*this, n, at);
}

void TJGdata::A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3, double ax4, double ay4) {
    // When the quadrilateral reduces to a triangle, that triangle is the newest entity and
    // receives at.
    const int n = EntN;
    A_Solid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4);
    ReplaceNewestAtt(*this, n, at);
}

void TJGdata::A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, int acod) {
    const int n = EntN;
    A_SolidC(ax, ay, ar, ah, aka, asa, ada, acod);
    ReplaceNewestAtt(*this, n, at);
}

void TJGdata::A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, int acod) {
    const int n = EntN;
    A_SolidD(ax, ay, ar, ah, aka, asa, ada, acod);
    ReplaceNewestAtt(*this, n, at);
}

void TJGdata::A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, double ari) {
    const int n = EntN;
    A_SolidO(ax, ay, ar, ah, aka, asa, ada, ari);
    ReplaceNewestAtt(*this, n, at);
}

void TJGdata::A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, double ari) {
    const int n = EntN;
    A_SolidG(ax, ay, ar, ah, aka, asa, ada, ari);
    ReplaceNewestAtt(*this, n, at);
}
