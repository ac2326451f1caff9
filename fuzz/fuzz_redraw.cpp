// The full redraw (frame, origin mark, every entity) of a model read from any bytes into a
// small QtCanvas, at a view taken from the input: the fitted view zoomed by a power of two
// and moved by a number of view widths, or a scale and origin given outright.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "model/Drawing.h"
#include "render/QtCanvas.h"
#include "render/RedrawPicture.h"
#include "render/ViewFit.h"

namespace {

constexpr int kWidth = 80;
constexpr int kHeight = 60;

// The view the input asks for (at most ten bytes), after v has been fitted to the drawing.
void SetFuzzedView(FuzzInput& in, ViewWindow& v) {
    const uint8_t mode = in.Byte();
    if (mode & 1) {
        const double minX = in.Number(), minY = in.Number(), scale = in.Number();
        if (std::isfinite(minX) && std::isfinite(minY) && std::isfinite(scale) && scale > 0.0)
            v.SetView(minX, minY, scale, kWidth, kHeight);
        return;
    }
    const double zoom = std::ldexp(1.0, in.Int(-40, 80) / 2);
    const double dx = in.Int(-400, 400) / 100.0 * (v.ViewMaxX - v.ViewMinX);
    const double dy = in.Int(-400, 400) / 100.0 * (v.ViewMaxY - v.ViewMinY);
    const double scale = v.ViewScale * zoom;
    const double cx = (v.ViewMinX + v.ViewMaxX) / 2.0 + dx;
    const double cy = (v.ViewMinY + v.ViewMaxY) / 2.0 + dy;
    const double minX = cx - kWidth / 2.0 / scale, minY = cy - kHeight / 2.0 / scale;
    if (std::isfinite(minX) && std::isfinite(minY) && std::isfinite(scale) && scale > 0.0)
        v.SetView(minX, minY, scale, kWidth, kHeight);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInitProcess();
    FuzzInput in(data, size);
    uint8_t viewBytes[10];
    for (uint8_t& b : viewBytes) b = in.Byte();
    Drawing g;
    FuzzReadModel(g, in.RestBytes());
    g.ComputeExtents();
    DrawContext ctx = FuzzDrawContext();
    FitViewToExtents(ctx.view, g.Extents(), kWidth, kHeight);
    FuzzInput view(viewBytes, sizeof viewBytes);
    SetFuzzedView(view, ctx.view);

    QtCanvas canvas(kWidth, kHeight);
    canvas.SetContext(&ctx);
    DrawFullPicture(canvas, g, kWidth, kHeight);
    return 0;
}
