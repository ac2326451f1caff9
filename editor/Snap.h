// The point a stroke takes at a place: an entity point near it, else the nearest node of the
// grid when the grid is on, else the place itself; and how the message line names it.
#pragma once

#include <QString>
#include <QStringList>

enum class SnapKind {
    kNone,    // no snap: the place itself
    kEntity,  // a defining point of an entity
    kGrid,    // a node of the grid
};

struct SnapPoint {
    double x = 0.0, y = 0.0;  // world coordinates
    SnapKind kind = SnapKind::kNone;
    int entityKind = 0;  // the entity's kind (kKindLine …) for kEntity
};

// What the message line says of the point a stroke pressed there would start from; empty for
// kNone.
QString SnapMessage(const SnapPoint& p);
// Every text SnapMessage gives.
QStringList SnapMessages();
