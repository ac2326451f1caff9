// The view of the paint area: full redraw and plain repaint, resizing, the zoom and pan
// operations, the previous-view swap, the grid, the rubber bands, the wheel and the keys.
#include <cmath>

#include "editor/EditorCore.h"
#include "platform/KeyState.h"
#include "render/QtCanvas.h"
#include "render/RedrawPicture.h"
#include "render/UnitGra.h"
#include "render/UnitGval.h"
#include "render/ViewFit.h"

namespace {

constexpr int kBlue = 0xFF0000;    // RGB 0, 0, 255
constexpr int kSilver = 0xC0C0C0;  // RGB 192, 192, 192
constexpr int kAqua = 0xFFFF00;    // RGB 0, 255, 255
constexpr int kRed = 0x0000FF;     // RGB 255, 0, 0
constexpr int kMaxGridLines = 100;

}  // namespace

double EditorCore::DevToWorldX(int x) {
    return ViewMinX + x / ViewScale;
}

double EditorCore::DevToWorldY(int y) {
    return ViewMaxY - y / ViewScale;
}

void EditorCore::CentreView(double cx, double cy) {
    ViewMinX = cx - ViewWidth / 2.0 / ViewScale;
    ViewMaxX = cx + ViewWidth / 2.0 / ViewScale;
    ViewMinY = cy - ViewHeight / 2.0 / ViewScale;
    ViewMaxY = cy + ViewHeight / 2.0 / ViewScale;
}

void EditorCore::SaveView() {
    PrevViewScale = ViewScale;
    PrevViewMinX = ViewMinX;
    PrevViewMinY = ViewMinY;
    PrevViewMaxX = ViewMaxX;
    PrevViewMaxY = ViewMaxY;
}

// ---- Pictures ----

void EditorCore::Redraw() {
    if (!FirstDrawFlag || !JG) return;
    // A paint area without pixels has nothing to show, and its view was never fitted.
    if (!PaintAreaUsable() || !(ViewScale > 0.0)) return;
    DrawRB1 = false;
    DrawRB2 = false;
    DrawBusy = DrawInterruptible != 0;
    DrawAbort = false;

    // In bands on the machine's cores; the grid is drawn by every band.
    DrawFullPictureBands(
        *canvas_, *JG, paintW_, paintH_,
        [this](Canvas& gc) {
            if (grd == 1) DrawGrid(gc);
        },
        RedrawBands());
    RepBmp = screen_.copy();

    DrawBusy = false;
    DrawAbort = false;
    host_.RepaintNow();
}

void EditorCore::PaintBox1Paint() {
    // During a gesture the moved picture stays until the fingers lift.
    if (!JG || DrawBusy || gesture_) return;
    DrawRB1 = false;
    DrawRB2 = false;
    if (RepBmp) {
        DrawViewFrame(*canvas_, paintW_, paintH_);
        canvas_->DrawImage(0, 0, *RepBmp);
    } else {
        Redraw();
    }
}

void EditorCore::FormResize() {
    if (!JG || !FirstDrawFlag || !PaintAreaUsable()) return;
    // A view that could not be fitted while the paint area had no pixels is fitted now.
    if (!(ViewScale > 0.0)) {
        FitViewToExtents(paintW_, paintH_);
        return;
    }
    const double cx = (ViewMinX + ViewMaxX) / 2.0;
    const double cy = (ViewMinY + ViewMaxY) / 2.0;
    ViewWidth = paintW_;
    ViewHeight = paintH_;
    CentreView(cx, cy);
}

void EditorCore::SizeSettled() {
    // FormResize keeps the view's centre and scale but leaves the old picture on screen, at
    // the top-left corner, where strokes would snap to places other than the ones shown.
    if (RepBmp && RepBmp->size() == QSize(paintW_, paintH_)) return;
    Redraw();
}

void EditorCore::DrawGrid(Canvas& c) {
    const double step = WorldGridStep();
    if (!(step > 0.0) || !std::isfinite(step)) return;
    GrPen(c, kSilver, 0, 0);
    if ((ViewMaxX - ViewMinX) / step > kMaxGridLines ||
        (ViewMaxY - ViewMinY) / step > kMaxGridLines)
        return;
    // The line count also bounds the loops where adding the step no longer moves a far-off
    // position.
    double x = std::trunc((ViewMinX - grdx) / step) * step + grdx;
    for (int n = 0; x < ViewMaxX && n <= kMaxGridLines + 1; ++n, x += step)
        GrWLine(c, x, ViewMinY, x, ViewMaxY);
    double y = std::trunc((ViewMinY - grdy) / step) * step + grdy;
    for (int n = 0; y < ViewMaxY && n <= kMaxGridLines + 1; ++n, y += step)
        GrWLine(c, ViewMinX, y, ViewMaxX, y);
}

// ---- View operations ----

void EditorCore::ZoomAll() {
    SaveView();
    if (!JG) return;
    JG->GetMinMaxZahyo();
    if (!FitViewToExtents(paintW_, paintH_)) return;
    Redraw();
}

void EditorCore::ZoomAt(int x, int y, double factor) {
    if (!(ViewScale > 0.0)) return;
    SaveView();
    const double wx = DevToWorldX(x);
    const double wy = DevToWorldY(y);
    ViewScale *= factor;
    ViewMinX = wx - (wx - ViewMinX) / factor;
    ViewMaxX = wx + (ViewMaxX - wx) / factor;
    ViewMinY = wy - (wy - ViewMinY) / factor;
    ViewMaxY = wy + (ViewMaxY - wy) / factor;
    Redraw();
}

void EditorCore::ZoomWindow(double x1, double y1, double x2, double y2) {
    if (!PaintAreaUsable()) return;
    SaveView();
    ViewWidth = paintW_;
    ViewHeight = paintH_;
    double w = std::fabs(x2 - x1);
    double h = std::fabs(y2 - y1);
    if (!(w > 0.001)) w = 0.001;
    if (!(h > 0.001)) h = 0.001;
    const double sx = ViewWidth / w;
    const double sy = ViewHeight / h;
    ViewScale = sx < sy ? sx : sy;
    CentreView((x1 + x2) / 2.0, (y1 + y2) / 2.0);
    Redraw();
}

void EditorCore::ZoomOutAt(double x1, double y1, double x2, double y2) {
    if (!PaintAreaUsable()) return;
    SaveView();
    ViewWidth = paintW_;
    ViewHeight = paintH_;
    const double sx = ViewWidth / (2.0 * (ViewMaxX - ViewMinX));
    const double sy = ViewHeight / (2.0 * (ViewMaxY - ViewMinY));
    ViewScale = sx < sy ? sx : sy;
    CentreView((x1 + x2) / 2.0, (y1 + y2) / 2.0);
    Redraw();
}

void EditorCore::CenterAt(double x, double y) {
    SaveView();
    if (PaintAreaUsable()) {
        ViewWidth = paintW_;
        ViewHeight = paintH_;
    }
    const double dx = x - (ViewMinX + ViewMaxX) / 2.0;
    const double dy = y - (ViewMinY + ViewMaxY) / 2.0;
    ViewMinX += dx;
    ViewMaxX += dx;
    ViewMinY += dy;
    ViewMaxY += dy;
    Redraw();
}

void EditorCore::SwapPrevView() {
    // Before the first saved view there is nothing to go back to; a view of scale 0 would
    // send every pixel to infinity.
    if (!(PrevViewScale > 0.0)) return;
    const double s = ViewScale, x1 = ViewMinX, y1 = ViewMinY, x2 = ViewMaxX, y2 = ViewMaxY;
    ViewScale = PrevViewScale;
    ViewMinX = PrevViewMinX;
    ViewMinY = PrevViewMinY;
    ViewMaxX = PrevViewMaxX;
    ViewMaxY = PrevViewMaxY;
    Redraw();
    PrevViewScale = s;
    PrevViewMinX = x1;
    PrevViewMinY = y1;
    PrevViewMaxX = x2;
    PrevViewMaxY = y2;
}

// ---- Rubber bands ----

void EditorCore::DrawRubberBand(int x1, int y1, int x2, int y2) {
    Canvas& c = *canvas_;
    GrXorMode(c);
    const int back = DrawAttr ? DrawAttr->GetBackColorNo() : 0;
    GrPen(c, back == 0 ? kAqua : kRed, 0, 3);
    GrBrush(c, 0, 0);
    GrRect(c, x1, y1, x2, y2);
    c.pen.mode = PenMode::Copy;
}

void EditorCore::DrawRubberBand1() {
    DrawRubberBand(DrawRBx1, DrawRBy1, DrawRBx2, DrawRBy2);
}

void EditorCore::DrawRubberBand2() {
    DrawRubberBand(DrawRBx3, DrawRBy3, DrawRBx4, DrawRBy4);
}

// ---- Wheel and keys ----

void EditorCore::FormMouseWheelDown(int x, int y) {
    if (!DrawBusy) {
        if (JG) ZoomAt(x, y, mwheel2);
    } else if (DrawInterruptible != 0) {
        DrawAbort = true;
    }
}

void EditorCore::FormMouseWheelUp(int x, int y) {
    if (!DrawBusy) {
        if (JG) ZoomAt(x, y, 1.0 / mwheel2);
    } else if (DrawInterruptible != 0) {
        DrawAbort = true;
    }
}

bool EditorCore::FormKeyDown(const EditorKey& k) {
    // Ctrl+Z takes back as Esc does; Ctrl+Y and Ctrl+Shift+Z put back. Like Esc, each acts
    // once per press.
    const bool undo = k.ctrl && !k.shift && k.key == Qt::Key_Z;
    const bool redo = k.ctrl && ((k.shift && k.key == Qt::Key_Z) || k.key == Qt::Key_Y);
    if (undo || redo) {
        if (!JG || DrawBusy || k.repeat) return true;
        if (undo) {
            RemoveLastEntity();
        } else {
            PutBackEntity();
        }
        return true;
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
    if (!JG || DrawBusy) return true;

    switch (k.key) {
        case Qt::Key_PageUp:
            ZoomAt(paintW_ / 2, paintH_ / 2, mwheel2);
            break;
        case Qt::Key_PageDown:
            ZoomAt(paintW_ / 2, paintH_ / 2, 1.0 / mwheel2);
            break;
        case Qt::Key_Insert:
        case Qt::Key_End: {
            if (!(ViewScale > 0.0)) break;
            SaveView();
            CentreView((ExtMinX + ExtMaxX) / 2.0, (ExtMinY + ExtMaxY) / 2.0);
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
            double dx = std::fabs(ViewMaxX - ViewMinX) / 2.0;
            double dy = std::fabs(ViewMaxY - ViewMinY) / 2.0;
            if (k.shift) {
                dx /= 5.0;
                dy /= 5.0;
            }
            if (k.key == Qt::Key_Left) dx = -dx;
            if (k.key == Qt::Key_Down) dy = -dy;
            if (k.key == Qt::Key_Left || k.key == Qt::Key_Right) {
                ViewMinX += dx;
                ViewMaxX += dx;
            } else {
                ViewMinY += dy;
                ViewMaxY += dy;
            }
            Redraw();
            break;
        }
        case Qt::Key_Escape:
            // A held key repeats, and the repeats queue up while the removal waits for the
            // key to come up: each would take back one more entity.
            if (!k.repeat) RemoveLastEntity();
            break;
        default:
            break;
    }
    return true;
}

void EditorCore::RemoveLastEntity() {
    if (AddLineN + AddTenN + AddArcN <= 0 || JG->EntN <= 0) {
        host_.Beep();
        return;
    }
    const int kind = JG->EntNo[static_cast<size_t>(JG->EntN) - 1].yn;
    --JG->EntN;
    // What is taken back is kept, so that it can be put back.
    if (kind == kKindLine && AddLineN > 0 && JG->EntLineN > 0) {
        takenBack_.emplace_back(JG->EntLine[static_cast<size_t>(--JG->EntLineN)]);
        --AddLineN;
    } else if (kind == kKindArc && AddArcN > 0 && JG->EntArcN > 0) {
        takenBack_.emplace_back(JG->EntArc[static_cast<size_t>(--JG->EntArcN)]);
        --AddArcN;
    } else if (kind == kKindPoint && AddTenN > 0 && JG->EntPntN > 0) {
        takenBack_.emplace_back(JG->EntPnt[static_cast<size_t>(--JG->EntPntN)]);
        --AddTenN;
    }
    host_.SetCounterLine(CounterText());
    // A redraw stops while Esc is held, so wait for the key to come up first. Where the key
    // state is only known from window messages, which are not processed here, the release
    // cannot be seen: a few seconds bound the wait, after which a redraw that stops at once
    // is all that can happen.
    for (int n = 0; n < 300 && platform::EscKeyDown(); ++n) host_.Wait(0.01);
    Redraw();
}

void EditorCore::PutBackEntity() {
    if (takenBack_.empty()) {
        host_.Beep();
        return;
    }
    const auto entity = takenBack_.back();
    takenBack_.pop_back();
    if (const auto* line = std::get_if<TJwwEntLine>(&entity)) {
        JG->NewEntity(JG->EntLine, JG->EntLineN, kKindLine) = *line;
        ++AddLineN;
    } else if (const auto* point = std::get_if<TJwwEntPnt>(&entity)) {
        JG->NewEntity(JG->EntPnt, JG->EntPntN, kKindPoint) = *point;
        ++AddTenN;
    } else if (const auto* arc = std::get_if<TJwwEntArc>(&entity)) {
        JG->NewEntity(JG->EntArc, JG->EntArcN, kKindArc) = *arc;
        ++AddArcN;
    }
    host_.SetCounterLine(CounterText());
    Redraw();
}
