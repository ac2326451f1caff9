// TForm1's input: the paint area's painting, size and mouse, the keys the window sees before
// its controls, and the wheel. Everything is handed to the editor core in paint-area pixels.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWheelEvent>

#include "editor/Unit1.h"

namespace {

// MouseBtnBits of a mouse event: the buttons held now (a pressed one included) and the
// modifier keys.
int ButtonState(const QMouseEvent* e) {
    int state = 0;
    const Qt::MouseButtons b = e->buttons();
    if (b & Qt::LeftButton) state |= kMouseLeft;
    if (b & Qt::RightButton) state |= kMouseRight;
    if (b & Qt::MiddleButton) state |= kMouseMiddle;
    const Qt::KeyboardModifiers m = e->modifiers();
    if (m & Qt::ShiftModifier) state |= kMouseShift;
    if (m & Qt::AltModifier) state |= kMouseAlt;
    if (m & Qt::ControlModifier) state |= kMouseCtrl;
    return state;
}

constexpr int kWheelStep = 120;  // angle delta of one notch of the wheel

}  // namespace

// ---- Paint area ----

TPaintBox::TPaintBox(EditorCore& core, QWidget* parent) : QWidget(parent), core_(core) {
    // Every pixel comes from the back buffer: no background is painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

void TPaintBox::ShowBuffer() {
    // A paint that is already running shows the buffer when it ends.
    if (inPaint_ || !isVisible()) return;
    bufferOnly_ = true;
    repaint();
    bufferOnly_ = false;
}

void TPaintBox::SyncSize() {
    if (core_.PaintWidth() != width() || core_.PaintHeight() != height())
        core_.PaintAreaResized(width(), height());
}

void TPaintBox::paintEvent(QPaintEvent*) {
    inPaint_ = true;
    // Asked by the system (exposed, uncovered): the core paints first; asked by the core
    // (RepaintNow), the buffer is shown as it is.
    if (!bufferOnly_) core_.PaintBox1Paint();
    QPainter p(this);
    p.drawImage(0, 0, core_.PaintArea());
    inPaint_ = false;
}

void TPaintBox::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    SyncSize();
}

void TPaintBox::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    core_.PaintBox1MouseDown(p.x(), p.y(), ButtonState(e));
}

void TPaintBox::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt sends the second press of a double click as this event.
    const QPoint p = e->position().toPoint();
    core_.PaintBox1MouseDown(p.x(), p.y(), ButtonState(e) | kMouseDouble);
}

void TPaintBox::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    core_.PaintBox1MouseMove(p.x(), p.y());
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    core_.PaintBox1MouseUp(p.x(), p.y());
}

// ---- Keys and wheel, seen by the window first ----

bool TForm1::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type t = e->type();
    if (t == QEvent::KeyPress || t == QEvent::Wheel || t == QEvent::MouseButtonPress) {
        // Only events for this window's widgets: a message box or an open drop-down list is
        // a window of its own and keeps its keys.
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == this) {
            userActed_ = true;
            if (t == QEvent::MouseButtonPress) return false;
            if (t == QEvent::KeyPress) return KeyDown(w, static_cast<QKeyEvent*>(e));
            Wheel(static_cast<QWheelEvent*>(e));
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

bool TForm1::KeyDown(QObject* receiver, QKeyEvent* e) {
    // A key goes first to the focused control (or the window) and then, unless taken, to
    // its parents: the window acts on it once, at the first of them.
    QWidget* first = focusWidget() ? focusWidget() : this;
    if (receiver != first) return false;
    if (core_.FormKeyDown({e->key(), (e->modifiers() & Qt::ShiftModifier) != 0})) return true;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter presses the focused button, else the default button OK.
        auto* focused = qobject_cast<QPushButton*>(first);
        (focused ? focused : Button1)->click();
        return true;
    }
    return false;
}

void TForm1::Wheel(const QWheelEvent* e) {
    // The wheel zooms wherever the cursor is; each notch is one step, and high-resolution
    // wheels add up until a notch is complete. Down is a turn towards the user.
    wheelDelta_ += e->angleDelta().y();
    const QPoint p = PaintBox1->mapFromGlobal(e->globalPosition().toPoint());
    while (wheelDelta_ >= kWheelStep) {
        wheelDelta_ -= kWheelStep;
        core_.FormMouseWheelUp(p.x(), p.y());
    }
    while (wheelDelta_ <= -kWheelStep) {
        wheelDelta_ += kWheelStep;
        core_.FormMouseWheelDown(p.x(), p.y());
    }
}
