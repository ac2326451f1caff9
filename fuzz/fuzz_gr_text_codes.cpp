// DrawTextWithCodes on a recording canvas: any text with its inline "^" control codes, style
// flags, font, start point, character height, width and spacing, in a view fitted around the
// start point and, when the input asks, zoomed so that its characters are a chosen number of
// pixels high. The angle is one DrawTextLine can pass: a direction in [0, 2pi), half a turn more
// for mirrored text.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "render/Primitives.h"
#include "render/RecordingCanvas.h"
#include "util/Geometry.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInitProcess();
    FuzzInput in(data, size);
    const int flags = in.Byte() & 15;
    const QString font = FuzzFontName(in.Byte());
    const double sx = in.Number(), sy = in.Number();
    const double angle = in.Number();
    const double a = std::isfinite(angle) ? std::fmod(std::fabs(angle), 3 * kPi) : 0.0;
    const double h = in.Number(), w = in.Number(), d = in.Number();
    const int pixels = in.Int(0, 1200);
    const QString text = in.RestText();

    const double r = std::fabs(h) * 10.0;
    DrawContext ctx = FuzzDrawContext();
    FuzzFitView(ctx.view, sx - r, sy - r, sx + r, sy + r, kWidth, kHeight,
                pixels > 0 ? pixels / std::fabs(h) : 0.0);
    RecordingCanvas c(kWidth, kHeight);
    c.SetContext(&ctx);
    DrawTextWithCodes(c, flags, font, sx, sy, a, h, w, d, text);
    return 0;
}
