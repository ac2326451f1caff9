// The entity renderer on a recording canvas: the order of kinds, visibility, cancellation with
// Esc held, the layer-group scale, arc angles, dimension parts and solid colours.
#include <gtest/gtest.h>

#include <atomic>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "model/Drawing.h"
#include "render/DisplayAttributes.h"
#include "render/DrawEntities.h"
#include "render/RecordingCanvas.h"
#include "render/ScratchPoints.h"
#include "tests/StateScope.h"
#include "util/Geometry.h"

namespace {

using Op = RecordingCanvas::Op;
// The recording canvas is kW by kH pixels, and SetUp maps one world millimetre to one pixel with
// the view's corner at the origin, so world points up to 1000 by 800 land on the canvas.
constexpr int kW = 1000;
constexpr int kH = 800;

// Packs red into the low byte, green into the next and blue above, the form the canvas records pen
// and brush colours in; for example Rgb(0, 192, 0) is 192 * 256 = 49152.
int Rgb(int r, int g, int b) {
    return r + g * 256 + b * 65536;
}

// Device point of a world point at one pixel per millimetre with the view's corner at (0, 0).
DevPoint Dev(double x, double y) {
    // Rounds each coordinate and flips y against kH, because world y grows upward and device y
    // downward: (200, 200) becomes (200, 600) and (800, 225) becomes (800, 575).
    return {static_cast<int>(std::lround(x)), kH - static_cast<int>(std::lround(y))};
}

// Pixel distance from a recorded device point to an ideal device position given in doubles, so
// curve points can be checked to within a pixel without rounding the ideal one.
double DevDist(DevPoint a, double x, double y) {
    return std::hypot(a.x - x, a.y - y);
}

// Each test gets its own process state, an empty drawing and a fresh recording canvas; SetUp fixes
// the view and has the state use canvas_, which most tests draw on.
class Draw : public ::testing::Test {
  protected:
    void SetUp() override {
        state_.SetView(0, 0, 1, kW, kH);
        state_.Use(canvas_);
    }

    // Line type 1, layer group 0 and layer 0 are the defaults, so Attr(a, col) alone gives a plain
    // entity on the first layer.
    static void Attr(EntityAttributes& a, int col, int ltp = 1, int lgrp = 0, int lay = 0) {
        a.colour = col;
        a.lineType = ltp;
        a.layerGroup = lgrp;
        a.layer = lay;
    }
    // Appends a line record to jg_ and returns it, so a caller can change its attributes
    // afterwards, as the Visibility test does with its att.
    LineEntity& Line(double x1, double y1, double x2, double y2, int col = 1) {
        auto& e = jg_.AppendRecord<kKindLine>();
        Attr(e.att, col);
        e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2;
        return e;
    }

    ProcessStateScope state_;
    Drawing jg_;
    RecordingCanvas canvas_{kW, kH};
};

// ---- Order of kinds ----

TEST_F(Draw, EmptyDrawingDrawsNothing) {
    // An empty drawing must reach the canvas with no calls at all, not even pen or brush setup.
    DrawAll(jg_, canvas_);
    EXPECT_TRUE(canvas_.calls.empty());
}

// The pens table lists the kinds in the order they are expected on the canvas, and no two entries
// share a pen, so a recorded pen colour names exactly one kind.
TEST_F(Draw, KindsInTheirFixedOrder) {
    // One entity of each kind, added in reverse of the drawing order, each in its own pen
    // colour, so that the sequence of colours on the canvas shows the order of the kinds.
    struct Pen {
        const char* kind;
        int pen;
    };
    const Pen pens[] = {{"image", 1}, {"sld2", 3},  {"sld3", 4},   {"sld4", 5},   {"sldC", 6},
                        {"sldE", 7},  {"sldO", 8},  {"sldG", 102}, {"line", 103}, {"circ", 105},
                        {"arc", 106}, {"pnt", 107}, {"mark", 109}, {"text", 110}, {"dim", 111}};
    // Linear search by kind name; an unknown name gives pen 0, which no table entry uses.
    auto penOf = [&](const char* kind) {
        for (const Pen& p : pens)
            if (std::string(p.kind) == kind) return p.pen;
        return 0;
    };

    // The dimension is appended first although it is drawn last; both its own attributes and its
    // line's take the dim pen so every call it makes shows as one run.
    auto& dim = jg_.AppendRecord<kKindDim>();
    Attr(dim.att, penOf("dim"));
    Attr(dim.line.att, penOf("dim"));
    dim.line.x1 = 10, dim.line.y1 = 700, dim.line.x2 = 200, dim.line.y2 = 700;
    auto& mark = jg_.AppendRecord<kKindMark>();
    Attr(mark.att, penOf("mark"));
    mark.px = 300, mark.py = 300, mark.scale = 4, mark.code = 2;
    auto& pnt = jg_.AppendRecord<kKindPoint>();
    Attr(pnt.att, penOf("pnt"));
    pnt.px = 350, pnt.py = 300;
    auto& arc = jg_.AppendRecord<kKindArc>();
    Attr(arc.att, penOf("arc"));
    arc.cx = 500, arc.cy = 400, arc.cr = 50, arc.startAngle = 0, arc.endAngle = 90,
    arc.axisRatio = 1;
    auto& circ = jg_.AppendRecord<kKindCircle>();
    Attr(circ.att, penOf("circ"));
    circ.cx = 600, circ.cy = 400, circ.cr = 50;
    Line(10, 10, 500, 10, penOf("line"));
    // A half-turn ring with inner radius 20 inside the outer 40, the same shape for both
    // ring-solid kinds so only their pens differ.
    auto ring = [&](RingSolidEntity& s, const char* kind, double cx) {
        Attr(s.att, penOf(kind));
        s.cx = cx, s.cy = 500, s.cr = 40, s.axisRatio = 1, s.spanAngle = kPi, s.innerRadius = 20;
    };
    ring(jg_.AppendRecord<kKindSolidG>(), "sldG", 100);
    ring(jg_.AppendRecord<kKindSolidO>(), "sldO", 200);
    auto arcSolid = [&](ArcSolidEntity& s, const char* kind, double cx) {
        Attr(s.att, penOf(kind));
        s.cx = cx, s.cy = 500, s.cr = 40, s.axisRatio = 1, s.spanAngle = kPi / 2;
    };
    arcSolid(jg_.AppendRecord<kKindSolidE>(), "sldE", 300);
    arcSolid(jg_.AppendRecord<kKindSolidC>(), "sldC", 400);
    auto& s4 = jg_.AppendRecord<kKindSolid4>();
    Attr(s4.att, penOf("sld4"));
    s4.x1 = 700, s4.y1 = 100, s4.x2 = 800, s4.y2 = 100, s4.x3 = 800, s4.y3 = 200, s4.x4 = 700,
    s4.y4 = 200;
    auto& s3 = jg_.AppendRecord<kKindSolid3>();
    Attr(s3.att, penOf("sld3"));
    s3.x1 = 600, s3.y1 = 100, s3.x2 = 680, s3.y2 = 100, s3.x3 = 640, s3.y3 = 180;
    auto& s2 = jg_.AppendRecord<kKindSolid2>();
    Attr(s2.att, penOf("sld2"));
    s2.x1 = 500, s2.y1 = 100, s2.x2 = 580, s2.y2 = 180;
    // A text record holding an image reference; the table expects it in the first pass, ahead of
    // every solid, while the plain text in the same array is drawn in the text pass.
    auto& img = jg_.AppendRecord<kKindText>();
    Attr(img.att, penOf("image"));
    img.x1 = 100, img.y1 = 100, img.content = QStringLiteral("^@BMpic.bmp,50,40");
    // A plain text after the image reference in the same array: drawn in the text pass.
    auto& txt = jg_.AppendRecord<kKindText>();
    Attr(txt.att, penOf("text"));
    txt.x1 = 100, txt.y1 = 600, txt.x2 = 1, txt.width = txt.height = 20,
    txt.content = QStringLiteral("AB");

    DrawAll(jg_, canvas_);

    std::vector<std::string> seen;
    // Runs of calls by the same kind are collapsed, so a kind drawn in several calls counts once,
    // and a kind appearing twice in seen would mean the passes interleave.
    for (const auto& c : canvas_.calls) {
        std::string kind = "?";
        for (const Pen& p : pens)
            if (state_.Attr().PenColour(p.pen) == c.pen.color) kind = p.kind;
        // A TextOut counts as text whatever pen colour the canvas recorded for it.
        if (c.op == Op::TextOut) kind = "text";
        if (seen.empty() || seen.back() != kind) seen.push_back(kind);
    }
    std::vector<std::string> expected;
    for (const Pen& p : pens) expected.push_back(p.kind);
    EXPECT_EQ(seen, expected);
}

// The four arc-solid kinds are drawn in the order C, E, O, G, so the filled sector, the two bands
// and the single open arc fall into the polygon and polyline lists in that order.
TEST_F(Draw, SolidsAreDrawnWithTheirShapes) {
    // Each arc-solid kind goes to its own shape: "sc" a filled sector, "se" an open arc,
    // "so" and "sg" a filled band of outer and inner arc points.
    auto& c = jg_.AppendRecord<kKindSolidC>();
    Attr(c.att, 1);
    c.cx = 200, c.cy = 200, c.cr = 50, c.axisRatio = 1, c.spanAngle = kPi / 2, c.shape = 0;
    auto& e = jg_.AppendRecord<kKindSolidE>();
    Attr(e.att, 1);
    e.cx = 400, e.cy = 200, e.cr = 50, e.axisRatio = 1, e.spanAngle = kPi / 2;
    auto& o = jg_.AppendRecord<kKindSolidO>();
    Attr(o.att, 1);
    o.cx = 600, o.cy = 200, o.cr = 50, o.axisRatio = 1, o.spanAngle = kPi / 2, o.innerRadius = 25;
    auto& g = jg_.AppendRecord<kKindSolidG>();
    Attr(g.att, 1);
    g.cx = 800, g.cy = 200, g.cr = 50, g.axisRatio = 0.5, g.spanAngle = kPi / 2, g.innerRadius = 25;
    DrawAll(jg_, canvas_);

    // Three polygons (sc, so, sg in drawing order) and one polyline (se) are expected, with no
    // other shape calls for these kinds.
    const auto polys = canvas_.Of(Op::Polygon);
    const auto lines = canvas_.Of(Op::Polyline);
    ASSERT_EQ(polys.size(), 3u);
    ASSERT_EQ(lines.size(), 1u);
    // A quarter span is drawn with 73 points, 1.25 degrees apart, and the sector closes at the
    // centre, its last point.
    EXPECT_EQ(polys[0].pts.size(), 74u);  // 73 arc points and the centre
    EXPECT_EQ(polys[0].pts.back(), Dev(200, 200));
    EXPECT_EQ(lines[0].pts.size(), 73u);
    // A band is 73 outer points followed by 73 inner ones, so index 72 is the outer arc's end and
    // index 73 the inner arc's start.
    EXPECT_EQ(polys[1].pts.size(), 146u);
    EXPECT_EQ(polys[2].pts.size(), 146u);
    // "sg": the inner arc keeps the band as wide on the minor axis as on the major one:
    // at 90 degrees the outer point is 25 above the centre and the inner one at 0.
    EXPECT_EQ(polys[2].pts[72], Dev(800, 225));
    EXPECT_EQ(polys[2].pts[73], Dev(800, 200));
}

// ---- Visibility ----

enum class Kind { Line, Circle, Arc, Point, Mark, Solid, Image, Dim };

// One row of the visibility table: layerState is applied to layer group 1, layer 2, where every
// entity below is placed; hojo, hatch and hasen are the three display switches; col, ltp and attr
// become colour, line type and attribute bits.
struct VisRow {
    const char* name;
    Kind kind;
    int layerState;  // of layer group 1, layer 2
    bool hojo, hatch, hasen;
    int col, ltp, attr;
    bool drawn;
};

class Visibility : public Draw, public ::testing::WithParamInterface<VisRow> {};

// A row sets its layer state and switches, adds exactly one entity of its kind, and checks only
// whether the canvas saw any call.
TEST_P(Visibility, DrawnOrNot) {
    const VisRow& r = GetParam();
    // Index 1 * 16 + 2 = 18 is layer 2 of group 1, the layer set() below puts each entity on.
    state_.Attr().SetLayer(1 * 16 + 2, r.layerState, 1.0, QString(), QString());
    // SetAuxiliaryShown takes an int, so the row's bool is turned into 1 or 0.
    state_.Attr().SetAuxiliaryShown(r.hojo ? 1 : 0);
    state_.Attr().SetHatchShown(r.hatch);
    state_.Attr().SetDashedShown(r.hasen);
    auto set = [&](EntityAttributes& a) {
        Attr(a, r.col, r.ltp, 1, 2);
        a.bits = r.attr;
    };
    switch (r.kind) {
        case Kind::Line:
            set(Line(100, 100, 300, 200).att);
            break;
        case Kind::Circle: {
            auto& e = jg_.AppendRecord<kKindCircle>();
            set(e.att);
            e.cx = 300, e.cy = 300, e.cr = 50;
            break;
        }
        case Kind::Arc: {
            auto& e = jg_.AppendRecord<kKindArc>();
            set(e.att);
            e.cx = 300, e.cy = 300, e.cr = 50, e.startAngle = 0, e.endAngle = 90, e.axisRatio = 1;
            break;
        }
        case Kind::Point: {
            auto& e = jg_.AppendRecord<kKindPoint>();
            set(e.att);
            e.px = 300, e.py = 300;
            break;
        }
        case Kind::Mark: {
            auto& e = jg_.AppendRecord<kKindMark>();
            set(e.att);
            e.px = 300, e.py = 300, e.scale = 4, e.code = 4;
            break;
        }
        case Kind::Solid: {
            auto& e = jg_.AppendRecord<kKindSolid3>();
            set(e.att);
            e.x1 = 100, e.y1 = 100, e.x2 = 200, e.y2 = 100, e.x3 = 150, e.y3 = 200;
            break;
        }
        case Kind::Image: {
            auto& e = jg_.AppendRecord<kKindText>();
            set(e.att);
            e.x1 = 100, e.y1 = 100, e.content = QStringLiteral("^@BMa.bmp,50,50");
            break;
        }
        case Kind::Dim: {
            // The dimension's own attributes decide; its line is plain on layer 0.
            auto& e = jg_.AppendRecord<kKindDim>();
            set(e.att);
            // The dimension line keeps colour 1 on layer 0, so only the dimension's own attributes
            // vary across the rows.
            Attr(e.line.att, 1);
            e.line.x1 = 100, e.line.y1 = 100, e.line.x2 = 400, e.line.y2 = 100;
            break;
        }
    }
    DrawAll(jg_, canvas_);
    // Any recorded call counts as drawn; hidden entities must leave the canvas untouched.
    EXPECT_EQ(!canvas_.calls.empty(), r.drawn);
}

// Defaults: layer state 1, auxiliary shown, hatch and line-type filters off (all shown).
const VisRow kVisRows[] = {
    {"LinePlain", Kind::Line, 1, true, true, true, 1, 1, 0, true},
    {"LineHiddenLayer", Kind::Line, 3, true, true, true, 1, 1, 0, false},
    {"LineGreyedLayer", Kind::Line, 2, true, true, true, 1, 1, 0, true},
    {"LineCol9HojoOff", Kind::Line, 1, false, true, true, 9, 1, 0, false},
    {"LineLtp9HojoOff", Kind::Line, 1, false, true, true, 1, 9, 0, false},
    {"LineCol9Ltp9HojoOn", Kind::Line, 1, true, true, true, 9, 9, 0, true},
    {"LineZ1HatchOff", Kind::Line, 1, true, false, true, 1, 1, 1, false},
    {"LineZ2HatchOff", Kind::Line, 1, true, false, true, 1, 1, 2, true},
    {"LineZ1HatchOn", Kind::Line, 1, true, true, true, 1, 1, 1, true},
    {"LineDottedHasenOff", Kind::Line, 1, true, true, false, 1, 2, 0, false},
    {"LineSolidHasenOff", Kind::Line, 1, true, true, false, 1, 1, 0, true},
    {"LineDottedHasenOn", Kind::Line, 1, true, true, true, 1, 2, 0, true},
    {"CircleLtp9HojoOff", Kind::Circle, 1, false, true, true, 1, 9, 0, false},
    {"CircleZ1HatchOff", Kind::Circle, 1, true, false, true, 1, 1, 1, false},
    {"CircleDottedHasenOff", Kind::Circle, 1, true, true, false, 1, 2, 0, false},
    {"CirclePlain", Kind::Circle, 1, false, false, false, 1, 1, 0, true},
    {"ArcCol9HojoOff", Kind::Arc, 1, false, true, true, 9, 1, 0, false},
    {"ArcZ1HatchOff", Kind::Arc, 1, true, false, true, 1, 1, 1, false},
    {"ArcDottedHasenOff", Kind::Arc, 1, true, true, false, 1, 2, 0, false},
    {"ArcPlain", Kind::Arc, 1, false, false, false, 1, 1, 0, true},
    // Line type and the hatch attribute filter only lines, circles and arcs.
    {"PointLtp9HojoOff", Kind::Point, 1, false, false, false, 1, 9, 1, true},
    {"PointCol9HojoOff", Kind::Point, 1, false, true, true, 9, 1, 0, false},
    {"PointHiddenLayer", Kind::Point, 3, true, true, true, 1, 1, 0, false},
    {"MarkCol9HojoOff", Kind::Mark, 1, false, true, true, 9, 1, 0, false},
    {"MarkLtp2HasenOff", Kind::Mark, 1, true, true, false, 1, 2, 0, true},
    {"SolidLtp9Z1AllOff", Kind::Solid, 1, false, false, false, 1, 9, 1, true},
    {"SolidCol9HojoOff", Kind::Solid, 1, false, true, true, 9, 1, 0, false},
    {"SolidHiddenLayer", Kind::Solid, 3, true, true, true, 1, 1, 0, false},
    {"ImageCol9HojoOff", Kind::Image, 1, false, true, true, 9, 1, 0, false},
    {"ImageHiddenLayer", Kind::Image, 3, true, true, true, 1, 1, 0, false},
    {"ImagePlain", Kind::Image, 1, false, false, false, 1, 2, 1, true},
    // Dimensions: only the layer state of the dimension itself hides them.
    {"DimCol9HojoOff", Kind::Dim, 1, false, false, false, 9, 9, 1, true},
    {"DimHiddenLayer", Kind::Dim, 3, true, true, true, 1, 1, 0, false},
};

// Test names come from the rows' names, so each row's name must be unique and usable as a test
// name.
INSTANTIATE_TEST_SUITE_P(Table, Visibility, ::testing::ValuesIn(kVisRows),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- Cancellation ----

// A recording canvas that sets the stop flag from its n-th LineTo on.
class StopAfterCanvas : public RecordingCanvas {
  public:
    // left_ counts LineTo calls down; the n-th call sets the shared stop flag, which then stays
    // set. A count of 0 or less never reaches zero and never sets it.
    StopAfterCanvas(int n, std::atomic<bool>& stop)
        : RecordingCanvas(kW, kH), left_(n), stop_(stop) {}
    void LineTo(int x, int y) override {
        RecordingCanvas::LineTo(x, y);
        if (--left_ == 0) stop_ = true;
    }

  private:
    int left_;
    std::atomic<bool>& stop_;
};

// Each line entity here draws with a single LineTo, so this count is the number of lines drawn.
int LinesDrawn(const RecordingCanvas& c) {
    return static_cast<int>(c.Of(Op::LineTo).size());
}

// With the flag already set the first line is still drawn before the stop is seen, and neither the
// other 24 lines nor the circle are.
TEST_F(Draw, StoppedFromTheStartDrawsOnlyTheFirstEntity) {
    for (int i = 0; i < 25; ++i) Line(10, 10 + i * 10, 500, 10 + i * 10);
    auto& c = jg_.AppendRecord<kKindCircle>();
    Attr(c.att, 1);
    c.cx = c.cy = 300, c.cr = 10;
    std::atomic<bool> stop{true};
    state_.Context().stop = &stop;
    DrawAll(jg_, canvas_);
    ASSERT_EQ(LinesDrawn(canvas_), 1);
    // The one segment drawn is the first line's, starting at (10, 10).
    EXPECT_EQ(canvas_.Segments()[0].first, Dev(10, 10));
}

// Even when the first entity is hidden and draws nothing, the stop is seen at it, so the visible
// second line is never drawn.
TEST_F(Draw, StoppedFromTheStartStopsEvenWhenTheFirstEntityIsHidden) {
    Line(10, 10, 500, 10, 9);  // auxiliary, hidden below
    Line(10, 20, 500, 20);
    state_.Attr().SetAuxiliaryShown(0);
    std::atomic<bool> stop{true};
    state_.Context().stop = &stop;
    DrawAll(jg_, canvas_);
    EXPECT_TRUE(canvas_.calls.empty());
}

TEST_F(Draw, StopIsAskedAtEveryTenthPositionAndAfterEachKind) {
    struct Row {
        int lines;       // lines in the drawing, followed by one circle
        int escAt;       // the stop flag is set during this line (1-based)
        int linesDrawn;  // lines on the canvas when the redraw stops
    };
    // Set during line 2: lines up to position 10 are drawn, the test there stops it.
    // With only 5 lines the test after the kind stops it before the circle.
    const Row rows[] = {{15, 2, 11}, {5, 2, 5}, {25, 12, 21}, {25, 11, 11}};
    for (const Row& r : rows) {
        // Each row builds its own drawing and canvas, and state_.Use points the state at that
        // canvas so jg_ and canvas_ stay untouched.
        Drawing jg;
        for (int i = 0; i < r.lines; ++i) {
            auto& e = jg.AppendRecord<kKindLine>();
            Attr(e.att, 1);
            e.x1 = 10, e.y1 = e.y2 = 10 + i * 10, e.x2 = 500;
        }
        auto& c = jg.AppendRecord<kKindCircle>();
        Attr(c.att, 1);
        c.cx = c.cy = 300, c.cr = 10;
        std::atomic<bool> stop{false};
        state_.Context().stop = &stop;
        StopAfterCanvas canvas(r.escAt, stop);
        state_.Use(canvas);
        DrawAll(jg, canvas);
        EXPECT_EQ(LinesDrawn(canvas), r.linesDrawn) << r.lines << " lines, Esc at " << r.escAt;
    }
}

// With no stop flag given, all 25 lines are drawn.
TEST_F(Draw, WithoutStopEverythingIsDrawn) {
    for (int i = 0; i < 25; ++i) Line(10, 10 + i * 10, 500, 10 + i * 10);
    DrawAll(jg_, canvas_);
    EXPECT_EQ(LinesDrawn(canvas_), 25);
}

// ---- Layer-group scale ----

TEST_F(Draw, CoordinatesAndLengthsAreDividedByTheLayerGroupScale) {
    // Only group 2 gets the scale 100, and the line below is put on group 2, so its world (1000,
    // 500) is drawn at (10, 5) and (30000, 15000) at (300, 150).
    jg_.EditHeader([&](DrawingHeader& header) { header.layerGroupScale[2] = 100.0; });
    LineEntity line;
    Attr(line.att, 1, 1, 2);
    line.x1 = 1000, line.y1 = 500, line.x2 = 30000, line.y2 = 15000;
    DrawLine(jg_, canvas_, false, -1, line);
    ASSERT_EQ(canvas_.Segments().size(), 1u);
    EXPECT_EQ(canvas_.Segments()[0].first, Dev(10, 5));
    EXPECT_EQ(canvas_.Segments()[0].second, Dev(300, 150));

    canvas_.Clear();
    CircleEntity circ;
    Attr(circ.att, 1, 1, 2);
    circ.cx = 50000, circ.cy = 40000, circ.cr = 10000;  // (500, 400) radius 100
    DrawCircle(jg_, canvas_, false, -1, circ);
    // A whole circle is drawn as 72 chords; each chord's start must lie within a pixel of radius
    // 100 about the divided centre.
    ASSERT_EQ(canvas_.Segments().size(), 72u);
    for (const auto& seg : canvas_.Segments())
        EXPECT_NEAR(DevDist(seg.first, 500, kH - 400), 100, 1.0);

    canvas_.Clear();
    RingSolidEntity ring;
    Attr(ring.att, 1, 1, 2);
    ring.cx = 50000, ring.cy = 40000, ring.cr = 10000, ring.innerRadius = 5000, ring.axisRatio = 1;
    ring.spanAngle = kPi;
    DrawSolidO(jg_, canvas_, false, -1, ring);
    const auto polys = canvas_.Of(Op::Polygon);
    ASSERT_EQ(polys.size(), 1u);
    // With a half-turn span the band again has 73 outer then 73 inner points; index 36 is the
    // outer arc's middle and index 73 + 36 = 109 the inner's, at 10000 / 100 and 5000 / 100.
    ASSERT_EQ(polys[0].pts.size(), 146u);
    EXPECT_NEAR(DevDist(polys[0].pts[36], 500, kH - 400), 100, 1.0);  // outer
    EXPECT_NEAR(DevDist(polys[0].pts[109], 500, kH - 400), 50, 1.0);  // inner

    canvas_.Clear();
    PointEntity pnt;
    Attr(pnt.att, 1, 1, 2);
    // The point at world (20000, 30000) lands at (200, 300); the test only checks that the mark's
    // segment starts average to that centre within a pixel.
    pnt.px = 20000, pnt.py = 30000;
    DrawPoint(jg_, canvas_, false, -1, pnt);
    ASSERT_FALSE(canvas_.Segments().empty());
    double sx = 0, sy = 0;
    for (const auto& seg : canvas_.Segments()) sx += seg.first.x, sy += seg.first.y;
    const double n = static_cast<double>(canvas_.Segments().size());
    EXPECT_NEAR(sx / n, 200, 1.0);
    EXPECT_NEAR(sy / n, kH - 300, 1.0);
}

// With paper coordinates the group scale is ignored: the same line values as in the earlier test
// are drawn as given, ending at (300, 150).
TEST_F(Draw, PaperCoordinatesAreNotDivided) {
    jg_.EditHeader([&](DrawingHeader& header) { header.layerGroupScale[2] = 100.0; });
    jg_.EditHeader([&](DrawingHeader& header) { header.paperCoordinates = true; });
    LineEntity line;
    Attr(line.att, 1, 1, 2);
    line.x1 = 10, line.y1 = 5, line.x2 = 300, line.y2 = 150;
    DrawLine(jg_, canvas_, false, -1, line);
    ASSERT_EQ(canvas_.Segments().size(), 1u);
    EXPECT_EQ(canvas_.Segments()[0].second, Dev(300, 150));
}

// ---- Arc angles ----

struct ArcRow {
    // sa and ea are the entity's start and end angles in degrees; start and sweep are the expected
    // drawing after normalising.
    double sa, ea;
    double start, sweep;  // degrees as drawn; a whole ellipse starts at 0 over 360
};

class ArcAngles : public Draw, public ::testing::WithParamInterface<ArcRow> {};

// A radius-300 arc gives 72 chords; its start, its middle at chord 36, and its end must each lie
// within a pixel of the expected angles.
TEST_P(ArcAngles, StartAndSweep) {
    const ArcRow& r = GetParam();
    ArcEntity arc;
    Attr(arc.att, 1);
    arc.cx = 500, arc.cy = 400, arc.cr = 300, arc.axisRatio = 1, arc.startAngle = r.sa,
    arc.endAngle = r.ea;
    DrawArc(jg_, canvas_, false, -1, arc);
    const auto segs = canvas_.Segments();
    ASSERT_EQ(segs.size(), 72u);
    // Ideal device position at an angle on the arc, with y flipped about kH as Dev does.
    auto at = [&](double deg) {
        return std::pair(500 + 300 * std::cos(deg * kPi / 180),
                         kH - 400 - 300 * std::sin(deg * kPi / 180));
    };
    const auto [x0, y0] = at(r.start);
    const auto [xm, ym] = at(r.start + r.sweep / 2);
    const auto [x1, y1] = at(r.start + r.sweep);
    EXPECT_LE(DevDist(segs.front().first, x0, y0), 1.0);
    EXPECT_LE(DevDist(segs[36].first, xm, ym), 1.0);
    EXPECT_LE(DevDist(segs.back().second, x1, y1), 1.0);
}

// Traced rows: 750 to 60 starts at 750 - 720 = 30 and sweeps 30; -400 to -300 starts at -400 + 720
// = 320 and sweeps 100; equal angles (45, 45) or a sweep of exactly 360 (30 to 390) give a whole
// ellipse from 0; 1e7 keeps its 90-degree sweep from fmod(1e7, 360).
const ArcRow kArcRows[] = {
    {350, 10, 350, 20}, {-90, 0, 270, 90},      {10, 350, 10, 340},
    {750, 60, 30, 30},  {0, 360, 0, 360},       {30, 390, 0, 360},
    {45, 45, 0, 360},   {-400, -300, 320, 100}, {1e7, 1e7 + 90, std::fmod(1e7, 360), 90},
};

// No name generator here, so the rows are named by their index.
INSTANTIATE_TEST_SUITE_P(Table, ArcAngles, ::testing::ValuesIn(kArcRows));

TEST_F(Draw, TiltedFlatEllipse) {
    // A whole ellipse with the major axis turned to 90 degrees: its first point is on top.
    ArcEntity arc;
    Attr(arc.att, 1);
    // A whole ellipse (equal start and end angles) of radius 300 and ratio 0.5, tilted 90: the
    // major axis runs vertically and the minor half-axis is 150.
    arc.cx = 500, arc.cy = 400, arc.cr = 300, arc.axisRatio = 0.5, arc.tilt = 90,
    arc.startAngle = arc.endAngle = 0;
    DrawArc(jg_, canvas_, false, -1, arc);
    const auto segs = canvas_.Segments();
    ASSERT_EQ(segs.size(), 72u);
    // The first point is the major axis end, 300 above the centre: (500, 700).
    EXPECT_EQ(segs.front().first, Dev(500, 700));
    EXPECT_EQ(segs[18].first, Dev(350, 400));  // 90 degrees on: the minor axis, turned left
}

// ---- Dimensions ----

TEST_F(Draw, DimensionLineHiddenOnlyWhenAuxiliaryAndHojof) {
    struct Row {
        bool hojof;
        int col, ltp;
        bool drawn;
    };
    const Row rows[] = {{false, 9, 1, true},
                        {false, 1, 9, true},
                        {true, 9, 1, false},
                        {true, 1, 9, false},
                        {true, 1, 1, true}};
    for (const Row& r : rows) {
        canvas_.Clear();
        DimensionEntity dim;
        Attr(dim.line.att, r.col, r.ltp);
        dim.line.x1 = 100, dim.line.y1 = 100, dim.line.x2 = 400, dim.line.y2 = 100;
        // An override colour of -1 means none, as in the other direct calls.
        DrawDimension(jg_, canvas_, false, r.hojof, -1, dim);
        EXPECT_EQ(canvas_.Segments().size(), r.drawn ? 1u : 0u)
            << "hojof " << r.hojof << " col " << r.col << " ltp " << r.ltp;
    }
}

// Through DrawAll the same colour-9 dimension line follows the auxiliary display switch: shown by
// default, gone once it is set to 0.
TEST_F(Draw, DimensionLineWithCol9ShownWhenAuxiliaryDisplayIsOn) {
    auto& dim = jg_.AppendRecord<kKindDim>();
    Attr(dim.att, 1);
    Attr(dim.line.att, 9);
    dim.line.x1 = 100, dim.line.y1 = 100, dim.line.x2 = 400, dim.line.y2 = 100;
    DrawAll(jg_, canvas_);
    EXPECT_EQ(canvas_.Segments().size(), 1u);
    state_.Attr().SetAuxiliaryShown(0);
    canvas_.Clear();
    DrawAll(jg_, canvas_);
    EXPECT_TRUE(canvas_.Segments().empty());
}

// ---- Colours ----

TEST_F(Draw, SolidColours) {
    // Index 2 is layer 2 of group 0, set to state 2, greyed, so the rows on layer 2 show the grey
    // rule.
    state_.Attr().SetLayer(2, 2, 1.0, QString(), QString());  // greyed layer 0-2
    struct Row {
        int col, color, layer, dcol;
        int pen, brush;
    };
    const int red = Rgb(255, 0, 0);
    // The grey used for greyed layers, read from the same attributes the renderer uses.
    const int grey = state_.Attr().GreyColour();
    const Row rows[] = {
        // Pen 10 is the solid's own RGB colour, whatever the tables and layer say.
        {10, red, 0, -1, red, red},
        {10, red, 2, -1, red, red},
        // Other pens follow the tables and the layer state.
        {3, red, 0, -1, Rgb(0, 192, 0), Rgb(0, 192, 0)},
        {3, red, 2, -1, grey, grey},
        // An override colour replaces both.
        {10, red, 0, 0x123456, 0x123456, 0x123456},
        {3, red, 0, 0x123456, 0x123456, 0x123456},
    };
    for (const Row& r : rows) {
        canvas_.Clear();
        TriangleSolidEntity s;
        Attr(s.att, r.col, 1, 0, r.layer);
        s.rgb = r.color;
        s.x1 = 100, s.y1 = 100, s.x2 = 300, s.y2 = 100, s.x3 = 200, s.y3 = 300;
        // A dcol of -1 leaves the colour to the pen, the rgb field and the layer; any other value
        // replaces both pen and brush.
        DrawSolid3(jg_, canvas_, false, r.dcol, s);
        const auto polys = canvas_.Of(Op::Polygon);
        ASSERT_EQ(polys.size(), 1u);
        EXPECT_EQ(polys[0].pen.color, r.pen) << "col " << r.col << " layer " << r.layer;
        EXPECT_EQ(polys[0].brush.color, r.brush) << "col " << r.col << " layer " << r.layer;
        EXPECT_EQ(polys[0].brush.style, BrushStyle::Solid);
        EXPECT_EQ(polys[0].pen.style, PenStyle::Solid);
    }
}

// Colour 2 with line type 2: the override 0x00AA00 replaces only the colour, while the pen style
// still comes from the line type, dotted.
TEST_F(Draw, LineOverrideColourAndLineType) {
    LineEntity line;
    Attr(line.att, 2, 2);
    line.x1 = 100, line.y1 = 100, line.x2 = 400, line.y2 = 100;
    DrawLine(jg_, canvas_, false, 0x00AA00, line);
    const auto lt = canvas_.Of(Op::LineTo);
    ASSERT_EQ(lt.size(), 1u);
    EXPECT_EQ(lt[0].pen.color, 0x00AA00);
    EXPECT_EQ(lt[0].pen.style, PenStyle::Dot);
}

}  // namespace
