// Touch on the main window, offscreen, with a touch-screen device: two fingers zoom and pan in
// every mode and add nothing; one finger draws as the mouse does; touches are ignored while
// the pen is near.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include <QApplication>
#include <QPointingDevice>
#include <QRadioButton>
#include <QTabletEvent>
#include <QTemporaryDir>
#include <QTest>

#include "render/ScratchPoints.h"
#include "tests/WindowTestSupport.h"
#include "ui/MainWindow.h"

namespace {

class TouchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        form_ = OpenWindowOn(dir_,
                             "hd\r\nbz\r\nlg0\r\nly0\r\n0 0 100 0\r\n100 0 100 60\r\n"
                             "100 60 0 60\r\n0 60 0 0\r\n");
        box_ = form_->paintArea;
    }
    void TearDown() override { form_.reset(); }

    static QPointingDevice* Screen() {
        static QPointingDevice* device =
            QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
        return device;
    }
    // World point under a logical point of the paint area.
    QPointF World(QPointF p) const {
        return {form_->core().DevToWorldX(static_cast<int>(p.x())),
                form_->core().DevToWorldY(static_cast<int>(p.y()))};
    }
    // Two fingers from a0, b0 to a1, b1 in four steps, then lifted; beforeLift runs between.
    void TwoFingers(QPointF a0, QPointF b0, QPointF a1, QPointF b1,
                    const std::function<void()>& beforeLift = {}) {
        QTest::touchEvent(box_, Screen()).press(0, a0.toPoint()).press(1, b0.toPoint());
        for (int i = 1; i <= 4; ++i) {
            const QPointF a = a0 + (a1 - a0) * i / 4, b = b0 + (b1 - b0) * i / 4;
            QTest::touchEvent(box_, Screen()).move(0, a.toPoint()).move(1, b.toPoint());
        }
        if (beforeLift) beforeLift();
        QTest::touchEvent(box_, Screen()).release(0, a1.toPoint()).release(1, b1.toPoint());
        QCoreApplication::processEvents();
    }
    void Proximity(QEvent::Type type) {
        QTabletEvent e(type, QPointingDevice::primaryPointingDevice(), QPointF(), QPointF(), 0, 0,
                       0, 0, 0, 0, Qt::NoModifier, Qt::NoButton, Qt::NoButton);
        QApplication::sendEvent(qApp, &e);
    }

    // A pen event sent to the paint area, as from a platform that sends no proximity events.
    void Pen(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        static const auto* pen = new QPointingDevice(
            QStringLiteral("touch test pen"), 9101, QInputDevice::DeviceType::Stylus,
            QPointingDevice::PointerType::Pen,
            QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
        QTabletEvent e(type, pen, at, box_->mapToGlobal(QPointF(at)), 0.5, 0, 0, 0, 0, 0,
                       Qt::NoModifier, button, held);
        QApplication::sendEvent(box_, &e);
    }
    // A one-finger stroke from a to b; the lines it added.
    int FingerStroke(QPoint a, QPoint b) {
        const int lines = form_->core().Model()->Entities().lines.Count();
        QTest::touchEvent(box_, Screen()).press(0, a);
        QTest::touchEvent(box_, Screen()).move(0, (a + b) / 2);
        QTest::touchEvent(box_, Screen()).move(0, b);
        QTest::touchEvent(box_, Screen()).release(0, b);
        QCoreApplication::processEvents();
        return form_->core().Model()->Entities().lines.Count() - lines;
    }

    QTemporaryDir dir_;
    std::unique_ptr<MainWindow> form_;
    QWidget* box_ = nullptr;
};

TEST_F(TouchTest, PinchZoomsAboutTheFingersCentre) {
    const View before = CurrentView(form_->core());
    const QPointF centre(120, 90);
    const QPointF at = World(centre);
    EditorCore& core = form_->core();
    const QImage old = core.PaintArea().copy();
    TwoFingers(centre - QPointF(20, 0), centre + QPointF(20, 0), centre - QPointF(40, 0),
               centre + QPointF(40, 0), [&] {
                   // The view has followed the fingers; the old picture is shown moved, not
                   // drawn again.
                   EXPECT_TRUE(core.InTouchGesture());
                   EXPECT_NEAR(form_->core().View().ViewScale, 2 * before.scale,
                               1e-9 * before.scale);
                   EXPECT_NE(core.PaintArea(), old);
                   ASSERT_TRUE(core.Picture().has_value());
                   EXPECT_EQ(*core.Picture(), old);
               });
    // Lifted: the drawing is drawn for the new view.
    EXPECT_FALSE(core.InTouchGesture());
    core.FinishRedraw();
    EXPECT_NE(*core.Picture(), old);
    EXPECT_EQ(core.PaintArea(), *core.Picture());
    EXPECT_NEAR(form_->core().View().ViewScale, 2 * before.scale, 1e-9 * before.scale);
    const QPointF still = World(centre);
    EXPECT_NEAR(still.x(), at.x(), 1e-9);
    EXPECT_NEAR(still.y(), at.y(), 1e-9);
    // The previous view is the one from before the gesture, not one of its steps.
    form_->core().SwapPrevView();
    EXPECT_TRUE(CurrentView(form_->core()) == before);
}

TEST_F(TouchTest, TwoFingerDragPansByTheDrag) {
    const View before = CurrentView(form_->core());
    const QPointF a(100, 80), b(160, 120), shift(50, 30);
    const QPointF at = World(a);
    TwoFingers(a, b, a + shift, b + shift);
    EXPECT_DOUBLE_EQ(form_->core().View().ViewScale, before.scale);
    EXPECT_NEAR(form_->core().View().ViewMinX, before.minX - 50 / before.scale, 1e-9);
    EXPECT_NEAR(form_->core().View().ViewMaxY, before.maxY + 30 / before.scale, 1e-9);
    // What was under the first finger is under it where it lifted.
    const QPointF moved = World(a + shift);
    EXPECT_NEAR(moved.x(), at.x(), 1e-9);
    EXPECT_NEAR(moved.y(), at.y(), 1e-9);
}

TEST_F(TouchTest, GestureInLineModeAddsNothingWhileOneFingerDraws) {
    EditorCore& core = form_->core();
    form_->modeItems[kModeLine]->click();
    const int lines = core.Model()->Entities().lines.Count(),
              all = core.Model()->Entities().order.Count();
    // The first finger strokes, then a second lands: a gesture, and no line.
    QTest::touchEvent(box_, Screen()).press(0, QPoint(60, 60));
    QTest::touchEvent(box_, Screen()).move(0, QPoint(90, 70));
    QTest::touchEvent(box_, Screen()).stationary(0).press(1, QPoint(140, 100));
    QTest::touchEvent(box_, Screen()).move(0, QPoint(80, 60)).move(1, QPoint(170, 120));
    QTest::touchEvent(box_, Screen()).release(0, QPoint(80, 60)).stationary(1);
    QTest::touchEvent(box_, Screen()).move(1, QPoint(200, 130));
    QTest::touchEvent(box_, Screen()).release(1, QPoint(200, 130));
    QCoreApplication::processEvents();
    EXPECT_EQ(core.Model()->Entities().order.Count(), all);
    EXPECT_EQ(core.Added().Total(), 0);
    // A pinch from the start adds nothing either.
    TwoFingers(QPointF(50, 50), QPointF(150, 120), QPointF(30, 40), QPointF(180, 140));
    EXPECT_EQ(core.Model()->Entities().order.Count(), all);
    // One finger draws a line, as the mouse does.
    QTest::touchEvent(box_, Screen()).press(0, QPoint(40, 40));
    QTest::touchEvent(box_, Screen()).move(0, QPoint(90, 60));
    QTest::touchEvent(box_, Screen()).move(0, QPoint(150, 90));
    QTest::touchEvent(box_, Screen()).release(0, QPoint(150, 90));
    QCoreApplication::processEvents();
    ASSERT_EQ(core.Model()->Entities().lines.Count(), lines + 1);
    const LineEntity& l = core.Model()->Entities().lines[lines];
    EXPECT_NEAR(l.x1, form_->core().DevToWorldX(40), 1e-9);
    EXPECT_NEAR(l.x2, form_->core().DevToWorldX(150), 1e-9);
}

TEST_F(TouchTest, TouchesWhileThePenIsNearChangeNothing) {
    EditorCore& core = form_->core();
    form_->modeItems[kModeLine]->click();
    const View before = CurrentView(form_->core());
    const int all = core.Model()->Entities().order.Count();
    Proximity(QEvent::TabletEnterProximity);
    TwoFingers(QPointF(100, 80), QPointF(160, 120), QPointF(60, 50), QPointF(220, 160));
    QTest::touchEvent(box_, Screen()).press(0, QPoint(40, 40));
    QTest::touchEvent(box_, Screen()).move(0, QPoint(150, 90));
    QTest::touchEvent(box_, Screen()).release(0, QPoint(150, 90));
    QCoreApplication::processEvents();
    EXPECT_TRUE(CurrentView(form_->core()) == before);
    EXPECT_EQ(core.Model()->Entities().order.Count(), all);
    // The pen gone, the fingers work again.
    Proximity(QEvent::TabletLeaveProximity);
    TwoFingers(QPointF(100, 80), QPointF(160, 120), QPointF(110, 90), QPointF(170, 130));
    EXPECT_NEAR(form_->core().View().ViewMinX, before.minX - 10 / before.scale, 1e-9);
}

TEST_F(TouchTest, WithoutProximityEventsTouchesSoonAfterThePenAreIgnored) {
    // No proximity events: the pen's last event stands for it being near for half a second.
    // The touches that must be ignored come at once after the pen, the ones that must work
    // well after that half second.
    form_->modeItems[kModeLine]->click();
    Pen(QEvent::TabletPress, QPoint(30, 30), Qt::LeftButton, Qt::LeftButton);
    Pen(QEvent::TabletMove, QPoint(80, 50), Qt::NoButton, Qt::LeftButton);
    Pen(QEvent::TabletRelease, QPoint(120, 70), Qt::LeftButton, Qt::NoButton);
    // The palm lands as the pen lifts.
    EXPECT_EQ(FingerStroke(QPoint(40, 40), QPoint(150, 90)), 0);
    QTest::qWait(600);
    EXPECT_EQ(FingerStroke(QPoint(40, 40), QPoint(150, 90)), 1);
    // Every later pen event holds the fingers off again, a tap as well as a stroke.
    Pen(QEvent::TabletPress, QPoint(60, 60), Qt::LeftButton, Qt::LeftButton);
    Pen(QEvent::TabletRelease, QPoint(60, 60), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(FingerStroke(QPoint(50, 100), QPoint(160, 40)), 0);
    QTest::qWait(600);
    EXPECT_EQ(FingerStroke(QPoint(50, 100), QPoint(160, 40)), 1);
    // A pen that only hovers holds them off too: the paint area asks for its hover moves.
    ASSERT_TRUE(box_->hasTabletTracking());
    Pen(QEvent::TabletMove, QPoint(90, 90), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(FingerStroke(QPoint(50, 100), QPoint(160, 40)), 0);
}

}  // namespace
