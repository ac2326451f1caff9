// QtCanvas: the Canvas over a QImage, reproducing the GDI results the renderer relies on.
// Thin pens (width 0 or 1) are rasterised here pixel by pixel: LineTo leaves out its end
// pixel (wide pens leave it out of their round end too), styled pens use GDI's cosmetic dash
// patterns (wide pens draw solid, as in GDI), and nothing is antialiased. On a canvas whose
// pixels are finer than the screen's logical pixels (SetPixelRatio) the dash runs and the
// hatch cells are that many times longer, so that they look on the screen as at ratio 1. Filled
// shapes and wide pens are first marked in a coverage mask (outline over fill) and then
// written in one pass, so that in XOR mode every pixel of a shape is touched exactly once and
// drawing the same shape twice restores the picture. Hatch brushes are GDI's 8 x 8 patterns,
// anchored at the image origin, in the brush colour over an untouched background.
#pragma once

#include <cstdint>
#include <vector>

#include <QBrush>
#include <QImage>
#include <QPointF>
#include <QRect>

#include "render/Canvas.h"

class QPainter;

class QtCanvas : public Canvas {
  public:
    // A cosmetic pen style: alternating on and off runs of pixels along the major axis.
    struct DashPattern {
        int n;
        int runs[6];
        int length;
    };

    // A canvas that owns a width x height picture, filled with fill (0x00BBGGRR).
    QtCanvas(int width, int height, int fill = 0xFFFFFF);
    // A canvas that draws into target, which must outlive it. A target that is not a 32-bit
    // format is converted to Format_RGB32 first.
    explicit QtCanvas(QImage* target);
    ~QtCanvas() override;
    QtCanvas(const QtCanvas&) = delete;
    QtCanvas& operator=(const QtCanvas&) = delete;

    QImage& Image() { return *img_; }
    const QImage& Image() const { return *img_; }

    // 0x00BBGGRR to the image's 0xAARRGGBB (opaque), and back.
    static uint32_t ToRgb32(int color) {
        const uint32_t c = static_cast<uint32_t>(color);
        const uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
        return 0xFF000000u | (r << 16) | (g << 8) | b;
    }
    static int FromRgb32(uint32_t pixel) {
        const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        return static_cast<int>(r | (g << 8) | (b << 16));
    }
    // The colour of one pixel as 0x00BBGGRR; -1 outside the picture.
    int PixelAt(int x, int y) const;

    // Device pixels per logical pixel of the screen the picture is shown on (1 by default).
    void SetPixelRatio(double ratio);
    double PixelRatio() const { return ratio_; }

    int Width() const override;
    int Height() const override;

    // Restricts drawing to the rows top..bottom of the picture (bottom -1: to its last row):
    // every operation then puts exactly the pixels it puts without the restriction within
    // those rows and none elsewhere, so that bands of a picture can be drawn apart and side
    // by side.
    void SetClipRows(int top, int bottom);
    // The rows drawing is restricted to, as a rectangle across the picture.
    QRect ClipRows() const;
    int ClipTop() const override;
    int ClipBottom() const override;

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    // Sets the pixel to color; in XOR mode the colour is XORed in, like the pen, so that a
    // line whose end pixel is set separately still restores when drawn twice.
    void SetPixel(int x, int y, int color) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Polyline(const DevPoint* pts, int n) override;
    void Polygon(const DevPoint* pts, int n) override;

    // Defined with the font handling in render/QtCanvasText.cpp.
    void TextOut(int x, int y, const QString& text) override;
    QSize TextExtent(const QString& text) override;

    QImage CopyImage() const override;
    void DrawImage(int x, int y, const QImage& image) override;
    // Defined in render/QtCanvasPicture.cpp.
    void StretchImage(long long left, long long top, long long right, long long bottom,
                      const QImage& image, const PictureFade& fade) override;

  private:
    struct Box {  // pixel box, inclusive; empty when x0 > x1 or y0 > y1
        long long x0, y0, x1, y1;
    };

    void Init();
    // Brings the cached pixel access (bits_, bpl_, w_, h_, rowLo_, rowHi_) up to date with the
    // image, detaching it when it is shared; every drawing operation starts with it. Cheap when
    // nothing changed: the image's cache key moves on with every other write access to it.
    void Sync() {
        if (img_->cacheKey() != key_ || !img_->isDetached()) Refresh();
    }
    void Refresh();
    uint32_t* Row(long long y) const {
        return reinterpret_cast<uint32_t*>(bits_ + static_cast<qsizetype>(y) * bpl_);
    }
    long long RowLo() const;  // first and last row drawing may touch
    long long RowHi() const;
    // Defined here, so that the drawing calls inline them.
    bool ThinPen() const { return pen.width <= 1; }
    bool PenVisible() const { return pen.style != PenStyle::Clear; }
    // The pixel writer for the pen or brush colour in the current mode.
    void Put(uint32_t* row, long long x, uint32_t rgb) const {
        if (pen.mode == PenMode::Xor)
            row[x] ^= (rgb & 0x00FFFFFFu);
        else
            row[x] = rgb | 0xFF000000u;
    }
    void PutSpan(long long y, long long x0, long long x1, uint32_t rgb);
    void FillBox(const Box& b, uint32_t rgb, BrushStyle style);
    // Thin line from (x0, y0) to (x1, y1), the end pixel left out unless includeEnd; the dash
    // pattern continues from *phase and is advanced. toMask marks the mask instead of drawing.
    void ThinLine(long long x0, long long y0, long long x1, long long y1, bool includeEnd,
                  int* phase, bool toMask);
    // The dash pattern of a pen style at the canvas's pixel ratio; null for a solid style.
    const DashPattern* PatternOf(PenStyle s) const {
        // The dashed styles follow Solid in order: Dash, Dot, DashDot, DashDotDot.
        const int i = static_cast<int>(s) - static_cast<int>(PenStyle::Dash);
        return i >= 0 && i < 4 ? &patterns_[i] : nullptr;
    }

    // Coverage mask: 1 = brush, 2 = pen. Begin clears the box (clipped to the picture) and
    // returns false when nothing of it is visible; Composite writes the marked pixels.
    bool MaskBegin(Box b);
    QPainter* MaskPainter();
    void MaskEnd();
    void Composite();
    void StrokeWideToMask(const DevPoint* pts, int n, bool closed);
    void LoadPoints(const DevPoint* pts, int n);

    QImage own_;
    QImage* img_ = nullptr;
    // Pixel access to img_ as of its cache key key_ (see Sync); rowLo_..rowHi_ are the rows
    // drawing may touch.
    uchar* bits_ = nullptr;
    qsizetype bpl_ = 0;
    int w_ = 0;
    int h_ = 0;
    long long rowLo_ = 0;
    long long rowHi_ = -1;
    qint64 key_ = -1;
    uchar* maskBits_ = nullptr;
    qsizetype maskBpl_ = 0;
    double ratio_ = 1.0;
    DashPattern patterns_[4] = {};  // dash, dot, dash-dot, dash-dot-dot at ratio_
    long long hatchCell_ = 8;       // side of a hatch cell at ratio_
    int clipTop_ = 0;
    int clipBottom_ = -1;
    QImage mask_;
    Box maskBox_{0, 0, -1, -1};  // the mask's marked box, within the rows drawn
    Box maskCut_{0, 0, -1, -1};  // the same box before the rows were applied
    QPainter* maskPainter_ = nullptr;
    DevPoint pos_;
    std::vector<QPointF> qpts_;
    // Brushes of the coverage mask (value 1 fill, 2 pen), built once so fills allocate nothing.
    QBrush maskFill_{QColor(0, 0, 0, 1)};
    QBrush maskPen_{QColor(0, 0, 0, 2)};

    // ---- Text (render/QtCanvasText.cpp) ----
};
