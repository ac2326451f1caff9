// The view of the paint area: the redraw in the background with its stand-in, plain repaint,
// resizing, the zoom and pan operations, the previous-view swap, the grid, the rubber bands,
// the wheel and the keys.
#include <cmath>

#include "editor/EditorCore.h"
#include "platform/KeyState.h"
#include "platform/Locale.h"
#include "render/PickPoint.h"
#include "render/Primitives.h"
#include "render/QtCanvas.h"
#include "render/RedrawPicture.h"
#include "render/ViewFit.h"

namespace {

constexpr int kBlue = 0xFF0000;    // RGB 0, 0, 255
constexpr int kSilver = 0xC0C0C0;  // RGB 192, 192, 192
constexpr int kMaxGridLines = 100;

}  // namespace

// ---- Pictures ----

std::function<void(Canvas&)> EditorCore::GridStep() const {
    if (grd != 1) return {};
    const double step = WorldGridStep();
    const double ox = grdx, oy = grdy;
    return [step, ox, oy](Canvas& c) {
        if (!(step > 0.0) || !std::isfinite(step)) return;
        const ViewWindow& v = c.View();
        GrPen(c, kSilver, 0, 0);
        if ((v.ViewMaxX - v.ViewMinX) / step > kMaxGridLines ||
            (v.ViewMaxY - v.ViewMinY) / step > kMaxGridLines)
            return;
        // The line count also bounds the loops where adding the step no longer moves a
        // far-off position.
        double x = std::trunc((v.ViewMinX - ox) / step) * step + ox;
        for (int n = 0; x < v.ViewMaxX && n <= kMaxGridLines + 1; ++n, x += step)
            GrWLine(c, x, v.ViewMinY, x, v.ViewMaxY);
        double y = std::trunc((v.ViewMinY - oy) / step) * step + oy;
        for (int n = 0; y < v.ViewMaxY && n <= kMaxGridLines + 1; ++n, y += step)
            GrWLine(c, v.ViewMinX, y, v.ViewMaxX, y);
    };
}

void EditorCore::Redraw() {
    if (!FirstDrawFlag || !JG) return;
    // A paint area without pixels has nothing to show, and its view was never fitted.
    if (!PaintAreaUsable() || !View().Fitted()) return;
    DropBands();
    redrawOnEscUp_ = false;
    StartRedraw();
}

void EditorCore::StartRedraw(bool standIn) {
    StopRedraw();
    repExact_ = false;
    ++counts_.started;
    // The clock is read once for the whole picture: every band shows this moment.
    ctx_.sp.SpNow = platform::LocalNow();
    PictureJob::Request r;
    r.context = ctx_;
    r.jg = JG.get();
    r.revision = JG->Revision();
    r.width = paintW_;
    r.height = paintH_;
    r.grid = GridStep();
    r.bands = RedrawBands();
    r.pixelRatio = ratio_;
    // Esc held from the start stops the redraw after the first entity.
    r.stopped = platform::EscKeyDown();
    if (!backgroundRedraw_) {
        job_ = std::make_unique<PictureJob>(std::move(r));
        job_->WaitAsking(platform::EscKeyDown);
        AdoptPicture();
        return;
    }
    job_ = std::make_unique<PictureJob>(std::move(r), [this] { host_.PictureReady(); });
    screenStale_ = true;
    if (!standIn) return;
    ShowStandIn();
    Repaint();
}

void EditorCore::WaitPickIndex() {
    if (pickIndex_.valid()) pickIndex_.get();
}

bool EditorCore::StopRedraw() {
    // Whoever stops the redraw is about to change the drawing or let it go.
    WaitPickIndex();
    if (!job_) return false;
    if (!job_->Finished()) ++counts_.stopped;
    job_->Stop();
    job_->Wait();
    job_.reset();
    return true;
}

bool EditorCore::RedrawRunning() const {
    return job_ != nullptr;
}

void EditorCore::FinishRedraw() {
    if (!job_) return;
    job_->Wait();
    PictureDrawn();
}

void EditorCore::PictureDrawn() {
    // A stale notice (its redraw was stopped for a newer one) finds the newer one running.
    if (!job_ || !job_->Finished()) return;
    job_->Wait();
    AdoptPicture();
}

void EditorCore::AdoptPicture() {
    // The drawing changes only after its redraw was stopped and waited for: a picture always
    // shows the drawing as it is. One that does not is not shown; a redraw follows.
    const bool current = JG && job_->Revision() == JG->Revision();
    Q_ASSERT(current);
    if (!current) {
        job_.reset();
        if (JG) StartRedraw(false);
        return;
    }
    RepBmp = std::move(job_->Image());
    RepView = job_->View();
    repExact_ = !job_->StopAsked();
    job_.reset();
    // While a press, a gesture or the marks of an entity are on screen, the picture waits.
    if (MouseBtnState != 0 || gesture_ || marksShown_) {
        screenStale_ = true;
        return;
    }
    ShowPicture();
    Repaint();
}

void EditorCore::ShowPicture() {
    screenStale_ = false;
    const ViewWindow& v = View();
    if (RepBmp && RepView.SamePicture(v) && RepBmp->size() == QSize(paintW_, paintH_)) {
        canvas_->DrawImage(0, 0, *RepBmp);
        PictureChanged();
        return;
    }
    ShowStandIn();
    // The picture for this view is still to come.
    screenStale_ = job_ != nullptr;
}

void EditorCore::ShowStandIn() {
    PictureChanged();
    DrawViewFrame(*canvas_, paintW_, paintH_);
    if (!RepBmp || !RepView.Fitted() || !View().Fitted()) return;
    const ViewWindow& v = View();
    // Device point p of the old picture shows the world point RepView maps to p; it goes
    // where the current view maps that point.
    const double f = v.ViewScale / RepView.ViewScale;
    const double left = (RepView.ViewMinX - v.ViewMinX) * v.ViewScale;
    const double top =
        v.ViewHeight -
        (RepView.ViewMinY + RepView.ViewHeight / RepView.ViewScale - v.ViewMinY) * v.ViewScale;
    const double right = left + RepBmp->width() * f, bottom = top + RepBmp->height() * f;
    constexpr double kFar = 1e15;
    if (!(std::fabs(left) < kFar && std::fabs(top) < kFar && std::fabs(right) < kFar &&
          std::fabs(bottom) < kFar))
        return;
    canvas_->StretchImage(std::llround(left), std::llround(top), std::llround(right),
                          std::llround(bottom), *RepBmp, PictureFade{});
    GrPen(*canvas_, kBlue, 0, 0);
    GrBrush(*canvas_, 0, 0);
    GrRect(*canvas_, 0, 0, paintW_ - 1, paintH_ - 1);
}

void EditorCore::Paint() {
    // During a gesture the moved picture stays until the fingers lift.
    if (!JG || gesture_) return;
    // The rubber bands go; the rest of the overlay stays over the picture.
    DropBands();
    if (RepBmp || job_) {
        ShowPicture();
    } else {
        Redraw();
    }
}

void EditorCore::Resized() {
    if (!JG || !FirstDrawFlag || !PaintAreaUsable()) return;
    ViewWindow& v = View();
    // A view that could not be fitted while the paint area had no pixels is fitted now.
    if (!v.Fitted()) {
        FitViewToExtents(v, JG->Extents(), paintW_, paintH_);
        return;
    }
    const double cx = (v.ViewMinX + v.ViewMaxX) / 2.0;
    const double cy = (v.ViewMinY + v.ViewMaxY) / 2.0;
    v.ViewWidth = paintW_;
    v.ViewHeight = paintH_;
    v.CentreOn(cx, cy);
}

void EditorCore::SizeSettled() {
    // Resized keeps the view's centre and scale; the picture shown since is the old one
    // moved there, until it is drawn again for the new size.
    if (job_ && job_->View().SamePicture(View())) return;
    if (!job_ && RepBmp && RepBmp->size() == QSize(paintW_, paintH_) && RepView.SamePicture(View()))
        return;
    Redraw();
}

// ---- View operations ----

void EditorCore::ZoomAll() {
    SaveView();
    if (!JG) return;
    JG->ComputeExtents();
    if (!FitViewToExtents(View(), JG->Extents(), paintW_, paintH_)) return;
    Redraw();
}

void EditorCore::ZoomAt(int x, int y, double factor) {
    ViewWindow& v = View();
    if (!v.Fitted()) return;
    SaveView();
    v.ZoomAbout(v.DevToWorldX(x), v.DevToWorldY(y), factor);
    Redraw();
}

void EditorCore::ZoomWindow(double x1, double y1, double x2, double y2) {
    if (!PaintAreaUsable()) return;
    SaveView();
    ViewWindow& v = View();
    v.ViewWidth = paintW_;
    v.ViewHeight = paintH_;
    double w = std::fabs(x2 - x1);
    double h = std::fabs(y2 - y1);
    if (!(w > 0.001)) w = 0.001;
    if (!(h > 0.001)) h = 0.001;
    const double sx = v.ViewWidth / w;
    const double sy = v.ViewHeight / h;
    v.ViewScale = sx < sy ? sx : sy;
    v.CentreOn((x1 + x2) / 2.0, (y1 + y2) / 2.0);
    Redraw();
}

void EditorCore::ZoomOutAt(double x1, double y1, double x2, double y2) {
    if (!PaintAreaUsable()) return;
    SaveView();
    ViewWindow& v = View();
    v.ViewWidth = paintW_;
    v.ViewHeight = paintH_;
    const double sx = v.ViewWidth / (2.0 * (v.ViewMaxX - v.ViewMinX));
    const double sy = v.ViewHeight / (2.0 * (v.ViewMaxY - v.ViewMinY));
    v.ViewScale = sx < sy ? sx : sy;
    v.CentreOn((x1 + x2) / 2.0, (y1 + y2) / 2.0);
    Redraw();
}

void EditorCore::CenterAt(double x, double y) {
    SaveView();
    ViewWindow& v = View();
    if (PaintAreaUsable()) {
        v.ViewWidth = paintW_;
        v.ViewHeight = paintH_;
    }
    v.Pan(x - (v.ViewMinX + v.ViewMaxX) / 2.0, y - (v.ViewMinY + v.ViewMaxY) / 2.0);
    Redraw();
}

void EditorCore::SwapPrevView() {
    if (View().SwapPrevView()) Redraw();
}

// ---- Rubber bands ----

void EditorCore::DrawRubberBand1() {
    OverlayMark band;
    band.shape = OverlayMark::Shape::kBand;
    band.a = QPoint(DrawRBx1, DrawRBy1);
    band.b = QPoint(DrawRBx2, DrawRBy2);
    band.colour = BandColour();
    band.width = 3;
    overlay_.SetLive({band});
    ShowFeedback();
}

void EditorCore::DropBands() {
    DrawRB1 = false;
    std::vector<OverlayMark> live = overlay_.Live();
    std::erase_if(live, [](const OverlayMark& m) { return m.shape == OverlayMark::Shape::kBand; });
    if (live.size() != overlay_.Live().size()) overlay_.SetLive(std::move(live));
}

// ---- The frame: the picture with the overlay ----

void EditorCore::PictureChanged() {
    pictureChanged_ = true;
    if (overlayView_.SamePicture(View())) return;
    overlayView_ = View();
    modeObj_->ViewChanged();
    // The pointer rests over the paint area: its mark is picked again for the new view, once
    // the window gets round to it (never in the middle of drawing the picture).
    if (pointerInside_ && MouseBtnState == 0 && !hoverPending_) {
        hoverPending_ = true;
        if (!host_.DeferHover()) hoverPending_ = false;
    }
}

void EditorCore::ComposeFrame() {
    frameDirty_ |= overlay_.Compose(screen_, pictureChanged_, frame_, *frameCanvas_);
    pictureChanged_ = false;
}

void EditorCore::Repaint() {
    ComposeFrame();
    frameDirty_ = QRect();
    host_.RepaintNow();
}

const QImage& EditorCore::PaintArea() {
    ComposeFrame();
    frameDirty_ = QRect();
    return frame_;
}

// ---- Wheel and keys ----

void EditorCore::WheelDown(int x, int y) {
    if (JG) ZoomAt(x, y, mwheel2);
}

void EditorCore::WheelUp(int x, int y) {
    if (JG) ZoomAt(x, y, 1.0 / mwheel2);
}

bool EditorCore::KeyPressed(const EditorKey& k) {
    // Ctrl+Z takes back as Esc does; Ctrl+Y and Ctrl+Shift+Z put back. Like Esc, each acts
    // once per press.
    const bool undo = k.ctrl && !k.shift && k.key == Qt::Key_Z;
    const bool redo = k.ctrl && ((k.shift && k.key == Qt::Key_Z) || k.key == Qt::Key_Y);
    if (undo || redo) {
        if (!JG || k.repeat) return true;
        if (undo) {
            RemoveLastEntity();
        } else {
            PutBackEntity();
        }
        return true;
    }
    if (k.key == Qt::Key_Shift) {
        if (JG && MouseBtnState != 0) modeObj_->SetShift(true);
        return false;
    }
    switch (k.key) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Insert:
        case Qt::Key_End:
        case Qt::Key_Home:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Escape:
            break;
        default:
            return false;  // left to the focused control
    }
    if (!JG) return true;

    switch (k.key) {
        case Qt::Key_PageUp:
            ZoomAt(paintW_ / 2, paintH_ / 2, mwheel2);
            break;
        case Qt::Key_PageDown:
            ZoomAt(paintW_ / 2, paintH_ / 2, 1.0 / mwheel2);
            break;
        case Qt::Key_Insert:
        case Qt::Key_End: {
            if (!View().Fitted()) break;
            SaveView();
            const ExtentsBox& ext = JG->Extents();
            View().CentreOn((ext.minX + ext.maxX) / 2.0, (ext.minY + ext.maxY) / 2.0);
            Redraw();
            break;
        }
        case Qt::Key_Home:
            ZoomAll();
            break;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down: {
            SaveView();
            ViewWindow& v = View();
            double dx = std::fabs(v.ViewMaxX - v.ViewMinX) / 2.0;
            double dy = std::fabs(v.ViewMaxY - v.ViewMinY) / 2.0;
            if (k.shift) {
                dx /= 5.0;
                dy /= 5.0;
            }
            if (k.key == Qt::Key_Left) dx = -dx;
            if (k.key == Qt::Key_Down) dy = -dy;
            if (k.key == Qt::Key_Left || k.key == Qt::Key_Right) {
                v.Pan(dx, 0.0);
            } else {
                v.Pan(0.0, dy);
            }
            Redraw();
            break;
        }
        case Qt::Key_Escape:
            // A held key repeats: each repeat would take back one more entity. Where the
            // system sends a repeat as a release and a new press, the key is still down
            // when the press comes, and nothing has come up since the last press.
            if (k.repeat || (escDown_ && platform::EscKeyDown())) break;
            escDown_ = true;
            // Esc stops a redraw; what was drawn stays on screen.
            if (job_) {
                job_->Stop();
                job_->Wait();
                AdoptPicture();
            }
            RemoveLastEntity();
            break;
        default:
            break;
    }
    return true;
}

void EditorCore::RemoveLastEntity() {
    if (!JG->CanTakeBack()) {
        host_.Beep();
        return;
    }
    StopRedraw();
    JG->TakeBackAddition();
    host_.SetCounterLine(CounterText());
    // The picture still shows the entity: nothing more is drawn onto it.
    repExact_ = false;
    // A redraw stops while Esc is held, so it waits for the key to come up.
    if (platform::EscKeyDown()) {
        redrawOnEscUp_ = true;
        return;
    }
    Redraw();
}

void EditorCore::KeyReleased(const EditorKey& k) {
    if (k.key == Qt::Key_Shift) {
        if (JG && MouseBtnState != 0) modeObj_->SetShift(false);
        return;
    }
    // A release the key's state denies is part of a repeat.
    if (k.key != Qt::Key_Escape || k.repeat || platform::EscKeyDown()) return;
    escDown_ = false;
    if (redrawOnEscUp_) Redraw();
}

void EditorCore::PutBackEntity() {
    if (!JG->CanPutBack()) {
        host_.Beep();
        return;
    }
    StopRedraw();
    JG->PutBackAddition();
    host_.SetCounterLine(CounterText());
    Redraw();
}
