// The fast paths of the QPainter canvas against plain references: the thin-line walk against
// one that computes every step of every line on its own (random segments of every length and
// direction, many of them reaching far past the picture, in each dash style, copied and XORed,
// drawn whole and into bands of rows, through LineTo, Polyline with the pattern running on,
// rectangle outlines and polygon outlines drawn through the coverage mask), and the blending
// of glyphs against the per-channel blend over a background of noise.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "render/QtCanvas.h"
#include "tests/TestSupport.h"

namespace {

using ll = long long;

constexpr int kW = 97;
constexpr int kH = 61;

struct Lcg {
    std::uint32_t r;
    int Next(int lo, int hi) {  // lo..hi inclusive
        r = r * 1664525u + 1013904223u;
        return lo + static_cast<int>((r >> 8) % static_cast<std::uint32_t>(hi - lo + 1));
    }
};

// The dash runs of a pen style at a pixel ratio, on and off alternately; empty for solid.
std::vector<int> Runs(PenStyle s, double ratio) {
    std::vector<int> base;
    if (s == PenStyle::Dash) base = {18, 6};
    if (s == PenStyle::Dot) base = {3, 3};
    if (s == PenStyle::DashDot) base = {9, 6, 3, 6};
    if (s == PenStyle::DashDotDot) base = {9, 3, 3, 3, 3, 3};
    for (int& r : base) r = std::max(1, static_cast<int>(std::floor(r * ratio + 0.5)));
    return base;
}

bool On(const std::vector<int>& runs, ll step) {
    if (runs.empty()) return true;
    ll length = 0;
    for (int r : runs) length += r;
    ll k = step % length;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (k < runs[i]) return i % 2 == 0;
        k -= runs[i];
    }
    return false;
}

// The picture a reference pen draws: pixel step i of a line from (x0, y0) lies i steps along
// the major axis and round(i * minor / major) (halves away from the start) along the minor.
struct Reference {
    std::vector<std::uint32_t> px = std::vector<std::uint32_t>(kW * kH, 0xFFFFFFFFu);
    int top = 0, bottom = kH - 1;
    std::uint32_t rgb = 0;
    bool xorMode = false;
    std::vector<int> runs;

    // Returns the steps drawn (for the pattern's phase).
    ll Line(ll x0, ll y0, ll x1, ll y1, bool withEnd, ll phase) {
        const ll dx = x1 - x0, dy = y1 - y0;
        const ll major = std::max(std::llabs(dx), std::llabs(dy));
        const ll minor = std::min(std::llabs(dx), std::llabs(dy));
        const bool xmajor = std::llabs(dx) >= std::llabs(dy);
        const ll n = major + (withEnd ? 1 : 0);
        for (ll i = 0; i < n; ++i) {
            const ll off = major == 0 ? 0 : (2 * i * minor + major) / (2 * major);
            const ll sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0), sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
            const ll x = x0 + sx * (xmajor ? i : off), y = y0 + sy * (xmajor ? off : i);
            if (!On(runs, phase + i) || x < 0 || x >= kW || y < top || y > bottom) continue;
            std::uint32_t& p = px[static_cast<size_t>(y * kW + x)];
            p = xorMode ? p ^ (rgb & 0xFFFFFFu) : rgb;
        }
        return n;
    }
};

class QtCanvasWalkTest : public ::testing::Test {
  protected:
    void SetUp() override { EnsureGuiApp(); }
};

std::vector<std::uint32_t> PixelsOf(const QtCanvas& c) {
    std::vector<std::uint32_t> out(kW * kH);
    for (int y = 0; y < kH; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(c.Image().constScanLine(y));
        std::copy(row, row + kW, out.begin() + y * kW);
    }
    return out;
}

// A point near the picture most of the time, far past it now and then.
int Coord(Lcg& g, int size) {
    switch (g.Next(0, 5)) {
        case 0:
            return g.Next(-3000, 3000);
        case 1:
            return g.Next(-8, 8) + (g.Next(0, 1) ? 0 : size);
        default:
            return g.Next(-20, size + 20);
    }
}

enum class Shape { Line, Polyline, Rect, PolygonOutline };

TEST_F(QtCanvasWalkTest, ThinPensDrawTheReferencePixels) {
    const PenStyle styles[] = {PenStyle::Solid, PenStyle::Dash, PenStyle::Dot, PenStyle::DashDot,
                               PenStyle::DashDotDot};
    const Shape shapes[] = {Shape::Line, Shape::Polyline, Shape::Rect, Shape::PolygonOutline};
    const int bands[][2] = {{0, -1}, {0, 20}, {21, 21}, {22, 60}, {-5, 200}};
    Lcg g{12345};
    int cases = 0;
    for (double ratio : {1.0, 1.5}) {
        for (PenStyle style : styles) {
            for (Shape shape : shapes) {
                for (bool xorMode : {false, true}) {
                    for (const auto& band : bands) {
                        QtCanvas c(kW, kH, 0xFFFFFF);
                        c.SetPixelRatio(ratio);
                        c.SetClipRows(band[0], band[1]);
                        Reference ref;
                        ref.top = std::max(band[0], 0);
                        ref.bottom = band[1] < 0 ? kH - 1 : std::min(band[1], kH - 1);
                        ref.xorMode = xorMode;
                        ref.runs = Runs(style, ratio);
                        c.pen.style = style;
                        c.pen.width = g.Next(0, 1);
                        c.pen.mode = xorMode ? PenMode::Xor : PenMode::Copy;
                        c.brush.style = BrushStyle::Clear;
                        for (int k = 0; k < 12; ++k, ++cases) {
                            const int color = g.Next(0, 0xFFFFFF);
                            c.pen.color = color;
                            ref.rgb = QtCanvas::ToRgb32(color);
                            std::vector<DevPoint> pts(static_cast<size_t>(g.Next(2, 5)));
                            for (DevPoint& p : pts) p = {Coord(g, kW), Coord(g, kH)};
                            if (g.Next(0, 7) == 0) pts[1] = pts[0];  // a zero-length segment
                            const int n = static_cast<int>(pts.size());
                            switch (shape) {
                                case Shape::Line:
                                    c.MoveTo(pts[0].x, pts[0].y);
                                    c.LineTo(pts[1].x, pts[1].y);
                                    ref.Line(pts[0].x, pts[0].y, pts[1].x, pts[1].y, false, 0);
                                    break;
                                case Shape::Polyline: {
                                    c.Polyline(pts.data(), n);
                                    ll phase = 0;
                                    for (int i = 1; i < n; ++i)
                                        phase += ref.Line(pts[i - 1].x, pts[i - 1].y, pts[i].x,
                                                          pts[i].y, false, phase);
                                    break;
                                }
                                case Shape::Rect: {
                                    const ll l = std::min(pts[0].x, pts[1].x);
                                    const ll r = std::max(pts[0].x, pts[1].x);
                                    const ll t = std::min(pts[0].y, pts[1].y);
                                    const ll b = std::max(pts[0].y, pts[1].y);
                                    c.Rectangle(pts[0].x, pts[0].y, pts[1].x, pts[1].y);
                                    if (r == l || b == t) break;
                                    if (r - l == 1 || b - t == 1) {
                                        ref.Line(l, t, r - 1, b - 1, true, 0);
                                        break;
                                    }
                                    ll phase = 0;
                                    phase += ref.Line(l, t, r - 1, t, false, phase);
                                    phase += ref.Line(r - 1, t, r - 1, b - 1, false, phase);
                                    phase += ref.Line(r - 1, b - 1, l, b - 1, false, phase);
                                    ref.Line(l, b - 1, l, t, false, phase);
                                    break;
                                }
                                case Shape::PolygonOutline: {
                                    c.Polygon(pts.data(), n);
                                    // Through the mask every pixel is written once, however
                                    // often the outline crosses it.
                                    Reference once = ref;
                                    once.xorMode = false;
                                    std::fill(once.px.begin(), once.px.end(), 0u);
                                    once.rgb = 1;
                                    ll phase = 0;
                                    for (int i = 0; i < n; ++i) {
                                        const DevPoint a = pts[static_cast<size_t>(i)];
                                        const DevPoint b = pts[static_cast<size_t>((i + 1) % n)];
                                        phase += once.Line(a.x, a.y, b.x, b.y, false, phase);
                                    }
                                    for (size_t i = 0; i < ref.px.size(); ++i)
                                        if (once.px[i])
                                            ref.px[i] = xorMode ? ref.px[i] ^ (ref.rgb & 0xFFFFFFu)
                                                                : ref.rgb;
                                    break;
                                }
                            }
                        }
                        ASSERT_EQ(PixelsOf(c), ref.px)
                            << "ratio " << ratio << " style " << static_cast<int>(style)
                            << " shape " << static_cast<int>(shape) << " xor " << xorMode
                            << " band " << band[0] << ".." << band[1];
                    }
                }
            }
        }
    }
    EXPECT_GT(cases, 4000);
}

// Lines beyond the range the walk steps exactly are cut down first; bands of rows drawn apart
// must still put the pixels of the whole picture, dashes in the same places.
TEST_F(QtCanvasWalkTest, FarLinesDrawnInBandsMatchTheWholePicture) {
    Lcg g{777};
    const int far = 1 << 30;
    for (PenStyle style : {PenStyle::Solid, PenStyle::DashDot}) {
        std::vector<std::vector<int>> lines;
        for (int k = 0; k < 200; ++k) {
            // Through a point of the picture, from and to far away.
            const int px = g.Next(0, kW - 1), py = g.Next(0, kH - 1);
            const int dx = g.Next(-1000, 1000), dy = g.Next(-1000, 1000);
            const int m = far / std::max({std::abs(dx), std::abs(dy), 1});
            lines.push_back({px - dx * m, py - dy * m, px + dx * (m / 2), py + dy * (m / 2)});
        }
        auto draw = [&](int top, int bottom, QtCanvas& c) {
            c.SetClipRows(top, bottom);
            c.pen.style = style;
            c.pen.mode = PenMode::Xor;
            c.pen.color = 0x123456;
            for (const auto& l : lines) {
                c.MoveTo(l[0], l[1]);
                c.LineTo(l[2], l[3]);
            }
        };
        QtCanvas whole(kW, kH), banded(kW, kH);
        draw(0, -1, whole);
        for (int top = 0; top < kH; top += 7) draw(top, top + 6, banded);
        EXPECT_EQ(PixelsOf(whole), PixelsOf(banded)) << static_cast<int>(style);
        EXPECT_NE(PixelsOf(whole), PixelsOf(QtCanvas(kW, kH)));
    }
}

// The canvas writes through pointers it keeps from one call to the next: a copy of the
// picture taken meanwhile keeps its pixels, and a picture replaced under the canvas is drawn
// into where it now is.
TEST_F(QtCanvasWalkTest, PicturesSharedOrReplacedBetweenCalls) {
    QImage target(kW, kH, QImage::Format_RGB32);
    target.fill(Qt::white);
    QtCanvas c(&target);
    c.MoveTo(0, 5);
    c.LineTo(50, 5);
    const QImage shared = target;  // shares the pixels until one of them writes
    const QImage before = target.copy();
    c.MoveTo(0, 9);
    c.LineTo(50, 9);
    c.SetPixel(3, 3, 0);
    EXPECT_EQ(shared, before);
    EXPECT_EQ(c.PixelAt(10, 9), 0);
    EXPECT_EQ(c.PixelAt(3, 3), 0);

    target = QImage(40, 30, QImage::Format_RGB32);
    target.fill(Qt::white);
    c.MoveTo(0, 29);
    c.LineTo(100, 29);
    EXPECT_EQ(c.PixelAt(39, 29), 0);
    target.fill(Qt::white);  // written from outside: the canvas must see it
    EXPECT_EQ(c.PixelAt(39, 29), 0xFFFFFF);
    c.MoveTo(0, 0);
    c.LineTo(40, 0);
    EXPECT_EQ(c.PixelAt(39, 0), 0);
    EXPECT_EQ(c.PixelAt(39, 29), 0xFFFFFF);
}

// A glyph drawn in black on white gives its coverage (255 minus the pixel's channels); drawn
// in a colour over noise, each channel of each pixel must be the rounded blend of the colour
// and the pixel below by that coverage, the alpha channel of an ARGB32 picture included.
TEST_F(QtCanvasWalkTest, GlyphsBlendEveryChannelExactly) {
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32}) {
        for (int escapement : {0, 300}) {
            QtCanvas white(kW, kH);
            LogFont lf;
            lf.height = -44;
            lf.escapement = escapement;
            lf.faceName = QStringLiteral("IPAGothic");
            white.SetFontHandle(lf);
            white.font.color = 0x000000;
            white.TextOut(20, 8, QStringLiteral("W"));

            QImage noise(kW, kH, format);
            Lcg g{99};
            for (int y = 0; y < kH; ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(noise.scanLine(y));
                for (int x = 0; x < kW; ++x) {
                    const std::uint32_t v = static_cast<std::uint32_t>(g.Next(0, 0xFFFFFF));
                    const std::uint32_t a = format == QImage::Format_RGB32
                                                ? 0xFFu
                                                : static_cast<std::uint32_t>(g.Next(0, 255));
                    row[x] = (a << 24) | v;
                }
            }
            const QImage below = noise.copy();
            QtCanvas colour(&noise);
            colour.SetFontHandle(lf);
            colour.font.color = 0x3C9AE1;
            colour.TextOut(20, 8, QStringLiteral("W"));
            const std::uint32_t c = QtCanvas::ToRgb32(0x3C9AE1);
            int partial = 0;
            for (int y = 0; y < kH; ++y) {
                for (int x = 0; x < kW; ++x) {
                    const std::uint32_t a =
                        255u - static_cast<std::uint32_t>(white.PixelAt(x, y) & 0xFF);
                    partial += a > 0 && a < 255;
                    const std::uint32_t d =
                        reinterpret_cast<const std::uint32_t*>(below.constScanLine(y))[x];
                    std::uint32_t want = 0;
                    for (int shift = 0; shift < 32; shift += 8) {
                        const std::uint32_t cc = (c >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
                        want |= ((cc * a + dc * (255 - a) + 127) / 255) << shift;
                    }
                    const std::uint32_t got =
                        reinterpret_cast<const std::uint32_t*>(noise.constScanLine(y))[x];
                    ASSERT_EQ(got, want)
                        << x << "," << y << " format " << format << " esc " << escapement;
                }
            }
            EXPECT_GT(partial, 20);
        }
    }
}

}  // namespace
