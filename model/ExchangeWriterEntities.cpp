// Entity output of Drawing: the walk over all entities that answers the host on OK, the
// per-kind writers that emit attribute commands before each entity, and the entity commands
// that format one entity as exchange-file lines.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "model/DegenerateEntities.h"
#include "model/Drawing.h"
#include "model/EntityVisit.h"
#include "util/Geometry.h"
#include "util/TextConvert.h"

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

QString NumLine(const Drawing& g, QStringView head, std::initializer_list<double> xs,
                QStringView tail1 = {}, QStringView tail2 = {}) {
    const bool fits = head.size() <= kMaxHead && xs.size() <= kMaxNumbers;
    return g.FastSave() && fits ? NumLineFast(head, xs, tail1, tail2)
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
void LayerHead(Drawing& g, const EntityAttributes& att, int a1, int a2) {
    g.WriteLayerGroup(InRangeOr(a1, att.layerGroup));
    g.WriteLayer(InRangeOr(a2, att.layer));
}

// The colour command of a solid: its RGB colour when it is painted with colour 10.
void SolidColour(Drawing& g, int a3, int a8, int col, int rgb) {
    if (a3 == -1) {
        if (col == 10) {
            g.WriteSolidColour(rgb);
        } else {
            g.WriteColour(col, 0);
        }
    } else if (a3 == 10) {
        g.WriteSolidColour(a8);
    } else {
        g.WriteColour(a3, 0);
    }
}

// The overrides WriteAllEntities passes to every writer: -1 keeps the entity's own value.
struct Overrides {
    int lgrp, lay, col, ltp, wid, mjs, mbs, rgb;
};

// Lines, circles and arcs start with their layer, pen, line type and width.
void PenHead(Drawing& g, const EntityAttributes& att, const Overrides& o) {
    LayerHead(g, att, o.lgrp, o.lay);
    g.WriteColour(Own(o.col, att.colour), 0);
    g.WriteLineType(Own(o.ltp, att.lineType), 0);
    g.WriteWidth(Own(o.wid, att.width));
}

// The attribute bits, then the entity command. The "z" lines belong to the entity line that
// follows them: the host gives their bits to the next entity it reads. So when the command
// writes nothing (degenerate geometry) they are taken back, or the next entity would get them.
// The other attribute commands stay: they set the host's running state, which is what the
// following entities are written against.
template <class Write>
void AttrThenEntity(Drawing& g, int attr, Write&& write) {
    const int before = g.Output().Count();
    g.WriteAttributeBits(attr);
    const int afterAttr = g.Output().Count();
    write();
    if (g.Output().Count() == afterAttr) g.DropOutputAfter(before);
}

// Solids start with their layer and colour.
template <class Solid>
void SolidHead(Drawing& g, const Solid& e, const Overrides& o) {
    LayerHead(g, e.att, o.lgrp, o.lay);
    SolidColour(g, o.col, o.rgb, e.att.colour, e.rgb);
}

// ---- Writers of stored entities, one per kind ----

void WriteEntity(Drawing& g, const LineEntity& e, EntityKindTag<kKindLine>, const Overrides& o) {
    PenHead(g, e.att, o);
    AttrThenEntity(g, e.att.bits, [&] { g.WriteLine(e.x1, e.y1, e.x2, e.y2); });
}

void WriteEntity(Drawing& g, const CircleEntity& e, EntityKindTag<kKindCircle>,
                 const Overrides& o) {
    PenHead(g, e.att, o);
    AttrThenEntity(g, e.att.bits, [&] { g.WriteCircle(e.cx, e.cy, e.cr); });
}

void WriteEntity(Drawing& g, const ArcEntity& e, EntityKindTag<kKindArc>, const Overrides& o) {
    PenHead(g, e.att, o);
    AttrThenEntity(g, e.att.bits, [&] {
        g.WriteArc(e.cx, e.cy, e.cr, e.startAngle, e.endAngle, e.axisRatio, e.tilt);
    });
}

// The text size command of a text: its own size kind and colour, or a free size in the
// overriding colour.
void TextSize(Drawing& g, const TextEntity& t, const Overrides& o) {
    if (o.mjs == -1) {
        g.WriteTextSize(t.sizeKind, t.width, t.height, t.spacing, t.att.colour, 0);
    } else {
        g.WriteTextSize(0, t.width, t.height, t.spacing, o.mjs, 0);
    }
}

void WriteEntity(Drawing& g, const TextEntity& e, EntityKindTag<kKindText>, const Overrides& o) {
    LayerHead(g, e.att, o.lgrp, o.lay);
    TextSize(g, e, o);
    g.WriteTextAnchor(Own(o.mbs, e.anchor));
    g.WriteFont(e.font);
    AttrThenEntity(g, e.att.bits, [&] { g.WriteText(e.kind, e.x1, e.y1, e.x2, e.y2, e.content); });
}

void WriteEntity(Drawing& g, const PointEntity& e, EntityKindTag<kKindPoint>, const Overrides& o) {
    LayerHead(g, e.att, o.lgrp, o.lay);
    g.WritePointColour(Own(o.col, e.att.colour), 0);
    g.WriteWidth(Own(o.wid, e.att.width));
    AttrThenEntity(g, e.att.bits, [&] { g.WritePoint(e.px, e.py); });
}

void WriteEntity(Drawing& g, const MarkEntity& e, EntityKindTag<kKindMark>, const Overrides& o) {
    LayerHead(g, e.att, o.lgrp, o.lay);
    g.WritePointColour(Own(o.col, e.att.colour), 0);
    g.WriteWidth(Own(o.wid, e.att.width));
    AttrThenEntity(g, e.att.bits, [&] { g.WriteMark(e.px, e.py, e.scale, e.angle, e.code); });
}

void WriteEntity(Drawing& g, const DimensionEntity& e, EntityKindTag<kKindDim>,
                 const Overrides& o) {
    const TextEntity& t = e.text;
    LayerHead(g, e.att, o.lgrp, o.lay);
    g.WriteColour(Own(o.col, e.line.att.colour), 0);
    g.WriteLineType(Own(o.ltp, e.line.att.lineType), 0);
    g.WriteWidth(Own(o.wid, e.line.att.width));
    TextSize(g, t, o);
    g.WriteTextAnchor(Own(o.mbs, t.anchor));
    g.WriteFont(t.font);
    // The reader keeps the attribute bits written before a dimension in its line (they are
    // cleared once the dimension line has been read), so both records carry them.
    AttrThenEntity(g, e.att.bits | e.line.att.bits, [&] {
        g.WriteDimension(e.line.x1, e.line.y1, e.line.x2, e.line.y2, t.x1, t.y1, t.x2, t.y2,
                         t.content);
    });
}

// Block inserts are not written back.
void WriteEntity(Drawing&, const BlockEntity&, EntityKindTag<kKindBlock>, const Overrides&) {}

void WriteEntity(Drawing& g, const TwoPointSolidEntity& e, EntityKindTag<kKindSolid2>,
                 const Overrides& o) {
    SolidHead(g, e, o);
    g.WriteWidth(Own(o.wid, e.att.width));
    AttrThenEntity(g, e.att.bits, [&] { g.WriteSolid2(e.x1, e.y1, e.x2, e.y2); });
}

void WriteEntity(Drawing& g, const TriangleSolidEntity& e, EntityKindTag<kKindSolid3>,
                 const Overrides& o) {
    SolidHead(g, e, o);
    AttrThenEntity(g, e.att.bits, [&] { g.WriteSolid3(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3); });
}

void WriteEntity(Drawing& g, const QuadSolidEntity& e, EntityKindTag<kKindSolid4>,
                 const Overrides& o) {
    SolidHead(g, e, o);
    AttrThenEntity(g, e.att.bits,
                   [&] { g.WriteSolid4(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4); });
}

void WriteEntity(Drawing& g, const ArcSolidEntity& e, EntityKindTag<kKindSolidC>,
                 const Overrides& o) {
    SolidHead(g, e, o);
    AttrThenEntity(g, e.att.bits, [&] {
        g.WriteSolidC(e.cx, e.cy, e.cr, e.axisRatio, e.tilt, e.startAngle, e.spanAngle, e.shape);
    });
}

void WriteEntity(Drawing& g, const ArcSolidEntity& e, EntityKindTag<kKindSolidE>,
                 const Overrides& o) {
    SolidHead(g, e, o);
    g.WriteWidth(Own(o.wid, e.att.width));
    AttrThenEntity(g, e.att.bits, [&] {
        g.WriteSolidD(e.cx, e.cy, e.cr, e.axisRatio, e.tilt, e.startAngle, e.spanAngle, e.shape);
    });
}

void WriteEntity(Drawing& g, const RingSolidEntity& e, EntityKindTag<kKindSolidO>,
                 const Overrides& o) {
    SolidHead(g, e, o);
    AttrThenEntity(g, e.att.bits, [&] {
        g.WriteSolidO(e.cx, e.cy, e.cr, e.axisRatio, e.tilt, e.startAngle, e.spanAngle,
                      e.innerRadius);
    });
}

void WriteEntity(Drawing& g, const RingSolidEntity& e, EntityKindTag<kKindSolidG>,
                 const Overrides& o) {
    SolidHead(g, e, o);
    AttrThenEntity(g, e.att.bits, [&] {
        g.WriteSolidG(e.cx, e.cy, e.cr, e.axisRatio, e.tilt, e.startAngle, e.spanAngle,
                      e.innerRadius);
    });
}

}  // namespace

// ---- Walk ----

void Drawing::WriteAllEntities(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8,
                               const std::function<bool()>& stop) {
    if (header_.paperCoordinates) EmitLine(QStringLiteral("bz"));
    const int n = entities_.order.Count();
    // About one line per entity and a few attribute lines: room for them at once, rather than
    // moving the whole buffer each time it doubles.
    output_.ReserveMore(static_cast<size_t>(n) * 9 / 8 + 1000);
    const Overrides o{a1, a2, a3, a4, a5, a6, a7, a8};
    const Drawing& model = *this;
    for (int i = 0; i < n; ++i) {
        if (i % 100 == 0 && stop && stop()) {
            DropOutput();
            break;
        }
        VisitEntity(model, entities_.order[static_cast<size_t>(i)],
                    [&](const auto& e, auto kind) { WriteEntity(*this, e, kind, o); });
    }
    WriteLayerGroup(current_.layerGroup);
    WriteLayer(current_.layer);
}

void Drawing::DropOutput() {
    output_.Release();
}

void Drawing::DropOutputAfter(int count) {
    while (output_.Count() > count) output_.RemoveLast();
}

// ---- Entity commands ----

void Drawing::WriteLine(double x1, double y1, double x2, double y2) {
    if (NearPt(x1, y1, x2, y2)) return;
    EmitLine(NumLine(*this, u"", {x1, y1, x2, y2}));  // the only command without a name
}

void Drawing::WritePoint(double x, double y) {
    EmitLine(NumLine(*this, u"pt", {x, y}));
}

void Drawing::WriteMark(double x, double y, double scale, double angle, int code) {
    if (code < -7 || code > 11) code = -3;
    if (std::abs(scale) <= kTiny) scale = 1.0;
    EmitLine(NumLine(*this, u"pt", {x, y, scale, angle}, u" ", IntToText(code)));
}

void Drawing::WriteCircle(double x, double y, double r) {
    if (r <= kTiny) return;
    EmitLine(NumLine(*this, u"ci", {x, y, r}));
}

void Drawing::WriteArc(double x, double y, double r, double startAngle, double endAngle,
                       double axisRatio, double tilt) {
    if (r <= kTiny || std::abs(axisRatio) <= kTiny) return;
    EmitLine(NumLine(*this, u"ci", {x, y, r, startAngle, endAngle, axisRatio, tilt}));
}

void Drawing::WriteText(int no, double x1, double y1, double x2, double y2, const QString& m) {
    if (std::abs(x2) <= kTiny && std::abs(y2) <= kTiny) return;
    if (StripBlanks(m).isEmpty()) return;
    // The quote keeps the whole rest of the line, blanks included, as the text.
    EmitLine(NumLine(*this, TextCommand(no), {x1, y1, x2, y2}, u" \"", TextOnLine(m)));
}

void Drawing::WriteDimension(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                             double tx2, double ty2, const QString& m) {
    if (NearPt(lx1, ly1, lx2, ly2)) return;
    if (std::abs(tx2) <= kTiny && std::abs(ty2) <= kTiny) return;
    const QString text = StripBlanks(m).isEmpty()
                             ? FloatToText(RoundTiny(Dist2P(lx1, ly1, lx2, ly2)))
                             : TextOnLine(m);
    EmitLine(QStringLiteral("msg"));
    EmitLine(NumLine(*this, u"", {lx1, ly1, lx2, ly2}));
    EmitLine(NumLine(*this, u"cs", {tx1, ty1, tx2, ty2}, u" \"", text));
}

void Drawing::WriteSolid2(double x1, double y1, double x2, double y2) {
    if (NearPt(x1, y1, x2, y2)) return;
    EmitLine(NumLine(*this, u"sl", {x1, y1, x2, y2}));
}

void Drawing::WriteSolid3(double x1, double y1, double x2, double y2, double x3, double y3) {
    if (NearPt(x1, y1, x2, y2) || NearPt(x1, y1, x3, y3) || NearPt(x2, y2, x3, y3)) return;
    EmitLine(NumLine(*this, u"sl", {x1, y1, x2, y2, x3, y3}));
}

void Drawing::WriteSolid4(double x1, double y1, double x2, double y2, double x3, double y3,
                          double x4, double y4) {
    const double x[4] = {x1, x2, x3, x4}, y[4] = {y1, y2, y3, y4};
    const Solid4Shape r = ReduceSolid4(x, y);
    const int* i = r.idx;
    if (r.corners == 3) WriteSolid3(x[i[0]], y[i[0]], x[i[1]], y[i[1]], x[i[2]], y[i[2]]);
    if (r.corners == 4) EmitLine(NumLine(*this, u"sl", {x1, y1, x2, y2, x3, y3, x4, y4}));
}

void Drawing::WriteSolidC(double x, double y, double r, double axisRatio, double tilt,
                          double startAngle, double spanAngle, int code) {
    if (r <= kTiny || std::abs(axisRatio) <= kTiny) return;
    if (code != 0 && code != 5 && code != 100 && code != -1) return;
    EmitLine(NumLine(*this, u"sc", {x, y, r, axisRatio, tilt, startAngle, spanAngle}, u" ",
                     IntToText(code)));
}

void Drawing::WriteSolidD(double x, double y, double r, double axisRatio, double tilt,
                          double startAngle, double spanAngle, int code) {
    if (r <= kTiny || std::abs(axisRatio) <= kTiny) return;
    if (code != 0 && code != 100) return;
    EmitLine(NumLine(*this, u"se", {x, y, r, axisRatio, tilt, startAngle, spanAngle}, u" ",
                     IntToText(code)));
}

void Drawing::WriteSolidO(double x, double y, double r, double axisRatio, double tilt,
                          double startAngle, double spanAngle, double innerRadius) {
    if (r <= kTiny || innerRadius <= kTiny || innerRadius >= r - kTiny ||
        std::abs(axisRatio) <= kTiny)
        return;
    EmitLine(NumLine(*this, u"so", {x, y, r, axisRatio, tilt, startAngle, spanAngle, innerRadius}));
}

void Drawing::WriteSolidG(double x, double y, double r, double axisRatio, double tilt,
                          double startAngle, double spanAngle, double innerRadius) {
    if (r <= kTiny || innerRadius <= kTiny || innerRadius >= r - kTiny ||
        std::abs(axisRatio) <= kTiny)
        return;
    EmitLine(NumLine(*this, u"sg", {x, y, r, axisRatio, tilt, startAngle, spanAngle, innerRadius}));
}
