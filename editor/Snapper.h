// Snapper: where a press at a world point would start, for every mode and for the hover. The
// defining point of an entity within the pick box comes first, then the drafting points of the
// kinds switched on (a crossing of two entities, a middle, the foot of the perpendicular from a
// line stroke's start, the nearest point on an entity), then the centre of a curve whose
// outline passes through the box, else the nearest node of the grid when the grid is shown,
// else the point itself. The snapper owns the switches and the grid (shown or not, its step
// and its origin), which a redraw draws and the snapping follows.
#pragma once

#include <functional>

#include "editor/Snap.h"
#include "render/DraftPoints.h"

class Canvas;
class DisplayAttributes;
class Drawing;
class PickIndexCache;
struct ViewWindow;

// What a snap looks at besides the grid: the drawing, the view the pick box is measured in,
// the layers' display states (hidden entities are not picked) and the pick grid of the
// drawing (null: every entity is looked at).
struct SnapScene {
    const Drawing* drawing = nullptr;
    const ViewWindow* view = nullptr;
    const DisplayAttributes* layers = nullptr;
    PickIndexCache* index = nullptr;
};

class Snapper {
  public:
    // The point a press at the world point (x, y) takes; with start, the point the end of a
    // line stroke from start takes (it may also be a perpendicular foot).
    SnapPoint At(double x, double y, const SnapScene& scene,
                 const SnapPoint* start = nullptr) const;

    // ---- The drafting snaps ----
    void SetDraftSwitches(const DraftSwitches& on) { draft_ = on; }
    const DraftSwitches& Draft() const { return draft_; }

    // ---- The grid ----
    void ShowGrid(bool shown) { gridShown_ = shown; }
    bool GridShown() const { return gridShown_; }
    // The step as the step field shows it: real-size millimetres, or paper millimetres for a
    // drawing in paper coordinates (the drawing's scale turns it into world units).
    void SetGridStep(double step) { gridStep_ = step; }
    double GridStep() const { return gridStep_; }
    // The origin the nodes are counted from, in world coordinates.
    void SetGridOrigin(double x, double y) {
        gridOriginX_ = x;
        gridOriginY_ = y;
    }
    double GridOriginX() const { return gridOriginX_; }
    double GridOriginY() const { return gridOriginY_; }
    // The step in world units of the drawing (the step itself without one).
    double WorldGridStep(const Drawing* drawing) const;
    // The grid lines as a drawing step a redraw runs on any of its threads; empty while the
    // grid is not shown.
    std::function<void(Canvas&)> GridLines(const Drawing* drawing) const;

  private:
    bool GridNode(double x, double y, const Drawing* drawing, double& gx, double& gy) const;

    DraftSwitches draft_;
    bool gridShown_ = false;
    double gridStep_ = 10.0;
    double gridOriginX_ = 0.0, gridOriginY_ = 0.0;
};
