#include "editor/PictureScheduler.h"

#include <cmath>

#include "model/Drawing.h"
#include "render/DrawEntities.h"
#include "render/PickPoint.h"
#include "render/Primitives.h"
#include "render/QtCanvas.h"

namespace {

constexpr int kBlue = 0xFF0000;  // RGB 0, 0, 255
// A stand-in corner farther than this (device pixels) is not drawn: the picture is lost in it.
constexpr double kFar = 1e15;

}  // namespace

PictureScheduler::PictureScheduler(std::function<void()> ready, std::function<bool()> stopAsked)
    : ready_(std::move(ready)), stopAsked_(std::move(stopAsked)) {}

PictureScheduler::~PictureScheduler() {
    Stop();
}

// ---- Redraws ----

void PictureScheduler::Start(PictureJob::Request request) {
    Stop();
    exact_ = false;
    ++counts_.started;
    if (!background_) {
        job_ = std::make_unique<PictureJob>(std::move(request));
        job_->WaitAsking(stopAsked_);
        return;
    }
    job_ = std::make_unique<PictureJob>(std::move(request), ready_);
}

bool PictureScheduler::Stop() {
    // Whoever stops the redraw is about to change the drawing or let it go.
    WaitPickIndex();
    if (!job_) return false;
    if (!job_->Finished()) ++counts_.stopped;
    job_->Stop();
    job_->Wait();
    job_.reset();
    return true;
}

void PictureScheduler::Cut() {
    if (!job_) return;
    job_->Stop();
    job_->Wait();
}

bool PictureScheduler::Ended() const {
    return job_ && job_->Finished();
}

void PictureScheduler::Wait() {
    if (job_) job_->Wait();
}

bool PictureScheduler::Adopt(const Drawing* drawing) {
    // The drawing changes only after its redraw was stopped and waited for: a picture always
    // shows the drawing as it is. One that does not is not taken.
    const bool current = drawing && job_->Revision() == drawing->Revision();
    Q_ASSERT(current);
    if (!current) {
        job_.reset();
        return false;
    }
    picture_ = std::move(job_->Image());
    pictureView_ = job_->View();
    exact_ = !job_->StopAsked();
    job_.reset();
    return true;
}

bool PictureScheduler::Covers(const ViewWindow& v, int w, int h) const {
    if (job_) return job_->View().SamePicture(v);
    return Shows(v, w, h);
}

// ---- The picture ----

bool PictureScheduler::Shows(const ViewWindow& v, int w, int h) const {
    return picture_ && pictureView_.SamePicture(v) && picture_->size() == QSize(w, h);
}

bool PictureScheduler::DrawExact(QtCanvas& screen, const ViewWindow& v, int w, int h) const {
    if (!Shows(v, w, h)) return false;
    screen.DrawImage(0, 0, *picture_);
    return true;
}

void PictureScheduler::DrawStandIn(QtCanvas& screen, const ViewWindow& v, int w, int h) const {
    DrawViewFrame(screen, w, h);
    const ViewWindow& p = pictureView_;
    if (!picture_ || !p.Fitted() || !v.Fitted()) return;
    // Device point q of the old picture shows the world point p maps to q; it goes where v
    // maps that point.
    const double f = v.ViewScale / p.ViewScale;
    const double left = (p.ViewMinX - v.ViewMinX) * v.ViewScale;
    const double top =
        v.ViewHeight - (p.ViewMinY + p.ViewHeight / p.ViewScale - v.ViewMinY) * v.ViewScale;
    const double right = left + picture_->width() * f, bottom = top + picture_->height() * f;
    if (!(std::fabs(left) < kFar && std::fabs(top) < kFar && std::fabs(right) < kFar &&
          std::fabs(bottom) < kFar))
        return;
    screen.StretchImage(std::llround(left), std::llround(top), std::llround(right),
                        std::llround(bottom), *picture_, PictureFade{});
    SelectPen(screen, kBlue, 0, 0);
    SelectBrush(screen, 0, 0);
    DeviceRect(screen, 0, 0, w - 1, h - 1);
}

bool PictureScheduler::DrawNewEntity(const Drawing& drawing, const DrawContext& context,
                                     double ratio, int w, int h, int count) {
    bool exact = false;
    if (picture_) {
        DrawContext at = context;
        at.view = pictureView_;
        QtCanvas canvas(&*picture_);
        canvas.SetContext(&at);
        canvas.SetPixelRatio(ratio);
        const bool drawn = DrawNewest(drawing, canvas, count);
        // Whether later entities cover the new one is known for the newest alone (a circle
        // counts as covered); a shape of several entities is drawn again in full behind it.
        exact = drawn && count == 1 && !job_ && exact_ && Shows(context.view, w, h) &&
                !NewestCovered(drawing, canvas);
    }
    if (exact) {
        ++counts_.drawnOnto;
        return true;
    }
    exact_ = false;
    return false;
}

void PictureScheduler::Forget() {
    picture_.reset();
}

// ---- The pick grid ----

void PictureScheduler::BuildPickIndex(const Drawing& drawing) {
    WaitPickIndex();
    pickIndex_ = std::make_unique<PickIndexCache>();
    pickIndexBuild_ = std::async(std::launch::async,
                                 [g = &drawing, index = pickIndex_.get()] { index->For(*g); });
}

PickIndexCache* PictureScheduler::PickIndex() {
    WaitPickIndex();
    return pickIndex_.get();
}

void PictureScheduler::DropPickIndex() {
    WaitPickIndex();
    pickIndex_.reset();
}

void PictureScheduler::WaitPickIndex() {
    if (pickIndexBuild_.valid()) pickIndexBuild_.get();
}
