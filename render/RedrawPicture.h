// The picture of a full redraw: the cleared paint area with its blue frame, the origin mark
// and the whole drawing. The window draws its grid between the frame and the origin mark, so
// the steps are also available one by one.
#pragma once

#include <functional>

class Canvas;
class TJGdata;

// Clears width x height pixels with the background colour and draws the blue frame.
void DrawViewFrame(Canvas& c, int width, int height);
// A red cross of 5 pixels each way at the world origin.
void DrawOriginMark(Canvas& c);
// Frame, then grid (when given), origin mark and every entity of jg. The drawing stops early
// when Esc is held (DrawCancelled); what was drawn stays.
void DrawFullPicture(Canvas& c, TJGdata& jg, int width, int height,
                     const std::function<void(Canvas&)>& grid = {});
