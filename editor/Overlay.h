// Overlay: the feedback of what the user is doing now (the pen trail, the snap marks, the
// rubber bands, the line or arc a stroke will add, the point the pointer would snap to), drawn
// over the picture on screen and never into it. The frame the window shows is the picture
// with the overlay on top; when the overlay changes, only the pixels it covered are copied
// back from the picture and the marks there drawn again, so a change costs the size of the
// marks, not of the picture, and never a redraw of the drawing.
//
// Two layers: the press layer grows while a stroke goes on (trail dots, the marks of the
// points taken) and is cleared as a whole; the live layer (hover mark, previews, rubber band)
// is replaced as a whole at every move. Live marks lie over press marks.
#pragma once

#include <vector>

#include <QImage>
#include <QPoint>
#include <QRect>

class Canvas;

// One mark, in device pixels of the paint area. Colours are 0x00BBGGRR.
struct OverlayMark {
    enum class Shape {
        kDot,         // a filled circle of radius size at a
        kSquare,      // a square outline of half side size at a, pen width
        kCross,       // a cross of arms size at a, pen width
        kSegment,     // a line from a to b, pen width and style
        kBand,        // a dotted rectangle with corners a and b, XORed into the picture
        kX,           // a diagonal cross of half side size at a, pen width
        kTriangle,    // a triangle outline pointing up, of half side size at a, pen width
        kRightAngle,  // a right-angle mark (a foot on a base) of half side size at a
        kDiamond,     // a diamond outline of half diagonal size at a, pen width
    };
    Shape shape = Shape::kDot;
    QPoint a, b;
    int size = 0;
    int colour = 0;
    int width = 1;
    int style = 0;  // pen style of a segment (SelectPen's): 0 solid, 2 dotted
    bool operator==(const OverlayMark&) const = default;
};

class Overlay {
  public:
    void AddPress(const OverlayMark& m) { press_.push_back(m); }
    // Clears the press layer (and with it the stroke's feedback).
    void ClearPress();
    void SetLive(std::vector<OverlayMark> marks) { live_ = std::move(marks); }
    void ClearLive() { live_.clear(); }
    void Clear() {
        ClearPress();
        ClearLive();
    }
    bool Empty() const { return press_.empty() && live_.empty(); }
    const std::vector<OverlayMark>& Press() const { return press_; }
    const std::vector<OverlayMark>& Live() const { return live_; }

    // Brings frame up to date with picture and the overlay, drawing through canvas (which
    // draws into frame). pictureChanged: the picture is new (or frame has been shown
    // something else), so the whole frame is taken from it. Returns the rectangle of pixels
    // that changed (empty when none did).
    QRect Compose(const QImage& picture, bool pictureChanged, QImage& frame, Canvas& canvas);

    // The pixels a mark can touch, as boxes: a segment gives a run of small boxes along its
    // length, a band its four edges.
    static void Cover(const OverlayMark& m, std::vector<QRect>& out);
    static void Draw(Canvas& c, const OverlayMark& m);

  private:
    std::vector<OverlayMark> press_;
    std::vector<OverlayMark> live_;
    // What the frame shows: the first drawnPress_ press marks and the live marks drawnLive_.
    size_t drawnPress_ = 0;
    std::vector<OverlayMark> drawnLive_;
    std::vector<QRect> restore_;  // boxes of press marks cleared since the frame was composed
    std::vector<QRect> scratch_;
};
