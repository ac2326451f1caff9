// Mouse buttons on the paint area: the bookkeeping of a drag, the two-button rubber band, the
// middle-button pan, and the view gestures of the view mode.
#include <cmath>

#include "editor/EditorCore.h"
#include "platform/KeyState.h"
#include "render/QtCanvas.h"
#include "render/UnitGra.h"

void EditorCore::PaintBox1MouseDown(int x, int y, int state) {
    if (!JG) return;
    // A removal whose key-up never reached the window is drawn now.
    if (redrawOnEscUp_ && !platform::EscKeyDown()) Redraw();
    // The next stroke starts at once, on the picture without the last entity's marks.
    if (marksShown_) {
        marksShown_ = false;
        ShowPicture();
        host_.RepaintNow();
    }
    if ((MouseBtnState & (kMouseLeft | kMouseRight)) == 0) {
        MouseBtnX = x;
        MouseBtnY = y;
    }
    MouseBtnState |= state;
    if ((MouseBtnState & kMouseMiddle) != 0) {
        WrkBmp = screen_.copy(0, 0, paintW_, paintH_);
        WrkBmpFlag = !WrkBmp->isNull();
        if (!WrkBmpFlag) WrkBmp.reset();
    }
}

void EditorCore::PaintBox1MouseMove(int x, int y) {
    if (!JG || MouseBtnState == 0) return;
    const bool left = (MouseBtnState & kMouseLeft) != 0;
    const bool right = (MouseBtnState & kMouseRight) != 0;
    if (left && right) {
        if (DrawRB1) DrawRubberBand1();
        DrawRBx1 = MouseBtnX;
        DrawRBy1 = MouseBtnY;
        DrawRBx2 = x;
        DrawRBy2 = y;
        DrawRubberBand1();
        DrawRB1 = true;
    } else if ((MouseBtnState & kMouseMiddle) != 0) {
        if (!WrkBmpFlag) return;
        DrawRB1 = false;
        GrClear(*canvas_, paintW_, paintH_);
        canvas_->DrawImage(x - MouseBtnX, y - MouseBtnY, *WrkBmp);
    } else if (left) {
        if (mode_ == kModeView) {
            if (DrawRB2) DrawRubberBand2();
            DrawRBx3 = MouseBtnX;
            DrawRBy3 = MouseBtnY;
            DrawRBx4 = x;
            DrawRBy4 = y;
            DrawRubberBand2();
            DrawRB2 = true;
        } else if (mode_ == kModeLine || mode_ == kModeArc) {
            DrawPenTrail(x, y);
        } else {
            return;
        }
    } else {
        return;
    }
    host_.RepaintNow();
}

void EditorCore::PaintBox1MouseUp(int x, int y, bool shift) {
    if (!JG) return;
    const int state = MouseBtnState;
    MouseBtnState = 0;
    const double x1 = DevToWorldX(MouseBtnX);
    const double y1 = DevToWorldY(MouseBtnY);
    const double x2 = DevToWorldX(x);
    const double y2 = DevToWorldY(y);
    const bool left = (state & kMouseLeft) != 0;
    const bool right = (state & kMouseRight) != 0;
    if (left && right) {
        if (DrawRB1) DrawRubberBand1();
        DrawRB1 = false;
        ApplyViewGesture(x1, y1, x2, y2);
    } else if ((state & kMouseMiddle) != 0) {
        WrkBmp.reset();
        WrkBmpFlag = false;
        SaveView();
        View().Pan(x1 - x2, y1 - y2);
        Redraw();
    } else if (left) {
        if (mode_ == kModeView) {
            if (DrawRB2) DrawRubberBand2();
            DrawRB2 = false;
            ApplyViewGesture(x1, y1, x2, y2);
        } else {
            ReleaseInMode(x1, y1, x2, y2, shift);
        }
    }
    // A picture that came while the button was held is shown now, unless marks or a pending
    // arc keep the screen as it is.
    if (screenStale_ && !job_ && MouseBtnState == 0 && !marksShown_ && !DrawArcFlg) {
        ShowPicture();
        host_.RepaintNow();
    }
}

void EditorCore::CancelPress() {
    const bool marked = MouseBtnState != 0;
    MouseBtnState = 0;
    DrawRB1 = DrawRB2 = false;
    WrkBmp.reset();
    WrkBmpFlag = false;
    if (!marked || !JG || (!RepBmp && !job_)) return;
    ShowPicture();
    host_.RepaintNow();
}

void EditorCore::ApplyViewGesture(double x1, double y1, double x2, double y2) {
    const double s = View().WorldPixels(5.0);
    if (std::fabs(x2 - x1) <= s || std::fabs(y2 - y1) <= s) {
        CenterAt(x1, y1);
    } else if (x1 < x2 && y1 > y2) {
        ZoomWindow(x1, y1, x2, y2);
    } else if (x1 > x2 && y1 < y2) {
        ZoomOutAt(x1, y1, x2, y2);
    } else if (x1 < x2 && y1 < y2) {
        ZoomAll();
    } else {
        SwapPrevView();
    }
}

void EditorCore::DrawPenTrail(int x, int y) {
    Canvas& c = *canvas_;
    GrPen(c, JG->aCol, 0, 0);
    GrBrush(c, JG->aCol, 1);
    GrCircleDev(c, x, y, View().DevPixels(3));
}
