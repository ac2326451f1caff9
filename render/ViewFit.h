// Fitting the view to the drawing extents, as the window's fit-all does and as the
// command-line renderer does for its picture.
#pragma once

struct ExtentsBox;
struct ViewWindow;

// Sets the view size to width x height pixels and the scale and view window so that the box
// ext (a drawing's Extents, computed beforehand by its ComputeExtents) fills nine tenths of the
// limiting direction, centred. A box of zero width or height counts as 1e-12 wide. A paint
// area without pixels cannot be fitted: then nothing changes and the result is false.
bool FitViewToExtents(ViewWindow& view, const ExtentsBox& ext, int width, int height);
