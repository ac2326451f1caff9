// Appending to the drawing model: the attribute operations and their normalisation, the
// entity operations with their guards and the attributes they give, and the second form that
// replaces the attributes of the appended entity.
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "model/Drawing.h"

namespace {

// ---- Attribute operations ----

struct IntCase {
    int in;
    int out;
};

// Colour indexes 1..9 pass through unchanged. Indexes from 10 upward map to index + 91, so 10
// gives 101 and 265 gives 356. Zero and negative indexes take the current colour, 7 here. Mode 1
// sets both the running colour and the last display colour.
TEST(AppendAttr, ColourIndexMapsToHostNumberAndDisplayColour) {
    Drawing jg;
    jg.EditCurrent([&](CurrentAttributes& current) { current.colour = 7; });
    // Colour list: 0 the current colour, 1..9 the pens, then the 256 extended colours.
    const IntCase rows[] = {{0, 7}, {-4, 7}, {1, 1}, {9, 9}, {10, 101}, {12, 103}, {265, 356}};
    for (const IntCase& r : rows) {
        // The same rows go through the line colour and the point colour, so both operations must
        // map indexes the same way.
        jg.UseColour(r.in, 1);
        EXPECT_EQ(jg.Running().colour, r.out) << "index " << r.in;
        jg.UsePointColour(r.in, 1);
        EXPECT_EQ(jg.Running().pointColour, r.out) << "index " << r.in;
    }
    jg.UseColour(12, 1);
    // LastDisplayColour reports the colour chosen by the newest colour operation, whichever of the
    // two it was.
    EXPECT_EQ(jg.LastDisplayColour(), 0x00FF00);  // extended colour 3 is pure green
    jg.UsePointColour(6, 1);
    EXPECT_EQ(jg.LastDisplayColour(), 0xFF0000);  // pen 6 is pure blue (blue in the high byte)
    // In mode 0 there is no list lookup: the number itself is stored, and the display colour is
    // reset to 0.
    jg.UseColour(12, 0);                          // mode 0: the number as it stands
    EXPECT_EQ(jg.Running().colour, 12);
    EXPECT_EQ(jg.LastDisplayColour(), 0);
}

// Line-type indexes 1..9 pass through unchanged. The random and double-length ranges, 10..18, map
// to index + 1, and the extended types from 19 map to index + 12, so 50 gives 62. Zero and
// negative indexes take the current line type, 5 here.
TEST(AppendAttr, LineTypeIndexMapsToHostNumber) {
    Drawing jg;
    jg.EditCurrent([&](CurrentAttributes& current) { current.lineType = 5; });
    // Line-type list: current, 9 standard, 5 random, 4 double-length, 32 extended.
    const IntCase rows[] = {{0, 5},   {-1, 5},  {1, 1},   {9, 9},   {10, 11},
                            {14, 15}, {15, 16}, {18, 19}, {19, 31}, {50, 62}};
    for (const IntCase& r : rows) {
        jg.UseLineType(r.in, 1);
        EXPECT_EQ(jg.Running().lineType, r.out) << "index " << r.in;
    }
    jg.UseLineType(19, 0);
    EXPECT_EQ(jg.Running().lineType, 19);
}

// Width -1 is the only negative value that means "take the current width"; -2 and anything above
// 30000 become 0. The text anchor accepts 0..8, and the solid colour accepts 0..0xFFFFFF. Any
// value outside its range becomes 0 rather than being clamped to the nearer end.
TEST(AppendAttr, RangesAreClampedToZero) {
    Drawing jg;
    jg.EditCurrent([&](CurrentAttributes& current) { current.width = 7; });
    const IntCase wid[] = {{-1, 7}, {-2, 0}, {0, 0}, {30000, 30000}, {30001, 0}};
    for (const IntCase& r : wid) {
        jg.UseWidth(r.in);
        EXPECT_EQ(jg.Running().width, r.out) << "width " << r.in;
    }
    const IntCase mbs[] = {{-1, 0}, {0, 0}, {8, 8}, {9, 0}};
    for (const IntCase& r : mbs) {
        jg.UseTextAnchor(r.in);
        EXPECT_EQ(jg.Running().textAnchor, r.out) << "anchor " << r.in;
    }
    const IntCase scol[] = {{-1, 0}, {0, 0}, {16777215, 16777215}, {16777216, 0}};
    for (const IntCase& r : scol) {
        jg.UseSolidColour(r.in);
        EXPECT_EQ(jg.Running().solidColour, r.out) << "solid colour " << r.in;
    }
    // Attribute bits: 1, 2, 4, 16 as given; 8 only without 16; other bits dropped.
    const IntCase att[] = {{0, 0}, {8, 8}, {24, 16}, {31, 23}, {12, 12}, {32, 0}, {-1, 23}};
    for (const IntCase& r : att) {
        jg.UseAttributeBits(r.in);
        EXPECT_EQ(jg.Running().bits, r.out) << "bits " << r.in;
    }
}

// The solid colour is r + g*256 + b*65536, with red in the low byte. For example, 255,0,128 gives
// 255 + 8388608 = 8388863. A component outside 0..255 counts as 0: in the rows 256 and -1
// contribute nothing while the other components still add.
TEST(AppendAttr, SolidColourFromComponents) {
    struct Row {
        int r, g, b, out;
    } rows[] = {{255, 0, 128, 8388863},
                {0, 255, 0, 65280},
                {256, 10, 10, 2560 + 655360},
                {-1, 1, 1, 256 + 65536},
                {255, 255, 255, 16777215}};
    Drawing jg;
    for (const Row& r : rows) {
        jg.UseSolidColourRgb(r.r, r.g, r.b);
        EXPECT_EQ(jg.Running().solidColour, r.out) << r.r << "," << r.g << "," << r.b;
    }
}

// UseFont takes the current font for an empty name and for "<>", and otherwise stores the given
// name as it stands.
TEST(AppendAttr, FontAndTextSizeFallBackToTheCurrentOnes) {
    Drawing jg;
    jg.EditCurrent(
        [&](CurrentAttributes& current) { current.font = QString::fromUtf16(u"ＭＳ 明朝"); });
    jg.UseFont(QString());
    EXPECT_EQ(jg.Running().font, jg.Current().font);
    jg.UseFont(QStringLiteral("Arial"));
    EXPECT_EQ(jg.Running().font, QStringLiteral("Arial"));
    jg.UseFont(QStringLiteral("<>"));
    EXPECT_EQ(jg.Running().font, jg.Current().font);

    // Size kind 0 is the free size. Width, height and spacing are taken as given, and the colour
    // index goes through the same mapping as UseColour in mode 1. That mapping also updates
    // LastDisplayColour.
    jg.UseTextSize(0, 2.5, 3.5, 0.5, 12, 1);  // free size, colour index 12 = colour 103
    EXPECT_EQ(jg.Running().textSize, 0);
    EXPECT_EQ(jg.Running().textWidth, 2.5);
    EXPECT_EQ(jg.Running().textHeight, 3.5);
    EXPECT_EQ(jg.Running().textSpacing, 0.5);
    EXPECT_EQ(jg.Running().textColour, 103);
    EXPECT_EQ(jg.LastDisplayColour(), 0x00FF00);

    jg.EditCurrent([&](CurrentAttributes& current) {
        current.textSize = 0;
    });  // out-of-range kind takes the current free size
    jg.EditCurrent([&](CurrentAttributes& current) { current.textWidth = 4; });
    jg.EditCurrent([&](CurrentAttributes& current) { current.textHeight = 5; });
    jg.EditCurrent([&](CurrentAttributes& current) { current.textSpacing = 1; });
    jg.EditCurrent([&](CurrentAttributes& current) { current.textColour = 3; });
    // Kind 11 is out of range, and the current kind is 0. The free width, height, spacing and
    // colour are therefore taken from the current attributes, and every 9 passed in is ignored.
    jg.UseTextSize(11, 9, 9, 9, 9, 0);
    EXPECT_EQ(jg.Running().textSize, 0);
    EXPECT_EQ(jg.Running().textWidth, 4.0);
    EXPECT_EQ(jg.Running().textHeight, 5.0);
    EXPECT_EQ(jg.Running().textSpacing, 1.0);
    EXPECT_EQ(jg.Running().textColour, 3);

    jg.EditCurrent([&](CurrentAttributes& current) {
        current.textSize = 4;
    });  // out-of-range kind takes the current kind, sizes as given
    // Here the current kind is 4, so only the kind falls back. Sizes and colour (mode 0, so 6 as
    // it stands) come from the arguments, unlike the kind 11 case above.
    jg.UseTextSize(-1, 9, 8, 7, 6, 0);
    EXPECT_EQ(jg.Running().textSize, 4);
    EXPECT_EQ(jg.Running().textWidth, 9.0);
    EXPECT_EQ(jg.Running().textColour, 6);
}

// ---- Entity operations ----

// Counts of every kind array, so that a guard can be checked to append nothing anywhere.
std::vector<int> Counts(const Drawing& jg) {
    // Slot 0 is the order list, which holds one entry per appended entity of any kind. The other
    // fourteen are the per-kind arrays that each entry's index points into.
    return {jg.Entities().order.Count(),          jg.Entities().lines.Count(),
            jg.Entities().circles.Count(),        jg.Entities().arcs.Count(),
            jg.Entities().texts.Count(),          jg.Entities().points.Count(),
            jg.Entities().marks.Count(),          jg.Entities().dimensions.Count(),
            jg.Entities().twoPointSolids.Count(), jg.Entities().triangleSolids.Count(),
            jg.Entities().quadSolids.Count(),     jg.Entities().arcSolidsSc.Count(),
            jg.Entities().arcSolidsSe.Count(),    jg.Entities().ringSolidsSo.Count(),
            jg.Entities().ringSolidsSg.Count()};
}

// Each case pairs a named append call with the kind it must produce. The name becomes the test's
// suffix through the generator lambda at the end of INSTANTIATE_TEST_SUITE_P.
struct GuardCase {
    const char* name;
    std::function<void(Drawing&)> append;
    int kind;  // kind appended, 0 for none
};

class AppendGuard : public testing::TestWithParam<GuardCase> {};

// A guarded append must leave every array empty. A passing one must add exactly one order entry,
// at index 0 of its kind array, and exactly one element across all kind arrays. Solid4 cases that
// collapse to a triangle therefore count under the triangle kind.
TEST_P(AppendGuard, AppendsOneEntityOfItsKindOrNothing) {
    const GuardCase& c = GetParam();
    Drawing jg;
    c.append(jg);
    if (c.kind == 0) {
        for (int n : Counts(jg)) EXPECT_EQ(n, 0);
        return;
    }
    ASSERT_EQ(jg.Entities().order.Count(), 1);
    EXPECT_EQ(jg.Entities().order[0].kind, c.kind);
    EXPECT_EQ(jg.Entities().order[0].index, 0);
    int total = 0;
    // k starts at 1 to skip the order list, which would otherwise double the total.
    for (size_t k = 1; k < Counts(jg).size(); ++k) total += Counts(jg)[k];
    EXPECT_EQ(total, 1);
}

// Spaces, an ideographic space and a tab, so text made only of whitespace of any of these forms
// counts as blank.
const QString kBlank = QString::fromUtf16(u" \u3000\t ");

INSTANTIATE_TEST_SUITE_P(
    Cases, AppendGuard,
    testing::Values(
        GuardCase{"LineSameEnds", [](Drawing& g) { g.AppendLine(1, 2, 1 + 5e-11, 2 - 5e-11); }, 0},
        GuardCase{"LineShort", [](Drawing& g) { g.AppendLine(1, 2, 1 + 2e-10, 2); }, kKindLine},
        GuardCase{"Point", [](Drawing& g) { g.AppendPoint(0, 0); }, kKindPoint},
        GuardCase{"CircleZero", [](Drawing& g) { g.AppendCircle(0, 0, 1e-10); }, 0},
        GuardCase{"Circle", [](Drawing& g) { g.AppendCircle(0, 0, 2e-10); }, kKindCircle},
        GuardCase{"ArcZero", [](Drawing& g) { g.AppendArc(0, 0, 0, 0, 90, 1, 0); }, 0},
        GuardCase{"ArcNegR", [](Drawing& g) { g.AppendArc(0, 0, -1, 0, 90, 1, 0); }, 0},
        GuardCase{"Arc", [](Drawing& g) { g.AppendArc(0, 0, 1, 0, 90, 0, 0); }, kKindArc},
        GuardCase{"Mark", [](Drawing& g) { g.AppendMark(0, 0, 0, 0, 99); }, kKindMark},
        GuardCase{"TextNoDir", [](Drawing& g) { g.AppendText(0, 1, 1, 1e-10, -1e-10, "a"); }, 0},
        GuardCase{"TextBlank", [](Drawing& g) { g.AppendText(0, 1, 1, 1, 0, kBlank); }, 0},
        GuardCase{"Text", [](Drawing& g) { g.AppendText(0, 0, 0, 0, 1, "a"); }, kKindText},
        GuardCase{"DimSameEnds",
                  [](Drawing& g) { g.AppendDimension(1, 1, 1, 1 + 5e-11, 0, 0, 1, 0, "a"); }, 0},
        GuardCase{"DimNoDir", [](Drawing& g) { g.AppendDimension(0, 0, 1, 1, 0, 0, 0, 0, "a"); },
                  0},
        GuardCase{"Dim", [](Drawing& g) { g.AppendDimension(0, 0, 1, 1, 0, 0, 0, 1, ""); },
                  kKindDim},
        GuardCase{"Solid2Same", [](Drawing& g) { g.AppendSolid2(1, 1, 1, 1); }, 0},
        GuardCase{"Solid2", [](Drawing& g) { g.AppendSolid2(1, 1, 1, 2); }, kKindSolid2},
        GuardCase{"Solid3P1P3", [](Drawing& g) { g.AppendSolid3(0, 0, 1, 0, 0, 0); }, 0},
        GuardCase{"Solid3P2P3", [](Drawing& g) { g.AppendSolid3(0, 0, 1, 0, 1, 0); }, 0},
        GuardCase{"Solid3", [](Drawing& g) { g.AppendSolid3(0, 0, 1, 0, 1, 1); }, kKindSolid3},
        GuardCase{"Solid4P1P2", [](Drawing& g) { g.AppendSolid4(0, 0, 0, 0, 1, 0, 1, 1); },
                  kKindSolid3},
        GuardCase{"Solid4P3P1", [](Drawing& g) { g.AppendSolid4(0, 0, 1, 0, 0, 0, 1, 1); }, 0},
        GuardCase{"Solid4P4P1", [](Drawing& g) { g.AppendSolid4(0, 0, 1, 0, 1, 1, 0, 0); },
                  kKindSolid3},
        GuardCase{"Solid4P3P2", [](Drawing& g) { g.AppendSolid4(0, 0, 1, 0, 1, 0, 1, 1); },
                  kKindSolid3},
        GuardCase{"Solid4P4P2", [](Drawing& g) { g.AppendSolid4(0, 0, 1, 0, 1, 1, 1, 0); }, 0},
        GuardCase{"Solid4P4P3", [](Drawing& g) { g.AppendSolid4(0, 0, 1, 0, 1, 1, 1, 1); },
                  kKindSolid3},
        GuardCase{"Solid4P1P2P3", [](Drawing& g) { g.AppendSolid4(0, 0, 0, 0, 0, 0, 1, 1); }, 0},
        GuardCase{"Solid4", [](Drawing& g) { g.AppendSolid4(0, 0, 1, 0, 1, 1, 0, 1); },
                  kKindSolid4},
        GuardCase{"SolidCBadCode", [](Drawing& g) { g.AppendSolidC(0, 0, 1, 1, 0, 0, 1, 3); }, 0},
        GuardCase{"SolidCFlat", [](Drawing& g) { g.AppendSolidC(0, 0, 1, 1e-10, 0, 0, 1, 0); }, 0},
        GuardCase{"SolidCZeroR", [](Drawing& g) { g.AppendSolidC(0, 0, 0, 1, 0, 0, 1, 0); }, 0},
        GuardCase{"SolidC5", [](Drawing& g) { g.AppendSolidC(0, 0, 1, 1, 0, 0, 1, 5); },
                  kKindSolidC},
        GuardCase{"SolidCMinus1", [](Drawing& g) { g.AppendSolidC(0, 0, 1, -1, 0, 0, 1, -1); },
                  kKindSolidC},
        GuardCase{"SolidD5", [](Drawing& g) { g.AppendSolidD(0, 0, 1, 1, 0, 0, 1, 5); }, 0},
        GuardCase{"SolidD100", [](Drawing& g) { g.AppendSolidD(0, 0, 1, 1, 0, 0, 1, 100); },
                  kKindSolidE},
        GuardCase{"SolidOInnerTooBig",
                  [](Drawing& g) { g.AppendSolidO(0, 0, 1, 1, 0, 0, 1, 1 - 5e-11); }, 0},
        GuardCase{"SolidOInnerZero", [](Drawing& g) { g.AppendSolidO(0, 0, 1, 1, 0, 0, 1, 0); }, 0},
        GuardCase{"SolidOFlat", [](Drawing& g) { g.AppendSolidO(0, 0, 1, 0, 0, 0, 1, 0.5); }, 0},
        GuardCase{"SolidO", [](Drawing& g) { g.AppendSolidO(0, 0, 1, 1, 0, 0, 1, 0.5); },
                  kKindSolidO},
        GuardCase{"SolidGInnerTooBig", [](Drawing& g) { g.AppendSolidG(0, 0, 1, 1, 0, 0, 1, 2); },
                  0},
        GuardCase{"SolidG", [](Drawing& g) { g.AppendSolidG(0, 0, 1, 1, 0, 0, 1, 0.5); },
                  kKindSolidG}),
    [](const testing::TestParamInfo<GuardCase>& i) { return std::string(i.param.name); });

// Each field of the running state set here is expected on the appended entity. Colour, line type
// and point colour use mode 0 so the raw numbers are stored.
TEST(AppendEntity, NewEntitiesTakeTheRunningState) {
    Drawing jg;
    jg.BeginOutput();
    jg.UseLayerGroup(3);
    jg.UseLayer(12);
    jg.UseColour(5, 0);
    jg.UsePointColour(8, 0);
    jg.UseLineType(31, 0);
    jg.UseWidth(4);
    jg.UseAttributeBits(2);
    jg.EditRunning([&](RunningAttributes& running) { running.referencePoint = 7; });
    jg.UseSolidColour(0x123456);

    jg.AppendLine(0, 0, 1, 2);
    jg.AppendPoint(3, 4);
    jg.AppendSolid2(0, 0, 1, 1);
    ASSERT_EQ(jg.Entities().order.Count(), 3);
    const EntityAttributes& a = jg.Entities().lines[0].att;
    EXPECT_EQ(a.referencePoint, 7);
    EXPECT_EQ(a.layerGroup, 3);
    EXPECT_EQ(a.layer, 12);
    EXPECT_EQ(a.colour, 5);
    EXPECT_EQ(a.lineType, 31);
    EXPECT_EQ(a.width, 4);
    EXPECT_EQ(a.bits, 2);
    // Appended lines are not part of a polyline, so the polyline field is 0.
    EXPECT_EQ(jg.Entities().lines[0].polyline, 0);
    EXPECT_EQ(jg.Entities().lines[0].y2, 2.0);
    EXPECT_EQ(jg.Entities().points[0].att.colour,
              8);  // points take the point colour, whatever w_Col is
    EXPECT_EQ(jg.Entities().points[0].att.layerGroup, 3);
    // Two-point solids carry the running solid colour as their own rgb, beside the running line
    // colour in att.
    EXPECT_EQ(jg.Entities().twoPointSolids[0].rgb, 0x123456);
    EXPECT_EQ(jg.Entities().twoPointSolids[0].att.colour, 5);
    // Unlike reading, appending leaves the per-entity values in place.
    EXPECT_EQ(jg.Running().bits, 2);
    EXPECT_EQ(jg.Running().referencePoint, 7);
    EXPECT_EQ(jg.Entities().order[1].kind, kKindPoint);
    EXPECT_EQ(jg.Entities().order[2].kind, kKindSolid2);
}

// Before appending, point colour 4 is set in mode 0; marks are expected to take it, like points.
TEST(AppendEntity, ArcMarkAndSolidFields) {
    Drawing jg;
    jg.UsePointColour(4, 0);
    // An axis ratio of 0 is stored as 1.0, while 0.5 is kept, so the two arcs differ only in that
    // field.
    jg.AppendArc(1, 2, 3, 10, 200, 0, 30);
    jg.AppendArc(1, 2, 3, 10, 200, 0.5, 30);
    // A scale of 0 is stored as 1.0 and -2 is kept. Code 12 is expected to be stored as -3, and -7
    // is kept.
    jg.AppendMark(5, 6, 0, 45, 12);
    jg.AppendMark(5, 6, -2, 45, -7);
    jg.AppendSolid4(0, 0, 0, 0, 1, 0, 1, 1);  // P1 = P2: the triangle P1, P3, P4
    // With shape code 100, SolidD appends to the Se array, and its last coordinate argument, 0.3,
    // becomes the span angle. SolidG's last argument, 2, becomes the inner radius.
    jg.AppendSolidD(1, 2, 3, 0.5, 0.1, 0.2, 0.3, 100);
    jg.AppendSolidG(1, 2, 3, 0.5, 0.1, 0.2, 0.3, 2);
    ASSERT_EQ(jg.Entities().arcs.Count(), 2);
    EXPECT_EQ(jg.Entities().arcs[0].axisRatio, 1.0);  // a flat axis ratio means a circular arc
    EXPECT_EQ(jg.Entities().arcs[1].axisRatio, 0.5);
    EXPECT_EQ(jg.Entities().arcs[0].startAngle, 10.0);
    EXPECT_EQ(jg.Entities().arcs[0].endAngle, 200.0);
    EXPECT_EQ(jg.Entities().arcs[0].tilt, 30.0);
    ASSERT_EQ(jg.Entities().marks.Count(), 2);
    EXPECT_EQ(jg.Entities().marks[0].code, -3);
    EXPECT_EQ(jg.Entities().marks[0].scale, 1.0);
    EXPECT_EQ(jg.Entities().marks[0].att.colour, 4);
    EXPECT_EQ(jg.Entities().marks[1].code, -7);
    EXPECT_EQ(jg.Entities().marks[1].scale, -2.0);
    ASSERT_EQ(jg.Entities().triangleSolids.Count(), 1);
    const TriangleSolidEntity& t = jg.Entities().triangleSolids[0];
    // With P1 = P2, the triangle keeps P1, P3 and P4 in that order.
    EXPECT_EQ((std::vector<double>{t.x1, t.y1, t.x2, t.y2, t.x3, t.y3}),
              (std::vector<double>{0, 0, 1, 0, 1, 1}));
    ASSERT_EQ(jg.Entities().arcSolidsSe.Count(), 1);
    EXPECT_EQ(jg.Entities().arcSolidsSe[0].shape, 100);
    EXPECT_EQ(jg.Entities().arcSolidsSe[0].spanAngle, 0.3);
    ASSERT_EQ(jg.Entities().ringSolidsSg.Count(), 1);
    EXPECT_EQ(jg.Entities().ringSolidsSg[0].innerRadius, 2.0);
}

// Size kind 3 in the header table supplies width, height and spacing, and its fourth value, 6, is
// the text colour. The entity uses 6 rather than running colour 9.
TEST(AppendEntity, TextTakesSizeFromTheKindTableOrTheFreeSize) {
    Drawing jg;
    jg.EditHeader([&](DrawingHeader& header) { header.textSizeKinds[3] = {4.5, 5.5, 0.25, 6}; });
    jg.UseTextSize(3, 0, 0, 0, 0, 0);
    jg.UseTextAnchor(7);
    jg.UseFont(QStringLiteral("Gothic A"));
    jg.UseColour(9, 0);
    // Kind 12 lies outside 0..9, so the entity's kind is expected to be 0. Leading spaces, CJK
    // characters and quotes in the content are kept verbatim.
    jg.AppendText(12, 1, 2, 0, 1, QString::fromUtf16(u"  漢字 \"q\""));
    // Switching to the free size changes only texts appended afterwards; the first text keeps its
    // table values.
    jg.UseTextSize(0, 2.5, 3, 0.5, 104, 0);
    jg.AppendText(9, 1, 2, 1, 0, QStringLiteral("x"));
    ASSERT_EQ(jg.Entities().texts.Count(), 2);
    const TextEntity& a = jg.Entities().texts[0];
    EXPECT_EQ(a.kind, 0);  // kinds outside 0..9 become 0
    EXPECT_EQ(a.sizeKind, 3);
    EXPECT_EQ(a.width, 4.5);
    EXPECT_EQ(a.height, 5.5);
    EXPECT_EQ(a.spacing, 0.25);
    EXPECT_EQ(a.att.colour, 6);  // the text colour of the size kind, not w_Col
    EXPECT_EQ(a.anchor, 7);
    EXPECT_EQ(a.font, QStringLiteral("Gothic A"));
    EXPECT_EQ(a.content, QString::fromUtf16(u"  漢字 \"q\""));
    const TextEntity& b = jg.Entities().texts[1];
    EXPECT_EQ(b.kind, 9);
    EXPECT_EQ(b.sizeKind, 0);
    EXPECT_EQ(b.width, 2.5);
    EXPECT_EQ(b.height, 3.0);
    EXPECT_EQ(b.spacing, 0.5);
    EXPECT_EQ(b.att.colour, 104);
}

// When the text is empty or blank, the dimension's text is the distance between its ends, written
// to ten decimal places without trailing zeros. For example, (0,0) to (3,4) gives "5". Non-blank
// text such as "R5" is kept.
TEST(AppendEntity, DimensionMeasuresItsLengthWhenItHasNoText) {
    Drawing jg;
    jg.UseColour(3, 0);
    jg.UseLineType(2, 0);
    jg.UseAttributeBits(1);
    jg.AppendDimension(0, 0, 3, 4, 1, 1, 1, 0, kBlank);
    jg.AppendDimension(0, 0, 1, 1, 1, 1, 1, 0, QString());
    // 0.1 + 0.2 is not exactly 0.3 in double arithmetic, but rounding to ten decimals still gives
    // the same digits as sqrt(1.09).
    jg.AppendDimension(0, 0, 1, 0.1 + 0.2, 1, 1, 1, 0, QString());
    jg.AppendDimension(0, 0, 1, 1, 1, 1, 1, 0, QStringLiteral("R5"));
    ASSERT_EQ(jg.Entities().dimensions.Count(), 4);
    EXPECT_EQ(jg.Entities().dimensions[0].text.content, QStringLiteral("5"));
    EXPECT_EQ(jg.Entities().dimensions[1].text.content,
              QStringLiteral("1.4142135624"));  // sqrt 2 to 1e-10
    EXPECT_EQ(jg.Entities().dimensions[2].text.content,
              QStringLiteral("1.0440306509"));  // sqrt 1.09
    EXPECT_EQ(jg.Entities().dimensions[3].text.content, QStringLiteral("R5"));
    const DimensionEntity& d = jg.Entities().dimensions[0];
    // The dimension's text is expected to be of kind 2. Its line and the dimension itself take the
    // running colour, line type and bits.
    EXPECT_EQ(d.text.kind, 2);
    EXPECT_EQ(d.line.att.colour, 3);
    EXPECT_EQ(d.line.att.lineType, 2);
    EXPECT_EQ(d.line.att.bits, 1);
    EXPECT_EQ(d.att.colour, 3);
    EXPECT_EQ(d.line.polyline, 0);
    EXPECT_EQ(d.line.x2, 3.0);
    EXPECT_EQ(d.line.y2, 4.0);
    EXPECT_EQ(d.text.x2, 1.0);
    EXPECT_EQ(d.text.att.colour, 2);  // a fresh model writes size kind 1, whose colour is 2
}

// The overload taking EntityAttributes stores those attributes in place of the running ones, but
// only on the entity it actually appends.
TEST(AppendEntity, SecondFormReplacesTheAttributesOfWhatWasAppended) {
    Drawing jg;
    jg.UseColour(2, 0);
    const EntityAttributes at{5, 4, 3, 6, 7, 8, 16};
    jg.AppendLine(at, 0, 0, 1, 1);
    // Zero length trips the line guard, so at is not applied anywhere. The next plain append then
    // shows the running colour 2 again.
    jg.AppendLine(at, 0, 0, 0, 0);  // nothing appended: the line before keeps its attributes
    jg.AppendLine(0, 0, 2, 2);
    jg.AppendSolid4(at, 0, 0, 0, 0, 1, 0, 1, 1);  // appended as a triangle
    jg.AppendDimension(at, 0, 0, 1, 0, 0, 1, 1, 0, QStringLiteral("d"));
    ASSERT_EQ(jg.Entities().order.Count(), 4);
    const auto same = [](const EntityAttributes& a, const EntityAttributes& b) {
        return a.referencePoint == b.referencePoint && a.layerGroup == b.layerGroup &&
               a.layer == b.layer && a.colour == b.colour && a.lineType == b.lineType &&
               a.width == b.width && a.bits == b.bits;
    };
    EXPECT_TRUE(same(jg.Entities().lines[0].att, at));
    EXPECT_EQ(jg.Entities().lines[1].att.colour, 2);
    EXPECT_TRUE(same(jg.Entities().triangleSolids[0].att, at));
    const DimensionEntity& d = jg.Entities().dimensions[0];
    EXPECT_TRUE(same(d.att, at));
    // The dimension text does not take at's colour. It keeps size kind 1's colour, 2, yet its
    // layer group is expected to be 4.
    EXPECT_TRUE(same(d.line.att, at));  // the dimension line is drawn and written with them
    EXPECT_EQ(d.text.att.colour, 2);    // the text keeps its text colour (size kind 1)
    EXPECT_EQ(d.text.att.layerGroup, 4);
}

// Capacity grows 1000 entries at a time, so entity 1001 doubles both arrays to 2000.
TEST(AppendEntity, ArraysGrowInBlocksAndRemovalReusesSlots) {
    Drawing jg;
    for (int i = 0; i < 1000; ++i) jg.AppendLine(i, 0, i, 1);
    EXPECT_EQ(jg.Entities().lines.Allocated(), 1000u);
    jg.AppendLine(0, 0, 5, 5);
    // Marks the newest entity, the one at order index Count() - 1, as the addition that
    // TakeBackAddition may remove.
    ASSERT_TRUE(jg.MarkAddedSince(jg.Entities().order.Count() - 1));
    EXPECT_EQ(jg.Entities().lines.Count(), 1001);
    EXPECT_EQ(jg.Entities().order.Count(), 1001);
    EXPECT_EQ(jg.Entities().lines.Allocated(), 2000u);
    EXPECT_EQ(jg.Entities().order.Allocated(), 2000u);
    EXPECT_EQ(jg.Entities().order[1000].index, 1000);
    // The editor's undo drops the newest entity; the next one takes its slots.
    ASSERT_TRUE(jg.TakeBackAddition());
    // After the take-back, this line fills line slot 1000 and order slot 1000 again. Capacity
    // stays at 2000 because removal does not shrink the arrays.
    jg.AppendLine(0, 0, 7, 7);
    EXPECT_EQ(jg.Entities().lines.Count(), 1001);
    EXPECT_EQ(jg.Entities().lines[1000].x2, 7.0);
    EXPECT_EQ(jg.Entities().order[1000].index, 1000);
    EXPECT_EQ(jg.Entities().lines.Allocated(), 2000u);
}

}  // namespace
