#include "render/RedrawPicture.h"

#include "model/JwwGaibu2.h"
#include "render/UnitGra.h"
#include "render/UnitGval.h"

namespace {
constexpr int kBlue = 0xFF0000;  // RGB 0, 0, 255
constexpr int kRed = 0x0000FF;   // RGB 255, 0, 0
}  // namespace

void DrawViewFrame(Canvas& c, int width, int height) {
    GrClear(c, width, height);
    GrPen(c, kBlue, 0, 0);
    GrRect(c, 0, 0, width - 1, height - 1);
}

void DrawOriginMark(Canvas& c) {
    if (!(ViewScale > 0.0)) return;  // no view fitted yet
    GrPen(c, kRed, 0, 2);
    const double s = 5.0 / ViewScale;
    GrWLine(c, -s, 0.0, s, 0.0);
    GrWLine(c, 0.0, -s, 0.0, s);
}

void DrawFullPicture(Canvas& c, TJGdata& jg, int width, int height,
                     const std::function<void(Canvas&)>& grid) {
    DrawViewFrame(c, width, height);
    if (grid) grid(c);
    DrawOriginMark(c);
    jg.GLDrawALL(c);
}
