// Entity records of the drawing model, as the exchange file describes them. Coordinates are
// file coordinates; arc angles are degrees, arc-solid angles radians.
#pragma once

#include <QString>

// Attributes every entity record begins with.
struct EntityAttributes {
    int referencePoint = 0;  // host reference point 1..99, 0 = none
    int layerGroup = 0;      // layer group 0..15
    int layer = 0;           // layer 0..15
    int colour =
        0;  // pen number (points, marks: point colour; texts: text colour; solids: 10 = RGB)
    int lineType = 0;
    int width = 0;  // width, 0 = the pen's default
    int bits = 0;   // attribute bits 1, 2, 4, 8, 16 ("z1" .. "z5")
};

struct LineEntity {
    EntityAttributes att;
    int polyline = 0;  // polyline number, 0 = not in a polyline
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

struct CircleEntity {
    EntityAttributes att;
    double cx = 0.0, cy = 0.0, cr = 0.0;
};

struct ArcEntity {
    EntityAttributes att;
    double cx = 0.0, cy = 0.0, cr = 0.0;
    double startAngle = 0.0, endAngle = 0.0;  // degrees
    double axisRatio = 0.0;                   // 1 = circular
    double tilt = 0.0;                        // tilt of the axis, degrees
};

struct TextEntity {
    EntityAttributes att;
    int kind = 0;                                     // text kind 0..9 ("ch" .. "c2")
    int anchor = 0;                                   // anchor code 0..8
    int sizeKind = 0;                                 // text size kind 0..10, 0 = free size
    double width = 0.0, height = 0.0, spacing = 0.0;  // of one character, and between two
    double x1 = 0.0, y1 = 0.0;                        // position
    double x2 = 0.0, y2 = 0.0;                        // direction vector
    QString font;
    QString content;  // the text
};

struct PointEntity {
    EntityAttributes att;
    double px = 0.0, py = 0.0;
};

struct MarkEntity {
    EntityAttributes att;
    double px = 0.0, py = 0.0;
    double scale = 0.0;  // size factor
    double angle = 0.0;  // degrees
    int code = 0;        // mark code
};

struct DimensionEntity {
    EntityAttributes att;
    LineEntity line;
    TextEntity text;
};

struct BlockEntity {
    EntityAttributes att;
    double px = 0.0, py = 0.0;
    QString name;
};

struct TwoPointSolidEntity {
    EntityAttributes att;
    int rgb = 0;  // used when att.colour = 10
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

struct TriangleSolidEntity {
    EntityAttributes att;
    int rgb = 0;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0, x3 = 0.0, y3 = 0.0;
};

struct QuadSolidEntity {
    EntityAttributes att;
    int rgb = 0;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0, x3 = 0.0, y3 = 0.0, x4 = 0.0, y4 = 0.0;
};

// "sc" and "se" arc solids: centre, radius, axis ratio, tilt, start, span (radians), shape.
struct ArcSolidEntity {
    EntityAttributes att;
    int rgb = 0;
    double cx = 0.0, cy = 0.0, cr = 0.0, axisRatio = 0.0, tilt = 0.0, startAngle = 0.0,
           spanAngle = 0.0;
    int shape = 0;
};

// "so" and "sg" ring solids: as ArcSolidEntity with an inner radius.
struct RingSolidEntity {
    EntityAttributes att;
    int rgb = 0;
    double cx = 0.0, cy = 0.0, cr = 0.0, axisRatio = 0.0, tilt = 0.0, startAngle = 0.0,
           spanAngle = 0.0;
    double innerRadius = 0.0;
};

// One entry of the entity index: kind code and zero-based index in that kind's array.
struct EntityRef {
    int kind = 0;
    int index = 0;
};

// A host reference point ("hp").
struct HostReferencePoint {
    bool used = false;
    double x = 0.0, y = 0.0;
    int style = 0;  // 0 plain, 1 "-", 2 "ln", 3 "ci", 4 "ch"
};

// Text size kind of the host ("hcw", "hch", "hcd", "hcc").
struct TextSizeKind {
    double width = 0.0, height = 0.0, spacing = 0.0;
    int colour = 0;
};

// Kind codes of EntityRef::kind.
enum EntityKind : int {
    kKindLine = 1,
    kKindCircle = 2,
    kKindArc = 3,
    kKindText = 4,
    kKindPoint = 5,
    kKindMark = 6,
    kKindDim = 7,
    kKindBlock = 8,
    kKindSolid2 = 9,
    kKindSolid3 = 10,
    kKindSolid4 = 11,
    kKindSolidC = 12,
    kKindSolidE = 13,
    kKindSolidO = 14,
    kKindSolidG = 15,
};
