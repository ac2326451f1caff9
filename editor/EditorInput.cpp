// What the modes use of the core: the snapping of an input point (the snapper's answer over
// the drawing and the view), the overlay, the message line, and the additions of lines,
// points and arcs with their marks.
#include <algorithm>
#include <cmath>

#include "editor/EditorCore.h"
#include "render/Primitives.h"
#include "util/Geometry.h"

namespace {

constexpr double kPausePerEntity = 0.2;  // seconds the marks stay on screen after an entity
constexpr int kAqua = 0xFFFF00;          // RGB 0, 255, 255
constexpr int kRed = 0x0000FF;           // RGB 255, 0, 0

bool Coincide(double x1, double y1, double x2, double y2) {
    return std::fabs(x2 - x1) <= kTiny && std::fabs(y2 - y1) <= kTiny;
}

}  // namespace

SnapPoint EditorCore::Snap(double x, double y) {
    return snapper_.At(x, y, {drawing_.get(), &View(), drawAttr_.get(), scheduler_.PickIndex()});
}

SnapPoint EditorCore::SnapEnd(double x, double y, const SnapPoint& start) {
    return snapper_.At(x, y, {drawing_.get(), &View(), drawAttr_.get(), scheduler_.PickIndex()},
                       &start);
}

double EditorCore::LengthStep() const {
    return snapper_.WorldGridStep(drawing_.get());
}

int EditorCore::NewEntityPenStyle() const {
    return drawing_ && !DrawnSolid(drawing_->Running().lineType) ? kDottedPen : 0;
}

void EditorCore::ToFileUnits(double& x, double& y) const {
    // The model keeps the exchange file's units; new entities join the current layer group.
    const double scale = drawing_->EntityScale(drawing_->Current().layerGroup);
    x *= scale;
    y *= scale;
}

int EditorCore::NewEntityColour() const {
    return drawing_ ? drawing_->LastDisplayColour() : 0;
}

int EditorCore::BandColour() const {
    return ctx_.Attr().BackgroundNo() == 0 ? kAqua : kRed;
}

void EditorCore::ShowMessage(const QString& text) {
    if (text == message_) return;
    SetMessage(text);
}

void EditorCore::SetMessage(const QString& text) {
    message_ = text;
    host_.SetMessageLine(text);
}

void EditorCore::Beep() {
    host_.Beep();
}

void EditorCore::ShowFeedback() {
    const QRect dirty = composer_.Compose();
    if (!dirty.isEmpty()) host_.RepaintPart(dirty);
}

void EditorCore::AddLineOrPoint(double x1, double y1, double x2, double y2) {
    if (!drawing_) return;
    // The redraw in the background reads the drawing.
    const bool redrawStopped = StopRedraw();
    const int before = drawing_->Entities().order.Count();
    if (Coincide(x1, y1, x2, y2)) {
        drawing_->AppendPoint(x1, y1);
    } else {
        drawing_->AppendLine(x1, y1, x2, y2);
    }
    // The counters follow only what the model really took, so that Esc never removes an
    // entity the host passed.
    ShowAddition(drawing_->MarkAddedSince(before), redrawStopped);
}

void EditorCore::AddArc(double cx, double cy, double r, double sa, double ea) {
    const bool redrawStopped = StopRedraw();
    const int before = drawing_->Entities().order.Count();
    drawing_->AppendArc(cx, cy, r, sa, ea, 1.0, 0.0);
    ShowAddition(drawing_->MarkAddedSince(before), redrawStopped);
}

void EditorCore::AddCircle(double cx, double cy, double r) {
    const bool redrawStopped = StopRedraw();
    const int before = drawing_->Entities().order.Count();
    drawing_->AppendCircle(cx, cy, r);
    ShowAddition(drawing_->MarkAddedSince(before), redrawStopped);
}

void EditorCore::AddOutline(const std::vector<QPointF>& corners) {
    const bool redrawStopped = StopRedraw();
    const int before = drawing_->Entities().order.Count();
    const std::size_t n = corners.size();
    for (std::size_t k = 0; k < n; ++k) {
        const QPointF& a = corners[k];
        const QPointF& b = corners[(k + 1) % n];
        drawing_->AppendLine(a.x(), a.y(), b.x(), b.y());
    }
    // The sides are one addition: Esc takes them back together.
    ShowAddition(drawing_->MarkAddedSince(before), redrawStopped);
}

void EditorCore::DropStroke() {
    composer_.Marks().Clear();
    ShowPicture();
    Repaint();
}

void EditorCore::ShowAddition(bool added, bool redrawStopped) {
    // The marks are on screen from here on: a picture that arrives meanwhile waits for them.
    marksShown_ = true;
    if (added) {
        DrawNewEntity();
    } else if (redrawStopped) {
        StartRedraw(false);  // the drawing is as it was: its redraw starts again
    }
    host_.SetCounterLine(CounterText());
    Repaint();  // the trail and the marks are on screen for a while
    host_.StartMarkTimer(kPausePerEntity);
}

void EditorCore::MarkTimeElapsed() {
    if (!marksShown_) return;
    marksShown_ = false;
    // A press since has cleared them already.
    if (PressOrGestureRunning()) return;
    composer_.Marks().ClearPress();
    ShowPicture();
    Repaint();
}

void EditorCore::DrawNewEntity() {
    // The new entity is drawn onto the picture, at the view the picture shows. The screen
    // keeps the trail and the marks until their time is up, and then shows the picture, or
    // the picture moved to the current view. Where the picture is no longer the full
    // redraw's, the exact picture is drawn again, in the background when it can be, and
    // replaces it.
    if (scheduler_.DrawNewEntity(*drawing_, ctx_, navigator_.Ratio(), navigator_.Width(),
                                 navigator_.Height(), std::max(1, drawing_->NewestAdditionSize())))
        return;
    StartRedraw(false);
}

void EditorCore::SetGridOrigin(const SnapPoint& p) {
    // The grid is drawn again through its new origin where it is shown.
    MoveGridOrigin(p.x, p.y);
}

void EditorCore::ViewGesture(double x1, double y1, double x2, double y2) {
    ApplyViewGesture(x1, y1, x2, y2);
}
