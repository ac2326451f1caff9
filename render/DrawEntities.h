// Drawing the entities of a drawing onto a canvas, and what a redraw needs to know about the
// newest one. They only read the drawing; the view, the display attributes and whether
// entities wholly outside the view are skipped come from the canvas's context.
#pragma once

#include "model/EntityTypes.h"

class Canvas;
class Drawing;

// Every visible entity, kind by kind in the drawing order; stops early when the context's stop
// flag is set (what was drawn stays).
void DrawAll(const Drawing& g, Canvas& C);
// Draws the newest count entities (lines, arcs, circles or points) as DrawAll draws them, those
// that are shown; false when one is of another kind, which only the full redraw draws.
bool DrawNewest(const Drawing& g, Canvas& C, int count = 1);
// True when an entity that DrawAll draws after the newest one, shown on C (its view, layer
// states and display settings), may put a pixel where the newest one is drawn on C: a picture
// with the newest entity drawn onto it may then differ from a full redraw. False when none
// can, or when the newest one is not shown.
bool NewestCovered(const Drawing& g, const Canvas& C);

// One entity: dcol >= 0 draws it in that colour instead of its own.
void DrawSolid2(const Drawing& g, Canvas& C, bool dispmode, int dcol, TwoPointSolidEntity e);
void DrawSolid3(const Drawing& g, Canvas& C, bool dispmode, int dcol, TriangleSolidEntity e);
void DrawSolid4(const Drawing& g, Canvas& C, bool dispmode, int dcol, QuadSolidEntity e);
void DrawSolidC(const Drawing& g, Canvas& C, bool dispmode, int dcol, ArcSolidEntity e);
void DrawSolidE(const Drawing& g, Canvas& C, bool dispmode, int dcol, ArcSolidEntity e);
void DrawSolidO(const Drawing& g, Canvas& C, bool dispmode, int dcol, RingSolidEntity e);
void DrawSolidG(const Drawing& g, Canvas& C, bool dispmode, int dcol, RingSolidEntity e);
void DrawLine(const Drawing& g, Canvas& C, bool dispmode, int dcol, LineEntity e);
void DrawCircle(const Drawing& g, Canvas& C, bool dispmode, int dcol, CircleEntity e);
void DrawArc(const Drawing& g, Canvas& C, bool dispmode, int dcol, ArcEntity e);
void DrawPoint(const Drawing& g, Canvas& C, bool dispmode, int dcol, PointEntity e);
void DrawMark(const Drawing& g, Canvas& C, bool dispmode, int dcol, MarkEntity e);
void DrawDimension(const Drawing& g, Canvas& C, bool dispmode, bool auxiliaryHidden, int dcol,
                   const DimensionEntity& e);
void DrawTextEntity(const Drawing& g, Canvas& C, bool dispmode, int dcol, const TextEntity& e);
void DrawImageFrame(const Drawing& g, Canvas& C, bool dispmode, int dcol, const TextEntity& e);
