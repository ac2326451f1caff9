// DrawTextLine on a recording canvas: any text, style flags, font, start and end point, character
// height, width and spacing, in a view fitted to the text's start and end points and, when
// the input asks, zoomed so that its characters are a chosen number of pixels high.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "render/Primitives.h"
#include "render/RecordingCanvas.h"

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
    const double ex = in.Number(), ey = in.Number();
    const double h = in.Number(), w = in.Number(), d = in.Number();
    const int pixels = in.Int(0, 1200);
    const QString text = in.RestText();

    DrawContext ctx = FuzzDrawContext();
    FuzzFitView(ctx.view, sx, sy, ex, ey, kWidth, kHeight,
                pixels > 0 ? pixels / std::fabs(h) : 0.0);
    RecordingCanvas c(kWidth, kHeight);
    c.SetContext(&ctx);
    DrawTextLine(c, flags, font, sx, sy, ex, ey, h, w, d, text);
    return 0;
}
