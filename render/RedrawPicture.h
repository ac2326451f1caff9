// The picture of a full redraw: the cleared paint area with its blue frame, the origin mark
// and the whole drawing. The window draws its grid between the frame and the origin mark, so
// the steps are also available one by one.
#pragma once

#include <functional>

class Canvas;
class QtCanvas;
class TJGdata;

// Clears width x height pixels with the background colour and draws the blue frame.
void DrawViewFrame(Canvas& c, int width, int height);
// A red cross of 5 pixels each way at the world origin.
void DrawOriginMark(Canvas& c);
// Frame, then grid (when given), origin mark and every entity of jg. The drawing stops early
// when Esc is held (DrawCancelled); what was drawn stays.
void DrawFullPicture(Canvas& c, TJGdata& jg, int width, int height,
                     const std::function<void(Canvas&)>& grid = {});

// The same picture drawn in horizontal bands at the same time, one thread per band, each band
// drawing the whole drawing in its order but putting pixels only on its own rows: exactly the
// pixels of DrawFullPicture. The bands are drawn on threads of a pool kept for drawing (the
// top band into c, the others into the same picture through canvases of their own) while the
// calling thread waits and asks for Esc, which stops every band; grid must be safe to call
// from several threads at once. With bands <= 1, or a picture too low to split, one thread of
// the pool draws the whole picture into c.
void DrawFullPictureBands(QtCanvas& c, TJGdata& jg, int width, int height,
                          const std::function<void(Canvas&)>& grid, int bands);

// Runs draw on a thread of the same pool and waits for it to end, asking for Esc meanwhile as
// the bands do: drawing there keeps Qt's large fills on that thread.
void RunOnDrawingThread(const std::function<void()>& draw);

// The number of bands DrawFullPictureBands is worth splitting a picture into on this machine.
int RedrawBands();
