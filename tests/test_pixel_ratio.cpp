// The editor on a high-density screen: the picture is drawn in device pixels, r of them to a
// logical pixel. Lines stay one device pixel wide; what is sized in pixels (a point's radius,
// the snap mark and its pen, the pick box) is r times as large; the fit, the zooms and the key
// steps show the same part of the drawing as at r = 1.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "editor/EditorCore.h"
#include "render/QtCanvas.h"
#include "render/ScratchPoints.h"
#include "tests/EditorTestHost.h"

namespace {

// A 400 x 300 logical paint area.
constexpr int kW = 400;
constexpr int kH = 300;
constexpr QRgb kWhite = 0xFFFFFFFF;

const QByteArray kPaper = "hd\r\nbz\r\nlg0\r\nly0\r\n";

class PixelRatioTest : public EditorCoreFixture, public ::testing::WithParamInterface<double> {
  protected:
    double r() const { return GetParam(); }
    int Dev(double logical) const { return static_cast<int>(std::floor(logical * r() + 0.5)); }

    // The editor on a paint area of kW x kH logical pixels at ratio ratio, showing world
    // x 0..40, y 0..30 at 10 logical pixels a unit: the world point (x, y) is the device pixel
    // (10 r x, r (300 - 10 y)).
    void StartAt(const QByteArray& temp, double ratio) {
        WriteAll(Path("JWC_TEMP.TXT"), temp);
        core = std::make_unique<EditorCore>(host);
        host.core = core.get();
        core->Created();
        core->SetExecutablePath(Path("vantle"));
        core->PaintAreaResized(static_cast<int>(kW * ratio), static_cast<int>(kH * ratio), ratio);
        core->Shown();
        core->Paint();
    }
    void StartWithView(const QByteArray& temp) {
        StartAt(temp, r());
        core->SetView(0, 0, 10 * r(), Dev(kW), Dev(kH));
        core->Redraw();
    }
    const QImage& Picture() const { return core->PaintArea(); }
    bool Inked(const QImage& img, int x, int y) const { return img.pixel(x, y) != kWhite; }
    // From the first to the last inked pixel of row y within 10 logical pixels of x.
    int InkedWidth(const QImage& img, int x, int y) const {
        int first = -1, last = -1;
        for (int i = x - Dev(10); i <= x + Dev(10); ++i) {
            if (!Inked(img, i, y)) continue;
            if (first < 0) first = i;
            last = i;
        }
        return first < 0 ? 0 : last - first + 1;
    }
    // The inked pixels of a row from x0 on, to the right, until the first blank one.
    int RunFrom(const QImage& img, int x0, int y) const {
        int n = 0;
        while (x0 + n < img.width() && Inked(img, x0 + n, y)) ++n;
        return n;
    }
};

INSTANTIATE_TEST_SUITE_P(Ratios, PixelRatioTest, ::testing::Values(1.0, 1.5, 2.0));

TEST_P(PixelRatioTest, LinesLieOnTheirDevicePixelsOneDevicePixelWide) {
    // A horizontal line at y = 10 and a diagonal from (5, 15) to (15, 25).
    StartWithView(kPaper + "10 10 30 10\r\n5 15 15 25\r\n");
    const QImage& img = Picture();
    const int row = Dev(200);
    for (int x = Dev(100); x <= Dev(300); ++x) {
        ASSERT_TRUE(Inked(img, x, row)) << x;
        {
            ASSERT_FALSE(Inked(img, x, row - 1)) << x;
            ASSERT_FALSE(Inked(img, x, row + 1)) << x;
        }
    }
    // The diagonal at 45 degrees puts one pixel in each column, on the row of world
    // y = x + 10: device row r (300 - 10 y) for column 10 r x.
    for (int x = Dev(55); x <= Dev(145); ++x) {
        int inked = 0;
        for (int y = Dev(40); y <= Dev(160); ++y) inked += Inked(img, x, y);
        ASSERT_EQ(inked, 1) << x;
        ASSERT_TRUE(Inked(img, x, Dev(200) - x)) << x;
    }
}

TEST_P(PixelRatioTest, PointsAndTheSnapMarkAreRTimesTheirPixelSizes) {
    // A point of the default pen: radius half the pen width plus the point radius, 0.25 mm,
    // which the view shows as 2.5 logical pixels.
    StartWithView(kPaper + "10 10 30 10\r\npt 20 20\r\n");
    EXPECT_NEAR(InkedWidth(Picture(), Dev(200), Dev(100)), 5 * r(), 1.5);

    // A stroke ending 3 logical pixels from the line's end snaps to it; the square marks the
    // end, 10 logical pixels wide, its pen 2 logical pixels wide.
    core->SetMode(kModeLine);
    const int ex = Dev(300), ey = Dev(200);
    Drag(Dev(50), Dev(50), ex - Dev(3), ey + Dev(2));
    ASSERT_EQ(core->Model()->Entities().lines.Count(), 2);
    const QImage& shown = host.atWait;
    const int pen = core->View().DevPixels(2);
    // Across the square, 3 logical pixels above its centre: its left side is the pen wide,
    // and the pens of both sides are centred on the square's 10 logical pixels.
    const int y = ey - Dev(3);
    int left = ex - Dev(10);
    while (!Inked(shown, left, y)) ++left;
    EXPECT_EQ(RunFrom(shown, left, y), pen);
    EXPECT_NEAR(InkedWidth(shown, ex, y), 10 * r() + pen - 1, 1.0);
}

TEST_P(PixelRatioTest, PointsNeverShrinkBelowOneLogicalPixel) {
    // At 0.5 logical pixels a unit the point's 0.25 mm would be an eighth of a pixel: it is
    // drawn with a radius of one logical pixel instead.
    StartAt(kPaper + "pt 200 200\r\n", r());
    core->SetView(0, 0, 0.5 * r(), Dev(kW), Dev(kH));
    core->Redraw();
    EXPECT_NEAR(InkedWidth(Picture(), Dev(100), Dev(kH - 100)), 2 * r(), 1.0);
}

TEST_P(PixelRatioTest, PickBoxIsFiveLogicalPixels) {
    // Line ends 4 logical pixels off snap (8 device pixels at r = 2), 6 do not (12 at r = 2),
    // in x and in y.
    struct Case {
        double dx, dy;
        bool snaps;
    };
    const Case cases[] = {{4, 0, true},  {0, -4, true}, {4, 4, true},
                          {6, 0, false}, {0, 6, false}, {-6, 2, false}};
    for (const Case& k : cases) {
        ProcessStateScope scope;
        StartWithView(kPaper + "10 10 30 10\r\n");
        core->SetMode(kModeLine);
        Drag(Dev(50), Dev(50), Dev(300 + k.dx), Dev(200 + k.dy));
        ASSERT_EQ(core->Model()->Entities().lines.Count(), 2);
        const LineEntity& l = core->Model()->Entities().lines[1];
        const bool snapped = l.x2 == 30.0 && l.y2 == 10.0;
        EXPECT_EQ(snapped, k.snaps) << k.dx << ", " << k.dy << ": " << l.x2 << ", " << l.y2;
        core->Closed();
        core.reset();
    }
}

// The world window after each of a series of view operations, to compare across ratios.
struct Window {
    double minX, minY, maxX, maxY;
};

std::vector<Window> ViewSteps(EditorCore& core, double r) {
    std::vector<Window> out;
    auto take = [&] {
        const ViewWindow& v = core.View();
        out.push_back({v.ViewMinX, v.ViewMinY, v.ViewMaxX, v.ViewMaxY});
    };
    auto dev = [&](double v) { return static_cast<int>(std::floor(v * r + 0.5)); };
    take();  // the first fit
    // A zoom box from (100, 50) to (250, 200) logical, dragged in the view mode.
    core.PointerDown(dev(100), dev(50), kMouseLeft);
    core.PointerMove(dev(250), dev(200));
    core.PointerUp(dev(250), dev(200));
    take();
    core.WheelDown(dev(120), dev(80));  // wheel about a point
    take();
    core.KeyPressed({Qt::Key_PageDown});
    take();
    core.KeyPressed({Qt::Key_Left});
    take();
    core.KeyPressed({Qt::Key_Up, true});
    take();
    // The previous view, then a tap (centre on it), then the fit again.
    core.PointerDown(dev(300), dev(40), kMouseLeft);
    core.PointerUp(dev(80), dev(240));
    take();
    core.PointerDown(dev(60), dev(70), kMouseLeft);
    core.PointerUp(dev(61), dev(71));
    take();
    core.KeyPressed({Qt::Key_Home});
    take();
    return out;
}

TEST_P(PixelRatioTest, FitAndZoomsShowTheSameWorldAsAtRatioOne) {
    const QByteArray drawing = kPaper + "0 0 100 60\r\n20 50 90 5\r\n";
    std::vector<Window> at1, atR;
    {
        ProcessStateScope scope;
        StartAt(drawing, 1.0);
        at1 = ViewSteps(*core, 1.0);
        core->Closed();
        core.reset();
    }
    StartAt(drawing, r());
    atR = ViewSteps(*core, r());
    ASSERT_EQ(at1.size(), atR.size());
    for (size_t i = 0; i < at1.size(); ++i) {
        // The same window, to a device pixel (the logical sizes at 1.5 round to whole pixels).
        const double tol = 1.5 * (at1[i].maxX - at1[i].minX) / kW;
        EXPECT_NEAR(atR[i].minX, at1[i].minX, tol) << i;
        EXPECT_NEAR(atR[i].minY, at1[i].minY, tol) << i;
        EXPECT_NEAR(atR[i].maxX, at1[i].maxX, tol) << i;
        EXPECT_NEAR(atR[i].maxY, at1[i].maxY, tol) << i;
    }
}

TEST(PixelRatioSizes, DevPixelsRoundsHalvesUpAndKeepsThinPens) {
    struct Case {
        double ratio;
        int n, want;
    };
    const Case cases[] = {{1.0, 0, 0},  {1.0, 1, 1},  {1.0, 2, 2},  {1.0, 3, 3}, {1.25, 0, 0},
                          {1.25, 1, 1}, {1.25, 2, 3}, {1.25, 3, 4}, {1.5, 1, 1}, {1.5, 2, 3},
                          {1.5, 3, 5},  {2.0, 1, 1},  {2.0, 2, 4},  {2.0, 3, 6}};
    for (const Case& c : cases) {
        ViewWindow v;
        v.ViewPixelRatio = c.ratio;
        EXPECT_EQ(v.DevPixels(c.n), c.want) << c.ratio << " x " << c.n;
    }
}

TEST(PixelRatioSizes, DashRunsAndHatchCellsScaleWithTheCanvas) {
    // A dotted line is 3 on, 3 off at ratio 1; 5 on, 5 off at 1.5 (halves up); 6 and 6 at 2.
    // A horizontal hatch puts a line on every 8th row at 1, every 12th at 1.5, every 16th at 2.
    struct Case {
        double ratio;
        int run, cell;
    };
    for (const Case& k : {Case{1.0, 3, 8}, Case{1.5, 5, 12}, Case{2.0, 6, 16}}) {
        QtCanvas c(64, 64);
        c.SetPixelRatio(k.ratio);
        c.pen.color = 0;
        c.pen.width = 0;
        c.pen.style = PenStyle::Dot;
        c.MoveTo(0, 0);
        c.LineTo(60, 0);
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(c.PixelAt(x, 0) == 0, (x / k.run) % 2 == 0) << k.ratio << " x " << x;
        c.pen.style = PenStyle::Clear;
        c.brush.color = 0;
        c.brush.style = BrushStyle::Horizontal;
        c.Rectangle(0, 2, 64, 64);
        for (int y = 2; y < 64; ++y)
            ASSERT_EQ(c.PixelAt(5, y) == 0, y % k.cell == k.cell - 1) << k.ratio << " y " << y;
    }
}

}  // namespace
