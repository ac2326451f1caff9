// The picture scheduler on its own: redraws waited for and in the background, the picture they
// leave, the stand-in for another view, and new entities drawn onto the picture only while it
// is exactly what a redraw would give.
#include <gtest/gtest.h>

#include <atomic>

#include "editor/PictureScheduler.h"
#include "model/Drawing.h"
#include "render/QtCanvas.h"
#include "tests/StateScope.h"
#include "tests/TestSupport.h"

namespace {

constexpr int kW = 400;
constexpr int kH = 300;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBluePx = 0xFF0000FF;

// Paper coordinates at 10 pixels a unit: the world point (x, y) is the pixel (10x, 300 - 10y).
class PictureSchedulerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureGuiApp();
        for (const char* line : {"bz", "lg0", "ly0", "10 10 30 10"})
            drawing.ParseLine(QString::fromUtf8(line));
        scope.SetView(0, 0, 10, kW, kH);
    }

    PictureJob::Request Request(bool stopped = false) {
        PictureJob::Request r;
        r.context = scope.Context();
        r.jg = &drawing;
        r.revision = drawing.Revision();
        r.width = kW;
        r.height = kH;
        r.stopped = stopped;
        return r;
    }
    // A redraw waited for and its picture taken.
    void Draw(bool stopped = false) {
        scheduler.Start(Request(stopped));
        ASSERT_TRUE(scheduler.Ended());
        ASSERT_TRUE(scheduler.Adopt(&drawing));
    }

    ProcessStateScope scope;
    Drawing drawing;
    std::atomic<int> ready{0};
    PictureScheduler scheduler{[this] { ++ready; }, [] { return false; }};
};

TEST_F(PictureSchedulerTest, RedrawWaitedForLeavesThePictureOfItsView) {
    EXPECT_FALSE(scheduler.Picture().has_value());
    Draw();
    EXPECT_FALSE(scheduler.Running());
    EXPECT_EQ(ready, 0);  // only a redraw in the background reports
    EXPECT_EQ(scheduler.Counts().started, 1);
    ASSERT_TRUE(scheduler.Picture().has_value());
    EXPECT_NE(scheduler.Picture()->pixel(200, 200), kWhite);  // the line
    EXPECT_TRUE(scheduler.PictureView().SamePicture(scope.View()));

    const ViewWindow v = scope.View();
    ViewWindow moved = v;
    moved.Pan(1, 0);
    EXPECT_TRUE(scheduler.Shows(v, kW, kH));
    EXPECT_FALSE(scheduler.Shows(moved, kW, kH));
    EXPECT_FALSE(scheduler.Shows(v, kW, kH + 1));
    EXPECT_TRUE(scheduler.Covers(v, kW, kH));
    EXPECT_FALSE(scheduler.Covers(moved, kW, kH));

    QtCanvas screen(kW, kH);
    scope.Use(screen);
    EXPECT_FALSE(scheduler.DrawExact(screen, moved, kW, kH));
    EXPECT_EQ(screen.Image().pixel(200, 200), kWhite);
    EXPECT_TRUE(scheduler.DrawExact(screen, v, kW, kH));
    EXPECT_EQ(screen.Image(), *scheduler.Picture());

    scheduler.Forget();
    EXPECT_FALSE(scheduler.Picture().has_value());
}

TEST_F(PictureSchedulerTest, BackgroundRedrawReportsOnceAndAStopDropsIt) {
    scheduler.SetBackground(true);
    scheduler.Start(Request());
    EXPECT_TRUE(scheduler.Running());
    EXPECT_TRUE(scheduler.Covers(scope.View(), kW, kH));  // its picture is on the way
    scheduler.Wait();
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(scheduler.Ended());
    ASSERT_TRUE(scheduler.Adopt(&drawing));
    const QImage first = *scheduler.Picture();

    // A redraw stopped before it is adopted leaves the picture as it was.
    scope.View().Pan(5, 0);
    scheduler.Start(Request());
    EXPECT_TRUE(scheduler.Stop());
    EXPECT_FALSE(scheduler.Running());
    EXPECT_FALSE(scheduler.Stop());
    EXPECT_EQ(*scheduler.Picture(), first);
    EXPECT_EQ(scheduler.Counts().started, 2);

    // Cut keeps what was drawn, for adoption.
    scheduler.Start(Request());
    scheduler.Cut();
    EXPECT_TRUE(scheduler.Ended());
    ASSERT_TRUE(scheduler.Adopt(&drawing));
    EXPECT_TRUE(scheduler.PictureView().SamePicture(scope.View()));
}

TEST_F(PictureSchedulerTest, NewEntityKeepsThePictureExactOnlyWhereARedrawWouldMatch) {
    enum class After { kNothing, kPan, kOutdate };  // what happens after the redraw
    struct Case {
        const char* name;
        After after;
        int width;
        bool stopped;  // the redraw was stopped from its start
        bool exact;
    };
    const Case cases[] = {
        {"exact", After::kNothing, kW, false, true},
        {"view moved", After::kPan, kW, false, false},
        {"size differs", After::kNothing, kW - 1, false, false},
        {"drawing changed", After::kOutdate, kW, false, false},
        {"redraw cut short", After::kNothing, kW, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scope.SetView(0, 0, 10, kW, kH);
        Draw(c.stopped);
        if (c.after == After::kPan) scope.View().Pan(1, 0);
        if (c.after == After::kOutdate) scheduler.Outdate();
        const int onto = scheduler.Counts().drawnOnto;
        drawing.AppendLine(10, 20, 30, 20);
        EXPECT_EQ(scheduler.DrawNewEntity(drawing, scope.Context(), 1.0, c.width, kH), c.exact);
        EXPECT_EQ(scheduler.Counts().drawnOnto, onto + (c.exact ? 1 : 0));
        // The new line is on the picture either way, at the view the picture shows.
        EXPECT_NE(scheduler.Picture()->pixel(200, 100), kWhite);
        // Once not exact, the picture stays so until the next redraw.
        scope.SetView(0, 0, 10, kW, kH);
        drawing.AppendLine(10, 25, 30, 25);
        EXPECT_EQ(scheduler.DrawNewEntity(drawing, scope.Context(), 1.0, kW, kH), c.exact);
    }
}

TEST_F(PictureSchedulerTest, StandInShowsTheOldPictureWhereTheNewViewPutsIt) {
    QtCanvas screen(kW, kH);
    scope.Use(screen);
    // Without a picture: the frame only.
    scheduler.DrawStandIn(screen, scope.View(), kW, kH);
    EXPECT_EQ(screen.Image().pixel(0, 150), kBluePx);
    EXPECT_EQ(screen.Image().pixel(200, 200), kWhite);

    Draw();
    // Five units to the left: the line (x 10 to 30 at y 10) now runs from pixel 150 to 350.
    scope.SetView(-5, 0, 10, kW, kH);
    scheduler.DrawStandIn(screen, scope.View(), kW, kH);
    EXPECT_EQ(screen.Image().pixel(120, 200), kWhite);
    EXPECT_NE(screen.Image().pixel(320, 200), kWhite);
    EXPECT_EQ(screen.Image().pixel(0, 150), kBluePx);
    // Twice the scale about the origin: the line runs from pixel 200 of row 100.
    scope.SetView(0, 0, 20, kW, kH);
    scheduler.DrawStandIn(screen, scope.View(), kW, kH);
    EXPECT_NE(screen.Image().pixel(300, 100), kWhite);
    EXPECT_EQ(screen.Image().pixel(150, 100), kWhite);
}

TEST_F(PictureSchedulerTest, PickIndexBuiltBesideTheRedraw) {
    EXPECT_EQ(scheduler.PickIndex(), nullptr);
    scheduler.BuildPickIndex(drawing);
    Draw();
    EXPECT_NE(scheduler.PickIndex(), nullptr);
    scheduler.DropPickIndex();
    EXPECT_EQ(scheduler.PickIndex(), nullptr);
}

}  // namespace
