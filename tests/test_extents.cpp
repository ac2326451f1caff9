// Drawing extents: the start point, the margins for tiny drawings, the quadrant points of
// arcs, image texts, layer-group scales and the +-1e8 limits; each drawing keeps its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "model/Drawing.h"
#include "render/ScratchPoints.h"
#include "render/ViewFit.h"
#include "tests/StateScope.h"
#include "util/Geometry.h"

namespace {

// CosD and SinD take degrees, like the arc angles AddArc stores, so the expected boxes of the arc
// rows can be written in the same unit.
double CosD(double deg) {
    return std::cos(deg * kDegToRad);
}
double SinD(double deg) {
    return std::sin(deg * kDegToRad);
}

// The layer group defaults to 0; the scale rows pass other groups to see header.layerGroupScale
// applied per group.
void AddPoint(Drawing& jg, double x, double y, int lgrp = 0) {
    auto& e = jg.AppendRecord<kKindPoint>();
    e.att.layerGroup = lgrp;
    e.px = x;
    e.py = y;
}

void AddLine(Drawing& jg, double x1, double y1, double x2, double y2, int lgrp = 0) {
    auto& e = jg.AppendRecord<kKindLine>();
    e.att.layerGroup = lgrp;
    e.x1 = x1;
    e.y1 = y1;
    e.x2 = x2;
    e.y2 = y2;
}

void AddCircle(Drawing& jg, double cx, double cy, double r) {
    auto& e = jg.AppendRecord<kKindCircle>();
    e.cx = cx;
    e.cy = cy;
    e.cr = r;
}

// No centre is set, so the arc keeps the centre AppendRecord gives it; the arc rows add a point at
// the origin and expect boxes around (0, 0). he is the axis ratio and ka the tilt in degrees.
void AddArc(Drawing& jg, double r, double sa, double ea, double he = 1.0, double ka = 0.0) {
    auto& e = jg.AppendRecord<kKindArc>();
    e.cr = r;
    e.startAngle = sa;
    e.endAngle = ea;
    e.axisRatio = he;
    e.tilt = ka;
}

void AddText(Drawing& jg, double x, double y, const QString& st, int lgrp = 0) {
    auto& e = jg.AppendRecord<kKindText>();
    e.att.layerGroup = lgrp;
    e.x1 = x;
    e.y1 = y;
    e.content = st;
}

using Box = ExtentsBox;

// Each of the four bounds is compared to within 1e-9 absolute, which is enough because every
// expected box here stays below 1e8.
void ExpectBox(const ExtentsBox& got, const Box& want) {
    EXPECT_NEAR(got.minX, want.minX, 1e-9);
    EXPECT_NEAR(got.minY, want.minY, 1e-9);
    EXPECT_NEAR(got.maxX, want.maxX, 1e-9);
    EXPECT_NEAR(got.maxY, want.maxY, 1e-9);
}

struct ExtRow {
    const char* name;
    std::function<void(Drawing&)> build;
    Box expected;
};

class Extents : public ::testing::TestWithParam<ExtRow> {};

// Each row builds a fresh drawing, so no box of an earlier row can leak into the next.
TEST_P(Extents, Box) {
    const ExtRow& row = GetParam();
    Drawing jg;
    row.build(jg);
    jg.ComputeExtents();
    ExpectBox(jg.Extents(), row.expected);
}

// The rows expect a ±100 margin only when the drawing holds a single record; two records, even on
// one spot, give the bare box.
const ExtRow kRows[] = {
    {"EmptyDrawing", [](Drawing&) {}, {-100, -100, 100, 100}},
    {"OneLineMarginAroundStartOnly",
     [](Drawing& jg) {
         // With the scale applied, the line's end would give 1000 / 50 = 20 instead of 1000. The
         // margin widens only around the start point (0, 0), so the far end stays at 1000.
         jg.EditHeader([&](DrawingHeader& header) { header.paperCoordinates = true; });
         jg.EditHeader([&](DrawingHeader& header) {
             header.layerGroupScale[0] = 50.0;
         });  // ignored in paper coordinates
         AddLine(jg, 0, 0, 1000, 0);
     },
     {-100, -100, 1000, 100}},
    {"TwoPointsNoMargin",
     [](Drawing& jg) {
         AddPoint(jg, 0, 0);
         AddPoint(jg, 10, 10);
     },
     {0, 0, 10, 10}},
    {"TwoPointsOnOneSpot",
     [](Drawing& jg) {
         // Two coincident points give a box of zero size, and no margin is added for it.
         AddPoint(jg, 5, 5);
         AddPoint(jg, 5, 5);
     },
     {5, 5, 5, 5}},
    {"SingleBlockOfANewDrawingMarginAroundZero",
     [](Drawing& jg) {
         // The block's own position (500, 500) is not counted: a new drawing gets the margin
         // around zero.
         auto& b = jg.AppendRecord<kKindBlock>();
         b.px = 500;
         b.py = 500;
     },
     {-100, -100, 100, 100}},
    {"SingleBlockKeepsOldBoxPlusMargin",
     [](Drawing& jg) {
         // The box of an earlier computation, then its points taken back as Esc does.
         for (const double x : {1.0, 3.0}) {
             AddPoint(jg, x, x + 1);
             jg.MarkAddedSince(jg.Entities().order.Count() - 1);
         }
         jg.ComputeExtents();
         while (jg.TakeBackAddition()) {
         }
         auto& b = jg.AppendRecord<kKindBlock>();
         b.px = 500;
         b.py = 500;
     },
     {1 - 100, 2 - 100, 3 + 100, 4 + 100}},
    {"ArcOverAngleZero",
     [](Drawing& jg) {
         // From 350 over 0 to 10 degrees, the quadrant point at 0 gives x = 10, and the ends give
         // y = ±10·sin 10° ≈ ±1.736.
         AddArc(jg, 10, 350, 10);  // start point: the centre
         AddPoint(jg, 0, 0);
     },
     {0, -10 * SinD(10), 10, 10 * SinD(10)}},
    {"ArcTheLongWayRound",
     [](Drawing& jg) {
         // From 10 to 350 the arc passes 90, 180 and 270 but not 0, so max x is the end point
         // 10·cos 10° ≈ 9.848.
         AddArc(jg, 10, 10, 350);
         AddPoint(jg, 0, 0);
     },
     {-10, -10, 10 * CosD(10), 10}},
    {"NegativeStartAngle",
     [](Drawing& jg) {
         // -90 is taken as 270, so no quadrant point lies between the ends (0, -10) and (10, 0).
         AddArc(jg, 10, -90, 0);  // 270 over 90: the lower right quarter
         AddPoint(jg, 0, 0);
     },
     {0, -10, 10, 0}},
    {"TiltedFlatEllipse",
     [](Drawing& jg) {
         // Axis ratio 0.5 gives a minor radius of 5, and the 90-degree tilt swaps the axes, giving
         // x ±5 and y ±10.
         AddArc(jg, 10, 0, 360, 0.5, 90);  // major axis upright
         AddPoint(jg, 0, 0);
     },
     {-5, -10, 5, 10}},
    {"OneSmallCircleInsideMargin",
     [](Drawing& jg) { AddCircle(jg, 0, 0, 5); },
     {-100, -100, 100, 100}},
    {"TwoCircles",
     [](Drawing& jg) {
         AddCircle(jg, 0, 0, 5);
         AddCircle(jg, 20, 0, 5);
     },
     {-5, -5, 25, 5}},
    {"ImageTextAddsFarCorner",
     [](Drawing& jg) {
         // The size after the commas is added to the insertion point: (3 + 20, 4 + 10).
         AddText(jg, 3, 4, QStringLiteral("^@BMpic.bmp,20,10"));
         AddPoint(jg, 3, 4);
     },
     {3, 4, 23, 14}},
    {"ImagePrefixWithoutCommaIsPlainText",
     [](Drawing& jg) {
         // Without the commas only the insertion point counts.
         AddText(jg, 3, 4, QStringLiteral("^@BMpic.bmp 20 10"));
         AddPoint(jg, 3, 4);
     },
     {3, 4, 3, 4}},
    {"ImageSizeIsSheetMillimetres",
     [](Drawing& jg) {
         // The frame is drawn from (10, 5) over 40 x 30 sheet millimetres.
         jg.EditHeader([&](DrawingHeader& header) { header.layerGroupScale[0] = 100.0; });
         // The insertion point is divided by the group scale, (1000, 500) / 100 = (10, 5), but the
         // 40 x 30 image size is added unscaled.
         AddText(jg, 1000, 500, QStringLiteral("^@BMpic.bmp,40,30"));
         AddPoint(jg, 1000, 500);
     },
     {10, 5, 50, 35}},
    {"LayerGroupScale",
     [](Drawing& jg) {
         // Group 3 divides its coordinates by 100, so (1000, 500) becomes (10, 5).
         jg.EditHeader([&](DrawingHeader& header) { header.layerGroupScale[3] = 100.0; });
         AddLine(jg, 0, 0, 1000, 500, 3);
         AddPoint(jg, 0, 0, 3);
     },
     {0, 0, 10, 5}},
    {"ZeroScaleCountsAsOne",
     [](Drawing& jg) {
         // A zero scale is taken as 1 rather than dividing by it.
         jg.EditHeader([&](DrawingHeader& header) { header.layerGroupScale[1] = 0.0; });
         AddPoint(jg, 10, 10, 1);
         AddPoint(jg, 20, 20, 1);
     },
     {10, 10, 20, 20}},
    {"LayerGroupOutsideTheTableCountsAsScaleOne",
     [](Drawing& jg) {
         // Neither 16 nor -1 is used as an index into the scale table.
         AddPoint(jg, 10, 10, 16);
         AddPoint(jg, 20, 20, -1);
     },
     {10, 10, 20, 20}},
    {"LimitsOfOneHundredMillion",
     [](Drawing& jg) {
         // Coordinates beyond ±1e8 are clamped to it.
         AddPoint(jg, -5e9, 0);
         AddPoint(jg, 5e9, 0);
     },
     {-1e8, 0, 1e8, 0}},
    {"DimensionLineAndText",
     [](Drawing& jg) {
         AddPoint(jg, 0, 0);
         // The unset line start stays at the origin; the box takes the line end x = 30 and the
         // text position (15, 7).
         auto& d = jg.AppendRecord<kKindDim>();
         d.line.x2 = 30;
         d.text.x1 = 15;
         d.text.y1 = 7;
     },
     {0, 0, 30, 7}},
    {"DimensionAloneStartsAtItsLine",
     [](Drawing& jg) {
         // With one record the margin surrounds the line's start (40, 60), not its end or the
         // text.
         auto& d = jg.AppendRecord<kKindDim>();
         d.line.x1 = 40;
         d.line.y1 = 60;
         d.line.x2 = 41;
         d.line.y2 = 60;
         d.text.x1 = 40;
         d.text.y1 = 60;
     },
     {40 - 100, 60 - 100, 40 + 100, 60 + 100}},
    {"QuadrilateralSolid",
     [](Drawing& jg) {
         auto& s = jg.AppendRecord<kKindSolid4>();
         // The box is the min and max over the four corners: x from -2 to 12, y from -3 to 8.
         s.x1 = 1, s.y1 = 1, s.x2 = 9, s.y2 = -3, s.x3 = 12, s.y3 = 6, s.x4 = -2, s.y4 = 8;
         AddPoint(jg, 1, 1);
     },
     {-2, -3, 12, 8}},
    {"ArcSolidWithNegativeSpan",
     [](Drawing& jg) {
         // From 90 degrees clockwise to 0: the upper right quarter.
         auto& s = jg.AppendRecord<kKindSolidC>();
         // These solids take radians, unlike AddArc. A negative span runs clockwise from π/2 to 0.
         s.cr = 10, s.axisRatio = 1, s.startAngle = kPi / 2, s.spanAngle = -kPi / 2;
         AddPoint(jg, 0, 0);
     },
     {0, 0, 10, 10}},
    {"RingSolidIgnoresInnerRadius",
     [](Drawing& jg) {
         // An inner radius of 50, beyond the outer radius of 10, does not change the box; only the
         // outer radius around (100, 0) counts.
         auto& s = jg.AppendRecord<kKindSolidO>();
         s.cx = 100, s.cr = 10, s.axisRatio = 1, s.startAngle = 0, s.spanAngle = 2 * kPi,
         s.innerRadius = 50;
         AddPoint(jg, 100, 0);
     },
     {90, -10, 110, 10}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Extents, ::testing::ValuesIn(kRows),
                         [](const auto& row) { return std::string(row.param.name); });

// Two drawings side by side: computing the box of one leaves the other's alone, and a view
// fitted to either shows that drawing.
TEST(Extents, EachDrawingKeepsItsOwnBox) {
    Drawing a, b;
    AddPoint(a, 0, 0);
    AddPoint(a, 10, 20);
    AddPoint(b, 500, 500);
    AddPoint(b, 600, 700);
    a.ComputeExtents();
    b.ComputeExtents();
    ExpectBox(a.Extents(), {0, 0, 10, 20});
    ExpectBox(b.Extents(), {500, 500, 600, 700});
    ProcessStateScope state;
    ASSERT_TRUE(FitViewToExtents(state.View(), a.Extents(), 100, 100));
    EXPECT_NEAR((state.View().ViewMinX + state.View().ViewMaxX) / 2, 5.0, 1e-9);
}

}  // namespace

// ---- Fitting the view to the extents ----

namespace {

struct FitRow {
    const char* name;
    Box ext;
    int width, height;
};

// Each test gets its own ProcessStateScope, so views fitted by one row do not reach the next.
class FitView : public ::testing::TestWithParam<FitRow> {
  protected:
    ProcessStateScope state_;
};

// The box fills nine tenths of the limiting direction of the paint area and is centred; the
// view keeps its invariant max = min + size / scale.
TEST_P(FitView, BoxFillsNineTenthsCentred) {
    const FitRow& row = GetParam();
    ASSERT_TRUE(FitViewToExtents(state_.View(), row.ext, row.width, row.height));
    EXPECT_EQ(state_.View().ViewWidth, row.width);
    EXPECT_EQ(state_.View().ViewHeight, row.height);

    // maxY gives the top edge because the fit maps larger world y to smaller device y; fy would be
    // negative otherwise.
    const double left = state_.View().WorldToDevX(row.ext.minX),
                 right = state_.View().WorldToDevX(row.ext.maxX);
    const double top = state_.View().WorldToDevY(row.ext.maxY),
                 bottom = state_.View().WorldToDevY(row.ext.minY);
    // Centred: equal margins on both sides in both directions (within rounding).
    EXPECT_NEAR(left, row.width - right, 1.0);
    EXPECT_NEAR(top, row.height - bottom, 1.0);
    // Nine tenths in one direction, at most that in the other.
    const double fx = (right - left) / row.width, fy = (bottom - top) / row.height;
    // WideBox: 100 x 20 in 1000 x 800 allows 10 or 40 pixels per unit, so the smaller one times
    // 0.9 gives 9. The box is then 900 pixels wide (0.9) and 180 tall (0.225).
    EXPECT_NEAR(std::max(fx, fy), 0.9, 0.002);
    EXPECT_LE(std::min(fx, fy), 0.9 + 0.002);
    // The tolerance grows with the coordinate so that FarFromOrigin, near 1e6, is not judged at
    // 1e-9 absolute.
    EXPECT_NEAR(state_.View().ViewMaxX,
                state_.View().ViewMinX + row.width / state_.View().ViewScale,
                1e-9 * std::fabs(state_.View().ViewMaxX) + 1e-9);
    EXPECT_NEAR(state_.View().ViewMaxY,
                state_.View().ViewMinY + row.height / state_.View().ViewScale,
                1e-9 * std::fabs(state_.View().ViewMaxY) + 1e-9);
}

const FitRow kFitRows[] = {
    {"WideBox", {0, 0, 100, 20}, 1000, 800},
    {"TallBox", {-50, -400, 50, 400}, 1200, 800},
    {"SquareInSquare", {-100, -100, 100, 100}, 500, 500},
    {"FarFromOrigin", {1e6, 2e6, 1e6 + 10, 2e6 + 30}, 640, 480},
};

INSTANTIATE_TEST_SUITE_P(Cases, FitView, ::testing::ValuesIn(kFitRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(FitView, FlatBoxUsesTheOtherDirection) {
    ProcessStateScope state;
    // All on one horizontal line: the height counts as 1e-12, so the width decides.
    ASSERT_TRUE(FitViewToExtents(state.View(), Box{0, 7, 200, 7}, 1000, 1000));
    // 1000 / 200 · 0.9 = 4.5 pixels per unit.
    EXPECT_NEAR(state.View().ViewScale, 1000 / 200.0 * 0.9, 1e-12);
    EXPECT_NEAR((state.View().ViewMinY + state.View().ViewMaxY) / 2, 7.0, 1e-9);

    // A single spot: a view about 1e-12 units wide around it, finite.
    ASSERT_TRUE(FitViewToExtents(state.View(), Box{5, 5, 5, 5}, 1000, 500));
    EXPECT_TRUE(std::isfinite(state.View().ViewScale));
    // Both sizes count as 1e-12, so the height allows 500 / 1e-12 and the width 1000 / 1e-12; the
    // smaller, times 0.9, leaves a view height of 1e-12 / 0.9.
    EXPECT_NEAR(500 / state.View().ViewScale, 1e-12 / 0.9, 1e-20);
    EXPECT_NEAR((state.View().ViewMinX + state.View().ViewMaxX) / 2, 5.0, 1e-9);
}

TEST(FitView, EmptyPaintAreaChangesNothing) {
    ProcessStateScope state;
    // The arguments are min x, min y, scale, width and height, as in the Draw helper of the solids
    // tests.
    state.SetView(1, 2, 3, 300, 200);
    const Box box{0, 0, 10, 10};
    // A zero width or negative height returns false and leaves every view field as it was.
    EXPECT_FALSE(FitViewToExtents(state.View(), box, 0, 200));
    EXPECT_FALSE(FitViewToExtents(state.View(), box, 300, -1));
    EXPECT_EQ(state.View().ViewScale, 3.0);
    EXPECT_EQ(state.View().ViewMinX, 1.0);
    EXPECT_EQ(state.View().ViewWidth, 300);
}

}  // namespace
