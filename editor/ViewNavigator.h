// ViewNavigator: every way the user moves the view of the paint area: zoom about a point, zoom
// to the whole drawing or to a window, zoom out, centre, pan, the previous-view swap, the
// wheel, the keys that move the view, the middle-button drag and the two-finger gesture on a
// touch screen. It keeps the paint area's size and pixel ratio, the wheel settings and the
// state of a drag or gesture in progress.
//
// The view it changes belongs to the editor's drawing context, which the canvases and every
// redraw read; the navigator is the only one that changes it. The operations answer whether
// the view changed, so that the caller draws the picture for it.
#pragma once

#include <optional>

#include <QImage>
#include <QPointF>

class Drawing;
struct ExtentsBox;
struct ViewWindow;

// Where a picture goes on the paint area: the device pixel box its corners go to.
struct PictureBox {
    long long left = 0, top = 0, right = 0, bottom = 0;
};

class ViewNavigator {
  public:
    explicit ViewNavigator(ViewWindow& view) : view_(view) {}
    ViewNavigator(const ViewNavigator&) = delete;
    ViewNavigator& operator=(const ViewNavigator&) = delete;

    // Back to the state of a window just created: the wheel settings' defaults, no drag, no
    // gesture.
    void Reset();

    // ---- The paint area ----
    // A new size in device pixels (negative counts as 0) on a screen of ratio device pixels
    // per logical pixel. When the ratio changes, the scales (current and previous) follow it,
    // so that the same part of the drawing stays in view.
    void Resize(int width, int height, double ratio);
    int Width() const { return width_; }
    int Height() const { return height_; }
    double Ratio() const { return ratio_; }
    bool Usable() const { return width_ > 0 && height_ > 0; }
    // After a resize: the view keeps its centre and scale over the new size; a view never
    // fitted (the paint area had no pixels) is fitted to ext instead.
    void FollowResize(const ExtentsBox& ext);

    // ---- Operations; true when the view changed ----
    // Shows [minX, minX + width / scale] x [minY, minY + height / scale].
    void SetView(double minX, double minY, double scale, int width, int height);
    // Scales by factor about the paint-area pixel (x, y), which stays where it is.
    bool ZoomAt(int x, int y, double factor);
    // Fits the whole drawing, its extents computed anew.
    bool ZoomAll(Drawing* drawing);
    // Fits the world box with corners (x1, y1) and (x2, y2).
    bool ZoomWindow(double x1, double y1, double x2, double y2);
    // Halves the scale about the centre of the box.
    bool ZoomOutAt(double x1, double y1, double x2, double y2);
    bool CenterAt(double x, double y);
    bool SwapPrevView();
    // Moves the view by (dx, dy) world units.
    bool Pan(double dx, double dy);
    // A wheel notch towards the user (or away) with the cursor at the pixel (x, y).
    bool Wheel(int x, int y, bool towardsUser);
    // The view operation of a drag or tap from the world point (x1, y1) to (x2, y2): a tap
    // centres, a drag to the lower right zooms to its box, to the upper left zooms out, to
    // the upper right fits the whole drawing, to the lower left swaps to the previous view.
    bool Gesture(double x1, double y1, double x2, double y2, Drawing* drawing);
    // True for the keys that move the view: Page Up and Page Down zoom about the centre,
    // Insert and End centre the drawing's extents, Home fits the whole drawing, the arrows
    // pan by half the view (a tenth with Shift).
    static bool MovesView(int key);
    bool Key(int key, bool shift, Drawing& drawing);

    // ---- Middle-button drag: the picture follows the pointer, the view moves at the end ----
    // The paint area when the drag began (a null picture: none to move).
    void BeginPanDrag(QImage picture);
    // The picture the drag moves; null while there is none.
    const QImage* PanDragPicture() const { return panDrag_ ? &*panDrag_ : nullptr; }
    void EndPanDrag() { panDrag_.reset(); }

    // ---- Two-finger gesture ----
    // The fingers came down over picture, which shows the current view; the current view
    // becomes the previous one.
    void BeginTouch(QImage picture);
    bool Touching() const { return touch_.has_value(); }
    // The fingers that were at a0 and b0 are at a1 and b1: the view zooms by the change of
    // their distance about their centre and follows the centre's move. Returns where the
    // picture from the start goes under the same change; none when the fingers' places make
    // no view (the view is then unchanged).
    std::optional<PictureBox> MoveTouch(QPointF a0, QPointF b0, QPointF a1, QPointF b1);
    const QImage& TouchPicture() const { return touch_->picture; }
    void EndTouch() { touch_.reset(); }

  private:
    // The view's size follows the paint area's before an operation that fits a box.
    void TakePaintSize();

    ViewWindow& view_;
    int width_ = 0, height_ = 0;
    double ratio_ = 1.0;
    // The wheel settings: the direction (0: a notch towards the user zooms in) and the zoom
    // factor of a notch, which Page Up and Page Down use too.
    int wheelDirection_ = 0;
    double wheelZoom_ = 1.6;
    std::optional<QImage> panDrag_;
    // A running two-finger gesture: the picture and the view from before it.
    struct Touch {
        QImage picture;
        double minX = 0.0, maxY = 0.0, scale = 0.0;
    };
    std::optional<Touch> touch_;
};
