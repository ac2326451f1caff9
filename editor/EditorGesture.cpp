// Two fingers on a touch screen zoom and pan the view in every mode. While they move, the
// picture from before the gesture is shown stretched and moved as the view changes; the
// drawing is drawn again when they lift. The gesture adds nothing to the drawing.
#include <algorithm>
#include <cmath>

#include "editor/EditorCore.h"
#include "render/Primitives.h"
#include "render/QtCanvas.h"
#include "render/RedrawPicture.h"

namespace {

// How far one gesture may zoom either way: beyond it the view's arithmetic loses the drawing.
constexpr double kMaxGestureZoom = 1000.0;
// Fingers closer than this (device pixels) at the start give no zoom, only the pan.
constexpr double kMinFingerGap = 1.0;

double Distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

}  // namespace

bool EditorCore::TouchGestureBegin() {
    const ViewWindow& v = View();
    if (!JG || !FirstDrawFlag || !PaintAreaUsable() || !v.Fitted()) return false;
    // A press the first finger began is dropped: its stroke adds nothing.
    CancelPress();
    SaveView();  // the previous view, for the swap, is the one from before the gesture
    // The picture for this view: the exact one, or the stand-in a running redraw shows.
    // That redraw is for a view the fingers leave: it stops.
    const bool exact = !job_ && RepBmp && RepView.SamePicture(v);
    StopRedraw();
    gesture_ = Gesture{};
    gesture_->picture = exact ? *RepBmp : screen_.copy(0, 0, paintW_, paintH_);
    gesture_->minX = v.ViewMinX;
    gesture_->maxY = v.ViewMaxY;
    gesture_->scale = v.ViewScale;
    return true;
}

void EditorCore::TouchGestureMove(QPointF a0, QPointF b0, QPointF a1, QPointF b1) {
    if (!gesture_ || !JG) return;
    const Gesture& g = *gesture_;
    const double d0 = Distance(a0, b0), d1 = Distance(a1, b1);
    double s = d0 >= kMinFingerGap && std::isfinite(d1) ? d1 / d0 : 1.0;
    s = std::clamp(s, 1.0 / kMaxGestureZoom, kMaxGestureZoom);
    const QPointF c0 = (a0 + b0) / 2, c1 = (a1 + b1) / 2;
    if (!std::isfinite(c1.x()) || !std::isfinite(c1.y())) return;
    // The world point under the fingers' first centre stays under their centre now.
    const double wx = g.minX + c0.x() / g.scale;
    const double wy = g.maxY - c0.y() / g.scale;
    ViewWindow& v = View();
    v.ViewScale = g.scale * s;
    v.ViewWidth = paintW_;
    v.ViewHeight = paintH_;
    v.ViewMinX = wx - c1.x() / v.ViewScale;
    v.ViewMaxY = wy + c1.y() / v.ViewScale;
    v.ViewMaxX = v.ViewMinX + v.ViewWidth / v.ViewScale;
    v.ViewMinY = v.ViewMaxY - v.ViewHeight / v.ViewScale;

    // The old picture under the same change: device point p goes to c1 + s (p - c0).
    auto to = [&](double p, double from, double at) { return std::llround(at + s * (p - from)); };
    GrClear(*canvas_, paintW_, paintH_);
    const QImage& pic = g.picture;
    canvas_->StretchImage(to(0, c0.x(), c1.x()), to(0, c0.y(), c1.y()),
                          to(pic.width(), c0.x(), c1.x()), to(pic.height(), c0.y(), c1.y()), pic,
                          PictureFade{});
    PictureChanged();
    Repaint();
}

void EditorCore::TouchGestureEnd() {
    if (!gesture_) return;
    gesture_.reset();
    Redraw();
}
