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
// pixels of DrawFullPicture. The calling thread draws the top band into c, the others draw
// into the same picture through canvases of their own; grid must be safe to call from several
// threads at once. Esc stops every band. With bands <= 1, or a picture too low to split, it
// is DrawFullPicture.
void DrawFullPictureBands(QtCanvas& c, TJGdata& jg, int width, int height,
                          const std::function<void(Canvas&)>& grid, int bands);

// The number of bands DrawFullPictureBands is worth splitting a picture into on this machine.
int RedrawBands();
