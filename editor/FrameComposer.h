// FrameComposer: what the paint area shows. The screen is the picture on screen without any
// feedback (the drawing's picture, its stand-in, or a picture a drag or gesture moves); the
// frame is the screen with the overlay's marks over it. Composing brings the frame up to date
// and tells which pixels changed, so that the window repaints only those.
#pragma once

#include <memory>

#include <QImage>
#include <QPoint>
#include <QRect>

#include "editor/Overlay.h"
#include "render/ViewWindow.h"

class QtCanvas;
struct DrawContext;

class FrameComposer {
  public:
    // The canvases draw with context (the view and the display attributes); it must outlive
    // the composer.
    explicit FrameComposer(const DrawContext& context);
    ~FrameComposer();
    FrameComposer(const FrameComposer&) = delete;
    FrameComposer& operator=(const FrameComposer&) = delete;

    // The paint area's size in device pixels (negative counts as 0); the screen keeps at
    // least 1 x 1 pixels, so that a canvas always exists. True when the screen was replaced
    // (it is then white).
    bool Resize(int width, int height);
    void SetPixelRatio(double ratio);

    // The screen and the canvas that draws into it.
    QtCanvas& Screen() { return *screen_; }
    const QImage& ScreenImage() const { return screenImage_; }
    // picture moved by (dx, dy) over the cleared paint area.
    void ShowMoved(const QImage& picture, int dx, int dy);
    // picture stretched to the device pixel box over the cleared paint area.
    void ShowStretched(const QImage& picture, long long left, long long top, long long right,
                       long long bottom);
    // The screen has been drawn anew, for the view v: the next compose takes the frame from
    // it whole. True when v is not the view the overlay's marks were placed for (they are to
    // be dropped or placed again).
    bool ScreenRedrawn(const ViewWindow& v);

    Overlay& Marks() { return overlay_; }
    const Overlay& Marks() const { return overlay_; }
    // The two-button rubber band from a to b, replacing the live marks.
    void ShowBand(QPoint a, QPoint b, int colour);
    // Removes the rubber bands (of the two buttons or of a mode) from the overlay.
    void DropBands();
    // A rubber band is in the overlay.
    bool BandShown() const;

    // Brings the frame up to date with the screen and the overlay; returns the rectangle of
    // pixels that changed (empty when none did).
    QRect Compose();
    const QImage& Frame() const { return frame_; }

  private:
    void NewScreen(int width, int height);

    const DrawContext& context_;
    QImage screenImage_;
    std::unique_ptr<QtCanvas> screen_;
    Overlay overlay_;
    QImage frame_;
    std::unique_ptr<QtCanvas> frameCanvas_;
    int width_ = 0, height_ = 0;  // the paint area's size, which may be 0
    double ratio_ = 1.0;
    bool screenChanged_ = true;
    ViewWindow overlayView_;  // the view the overlay's marks were placed for
};
