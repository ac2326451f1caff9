// Precise drafting points on a drawing: where two entities cross, the middle of a line, of a
// solid's edge or of an arc, the foot of the perpendicular from a stroke's start, and the point
// of an entity nearest to the pointer. They are found among the visible lines, solids' edges,
// circles, arcs and ellipses that pass near the pointer, from the entities' own values.
#pragma once

#include "util/PickGeometry.h"

class Drawing;
class DisplayAttributes;
class PickIndexCache;
struct EntityPickIndex;

enum class DraftKind {
    kIntersection,
    kMidpoint,
    kPerpendicular,
    kNearest,
};

// Which kinds are looked for.
struct DraftSwitches {
    bool intersection = true;
    bool midpoint = true;
    bool perpendicular = false;
    bool nearest = false;
    bool operator==(const DraftSwitches&) const = default;
};

// The pointer and its pick box, and for the end of a line stroke the stroke's start, which the
// perpendicular foot is dropped from.
struct DraftSearch {
    PickSearch at;
    bool fromStart = false;
    double startX = 0.0, startY = 0.0;
};

struct DraftPoint {
    double x = 0.0, y = 0.0;
    DraftKind kind = DraftKind::kIntersection;
    int entityKind = 0;  // the kind of the entity it lies on (the first, for a crossing)
};

// The drafting point the search takes: of the kinds switched on, in the order intersection,
// midpoint, perpendicular foot, nearest point, the first kind with a point inside the pick box,
// and of that kind the point nearest to the pointer. False when there is none. Visible by the
// layers (null: the window's defaults); with a grid the entities come from its cells around
// the pointer, without it every entity is looked at.
bool FindDraftPoint(const Drawing& g, const DraftSearch& s, const DraftSwitches& on,
                    DraftPoint& out, const DisplayAttributes* layers = nullptr,
                    PickIndexCache* grid = nullptr);

// Fills the index's grid of outlines from the drawing (the pick grid's build calls it).
void BuildOutlineGrid(const Drawing& g, EntityPickIndex& index);
