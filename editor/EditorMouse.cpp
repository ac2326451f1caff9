// Mouse buttons on the paint area: the bookkeeping of a drag, the two-button rubber band and
// the middle-button pan, which every mode shares; the left button's press, moves and release
// go to the mode, and so do the pointer's moves with nothing pressed (hover).
#include <cmath>

#include "editor/EditorCore.h"
#include "platform/KeyState.h"
#include "render/Primitives.h"
#include "render/QtCanvas.h"

namespace {

constexpr int kButtons = kMouseLeft | kMouseRight | kMouseMiddle;

}  // namespace

void EditorCore::PointerDown(int x, int y, int state) {
    if (!JG) return;
    hoverPending_ = false;
    // A removal whose key-up never reached the window is drawn now.
    if (redrawOnEscUp_ && !platform::EscKeyDown()) Redraw();
    // The next stroke starts at once, on the picture without the last entity's marks.
    if (marksShown_) {
        marksShown_ = false;
        overlay_.ClearPress();
        ShowPicture();
        Repaint();
    }
    const int before = MouseBtnState & kButtons;
    if ((MouseBtnState & (kMouseLeft | kMouseRight)) == 0) {
        MouseBtnX = x;
        MouseBtnY = y;
    }
    MouseBtnState |= state;
    const int now = MouseBtnState & kButtons;
    if (before == 0 && now == kMouseLeft) {
        modeObj_->SetShift((state & kMouseShift) != 0);
        modeObj_->Press(DevToWorldX(x), DevToWorldY(y));
    } else if (before == kMouseLeft && now != kMouseLeft) {
        // Another button joins: the mode's stroke is dropped for the shared gesture.
        modeObj_->Cancel();
    } else if (before == 0) {
        overlay_.ClearLive();  // the hover mark goes while a button is held
        ShowFeedback();
    }
    if ((MouseBtnState & kMouseMiddle) != 0) {
        WrkBmp = screen_.copy(0, 0, paintW_, paintH_);
        WrkBmpFlag = !WrkBmp->isNull();
        if (!WrkBmpFlag) WrkBmp.reset();
    }
}

void EditorCore::PointerMove(int x, int y, bool shift) {
    if (!JG) return;
    if (MouseBtnState == 0) {
        HoverAt(x, y, shift);
        return;
    }
    const bool left = (MouseBtnState & kMouseLeft) != 0;
    const bool right = (MouseBtnState & kMouseRight) != 0;
    if (left && right) {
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
        PictureChanged();
        Repaint();
    } else if (left) {
        modeObj_->SetShift(shift);
        modeObj_->Move(DevToWorldX(x), DevToWorldY(y));
    }
}

void EditorCore::PointerUp(int x, int y, bool shift) {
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
        DrawRB1 = false;
        overlay_.ClearLive();
        ShowFeedback();
        ApplyViewGesture(x1, y1, x2, y2);
    } else if ((state & kMouseMiddle) != 0) {
        WrkBmp.reset();
        WrkBmpFlag = false;
        SaveView();
        View().Pan(x1 - x2, y1 - y2);
        Redraw();
    } else if (left) {
        modeObj_->SetShift(shift);
        modeObj_->Release(x1, y1, x2, y2);
    }
    // A picture that came while the button was held is shown now, unless marks or a pending
    // arc keep the screen as it is.
    if (screenStale_ && !job_ && MouseBtnState == 0 && !marksShown_ && !modeObj_->Pending()) {
        ShowPicture();
        Repaint();
    }
}

void EditorCore::CancelPress() {
    const bool marked = MouseBtnState != 0;
    const bool stroke = (MouseBtnState & kButtons) == kMouseLeft;
    MouseBtnState = 0;
    DrawRB1 = false;
    WrkBmp.reset();
    WrkBmpFlag = false;
    if (!marked || !JG) return;
    if (stroke) {
        modeObj_->Cancel();
    } else {
        overlay_.ClearLive();
    }
    if (!RepBmp && !job_) return;
    ShowPicture();
    Repaint();
}

void EditorCore::HoverAt(int x, int y, bool shift) {
    hoverX_ = x;
    hoverY_ = y;
    pointerInside_ = true;
    modeObj_->SetShift(shift);
    // At most one pick per frame: the window may gather the moves and call HoverDue once.
    if (hoverPending_) return;
    hoverPending_ = true;
    if (!host_.DeferHover()) HoverDue();
}

void EditorCore::HoverDue() {
    if (!hoverPending_) return;
    hoverPending_ = false;
    if (!JG || MouseBtnState != 0 || gesture_) return;
    modeObj_->Hover(DevToWorldX(hoverX_), DevToWorldY(hoverY_));
}

void EditorCore::PointerLeft() {
    hoverPending_ = false;
    pointerInside_ = false;
    if (!JG || MouseBtnState != 0) return;
    modeObj_->Leave();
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
