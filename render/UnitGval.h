// UnitGval: the process-wide values that the renderer and the editor share: the view window
// and its world-to-pixel mapping, the previous view, the drawing extents, the redraw flags,
// the display attributes, the picture source, the program directory, the special-text values
// and the scratch point buffers of the primitives. Only the user-interface thread touches them.
#pragma once

#include <atomic>
#include <vector>

#include <QDateTime>
#include <QString>

#include "model/JwwExtentsValues.h"  // ExtMinX .. ExtMaxY
#include "render/Canvas.h"

class PictureSource;
class TgraAttribute;

struct TGraph_Point {
    double x = 0.0;
    double y = 0.0;
};

// View window (world coordinates are sheet millimetres; y grows upwards).
extern double ViewMinX, ViewMinY, ViewMaxX, ViewMaxY;
extern double ViewScale;  // pixels per world unit; 0 until the first fit
extern int ViewWidth, ViewHeight;
// Device pixels per logical pixel of the screen that shows the view: 1 on a standard screen,
// 1.25 to 2 on a high-density one. ViewScale and ViewWidth/ViewHeight are in device pixels, so
// the picture is drawn at the screen's own resolution; what the picture sizes in pixels (wide
// pens, the one-pixel floor of points, the marks of the editor, the size limits of texts)
// keeps its size on the screen through DevPixels and WorldPixels.
extern double ViewPixelRatio;

extern double PrevViewMinX, PrevViewMinY, PrevViewMaxX, PrevViewMaxY, PrevViewScale;

extern bool DrawBusy;
extern bool DrawAbort;
extern int DrawInterruptible;

extern TgraAttribute* DrawAttr;
// Where the pictures of image references come from; null: they are shown as hatched frames.
extern PictureSource* DrawPictures;

extern QString ProgramDir;

extern QString SpFileName;
extern QString SpTime;
extern QString SpM1;
extern QString SpM2;
extern double SpScale;
extern double SpFactor;
extern QDateTime SpFileDate;

// Scratch buffers: a primitive's caller fills one, calls the primitive, and sets the count back
// to 0. The vectors keep their capacity, so a redraw allocates nothing per entity. Each thread
// has its own, so that bands of a picture can be drawn at the same time.
extern thread_local std::vector<TGraph_Point> PolyPts;
extern thread_local int PolyPtN;
extern thread_local std::vector<DevPoint> DevPts;
extern thread_local int DevPtN;

void PolyPtAdd(double x, double y);
void DevPtAdd(int x, int y);

// A size of n logical pixels in device pixels. 0 and 1 stay as they are (the thinnest pen stays
// one device pixel, the finest the screen shows); larger sizes are n x ViewPixelRatio rounded
// to the nearest pixel, halves up (3 at 1.25 is 4, 3 at 1.5 is 5).
int DevPixels(int n);
// A length of n logical pixels in world units at the current view.
double WorldPixels(double n);

int WorldToDevX(double x);
int WorldToDevY(double y);

// Asked between entities during a redraw: true when Esc is held, or, for an interruptible
// redraw, when pumping the waiting messages has set DrawAbort. On a thread that draws a band
// of the picture for another (DrawCancelledBy), the answer is that thread's flag.
bool DrawCancelled();
// Makes DrawCancelled on the calling thread answer the given flag (nullptr: the usual way).
// The thread that draws the other bands sets the flag when its own answer is yes.
void DrawCancelledBy(const std::atomic<bool>* flag);
// Makes the calling thread also set flag whenever its own DrawCancelled answers yes
// (nullptr: no more).
void DrawCancelledTells(std::atomic<bool>* flag);

// Sets the view so that it shows [minX, minX + width / scale] x [minY, minY + height / scale].
void SetView(double minX, double minY, double scale, int width, int height);
