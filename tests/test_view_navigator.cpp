// View navigation on a view of its own: which operation a drag makes, the wheel and the keys,
// the pixel ratio, and the two-finger gesture.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "editor/ViewNavigator.h"
#include "model/Drawing.h"
#include "render/ViewWindow.h"

namespace {

constexpr int kW = 400;
constexpr int kH = 300;

struct Box {
    double minX, minY, maxX, maxY, scale;
};

Box BoxOf(const ViewWindow& v) {
    return {v.ViewMinX, v.ViewMinY, v.ViewMaxX, v.ViewMaxY, v.ViewScale};
}

void ExpectBox(const ViewWindow& v, const Box& b) {
    EXPECT_NEAR(v.ViewMinX, b.minX, 1e-9);
    EXPECT_NEAR(v.ViewMinY, b.minY, 1e-9);
    EXPECT_NEAR(v.ViewMaxX, b.maxX, 1e-9);
    EXPECT_NEAR(v.ViewMaxY, b.maxY, 1e-9);
    EXPECT_NEAR(v.ViewScale, b.scale, 1e-9);
}

// A 400 x 300 paint area showing x 0..40, y 0..30 at 10 pixels a unit, over a drawing whose
// extents are (0, 0)-(100, 50).
class ViewNavigatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* line : {"bz", "lg0", "ly0", "pt 0 0", "pt 100 50"})
            drawing.ParseLine(QString::fromUtf8(line));
        drawing.ComputeExtents();
        nav.Resize(kW, kH, 1.0);
        view.SetView(0, 0, 10, kW, kH);
    }
    ViewWindow view;
    ViewNavigator nav{view};
    Drawing drawing;
};

TEST_F(ViewNavigatorTest, DragDirectionChoosesTheOperation) {
    struct Case {
        const char* name;
        double x1, y1, x2, y2;
        Box after;
    };
    const Case cases[] = {
        // Shorter than 5 pixels either way: centre on the press.
        {"tap", 30, 20, 30.3, 25, {10, 5, 50, 35, 10}},
        // Lower right: the box, at the smaller scale, centred.
        {"zoom window", 10, 20, 30, 10, {10, 7.5, 30, 22.5, 20}},
        {"zoom window, tall", 10, 20, 15, 10, {12.5 - 20.0 / 3, 10, 12.5 + 20.0 / 3, 20, 30}},
        // Upper left: half the scale about the box's centre.
        {"zoom out", 30, 10, 10, 20, {-20, -15, 60, 45, 5}},
        // Upper right: the whole drawing, nine tenths of the limiting width.
        {"zoom all",
         10,
         10,
         30,
         20,
         {50 - 200 / 3.6, 25 - 150 / 3.6, 50 + 200 / 3.6, 25 + 150 / 3.6, 3.6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.SetView(0, 0, 10, kW, kH);
        view.PrevViewScale = 0;
        EXPECT_TRUE(nav.Gesture(c.x1, c.y1, c.x2, c.y2, &drawing));
        ExpectBox(view, c.after);
        // Lower left swaps back to the view before.
        EXPECT_TRUE(nav.Gesture(30, 10, 10, 5, &drawing));
        ExpectBox(view, {0, 0, 40, 30, 10});
    }
    // Without a previous view there is nothing to swap to.
    view.PrevViewScale = 0;
    EXPECT_FALSE(nav.Gesture(30, 10, 10, 5, &drawing));
    // Without a drawing there is nothing to fit.
    EXPECT_FALSE(nav.Gesture(10, 10, 30, 20, nullptr));
}

TEST_F(ViewNavigatorTest, WheelAndKeys) {
    struct Case {
        const char* name;
        int key;  // 0: the wheel towards the user at (100, 150)
        bool shift;
        Box after;
    };
    const Case cases[] = {
        {"wheel", 0, false, {3.75, 5.625, 28.75, 24.375, 16}},
        {"page up", Qt::Key_PageUp, false, {7.5, 5.625, 32.5, 24.375, 16}},
        {"page down", Qt::Key_PageDown, false, {-12, -9, 52, 39, 6.25}},
        {"left", Qt::Key_Left, false, {-20, 0, 20, 30, 10}},
        {"right, shift", Qt::Key_Right, true, {4, 0, 44, 30, 10}},
        {"up", Qt::Key_Up, false, {0, 15, 40, 45, 10}},
        {"down, shift", Qt::Key_Down, true, {0, -3, 40, 27, 10}},
        // The centre of the extents as last computed.
        {"end", Qt::Key_End, false, {30, 10, 70, 40, 10}},
        {"insert", Qt::Key_Insert, false, {30, 10, 70, 40, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.SetView(0, 0, 10, kW, kH);
        EXPECT_TRUE(ViewNavigator::MovesView(c.key) || c.key == 0);
        EXPECT_TRUE(c.key == 0 ? nav.Wheel(100, 150, true) : nav.Key(c.key, c.shift, drawing));
        ExpectBox(view, c.after);
        // The view before is the previous view.
        EXPECT_TRUE(nav.SwapPrevView());
        ExpectBox(view, {0, 0, 40, 30, 10});
    }
    // A notch away from the user undoes one towards the user.
    nav.Wheel(100, 150, true);
    nav.Wheel(100, 150, false);
    ExpectBox(view, {0, 0, 40, 30, 10});
    EXPECT_FALSE(ViewNavigator::MovesView(Qt::Key_Escape));
    EXPECT_FALSE(ViewNavigator::MovesView(Qt::Key_A));
}

TEST_F(ViewNavigatorTest, FittedLateAndScaledWithThePixelRatio) {
    ViewWindow v;
    ViewNavigator n(v);
    // No pixels yet: nothing can be fitted or zoomed.
    n.Resize(-5, 300, 1.0);
    EXPECT_FALSE(n.Usable());
    EXPECT_EQ(n.Width(), 0);
    n.FollowResize(drawing.Extents());
    EXPECT_FALSE(v.Fitted());
    EXPECT_FALSE(n.ZoomAt(10, 10, 2.0));
    EXPECT_FALSE(n.ZoomWindow(0, 10, 10, 0));
    EXPECT_FALSE(n.Key(Qt::Key_End, false, drawing));
    // The first size with pixels fits the drawing.
    n.Resize(kW, kH, 1.0);
    n.FollowResize(drawing.Extents());
    ExpectBox(v, {50 - 200 / 3.6, 25 - 150 / 3.6, 50 + 200 / 3.6, 25 + 150 / 3.6, 3.6});
    n.ZoomAt(0, 0, 2.0);  // a previous view to scale along
    const Box zoomed = BoxOf(v);
    // Twice the device pixels on a screen of ratio 2: the same part of the drawing, the
    // previous view scaled the same way.
    n.Resize(2 * kW, 2 * kH, 2.0);
    n.FollowResize(drawing.Extents());
    EXPECT_DOUBLE_EQ(v.ViewPixelRatio, 2.0);
    ExpectBox(v, {zoomed.minX, zoomed.minY, zoomed.maxX, zoomed.maxY, 2 * zoomed.scale});
    EXPECT_DOUBLE_EQ(v.PrevViewScale, 2 * 3.6);
    // A ratio that is no number counts as 1.
    n.Resize(kW, kH, std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(n.Ratio(), 1.0);
    EXPECT_DOUBLE_EQ(v.ViewScale, zoomed.scale);
}

TEST_F(ViewNavigatorTest, TwoFingersZoomAboutTheirCentreAndMoveThePicture) {
    struct Case {
        const char* name;
        QPointF a0, b0, a1, b1;
        Box after;
        PictureBox picture;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        // Twice the distance, the centre 50 pixels to the right: the world point under the
        // first centre, (15, 20), lies under the new centre at twice the scale.
        {"pinch out and pan",
         {100, 100},
         {200, 100},
         {100, 100},
         {300, 100},
         {5, 10, 25, 25, 20},
         {-100, -100, 700, 500}},
        // Fingers on one pixel at the start give no zoom, only the pan.
        {"fingers together",
         {100, 100},
         {100, 100},
         {110, 90},
         {110, 90},
         {-1, -1, 39, 29, 10},
         {10, -10, 410, 290}},
        // The zoom of one gesture stops at a thousandfold.
        {"thousandfold",
         {0, 0},
         {1, 0},
         {0, 0},
         {1e6, 0},
         {-49.95, 29.97, -49.91, 30, 10000},
         {499500, 0, 899500, 300000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.SetView(0, 0, 10, kW, kH);
        view.PrevViewScale = 0;
        nav.BeginTouch(QImage(kW, kH, QImage::Format_RGB32));
        EXPECT_TRUE(nav.Touching());
        const std::optional<PictureBox> box = nav.MoveTouch(c.a0, c.b0, c.a1, c.b1);
        ASSERT_TRUE(box.has_value());
        ExpectBox(view, c.after);
        EXPECT_EQ(box->left, c.picture.left);
        EXPECT_EQ(box->top, c.picture.top);
        EXPECT_EQ(box->right, c.picture.right);
        EXPECT_EQ(box->bottom, c.picture.bottom);
        // A finger that is nowhere leaves the view as it is.
        EXPECT_FALSE(nav.MoveTouch(c.a0, c.b0, {inf, 0}, c.b1).has_value());
        ExpectBox(view, c.after);
        nav.EndTouch();
        EXPECT_FALSE(nav.Touching());
        // The view from before the gesture is the previous view.
        EXPECT_TRUE(nav.SwapPrevView());
        ExpectBox(view, {0, 0, 40, 30, 10});
    }
    EXPECT_FALSE(nav.MoveTouch({0, 0}, {1, 0}, {0, 0}, {2, 0}).has_value());
}

TEST_F(ViewNavigatorTest, PanDragHoldsOnlyARealPicture) {
    nav.BeginPanDrag(QImage());
    EXPECT_EQ(nav.PanDragPicture(), nullptr);
    nav.BeginPanDrag(QImage(kW, kH, QImage::Format_RGB32));
    ASSERT_NE(nav.PanDragPicture(), nullptr);
    EXPECT_EQ(nav.PanDragPicture()->size(), QSize(kW, kH));
    nav.EndPanDrag();
    EXPECT_EQ(nav.PanDragPicture(), nullptr);
    // The drag's end moves the view by the drag's length.
    EXPECT_TRUE(nav.Pan(-3, 2));
    ExpectBox(view, {-3, 2, 37, 32, 10});
}

}  // namespace
