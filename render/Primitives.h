// Primitives: the drawing layer between the entity renderer and a Canvas: device-level
// primitives in pixels, pen and brush set-up from entity attributes, world-level primitives
// that clip against the view and map to pixels, points and marks, and texts.
#pragma once

#include <QString>

#include "render/Canvas.h"
#include "render/DrawContext.h"

class DisplayAttributes;

// ---- Device level (pixels) ----
void ClearCanvas(Canvas& c, int w, int h);
void SelectPen(Canvas& c, int color, int style, int width);
void SelectBrush(Canvas& c, int color, int style);
void SelectXorMode(Canvas& c);
void DeviceLine(Canvas& c, int x1, int y1, int x2, int y2);
void DeviceRect(Canvas& c, int x1, int y1, int x2, int y2);
void DeviceCircle(Canvas& c, int x, int y, int r);
void DevicePolyline(Canvas& c);
void DevicePolygon(Canvas& c);

// ---- Pen and brush for an entity ----
// The display attributes of the canvas's context (the window's defaults when it has none).
const DisplayAttributes& AttributesOf(const Canvas& c);
// Colour of a pen number on a layer: grey on a greyed layer, background on a hidden one.
int LayerColour(const Canvas& c, int layer, int penNo);
void SelectEntityPen(Canvas& c, int layer, int penNo, int ltype, double width);
// True when lines of the line type are drawn solid (the others are drawn dotted, kDottedPen).
bool DrawnSolid(int ltype);
inline constexpr int kDottedPen = 2;  // SelectPen's style of a dotted line
void SelectEntityBrush(Canvas& c, int layer, int penNo, int style);

// ---- World level (drawing coordinates) ----
void WorldLine(Canvas& c, double x1, double y1, double x2, double y2);
void WorldRect(Canvas& c, double x1, double y1, double x2, double y2);
void WorldEllipse(Canvas& c, double cx, double cy, double r, double flat, double tilt);
void WorldArc(Canvas& c, double cx, double cy, double r, double flat, double tilt, double start,
              double sweep);
void WorldPolyline(Canvas& c);
void WorldPolygon(Canvas& c);
void WorldArcSolid(Canvas& c, int mode, double cx, double cy, double r, double flat, double tilt,
                   double start, double sweep, double extra);
// A curve wholly inside the view is drawn from the device pixels of its points, which puts
// exactly the pixels of the full walk of its chords, unless the canvas's context has
// fastCurves off (DrawContext).

// ---- Points and marks ----
void DrawPointMark(Canvas& c, int code, double x, double y, double angle, double scale, int layer,
                   int penNo, int dcol, int wid);

// ---- Texts ----
void DrawTextLine(Canvas& c, int flags, const QString& font, double sx, double sy, double ex,
                  double ey, double h, double w, double d, const QString& text);
// An axis-parallel box on the world coordinates: x1 <= x2 and y1 <= y2, infinite sides allowed.
struct InkBox {
    double x1, y1, x2, y2;
};
// A box that holds every pixel DrawTextLine puts on c for these arguments (its layout suffixes and
// special text resolved as DrawTextLine resolves them); false when it puts none.
bool TextInkBox(const Canvas& c, double sx, double sy, double ex, double ey, double h, double w,
                double d, const QString& text, InkBox& box);
void DrawTextRun(Canvas& c, int flags, const QString& font, double x, double y, double a, double h,
                 double w, double d, const QString& text);
void DrawProportionalText(Canvas& c, int flags, const QString& font, double x, double y, double a,
                          double h, double w, const QString& text);
void DrawCharacter(Canvas& c, int flags, const QString& font, double x, double y, double h,
                   double w, double a, const QString& ch);
void DrawTextWithCodes(Canvas& c, int flags, const QString& font, double sx, double sy, double a,
                       double h, double w, double d, const QString& text);
