// Entity output of TJGdata: the walk over all entities that answers the host on OK, the
// per-kind writers that emit attribute commands before each entity, and the entity commands
// that format one entity as exchange-file lines.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "model/JwwDegenerate.h"
#include "model/JwwGaibu2.h"
#include "model/JwwVisit.h"
#include "util/MyFuncGeom.h"
#include "util/MyFuncText.h"

namespace {

// A line that starts with a command name followed by the given numbers, separated by
// blanks, and ends with the two pieces of tail. Formatted into a buffer on the stack and
// copied out at its exact length: one allocation per line. The commands have names of at most
// two letters and at most eight numbers.
constexpr qsizetype kMaxHead = 8;
constexpr std::size_t kMaxNumbers = 8;

QString NumLineFast(QStringView head, std::initializer_list<double> xs, QStringView tail1,
                    QStringView tail2) {
    char16_t buf[kMaxHead + kMaxNumbers * (kFloatTextMax + 1)];
    char16_t* p = std::copy_n(head.utf16(), head.size(), buf);
    for (const double x : xs) {
        if (p != buf) *p++ = u' ';
        p += FloatToChars(x, p);
    }
    const qsizetype len = p - buf;
    QString line(len + tail1.size() + tail2.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(line.data());
    out = std::copy_n(buf, len, out);
    out = std::copy_n(tail1.utf16(), tail1.size(), out);
    std::copy_n(tail2.utf16(), tail2.size(), out);
    return line;
}

// The same line joined from FloatToText's texts.
QString NumLinePlain(QStringView head, std::initializer_list<double> xs, QStringView tail1,
                     QStringView tail2) {
    QString line = head.toString();
    bool first = head.isEmpty();
    for (const double x : xs) {
        if (!first) line += u' ';
        first = false;
        line += FloatToText(x);
    }
    line += tail1;
    line += tail2;
    return line;
}

QString NumLine(const TJGdata& g, QStringView head, std::initializer_list<double> xs,
                QStringView tail1 = {}, QStringView tail2 = {}) {
    const bool fits = head.size() <= kMaxHead && xs.size() <= kMaxNumbers;
    return g.FastSaveOn && fits ? NumLineFast(head, xs, tail1, tail2)
                                : NumLinePlain(head, xs, tail1, tail2);
}

// The entity text on its line: control characters (line breaks above all) would split the
// line or be dropped by the reader, so they are left out.
QString TextOnLine(const QString& m) {
    for (const QChar c : m) {
        if (c.unicode() < 0x20) {
            QString r;
            r.reserve(m.size());
            for (const QChar d : m)
                if (d.unicode() >= 0x20) r.append(d);
            return r;
        }
    }
    return m;
}

QStringView TextCommand(int no) {
    static constexpr const char16_t* kNames[10] = {u"ch", u"cv", u"cs", u"cr", u"co",
                                                   u"cp", u"ct", u"ck", u"cz", u"c2"};
    return (no >= 0 && no <= 9) ? QStringView(kNames[no]) : QStringView(u"ch");
}

int Own(int override, int own) {
    return override == -1 ? own : override;
}
int InRangeOr(int override, int own) {
    return (override >= 0 && override <= 15) ? override : own;
}

// Every writer starts with the layer group and layer: the overrides when they are 0..15, else
// the entity's own.
void LayerHead(TJGdata& g, const TJwwEntAttr& att, int a1, int a2) {
    g.S_LGrp(InRangeOr(a1, att.LGrp));
    g.S_Lay(InRangeOr(a2, att.Lay));
}

// The colour command of a solid: its RGB colour when it is painted with colour 10.
void SolidColour(TJGdata& g, int a3, int a8, int col, int rgb) {
    if (a3 == -1) {
        if (col == 10) {
            g.S_SCol(rgb);
        } else {
            g.S_Col(col, 0);
        }
    } else if (a3 == 10) {
        g.S_SCol(a8);
    } else {
        g.S_Col(a3, 0);
    }
}

// The overrides S_EntAll passes to every writer: -1 keeps the entity's own value.
struct TOverrides {
    int lgrp, lay, col, ltp, wid, mjs, mbs, rgb;
};

// Lines, circles and arcs start with their layer, pen, line type and width.
void PenHead(TJGdata& g, const TJwwEntAttr& att, const TOverrides& o) {
    LayerHead(g, att, o.lgrp, o.lay);
    g.S_Col(Own(o.col, att.Col), 0);
    g.S_Ltp(Own(o.ltp, att.Ltp), 0);
    g.S_Wid(Own(o.wid, att.Wid));
}

// The attribute bits, then the entity command. The "z" lines belong to the entity line that
// follows them: the host gives their bits to the next entity it reads. So when the command
// writes nothing (degenerate geometry) they are taken back, or the next entity would get them.
// The other attribute commands stay: they set the host's running state, which is what the
// following entities are written against.
template <class Write>
void AttrThenEntity(TJGdata& g, int attr, Write&& write) {
    const int before = g.t_MemN;
    g.S_Attr(attr);
    const int afterAttr = g.t_MemN;
    write();
    if (g.t_MemN == afterAttr) g.t_MemN = before;
}

// Solids start with their layer and colour.
template <class Solid>
void SolidHead(TJGdata& g, const Solid& e, const TOverrides& o) {
    LayerHead(g, e.att, o.lgrp, o.lay);
    SolidColour(g, o.col, o.rgb, e.att.Col, e.Color);
}

// ---- Writers of stored entities, one per kind ----

void WriteEntity(TJGdata& g, const TJwwEntLine& e, JwwKindTag<kKindLine>, const TOverrides& o) {
    PenHead(g, e.att, o);
    AttrThenEntity(g, e.att.Attr, [&] { g.S_Line(e.x1, e.y1, e.x2, e.y2); });
}

void WriteEntity(TJGdata& g, const TJwwEntCircle& e, JwwKindTag<kKindCircle>, const TOverrides& o) {
    PenHead(g, e.att, o);
    AttrThenEntity(g, e.att.Attr, [&] { g.S_Circle(e.cx, e.cy, e.cr); });
}

void WriteEntity(TJGdata& g, const TJwwEntArc& e, JwwKindTag<kKindArc>, const TOverrides& o) {
    PenHead(g, e.att, o);
    AttrThenEntity(g, e.att.Attr, [&] { g.S_Arc(e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka); });
}

// The text size command of a text: its own size kind and colour, or a free size in the
// overriding colour.
void TextSize(TJGdata& g, const TJwwEntText& t, const TOverrides& o) {
    if (o.mjs == -1) {
        g.S_Mjs(t.cn, t.mw, t.mh, t.md, t.att.Col, 0);
    } else {
        g.S_Mjs(0, t.mw, t.mh, t.md, o.mjs, 0);
    }
}

void WriteEntity(TJGdata& g, const TJwwEntText& e, JwwKindTag<kKindText>, const TOverrides& o) {
    LayerHead(g, e.att, o.lgrp, o.lay);
    TextSize(g, e, o);
    g.S_Mbs(Own(o.mbs, e.cc));
    g.S_Font(e.fo);
    AttrThenEntity(g, e.att.Attr, [&] { g.S_Text(e.no, e.x1, e.y1, e.x2, e.y2, e.st); });
}

void WriteEntity(TJGdata& g, const TJwwEntPnt& e, JwwKindTag<kKindPoint>, const TOverrides& o) {
    LayerHead(g, e.att, o.lgrp, o.lay);
    g.S_PCol(Own(o.col, e.att.Col), 0);
    g.S_Wid(Own(o.wid, e.att.Wid));
    AttrThenEntity(g, e.att.Attr, [&] { g.S_Ten(e.px, e.py); });
}

void WriteEntity(TJGdata& g, const TJwwEntMark& e, JwwKindTag<kKindMark>, const TOverrides& o) {
    LayerHead(g, e.att, o.lgrp, o.lay);
    g.S_PCol(Own(o.col, e.att.Col), 0);
    g.S_Wid(Own(o.wid, e.att.Wid));
    AttrThenEntity(g, e.att.Attr, [&] { g.S_Mark(e.px, e.py, e.bai, e.ang, e.cod); });
}

void WriteEntity(TJGdata& g, const TJwwEntDim& e, JwwKindTag<kKindDim>, const TOverrides& o) {
    const TJwwEntText& t = e.txt;
    LayerHead(g, e.att, o.lgrp, o.lay);
    g.S_Col(Own(o.col, e.lin.att.Col), 0);
    g.S_Ltp(Own(o.ltp, e.lin.att.Ltp), 0);
    g.S_Wid(Own(o.wid, e.lin.att.Wid));
    TextSize(g, t, o);
    g.S_Mbs(Own(o.mbs, t.cc));
    g.S_Font(t.fo);
    // The reader keeps the attribute bits written before a dimension in its line (they are
    // cleared once the dimension line has been read), so both records carry them.
    AttrThenEntity(g, e.att.Attr | e.lin.att.Attr, [&] {
        g.S_Dim(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2, t.x1, t.y1, t.x2, t.y2, t.st);
    });
}

// Block inserts are not written back.
void WriteEntity(TJGdata&, const TJwwEntBlk&, JwwKindTag<kKindBlock>, const TOverrides&) {}

void WriteEntity(TJGdata& g, const TJwwEntSld2& e, JwwKindTag<kKindSolid2>, const TOverrides& o) {
    SolidHead(g, e, o);
    g.S_Wid(Own(o.wid, e.att.Wid));
    AttrThenEntity(g, e.att.Attr, [&] { g.S_Solid2(e.x1, e.y1, e.x2, e.y2); });
}

void WriteEntity(TJGdata& g, const TJwwEntSld3& e, JwwKindTag<kKindSolid3>, const TOverrides& o) {
    SolidHead(g, e, o);
    AttrThenEntity(g, e.att.Attr, [&] { g.S_Solid3(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3); });
}

void WriteEntity(TJGdata& g, const TJwwEntSld4& e, JwwKindTag<kKindSolid4>, const TOverrides& o) {
    SolidHead(g, e, o);
    AttrThenEntity(g, e.att.Attr,
                   [&] { g.S_Solid4(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4); });
}

void WriteEntity(TJGdata& g, const TJwwEntSldC& e, JwwKindTag<kKindSolidC>, const TOverrides& o) {
    SolidHead(g, e, o);
    AttrThenEntity(g, e.att.Attr,
                   [&] { g.S_SolidC(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl); });
}

void WriteEntity(TJGdata& g, const TJwwEntSldC& e, JwwKindTag<kKindSolidE>, const TOverrides& o) {
    SolidHead(g, e, o);
    g.S_Wid(Own(o.wid, e.att.Wid));
    AttrThenEntity(g, e.att.Attr,
                   [&] { g.S_SolidD(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl); });
}

void WriteEntity(TJGdata& g, const TJwwEntSldD& e, JwwKindTag<kKindSolidO>, const TOverrides& o) {
    SolidHead(g, e, o);
    AttrThenEntity(g, e.att.Attr,
                   [&] { g.S_SolidO(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri); });
}

void WriteEntity(TJGdata& g, const TJwwEntSldD& e, JwwKindTag<kKindSolidG>, const TOverrides& o) {
    SolidHead(g, e, o);
    AttrThenEntity(g, e.att.Attr,
                   [&] { g.S_SolidG(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri); });
}

}  // namespace

// ---- Walk ----

void TJGdata::S_EntAll(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8) {
    if (Zusun) SendMem(QStringLiteral("bz"));
    const int n = std::min<int>(EntN, static_cast<int>(EntNo.size()));
    // About one line per entity and a few attribute lines: room for them at once, rather than
    // moving the whole buffer each time it doubles.
    t_Mem.reserve(static_cast<size_t>(t_MemN) + static_cast<size_t>(n) * 9 / 8 + 1000);
    const TOverrides o{a1, a2, a3, a4, a5, a6, a7, a8};
    const TJGdata& model = *this;
    for (int i = 0; i < n; ++i) {
        if (i % 100 == 0 && EscPressed()) {
            StopJwwGaibu();
            break;
        }
        VisitEntity(model, EntNo[static_cast<size_t>(i)],
                    [&](const auto& e, auto kind) { WriteEntity(*this, e, kind, o); });
    }
    S_LGrp(CurLGrp);
    S_Lay(CurLay);
}

void TJGdata::StopJwwGaibu() {
    t_MemN = 0;
    std::vector<QString>().swap(t_Mem);
}

// ---- Entity commands ----

void TJGdata::S_Line(double x1, double y1, double x2, double y2) {
    if (NearPt(x1, y1, x2, y2)) return;
    SendMem(NumLine(*this, u"", {x1, y1, x2, y2}));  // the only command without a name
}

void TJGdata::S_Ten(double x, double y) {
    SendMem(NumLine(*this, u"pt", {x, y}));
}

void TJGdata::S_Mark(double x, double y, double bai, double ang, int cod) {
    if (cod < -7 || cod > 11) cod = -3;
    if (std::abs(bai) <= kTiny) bai = 1.0;
    SendMem(NumLine(*this, u"pt", {x, y, bai, ang}, u" ", IntToText(cod)));
}

void TJGdata::S_Circle(double x, double y, double r) {
    if (r <= kTiny) return;
    SendMem(NumLine(*this, u"ci", {x, y, r}));
}

void TJGdata::S_Arc(double x, double y, double r, double sa, double ea, double h, double ka) {
    if (r <= kTiny || std::abs(h) <= kTiny) return;
    SendMem(NumLine(*this, u"ci", {x, y, r, sa, ea, h, ka}));
}

void TJGdata::S_Text(int no, double x1, double y1, double x2, double y2, const QString& m) {
    if (std::abs(x2) <= kTiny && std::abs(y2) <= kTiny) return;
    if (StripBlanks(m).isEmpty()) return;
    // The quote keeps the whole rest of the line, blanks included, as the text.
    SendMem(NumLine(*this, TextCommand(no), {x1, y1, x2, y2}, u" \"", TextOnLine(m)));
}

void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, const QString& m) {
    if (NearPt(lx1, ly1, lx2, ly2)) return;
    if (std::abs(tx2) <= kTiny && std::abs(ty2) <= kTiny) return;
    const QString text = StripBlanks(m).isEmpty()
                             ? FloatToText(RoundTiny(Dist2P(lx1, ly1, lx2, ly2)))
                             : TextOnLine(m);
    SendMem(QStringLiteral("msg"));
    SendMem(NumLine(*this, u"", {lx1, ly1, lx2, ly2}));
    SendMem(NumLine(*this, u"cs", {tx1, ty1, tx2, ty2}, u" \"", text));
}

void TJGdata::S_Solid2(double x1, double y1, double x2, double y2) {
    if (NearPt(x1, y1, x2, y2)) return;
    SendMem(NumLine(*this, u"sl", {x1, y1, x2, y2}));
}

void TJGdata::S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3) {
    if (NearPt(x1, y1, x2, y2) || NearPt(x1, y1, x3, y3) || NearPt(x2, y2, x3, y3)) return;
    SendMem(NumLine(*this, u"sl", {x1, y1, x2, y2, x3, y3}));
}

void TJGdata::S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4) {
    const double x[4] = {x1, x2, x3, x4}, y[4] = {y1, y2, y3, y4};
    const TSolid4Shape r = ReduceSolid4(x, y);
    const int* i = r.idx;
    if (r.corners == 3) S_Solid3(x[i[0]], y[i[0]], x[i[1]], y[i[1]], x[i[2]], y[i[2]]);
    if (r.corners == 4) SendMem(NumLine(*this, u"sl", {x1, y1, x2, y2, x3, y3, x4, y4}));
}

void TJGdata::S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                       int cod) {
    if (r <= kTiny || std::abs(h) <= kTiny) return;
    if (cod != 0 && cod != 5 && cod != 100 && cod != -1) return;
    SendMem(NumLine(*this, u"sc", {x, y, r, h, ka, sa, da}, u" ", IntToText(cod)));
}

void TJGdata::S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                       int cod) {
    if (r <= kTiny || std::abs(h) <= kTiny) return;
    if (cod != 0 && cod != 100) return;
    SendMem(NumLine(*this, u"se", {x, y, r, h, ka, sa, da}, u" ", IntToText(cod)));
}

void TJGdata::S_SolidO(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
    if (r <= kTiny || ri <= kTiny || ri >= r - kTiny || std::abs(h) <= kTiny) return;
    SendMem(NumLine(*this, u"so", {x, y, r, h, ka, sa, da, ri}));
}

void TJGdata::S_SolidG(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
    if (r <= kTiny || ri <= kTiny || ri >= r - kTiny || std::abs(h) <= kTiny) return;
    SendMem(NumLine(*this, u"sg", {x, y, r, h, ka, sa, da, ri}));
}
