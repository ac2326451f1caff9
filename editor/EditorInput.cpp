// What the modes use of the core: the snapping of an input point (an entity point near the
// cursor, else the nearest grid node when the grid is on, else the point as it is), the
// overlay, the message line, and the additions of lines, points and arcs with their marks.
#include <cmath>

#include "editor/EditorCore.h"
#include "render/DrawEntities.h"
#include "render/PickPoint.h"
#include "render/Primitives.h"
#include "render/QtCanvas.h"
#include "render/RedrawPicture.h"
#include "util/Geometry.h"

namespace {

constexpr double kPausePerEntity = 0.2;  // seconds the marks stay on screen after an entity
constexpr int kAqua = 0xFFFF00;          // RGB 0, 255, 255
constexpr int kRed = 0x0000FF;           // RGB 255, 0, 0

bool Coincide(double x1, double y1, double x2, double y2) {
    return std::fabs(x2 - x1) <= kTiny && std::fabs(y2 - y1) <= kTiny;
}

}  // namespace

double EditorCore::PickTolerance() const {
    return View().WorldPixels(5.0);
}

bool EditorCore::SnapToGrid(double x, double y, double& gx, double& gy) const {
    if (grd != 1) return false;
    const double step = WorldGridStep();
    gx = grdx + SnapStep(x - grdx, step);
    gy = grdy + SnapStep(y - grdy, step);
    return true;
}

SnapPoint EditorCore::Snap(double x, double y) {
    WaitPickIndex();
    int etp = 0, eno = 0;
    double px = 0.0, py = 0.0;
    if (PickPoint(*JG, x, y, PickTolerance(), etp, eno, px, py, drawAttr_.get(), pickGrid_.get()))
        return {px, py, SnapKind::kEntity, etp};
    double gx = 0.0, gy = 0.0;
    if (SnapToGrid(x, y, gx, gy)) return {gx, gy, SnapKind::kGrid, 0};
    return {x, y, SnapKind::kNone, 0};
}

void EditorCore::ToFileUnits(double& x, double& y) const {
    // The model keeps the exchange file's units; new entities join the current layer group.
    const double scale = JG->EntScale(JG->Current().layerGroup);
    x *= scale;
    y *= scale;
}

int EditorCore::NewEntityColour() const {
    return JG ? JG->LastDisplayColour() : 0;
}

int EditorCore::BandColour() const {
    return ctx_.Attr().GetBackColorNo() == 0 ? kAqua : kRed;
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
    ComposeFrame();
    if (frameDirty_.isEmpty()) return;
    const QRect dirty = frameDirty_;
    frameDirty_ = QRect();
    host_.RepaintPart(dirty);
}

void EditorCore::AddLineOrPoint(double x1, double y1, double x2, double y2) {
    // The redraw in the background reads the drawing.
    const bool redrawStopped = StopRedraw();
    const int before = JG->Entities().order.Count();
    // The counters follow only what the model really took, so that Esc never removes an
    // entity the host passed.
    bool added = false;
    if (Coincide(x1, y1, x2, y2)) {
        JG->AppendPoint(x1, y1);
    } else {
        JG->AppendLine(x1, y1, x2, y2);
    }
    added = JG->MarkAddedSince(before);
    ShowAddition(added, redrawStopped);
}

void EditorCore::AddArc(double cx, double cy, double r, double sa, double ea) {
    const bool redrawStopped = StopRedraw();
    const int before = JG->Entities().order.Count();
    JG->AppendArc(cx, cy, r, sa, ea, 1.0, 0.0);
    ShowAddition(JG->MarkAddedSince(before), redrawStopped);
}

void EditorCore::DropStroke() {
    overlay_.Clear();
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
    if (MouseBtnState != 0 || gesture_) return;
    overlay_.ClearPress();
    ShowPicture();
    Repaint();
}

void EditorCore::DrawNewEntity() {
    // The new entity is drawn onto the picture, at the view the picture shows, as the full
    // redraw draws it last of its kind. The screen keeps the trail and the marks until their
    // time is up, and then shows the picture, or the picture moved to the current view.
    // The picture is then the full redraw's when it was that at the current view and no
    // entity the full redraw draws after the new one lies over it there; else the exact
    // picture is drawn again, in the background when it can be, and replaces it.
    bool exact = false;
    if (RepBmp) {
        DrawContext at = ctx_;
        at.view = RepView;
        QtCanvas picture(&*RepBmp);
        picture.SetContext(&at);
        picture.SetPixelRatio(ratio_);
        const bool drawn = DrawNewest(*JG, picture);
        exact = drawn && !job_ && repExact_ && RepView.SamePicture(View()) &&
                RepBmp->size() == QSize(paintW_, paintH_) && !NewestCovered(*JG, picture);
    }
    if (exact) {
        ++counts_.drawnOnto;
        return;
    }
    repExact_ = false;
    StartRedraw(false);
}

void EditorCore::SetGridOrigin(const SnapPoint& p) {
    grdx = p.x;
    grdy = p.y;
    // An entity point moves the grid only where it is shown; a grid node means it is.
    if (p.kind == SnapKind::kEntity && grd != 1) return;
    Redraw();
}

void EditorCore::ViewGesture(double x1, double y1, double x2, double y2) {
    ApplyViewGesture(x1, y1, x2, y2);
}
