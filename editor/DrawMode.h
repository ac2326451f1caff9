// DrawMode: the work of one item of the mode group (view operation, grid origin, line, arc),
// driven by the left button's (or the pen's, or a finger's) press, moves and release, by the
// pointer's moves with nothing pressed (hover), and told when a press is dropped. Points are in
// world coordinates. A mode shows its feedback in the overlay and acts on the drawing and the
// view through the ModeSite, which the editor core gives it.
//
// Adding a mode: a new file with its class and its Make function, declared below, and one line
// in MakeMode.
#pragma once

#include <memory>
#include <vector>

#include <QPointF>
#include <QString>

#include "editor/Overlay.h"
#include "editor/Snap.h"

struct ViewWindow;

// Items of the mode group.
enum EditorMode : int {
    kModeView = 0,      // "画面操作"
    kModeGridBase = 1,  // "目盛基準点"
    kModeLine = 2,      // "線の作図"
    kModeArc = 3,       // "円弧作図"
};

// The message line of a mode waiting for its first stroke.
QString ModePrompt(int mode);
// The message line while an arc waits for its second stroke: after a tap, or after a stroke
// that gave the start and the pass point.
QString ArcSecondPrompt(bool afterTap);

class ModeSite {
  public:
    virtual ~ModeSite() = default;
    virtual const ViewWindow& SiteView() const = 0;
    // The point a stroke takes at the world point (x, y).
    virtual SnapPoint Snap(double x, double y) = 0;
    // The point the end of a line stroke from start takes at (x, y): a perpendicular foot
    // from start too.
    virtual SnapPoint SnapEnd(double x, double y, const SnapPoint& start) = 0;
    // The grid's step in world units: the unit of lengths in steps.
    virtual double LengthStep() const = 0;
    virtual Overlay& Feedback() = 0;
    // The overlay has changed: the window shows it.
    virtual void ShowFeedback() = 0;
    // Colour (0x00BBGGRR) of the entities a stroke adds, for previews and marks; and of the
    // rubber band.
    virtual int NewEntityColour() const = 0;
    // The pen style (SelectPen's) the line type of new entities is drawn in, for previews.
    virtual int NewEntityPenStyle() const = 0;
    virtual int BandColour() const = 0;
    virtual void ShowMessage(const QString& text) = 0;
    virtual void Beep() = 0;
    // World coordinates to the exchange file's, for new entities.
    virtual void ToFileUnits(double& x, double& y) const = 0;
    // Adds, in file units, a line, or a point where the ends coincide; and an arc (degrees).
    virtual void AddLineOrPoint(double x1, double y1, double x2, double y2) = 0;
    virtual void AddArc(double cx, double cy, double r, double sa, double ea) = 0;
    // Adds, in file units, a circle; and a closed outline, one line from each corner to the
    // next and the last back to the first, as one addition.
    virtual void AddCircle(double cx, double cy, double r) = 0;
    virtual void AddOutline(const std::vector<QPointF>& corners) = 0;
    // Shape recognition ("図形認識") is on: a line stroke may add an arc, a circle or an
    // outline.
    virtual bool ShapesOn() const = 0;
    // Shows the picture without the overlay's press marks (a stroke that adds nothing).
    virtual void DropStroke() = 0;
    virtual void SetGridOrigin(const SnapPoint& p) = 0;
    // The view operation of a drag or tap from (x1, y1) to (x2, y2).
    virtual void ViewGesture(double x1, double y1, double x2, double y2) = 0;
};

class DrawMode {
  public:
    explicit DrawMode(ModeSite& site) : site_(site) {}
    virtual ~DrawMode() = default;
    DrawMode(const DrawMode&) = delete;
    DrawMode& operator=(const DrawMode&) = delete;

    // The message line while the mode waits for the user.
    virtual QString Prompt() const = 0;
    virtual void Press(double x, double y) { (void)x, (void)y; }
    virtual void Move(double x, double y) { (void)x, (void)y; }
    // The press at (x1, y1) ends at (x2, y2).
    virtual void Release(double x1, double y1, double x2, double y2) = 0;
    // The pointer is at (x, y) with nothing pressed; modes that snap show where.
    virtual void Hover(double x, double y) { (void)x, (void)y; }
    // The pointer has left the paint area: the hover mark goes, the prompt comes back.
    virtual void Leave();
    // The running press ends without a release: nothing is added.
    virtual void Cancel();
    // The view has changed: marks placed in the old one are dropped or placed again.
    virtual void ViewChanged();
    // Shift is held (true) or not: modes that follow it update their preview.
    virtual void SetShift(bool shift) { shift_ = shift; }
    // Ctrl is held (true) or not: the line mode then gives lengths in grid steps.
    virtual void SetCtrl(bool ctrl) { ctrl_ = ctrl; }
    // True while the mode holds a first stage waiting for a second stroke.
    virtual bool Pending() const { return false; }

  protected:
    // Marks where a stroke pressed at (x, y) would start and names it in the message line.
    void ShowSnapAt(double x, double y);
    // The mark of a snap point: a square on an entity's defining point, an ✕ on a crossing, a
    // triangle on a middle, a right angle on a perpendicular foot, a diamond on a point on an
    // entity, a cross on a grid node; none for a place taken as it is.
    std::vector<OverlayMark> SnapMarks(const SnapPoint& p) const;
    OverlayMark TrailDot(double x, double y) const;
    // The line a stroke will add, as the preview shows it: in the colour and line type of new
    // entities.
    OverlayMark PreviewSegment(double x1, double y1, double x2, double y2) const;
    // The arc from a through b to c as chords of the preview; nothing when the points are on
    // a line.
    void ArcChords(const SnapPoint& a, const SnapPoint& b, const SnapPoint& c,
                   std::vector<OverlayMark>& out) const;
    // Adds the arc from a through b to c, in file units as arcs are written; beeps and drops
    // the stroke when the points lie on a line.
    void AddArcThrough(double ax, double ay, double bx, double by, double cx, double cy);
    // The circle about (cx, cy) of radius r as chords of the preview.
    void CircleChords(double cx, double cy, double r, std::vector<OverlayMark>& out) const;
    QPoint Device(double x, double y) const;
    int DevPixels(int logical) const;

    ModeSite& site_;
    bool shift_ = false;
    bool ctrl_ = false;
};

// True for the kinds of snap points that lie on an entity (marked after the stroke).
bool OnEntity(SnapKind kind);

std::unique_ptr<DrawMode> MakeViewMode(ModeSite& site);
std::unique_ptr<DrawMode> MakeGridBaseMode(ModeSite& site);
std::unique_ptr<DrawMode> MakeLineMode(ModeSite& site);
std::unique_ptr<DrawMode> MakeArcMode(ModeSite& site);
// The mode of an item of the mode group (EditorMode).
std::unique_ptr<DrawMode> MakeMode(int mode, ModeSite& site);
