// The point a stroke takes at a place: an entity point near it, else a drafting point (a
// crossing, a middle, a perpendicular foot, a point on an entity) of the kinds switched on,
// else the nearest node of the grid when the grid is on, else the place itself; and how the
// message line names it.
#pragma once

#include <QString>
#include <QStringList>

enum class SnapKind {
    kNone,           // no snap: the place itself
    kEntity,         // a defining point of an entity
    kIntersection,   // where two entities cross
    kMidpoint,       // the middle of a line, a solid's edge or an arc
    kPerpendicular,  // the foot of the perpendicular from a line stroke's start
    kNearest,        // the point of an entity nearest to the pointer
    kGrid,           // a node of the grid
};

struct SnapPoint {
    double x = 0.0, y = 0.0;  // world coordinates
    SnapKind kind = SnapKind::kNone;
    int entityKind = 0;  // the entity's kind (kKindLine …) for a point on an entity
};

// What the message line says of the point a stroke pressed there would start from; empty for
// kNone.
QString SnapMessage(const SnapPoint& p);
// Every text SnapMessage gives.
QStringList SnapMessages();
