// The full redraw (frame, origin mark, every entity) of a model read from any bytes into a
// small QtCanvas, at a view taken from the input: the fitted view zoomed by a power of two
// and moved by a number of view widths, or a scale and origin given outright.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "model/JwwGaibu2.h"
#include "render/QtCanvas.h"
#include "render/RedrawPicture.h"
#include "render/UnitGval.h"
#include "render/ViewFit.h"

namespace {

constexpr int kWidth = 80;
constexpr int kHeight = 60;

// The view the input asks for (at most ten bytes), after the view has been fitted to the drawing.
void SetFuzzedView(FuzzInput& in) {
    const uint8_t mode = in.Byte();
    if (mode & 1) {
        const double minX = in.Number(), minY = in.Number(), scale = in.Number();
        if (std::isfinite(minX) && std::isfinite(minY) && std::isfinite(scale) && scale > 0.0)
            SetView(minX, minY, scale, kWidth, kHeight);
        return;
    }
    const double zoom = std::ldexp(1.0, in.Int(-40, 80) / 2);
    const double dx = in.Int(-400, 400) / 100.0 * (ViewMaxX - ViewMinX);
    const double dy = in.Int(-400, 400) / 100.0 * (ViewMaxY - ViewMinY);
    const double scale = ViewScale * zoom;
    const double cx = (ViewMinX + ViewMaxX) / 2.0 + dx;
    const double cy = (ViewMinY + ViewMaxY) / 2.0 + dy;
    const double minX = cx - kWidth / 2.0 / scale, minY = cy - kHeight / 2.0 / scale;
    if (std::isfinite(minX) && std::isfinite(minY) && std::isfinite(scale) && scale > 0.0)
        SetView(minX, minY, scale, kWidth, kHeight);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInitProcess();
    FuzzInput in(data, size);
    uint8_t viewBytes[10];
    for (uint8_t& b : viewBytes) b = in.Byte();
    TJGdata g;
    FuzzReadModel(g, in.RestBytes());
    g.GetMinMaxZahyo();
    FitViewToExtents(kWidth, kHeight);
    FuzzInput view(viewBytes, sizeof viewBytes);
    SetFuzzedView(view);

    QtCanvas canvas(kWidth, kHeight);
    DrawFullPicture(canvas, g, kWidth, kHeight);
    return 0;
}
