// MainWindow's input: the paint area's painting, size, mouse and pen, the keys the window sees
// before its controls, and the wheel. Everything is handed to the editor core in device pixels of
// the paint area: Qt gives sizes and positions in logical pixels, the positions with fractions, and
// the picture is drawn at the screen's own resolution.
#include <cmath>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QPushButton>
#include <QTabletEvent>
#include <QTouchEvent>
#include <QWheelEvent>

#include "ui/MainWindow.h"

namespace {

// MouseBtnBits of the modifier keys.
int ModifierState(Qt::KeyboardModifiers m) {
    int state = 0;
    if (m & Qt::ShiftModifier) state |= kMouseShift;
    if (m & Qt::AltModifier) state |= kMouseAlt;
    if (m & Qt::ControlModifier) state |= kMouseCtrl;
    return state;
}

// MouseBtnBits of a mouse event: the buttons held now (a pressed one included) and the
// modifier keys.
int ButtonState(const QMouseEvent* e) {
    int state = 0;
    const Qt::MouseButtons b = e->buttons();
    if (b & Qt::LeftButton) state |= kMouseLeft;
    if (b & Qt::RightButton) state |= kMouseRight;
    if (b & Qt::MiddleButton) state |= kMouseMiddle;
    return state | ModifierState(e->modifiers());
}

bool ShiftHeld() {
    return (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0;
}

bool CtrlHeld() {
    return (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) != 0;
}

constexpr int kWheelStep = 120;  // angle delta of one notch of the wheel
// A size unchanged this long has settled: dragging a window edge stays smooth, and the
// picture is drawn once for the size it ends at.
constexpr int kSettleMs = 100;
// A pen whose last event is this recent is taken to hover near the screen, on platforms that
// do not tell when it comes near and goes.
constexpr int kPenHoverMs = 500;

}  // namespace

// ---- Paint area ----

PaintAreaWidget::PaintAreaWidget(EditorCore& core, QWidget* parent) : QWidget(parent), core_(core) {
    // Every pixel comes from the back buffer: no background is painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // The pen's moves while it hovers, not only while it touches: without proximity events
    // they are what tells that the pen, and the palm with it, is near.
    setTabletTracking(true);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setFocusPolicy(Qt::NoFocus);
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, [this] { core_.SizeSettled(); });
}

void PaintAreaWidget::ShowBuffer() {
    // A paint that is already running shows the buffer when it ends.
    if (inPaint_ || !isVisible()) return;
    bufferOnly_ = true;
    repaint();
    bufferOnly_ = false;
}

void PaintAreaWidget::ShowBufferPart(const QRect& deviceRect) {
    if (inPaint_ || !isVisible()) return;
    // The logical pixels that cover the device rectangle.
    const double r = Ratio();
    const QRect logical(QPoint(static_cast<int>(std::floor(deviceRect.left() / r)),
                               static_cast<int>(std::floor(deviceRect.top() / r))),
                        QPoint(static_cast<int>(std::ceil((deviceRect.right() + 1) / r)),
                               static_cast<int>(std::ceil((deviceRect.bottom() + 1) / r))));
    bufferOnly_ = true;
    repaint(logical);
    bufferOnly_ = false;
}

double PaintAreaWidget::Ratio() const {
    const double r = devicePixelRatioF();
    return std::isfinite(r) && r > 0.0 ? r : 1.0;
}

int PaintAreaWidget::DeviceLength(int logical) const {
    // The device pixels that cover the logical length: the last one may be cut by the edge.
    return static_cast<int>(std::ceil(logical * Ratio() - 1e-6));
}

QPoint PaintAreaWidget::DevicePoint(QPointF p) const {
    // Qt makes a logical position from the device pixel the pointer is on: multiplied back,
    // it is that pixel again.
    return (p * Ratio()).toPoint();
}

void PaintAreaWidget::SyncSize() {
    const int w = DeviceLength(width()), h = DeviceLength(height());
    if (core_.PaintWidth() == w && core_.PaintHeight() == h && core_.PixelRatio() == Ratio())
        return;
    core_.PaintAreaResized(w, h, Ratio());
    if (core_.Started()) settle_.start();
}

void PaintAreaWidget::paintEvent(QPaintEvent*) {
    inPaint_ = true;
    // A window moved onto a screen of another density paints before it is told of it.
    if (!bufferOnly_) SyncSize();
    // Asked by the system (exposed, uncovered): the core paints first; asked by the core
    // (RepaintNow), the buffer is shown as it is.
    if (!bufferOnly_) core_.Paint();
    QPainter p(this);
    // One buffer pixel on one device pixel.
    const QImage& image = core_.PaintArea();
    p.drawImage(QRectF(QPointF(0, 0), QSizeF(image.size()) / core_.PixelRatio()), image);
    inPaint_ = false;
}

void PaintAreaWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    SyncSize();
}

// ---- Mouse and pen ----
//
// A contact begins with the first button pressed and ends when the last is released. While
// the pen's tip is down its tablet events drive the core; mouse events the platform or Qt
// makes from the same pen are dropped, so a stroke or a tap counts once. Qt keeps sending a
// contact's events to the widget it began on (the platforms capture the pointer while a
// button is down), so a stroke that leaves the paint area ends where it is released.

bool PaintAreaWidget::PenMade(const QMouseEvent* e) const {
    const QPointingDevice* dev = e->pointingDevice();
    const auto pointer = dev ? dev->pointerType() : QPointingDevice::PointerType::Generic;
    // The eraser end draws nothing, whatever path its events take.
    if (pointer == QPointingDevice::PointerType::Eraser) return true;
    if (contact_ == Contact::kPen) return true;
    if (!tabletSeen_) return false;
    const auto type = dev ? dev->type() : QInputDevice::DeviceType::Mouse;
    return type == QInputDevice::DeviceType::Stylus || type == QInputDevice::DeviceType::Airbrush ||
           type == QInputDevice::DeviceType::Puck || pointer == QPointingDevice::PointerType::Pen ||
           e->source() == Qt::MouseEventSynthesizedBySystem;
}

void PaintAreaWidget::Press(Contact by, QPoint p, int state) {
    if (contact_ == Contact::kNone) {
        contact_ = by;
        leftStroke_ = (state & (kMouseLeft | kMouseRight | kMouseMiddle)) == kMouseLeft;
        moved_ = false;
        pressAt_ = lastAt_ = p;
    }
    core_.PointerDown(p.x(), p.y(), state);
}

void PaintAreaWidget::Move(QPoint p) {
    if (contact_ != Contact::kNone && leftStroke_ && p != lastAt_) {
        // Moves arrive merged: the trail is drawn from the pressed pixel on, so a fast
        // stroke's dots begin where the stroke began.
        if (!moved_) core_.PointerMove(pressAt_.x(), pressAt_.y());
        moved_ = true;
        lastAt_ = p;
    }
    core_.PointerMove(p.x(), p.y(), ShiftHeld(), CtrlHeld());
}

void PaintAreaWidget::Hover(QPoint p) {
    if (contact_ == Contact::kNone) core_.PointerMove(p.x(), p.y(), ShiftHeld(), CtrlHeld());
}

void PaintAreaWidget::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    if (contact_ == Contact::kNone) core_.PointerLeft();
}

void PaintAreaWidget::Release(QPoint p, bool allUp) {
    // ... and end where it ended, even when the last moves were merged into the release.
    if (contact_ != Contact::kNone && leftStroke_ && p != lastAt_) Move(p);
    if (allUp) contact_ = Contact::kNone;
    core_.PointerUp(p.x(), p.y(), ShiftHeld(), CtrlHeld());
}

void PaintAreaWidget::mousePressEvent(QMouseEvent* e) {
    if (PenMade(e)) return;
    Press(Contact::kMouse, DevicePoint(e->position()), ButtonState(e));
}

void PaintAreaWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt sends the second press of a double click as this event.
    if (PenMade(e)) return;
    Press(Contact::kMouse, DevicePoint(e->position()), ButtonState(e) | kMouseDouble);
}

void PaintAreaWidget::mouseMoveEvent(QMouseEvent* e) {
    if (PenMade(e)) return;
    if (contact_ == Contact::kNone && e->buttons() == Qt::NoButton) {
        Hover(DevicePoint(e->position()));
        return;
    }
    Move(DevicePoint(e->position()));
}

void PaintAreaWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (PenMade(e)) return;
    // A release of a button the contact never pressed (pressed before the window saw it)
    // still ends the contact when nothing is held any more.
    Release(DevicePoint(e->position()), e->buttons() == Qt::NoButton);
}

void PaintAreaWidget::tabletEvent(QTabletEvent* e) {
    // Taken here, so Qt makes no mouse events from it.
    e->accept();
    tabletSeen_ = true;
    penSeen_.start();
    // The pen has come: the hand on the glass is a palm, not a finger.
    if (touch_ != Touch::kIdle && touch_ != Touch::kIgnored) DropTouch();
    // Only the tip makes strokes: the eraser end and the side buttons do nothing.
    if (e->pointerType() == QPointingDevice::PointerType::Eraser) return;
    const QPoint p = DevicePoint(e->position());
    switch (e->type()) {
        case QEvent::TabletPress:
            if (e->button() == Qt::LeftButton && contact_ == Contact::kNone)
                Press(Contact::kPen, p, kMouseLeft | ModifierState(e->modifiers()));
            break;
        case QEvent::TabletMove:
            if (contact_ == Contact::kPen) {
                Move(p);
            } else if (e->buttons() == Qt::NoButton) {
                Hover(p);  // the pen above the glass shows where it would snap
            }
            break;
        case QEvent::TabletRelease:
            if (e->button() == Qt::LeftButton && contact_ == Contact::kPen) Release(p, true);
            break;
        default:
            break;
    }
}

// ---- Touch ----
//
// One finger acts as the mouse's left button. A second finger turns the touch into a gesture:
// what the first one began is dropped, and the two zoom and pan the view until one of them
// lifts; the fingers left on the glass then do nothing until all have lifted. While the pen
// is near, touches are ignored.

bool PaintAreaWidget::event(QEvent* e) {
    switch (e->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel: {
            auto* te = static_cast<QTouchEvent*>(e);
            // A touch pad moves the pointer and scrolls: only a touch screen touches the
            // picture.
            if (!te->device() || te->device()->type() != QInputDevice::DeviceType::TouchScreen)
                return QWidget::event(e);
            te->accept();
            TouchEvent(te);
            return true;
        }
        default:
            return QWidget::event(e);
    }
}

void PaintAreaWidget::PenProximity(bool near) {
    penInProximity_ = near;
    if (!near) {
        if (contact_ == Contact::kNone) core_.PointerLeft();
        penSeen_.invalidate();  // it said it has gone: the fingers are free at once
        return;
    }
    penSeen_.start();
    if (touch_ != Touch::kIdle && touch_ != Touch::kIgnored) DropTouch();
}

bool PaintAreaWidget::PenNear() const {
    return penInProximity_ || contact_ == Contact::kPen ||
           (penSeen_.isValid() && penSeen_.elapsed() < kPenHoverMs);
}

void PaintAreaWidget::DropTouch() {
    if (touch_ == Touch::kOneFinger && contact_ == Contact::kTouch) {
        contact_ = Contact::kNone;
        core_.CancelPress();
    } else if (touch_ == Touch::kGesture) {
        core_.TouchGestureEnd();
    }
    touch_ = Touch::kIgnored;
}

void PaintAreaWidget::BeginGesture(const QEventPoint& a, const QEventPoint& b) {
    if (contact_ == Contact::kTouch) contact_ = Contact::kNone;
    if (contact_ != Contact::kNone || !core_.TouchGestureBegin()) {
        // A mouse or pen contact holds the picture, or there is none to move.
        if (contact_ == Contact::kNone) core_.CancelPress();
        touch_ = Touch::kIgnored;
        return;
    }
    touch_ = Touch::kGesture;
    gestureIds_[0] = a.id();
    gestureIds_[1] = b.id();
    gestureFrom_[0] = a.position() * Ratio();
    gestureFrom_[1] = b.position() * Ratio();
}

void PaintAreaWidget::TouchEvent(QTouchEvent* e) {
    const bool last = e->type() == QEvent::TouchEnd || e->type() == QEvent::TouchCancel;
    if (e->type() == QEvent::TouchBegin) touch_ = Touch::kIdle;
    if (touch_ != Touch::kIgnored && PenNear()) DropTouch();
    if (e->type() == QEvent::TouchCancel && touch_ != Touch::kIgnored) DropTouch();

    // The fingers on the glass now, in the order the platform lists them.
    std::vector<const QEventPoint*> down;
    const QEventPoint* finger = nullptr;  // the one acting as the mouse, even as it lifts
    const QEventPoint* pair[2] = {};      // the gesture's two, while down
    for (const QEventPoint& p : e->points()) {
        const bool lifted = p.state() == QEventPoint::State::Released;
        if (!lifted) down.push_back(&p);
        if (p.id() == fingerId_) finger = &p;
        for (int k = 0; k < 2; ++k)
            if (!lifted && p.id() == gestureIds_[k]) pair[k] = &p;
    }

    switch (touch_) {
        case Touch::kIdle:
            if (down.size() >= 2) {
                BeginGesture(*down[0], *down[1]);
            } else if (down.size() == 1 && contact_ == Contact::kNone) {
                touch_ = Touch::kOneFinger;
                fingerId_ = down[0]->id();
                Press(Contact::kTouch, DevicePoint(down[0]->position()), kMouseLeft);
            }
            break;
        case Touch::kOneFinger:
            if (down.size() >= 2) {
                BeginGesture(*down[0], *down[1]);
            } else if (finger && finger->state() == QEventPoint::State::Released) {
                touch_ = Touch::kIgnored;
                Release(DevicePoint(finger->position()), true);
            } else if (finger) {
                Move(DevicePoint(finger->position()));
            }
            break;
        case Touch::kGesture:
            if (pair[0] && pair[1]) {
                core_.TouchGestureMove(gestureFrom_[0], gestureFrom_[1],
                                       pair[0]->position() * Ratio(),
                                       pair[1]->position() * Ratio());
            } else {
                touch_ = Touch::kIgnored;
                core_.TouchGestureEnd();
            }
            break;
        case Touch::kIgnored:
            break;
    }
    if (last) {
        if (touch_ != Touch::kIgnored) DropTouch();
        touch_ = Touch::kIdle;
        fingerId_ = -1;
    }
}

// ---- Keys and wheel, seen by the window first ----

bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type t = e->type();
    // The pen's coming near and going are sent to the application, not to a widget.
    if (t == QEvent::TabletEnterProximity || t == QEvent::TabletLeaveProximity) {
        paintArea->PenProximity(t == QEvent::TabletEnterProximity);
        return false;
    }
    if (t == QEvent::KeyRelease) {
        auto* w = qobject_cast<QWidget*>(watched);
        auto* k = static_cast<QKeyEvent*>(e);
        if (w && w->window() == this && w == (focusWidget() ? focusWidget() : this))
            core_.KeyReleased({k->key(), false, k->isAutoRepeat(), false});
        return false;
    }
    const bool press =
        t == QEvent::MouseButtonPress || t == QEvent::TabletPress || t == QEvent::TouchBegin;
    if (t == QEvent::KeyPress || t == QEvent::Wheel || press) {
        // Only events for this window's widgets: a message box or an open drop-down list is
        // a window of its own and keeps its keys.
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == this) {
            userActed_ = true;
            if (press) return false;
            if (t == QEvent::KeyPress) return KeyDown(w, static_cast<QKeyEvent*>(e));
            Wheel(static_cast<QWheelEvent*>(e));
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

bool MainWindow::KeyDown(QObject* receiver, QKeyEvent* e) {
    // A key goes first to the focused control (or the window) and then, unless taken, to
    // its parents: the window acts on it once, at the first of them.
    QWidget* first = focusWidget() ? focusWidget() : this;
    if (receiver != first) return false;
    const bool ctrl = (e->modifiers() & Qt::ControlModifier) != 0;
    // In the step field Ctrl+Z and Ctrl+Y stay the field's own undo and redo of its text.
    if (first == gridStepEdit && ctrl && (e->key() == Qt::Key_Z || e->key() == Qt::Key_Y))
        return false;
    if (core_.KeyPressed(
            {e->key(), (e->modifiers() & Qt::ShiftModifier) != 0, e->isAutoRepeat(), ctrl}))
        return true;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter presses the focused button, else the default button OK.
        auto* focused = qobject_cast<QPushButton*>(first);
        (focused ? focused : okButton)->click();
        return true;
    }
    return false;
}

void MainWindow::Wheel(const QWheelEvent* e) {
    // The wheel zooms wherever the cursor is; each notch is one step, and high-resolution
    // wheels add up until a notch is complete. Down is a turn towards the user.
    wheelDelta_ += e->angleDelta().y();
    const QPoint p = paintArea->DevicePoint(paintArea->mapFromGlobal(e->globalPosition()));
    while (wheelDelta_ >= kWheelStep) {
        wheelDelta_ -= kWheelStep;
        core_.WheelUp(p.x(), p.y());
    }
    while (wheelDelta_ <= -kWheelStep) {
        wheelDelta_ += kWheelStep;
        core_.WheelDown(p.x(), p.y());
    }
}
