// Checks a screenshot of the running program: the paint area's blue frame must be a whole
// rectangle, and the drawing inside it must sit where the whole-drawing fit puts it.
//
//   x11_shot_check SHOT.png fit W H     the drawing's extents are W x H world units: its
//                                       pixels fill 90 % of the limiting dimension, centred
//   x11_shot_check SHOT.png first W H   only the first entity, the bottom edge of that
//                                       box, is drawn (a redraw stopped at its first test)
//   x11_shot_check SHOT.png partial W H the box is filled from its bottom edge up, but not
//                                       to its top (a redraw stopped halfway)
//   x11_shot_check SHOT.png locate W H FX FY
//                                       prints the screen pixel "X Y" where the fit puts the
//                                       point at the fractions FX, FY of the extents' width
//                                       and height from their lower left corner
//   x11_shot_check SHOT.png size W H    prints the paint area's size "PW PH"
//   x11_shot_check SHOT.png kept W H PW PH
//                                       the drawing at the scale the fit gave it in a paint
//                                       area of PW x PH, centred in the paint area of the shot
//                                       (a resized window keeps the view's scale and centre)
//   x11_shot_check SHOT.png pixels X Y [X Y ...]
//                                       prints the colour "RRGGBB" of each screen pixel, one a
//                                       line (no frame needed)
//
// Exit status 0 when the picture matches, 1 when not, 2 on bad arguments.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QImage>

namespace {

constexpr QRgb kFrameBlue = 0xFF0000FF;
constexpr QRgb kBackground = 0xFFFFFFFF;
constexpr int kTolerance = 3;  // pixels: line ends and the rounding of the view

struct Box {
    int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
    bool Empty() const { return x2 < x1; }
    void Add(int x, int y) {
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x);
        y2 = std::max(y2, y);
    }
};

bool Near(double got, double want) {
    return std::abs(got - want) <= kTolerance;
}

// The colours of the pixels at the coordinate pairs args[0..n), one a line.
int PrintPixels(const char* file, int n, char** args) {
    const QImage img = QImage(QString::fromLocal8Bit(file)).convertToFormat(QImage::Format_RGB32);
    if (img.isNull() || n == 0 || n % 2 != 0) return 2;
    for (int i = 0; i < n; i += 2) {
        const int x = std::atoi(args[i]);
        const int y = std::atoi(args[i + 1]);
        if (!img.valid(x, y)) {
            std::fprintf(stderr, "pixel %d,%d is off the screenshot\n", x, y);
            return 2;
        }
        std::printf("%06X\n", static_cast<unsigned>(img.pixel(x, y) & 0xFFFFFF));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[2], "pixels") == 0)
        return PrintPixels(argv[1], argc - 3, argv + 3);
    const char* mode = argc >= 5 ? argv[2] : "";
    const bool firstOnly = std::strcmp(mode, "first") == 0;
    const bool partial = std::strcmp(mode, "partial") == 0;
    const bool locate = std::strcmp(mode, "locate") == 0 && argc == 7;
    const bool sizeOnly = std::strcmp(mode, "size") == 0 && argc == 5;
    const bool kept = std::strcmp(mode, "kept") == 0 && argc == 7;
    if (!locate && !kept &&
        (argc != 5 || (!firstOnly && !partial && !sizeOnly && std::strcmp(mode, "fit") != 0))) {
        std::fprintf(stderr,
                     "usage: %s SHOT.png fit|first|partial|size WIDTH HEIGHT\n"
                     "       %s SHOT.png locate WIDTH HEIGHT FX FY\n"
                     "       %s SHOT.png kept WIDTH HEIGHT PAINT_WIDTH PAINT_HEIGHT\n",
                     argv[0], argv[0], argv[0]);
        return 2;
    }
    const double worldW = std::atof(argv[3]);
    const double worldH = std::atof(argv[4]);
    QImage img(QString::fromLocal8Bit(argv[1]));
    if (img.isNull() || worldW <= 0 || worldH <= 0) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    img = img.convertToFormat(QImage::Format_RGB32);

    // The frame: the box around all pure blue pixels, whose four edges must be all blue.
    Box frame;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == kFrameBlue) frame.Add(x, y);
    if (frame.Empty() || frame.x2 - frame.x1 < 20 || frame.y2 - frame.y1 < 20) {
        std::printf("no blue frame\n");
        return 1;
    }
    for (int x = frame.x1; x <= frame.x2; ++x)
        for (int y : {frame.y1, frame.y2})
            if (img.pixel(x, y) != kFrameBlue) {
                std::printf("frame edge broken at %d,%d\n", x, y);
                return 1;
            }
    for (int y = frame.y1; y <= frame.y2; ++y)
        for (int x : {frame.x1, frame.x2})
            if (img.pixel(x, y) != kFrameBlue) {
                std::printf("frame edge broken at %d,%d\n", x, y);
                return 1;
            }
    // The frame is drawn as GDI draws a rectangle, without its right and bottom edge, so the
    // paint area is one pixel wider and higher than the frame.
    const int paintW = frame.x2 - frame.x1 + 2;
    const int paintH = frame.y2 - frame.y1 + 2;
    if (sizeOnly) {
        std::printf("%d %d\n", paintW, paintH);
        return 0;
    }

    // Where the fit puts the extents: 90 % of the limiting dimension, centred; or, kept, at
    // the scale of an earlier fit to another paint area.
    const double fitW = kept ? std::atof(argv[5]) : paintW;
    const double fitH = kept ? std::atof(argv[6]) : paintH;
    const double scale = std::min(fitW / worldW, fitH / worldH) * 0.9;
    const double left = paintW / 2.0 - worldW * scale / 2.0;
    const double right = paintW / 2.0 + worldW * scale / 2.0;
    const double top = paintH / 2.0 - worldH * scale / 2.0;
    const double bottom = paintH / 2.0 + worldH * scale / 2.0;
    if (locate) {
        // The frame's top left pixel is the paint area's pixel (0, 0).
        const double fx = std::atof(argv[5]);
        const double fy = std::atof(argv[6]);
        std::printf("%ld %ld\n", std::lround(frame.x1 + left + fx * (right - left)),
                    std::lround(frame.y1 + bottom - fy * (bottom - top)));
        return 0;
    }

    // The drawing: everything inside the frame that is not background.
    Box drawn;
    for (int y = frame.y1 + 1; y < frame.y2; ++y)
        for (int x = frame.x1 + 1; x < frame.x2; ++x)
            if (img.pixel(x, y) != kBackground) drawn.Add(x - frame.x1, y - frame.y1);
    std::printf("paint area %d x %d", paintW, paintH);
    if (drawn.Empty()) {
        std::printf(", nothing drawn\n");
        return 1;
    }
    std::printf(", drawing %d,%d - %d,%d\n", drawn.x1, drawn.y1, drawn.x2, drawn.y2);

    std::printf("expected %.1f,%.1f - %.1f,%.1f%s\n", left, firstOnly ? bottom : top, right, bottom,
                partial ? " with the top left out" : "");
    bool ok = Near(drawn.x1, left) && Near(drawn.x2, right) && Near(drawn.y2, bottom);
    if (firstOnly) ok = ok && Near(drawn.y1, bottom);
    if (partial) ok = ok && drawn.y1 > top + kTolerance;
    if (!firstOnly && !partial) ok = ok && Near(drawn.y1, top);
    std::printf(ok ? "match\n" : "MISMATCH\n");
    return ok ? 0 : 1;
}
