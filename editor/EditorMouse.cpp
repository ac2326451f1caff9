// Mouse buttons on the paint area: the bookkeeping of a drag, the two-button rubber band and
// the middle-button pan, which every mode shares; the left button's press, moves and release
// go to the mode, and so do the pointer's moves with nothing pressed (hover).
#include "editor/EditorCore.h"
#include "platform/KeyState.h"

namespace {

constexpr int kButtons = kMouseLeft | kMouseRight | kMouseMiddle;

}  // namespace

void EditorCore::PointerDown(int x, int y, int state) {
    if (!drawing_) return;
    hoverPending_ = false;
    // A removal whose key-up never reached the window is drawn now.
    if (redrawOnEscUp_ && !platform::EscKeyDown()) Redraw();
    // The next stroke starts at once, on the picture without the last entity's marks.
    if (marksShown_) {
        marksShown_ = false;
        composer_.Marks().ClearPress();
        ShowPicture();
        Repaint();
    }
    const int before = pressState_ & kButtons;
    if ((pressState_ & (kMouseLeft | kMouseRight)) == 0) pressPoint_ = QPoint(x, y);
    pressState_ |= state;
    const int now = pressState_ & kButtons;
    if (before == 0 && now == kMouseLeft) {
        modeObj_->SetShift((state & kMouseShift) != 0);
        modeObj_->SetCtrl((state & kMouseCtrl) != 0);
        modeObj_->Press(DevToWorldX(x), DevToWorldY(y));
    } else if (before == kMouseLeft && now != kMouseLeft) {
        // Another button joins: the mode's stroke is dropped for the shared gesture.
        modeObj_->Cancel();
    } else if (before == 0) {
        composer_.Marks().ClearLive();  // the hover mark goes while a button is held
        ShowFeedback();
    }
    if ((pressState_ & kMouseMiddle) != 0)
        navigator_.BeginPanDrag(
            composer_.ScreenImage().copy(0, 0, navigator_.Width(), navigator_.Height()));
}

void EditorCore::PointerMove(int x, int y, bool shift, bool ctrl) {
    if (!drawing_) return;
    if (pressState_ == 0) {
        HoverAt(x, y, shift);
        return;
    }
    const bool left = (pressState_ & kMouseLeft) != 0;
    const bool right = (pressState_ & kMouseRight) != 0;
    if (left && right) {
        composer_.ShowBand(pressPoint_, QPoint(x, y), BandColour());
        ShowFeedback();
    } else if ((pressState_ & kMouseMiddle) != 0) {
        const QImage* picture = navigator_.PanDragPicture();
        if (!picture) return;
        composer_.ShowMoved(*picture, x - pressPoint_.x(), y - pressPoint_.y());
        PictureChanged();
        Repaint();
    } else if (left) {
        modeObj_->SetShift(shift);
        modeObj_->SetCtrl(ctrl);
        modeObj_->Move(DevToWorldX(x), DevToWorldY(y));
    }
}

void EditorCore::PointerUp(int x, int y, bool shift, bool ctrl) {
    if (!drawing_) return;
    const int state = pressState_;
    pressState_ = 0;
    const double x1 = DevToWorldX(pressPoint_.x());
    const double y1 = DevToWorldY(pressPoint_.y());
    const double x2 = DevToWorldX(x);
    const double y2 = DevToWorldY(y);
    const bool left = (state & kMouseLeft) != 0;
    const bool right = (state & kMouseRight) != 0;
    if (left && right) {
        composer_.Marks().ClearLive();
        ShowFeedback();
        ApplyViewGesture(x1, y1, x2, y2);
    } else if ((state & kMouseMiddle) != 0) {
        navigator_.EndPanDrag();
        RedrawIf(navigator_.Pan(x1 - x2, y1 - y2));
    } else if (left) {
        modeObj_->SetShift(shift);
        modeObj_->SetCtrl(ctrl);
        modeObj_->Release(x1, y1, x2, y2);
    }
    // A picture that came while the button was held is shown now, unless marks or a pending
    // arc keep the screen as it is.
    if (screenStale_ && !scheduler_.Running() && pressState_ == 0 && !marksShown_ &&
        !modeObj_->Pending()) {
        ShowPicture();
        Repaint();
    }
}

void EditorCore::CancelPress() {
    const bool marked = pressState_ != 0;
    const bool stroke = (pressState_ & kButtons) == kMouseLeft;
    pressState_ = 0;
    navigator_.EndPanDrag();
    if (!marked || !drawing_) return;
    if (stroke) {
        modeObj_->Cancel();
    } else {
        composer_.Marks().ClearLive();
    }
    if (!scheduler_.Picture() && !scheduler_.Running()) return;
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
    if (!drawing_ || PressOrGestureRunning()) return;
    modeObj_->Hover(DevToWorldX(hoverX_), DevToWorldY(hoverY_));
}

void EditorCore::PointerLeft() {
    hoverPending_ = false;
    pointerInside_ = false;
    if (!drawing_ || pressState_ != 0) return;
    modeObj_->Leave();
}
