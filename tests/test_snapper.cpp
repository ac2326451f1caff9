// The snapper: the point a press takes (an entity's defining point within the pick box, else a
// drafting point of the kinds switched on, else the grid node, else the point itself) and the
// grid lines it hands a redraw.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "editor/Snapper.h"
#include "model/Drawing.h"
#include "model/EntityTypes.h"
#include "render/DisplayAttributes.h"
#include "render/PickPoint.h"
#include "render/QtCanvas.h"
#include "tests/StateScope.h"
#include "tests/TestSupport.h"

namespace {

constexpr uint32_t kSilverPx = 0xFFC0C0C0;

void Load(Drawing& g, const std::vector<const char*>& lines) {
    for (const char* line : lines) g.ParseLine(QString::fromUtf8(line));
}

class SnapperTest : public ::testing::Test {
  protected:
    void SetUp() override { EnsureGuiApp(); }
    ProcessStateScope scope;
};

TEST_F(SnapperTest, EntityPointThenGridNodeThenThePointItself) {
    struct Case {
        const char* name;
        std::vector<const char*> drawing;
        double ratio;  // device pixels per logical pixel
        bool grid;
        double step, ox, oy;  // the step as the field gives it, the origin
        double x, y;
        SnapKind kind;
        double sx, sy;
    };
    // Paper coordinates unless the case sets a scale; 10 device pixels a unit, so that the
    // pick box (5 logical pixels) reaches half a unit at ratio 1.
    const std::vector<const char*> line = {"bz", "lg0", "ly0", "10 10 30 10"};
    const Case cases[] = {
        {"line end in the box", line, 1, false, 10, 0, 0, 10.4, 10.3, SnapKind::kEntity, 10, 10},
        {"entity before grid", line, 1, true, 7, 0, 0, 29.6, 10.2, SnapKind::kEntity, 30, 10},
        {"beyond the box, grid off", line, 1, false, 10, 0, 0, 10.8, 10, SnapKind::kNone, 10.8, 10},
        // At two device pixels a logical pixel the box is twice as wide in world units.
        {"box follows the ratio", line, 2, false, 10, 0, 0, 10.8, 10, SnapKind::kEntity, 10, 10},
        {"grid node", line, 1, true, 10, 0, 0, 14, 26, SnapKind::kGrid, 10, 30},
        {"grid from its origin", line, 1, true, 10, 3, 7, 4, 9, SnapKind::kGrid, 3, 7},
        {"negative side", {"bz"}, 1, true, 10, 0, 0, -14, -16, SnapKind::kGrid, -10, -20},
        // Real-size millimetres at scale 1/50: a field step of 500 is 10 world units.
        {"step in real size",
         {"hs 50 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1", "lg0", "ly0"},
         1,
         true,
         500,
         0,
         0,
         26,
         4,
         SnapKind::kGrid,
         30,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing g;
        Load(g, c.drawing);
        ViewWindow v;
        v.ViewPixelRatio = c.ratio;
        v.SetView(0, 0, 10, 500, 500);
        Snapper s;
        s.ShowGrid(c.grid);
        s.SetGridStep(c.step);
        s.SetGridOrigin(c.ox, c.oy);
        PickIndexCache index;
        const SnapPoint p = s.At(c.x, c.y, {&g, &v, &scope.Attr(), &index});
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_NEAR(p.x, c.sx, 1e-9);
        EXPECT_NEAR(p.y, c.sy, 1e-9);
        if (c.kind == SnapKind::kEntity) {
            EXPECT_EQ(p.entityKind, kKindLine);
        }
    }
}

// Drafting snaps in a paper drawing seen at 10 pixels a unit: the pick box reaches half a unit.
TEST_F(SnapperTest, DraftingPointsAfterDefiningPointsAndBeforeTheGrid) {
    constexpr DraftSwitches kDefaults{};
    constexpr DraftSwitches kAll{true, true, true, true};
    constexpr DraftSwitches kNoCrossing{false, true, false, false};
    constexpr DraftSwitches kNone{false, false, false, false};
    // A horizontal line (0, 30)-(160, 30) crossed by a vertical one (100, 0)-(100, 80).
    const std::vector<const char*> cross = {"bz", "lg0", "ly0", "0 30 160 30", "100 0 100 80"};
    struct Case {
        const char* name;
        std::vector<const char*> drawing;
        DraftSwitches on;
        bool grid;
        double x, y;
        bool fromStart;  // the end of a line stroke from (50, 0)
        SnapKind kind;
        double sx, sy;
    };
    const Case cases[] = {
        {"crossing", cross, kDefaults, false, 100.3, 29.8, false, SnapKind::kIntersection, 100, 30},
        {"crossing off: as before", cross, kNoCrossing, false, 100.3, 29.8, false, SnapKind::kNone,
         100.3, 29.8},
        {"middle of a line", cross, kDefaults, false, 80.2, 30.3, false, SnapKind::kMidpoint, 80,
         30},
        {"middle off: as before", cross, kNone, false, 80.2, 30.3, false, SnapKind::kNone, 80.2,
         30.3},
        {"beyond the box", cross, kDefaults, false, 100.6, 30, false, SnapKind::kNone, 100.6, 30},
        {"on the line, nearest off", cross, kDefaults, false, 50.2, 30.3, false, SnapKind::kNone,
         50.2, 30.3},
        {"on the line, nearest on", cross, kAll, false, 50.2, 30.3, false, SnapKind::kNearest, 50.2,
         30},
        {"foot from the start", cross, kAll, false, 50.3, 29.8, true, SnapKind::kPerpendicular, 50,
         30},
        {"foot without a start", cross, kAll, false, 50.3, 29.8, false, SnapKind::kNearest, 50.3,
         30},
        {"drafting before the grid", cross, kDefaults, true, 80.2, 30.3, false, SnapKind::kMidpoint,
         80, 30},
        {"grid when nothing is near", cross, kAll, true, 42, 58, false, SnapKind::kGrid, 40, 60},
        // A line ending on the crossing: its defining point comes first.
        {"defining point before a crossing",
         {"bz", "lg0", "ly0", "0 30 160 30", "100 0 100 80", "100 30 130 60"},
         kDefaults,
         false,
         100.3,
         29.8,
         false,
         SnapKind::kEntity,
         100,
         30},
        // The middle (100, 30) is nearer, but a crossing (100.3, 30) is in the box.
        {"crossing before a middle",
         {"bz", "lg0", "ly0", "0 30 200 30", "100.3 0 100.3 80"},
         kDefaults,
         false,
         100.1,
         30.1,
         false,
         SnapKind::kIntersection,
         100.3,
         30},
        {"nearest of two crossings",
         {"bz", "lg0", "ly0", "0 30 160 30", "100 0 100 80", "100.6 0 100.6 80"},
         kDefaults,
         false,
         100.4,
         30,
         false,
         SnapKind::kIntersection,
         100.6,
         30},
        // y = 30 meets the circle of radius 50 about (100, 70) where x - 100 = ±30.
        {"line and circle",
         {"bz", "lg0", "ly0", "0 30 200 30", "ci 100 70 50"},
         kDefaults,
         false,
         130.2,
         30.3,
         false,
         SnapKind::kIntersection,
         130,
         30},
        {"middle of an arc",
         {"bz", "lg0", "ly0", "ci 0 0 10 0 90 1 0"},
         kDefaults,
         false,
         7.2,
         7.0,
         false,
         SnapKind::kMidpoint,
         10 * std::sqrt(0.5),
         10 * std::sqrt(0.5)},
        // Elsewhere on the circle's outline its centre is taken, as before.
        {"circle's centre away from the crossing",
         {"bz", "lg0", "ly0", "0 30 200 30", "ci 100 70 50"},
         kDefaults,
         false,
         140.2,
         40.1,
         false,
         SnapKind::kEntity,
         100,
         70},
        {"middle of a solid's edge",
         {"bz", "lg0", "ly0", "sl 10 10 30 10 20 40"},
         kDefaults,
         false,
         20.2,
         10.3,
         false,
         SnapKind::kMidpoint,
         20,
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing g;
        Load(g, c.drawing);
        ViewWindow v;
        v.SetView(0, 0, 10, 2000, 2000);
        Snapper s;
        s.SetDraftSwitches(c.on);
        s.ShowGrid(c.grid);
        s.SetGridStep(20);
        const SnapPoint start{50, 0, SnapKind::kNone, 0};
        // With the pick grid and without it, the same answer.
        PickIndexCache index;
        for (PickIndexCache* grid : {&index, static_cast<PickIndexCache*>(nullptr)}) {
            const SnapPoint p =
                s.At(c.x, c.y, {&g, &v, &scope.Attr(), grid}, c.fromStart ? &start : nullptr);
            EXPECT_EQ(p.kind, c.kind);
            EXPECT_NEAR(p.x, c.sx, 1e-12);
            EXPECT_NEAR(p.y, c.sy, 1e-12);
        }
    }
}

TEST_F(SnapperTest, DraftingPointsOfHiddenLayersAndAuxiliaryLinesAreNotTaken) {
    Drawing g;
    Load(g, {"bz", "lg0", "ly1", "0 30 160 30", "ly0", "100 0 100 80"});
    ViewWindow v;
    v.SetView(0, 0, 10, 2000, 2000);
    Snapper s;
    EXPECT_EQ(s.At(100.3, 29.8, {&g, &v, &scope.Attr(), nullptr}).kind, SnapKind::kIntersection);
    scope.Attr().SetLayer(1, 3, 1.0, QString(), QString());  // layer 1 of group 0 hidden
    EXPECT_EQ(s.At(100.3, 29.8, {&g, &v, &scope.Attr(), nullptr}).kind, SnapKind::kNone);
    // The visible line's middle is still taken.
    EXPECT_EQ(s.At(100.3, 40.2, {&g, &v, &scope.Attr(), nullptr}).kind, SnapKind::kMidpoint);
}

TEST_F(SnapperTest, HiddenLayersAndNoDrawingGiveNoEntityPoint) {
    Drawing g;
    Load(g, {"bz", "lg0", "ly1", "10 10 30 10"});
    ViewWindow v;
    v.SetView(0, 0, 10, 500, 500);
    Snapper s;
    scope.Attr().SetLayer(1, 3, 1.0, QString(), QString());  // layer 1 of group 0 hidden
    EXPECT_EQ(s.At(10, 10, {&g, &v, &scope.Attr(), nullptr}).kind, SnapKind::kNone);
    s.ShowGrid(true);
    const SnapPoint p = s.At(12, 14, {nullptr, &v, nullptr, nullptr});
    EXPECT_EQ(p.kind, SnapKind::kGrid);
    EXPECT_DOUBLE_EQ(p.x, 10.0);
    EXPECT_DOUBLE_EQ(p.y, 10.0);
}

TEST_F(SnapperTest, GridLinesThroughTheOriginAndNoneWhenTooDense) {
    struct Case {
        const char* name;
        bool shown;
        double step, ox;
        int lineAt;  // a column with a grid line; -1: no grid drawn at all
    };
    const Case cases[] = {
        {"hidden", false, 10, 0, -1},       {"step 10", true, 10, 0, 100},
        {"moved origin", true, 10, 3, 130}, {"more than 100 lines", true, 0.3, 0, -1},
        {"no step", true, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Snapper s;
        s.ShowGrid(c.shown);
        s.SetGridStep(c.step);
        s.SetGridOrigin(c.ox, 0);
        const auto lines = s.GridLines(nullptr);
        EXPECT_EQ(static_cast<bool>(lines), c.shown);
        QtCanvas canvas(400, 300);
        scope.SetView(0, 0, 10, 400, 300);
        scope.Use(canvas);
        if (lines) lines(canvas);
        int silver = 0;
        for (int x = 0; x < 400; ++x) silver += canvas.Image().pixel(x, 150) == kSilverPx;
        if (c.lineAt < 0) {
            EXPECT_EQ(silver, 0);
        } else {
            EXPECT_EQ(canvas.Image().pixel(c.lineAt, 150), kSilverPx);
            EXPECT_NE(canvas.Image().pixel(c.lineAt + 5, 150), kSilverPx);
        }
    }
}

}  // namespace
