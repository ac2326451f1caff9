// The pick grid gives the same answer as looking at every entity: on a drawing of every
// pickable kind spread over layer groups of different scales, with a hidden layer and
// auxiliary lines, at many search points and box sizes, and after entities were appended,
// taken back and appended again in the freed slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "model/Drawing.h"
#include "render/DisplayAttributes.h"
#include "render/PickPoint.h"
#include "tests/StateScope.h"

namespace {

constexpr double kPi = std::numbers::pi;

struct Pick {
    bool found;
    int etp, eno;
    double px, py;
    bool operator==(const Pick&) const = default;
};

// With a grid the candidates come from it; without, every entity is looked at.
Pick PickAt(const Drawing& g, double x, double y, double r, PickIndexCache* grid) {
    Pick p{};
    p.found = PickPoint(g, x, y, r, p.etp, p.eno, p.px, p.py, nullptr, grid);
    return p;
}

// Entities of every pickable kind around a sheet of 1000 x 700, in layer groups 0..3 (scales
// 1, 1, 50, 100) and layers 0..2 (layer 1 hidden), some with the auxiliary colour or type.
void FillEveryKind(Drawing& g, std::mt19937& rnd, int n) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int i = 0; i < n; ++i) {
        EntityAttributes at;
        at.layerGroup = i % 4;
        at.layer = i % 3;
        at.colour = i % 11 == 0 ? 9 : 1 + i % 8;
        at.lineType = i % 13 == 0 ? 9 : 1;
        const double s = g.EntityScale(at.layerGroup);
        const double x = u(rnd) * 1000 * s, y = u(rnd) * 700 * s;
        const double r = (2 + 40 * u(rnd)) * s, a = u(rnd), b = u(rnd);
        switch (i % 16) {
            case 0:
                g.AppendPoint(at, x, y);
                break;
            case 1:
                g.AppendMark(at, x, y, 1, 0, 1);
                break;
            case 2:
                g.AppendCircle(at, x, y, r);
                break;
            case 3:
                g.AppendArc(at, x, y, r, 360 * a, 360 * a + 300 * b, 0.3 + a, 90 * b);
                break;
            case 4:
                g.AppendArc(at, x, y, r, 30, 30, 1, 0);
                break;  // a whole turn
            case 5:
                g.AppendText(at, 0, x, y, 1, 0, QStringLiteral("abc"));
                break;
            case 6:
                g.AppendDimension(at, x, y, x + r, y, x + r / 2, y + r / 3, 1, 0,
                                  QStringLiteral("10"));
                break;
            case 7:
                g.AppendSolid2(at, x, y, x + r, y + r);
                break;
            case 8:
                g.AppendSolid3(at, x, y, x + r, y, x, y + r);
                break;
            case 9:
                g.AppendSolid4(at, x, y, x + r, y, x + r, y + r, x, y + r);
                break;
            case 10: {
                static const int codes[] = {0, 5, 100, 1, 2, 3};
                g.AppendSolidC(at, x, y, r, 0.5 + a, 2 * kPi * b, 2 * kPi * a, kPi * b,
                               codes[i % 6]);
                break;
            }
            case 11:
                g.AppendSolidD(at, x, y, r, 0.5 + a, 0, 0, 2 * kPi * b, i % 2);
                break;
            case 12:
                g.AppendSolidO(at, x, y, r, 0.5 + a, 0, 0, 2 * kPi, r * a);
                break;
            case 13:
                g.AppendSolidG(at, x, y, r, 0.5 + a, 0, kPi * b, kPi, r * (0.2 + a / 2));
                break;
            default:
                g.AppendLine(at, x, y, x + 2 * r * (a - 0.5), y + 2 * r * (b - 0.5));
                break;
        }
    }
}

class PickIndexTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g.ParseLine(u"hs 1 1 50 100");
        scope.Attr().SetLayer(1, 3, 1.0, QString(), QString());
        scope.Attr().SetAuxiliaryShown(0);
        FillEveryKind(g, rnd, 6000);
    }

    // Searches at random points, half of them near an entity's defining point, with each
    // box size: the grid and the full walk must agree exactly. Returns the hits.
    int ExpectSameAnswers(int picks) {
        std::uniform_real_distribution<double> u(0.0, 1.0);
        const double sizes[] = {0.0, 0.5, 5.0, 60.0};
        int hits = 0;
        for (int i = 0; i < picks; ++i) {
            double x = -50 + u(rnd) * 1100, y = -50 + u(rnd) * 800;
            if (i % 2 == 0 && g.Entities().lines.Count() > 0) {
                // Every other one of these near the newest lines.
                const int n = g.Entities().lines.Count();
                const int k = i % 4 == 0 ? n - 1 - (i / 4) % std::min(n, 60) : i % n;
                const LineEntity& l = g.Entities().lines[static_cast<size_t>(k)];
                const double s = g.EntityScale(l.att.layerGroup);
                x = l.x1 / s + (u(rnd) - 0.5) * 8;
                y = l.y1 / s + (u(rnd) - 0.5) * 8;
            }
            const double r = sizes[(i / 4) % 4];
            const Pick want = PickAt(g, x, y, r, nullptr);
            const Pick got = PickAt(g, x, y, r, &grid);
            EXPECT_EQ(got, want) << "at " << x << ", " << y << " with half side " << r;
            if (got != want) break;
            hits += want.found;
        }
        return hits;
    }

    ProcessStateScope scope;
    Drawing g;
    PickIndexCache grid;  // kept from pick to pick, as the editor keeps it
    std::mt19937 rnd{20261216};
};

TEST_F(PickIndexTest, SameAnswerAsEveryEntityLookedAt) {
    EXPECT_GT(ExpectSameAnswers(6000), 1000);

    // Appended after the grid was built.
    EntityAttributes at;
    for (int i = 0; i < 50; ++i) {
        g.AppendLine(at, 10.0 * i, 5, 10.0 * i, 600);
        ASSERT_TRUE(g.MarkAddedSince(g.Entities().order.Count() - 1));
    }
    EXPECT_GT(ExpectSameAnswers(600), 100);

    // A changed layer-group scale moves every entity of the group: the grid is built again,
    // with the appended lines in it.
    g.EditHeader([&](DrawingHeader& header) { header.layerGroupScale[2] = 25; });
    EXPECT_GT(ExpectSameAnswers(600), 100);

    // Taken back the way Esc does it, and others appended in the freed slots: the grid must
    // not answer for the old records.
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(g.TakeBackAddition());
    g.AppendPoint(at, 500, 300);
    for (int i = 0; i < 50; ++i) {
        g.AppendLine(at, 7, 10.0 * i, 900, 10.0 * i);
        ASSERT_TRUE(g.MarkAddedSince(g.Entities().order.Count() - 1));
    }
    EXPECT_GT(ExpectSameAnswers(600), 100);

    // The move by the reference point rewrites the additions in place, after the grid was
    // built for the drawing with the reference point read: the grid is built again.
    g.ParseLine(u"hp1 300 -200");
    EXPECT_GT(ExpectSameAnswers(100), 10);
    g.MoveAdditionsByReferencePoint();
    EXPECT_GT(ExpectSameAnswers(600), 100);
}

TEST_F(PickIndexTest, EntitiesBeyondEveryGridCell) {
    // Far-off, huge and broken coordinates: a circle around everything, a point at 1e300, a
    // line through NaN; the search point itself far away.
    EntityAttributes at;
    g.AppendCircle(at, 500, 350, 1e6);
    g.AppendPoint(at, 1e300, -1e300);
    g.AppendLine(at, std::nan(""), 3, 5, 5);
    EXPECT_GT(ExpectSameAnswers(600), 100);
    for (double x : {1e300, -1e12, 1e6 + 500}) {
        EXPECT_EQ(PickAt(g, x, 350, 5, &grid), PickAt(g, x, 350, 5, nullptr)) << x;
        EXPECT_EQ(PickAt(g, x, -1e300, 1e290, &grid), PickAt(g, x, -1e300, 1e290, nullptr)) << x;
    }
}

TEST_F(PickIndexTest, EntitiesSpreadWiderThanTheDoubleRange) {
    // Points near both ends of the double range on both axes: the grid's width and height are
    // infinite and its shape a NaN (found by fuzzing: a NaN converted to a cell count).
    EntityAttributes at;
    g.AppendPoint(at, -1.7e308, -1.7e308);
    g.AppendPoint(at, 1.7e308, 1.7e308);
    EXPECT_GT(ExpectSameAnswers(600), 100);
    EXPECT_EQ(PickAt(g, 1.7e308, 1.7e308, 1e300, &grid),
              PickAt(g, 1.7e308, 1.7e308, 1e300, nullptr));
}

TEST_F(PickIndexTest, NegativeHalfSideFindsWhatTheWalkFinds) {
    // A box with a negative half side is turned inside out: the walk finds nothing in it, and
    // the grid must not read its cells backwards (found by fuzzing: it threw length_error).
    // Above or below the grid every row clamps to the same one, where the columns run from
    // right to left.
    for (double r : {-5.0, -300.0, -1.2e10}) {
        for (double y : {300.0, 1e9, -1e9}) {
            EXPECT_EQ(PickAt(g, 500, y, r, &grid), PickAt(g, 500, y, r, nullptr)) << y << " " << r;
        }
    }
}

}  // namespace
