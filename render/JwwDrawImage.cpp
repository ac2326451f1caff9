#include "model/JwwGaibu2.h"
#include "render/UnitGra.h"
#include "util/MyFuncImage.h"

// An image reference is shown as its picture's rectangle, outlined and hatched in the
// entity's colour; the picture file itself is never opened.
void TJGdata::GLDrawImage(Canvas& C, bool /*dispmode*/, int dcol, const TJwwEntText& e) {
    double width = 0.0;
    double height = 0.0;
    if (!ImageSpecExtent(e.st, width, height)) return;

    // The base point is in file coordinates; the size is in sheet millimetres already.
    const double s = EntScale(e.att.LGrp);
    const double x = e.x1 / s;
    const double y = e.y1 / s;

    const int layer = e.att.LGrp * 16 + e.att.Lay;
    GrEntPen(C, layer, e.att.Col, 1, 0.0);
    GrEntBrush(C, layer, e.att.Col, 5);  // backward diagonal hatch
    if (dcol >= 0) {
        C.pen.color = dcol;
        C.brush.color = dcol;
    }
    GrWRect(C, x, y, x + width, y + height);
}
