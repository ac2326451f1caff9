// Image references: the picture a reference names, stretched over the rectangle it places and
// outlined in the entity's colour; where the picture cannot be shown, the rectangle outlined
// and hatched in that colour instead.
#include <algorithm>
#include <cmath>

#include "model/Drawing.h"
#include "render/DisplayAttributes.h"
#include "render/DrawContext.h"
#include "render/DrawEntities.h"
#include "render/Picture.h"
#include "render/Primitives.h"
#include "render/ScratchPoints.h"
#include "util/ImageReference.h"

namespace {

using ll = long long;

// A world coordinate's device pixel, rounded as the primitives round it but not clamped to
// the int range (a picture zoomed far in reaches far beyond it); false when not finite.
bool DevEdge(double device, ll& edge) {
    if (!std::isfinite(device)) return false;
    constexpr double kFar = 4.5e15;  // whole numbers stay exact in a double up to here
    const double r = device >= 0.0 ? std::trunc(device + 0.5) : std::trunc(device - 0.5);
    edge = static_cast<ll>(std::clamp(r, -kFar, kFar));
    return true;
}

// The device box left <= x < right, top <= y < bottom that the world rectangle (x1, y1) -
// (x2, y2) covers, as the frame's rectangle covers it; false when it is not finite.
bool DevBox(const ViewWindow& v, double x1, double y1, double x2, double y2, ll box[4]) {
    ll a = 0, b = 0, c = 0, d = 0;
    if (!DevEdge((x1 - v.ViewMinX) * v.ViewScale, a) ||
        !DevEdge((x2 - v.ViewMinX) * v.ViewScale, b) ||
        !DevEdge((y1 - v.ViewMinY) * v.ViewScale, c) ||
        !DevEdge((y2 - v.ViewMinY) * v.ViewScale, d))
        return false;
    box[0] = std::min(a, b);
    box[2] = std::max(a, b);
    box[1] = v.ViewHeight - std::max(c, d);
    box[3] = v.ViewHeight - std::min(c, d);
    return true;
}

// Draws the picture into the rectangle (x1, y1) - (x2, y2) of a visible layer, faded on a
// greyed one. False, drawing nothing, when there is none to draw there: no picture source,
// a rectangle the frame draws as a line or nothing, a rectangle off the canvas (its picture
// is then not even asked for), or a picture that cannot be shown.
bool DrawPicture(Canvas& C, QStringView name, int layer, double x1, double y1, double x2,
                 double y2) {
    const DrawContext& ctx = C.Context();
    if (!ctx.pictures) return false;
    const DisplayAttributes& attr = ctx.Attr();
    const int state = attr.LayerState(layer);
    if (state == 3) return false;
    ll box[4];
    if (!DevBox(ctx.view, x1, y1, x2, y2, box)) return false;
    const ll w = box[2] - box[0], h = box[3] - box[1];
    if (w <= 2 || h <= 2) return false;
    if (box[2] <= 0 || box[0] >= C.Width() || box[3] <= C.ClipTop() || box[1] > C.ClipBottom())
        return false;
    const DecodedPicture* picture = ctx.pictures->Picture(name);
    if (!picture || picture->levels.empty()) return false;
    PictureFade fade;
    fade.on = state == 2;
    fade.dark = attr.GreyColour();
    fade.light = attr.BackColour();
    C.StretchImage(box[0], box[1], box[2], box[3], PictureLevelFor(*picture, w, h), fade);
    return true;
}

}  // namespace

void DrawImageFrame(const Drawing& g, Canvas& C, bool /*dispmode*/, int dcol, const TextEntity& e) {
    QStringView name;
    double width = 0.0;
    double height = 0.0;
    if (!ImageSpecRef(e.content, name, width, height)) return;

    // The base point is in file coordinates; the size is in sheet millimetres already.
    const double s = g.EntityScale(e.att.layerGroup);
    const double x = e.x1 / s;
    const double y = e.y1 / s;

    const int layer = e.att.layerGroup * 16 + e.att.layer;
    SelectEntityPen(C, layer, e.att.colour, 1, 0.0);
    SelectEntityBrush(C, layer, e.att.colour, 5);  // backward diagonal hatch
    if (dcol >= 0) {
        C.pen.color = dcol;
        C.brush.color = dcol;
    }
    // Over a picture only the outline, so that its edge shows on a white scan.
    if (DrawPicture(C, name, layer, x, y, x + width, y + height)) C.brush.style = BrushStyle::Clear;
    WorldRect(C, x, y, x + width, y + height);
}
