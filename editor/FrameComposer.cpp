/*
 * Keeps the picture shown on screen and composes it with the overlay's marks into the frame that
 * the paint area shows. The screen image has its own canvas; the picture is drawn onto it, or a
 * held picture is moved or stretched across it during drags and gestures. ScreenRedrawn flags the
 * screen as changed, and the next Compose passes that flag to the overlay with the frame, then
 * clears it.
 */
#include "editor/FrameComposer.h"

#include <algorithm>

#include "render/Primitives.h"
#include "render/QtCanvas.h"

namespace {

bool IsBand(const OverlayMark& m) {
    return m.shape == OverlayMark::Shape::kBand;
}

}  // namespace

FrameComposer::FrameComposer(const DrawContext& context) : context_(context) {
    // A 1x1 screen exists from the start, so SetPixelRatio always has a canvas.
    NewScreen(1, 1);
    frameCanvas_ = std::make_unique<QtCanvas>(&frame_);
    frameCanvas_->SetContext(&context_);
}

FrameComposer::~FrameComposer() = default;

void FrameComposer::NewScreen(int width, int height) {
    // The old canvas goes before its image is replaced; the new one takes the current ratio_.
    screen_.reset();
    QImage next(width, height, QImage::Format_RGB32);
    next.fill(Qt::white);
    screenImage_ = next;
    screen_ = std::make_unique<QtCanvas>(&screenImage_);
    screen_->SetContext(&context_);
    screen_->SetPixelRatio(ratio_);
}

bool FrameComposer::Resize(int width, int height) {
    // Sizes of zero or less become 0 for clearing, while the image stays at least 1 pixel:
    // Resize(0, 200) gives a 1x200 image.
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    const int w = width_ > 0 ? width_ : 1;
    const int h = height_ > 0 ? height_ : 1;
    if (screenImage_.width() == w && screenImage_.height() == h) return false;
    NewScreen(w, h);
    return true;
}

void FrameComposer::SetPixelRatio(double ratio) {
    ratio_ = ratio;
    screen_->SetPixelRatio(ratio);
    frameCanvas_->SetPixelRatio(ratio);
}

void FrameComposer::ShowMoved(const QImage& picture, int dx, int dy) {
    ClearCanvas(*screen_, width_, height_);
    screen_->DrawImage(dx, dy, picture);
}

void FrameComposer::ShowStretched(const QImage& picture, long long left, long long top,
                                  long long right, long long bottom) {
    ClearCanvas(*screen_, width_, height_);
    screen_->StretchImage(left, top, right, bottom, picture, PictureFade{});
}

bool FrameComposer::ScreenRedrawn(const ViewWindow& v) {
    screenChanged_ = true;
    // The flag is set either way, but only a view other than the last recorded one returns true.
    if (overlayView_.SamePicture(v)) return false;
    overlayView_ = v;
    return true;
}

void FrameComposer::ShowBand(QPoint a, QPoint b, int colour) {
    OverlayMark band;
    band.shape = OverlayMark::Shape::kBand;
    band.a = a;
    band.b = b;
    band.colour = colour;
    band.width = 3;
    overlay_.SetLive({band});
}

bool FrameComposer::BandShown() const {
    return std::ranges::any_of(overlay_.Live(), IsBand);
}

void FrameComposer::DropBands() {
    std::vector<OverlayMark> live = overlay_.Live();
    std::erase_if(live, IsBand);
    // The overlay is rewritten only when a band was actually removed.
    if (live.size() != overlay_.Live().size()) overlay_.SetLive(std::move(live));
}

QRect FrameComposer::Compose() {
    const QRect dirty = overlay_.Compose(screenImage_, screenChanged_, frame_, *frameCanvas_);
    screenChanged_ = false;
    return dirty;
}
