// The picture on screen and the view: when a redraw starts and how its picture is shown (at
// once, or after the press, gesture or marks that hold the screen), plain repaints, resizing,
// and the view operations, which the navigator carries out.
#include "editor/EditorCore.h"
#include "platform/KeyState.h"
#include "platform/Locale.h"

// ---- Pictures ----

void EditorCore::Redraw() {
    if (!started_ || !drawing_) return;
    // A paint area without pixels has nothing to show, and its view was never fitted.
    if (!navigator_.Usable() || !View().Fitted()) return;
    composer_.DropBands();
    redrawOnEscUp_ = false;
    StartRedraw();
}

void EditorCore::RedrawIf(bool viewChanged) {
    if (viewChanged) Redraw();
}

void EditorCore::StartRedraw(bool standIn) {
    StopRedraw();
    // The clock is read once for the whole picture: every band shows this moment.
    ctx_.sp.now = platform::LocalNow();
    PictureJob::Request r;
    r.context = ctx_;
    r.jg = drawing_.get();
    r.revision = drawing_->Revision();
    r.width = navigator_.Width();
    r.height = navigator_.Height();
    r.grid = snapper_.GridLines(drawing_.get());
    r.bands = RedrawBands();
    r.pixelRatio = navigator_.Ratio();
    // Esc held from the start stops the redraw after the first entity.
    r.stopped = platform::EscKeyDown();
    scheduler_.Start(std::move(r));
    if (!scheduler_.Background()) {
        AdoptPicture();
        return;
    }
    screenStale_ = true;
    if (!standIn) return;
    ShowStandIn();
    Repaint();
}

void EditorCore::FinishRedraw() {
    if (!scheduler_.Running()) return;
    scheduler_.Wait();
    PictureDrawn();
}

void EditorCore::PictureDrawn() {
    // A stale notice (its redraw was stopped for a newer one) finds the newer one running.
    if (!scheduler_.Ended()) return;
    scheduler_.Wait();
    AdoptPicture();
}

void EditorCore::AdoptPicture() {
    // A picture of an older drawing is not shown; a redraw follows.
    if (!scheduler_.Adopt(drawing_.get())) {
        if (drawing_) StartRedraw(false);
        return;
    }
    // While a press, a gesture or the marks of an entity are on screen, the picture waits.
    if (PressOrGestureRunning() || marksShown_) {
        screenStale_ = true;
        return;
    }
    ShowPicture();
    Repaint();
}

void EditorCore::ShowPicture() {
    screenStale_ = false;
    if (scheduler_.DrawExact(composer_.Screen(), View(), navigator_.Width(), navigator_.Height())) {
        PictureChanged();
        return;
    }
    ShowStandIn();
    // The picture for this view is still to come.
    screenStale_ = scheduler_.Running();
}

void EditorCore::ShowStandIn() {
    PictureChanged();
    scheduler_.DrawStandIn(composer_.Screen(), View(), navigator_.Width(), navigator_.Height());
}

void EditorCore::Paint() {
    // During a gesture the moved picture stays until the fingers lift.
    if (!drawing_ || navigator_.Touching()) return;
    // The rubber bands go; the rest of the overlay stays over the picture.
    composer_.DropBands();
    if (scheduler_.Picture() || scheduler_.Running()) {
        ShowPicture();
    } else {
        Redraw();
    }
}

void EditorCore::Resized() {
    if (!drawing_ || !started_) return;
    navigator_.FollowResize(drawing_->Extents());
}

void EditorCore::SizeSettled() {
    // Resized keeps the view's centre and scale; the picture shown since is the old one
    // moved there, until it is drawn again for the new size.
    if (scheduler_.Covers(View(), navigator_.Width(), navigator_.Height())) return;
    Redraw();
}

// ---- The frame: the picture with the overlay ----

void EditorCore::PictureChanged() {
    if (!composer_.ScreenRedrawn(View())) return;
    modeObj_->ViewChanged();
    // The pointer rests over the paint area: its mark is picked again for the new view, once
    // the window gets round to it (never in the middle of drawing the picture).
    if (pointerInside_ && pressState_ == 0 && !hoverPending_) {
        hoverPending_ = true;
        if (!host_.DeferHover()) hoverPending_ = false;
    }
}

void EditorCore::Repaint() {
    composer_.Compose();
    host_.RepaintNow();
}

const QImage& EditorCore::PaintArea() {
    composer_.Compose();
    return composer_.Frame();
}

// ---- View operations ----

void EditorCore::ZoomAll() {
    RedrawIf(navigator_.ZoomAll(drawing_.get()));
}

void EditorCore::ZoomAt(int x, int y, double factor) {
    RedrawIf(navigator_.ZoomAt(x, y, factor));
}

void EditorCore::ZoomWindow(double x1, double y1, double x2, double y2) {
    RedrawIf(navigator_.ZoomWindow(x1, y1, x2, y2));
}

void EditorCore::ZoomOutAt(double x1, double y1, double x2, double y2) {
    RedrawIf(navigator_.ZoomOutAt(x1, y1, x2, y2));
}

void EditorCore::CenterAt(double x, double y) {
    RedrawIf(navigator_.CenterAt(x, y));
}

void EditorCore::SwapPrevView() {
    RedrawIf(navigator_.SwapPrevView());
}

void EditorCore::ApplyViewGesture(double x1, double y1, double x2, double y2) {
    RedrawIf(navigator_.Gesture(x1, y1, x2, y2, drawing_.get()));
}

void EditorCore::SetView(double minX, double minY, double scale, int width, int height) {
    navigator_.SetView(minX, minY, scale, width, height);
}

void EditorCore::WheelDown(int x, int y) {
    if (drawing_) RedrawIf(navigator_.Wheel(x, y, true));
}

void EditorCore::WheelUp(int x, int y) {
    if (drawing_) RedrawIf(navigator_.Wheel(x, y, false));
}
