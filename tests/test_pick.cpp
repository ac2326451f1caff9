// Picking: which defining point a search near existing entities finds, on small models.
#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <vector>

#include "model/Drawing.h"
#include "render/DisplayAttributes.h"
#include "render/PickPoint.h"
#include "tests/StateScope.h"
#include "util/PickGeometry.h"

namespace {

constexpr double kPi = std::numbers::pi;

// One pick scenario; a case that finds nothing expects 0 for the kind, index and point.
struct PickCase {
    const char* name;
    std::vector<const char*> lines;     // exchange-file lines that build the model
    std::function<void(Drawing&)> add;  // entities appended directly (solids)
    double x, y;                        // the search point; the box half side is 5
    bool found;
    // Expected kind and index of the entity found; the cases use 1 for lines, 2 for circles, 3 for
    // arcs and turned ellipses, 4 for text, 5 for points, 12 for solids from AppendSolidC and 14
    // for those from AppendSolidO.
    int etp, eno;
    // Expected defining point, in the same coordinates as the search point.
    double px, py;
};

// Each case gets a new fixture, so the layer hidden by one case is set again on a fresh scope in
// the next.
class PickTest : public ::testing::TestWithParam<PickCase> {
  protected:
    ProcessStateScope scope;
};

TEST_P(PickTest, FindsTheFirstCandidate) {
    const PickCase& c = GetParam();
    Drawing g;
    g.ParseLine(u"bz");
    for (const char* line : c.lines) g.ParseLine(QString::fromUtf8(line));
    if (c.add) c.add(g);
    // Layer 1 of group 0 is hidden.
    scope.Attr().SetLayer(1, 3, 1.0, QString(), QString());

    // Starting every output at -1 shows that PickPoint writes all four even when it finds nothing,
    // since the misses expect 0 for each.
    int etp = -1, eno = -1;
    double px = -1, py = -1;
    PickIndexCache grid;
    // The attributes are set after the model is built and before the pick, so in the "hidden
    // layer" case the line that follows ly1 is passed over though the search point sits on its
    // first end; the grid is new for every case.
    EXPECT_EQ(PickPoint(g, c.x, c.y, 5.0, etp, eno, px, py, &scope.Attr(), &grid), c.found);
    EXPECT_EQ(etp, c.etp);
    EXPECT_EQ(eno, c.eno);
    EXPECT_NEAR(px, c.px, 1e-9);
    EXPECT_NEAR(py, c.py, 1e-9);
}

// 50 cos 45° ≈ 35.36 puts (kR45, kR45) on the circle, more than 5 from each quadrant point and
// from the centre, so the box meets only the curve and the case expects the centre. Likewise the
// box around (50, 6) spans y 1..11, missing (50, 0) but crossing the curve near (49.6, 6); around
// (56, 0) it starts at x 51 and misses the circle.
const double kR45 = 50.0 * std::cos(kPi / 4);
// 25 cos 30° equals 25 sin 120°, about 21.65: the height of the minor-axis end of an ellipse of
// minor radius 25 turned 30°.
const double kMinorY = 25.0 * std::cos(kPi / 6);

// The cases fix the order of candidates: around (1, 0) the point at (4, 0) is chosen over the
// line's end at (0, 0) though parsed after it; around (1.5, 1.5) both lines' first ends lie in the
// box and eno 0 wins; around (51, 52) the box 46..56 by 47..57 holds only (50, 50), the second
// end. An arc gives nothing where the full circle would run outside its span, as at (-50, 0).
INSTANTIATE_TEST_SUITE_P(
    Cases, PickTest,
    ::testing::Values(
        PickCase{"empty drawing", {}, {}, 0, 0, false, 0, 0, 0, 0},
        PickCase{"point before line", {"0 0 100 0", "pt 4 0"}, {}, 1, 0, true, 5, 0, 4, 0},
        PickCase{"lower index first", {"0 0 100 0", "2 2 100 100"}, {}, 1.5, 1.5, true, 1, 0, 0, 0},
        PickCase{"first end first", {"0 0 2 0"}, {}, 1, 0, true, 1, 0, 0, 0},
        PickCase{"second end", {"0 0 100 0", "9 9 50 50"}, {}, 51, 52, true, 1, 1, 50, 50},
        PickCase{"hidden layer", {"ly1", "0 0 100 0"}, {}, 0, 0, false, 0, 0, 0, 0},
        PickCase{
            "circle band picks centre", {"ci 0 0 50"}, {}, kR45 + 2, kR45 + 2, true, 2, 0, 0, 0},
        PickCase{"circle quadrant point", {"ci 0 0 50"}, {}, 54, 4, true, 2, 0, 50, 0},
        PickCase{"circle 6 above quadrant", {"ci 0 0 50"}, {}, 50, 6, true, 2, 0, 0, 0},
        PickCase{"circle 6 right of quadrant", {"ci 0 0 50"}, {}, 56, 0, false, 0, 0, 0, 0},
        PickCase{"circle has no inside", {"ci 0 0 50"}, {}, 10, 10, false, 0, 0, 0, 0},
        // Turned 30 degrees, minor radius 25: the quadrant point on the minor axis is at
        // (-12.5, kMinorY) and the curve near it is far from where the unturned one runs.
        PickCase{"turned ellipse minor quadrant",
                 {"ci 0 0 50 0 360 0.5 30"},
                 {},
                 -11.5,
                 kMinorY + 1,
                 true,
                 3,
                 0,
                 -12.5,
                 kMinorY},
        PickCase{"turned arc end",
                 {"ci 0 0 50 0 90 0.5 30"},
                 {},
                 -10.5,
                 kMinorY - 1,
                 true,
                 3,
                 0,
                 -12.5,
                 kMinorY},
        PickCase{"arc body picks centre", {"ci 0 0 50 0 90 1 0"}, {}, kR45, kR45, true, 3, 0, 0, 0},
        PickCase{"arc end", {"ci 0 0 50 0 90 1 0"}, {}, 52, 3, true, 3, 0, 50, 0},
        PickCase{"arc has no body at 180", {"ci 0 0 50 0 90 1 0"}, {}, -50, 0, false, 0, 0, 0, 0},
        PickCase{"text insertion point", {"ch 10 10 1 0 \"abc"}, {}, 12, 8, true, 4, 0, 10, 10},
        PickCase{"sector solid inside",
                 {},
                 [](Drawing& g) { g.AppendSolidC(0, 0, 50, 1, 0, 0, kPi / 2, 0); },
                 20,
                 20,
                 true,
                 12,
                 0,
                 0,
                 0},
        PickCase{"sector solid corner",
                 {},
                 [](Drawing& g) { g.AppendSolidC(0, 0, 50, 1, 0, 0, kPi / 2, 0); },
                 52,
                 2,
                 true,
                 12,
                 0,
                 50,
                 0},
        PickCase{"sector solid outside",
                 {},
                 [](Drawing& g) { g.AppendSolidC(0, 0, 50, 1, 0, 0, kPi / 2, 0); },
                 -20,
                 -20,
                 false,
                 0,
                 0,
                 0,
                 0},
        // The same ellipse filled: 40 from the centre is inside along its major axis and beyond
        // it along its minor axis.
        PickCase{"turned solid ellipse inside",
                 {},
                 [](Drawing& g) { g.AppendSolidC(0, 0, 50, 0.5, kPi / 6, 0, 2 * kPi, 100); },
                 1.6 * kMinorY,
                 20,
                 true,
                 12,
                 0,
                 0,
                 0},
        PickCase{"turned solid ellipse beyond its minor axis",
                 {},
                 [](Drawing& g) { g.AppendSolidC(0, 0, 50, 0.5, kPi / 6, 0, 2 * kPi, 100); },
                 -20,
                 1.6 * kMinorY,
                 false,
                 0,
                 0,
                 0,
                 0},
        // The quarter from 30 to 120 degrees: a point at 100 degrees is inside.
        PickCase{"turned sector solid inside",
                 {},
                 [](Drawing& g) { g.AppendSolidC(0, 0, 50, 0.5, kPi / 6, 0, kPi / 2, 0); },
                 15 * std::cos(kPi * 5 / 9),
                 15 * std::sin(kPi * 5 / 9),
                 true,
                 12,
                 0,
                 0,
                 0},
        PickCase{"segment solid beyond chord",
                 {},
                 [](Drawing& g) { g.AppendSolidC(0, 0, 50, 1, 0, 0, kPi / 2, 5); },
                 30,
                 30,
                 true,
                 12,
                 0,
                 0,
                 0},
        PickCase{"segment solid on the centre side",
                 {},
                 [](Drawing& g) { g.AppendSolidC(0, 0, 50, 1, 0, 0, kPi / 2, 5); },
                 10,
                 10,
                 false,
                 0,
                 0,
                 0,
                 0},
        PickCase{"tangent solid corner",
                 {},
                 [](Drawing& g) { g.AppendSolidC(0, 0, 50, 1, 0, 0, kPi / 2, -1); },
                 48,
                 48,
                 true,
                 12,
                 0,
                 50,
                 50},
        PickCase{"full ring band",
                 {},
                 [](Drawing& g) { g.AppendSolidO(0, 0, 50, 1, 0, 0, 2 * kPi, 20); },
                 0,
                 35,
                 true,
                 14,
                 0,
                 0,
                 0},
        PickCase{"full ring hole",
                 {},
                 [](Drawing& g) { g.AppendSolidO(0, 0, 50, 1, 0, 0, 2 * kPi, 20); },
                 0,
                 10,
                 false,
                 0,
                 0,
                 0,
                 0},
        PickCase{"ring inner end",
                 {},
                 [](Drawing& g) { g.AppendSolidO(0, 0, 50, 1, 0, 0, kPi / 2, 20); },
                 21,
                 2,
                 true,
                 14,
                 0,
                 20,
                 0},
        PickCase{"ring outside its span",
                 {},
                 [](Drawing& g) { g.AppendSolidO(0, 0, 50, 1, 0, 0, kPi / 2, 20); },
                 -35,
                 0,
                 false,
                 0,
                 0,
                 0,
                 0}),
    [](const ::testing::TestParamInfo<PickCase>& param) {
        // Parameter names may hold only letters, digits and underscores, so "point before line"
        // becomes point_before_line; the cast to unsigned char keeps std::isalnum from seeing a
        // negative char.
        std::string n = param.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(PickTest2, LayerGroupScaleDividesCoordinates) {
    ProcessStateScope scope;
    Drawing g;
    g.ParseLine(u"hs 2 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1");
    g.ParseLine(u"lg0");
    g.ParseLine(u"100 0 200 0");
    int etp = 0, eno = 0;
    double px = 0, py = 0;
    PickIndexCache grid;
    // With group scale 2 the line from file x 100 to 200 is met at pick x 50 to 100, so the box of
    // half side 5 around (50, 1) holds its first end (50, 0).
    ASSERT_TRUE(PickPoint(g, 50, 1, 5, etp, eno, px, py, nullptr, &grid));
    EXPECT_DOUBLE_EQ(px, 50.0);  // file x 100 on a layer group of scale 2
}

// Each row is two segments given by their ends, then whether LineCross reports a crossing and
// where.
TEST(GraphF, LineCrossTable) {
    struct Row {
        double v[8];
        bool cross;
        double x, y;
    };
    // The first row is the two diagonals of a 10 by 10 square, meeting at (5, 5); the last shows
    // that the lines through the ends are crossed, y = 0 and y = x meeting at (0, 0) though that
    // point is not on the second segment.
    const Row rows[] = {
        {{0, 0, 10, 10, 0, 10, 10, 0}, true, 5, 5},
        {{0, 0, 10, 0, 0, 5, 10, 5}, false, 0, 0},  // parallel
        {{3, 0, 3, 10, 7, 0, 7, 10}, false, 0, 0},  // both vertical
        {{0, 0, 10, 10, 4, -5, 4, 5}, true, 4, 4},  // second vertical
        {{4, -5, 4, 5, 0, 0, 10, 10}, true, 4, 4},  // first vertical
        {{0, 0, 1, 0, 5, 5, 6, 6}, true, 0, 0},     // crossing outside both segments
    };
    for (const Row& r : rows) {
        double x = 0, y = 0;
        EXPECT_EQ(LineCross(r.v[0], r.v[1], r.v[2], r.v[3], r.v[4], r.v[5], r.v[6], r.v[7], x, y),
                  r.cross);
        // The point is checked only on a crossing; for parallel rows the test expects no
        // particular x, y.
        if (r.cross) {
            EXPECT_NEAR(x, r.x, 1e-9);
            EXPECT_NEAR(y, r.y, 1e-9);
        }
    }
    // Left of a line pointing along +x is positive.
    EXPECT_NEAR(LineSideDist(0, 0, 10, 0, 3, 2), 2.0, 1e-12);
    // The point mirrored below the line gives the same distance with the sign turned.
    EXPECT_NEAR(LineSideDist(0, 0, 10, 0, 3, -2), -2.0, 1e-12);
}

}  // namespace
