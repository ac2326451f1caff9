// Two fingers on a touch screen zoom and pan the view in every mode. While they move, the
// picture from before the gesture is shown stretched and moved as the view changes; the
// drawing is drawn again when they lift. The gesture adds nothing to the drawing.
#include "editor/EditorCore.h"

bool EditorCore::TouchGestureBegin() {
    const ViewWindow& v = View();
    if (!drawing_ || !started_ || !navigator_.Usable() || !v.Fitted()) return false;
    // A press the first finger began is dropped: its stroke adds nothing.
    CancelPress();
    // The picture for this view: the exact one, or the stand-in a running redraw shows.
    // That redraw is for a view the fingers leave: it stops.
    const int w = navigator_.Width(), h = navigator_.Height();
    const bool exact =
        !scheduler_.Running() && scheduler_.Picture() && scheduler_.PictureView().SamePicture(v);
    QImage picture = exact ? *scheduler_.Picture() : composer_.ScreenImage().copy(0, 0, w, h);
    StopRedraw();
    // The previous view, for the swap, is the one from before the gesture.
    navigator_.BeginTouch(std::move(picture));
    return true;
}

void EditorCore::TouchGestureMove(QPointF a0, QPointF b0, QPointF a1, QPointF b1) {
    if (!drawing_) return;
    const std::optional<PictureBox> to = navigator_.MoveTouch(a0, b0, a1, b1);
    if (!to) return;
    composer_.ShowStretched(navigator_.TouchPicture(), to->left, to->top, to->right, to->bottom);
    PictureChanged();
    Repaint();
}

void EditorCore::TouchGestureEnd() {
    if (!navigator_.Touching()) return;
    navigator_.EndTouch();
    Redraw();
}
