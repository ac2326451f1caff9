// EditorCore: the main window's logic without widgets. It owns the drawing model and the
// window's state, and coordinates the parts that do the work: the picture scheduling
// (PictureScheduler), the view navigation (ViewNavigator), the snapping (Snapper), the frame
// the window shows (FrameComposer) and the settings file (SettingsStore). It keeps itself the
// window's life, the side-panel values, the mouse bookkeeping, the Esc key's taking back and
// the marks' time. Its inputs are the window's events in paint-area pixels; its effects on the
// outside go through EditorHost. The handler names are those of the window's events, so the
// Qt window only forwards them.
//
// The work of each item of the mode group is a DrawMode (editor/DrawMode.h): the core hands it
// the left button's strokes and the pointer's hover in world points and gives it the snapping,
// the overlay and the additions (ModeSite). Feedback is drawn in an Overlay over the picture
// on screen, never into it.
//
// With background redraws on (the window's way), a view change shows the last picture moved
// and scaled to the new view at once and the exact picture replaces it when it is drawn; a
// newer change stops the running redraw. Off (the default, for tests and tools), every redraw
// is waited for, and the picture is exact when the call returns.
#pragma once

#include <memory>
#include <optional>

#include <QImage>
#include <QPointF>
#include <QString>
#include <QStringList>

#include "editor/DrawMode.h"
#include "editor/EditorHost.h"
#include "editor/FrameComposer.h"
#include "editor/OptionsFile.h"
#include "editor/PictureScheduler.h"
#include "editor/SettingsStore.h"
#include "editor/Snapper.h"
#include "editor/ViewNavigator.h"
#include "model/Drawing.h"
#include "render/DisplayAttributes.h"
#include "render/DrawContext.h"

class PictureFiles;

// Bits of the press state (EditorCore::PressState): buttons and modifier keys of the running
// press.
enum MouseBtnBits : int {
    kMouseLeft = 1,
    kMouseRight = 2,
    kMouseMiddle = 4,
    kMouseDouble = 8,
    kMouseShift = 16,
    kMouseAlt = 32,
    kMouseCtrl = 64,
};

// Keys the window handles itself (KeyPressed), as Qt names them.
struct EditorKey {
    int key = 0;          // a Qt::Key value
    bool shift = false;   // Shift held
    bool repeat = false;  // sent again by the keyboard's auto-repeat while the key is held
    bool ctrl = false;    // Ctrl held
};

class EditorCore : private ModeSite {
  public:
    using RedrawCounts = PictureScheduler::RedrawCounts;

    explicit EditorCore(EditorHost& host);
    ~EditorCore() override;
    EditorCore(const EditorCore&) = delete;
    EditorCore& operator=(const EditorCore&) = delete;

    // The executable whose directory holds JWC_TEMP.TXT and whose name gives the settings
    // file. The running program's own path unless set (tests set it before Shown).
    void SetExecutablePath(const QString& path);

    // ---- Window life ----
    void Created();
    // The first showing: reads the settings file and the exchange file, fills the side
    // panel and fits the view to the drawing.
    void Shown();
    // The window closes: after OK the additions are written to the exchange file; the
    // settings file is written either way.
    void Closed();
    void Ok();      // OK
    void Cancel();  // Cancel
    // OK was accepted: the additions are written when the window closes.
    bool Accepted() const { return accepted_; }
    // Shown has loaded the drawing and fitted the view: pictures may be drawn.
    bool Started() const { return started_; }
    // The drawing, present from Shown to Closed (null otherwise).
    const Drawing* Model() const { return drawing_.get(); }
    // How many entities the host passed in the exchange file.
    int HostEntityCount() const { return hostEntities_; }

    // ---- Paint area ----
    // The system asks for the paint area to be painted: afterwards PaintArea() holds the
    // picture to show.
    void Paint();
    // The paint area has a new size in device pixels (also the first size), on a screen of
    // ratio device pixels per logical pixel. Resizes the back buffer and runs Resized. The
    // picture is drawn at the screen's own resolution: when the ratio changes, the scale
    // follows it, so that the same part of the drawing stays in view.
    void PaintAreaResized(int width, int height, double ratio = 1.0);
    void Resized();
    // Background redraws on or off (see above); off by default.
    void SetBackgroundRedraw(bool on) { scheduler_.SetBackground(on); }
    // A picture drawn in the background is ready (EditorHost::PictureReady): it is shown,
    // unless a newer view change has made it stale.
    void PictureDrawn();
    // True while a redraw runs in the background.
    bool RedrawRunning() const { return scheduler_.Running(); }
    // Waits for the redraw running in the background, if any, and shows its picture.
    void FinishRedraw();
    const RedrawCounts& Counts() const { return scheduler_.Counts(); }
    // The paint area after the last full redraw (none before the first), of PictureView().
    const std::optional<QImage>& Picture() const { return scheduler_.Picture(); }
    const ViewWindow& PictureView() const { return scheduler_.PictureView(); }
    // The time the marks of the last entity stay on screen has passed (EditorHost::
    // StartMarkTimer): the picture is shown without them.
    void MarkTimeElapsed();
    // The paint area's size has settled after resizing: the picture is drawn again for the
    // new size, unless it already has that size.
    void SizeSettled();
    // The paint area's pixels, as the window shows them: the picture with the overlay.
    const QImage& PaintArea();
    // The feedback over the picture, for tests.
    const Overlay& FeedbackMarks() const { return composer_.Marks(); }
    // A rubber band (of the two buttons or of the view mode) is shown.
    bool RubberBandShown() const { return composer_.BandShown(); }
    int PaintWidth() const { return navigator_.Width(); }
    int PaintHeight() const { return navigator_.Height(); }
    double PixelRatio() const { return navigator_.Ratio(); }

    // ---- Input, in device pixels of the paint area ----
    // state: the MouseBtnBits of the buttons held now (the pressed one included), of the
    // modifier keys and of a double click.
    void PointerDown(int x, int y, int state);
    // With no button held, the pointer hovers: the mode marks where a stroke would start
    // (at most one pick per frame, see EditorHost::DeferHover). shift: Shift is held.
    // ctrl: Ctrl is held (a line stroke's preview then gives its length in grid steps).
    void PointerMove(int x, int y, bool shift = false, bool ctrl = false);
    // The hover pick the window deferred is due.
    void HoverDue();
    // The pointer (mouse or hovering pen) has left the paint area.
    void PointerLeft();
    // shift: Shift is held at the release. A line stroke's end then lies on the nearest
    // direction from its start that is a multiple of 15 degrees (no snap for the end). ctrl:
    // Ctrl is held; the line's length is then the nearest whole number of grid steps, in the
    // stroke's direction (no snap for the end either).
    void PointerUp(int x, int y, bool shift = false, bool ctrl = false);
    // The press ends without a release (the system took the touch, a second finger came):
    // nothing is added, and the picture is shown as drawn, without band or trail.
    void CancelPress();
    // The MouseBtnBits of the running press (0: none) and the pixel where its first button
    // went down.
    int PressState() const { return pressState_; }
    QPoint PressPoint() const { return pressPoint_; }
    // The middle button's drag moves a copy of the paint area.
    bool PanDragging() const { return navigator_.PanDragPicture() != nullptr; }
    // The wheel turned one step towards the user (down) or away (up), with the cursor at
    // (x, y) of the paint area (it may lie outside).
    void WheelDown(int x, int y);
    void WheelUp(int x, int y);
    // A key; true when the window handled it (the focused control must not see it). Esc
    // acts once per press: its auto-repeats are taken and ignored. Ctrl+Z does what Esc
    // does; Ctrl+Y and Ctrl+Shift+Z put back what Esc took back.
    bool KeyPressed(const EditorKey& k);
    // A key has come up: after Esc the picture waits for it before it is drawn again. Shift
    // going down (KeyPressed answers false for it: the focused control sees it too) or up is
    // passed to the mode, so that a preview follows it mid-stroke.
    void KeyReleased(const EditorKey& k);

    // ---- Side panel ----
    void SetMode(int index);
    void SetColour(int index);
    void SetLineType(int index);
    void SetGridShown(bool checked);
    void SetGridStepText(const QString& text);
    // The entries of the colour and line-type lists new entities take.
    int ColourIndex() const { return colourIndex_; }
    int LineTypeIndex() const { return lineTypeIndex_; }
    bool GridShown() const { return snapper_.GridShown(); }
    // The grid step as the step field gives it (see Snapper::GridStep) and the grid's origin.
    double GridStep() const { return snapper_.GridStep(); }
    QPointF GridOrigin() const { return {snapper_.GridOriginX(), snapper_.GridOriginY()}; }
    // Moves the grid's origin to the world point (x, y); the grid is drawn again when shown.
    void MoveGridOrigin(double x, double y);
    // The drafting snaps switched on ("スナップ" group); kept in vantle.ini.
    void SetDraftSwitches(const DraftSwitches& on);
    // Shape recognition ("図形認識") on or off; kept in vantle.ini.
    void SetShapesOn(bool on) { shapesOn_ = on; }
    bool ShapesRecognised() const { return shapesOn_; }
    const DraftSwitches& DraftSnaps() const { return snapper_.Draft(); }

    // ---- Two-finger gesture on a touch screen, in device pixels ----
    // Two fingers are down: a press in progress is dropped (nothing is added), and the view
    // from now is kept as the previous view. False when there is no picture to move.
    bool TouchGestureBegin();
    // The fingers that were at a0 and b0 when the gesture began are at a1 and b1: the view
    // zooms by the change of their distance about their centre and follows the centre's move.
    // The old picture is shown moved the same way.
    void TouchGestureMove(QPointF a0, QPointF b0, QPointF a1, QPointF b1);
    // The fingers have lifted: the drawing is drawn for the view they left.
    void TouchGestureEnd();
    bool InTouchGesture() const { return navigator_.Touching(); }

    // ---- View operations ----
    void Redraw();
    void ZoomAt(int x, int y, double factor);
    void ZoomAll();
    void ZoomWindow(double x1, double y1, double x2, double y2);
    void ZoomOutAt(double x1, double y1, double x2, double y2);
    void CenterAt(double x, double y);
    void SwapPrevView();
    // Shows [minX, minX + width / scale] x [minY, minY + height / scale]; the picture follows
    // at the next redraw.
    void SetView(double minX, double minY, double scale, int width, int height);

    // ---- Additions ----
    // Adds, in the exchange file's units, a line, or a point where the ends coincide, as a
    // stroke of the line mode does: drawn at once, counted, and taken back by Esc.
    void AddLineOrPoint(double x1, double y1, double x2, double y2) override;
    // Esc: takes back the newest added entity (beeps when there is none).
    void RemoveLastEntity();
    // Ctrl+Y: puts back the entity taken back last, as long as nothing was added since
    // (beeps when there is none).
    void PutBackEntity();
    // The user's additions by kind (none while no drawing is loaded).
    Drawing::AddedCounts Added() const {
        return drawing_ ? drawing_->Added() : Drawing::AddedCounts{};
    }

    // ---- State, readable by the window and by tests ----
    int Mode() const { return mode_; }
    // True while an arc waits for its second stroke.
    bool ArcPending() const { return modeObj_->Pending(); }
    // The view of the paint area.
    const ViewWindow& View() const { return ctx_.view; }
    // What a redraw reads besides the drawing: the view, the display attributes, the
    // special-text values and the picture files.
    const DrawContext& Context() const { return ctx_; }
    // World point of a paint-area pixel.
    double DevToWorldX(int x) const { return ctx_.view.DevToWorldX(x); }
    double DevToWorldY(int y) const { return ctx_.view.DevToWorldY(y); }
    // The message line of a mode.
    static QString ModeMessage(int mode);
    // The message line while an arc waits for its second stroke: after a tap, or after a
    // stroke that gave the start and the pass point.
    static QString ArcPrompt(bool afterTap);
    // Every text the message line shows, so that the window can make room for the longest.
    static QStringList MessageLineTexts();
    // The counter line for the current counts.
    QString CounterText() const;

  private:
    // Before a take back or a put back: beeps and answers false when it is not possible, else
    // stops the redraw, which reads the drawing, and answers true.
    bool ReadyToChangeHistory(bool possible);
    // Shift or Ctrl (a Qt::Key) went down or up mid-stroke: the mode's preview follows it.
    void FollowModifier(int key, bool down);
    // ---- Settings file (EditorCore.cpp) ----
    void LoadSettings();
    void SaveSettings();
    // ---- Pictures (EditorView.cpp) ----
    // Runs the redraw when the view operation changed the view.
    void RedrawIf(bool viewChanged);
    // Starts a redraw of the picture for the current view: in the background, with the last
    // picture moved to the view shown meanwhile, or waited for.
    // The stand-in is not shown when standIn is false (the screen shows marks meanwhile).
    void StartRedraw(bool standIn = true);
    // Stops the redraw running in the background and waits for it to end; its picture is not
    // shown. Needed before the drawing changes, which the redraw reads. True when there was
    // one.
    bool StopRedraw() { return scheduler_.Stop(); }
    // Takes the picture of the ended redraw as the picture on screen.
    void AdoptPicture();
    // Shows the picture for the current view without any marks: the last picture where it
    // shows this view, else that picture moved and scaled to it.
    void ShowPicture();
    // The last picture moved and scaled from the view it shows to the current view, over the
    // cleared paint area, with the frame drawn.
    void ShowStandIn();
    // The newest entity has been added: drawn at once onto the picture and the screen; a
    // redraw follows when entities drawn after it could lie over it.
    void DrawNewEntity();
    void HoverAt(int x, int y, bool shift);
    // The picture on screen has been drawn anew: the frame is composed from it, and feedback
    // placed for another view is dropped or placed again by the mode.
    void PictureChanged();
    void SetMessage(const QString& text);
    // The frame is brought up to date and the window shows it whole.
    void Repaint();
    // The view operation of a drag or tap from (x1, y1) to (x2, y2), in world points.
    void ApplyViewGesture(double x1, double y1, double x2, double y2);
    bool PressOrGestureRunning() const { return pressState_ != 0 || navigator_.Touching(); }

    // ---- ModeSite (EditorInput.cpp) ----
    const ViewWindow& SiteView() const override { return View(); }
    SnapPoint Snap(double x, double y) override;
    SnapPoint SnapEnd(double x, double y, const SnapPoint& start) override;
    double LengthStep() const override;
    int NewEntityPenStyle() const override;
    Overlay& Feedback() override { return composer_.Marks(); }
    void ShowFeedback() override;
    int NewEntityColour() const override;
    int BandColour() const override;
    void ShowMessage(const QString& text) override;
    void Beep() override;
    void ToFileUnits(double& x, double& y) const override;
    void AddArc(double cx, double cy, double r, double sa, double ea) override;
    void AddCircle(double cx, double cy, double r) override;
    void AddOutline(const std::vector<QPointF>& corners) override;
    bool ShapesOn() const override { return shapesOn_; }
    void DropStroke() override;
    void SetGridOrigin(const SnapPoint& p) override;
    void ViewGesture(double x1, double y1, double x2, double y2) override;

    // After a line, point or arc stroke, with the model's answer (added: the entity was taken)
    // and whether a redraw was stopped for it: the new entity is drawn, or the stopped redraw
    // starts again, and the marks stay on screen for a while; the next press clears them.
    void ShowAddition(bool added, bool redrawStopped);

    EditorHost& host_;
    QString exePath_;
    QString programDir_;                // the executable's folder, with a closing slash
    std::unique_ptr<Drawing> drawing_;  // the drawing model, present from Shown to Closed
    std::unique_ptr<DisplayAttributes> drawAttr_;
    std::unique_ptr<PictureFiles> pictureFiles_;  // the pictures of image references, from Shown
    // The view and what a redraw reads with it; the screen's canvas draws with it.
    DrawContext ctx_;
    ViewNavigator navigator_{ctx_.view};
    FrameComposer composer_{ctx_};
    Snapper snapper_;
    SettingsStore settings_;
    OptionsFile options_;
    PictureScheduler scheduler_;
    std::unique_ptr<DrawMode> modeObj_;
    int mode_ = kModeView;
    bool accepted_ = false;
    bool shapesOn_ = false;
    bool started_ = false;
    int hostEntities_ = 0;
    int colourIndex_ = 0;
    int lineTypeIndex_ = 0;
    int pressState_ = 0;  // MouseBtnBits of the running press
    QPoint pressPoint_;   // where its first button went down
    // The screen shows a stand-in or marks where the newest picture belongs: shown when the
    // press or the marks end.
    bool screenStale_ = false;
    bool marksShown_ = false;      // the marks of the last entity are on screen
    bool redrawOnEscUp_ = false;   // a removal waits for Esc to come up before the redraw
    bool escDown_ = false;         // Esc was pressed and has not come up since
    bool hoverPending_ = false;    // a hover pick waits for HoverDue
    int hoverX_ = 0, hoverY_ = 0;  // where the pointer hovered last
    bool pointerInside_ = false;   // it has hovered over the paint area and not left
    QString message_;              // what the message line shows
};
