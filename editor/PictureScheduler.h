// PictureScheduler: the picture of the drawing and the redraws that make it. A redraw runs on
// the drawing pool from a snapshot of the view; with background redraws on (the window's way)
// it returns at once and the picture is adopted when it is ready, while the screen shows a
// stand-in: the last picture moved and scaled to the new view. Off (the default, for tests and
// tools), every redraw is waited for. A new entity is drawn onto the picture instead of a
// redraw where that gives the same pixels. Beside the first redraw the pick grid of the
// drawing is built, so that the first hover does not wait for it.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>

#include <QImage>

#include "render/RedrawPicture.h"
#include "render/ViewWindow.h"

class Drawing;
class PickIndexCache;
class QtCanvas;
struct DrawContext;

class PictureScheduler {
  public:
    // How the pictures came about, for tests and measures: redraws started, redraws stopped
    // before their end by a newer one (or by a change of the drawing), and new entities drawn
    // onto the picture without a redraw.
    struct RedrawCounts {
        int started = 0;
        int stopped = 0;
        int drawnOnto = 0;
    };

    // ready: called from a drawing thread when a picture drawn in the background is ready.
    // stopAsked: asked while a redraw is waited for; true stops it (what was drawn stays).
    PictureScheduler(std::function<void()> ready, std::function<bool()> stopAsked);
    ~PictureScheduler();
    PictureScheduler(const PictureScheduler&) = delete;
    PictureScheduler& operator=(const PictureScheduler&) = delete;

    void SetBackground(bool on) { background_ = on; }
    bool Background() const { return background_; }

    // ---- Redraws ----
    // Starts a redraw, after stopping the running one. In the background it returns at once;
    // else it returns when the picture is drawn (or stopped), ready for Adopt.
    void Start(PictureJob::Request request);
    // Stops the running redraw and waits for it to end; its picture is dropped. Needed before
    // the drawing changes, which the redraw reads (the pick grid's build is waited for too).
    // True when there was one.
    bool Stop();
    // Stops the running redraw but keeps what it drew, for Adopt.
    void Cut();
    // A redraw runs, or has ended and is not yet adopted.
    bool Running() const { return job_ != nullptr; }
    // The redraw has ended: its picture can be adopted.
    bool Ended() const;
    void Wait();
    // Takes the ended redraw's picture as the picture. False, and the picture is dropped,
    // when the drawing has changed since the redraw started (or is gone).
    bool Adopt(const Drawing* drawing);
    // A redraw runs for the view v, or none runs and the picture shows v at w x h pixels.
    bool Covers(const ViewWindow& v, int w, int h) const;

    // ---- The picture: the paint area after the last full redraw ----
    const std::optional<QImage>& Picture() const { return picture_; }
    const ViewWindow& PictureView() const { return pictureView_; }
    // The picture shows the view v at w x h pixels.
    bool Shows(const ViewWindow& v, int w, int h) const;
    // The picture is drawn to screen when it shows v at w x h pixels; false otherwise.
    bool DrawExact(QtCanvas& screen, const ViewWindow& v, int w, int h) const;
    // The stand-in: the cleared paint area with its frame and the picture moved and scaled
    // from the view it shows to v, in a blue border.
    void DrawStandIn(QtCanvas& screen, const ViewWindow& v, int w, int h) const;
    // The drawing's newest count entities are drawn onto the picture, at the view the picture
    // shows, as the full redraw draws them last of their kinds. True when the picture is then
    // still the full redraw's for context's view at w x h pixels: no redraw runs, nothing
    // changed since but entities drawn onto it, and no entity the full redraw draws after the
    // new one lies over it (known for one line, arc or point). False: the picture is to be
    // drawn again.
    bool DrawNewEntity(const Drawing& drawing, const DrawContext& context, double ratio, int w,
                       int h, int count = 1);
    // The drawing has changed in a way the picture does not show (an entity taken back).
    void Outdate() { exact_ = false; }
    // Drops the picture (a new window).
    void Forget();
    const RedrawCounts& Counts() const { return counts_; }

    // ---- The pick grid ----
    // Starts building the pick grid of drawing beside the first redraw; read-only over it,
    // like the redraw.
    void BuildPickIndex(const Drawing& drawing);
    // The pick grid, once built (waited for); null without one.
    PickIndexCache* PickIndex();
    void DropPickIndex();

  private:
    void WaitPickIndex();

    std::function<void()> ready_;
    std::function<bool()> stopAsked_;
    bool background_ = false;
    RedrawCounts counts_;
    // The redraw running in the background, or ended and not yet adopted.
    std::unique_ptr<PictureJob> job_;
    std::optional<QImage> picture_;
    ViewWindow pictureView_;
    // The picture is the whole drawing as it is now at pictureView_: its redraw ran to the
    // end and nothing changed since but entities drawn onto it.
    bool exact_ = false;
    std::future<void> pickIndexBuild_;
    std::unique_ptr<PickIndexCache> pickIndex_;
};
