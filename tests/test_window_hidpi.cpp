// The main window on a high-density screen (run with QT_SCALE_FACTOR at 2 and at 1.5): the paint
// area shows the picture one buffer pixel on one device pixel, so a thin line is one device
// pixel wide on the screen, and mouse positions, which Qt gives in logical pixels with
// fractions, reach the editor as the device pixels they were made on.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <QApplication>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "render/ScratchPoints.h"
#include "tests/WindowTestSupport.h"
#include "ui/MainWindow.h"

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;

class HiDpiWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // One horizontal line across the drawing, and a box that gives the extents.
        form_ = OpenWindowOn(dir_,
                             "hd\r\nbz\r\nlg0\r\nly0\r\n0 0 100 0\r\n100 0 100 60\r\n"
                             "100 60 0 60\r\n0 60 0 0\r\n10 20 90 20\r\n");
        r_ = form_->paintArea->devicePixelRatioF();
    }
    void TearDown() override { form_.reset(); }

    void Mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
        QWidget* box = form_->paintArea;
        QMouseEvent e(type, at, box->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(box, &e);
    }

    QTemporaryDir dir_;
    std::unique_ptr<MainWindow> form_;
    double r_ = 1.0;
};

TEST_F(HiDpiWindowTest, ScreenIsHighDensity) {
    const double want = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
    EXPECT_DOUBLE_EQ(r_, want);
    EXPECT_GT(r_, 1.0);
    // The picture holds the paint area's device pixels.
    EditorCore& core = form_->core();
    EXPECT_EQ(core.PixelRatio(), r_);
    EXPECT_EQ(core.PaintWidth(),
              static_cast<int>(std::ceil(form_->paintArea->width() * r_ - 1e-6)));
    EXPECT_EQ(core.PaintHeight(),
              static_cast<int>(std::ceil(form_->paintArea->height() * r_ - 1e-6)));
}

TEST_F(HiDpiWindowTest, ThinLineIsOneDevicePixelOnTheScreen) {
    const QImage shown = form_->paintArea->grab().toImage();
    ASSERT_EQ(shown.width(), form_->core().PaintWidth());
    const int row = form_->core().View().WorldToDevY(20);
    int inked = 0;
    for (int x = form_->core().View().WorldToDevX(20); x <= form_->core().View().WorldToDevX(80);
         ++x) {
        ASSERT_NE(shown.pixel(x, row), kWhite) << x;
        ASSERT_EQ(shown.pixel(x, row - 1), kWhite) << x;
        ASSERT_EQ(shown.pixel(x, row + 1), kWhite) << x;
        ++inked;
    }
    EXPECT_GT(inked, 100);
}

TEST_F(HiDpiWindowTest, StrokeEndsAreTheDevicePixelsTheyWereMadeOn) {
    EditorCore& core = form_->core();
    form_->modeItems[kModeLine]->click();
    ASSERT_EQ(core.Mode(), kModeLine);
    // Logical positions with fractions, as a device pixel makes them: (81 / r, 52 / r) and
    // (160.5, 101.25) at any ratio.
    const QPointF from(81 / r_, 52 / r_), to(160.5, 101.25);
    const QPoint devFrom(81, 52), devTo = (to * r_).toPoint();
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(core.Model()->Entities().lines.Count(), 6);
    const LineEntity& l = core.Model()->Entities().lines[5];
    EXPECT_NEAR(l.x1, form_->core().DevToWorldX(devFrom.x()), 1e-9);
    EXPECT_NEAR(l.y1, form_->core().DevToWorldY(devFrom.y()), 1e-9);
    EXPECT_NEAR(l.x2, form_->core().DevToWorldX(devTo.x()), 1e-9);
    EXPECT_NEAR(l.y2, form_->core().DevToWorldY(devTo.y()), 1e-9);
}

TEST_F(HiDpiWindowTest, StrokeSnapsWithinFiveLogicalPixels) {
    EditorCore& core = form_->core();
    form_->modeItems[kModeLine]->click();
    // The line's right end, in logical pixels of the paint area.
    const QPointF end(form_->core().View().WorldToDevX(90) / r_,
                      form_->core().View().WorldToDevY(20) / r_);
    for (double off : {4.0, 6.0}) {
        const int before = core.Model()->Entities().lines.Count();
        const QPointF from(30, 30), to = end + QPointF(off, -off / 2);
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        ASSERT_EQ(core.Model()->Entities().lines.Count(), before + 1);
        const LineEntity& l = core.Model()->Entities().lines[before];
        EXPECT_EQ(l.x2 == 90.0 && l.y2 == 20.0, off < 5) << off;
    }
}

}  // namespace
