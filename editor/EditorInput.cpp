// Drawing input: the snapping of an input point, line strokes and taps, three-point arcs in
// two strokes, and the grid origin. Every point of a stroke goes through InputPoint: an entity
// point near the cursor, else the nearest grid node when the grid is on, else the point as it
// is.
#include <cmath>

#include "editor/EditorCore.h"
#include "render/QtCanvas.h"
#include "render/RedrawPicture.h"
#include "render/UnitGra.h"
#include "util/MyFuncGeom.h"

namespace {

constexpr double kPausePerEntity = 0.2;  // seconds the marks stay on screen after an entity

// The end of a line stroke with Shift held: the pointer's point (x2, y2) projected onto the
// nearest direction from the start (x1, y1) that is a multiple of 15 degrees. A horizontal
// end keeps the start's y exactly, a vertical one its x.
void ShiftEnd(double x1, double y1, double& x2, double& y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    if (!std::isfinite(dx) || !std::isfinite(dy) || (dx == 0.0 && dy == 0.0)) return;
    const long k = std::lround(std::atan2(dy, dx) / (kPi / 12.0));  // -12 .. 12 steps
    const long m = ((k % 12) + 12) % 12;
    if (m == 0) {
        y2 = y1;
        return;
    }
    if (m == 6) {
        x2 = x1;
        return;
    }
    const double a = static_cast<double>(k) * (kPi / 12.0);
    const double c = std::cos(a), s = std::sin(a);
    const double t = dx * c + dy * s;
    x2 = x1 + t * c;
    y2 = y1 + t * s;
}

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

void EditorCore::InputPoint(double x, double y, double& qx, double& qy) {
    int etp = 0, eno = 0;
    double px = 0.0, py = 0.0;
    if (JG->GetElement2(x, y, PickTolerance(), etp, eno, px, py, drawAttr_.get())) {
        qx = px;
        qy = py;
        // A 10-pixel square (logical pixels) shows which entity point the stroke snapped to.
        const double s = PickTolerance();
        GrPen(*canvas_, JG->aCol, 0, View().DevPixels(2));
        GrWRect(*canvas_, px - s, py - s, px + s, py + s);
        return;
    }
    if (SnapToGrid(x, y, qx, qy)) return;
    qx = x;
    qy = y;
}

void EditorCore::ToFileUnits(double& x, double& y) const {
    // The model keeps the exchange file's units; new entities join the current layer group.
    const double scale = JG->EntScale(JG->CurLGrp);
    x *= scale;
    y *= scale;
}

void EditorCore::InputPointInFileUnits(double x, double y, double& qx, double& qy) {
    InputPoint(x, y, qx, qy);
    ToFileUnits(qx, qy);
}

bool EditorCore::CountAdded(int before, int& counter) {
    if (JG->EntN <= before) return false;
    ++counter;
    takenBack_.clear();
    return true;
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
    host_.RepaintNow();  // the trail and the marks are on screen for a while
    host_.StartMarkTimer(kPausePerEntity);
}

void EditorCore::MarkTimeElapsed() {
    if (!marksShown_) return;
    marksShown_ = false;
    // A press since has cleared them already.
    if (MouseBtnState != 0 || gesture_) return;
    ShowPicture();
    host_.RepaintNow();
}

void EditorCore::DrawNewEntity() {
    // The new entity is drawn onto the picture, at the view the picture shows, as the full
    // redraw draws it last of its kind. The screen keeps the trail and the marks until their
    // time is up, and then shows the picture, or the picture moved to the current view.
    bool drawn = false;
    if (RepBmp) {
        DrawContext at = ctx_;
        at.view = RepView;
        QtCanvas picture(&*RepBmp);
        picture.SetContext(&at);
        picture.SetPixelRatio(ratio_);
        drawn = JG->GLDrawNewest(picture);
    }
    // The picture is then the full redraw's when it was that at the current view and no
    // entity the full redraw draws after the new one is there to lie over it; else the exact
    // picture is drawn again, in the background when it can be, and replaces it.
    const bool exact = drawn && !job_ && repExact_ && RepView.SamePicture(View()) &&
                       RepBmp->size() == QSize(paintW_, paintH_) && !JG->GLNewestCovered();
    if (exact) {
        ++counts_.drawnOnto;
        return;
    }
    repExact_ = false;
    StartRedraw(false);
}

void EditorCore::ReleaseInMode(double x1, double y1, double x2, double y2, bool shift) {
    switch (mode_) {
        case kModeGridBase:
            PickGridOrigin(x1, y1);
            break;
        case kModeLine:
            FinishLineStroke(x1, y1, x2, y2, shift);
            break;
        case kModeArc:
            FinishArcStroke(x1, y1, x2, y2);
            break;
        default:
            break;
    }
}

void EditorCore::FinishLineStroke(double x1, double y1, double x2, double y2, bool shift) {
    double qx1 = 0.0, qy1 = 0.0, qx2 = x2, qy2 = y2;
    InputPoint(x1, y1, qx1, qy1);
    if (shift) {
        ShiftEnd(qx1, qy1, qx2, qy2);
    } else {
        InputPoint(x2, y2, qx2, qy2);
    }
    ToFileUnits(qx1, qy1);
    ToFileUnits(qx2, qy2);
    // The redraw in the background reads the drawing.
    const bool redrawStopped = StopRedraw();
    const int before = JG->EntN;
    // The counters follow only what the model really took, so that Esc never removes an
    // entity the host passed.
    bool added = false;
    if (Coincide(qx1, qy1, qx2, qy2)) {
        JG->A_Ten(qx1, qy1);
        added = CountAdded(before, AddTenN);
    } else {
        JG->A_Line(qx1, qy1, qx2, qy2);
        added = CountAdded(before, AddLineN);
    }
    DrawArcFlg = false;
    ShowAddition(added, redrawStopped);
}

void EditorCore::FinishArcStroke(double x1, double y1, double x2, double y2) {
    if (!DrawArcFlg) {
        InputPointInFileUnits(x1, y1, DrawArcX1, DrawArcY1);
        InputPointInFileUnits(x2, y2, DrawArcX2, DrawArcY2);
        DrawArcFlg = true;
        host_.SetMessageLine(ArcPrompt(Coincide(DrawArcX1, DrawArcY1, DrawArcX2, DrawArcY2)));
        host_.RepaintNow();  // the trail and the marks stay until the arc is done
        return;
    }
    if (Coincide(DrawArcX1, DrawArcY1, DrawArcX2, DrawArcY2))
        InputPointInFileUnits(x1, y1, DrawArcX2, DrawArcY2);
    double ex = 0.0, ey = 0.0;
    InputPointInFileUnits(x2, y2, ex, ey);

    double cx = 0.0, cy = 0.0, r = 0.0, sa = 0.0, ea = 0.0;
    bool ccw = false;
    DrawArcFlg = false;
    host_.SetMessageLine(ModeMessage(kModeArc));
    if (Circle3P(cx, cy, r, DrawArcX1, DrawArcY1, DrawArcX2, DrawArcY2, ex, ey, sa, ea, ccw) == 1) {
        const bool redrawStopped = StopRedraw();
        const int before = JG->EntN;
        JG->A_Arc(cx, cy, r, sa, ea, 1.0, 0.0);
        ShowAddition(CountAdded(before, AddArcN), redrawStopped);
    } else {
        host_.Beep();
        ShowPicture();
        host_.RepaintNow();
    }
}

void EditorCore::PickGridOrigin(double x, double y) {
    int etp = 0, eno = 0;
    double px = 0.0, py = 0.0;
    if (JG->GetElement2(x, y, PickTolerance(), etp, eno, px, py, drawAttr_.get())) {
        grdx = px;
        grdy = py;
        if (grd == 1) Redraw();
        return;
    }
    double gx = 0.0, gy = 0.0;
    if (SnapToGrid(x, y, gx, gy)) {
        grdx = gx;
        grdy = gy;
        Redraw();
    }
}
