/*
 * Carries out the navigator's operations on the shared ViewWindow. Most of them call SaveView
 * before changing anything, so SwapPrevView can return to the view from before. The ones that fit
 * a box first copy the paint area's size into the view, so the scale is worked out over the pixels
 * that are actually there. Resize records the size and pixel ratio that FollowResize, the keys and
 * the touch gesture read later. Gesture and Key turn user input into these operations. The touch
 * gesture keeps the view from its start and works out each move from that view, so the moves do
 * not pile up.
 */
#include "editor/ViewNavigator.h"

#include <algorithm>
#include <cmath>

#include "model/Drawing.h"
#include "render/ViewFit.h"
#include "render/ViewWindow.h"

namespace {

// How far one gesture may zoom either way: beyond it the view's arithmetic loses the drawing.
constexpr double kMaxGestureZoom = 1000.0;
// Fingers closer than this (device pixels) at the start give no zoom, only the pan.
constexpr double kMinFingerGap = 1.0;
// A drag shorter than this (logical pixels) either way is a tap.
constexpr double kTapPixels = 5.0;
constexpr double kMinWindow = 0.001;  // the narrowest box ZoomWindow fits, in world units

double Distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

}  // namespace

// The same values as the member initialisers; the view itself and the paint size are left as they
// are.
void ViewNavigator::Reset() {
    wheelDirection_ = 0;
    wheelZoom_ = 1.6;
    panDrag_.reset();
    touch_.reset();
}

// ---- The paint area ----

void ViewNavigator::Resize(int width, int height, double ratio) {
    // Written with ! so that NaN fails the test too: a NaN, infinite, zero or negative ratio
    // counts as 1.
    if (!(std::isfinite(ratio) && ratio > 0.0)) ratio = 1.0;
    if (ratio != ratio_) {
        // From ratio 1 to 2, f is 2, and a scale of 3 device pixels per world unit becomes 6, so
        // the same world box fills the same logical area. A scale of 0 (never set) stays 0.
        const double f = ratio / ratio_;
        if (view_.ViewScale > 0.0) view_.ViewScale *= f;
        if (view_.PrevViewScale > 0.0) view_.PrevViewScale *= f;
        ratio_ = ratio;
    }
    view_.ViewPixelRatio = ratio_;
    // A negative size becomes 0, which makes Usable false.
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
}

void ViewNavigator::FollowResize(const ExtentsBox& ext) {
    if (!Usable()) return;
    if (!view_.Fitted()) {
        FitViewToExtents(view_, ext, width_, height_);
        return;
    }
    // The centre is taken before TakePaintSize changes the view's size; CentreOn then rebuilds the
    // box around it over the new size.
    const double cx = (view_.ViewMinX + view_.ViewMaxX) / 2.0;
    const double cy = (view_.ViewMinY + view_.ViewMaxY) / 2.0;
    TakePaintSize();
    view_.CentreOn(cx, cy);
}

void ViewNavigator::TakePaintSize() {
    view_.ViewWidth = width_;
    view_.ViewHeight = height_;
}

// ---- Operations ----

void ViewNavigator::SetView(double minX, double minY, double scale, int width, int height) {
    view_.SetView(minX, minY, scale, width, height);
}

bool ViewNavigator::ZoomAt(int x, int y, double factor) {
    // Until a fit there is no scale to zoom, and nothing is saved.
    if (!view_.Fitted()) return false;
    view_.SaveView();
    // The pixel is turned into a world point first, so that this world point stays under the
    // cursor.
    view_.ZoomAbout(view_.DevToWorldX(x), view_.DevToWorldY(y), factor);
    return true;
}

bool ViewNavigator::ZoomAll(Drawing* drawing) {
    view_.SaveView();
    if (!drawing) return false;
    // The extents are computed anew, so entities added since the last fit are counted in.
    drawing->ComputeExtents();
    return FitViewToExtents(view_, drawing->Extents(), width_, height_);
}

bool ViewNavigator::ZoomWindow(double x1, double y1, double x2, double y2) {
    if (!Usable()) return false;
    view_.SaveView();
    TakePaintSize();
    // Written so that a box without a size (NaN included) counts as the narrowest one.
    double w = std::fabs(x2 - x1);
    double h = std::fabs(y2 - y1);
    if (!(w > kMinWindow)) w = kMinWindow;
    if (!(h > kMinWindow)) h = kMinWindow;
    // The smaller of the two scales lets the whole box fit both ways. With 800 x 600 pixels and a
    // box 400 x 100 wide, sx is 2 and sy is 6, so the scale is 2: the box fills the width and the
    // view shows 300 units of height.
    const double sx = view_.ViewWidth / w;
    const double sy = view_.ViewHeight / h;
    view_.ViewScale = sx < sy ? sx : sy;
    view_.CentreOn((x1 + x2) / 2.0, (y1 + y2) / 2.0);
    return true;
}

bool ViewNavigator::ZoomOutAt(double x1, double y1, double x2, double y2) {
    if (!Usable()) return false;
    view_.SaveView();
    TakePaintSize();
    // This scale shows twice the current box. A view 100 units wide on 800 pixels (scale 8) gives
    // sx = 800 / 200 = 4.
    const double sx = view_.ViewWidth / (2.0 * (view_.ViewMaxX - view_.ViewMinX));
    const double sy = view_.ViewHeight / (2.0 * (view_.ViewMaxY - view_.ViewMinY));
    view_.ViewScale = sx < sy ? sx : sy;
    view_.CentreOn((x1 + x2) / 2.0, (y1 + y2) / 2.0);
    return true;
}

bool ViewNavigator::CenterAt(double x, double y) {
    view_.SaveView();
    // Without a paint size it still pans; only the view's size is left as it was.
    if (Usable()) TakePaintSize();
    view_.Pan(x - (view_.ViewMinX + view_.ViewMaxX) / 2.0,
              y - (view_.ViewMinY + view_.ViewMaxY) / 2.0);
    return true;
}

bool ViewNavigator::SwapPrevView() {
    return view_.SwapPrevView();
}

bool ViewNavigator::Pan(double dx, double dy) {
    view_.SaveView();
    view_.Pan(dx, dy);
    return true;
}

bool ViewNavigator::Wheel(int x, int y, bool towardsUser) {
    // With direction 0, a notch towards the user zooms in; with any other direction it zooms out.
    const bool zoomIn = towardsUser == (wheelDirection_ == 0);
    return ZoomAt(x, y, zoomIn ? wheelZoom_ : 1.0 / wheelZoom_);
}

bool ViewNavigator::Gesture(double x1, double y1, double x2, double y2, Drawing* drawing) {
    // The tap tolerance is turned into world units at the current scale. A drag that is short in
    // either direction, not only in both, is a tap.
    const double s = view_.WorldPixels(kTapPixels);
    if (std::fabs(x2 - x1) <= s || std::fabs(y2 - y1) <= s) return CenterAt(x1, y1);
    // World y grows upwards, so y1 > y2 is a drag downwards on the screen.
    if (x1 < x2 && y1 > y2) return ZoomWindow(x1, y1, x2, y2);
    if (x1 > x2 && y1 < y2) return ZoomOutAt(x1, y1, x2, y2);
    if (x1 < x2 && y1 < y2) return ZoomAll(drawing);
    // What is left, x1 > x2 and y1 > y2, is a drag to the lower left.
    return SwapPrevView();
}

bool ViewNavigator::MovesView(int key) {
    switch (key) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Insert:
        case Qt::Key_End:
        case Qt::Key_Home:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            return true;
        default:
            return false;
    }
}

bool ViewNavigator::Key(int key, bool shift, Drawing& drawing) {
    switch (key) {
        case Qt::Key_PageUp:
            // This zooms about the paint area's centre with the wheel's factor; the wheel
            // direction plays no part here.
            return ZoomAt(width_ / 2, height_ / 2, wheelZoom_);
        case Qt::Key_PageDown:
            return ZoomAt(width_ / 2, height_ / 2, 1.0 / wheelZoom_);
        case Qt::Key_Insert:
        case Qt::Key_End: {
            // The extents of the last fit: entities added since do not move the centre.
            if (!view_.Fitted()) return false;
            view_.SaveView();
            const ExtentsBox& ext = drawing.Extents();
            view_.CentreOn((ext.minX + ext.maxX) / 2.0, (ext.minY + ext.maxY) / 2.0);
            return true;
        }
        case Qt::Key_Home:
            return ZoomAll(&drawing);
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down: {
            // Half the view's width and height; with Shift a fifth of that, which is a tenth of
            // the view.
            double dx = std::fabs(view_.ViewMaxX - view_.ViewMinX) / 2.0;
            double dy = std::fabs(view_.ViewMaxY - view_.ViewMinY) / 2.0;
            if (shift) {
                dx /= 5.0;
                dy /= 5.0;
            }
            if (key == Qt::Key_Left) return Pan(-dx, 0.0);
            if (key == Qt::Key_Right) return Pan(dx, 0.0);
            // Up pans towards positive y, which is world up.
            return Pan(0.0, key == Qt::Key_Down ? -dy : dy);
        }
        default:
            return false;
    }
}

// ---- Middle-button drag and two-finger gesture ----

void ViewNavigator::BeginPanDrag(QImage picture) {
    if (picture.isNull()) {
        panDrag_.reset();
        return;
    }
    panDrag_ = std::move(picture);
}

void ViewNavigator::BeginTouch(QImage picture) {
    // The start view is kept because every later move is worked out from it.
    view_.SaveView();
    touch_ = Touch{std::move(picture), view_.ViewMinX, view_.ViewMaxY, view_.ViewScale};
}

std::optional<PictureBox> ViewNavigator::MoveTouch(QPointF a0, QPointF b0, QPointF a1, QPointF b1) {
    if (!touch_) return std::nullopt;
    const Touch& t = *touch_;
    const double d0 = Distance(a0, b0), d1 = Distance(a1, b1);
    // The zoom is the ratio of the finger distances. A start gap under one pixel, or a current gap
    // that is not finite, gives no zoom.
    double s = d0 >= kMinFingerGap && std::isfinite(d1) ? d1 / d0 : 1.0;
    s = std::clamp(s, 1.0 / kMaxGestureZoom, kMaxGestureZoom);
    const QPointF c0 = (a0 + b0) / 2, c1 = (a1 + b1) / 2;
    // A centre that is not finite returns before the view is touched.
    if (!std::isfinite(c1.x()) || !std::isfinite(c1.y())) return std::nullopt;
    // The world point under the fingers' first centre stays under their centre now.
    const double wx = t.minX + c0.x() / t.scale;
    const double wy = t.maxY - c0.y() / t.scale;
    view_.ViewScale = t.scale * s;
    TakePaintSize();
    view_.ViewMinX = wx - c1.x() / view_.ViewScale;
    view_.ViewMaxY = wy + c1.y() / view_.ViewScale;
    // The far edges come from the new paint size at the new scale.
    view_.ViewMaxX = view_.ViewMinX + view_.ViewWidth / view_.ViewScale;
    view_.ViewMinY = view_.ViewMaxY - view_.ViewHeight / view_.ViewScale;

    // The old picture under the same change: device point p goes to c1 + s (p - c0).
    auto to = [&](double p, double from, double at) { return std::llround(at + s * (p - from)); };
    const QImage& pic = t.picture;
    // For a picture 800 wide with c0.x = c1.x = 400 and s = 2, the left edge goes to -400 and the
    // right edge to 1200.
    return PictureBox{to(0, c0.x(), c1.x()), to(0, c0.y(), c1.y()), to(pic.width(), c0.x(), c1.x()),
                      to(pic.height(), c0.y(), c1.y())};
}
