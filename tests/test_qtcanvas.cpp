// The QPainter canvas, pixel by pixel: GDI's line ends, thin rectangles and small circles of
// the primitives, XOR that restores what it covered, hatches, dash styles, colours, and
// coordinates far outside the picture.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "render/Primitives.h"
#include "render/QtCanvas.h"
#include "tests/TestSupport.h"

namespace {

constexpr int kWhite = 0xFFFFFF;
constexpr int kBlack = 0x000000;
using Pixels = std::set<std::pair<int, int>>;

// Every pixel that differs from the background colour.
Pixels Marked(const QtCanvas& c, int background = kWhite) {
    Pixels out;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            if (c.PixelAt(x, y) != background) out.insert({x, y});
    return out;
}

class QtCanvasTest : public ::testing::Test {
  protected:
    void SetUp() override { EnsureGuiApp(); }
};

// A line checked against the ideal one: one pixel per step of the major axis, each within
// half a pixel of the true line on the minor axis.
void ExpectLinePixels(const Pixels& px, int x0, int y0, int x1, int y1, bool withEnd) {
    const int dx = x1 - x0, dy = y1 - y0;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    EXPECT_EQ(static_cast<int>(px.size()), steps + (withEnd ? 1 : 0));
    EXPECT_TRUE(px.count({x0, y0}) || (steps == 0 && !withEnd));
    EXPECT_EQ(px.count({x1, y1}) == 1, withEnd);
    for (auto [x, y] : px) {
        if (std::abs(dx) >= std::abs(dy)) {
            const double ideal = y0 + static_cast<double>(dy) * (x - x0) / dx;
            EXPECT_LE(std::fabs(y - ideal), 0.5) << x << "," << y;
        } else {
            const double ideal = x0 + static_cast<double>(dx) * (y - y0) / dy;
            EXPECT_LE(std::fabs(x - ideal), 0.5) << x << "," << y;
        }
    }
}

const int kLines[][4] = {
    {2, 3, 30, 3}, {30, 3, 2, 3},  {5, 2, 5, 25}, {5, 25, 5, 2}, {2, 2, 22, 22},   {22, 2, 2, 22},
    {1, 1, 30, 7}, {30, 20, 1, 9}, {3, 1, 9, 28}, {9, 28, 4, 1}, {10, 10, 11, 11}, {10, 10, 12, 11},
};

TEST_F(QtCanvasTest, GrLineSetsBothEndPixels) {
    for (const auto& l : kLines) {
        SCOPED_TRACE(testing::Message() << l[0] << "," << l[1] << " -> " << l[2] << "," << l[3]);
        QtCanvas c(32, 32);
        c.pen.color = kBlack;
        c.pen.width = 0;
        DeviceLine(c, l[0], l[1], l[2], l[3]);
        ExpectLinePixels(Marked(c), l[0], l[1], l[2], l[3], true);
    }
    QtCanvas c(8, 8);
    c.pen.color = kBlack;
    DeviceLine(c, 4, 4, 4, 4);  // a single point
    EXPECT_EQ(Marked(c), (Pixels{{4, 4}}));
}

TEST_F(QtCanvasTest, LineToLeavesOutTheEndPixel) {
    for (int width : {0, 1}) {
        for (const auto& l : kLines) {
            SCOPED_TRACE(testing::Message() << l[0] << "," << l[1] << " -> " << l[2] << "," << l[3]
                                            << " width " << width);
            QtCanvas c(32, 32);
            c.pen.color = kBlack;
            c.pen.width = width;
            c.MoveTo(l[0], l[1]);
            c.LineTo(l[2], l[3]);
            ExpectLinePixels(Marked(c), l[0], l[1], l[2], l[3], false);
        }
    }
    // A polyline touches each vertex once: in XOR mode a white pen on white leaves every
    // pixel it touched black, none toggled back.
    QtCanvas c(32, 32);
    c.pen.color = kWhite;
    c.pen.mode = PenMode::Xor;
    const DevPoint pts[] = {{2, 2}, {20, 2}, {20, 20}, {2, 20}, {2, 3}};
    c.Polyline(pts, 5);
    EXPECT_EQ(Marked(c).size(), 18u + 18u + 18u + 17u);
    EXPECT_EQ(c.PixelAt(2, 3), kWhite);  // the last end pixel is left out
}

TEST_F(QtCanvasTest, RectangleFillsThenOutlinesRightAndBottomExclusive) {
    QtCanvas c(20, 20);
    c.pen.color = kBlack;
    c.brush = {0x0000FF, BrushStyle::Solid};
    c.Rectangle(12, 14, 3, 4);  // corners in any order
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool inBox = x >= 3 && x <= 11 && y >= 4 && y <= 13;
            const bool rim = inBox && (x == 3 || x == 11 || y == 4 || y == 13);
            const int expected = rim ? kBlack : (inBox ? 0x0000FF : kWhite);
            ASSERT_EQ(c.PixelAt(x, y), expected) << x << "," << y;
        }
}

TEST_F(QtCanvasTest, GrRectThinRules) {
    struct Row {
        int x1, y1, x2, y2;
        int count;  // pixels drawn with a clear brush
    };
    const Row rows[] = {
        {5, 5, 7, 7, 0},                  // 2 x 2: nothing
        {5, 5, 6, 15, 11},                // 1 wide, 10 high: a vertical line of 11 pixels
        {5, 15, 7, 5, 11},                // 2 wide, upwards: the line at x1
        {3, 8, 19, 10, 17},               // flat: a horizontal line at y1 of 17 pixels
        {3, 3, 8, 9, 5 * 2 + 6 * 2 - 4},  // a real rectangle: the rim of 5 x 6
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.x1 << "," << r.y1 << " " << r.x2 << "," << r.y2);
        QtCanvas c(24, 24);
        SelectPen(c, kBlack, 0, 0);
        DeviceRect(c, r.x1, r.y1, r.x2, r.y2);
        const Pixels px = Marked(c);
        EXPECT_EQ(static_cast<int>(px.size()), r.count);
        if (r.count == 11) {
            for (auto [x, y] : px) EXPECT_EQ(x, r.x1);
        }
        if (r.count == 17) {
            for (auto [x, y] : px) EXPECT_EQ(y, r.y1);
        }
    }
}

TEST_F(QtCanvasTest, GrCircleDevSmallRadiiAndBox) {
    for (int r : {0, 1, 2}) {
        QtCanvas c(20, 20);
        SelectPen(c, kBlack, 0, 0);
        DeviceCircle(c, 10, 10, r);
        EXPECT_TRUE(Marked(c).empty()) << r;
    }
    for (int r : {3, 4, 7}) {
        SCOPED_TRACE(r);
        QtCanvas c(20, 20);
        SelectPen(c, kBlack, 0, 0);
        SelectBrush(c, 0x0000FF, 1);
        DeviceCircle(c, 10, 10, r);
        const Pixels px = Marked(c);
        ASSERT_FALSE(px.empty());
        // Inside the box (x - r .. x + r - 1), touching all four sides, symmetric about its
        // middle, filled in the middle and outlined at the widest row.
        int minX = 99, maxX = -1, minY = 99, maxY = -1;
        for (auto [x, y] : px) {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
            EXPECT_TRUE(px.count({2 * 10 - 1 - x, y}) && px.count({x, 2 * 10 - 1 - y}));
        }
        EXPECT_EQ(minX, 10 - r);
        EXPECT_EQ(maxX, 10 + r - 1);
        EXPECT_EQ(minY, 10 - r);
        EXPECT_EQ(maxY, 10 + r - 1);
        EXPECT_EQ(c.PixelAt(10, 10), 0x0000FF);
        EXPECT_EQ(c.PixelAt(10 - r, 10), kBlack);
    }
}

// Each shape is drawn once in copy mode (to learn its pixels) and then in XOR mode over a
// busy background, once (every pixel of the shape flips exactly once) and twice (the
// background is back).
struct XorCase {
    const char* name;
    int penWidth;
    BrushStyle brush;
    std::function<void(QtCanvas&)> draw;
};

TEST_F(QtCanvasTest, XorTwiceRestoresEveryPixel) {
    const DevPoint poly[] = {{3, 3}, {40, 8}, {25, 30}, {10, 35}, {30, 15}};
    const DevPoint tri[] = {{-10, 5}, {60, 20}, {5, 45}};
    const XorCase cases[] = {
        {"line", 0, BrushStyle::Clear, [](QtCanvas& c) { DeviceLine(c, 2, 40, 45, 3); }},
        {"wide line", 3, BrushStyle::Clear, [](QtCanvas& c) { DeviceLine(c, 2, 40, 45, 3); }},
        {"rectangle", 0, BrushStyle::Solid, [](QtCanvas& c) { DeviceRect(c, 4, 5, 40, 30); }},
        {"hatched rectangle", 0, BrushStyle::DiagCross,
         [](QtCanvas& c) { DeviceRect(c, 4, 5, 40, 30); }},
        {"wide rectangle", 3, BrushStyle::Clear, [](QtCanvas& c) { DeviceRect(c, 4, 5, 40, 30); }},
        {"thin rubber band", 3, BrushStyle::Clear, [](QtCanvas& c) { DeviceRect(c, 4, 5, 40, 6); }},
        {"polygon", 0, BrushStyle::Solid, [&](QtCanvas& c) { c.Polygon(poly, 5); }},
        {"hatched polygon", 0, BrushStyle::Horizontal, [&](QtCanvas& c) { c.Polygon(tri, 3); }},
        {"wide polygon", 3, BrushStyle::Solid, [&](QtCanvas& c) { c.Polygon(poly, 5); }},
        {"polyline", 0, BrushStyle::Clear, [&](QtCanvas& c) { c.Polyline(poly, 5); }},
        {"wide polyline", 4, BrushStyle::Clear, [&](QtCanvas& c) { c.Polyline(poly, 5); }},
        {"ellipse", 0, BrushStyle::Solid, [](QtCanvas& c) { c.Ellipse(5, 8, 41, 30); }},
        {"dotted ellipse", 0, BrushStyle::Clear,
         [](QtCanvas& c) {
             c.pen.style = PenStyle::Dot;
             c.Ellipse(5, 8, 41, 30);
         }},
        {"wide ellipse", 3, BrushStyle::Vertical, [](QtCanvas& c) { c.Ellipse(5, 8, 41, 30); }},
        {"dashed polyline", 0, BrushStyle::Clear,
         [&](QtCanvas& c) {
             c.pen.style = PenStyle::DashDot;
             c.Polyline(poly, 5);
         }},
    };
    for (const XorCase& k : cases) {
        SCOPED_TRACE(k.name);
        // The shape's pixels: pen and brush in two colours on white.
        QtCanvas ref(48, 48);
        ref.pen = {kBlack, k.penWidth, PenStyle::Solid, PenMode::Copy};
        ref.brush = {0x0000FF, k.brush};
        k.draw(ref);
        const Pixels shape = Marked(ref);
        ASSERT_FALSE(shape.empty());

        // A busy background, then XOR with white (every touched pixel flips all its bits).
        QtCanvas c(48, 48);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                c.SetPixel(x, y,
                           static_cast<int>((static_cast<unsigned>(x * 37 + y * 101) * 2654435u) &
                                            0xFFFFFFu));
        const QImage before = c.CopyImage();
        c.pen = {kWhite, k.penWidth, PenStyle::Solid, PenMode::Xor};
        c.brush = {kWhite, k.brush};
        k.draw(c);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) {
                const int was = QtCanvas::FromRgb32(before.pixel(x, y));
                const int expected = shape.count({x, y}) ? (was ^ kWhite) : was;
                ASSERT_EQ(c.PixelAt(x, y), expected) << x << "," << y;
            }
        c.pen = {kWhite, k.penWidth, PenStyle::Solid, PenMode::Xor};
        c.brush = {kWhite, k.brush};
        k.draw(c);
        EXPECT_EQ(c.CopyImage(), before);
    }
}

TEST_F(QtCanvasTest, HatchedRectangleShowsTheBrushOnTheHatchOnly) {
    const struct {
        BrushStyle style;
        std::function<bool(int, int)> on;  // hatch pixel at (x, y), 8-pixel period
    } rows[] = {
        {BrushStyle::Horizontal, [](int, int y) { return y % 8 == 7; }},
        {BrushStyle::Vertical, [](int x, int) { return x % 8 == 4; }},
        {BrushStyle::FDiagonal, [](int x, int y) { return (x - y) % 8 == 0; }},
        {BrushStyle::BDiagonal, [](int x, int y) { return (x + y) % 8 == 7; }},
        {BrushStyle::Cross, [](int x, int y) { return y % 8 == 7 || x % 8 == 4; }},
        {BrushStyle::DiagCross, [](int x, int y) { return (x - y) % 8 == 0 || (x + y) % 8 == 7; }},
    };
    for (const auto& r : rows) {
        QtCanvas c(40, 40, 0x00FFFF);  // yellow background
        SelectPen(c, kBlack, 0, 0);
        SelectBrush(c, 0xFF0000, 1);
        c.brush.style = r.style;
        DeviceRect(c, 0, 0, 33, 33);
        int hatch = 0, between = 0;
        for (int y = 1; y < 32; ++y)
            for (int x = 1; x < 32; ++x) {
                const int expected = r.on(x, y) ? 0xFF0000 : 0x00FFFF;
                ASSERT_EQ(c.PixelAt(x, y), expected) << x << "," << y;
                (r.on(x, y) ? hatch : between)++;
            }
        EXPECT_GT(hatch, 0);
        EXPECT_GT(between, hatch);
        EXPECT_EQ(c.PixelAt(0, 0), kBlack);
        EXPECT_EQ(c.PixelAt(32, 20), kBlack);
        EXPECT_EQ(c.PixelAt(33, 20), 0x00FFFF);
    }
}

TEST_F(QtCanvasTest, DashStylesAndPenWidths) {
    const struct {
        PenStyle style;
        const char* pattern;  // one period from the start of the line, '#' on
    } rows[] = {
        {PenStyle::Solid, "#"},
        {PenStyle::Dot, "###..."},
        {PenStyle::Dash, "##################......"},
        {PenStyle::DashDot, "#########......###......"},
        {PenStyle::DashDotDot, "#########...###...###..."},
    };
    for (const auto& r : rows) {
        QtCanvas c(60, 3);
        c.pen = {kBlack, 1, r.style, PenMode::Copy};
        c.MoveTo(0, 1);
        c.LineTo(60, 1);
        const std::string p = r.pattern;
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(c.PixelAt(x, 1) == kBlack, p[x % p.size()] == '#') << p << " at " << x;
    }
    // A clear pen draws nothing; a wide dashed pen draws solid, three pixels across.
    QtCanvas c(60, 9);
    c.pen = {kBlack, 0, PenStyle::Clear, PenMode::Copy};
    c.MoveTo(0, 4);
    c.LineTo(59, 4);
    EXPECT_TRUE(Marked(c).empty());
    c.pen = {kBlack, 3, PenStyle::Dot, PenMode::Copy};
    c.LineTo(10, 4);
    for (int x = 12; x < 58; ++x) {
        EXPECT_EQ(c.PixelAt(x, 3), kBlack) << x;
        EXPECT_EQ(c.PixelAt(x, 4), kBlack) << x;
        EXPECT_EQ(c.PixelAt(x, 5), kBlack) << x;
        EXPECT_EQ(c.PixelAt(x, 1), kWhite) << x;
        EXPECT_EQ(c.PixelAt(x, 7), kWhite) << x;
    }
}

TEST_F(QtCanvasTest, ColoursHaveRedInTheLowestByte) {
    QImage img(4, 1, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        QtCanvas c(&img);
        c.SetPixel(0, 0, 0x0000FF);
        c.SetPixel(1, 0, 0x00FF00);
        c.SetPixel(2, 0, 0xFF0000);
        c.SetPixel(3, 0, 0x336699);
        c.SetPixel(4, 0, 0);  // outside: ignored
    }
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(img.pixel(2, 0), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(3, 0), qRgb(0x99, 0x66, 0x33));
}

TEST_F(QtCanvasTest, CoordinatesFarOutsideThePicture) {
    const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    QtCanvas c(40, 30);
    c.pen.color = kBlack;
    // A horizontal line across the whole int range covers its whole row.
    c.MoveTo(lo, 5);
    c.LineTo(hi, 5);
    for (int x = 0; x < 40; ++x) ASSERT_EQ(c.PixelAt(x, 5), kBlack) << x;
    // A diagonal from far away still passes through its true pixels.
    c.MoveTo(-1000000000, -1000000000);
    c.LineTo(1000000000, 1000000000);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(c.PixelAt(i, i), kBlack) << i;
    // Huge rectangles, polygons and ellipses draw what lies on the picture, without fault.
    QtCanvas d(40, 30);
    d.pen.color = kBlack;
    d.brush = {0x0000FF, BrushStyle::Solid};
    d.Rectangle(lo, lo, hi, hi);
    EXPECT_EQ(d.PixelAt(20, 15), 0x0000FF);
    QtCanvas e(40, 30);
    e.brush = {0x0000FF, BrushStyle::Solid};
    const DevPoint big[] = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}};
    e.Polygon(big, 4);
    EXPECT_EQ(e.PixelAt(20, 15), 0x0000FF);
    const DevPoint far[] = {{lo, 10}, {lo + 5, 12}, {lo + 2, hi}};
    e.Polygon(far, 3);
    e.Polyline(far, 3);
    e.Ellipse(lo, lo, hi, hi);
    e.pen.width = 5;
    e.Polyline(far, 3);
    e.MoveTo(lo, lo);
    e.LineTo(hi, hi);
}

TEST_F(QtCanvasTest, CopyAndDrawImages) {
    QtCanvas c(10, 10);
    QImage patch(3, 2, QImage::Format_RGB32);
    patch.fill(qRgb(255, 0, 0));
    c.DrawImage(4, 5, patch);
    EXPECT_EQ(Marked(c), (Pixels{{4, 5}, {5, 5}, {6, 5}, {4, 6}, {5, 6}, {6, 6}}));
    EXPECT_EQ(c.PixelAt(5, 6), 0x0000FF);
    const QImage copy = c.CopyImage();
    c.SetPixel(0, 0, 0);
    EXPECT_EQ(copy.pixel(0, 0), qRgb(255, 255, 255));  // a copy, not a view
    EXPECT_EQ(copy.size(), QSize(10, 10));
}

}  // namespace
