// The frame the window shows: the screen with the overlay over it, the pixels each change
// touches, the rubber bands, and the pictures a drag or gesture moves.
#include <gtest/gtest.h>

#include "editor/FrameComposer.h"
#include "render/QtCanvas.h"
#include "tests/StateScope.h"
#include "tests/TestSupport.h"

namespace {

constexpr int kW = 200;
constexpr int kH = 100;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;

OverlayMark Dot(int x, int y) {
    OverlayMark m;
    m.shape = OverlayMark::Shape::kDot;
    m.a = QPoint(x, y);
    m.size = 3;
    return m;
}

class FrameComposerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureGuiApp();
        scope.SetView(0, 0, 1, kW, kH);
        composer.Resize(kW, kH);
        composer.ScreenRedrawn(scope.View());
        composer.Compose();
    }
    ProcessStateScope scope;
    FrameComposer composer{scope.Context()};
};

TEST_F(FrameComposerTest, ComposeReportsWhatChanged) {
    // Nothing changed since the last compose.
    EXPECT_TRUE(composer.Compose().isEmpty());
    // A mark: only its pixels change, and the frame has it over the screen.
    composer.Marks().AddPress(Dot(50, 50));
    const QRect dot = composer.Compose();
    EXPECT_TRUE(dot.contains(50, 50));
    EXPECT_LT(dot.width(), 20);
    EXPECT_EQ(composer.Frame().pixel(50, 50), kBlack);
    EXPECT_EQ(composer.ScreenImage().pixel(50, 50), kWhite);
    // Its removal gives the same pixels back.
    composer.Marks().ClearPress();
    EXPECT_TRUE(composer.Compose().contains(50, 50));
    EXPECT_EQ(composer.Frame().pixel(50, 50), kWhite);
    // A screen drawn anew is taken whole.
    composer.Screen().Image().setPixel(150, 20, kBlack);
    EXPECT_FALSE(composer.ScreenRedrawn(scope.View()));  // the same view
    EXPECT_EQ(composer.Compose(), QRect(0, 0, kW, kH));
    EXPECT_EQ(composer.Frame().pixel(150, 20), kBlack);
    // For another view the marks' view changes once.
    scope.SetView(5, 0, 1, kW, kH);
    EXPECT_TRUE(composer.ScreenRedrawn(scope.View()));
    EXPECT_FALSE(composer.ScreenRedrawn(scope.View()));
}

TEST_F(FrameComposerTest, ResizeKeepsAPixelAndReplacesTheScreenOnlyOnChange) {
    struct Case {
        int w, h;
        bool replaced;
        QSize screen;
    };
    const Case cases[] = {
        {kW, kH, false, {kW, kH}},
        {0, -3, true, {1, 1}},
        {1, 0, false, {1, 1}},
        {30, 40, true, {30, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        EXPECT_EQ(composer.Resize(c.w, c.h), c.replaced);
        EXPECT_EQ(composer.ScreenImage().size(), c.screen);
        EXPECT_EQ(composer.Screen().Image().size(), c.screen);
    }
}

TEST_F(FrameComposerTest, DropBandsKeepsTheOtherLiveMarks) {
    composer.Marks().SetLive({Dot(10, 10)});
    EXPECT_FALSE(composer.BandShown());
    composer.ShowBand({20, 20}, {80, 60}, 0x0000FF);
    EXPECT_TRUE(composer.BandShown());
    EXPECT_NE(composer.Compose(), QRect());
    EXPECT_NE(composer.Frame().pixel(50, 20), kWhite);  // the band's top edge
    // A mode's band beside a hover dot: only the band goes.
    OverlayMark band;
    band.shape = OverlayMark::Shape::kBand;
    band.a = {20, 20};
    band.b = {80, 60};
    band.width = 3;
    composer.Marks().SetLive({Dot(10, 10), band});
    EXPECT_TRUE(composer.BandShown());
    composer.DropBands();
    EXPECT_FALSE(composer.BandShown());
    EXPECT_EQ(composer.Marks().Live(), std::vector<OverlayMark>{Dot(10, 10)});
    composer.Compose();
    EXPECT_EQ(composer.Frame().pixel(50, 20), kWhite);
}

TEST_F(FrameComposerTest, MovedAndStretchedPicturesOverACleanedScreen) {
    QImage picture(kW, kH, QImage::Format_RGB32);
    picture.fill(kBlack);
    composer.ShowMoved(picture, 30, -10);
    const QImage& s = composer.ScreenImage();
    EXPECT_EQ(s.pixel(29, 50), kWhite);
    EXPECT_EQ(s.pixel(30, 50), kBlack);
    EXPECT_EQ(s.pixel(100, kH - 11), kBlack);
    EXPECT_EQ(s.pixel(100, kH - 10), kWhite);
    // Stretched to the left half: the picture there, white beside it.
    composer.ShowStretched(picture, 0, 0, kW / 2, kH);
    EXPECT_EQ(s.pixel(kW / 4, kH / 2), kBlack);
    EXPECT_EQ(s.pixel(3 * kW / 4, kH / 2), kWhite);
}

}  // namespace
