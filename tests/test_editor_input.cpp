// Drawing with the editor core: line strokes and taps with their snapping, Esc taking back
// the newest addition, three-point arcs in two strokes, and the grid origin.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/EditorCore.h"
#include "render/QtCanvas.h"
#include "render/ScratchPoints.h"
#include "tests/EditorTenPixelView.h"
#include "util/Geometry.h"

namespace {

using namespace ten_pixel_view;

class EditorInputTest : public TenPixelViewFixture {
  protected:
    void Stroke(double x1, double y1, double x2, double y2) {
        Drag(Px(x1), Py(y1), Px(x2), Py(y2));
    }
    void Tap(double x, double y) { Click(Px(x), Py(y)); }
    const LineEntity& LastLine() const {
        return core->Model()->Entities().lines[core->Model()->Entities().lines.Count() - 1];
    }
    const ArcEntity& LastArc() const {
        return core->Model()->Entities().arcs[core->Model()->Entities().arcs.Count() - 1];
    }
};

TEST_F(EditorInputTest, StrokesAddLinesAndTapsAddPoints) {
    StartAt(kPaper);
    core->SetMode(kModeLine);
    Stroke(1, 1, 11, 1);
    ASSERT_EQ(core->Model()->Entities().lines.Count(), 1);
    EXPECT_DOUBLE_EQ(LastLine().x2 - LastLine().x1, 10.0);  // 100 pixels at 10 a unit
    EXPECT_EQ(host.counter, QStringLiteral("線:1　点:0　円弧:0"));
    EXPECT_DOUBLE_EQ(host.waited, 0.2);
    Tap(20, 20);
    ASSERT_EQ(core->Model()->Entities().points.Count(), 1);
    EXPECT_DOUBLE_EQ(core->Model()->Entities().points[0].px, 20.0);
    EXPECT_EQ(host.counter, QStringLiteral("線:1　点:1　円弧:0"));
}

TEST_F(EditorInputTest, LayerGroupScaleTurnsWorldIntoFileUnits) {
    StartAt("hd\r\nhs 50 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nlg0\r\nly0\r\n");
    core->SetMode(kModeLine);
    Stroke(1, 1, 11, 1);
    ASSERT_EQ(core->Model()->Entities().lines.Count(), 1);
    EXPECT_DOUBLE_EQ(LastLine().x2 - LastLine().x1, 500.0);
}

TEST_F(EditorInputTest, StrokeSnapsToEntityPointAndMarksIt) {
    StartAt(kPaper + "10 10 30 10\r\n");
    core->SetMode(kModeLine);
    // 3 pixels from the line's first end.
    Drag(Px(10) + 3, Py(10) - 2, Px(25), Py(40));
    ASSERT_EQ(core->Model()->Entities().lines.Count(), 2);
    EXPECT_DOUBLE_EQ(LastLine().x1, 10.0);
    EXPECT_DOUBLE_EQ(LastLine().y1, 10.0);
    EXPECT_DOUBLE_EQ(LastLine().x2, 25.0);
    // The 10-pixel square was on screen during the pause, in the colour of new lines.
    const QRgb mark = QtCanvas::ToRgb32(core->Model()->LastDisplayColour());
    EXPECT_EQ(host.atWait.pixel(Px(10) - 5, Py(10)), mark);
    EXPECT_EQ(host.atWait.pixel(Px(10), Py(10) - 5), mark);
    // ... and is gone after the redraw that follows.
    EXPECT_NE(core->PaintArea().pixel(Px(10), Py(10) - 5), mark);
}

TEST_F(EditorInputTest, GridSnapping) {
    StartAt(kPaper, kGridOn);
    ASSERT_TRUE(core->GridShown());
    core->SetMode(kModeLine);
    Stroke(4.9, 5.1, 24, 36);
    ASSERT_EQ(core->Model()->Entities().lines.Count(), 1);
    EXPECT_DOUBLE_EQ(LastLine().x1, 0.0);
    EXPECT_DOUBLE_EQ(LastLine().y1, 10.0);
    EXPECT_DOUBLE_EQ(LastLine().x2, 20.0);
    EXPECT_DOUBLE_EQ(LastLine().y2, 40.0);
    // Both ends on one node: a point.
    Stroke(1, 1, 4, 4);
    EXPECT_EQ(core->Model()->Entities().lines.Count(), 1);
    ASSERT_EQ(core->Model()->Entities().points.Count(), 1);
    EXPECT_DOUBLE_EQ(core->Model()->Entities().points[0].px, 0.0);
    // The origin moved to (3, 7): x snaps from 3 and y from 7 (from 3 it would go to 17). A
    // vertical stroke is a line, not a point.
    core->MoveGridOrigin(3, 7);
    Stroke(4, 9, 4, 25);
    ASSERT_EQ(core->Model()->Entities().lines.Count(), 2);
    EXPECT_DOUBLE_EQ(LastLine().x1, 3.0);
    EXPECT_DOUBLE_EQ(LastLine().y1, 7.0);
    EXPECT_DOUBLE_EQ(LastLine().x2, 3.0);
    EXPECT_DOUBLE_EQ(LastLine().y2, 27.0);
}

TEST_F(EditorInputTest, EscTakesBackNewestFirst) {
    StartAt(kPaper + "pt 30 30\r\n");
    core->SetMode(kModeLine);
    Stroke(1, 1, 11, 1);
    Tap(20, 20);
    Stroke(1, 40, 11, 40);
    EXPECT_EQ(core->Model()->Entities().order.Count(), 4);
    for (int left : {2, 1, 0}) {
        EXPECT_TRUE(core->KeyPressed({Qt::Key_Escape, false}));
        EXPECT_EQ(core->Added().lines + core->Added().points, left);
    }
    EXPECT_EQ(core->Model()->Entities().order.Count(), 1);  // the drawing as the host passed it
    EXPECT_EQ(core->Model()->Entities().points.Count(), 1);
    EXPECT_EQ(host.counter, QStringLiteral("線:0　点:0　円弧:0"));
    EXPECT_EQ(host.beeps, 0);
    core->KeyPressed({Qt::Key_Escape, false});
    EXPECT_EQ(host.beeps, 1);
    EXPECT_EQ(core->Model()->Entities().order.Count(), 1);
}

// A held Esc repeats; the repeats are taken, so that they reach no control, and take nothing
// back: one press, one entity.
TEST_F(EditorInputTest, EscAutoRepeatsTakeNothingBack) {
    StartAt(kPaper + "pt 30 30\r\n");
    core->SetMode(kModeLine);
    for (int y : {1, 20, 40}) Stroke(1, y, 11, y);
    ASSERT_EQ(core->Added().lines, 3);
    EXPECT_TRUE(core->KeyPressed({Qt::Key_Escape, false, false}));
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(core->KeyPressed({Qt::Key_Escape, false, true}));
    EXPECT_EQ(core->Added().lines, 2);
    EXPECT_EQ(host.beeps, 0);
    EXPECT_TRUE(core->KeyPressed({Qt::Key_Escape, false, false}));
    EXPECT_EQ(core->Added().lines, 1);
}

// Where the system sends the repeats of a held key as a release and a new press, the key is
// still down at both: one press still takes back one entity, and the picture waits for the
// real release to be drawn without it.
TEST_F(EditorInputTest, EscRepeatsSentAsReleaseAndPressTakeNothingBack) {
    StartAt(kPaper + "pt 30 30\r\n");
    core->SetMode(kModeLine);
    for (int y : {1, 20, 40}) Stroke(1, y, 11, y);
    ASSERT_EQ(core->Added().lines, 3);
    ProcessStateScope::HoldEsc(true);
    const int started = core->Counts().started;
    core->KeyPressed({Qt::Key_Escape});
    for (int i = 0; i < 5; ++i) {
        core->KeyReleased({Qt::Key_Escape});
        core->KeyPressed({Qt::Key_Escape});
    }
    EXPECT_EQ(core->Added().lines, 2);
    EXPECT_EQ(core->Counts().started, started);  // nothing drawn while the key is down
    ProcessStateScope::HoldEsc(false);
    core->KeyReleased({Qt::Key_Escape});
    EXPECT_EQ(core->Counts().started, started + 1);
    EXPECT_EQ(core->PaintArea(), *core->Picture());
    core->KeyPressed({Qt::Key_Escape});
    EXPECT_EQ(core->Added().lines, 1);
}

// With Shift held at the release, a line's end lies on the nearest direction from its start
// that is a multiple of 15 degrees: the pointer's point projected onto it, with no snap for
// the end. Horizontal and vertical ends keep the start's y or x exactly. The start snaps as
// ever: here to the point (20, 20).
TEST_F(EditorInputTest, ShiftLocksTheLineToMultiplesOfFifteenDegrees) {
    StartAt(kPaper + "pt 20 20\r\npt 30.3 20.4\r\n");
    core->SetMode(kModeLine);
    const struct {
        double x, y;     // where the stroke ends
        double degrees;  // the direction of the line drawn
    } rows[] = {
        {30.3, 20.4, 0}, {10, 19.5, 180}, {19.6, 31, 90}, {20.4, 10, -90},
        {30, 30, 45},    {30, 25.5, 30},  {10, 25, 150},  {25, 10, -60},
        {12, 16, -150},  {21, 35, 90},    {35, 22.3, 15}, {14, 9.5, -120},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "to " << r.x << ", " << r.y);
        const int before = core->Model()->Entities().lines.Count();
        core->PointerDown(Px(20.2), Py(19.8), kMouseLeft);
        core->PointerMove(Px(r.x), Py(r.y));
        core->PointerUp(Px(r.x), Py(r.y), true);
        ASSERT_EQ(core->Model()->Entities().lines.Count(), before + 1);
        const LineEntity& l = LastLine();
        EXPECT_EQ(l.x1, 20.0);
        EXPECT_EQ(l.y1, 20.0);
        const double dx = l.x2 - l.x1, dy = l.y2 - l.y1;
        EXPECT_NEAR(std::atan2(dy, dx) * 180 / kPi, r.degrees, 1e-9);
        // The projection of the pointer's point (the pixel it was on) onto that direction.
        const double a = r.degrees * kPi / 180;
        const double px = core->DevToWorldX(Px(r.x)) - 20, py = core->DevToWorldY(Py(r.y)) - 20;
        EXPECT_NEAR(std::hypot(dx, dy), px * std::cos(a) + py * std::sin(a), 1e-9);
        if (r.degrees == 0 || r.degrees == 180) {
            EXPECT_EQ(l.y2, l.y1);
        }
        if (r.degrees == 90 || r.degrees == -90) {
            EXPECT_EQ(l.x2, l.x1);
        }
    }
    // The first row ended 1 pixel from the point (30.3, 20.4), inside the pick box: without
    // Shift it snaps there.
    core->PointerDown(Px(20.2), Py(19.8), kMouseLeft);
    core->PointerUp(Px(30.3), Py(20.4), false);
    EXPECT_DOUBLE_EQ(LastLine().x2, 30.3);
    EXPECT_DOUBLE_EQ(LastLine().y2, 20.4);
}

// Ctrl+Z takes back as Esc does; Ctrl+Y and Ctrl+Shift+Z put back what was taken back, newest
// first, until something is added; with nothing to put back, the beep. Each row is a series
// of steps after three strokes: a line, a point (tap) and a second line.
TEST_F(EditorInputTest, UndoAndRedoSequences) {
    enum Step { kEsc, kCtrlZ, kCtrlY, kCtrlShiftZ, kCtrlYRepeat, kStroke };
    struct Row {
        const char* name;
        std::vector<Step> steps;
        int lines, points;  // added after the steps
        int beeps;
        QString lastKind;  // the kind of the newest entity: "line", "point" or "" for the host's
    };
    const Row rows[] = {
        {"Esc then Ctrl+Y", {kEsc, kCtrlY}, 2, 1, 0, "line"},
        {"Ctrl+Z then Ctrl+Shift+Z", {kCtrlZ, kCtrlShiftZ}, 2, 1, 0, "line"},
        {"two back, two forth", {kEsc, kCtrlZ, kCtrlY, kCtrlY}, 2, 1, 0, "line"},
        {"two back, one forth", {kEsc, kEsc, kCtrlY}, 1, 1, 0, "point"},
        {"nothing to put back", {kCtrlY}, 2, 1, 1, "line"},
        {"all back and forth",
         {kEsc, kEsc, kEsc, kEsc, kCtrlY, kCtrlY, kCtrlY, kCtrlY},
         2,
         1,
         2,
         "line"},
        {"an addition clears", {kEsc, kEsc, kStroke, kCtrlY}, 2, 0, 1, "line"},
        {"auto-repeat puts back nothing", {kEsc, kEsc, kCtrlYRepeat}, 1, 0, 0, "line"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (core && core->Model()) core->Closed();
        host = EditorTestHost();
        StartAt(kPaper + "pt 30 30\r\n");
        core->SetMode(kModeLine);
        Stroke(1, 1, 11, 1);
        Tap(20, 20);
        Stroke(1, 40, 11, 40);
        for (Step step : row.steps) {
            switch (step) {
                case kEsc:
                    EXPECT_TRUE(core->KeyPressed({Qt::Key_Escape}));
                    break;
                case kCtrlZ:
                    EXPECT_TRUE(core->KeyPressed({Qt::Key_Z, false, false, true}));
                    break;
                case kCtrlY:
                    EXPECT_TRUE(core->KeyPressed({Qt::Key_Y, false, false, true}));
                    break;
                case kCtrlShiftZ:
                    EXPECT_TRUE(core->KeyPressed({Qt::Key_Z, true, false, true}));
                    break;
                case kCtrlYRepeat:
                    EXPECT_TRUE(core->KeyPressed({Qt::Key_Y, false, true, true}));
                    break;
                case kStroke:
                    Stroke(1, 60, 11, 60);
                    break;
            }
        }
        EXPECT_EQ(core->Added().lines, row.lines);
        EXPECT_EQ(core->Added().points, row.points);
        EXPECT_EQ(host.beeps, row.beeps);
        EXPECT_EQ(core->Model()->Entities().lines.Count(), row.lines);
        EXPECT_EQ(core->Model()->Entities().points.Count(),
                  row.points + 1);  // the host's point stays
        EXPECT_EQ(core->Model()->Entities().order.Count(), row.lines + row.points + 1);
        EXPECT_EQ(host.counter, core->CounterText());
        const EntityRef last =
            core->Model()
                ->Entities()
                .order[static_cast<size_t>(core->Model()->Entities().order.Count()) - 1];
        EXPECT_EQ(last.kind, row.lastKind == u"line" ? kKindLine : kKindPoint);
    }
}

// What is put back is the very entity taken back, and OK writes it.
TEST_F(EditorInputTest, PutBackEntityIsTheOneTakenBack) {
    StartAt(kPaper + "pt 30 30\r\n");
    core->SetMode(kModeLine);
    Stroke(1, 1, 11, 5);
    const LineEntity drawn = LastLine();
    core->KeyPressed({Qt::Key_Escape});
    ASSERT_EQ(core->Model()->Entities().lines.Count(), 0);
    core->KeyPressed({Qt::Key_Y, false, false, true});
    ASSERT_EQ(core->Model()->Entities().lines.Count(), 1);
    const LineEntity back = LastLine();
    EXPECT_EQ(back.x1, drawn.x1);
    EXPECT_EQ(back.y1, drawn.y1);
    EXPECT_EQ(back.x2, drawn.x2);
    EXPECT_EQ(back.y2, drawn.y2);
    EXPECT_EQ(back.att.layerGroup, drawn.att.layerGroup);
    EXPECT_EQ(back.att.colour, drawn.att.colour);
    EXPECT_EQ(back.att.lineType, drawn.att.lineType);
    core->Ok();
    EXPECT_EQ(host.closes, 1);
    const QByteArray written = ReadAll(Path("JWC_TEMP.TXT"));
    EXPECT_TRUE(written.contains("\r\npt 30 30\r\n")) << written.constData();
    EXPECT_EQ(written.count("\r\n1 1 11 5\r\n"), 1) << written.constData();
}

// The arc through A = (10, 10), B = (20, 20), C = (30, 10): centre (20, 10), radius 10, and
// counter-clockwise from C through B to A, so from 0 to 180 degrees.
void ExpectArcABC(const ArcEntity& a) {
    EXPECT_NEAR(a.cx, 20.0, 1e-9);
    EXPECT_NEAR(a.cy, 10.0, 1e-9);
    EXPECT_NEAR(a.cr, 10.0, 1e-9);
    EXPECT_NEAR(a.startAngle, 0.0, 1e-9);
    EXPECT_NEAR(a.endAngle, 180.0, 1e-9);
    EXPECT_DOUBLE_EQ(a.axisRatio, 1.0);
    EXPECT_DOUBLE_EQ(a.tilt, 0.0);
}

TEST_F(EditorInputTest, ArcsFromTwoStrokes) {
    const QString tapPrompt = QStringLiteral(
        "【円弧作図】マウス左ドラッグ／ペンで円弧通過点～円弧終点を指定して下さい（Esc：直前削除"
        "）");
    const QString strokePrompt = QStringLiteral(
        "【円弧作図】マウス左ドラッグ／ペンで円弧終点を指定して下さい（Esc：直前削除）");
    StartAt(kPaper);
    core->SetMode(kModeArc);

    Stroke(10, 10, 20, 20);  // start and pass point
    EXPECT_TRUE(core->ArcPending());
    EXPECT_EQ(host.message, strokePrompt);
    Tap(30, 10);  // end point
    ASSERT_EQ(core->Model()->Entities().arcs.Count(), 1);
    ExpectArcABC(LastArc());
    EXPECT_EQ(host.counter, QStringLiteral("線:0　点:0　円弧:1"));
    EXPECT_EQ(host.message, EditorCore::ModeMessage(kModeArc));

    // Each arc is taken back before the next, or its ends and body would catch the strokes.
    core->KeyPressed({Qt::Key_Escape, false});
    EXPECT_EQ(core->Model()->Entities().arcs.Count(), 0);

    Tap(10, 10);  // start only
    EXPECT_EQ(host.message, tapPrompt);
    Stroke(20, 20, 30, 10);  // pass and end point
    ASSERT_EQ(core->Model()->Entities().arcs.Count(), 1);
    ExpectArcABC(LastArc());
    core->KeyPressed({Qt::Key_Escape, false});

    Stroke(10, 10, 20, 20);
    Stroke(35, 35, 30, 10);  // after a stroke the second stroke's start is ignored
    ASSERT_EQ(core->Model()->Entities().arcs.Count(), 1);
    ExpectArcABC(LastArc());
    core->KeyPressed({Qt::Key_Escape, false});

    // Collinear points, or a pass point on the start: a beep and no arc.
    Stroke(10, 10, 20, 10);
    Tap(30, 10);
    Tap(10, 10);
    Stroke(10, 10, 30, 10);
    EXPECT_EQ(core->Model()->Entities().arcs.Count(), 0);
    EXPECT_EQ(host.beeps, 2);
    EXPECT_FALSE(core->ArcPending());
    EXPECT_EQ(host.message, EditorCore::ModeMessage(kModeArc));
}

TEST_F(EditorInputTest, PendingArcEndsWithLineStrokeOrModeChange) {
    StartAt(kPaper + "10 10 30 10\r\n");
    core->SetMode(kModeArc);
    Stroke(10, 10, 20, 20);
    EXPECT_FALSE(core->FeedbackMarks().Empty());  // the start's mark and the trail
    core->SetMode(kModeLine);
    EXPECT_FALSE(core->ArcPending());
    EXPECT_TRUE(core->FeedbackMarks().Empty());
    Stroke(1, 1, 5, 1);
    EXPECT_EQ(core->Model()->Entities().lines.Count(), 2);

    core->SetMode(kModeArc);
    Stroke(10, 10, 20, 20);
    core->SetMode(kModeArc);  // choosing the arc mode again starts over
    EXPECT_FALSE(core->ArcPending());
    EXPECT_EQ(host.message, EditorCore::ModeMessage(kModeArc));
}

TEST_F(EditorInputTest, GridOriginPickedOnTheDrawing) {
    StartAt(kPaper + "13 17 30 30\r\n", kGridOn);
    core->SetMode(kModeGridBase);
    // 2 pixels from the line's end: the origin moves exactly there.
    Click(Px(13) + 2, Py(17));
    EXPECT_DOUBLE_EQ(core->GridOrigin().x(), 13.0);
    EXPECT_DOUBLE_EQ(core->GridOrigin().y(), 17.0);
    // The grid is redrawn through it: a vertical grid line at x = 23.
    EXPECT_EQ(core->PaintArea().pixel(Px(23), Py(45)), 0xFFC0C0C0);
    // Empty paper: the origin moves to a node of the same grid.
    Click(Px(36), Py(44));
    EXPECT_DOUBLE_EQ(core->GridOrigin().x(), 33.0);
    EXPECT_DOUBLE_EQ(core->GridOrigin().y(), 47.0);
    // Grid off and nothing picked: nothing moves.
    host.grid = false;
    core->SetGridShown(false);
    Click(Px(5), Py(5));
    EXPECT_DOUBLE_EQ(core->GridOrigin().x(), 33.0);
    EXPECT_DOUBLE_EQ(core->GridOrigin().y(), 47.0);
}

}  // namespace
