// The editor core without a window: start-up and the settings file, OK and Cancel, and every
// way of changing the view, driven by device events in paint-area pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <QDir>
#include <QTemporaryDir>

#include "editor/EditorCore.h"
#include "platform/KeyState.h"
#include "tests/EditorTestHost.h"
#include "tests/StateScope.h"
#include "tests/TestSupport.h"

namespace {

constexpr int kW = 400;
constexpr int kH = 300;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBluePx = 0xFF0000FF;

// Two points: extents (0, 0)-(100, 50); in 400 x 300 pixels the fit gives 3.6 pixels a unit.
const QByteArray kTwoPoints = "hd\r\nlg0\r\nly0\r\npt 0 0\r\npt 100 50\r\n";

QByteArray DatBytes(const QByteArray& lines) {
    return QByteArray("\xEF\xBB\xBF") + lines;
}

struct ViewBox {
    double minX, minY, maxX, maxY, scale;
};

int InkPixels(const QImage& img) {
    int n = 0;
    for (int y = 1; y < img.height() - 1; ++y)
        for (int x = 1; x < img.width() - 1; ++x)
            if (img.pixel(x, y) != kWhite) ++n;
    return n;
}

// Ink on the pixel (x, y) or next to it: a point is drawn as a small ring around its pixel.
bool InkAround(const QImage& img, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (img.pixel(x + dx, y + dy) != kWhite) return true;
    return false;
}

class EditorCoreTest : public EditorCoreFixture {
  protected:
    ViewBox CurrentView() const {
        const ViewWindow& v = core->View();
        return {v.ViewMinX, v.ViewMinY, v.ViewMaxX, v.ViewMaxY, v.ViewScale};
    }

    void ExpectView(const ViewBox& b, double tol = 1e-9) const {
        const ViewWindow& v = core->View();
        EXPECT_NEAR(v.ViewMinX, b.minX, tol);
        EXPECT_NEAR(v.ViewMinY, b.minY, tol);
        EXPECT_NEAR(v.ViewMaxX, b.maxX, tol);
        EXPECT_NEAR(v.ViewMaxY, b.maxY, tol);
        EXPECT_NEAR(v.ViewScale, b.scale, tol);
    }

    // Drags a tall box and then a wide one towards the lower right in a w x h paint area: each
    // box is wholly in view and just fits, at the smaller of the two scales.
    template <class DragFn>
    void ZoomToBoxes(int w, int h, DragFn drag) {
        const int boxes[2][4] = {{100, 50, 150, 250}, {50, 100, 250, 130}};
        for (const auto& b : boxes) {
            const double x1 = core->DevToWorldX(b[0]), x2 = core->DevToWorldX(b[2]);
            const double y1 = core->DevToWorldY(b[3]), y2 = core->DevToWorldY(b[1]);
            drag(b[0], b[1], b[2], b[3]);
            EXPECT_LE(core->View().ViewMinX, x1 + 1e-9);
            EXPECT_GE(core->View().ViewMaxX, x2 - 1e-9);
            EXPECT_LE(core->View().ViewMinY, y1 + 1e-9);
            EXPECT_GE(core->View().ViewMaxY, y2 - 1e-9);
            EXPECT_NEAR(core->View().ViewScale, std::min(w / (x2 - x1), h / (y2 - y1)), 1e-9);
        }
    }
};

// ---- Start-up and the settings file ----

TEST_F(EditorCoreTest, StartsWithDefaultsWithoutSettingsFile) {
    Start("hd\r\nhs 50 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nlg0\r\nly0\r\npt 0 0\r\n");
    // No stored geometry: the window opens at its first-run geometry.
    EXPECT_EQ(host.placements, 1);
    EXPECT_FALSE(host.placed.has_value());
    EXPECT_EQ(host.colors.size(), 266);
    EXPECT_EQ(host.ltypes.size(), 51);
    EXPECT_EQ(host.colors.front(), QStringLiteral("現在線色"));
    EXPECT_EQ(host.colors[9], QStringLiteral("線色9"));
    EXPECT_EQ(host.colors.back(), QStringLiteral("SXF-256"));
    EXPECT_EQ(host.ltypes[10], QStringLiteral("ランダム線1"));
    EXPECT_EQ(host.ltypes[15], QStringLiteral("倍長線種1"));
    EXPECT_EQ(host.ltypes.back(), QStringLiteral("SXF-32"));
    EXPECT_EQ(host.color, 0);
    EXPECT_EQ(host.ltype, 0);
    EXPECT_FALSE(host.grid);
    // 10 paper millimetres at the layer group's scale 50, in real-size units.
    EXPECT_EQ(host.step, QStringLiteral("500"));
    EXPECT_EQ(host.unit, QStringLiteral("実寸mm"));
    EXPECT_EQ(host.message,
              QStringLiteral("【画面操作】マウス左ドラッグ／ペンでの拡大縮小移動が出来ます"));
    EXPECT_EQ(host.counter, QStringLiteral("線:0　点:0"));
    EXPECT_TRUE(core->Started());
    EXPECT_EQ(core->HostEntityCount(), 1);
    EXPECT_TRUE(core->Picture().has_value());  // the first paint drew the picture
}

TEST_F(EditorCoreTest, SettingsFileLinesApply) {
    struct Case {
        const char* name;
        QByteArray dat;
        WindowRect geometry;
        int col, ltp;
        bool grid;
        QString step;
        double gridStep;
    };
    const Case cases[] = {
        {"four lines", "10\r\n20\r\n900\r\n700\r\n", {10, 20, 900, 700}, 0, 0, false, "10", 10.0},
        {"ten lines",
         "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n0\r\n1\r\n2.5\r\n99\r\n",
         {1, 2, 3, 4},
         5,
         6,
         true,
         "2.5",
         2.5},
        {"step 0",
         "1\r\n2\r\n3\r\n4\r\n0\r\n0\r\n0\r\n0\r\n0\r\n",
         {1, 2, 3, 4},
         0,
         0,
         false,
         "0",
         1e-5},
        {"not numbers", "x\r\n\r\n", {0, 0, 320, 240}, 0, 0, false, "10", 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host = EditorTestHost{};
        Start("hd\r\nbz\r\npt 0 0\r\n", DatBytes(c.dat));
        // A line that is not a number gives 0; missing lines keep the defaults.
        EXPECT_EQ(host.geometry, c.geometry);
        EXPECT_EQ(host.color, c.col);
        EXPECT_EQ(host.ltype, c.ltp);
        EXPECT_EQ(host.grid, c.grid);
        EXPECT_EQ(core->GridShown(), c.grid);
        EXPECT_EQ(host.step, c.step);
        EXPECT_DOUBLE_EQ(core->GridStep(), c.gridStep);
        EXPECT_EQ(host.unit, QStringLiteral("図寸mm"));
        core->Closed();
        core.reset();
    }
}

// A colour or line-type entry outside its list selects the list's first entry: new entities
// take the drawing's current colour and line type (not a pen number the host does not have),
// and the first entries are stored back.
TEST_F(EditorCoreTest, ColourAndLineTypeOutsideTheListsSelectTheFirstEntry) {
    struct Case {
        const char* col;
        const char* ltp;
        int selectedCol, selectedLtp;
        const char* commands;  // written before the new line
    };
    const Case cases[] = {
        {"300", "60", 0, 0, ""},
        {"266", "51", 0, 0, ""},
        {"-1", "-1", 0, 0, ""},
        {"x", "", 0, 0, ""},
        {"265", "50", 265, 50, "lc356\r\nlt62\r\n"},  // SXF-256 and SXF line type 32
        {"9", "5", 9, 5, "lc9\r\nlt5\r\n"},
    };
    // The drawing's current colour 3 and line type 4: the first "lc" and "lt" of the file.
    const QByteArray temp = "hd\r\nbz\r\nlg0\r\nly0\r\nlc3\r\nlt4\r\n0 0 100 50\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.col << " " << c.ltp);
        host = EditorTestHost{};
        Start(temp, DatBytes(QByteArray("50\r\n50\r\n900\r\n700\r\n") + c.col + "\r\n" + c.ltp +
                             "\r\n0\r\n0\r\n10\r\n"));
        EXPECT_EQ(host.color, c.selectedCol);
        EXPECT_EQ(host.ltype, c.selectedLtp);
        core->SetMode(kModeLine);
        Drag(10, 10, 110, 10);
        ASSERT_EQ(core->Added().lines, 1);
        core->Ok();
        const QByteArray out = ReadAll(Path("JWC_TEMP.TXT"));
        const QList<QByteArray> lines = out.split('\n');
        // The fixture, the commands of the new line's colour and line type where they differ
        // from the current ones, and the new line.
        const QByteArray expected = temp + c.commands;
        EXPECT_TRUE(out.startsWith(expected)) << out.toStdString();
        EXPECT_EQ(lines.size(), expected.count('\n') + 2) << out.toStdString();
        const QList<QByteArray> stored = ReadAll(Path("vantle.dat")).split('\n');
        ASSERT_GE(stored.size(), 6);
        EXPECT_EQ(stored[4].trimmed().toInt(), c.selectedCol);
        EXPECT_EQ(stored[5].trimmed().toInt(), c.selectedLtp);
        core.reset();
    }
}

TEST_F(EditorCoreTest, GridFromSettingsIsInTheFirstPicture) {
    // Grid on, step 10 in paper coordinates: the view of about 111 x 83 units gets lines.
    Start("hd\r\nbz\r\npt 0 0\r\npt 100 50\r\n",
          DatBytes("50\r\n50\r\n320\r\n240\r\n0\r\n0\r\n0\r\n1\r\n10\r\n"));
    ASSERT_TRUE(host.grid);
    const QImage& img = core->PaintArea();
    int silver = 0;
    for (int x = 1; x < kW - 1; ++x)
        if (img.pixel(x, kH / 3) == 0xFFC0C0C0) ++silver;
    EXPECT_GE(silver, 10);  // the vertical lines, 10 units apart, cross the row

    // Typing a step switches the grid off and redraws without it.
    core->SetGridStepText(QStringLiteral("5"));
    EXPECT_FALSE(core->GridShown());
    EXPECT_FALSE(host.grid);
    EXPECT_DOUBLE_EQ(core->GridStep(), 5.0);
    int after = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (img.pixel(x, y) == 0xFFC0C0C0) ++after;
    EXPECT_EQ(after, 0);
}

TEST_F(EditorCoreTest, CancelKeepsExchangeFileAndWritesSettings) {
    const QByteArray temp =
        "hd\r\nhs 50 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nlg0\r\nly0\r\n"
        "10 0 100 0\r\n";
    Start(temp);
    core->SetColour(3);
    core->SetLineType(2);
    core->SetGridStepText(QStringLiteral("250"));  // real-size millimetres: 5 on paper
    host.geometry = {70, 80, 640, 480};
    core->Cancel();
    EXPECT_EQ(host.closes, 1);
    EXPECT_FALSE(core->Accepted());
    EXPECT_EQ(ReadAll(Path("JWC_TEMP.TXT")), temp);
    EXPECT_EQ(ReadAll(Path("vantle.dat")),
              DatBytes("70\r\n80\r\n640\r\n480\r\n3\r\n2\r\n0\r\n0\r\n5\r\n"));
    EXPECT_EQ(core->Context().attr, nullptr);  // the core's display attributes are freed
}

TEST_F(EditorCoreTest, OkWithNothingAddedOnlyShowsTheMessage) {
    Start(kTwoPoints);
    core->Ok();
    EXPECT_EQ(host.boxes, QStringList{QStringLiteral("作図していません")});
    EXPECT_EQ(host.closes, 0);
    EXPECT_TRUE(core->Model());
    EXPECT_EQ(ReadAll(Path("JWC_TEMP.TXT")), kTwoPoints);
    EXPECT_FALSE(QFile::exists(Path("vantle.dat")));

    // A line added and taken back with Esc leaves nothing to write either.
    core->AddLineOrPoint(0, 0, 10, 0);
    EXPECT_TRUE(Key(Qt::Key_Escape));
    EXPECT_EQ(core->Added().lines, 0);
    EXPECT_EQ(core->Model()->Entities().order.Count(), 2);
    core->Ok();
    EXPECT_EQ(host.boxes.size(), 2);
    EXPECT_EQ(host.closes, 0);
    // Nothing left to take back: a beep.
    EXPECT_TRUE(Key(Qt::Key_Escape));
    EXPECT_EQ(host.beeps, 1);
}

TEST_F(EditorCoreTest, OkWritesEntitiesMovedByReferencePointWhenHostPassedNone) {
    struct Case {
        const char* name;
        QByteArray temp;
        const char* expectedLine;
    };
    const Case cases[] = {
        {"no entities", "hd\r\nbz\r\nhp1 100 200\r\nlg0\r\nly0\r\n", "100 200 110 200"},
        {"with entities", "hd\r\nbz\r\nhp1 100 200\r\nlg0\r\nly0\r\npt 5 5\r\n", "0 0 10 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.temp, DatBytes("1\r\n2\r\n300\r\n200\r\n0\r\n0\r\n0\r\n1\r\n10\r\n"));
        core->AddLineOrPoint(0, 0, 10, 0);
        host.color = 2;
        host.step = QStringLiteral("x");  // not a number: the step floor
        core->Ok();
        EXPECT_EQ(host.closes, 1);
        EXPECT_TRUE(core->Accepted());
        EXPECT_FALSE(core->Model());
        const QByteArray out = ReadAll(Path("JWC_TEMP.TXT"));
        EXPECT_TRUE(out.startsWith("hd\r\n")) << out.constData();
        EXPECT_TRUE(out.contains(QByteArray(c.expectedLine) + "\r\n")) << out.constData();
        // The controls as OK read them went to the settings file.
        EXPECT_TRUE(ReadAll(Path("vantle.dat")).endsWith("\r\n2\r\n0\r\n0\r\n1\r\n1E-5\r\n"))
            << ReadAll(Path("vantle.dat")).constData();
        core.reset();
        host.closes = 0;
    }
}

TEST_F(EditorCoreTest, ZeroSizePaintAreaWaitsForPixelsBeforeFitting) {
    Start(kTwoPoints, {}, 0, 0);
    EXPECT_EQ(core->View().ViewScale, 0.0);
    Key(Qt::Key_PageUp);
    core->WheelDown(0, 0);
    Key(Qt::Key_End);
    EXPECT_EQ(core->View().ViewScale, 0.0);
    core->PaintAreaResized(kW, kH);
    EXPECT_DOUBLE_EQ(core->View().ViewScale, 3.6);
    EXPECT_DOUBLE_EQ((core->View().ViewMinX + core->View().ViewMaxX) / 2, 50.0);
    core->Paint();
    EXPECT_GT(InkPixels(core->PaintArea()), 0);
}

// ---- View gestures in the view mode ----

TEST_F(EditorCoreTest, ViewGestures) {
    Start(kTwoPoints);
    const ViewBox fit = CurrentView();
    const double s = fit.scale;

    // A click centres on the clicked point at the same scale.
    const double cx = core->DevToWorldX(120), cy = core->DevToWorldY(80);
    Click(120, 80);
    EXPECT_NEAR((core->View().ViewMinX + core->View().ViewMaxX) / 2, cx, 1e-9);
    EXPECT_NEAR((core->View().ViewMinY + core->View().ViewMaxY) / 2, cy, 1e-9);
    EXPECT_DOUBLE_EQ(core->View().ViewScale, s);

    // A 100 x 3 drag towards the lower right recentres instead of zooming.
    const double px = core->DevToWorldX(100), py = core->DevToWorldY(100);
    Drag(100, 100, 200, 103);
    EXPECT_NEAR((core->View().ViewMinX + core->View().ViewMaxX) / 2, px, 1e-9);
    EXPECT_NEAR((core->View().ViewMinY + core->View().ViewMaxY) / 2, py, 1e-9);
    EXPECT_DOUBLE_EQ(core->View().ViewScale, s);

    // Towards the lower right over half the width and height: the scale doubles, centred.
    const ViewBox before = CurrentView();
    Drag(100, 75, 300, 225);
    EXPECT_NEAR(core->View().ViewScale, 2 * s, 1e-9);
    EXPECT_NEAR((core->View().ViewMinX + core->View().ViewMaxX) / 2,
                (before.minX + before.maxX) / 2, 1e-9);
    EXPECT_TRUE(core->FeedbackMarks().Empty());

    // Towards the upper left, whatever its size: half the scale, centred on its midpoint.
    const double mx = (core->DevToWorldX(390) + core->DevToWorldX(380)) / 2;
    const double my = (core->DevToWorldY(290) + core->DevToWorldY(270)) / 2;
    Drag(390, 290, 380, 270);
    EXPECT_NEAR(core->View().ViewScale, s, 1e-9);
    EXPECT_NEAR((core->View().ViewMinX + core->View().ViewMaxX) / 2, mx, 1e-9);
    EXPECT_NEAR((core->View().ViewMinY + core->View().ViewMaxY) / 2, my, 1e-9);

    // Towards the lower left twice: back to the view before the first swap, then again.
    const ViewBox a = CurrentView();
    Drag(300, 75, 100, 225);
    EXPECT_NEAR(core->View().ViewScale, 2 * s, 1e-9);
    Drag(300, 75, 100, 225);
    ExpectView(a);

    // Towards the upper right: the whole drawing.
    Drag(100, 225, 300, 75);
    ExpectView(fit);

    // A tall box in the wide paint area, then a wide one.
    ZoomToBoxes(400, 300, [&](auto... p) { Drag(p...); });
}

// A paint area taller than wide: the boxes of both shapes fit, and the zoom-out halves the
// scale.
TEST_F(EditorCoreTest, ViewGesturesInATallPaintArea) {
    Start(kTwoPoints, {}, 300, 400);
    ZoomToBoxes(300, 400, [&](auto... p) { Drag(p...); });
    const double s = core->View().ViewScale;
    Drag(250, 300, 50, 100);  // towards the upper left
    EXPECT_NEAR(core->View().ViewScale, s / 2, 1e-9);
}

TEST_F(EditorCoreTest, TwoButtonRubberBandAndMiddleButtonPan) {
    Start(kTwoPoints);
    const double s = core->View().ViewScale;
    const QImage clean = core->PaintArea().copy();

    // Both buttons, in any mode: a rubber band while dragging, the gesture on release.
    core->SetMode(kModeLine);
    core->PointerDown(100, 75, kMouseLeft);
    core->PointerDown(100, 75, kMouseLeft | kMouseRight);
    core->PointerMove(300, 225);
    EXPECT_TRUE(core->RubberBandShown());
    EXPECT_NE(core->PaintArea().pixel(200, 75), clean.pixel(200, 75));
    // A plain repaint shows the last full redraw, without the band.
    core->Paint();
    EXPECT_FALSE(core->RubberBandShown());
    EXPECT_EQ(core->PaintArea(), clean);
    core->PointerMove(300, 225);
    core->PointerUp(300, 225);  // the right button ends the gesture
    EXPECT_NEAR(core->View().ViewScale, 2 * s, 1e-9);
    const ViewBox zoomed = CurrentView();
    core->PointerUp(300, 225);  // the left button afterwards does nothing
    ExpectView(zoomed);

    // Middle button: the picture follows the cursor, the view moves on release.
    const QImage before = core->PaintArea().copy();
    const double wx = core->DevToWorldX(200), wy = core->DevToWorldY(150);
    core->PointerDown(200, 150, kMouseMiddle);
    core->PointerMove(250, 170);
    EXPECT_EQ(core->PaintArea().pixel(250 + 10, 170 + 10), before.pixel(200 + 10, 150 + 10));
    core->PointerUp(250, 170);
    EXPECT_FALSE(core->PanDragging());
    EXPECT_NEAR(core->DevToWorldX(250), wx, 1e-9);
    EXPECT_NEAR(core->DevToWorldY(170), wy, 1e-9);
    EXPECT_NEAR(core->View().ViewScale, 2 * s, 1e-9);

    // The right button alone does nothing.
    const ViewBox panned = CurrentView();
    Drag(10, 10, 200, 200, kMouseRight);
    ExpectView(panned);
}

// ---- Wheel, keys and resizing ----

// A notch zooms by 1.6 in or out about the world point under the cursor, wherever the cursor
// is: off the centre, at a corner, outside the paint area. That point stays under the cursor,
// both for the pointer (the pixel's world point) and for the picture (where the world point is
// drawn), and a point of the drawing under the cursor is drawn on the cursor's pixel again.
TEST_F(EditorCoreTest, WheelZoomsAboutTheCursor) {
    Start(kTwoPoints);
    struct Case {
        const char* name;
        int x, y;
        bool in;       // a notch towards the user (down): zoom in
        bool onPoint;  // the cursor lies on one of the two points (inside the frame)
    };
    const Case cases[] = {
        {"off the centre, in", 120, 80, true, false},
        {"off the centre, out", 120, 80, false, false},
        {"on (0, 0), in", 20, 240, true, true},
        {"on (0, 0), out", 20, 240, false, true},
        {"on (100, 50), in", 380, 60, true, true},
        {"on (100, 50), out", 380, 60, false, true},
        {"top left corner, in", 0, 0, true, false},
        {"bottom right corner, out", kW - 1, kH - 1, false, false},
        {"left of the paint area, in", -60, 150, true, false},
        {"below the paint area, out", 200, kH + 40, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Key(Qt::Key_Home);  // the fitted view
        const double s = core->View().ViewScale;
        const double wx = core->DevToWorldX(c.x), wy = core->DevToWorldY(c.y);
        if (c.onPoint) {
            ASSERT_TRUE(InkAround(core->PaintArea(), c.x, c.y));
        }
        if (c.in) {
            core->WheelDown(c.x, c.y);
        } else {
            core->WheelUp(c.x, c.y);
        }
        const ViewWindow& v = core->View();
        EXPECT_NEAR(v.ViewScale, c.in ? s * 1.6 : s / 1.6, 1e-9);
        EXPECT_NEAR(core->DevToWorldX(c.x), wx, 1e-9);
        EXPECT_NEAR(core->DevToWorldY(c.y), wy, 1e-9);
        EXPECT_EQ(v.WorldToDevX(wx), c.x);
        EXPECT_EQ(v.WorldToDevY(wy), c.y);
        // The window still spans the paint area at the new scale.
        EXPECT_NEAR((v.ViewMaxX - v.ViewMinX) * v.ViewScale, kW, 1e-6);
        EXPECT_NEAR((v.ViewMaxY - v.ViewMinY) * v.ViewScale, kH, 1e-6);
        if (c.onPoint) {
            EXPECT_TRUE(InkAround(core->PaintArea(), c.x, c.y));
        }
    }
}

TEST_F(EditorCoreTest, KeysOfTheKeyTable) {
    Start(kTwoPoints);
    const ViewBox fit = CurrentView();
    const double w = fit.maxX - fit.minX, h = fit.maxY - fit.minY;
    struct Case {
        int key;
        bool shift;
        double dx, dy;  // expected move of the view
    };
    const Case moves[] = {
        {Qt::Key_Left, false, -w / 2, 0}, {Qt::Key_Right, false, w / 2, 0},
        {Qt::Key_Up, false, 0, h / 2},    {Qt::Key_Down, false, 0, -h / 2},
        {Qt::Key_Left, true, -w / 10, 0}, {Qt::Key_Up, true, 0, h / 10},
    };
    for (const Case& c : moves) {
        const ViewBox before = CurrentView();
        EXPECT_TRUE(Key(c.key, c.shift));
        ExpectView({before.minX + c.dx, before.minY + c.dy, before.maxX + c.dx, before.maxY + c.dy,
                    before.scale});
    }

    // End and Insert centre on the extents at the same scale.
    for (int key : {Qt::Key_End, Qt::Key_Insert}) {
        Key(Qt::Key_Right);
        EXPECT_TRUE(Key(key));
        ExpectView(fit);
    }

    // Page Up then Page Down zoom about the centre pixel and come back.
    EXPECT_TRUE(Key(Qt::Key_PageUp));
    EXPECT_NEAR(core->View().ViewScale, fit.scale * 1.6, 1e-9);
    EXPECT_TRUE(Key(Qt::Key_PageDown));
    ExpectView(fit);

    // Home fits the whole drawing again, taking new entities into account; End keeps to the
    // extents of the last fit.
    core->AddLineOrPoint(1000, 50, 1000, 50);
    Key(Qt::Key_End);
    ExpectView(fit);
    EXPECT_TRUE(Key(Qt::Key_Home));
    EXPECT_NEAR((core->View().ViewMinX + core->View().ViewMaxX) / 2, 500.0, 1e-9);

    // Keys outside the table are left to the focused control.
    EXPECT_FALSE(Key(Qt::Key_A));
    EXPECT_FALSE(Key(Qt::Key_Return));
    EXPECT_FALSE(Key(Qt::Key_Tab));
}

TEST_F(EditorCoreTest, ResizeKeepsCentreAndScaleUntilTheNextRedraw) {
    Start(kTwoPoints);
    const ViewBox fit = CurrentView();
    core->PaintAreaResized(600, 400);
    EXPECT_DOUBLE_EQ(core->View().ViewScale, fit.scale);
    EXPECT_NEAR((core->View().ViewMinX + core->View().ViewMaxX) / 2, (fit.minX + fit.maxX) / 2,
                1e-9);
    EXPECT_NEAR((core->View().ViewMinY + core->View().ViewMaxY) / 2, (fit.minY + fit.maxY) / 2,
                1e-9);
    EXPECT_NEAR(core->View().ViewMaxX - core->View().ViewMinX, 600 / fit.scale, 1e-9);
    EXPECT_EQ(core->View().ViewWidth, 600);
    // The paint after a resize shows the old picture where the view now shows its part of
    // the drawing: moved by half the growth, 100 pixels right and 50 down, inside the new
    // frame.
    core->Paint();
    const QImage& img = core->PaintArea();
    EXPECT_EQ(img.size(), QSize(600, 400));
    // DeviceRect leaves out the right and bottom edges' last pixel, as GDI's Rectangle does.
    EXPECT_EQ(img.pixel(598, 200), kBluePx);
    EXPECT_EQ(img.pixel(kW - 2 + 100, 150), kBluePx);  // the old frame's right edge
    EXPECT_EQ(img.pixel(50, 150), kWhite);             // left of the old picture
    EXPECT_EQ(img.pixel(300 - 180, 200 + 90), core->Picture()->pixel(200 - 180, 150 + 90));

    // Once the size has settled the picture is drawn again, centred in the new paint area
    // at the same scale: the two points (0, 0) and (100, 50) at 3.6 pixels a unit.
    const int repaints = host.repaints;
    core->SizeSettled();
    EXPECT_GT(host.repaints, repaints);
    ASSERT_TRUE(core->Picture().has_value());
    EXPECT_EQ(core->Picture()->size(), QSize(600, 400));
    EXPECT_NE(img.pixel(kW - 2 + 100, 150), kBluePx);
    EXPECT_EQ(img.pixel(598, 200), kBluePx);
    auto Ink = [&](int x, int y) {
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (img.pixel(x + dx, y + dy) != kWhite) return true;
        return false;
    };
    EXPECT_TRUE(Ink(300 - 180, 200 + 90));  // (0, 0)
    EXPECT_TRUE(Ink(300 + 180, 200 - 90));  // (100, 50)
    // A size that has not changed since the last picture draws nothing.
    const int after = host.repaints;
    core->SizeSettled();
    EXPECT_EQ(host.repaints, after);
}

TEST_F(EditorCoreTest, EscHeldStopsRedrawAndThePartialPictureStays) {
    QByteArray temp = "hd\r\nbz\r\nlg0\r\nly0\r\n";
    for (int i = 0; i < 3000; ++i) {
        const QByteArray y = QByteArray::number(i % 300);
        temp += "0 " + y + " 1000 " + y + "\r\n";
    }
    Start(temp);
    const int full = InkPixels(core->PaintArea());
    platform::SetEscOverride(1);
    core->Redraw();
    platform::SetEscOverride(0);
    const int partial = InkPixels(core->PaintArea());
    EXPECT_GT(partial, 0);
    EXPECT_LT(partial * 10, full);
    ASSERT_TRUE(core->Picture().has_value());
    EXPECT_EQ(*core->Picture(), core->PaintArea());
    EXPECT_FALSE(core->RedrawRunning());
}

TEST_F(EditorCoreTest, ModeMessagesAndSidePanel) {
    Start(kTwoPoints);
    const char* texts[] = {
        "【画面操作】マウス左ドラッグ／ペンでの拡大縮小移動が出来ます",
        "【目盛基準点】目盛の基準点を指定して下さい",
        "【線の作図】マウス左ドラッグ／ペンで線の作図を行って下さい（Esc：直前削除）",
        "【円弧作図】マウス左ドラッグ／ペンで円弧始点～円弧通過点を指定して下さい（Esc：直前削除）",
    };
    for (int mode : {1, 2, 3, 0}) {
        core->SetMode(mode);
        EXPECT_EQ(core->Mode(), mode);
        EXPECT_EQ(host.message, QString::fromUtf8(texts[mode]));
    }
    // The colour list sets the colour of new entities and of the pen trail.
    const int before = core->Model()->LastDisplayColour();
    core->SetColour(3);
    EXPECT_EQ(core->ColourIndex(), 3);
    EXPECT_NE(core->Model()->LastDisplayColour(), before);
    core->SetLineType(4);
    EXPECT_EQ(core->LineTypeIndex(), 4);
    EXPECT_EQ(core->Model()->Running().lineType, 4);
}

}  // namespace
