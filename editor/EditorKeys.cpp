// The keys: those that move the view, Esc and Ctrl+Z taking back the newest addition, Ctrl+Y
// and Ctrl+Shift+Z putting it back, and Shift and Ctrl, which a stroke's preview follows.
#include "editor/EditorCore.h"
#include "platform/KeyState.h"

bool EditorCore::KeyPressed(const EditorKey& k) {
    // Ctrl+Z takes back as Esc does; Ctrl+Y and Ctrl+Shift+Z put back. Like Esc, each acts
    // once per press.
    const bool undo = k.ctrl && !k.shift && k.key == Qt::Key_Z;
    const bool redo = k.ctrl && ((k.shift && k.key == Qt::Key_Z) || k.key == Qt::Key_Y);
    if (undo || redo) {
        if (!drawing_ || k.repeat) return true;
        if (undo) {
            RemoveLastEntity();
        } else {
            PutBackEntity();
        }
        return true;
    }
    if (k.key == Qt::Key_Shift || k.key == Qt::Key_Control) {
        if (drawing_ && pressState_ != 0) FollowModifier(k.key, true);
        return false;
    }
    const bool esc = k.key == Qt::Key_Escape;
    if (!esc && !ViewNavigator::MovesView(k.key)) return false;  // left to the focused control
    if (!drawing_) return true;
    if (!esc) {
        RedrawIf(navigator_.Key(k.key, k.shift, *drawing_));
        return true;
    }
    // A held key repeats: each repeat would take back one more entity. Where the system sends
    // a repeat as a release and a new press, the key is still down when the press comes, and
    // nothing has come up since the last press.
    if (k.repeat || (escDown_ && platform::EscKeyDown())) return true;
    escDown_ = true;
    // Esc stops a redraw; what was drawn stays on screen.
    if (scheduler_.Running()) {
        scheduler_.Cut();
        AdoptPicture();
    }
    RemoveLastEntity();
    return true;
}

void EditorCore::KeyReleased(const EditorKey& k) {
    if (k.key == Qt::Key_Shift || k.key == Qt::Key_Control) {
        if (drawing_ && pressState_ != 0) FollowModifier(k.key, false);
        return;
    }
    // A release the key's state denies is part of a repeat.
    if (k.key != Qt::Key_Escape || k.repeat || platform::EscKeyDown()) return;
    escDown_ = false;
    if (redrawOnEscUp_) Redraw();
}

void EditorCore::FollowModifier(int key, bool down) {
    if (key == Qt::Key_Shift) {
        modeObj_->SetShift(down);
    } else {
        modeObj_->SetCtrl(down);
    }
}

bool EditorCore::ReadyToChangeHistory(bool possible) {
    if (!possible) {
        host_.Beep();
        return false;
    }
    StopRedraw();
    return true;
}

void EditorCore::RemoveLastEntity() {
    if (!ReadyToChangeHistory(drawing_->CanTakeBack())) return;
    drawing_->TakeBackAddition();
    host_.SetCounterLine(CounterText());
    // The picture still shows the entity: nothing more is drawn onto it.
    scheduler_.Outdate();
    // A redraw stops while Esc is held, so it waits for the key to come up.
    if (platform::EscKeyDown()) {
        redrawOnEscUp_ = true;
        return;
    }
    Redraw();
}

void EditorCore::PutBackEntity() {
    if (!ReadyToChangeHistory(drawing_->CanPutBack())) return;
    drawing_->PutBackAddition();
    host_.SetCounterLine(CounterText());
    Redraw();
}
