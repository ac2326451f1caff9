// Canvas: the 2-D drawing surface the renderer paints on, in device pixels (x to the right,
// y downwards). Like a GDI canvas it carries a current pen, brush and font as plain state that
// callers set before drawing; the drawing operations are virtual so that the same renderer
// paints into a QImage (QtCanvas) or into a recording for tests (RecordingCanvas).
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

struct DrawContext;
struct ViewWindow;

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear };
enum class PenMode { Copy, Xor };
enum class BrushStyle {
    Solid,
    Clear,
    Horizontal,
    Vertical,
    FDiagonal,
    BDiagonal,
    Cross,
    DiagCross
};

struct DevPoint {
    int x = 0;
    int y = 0;
    bool operator==(const DevPoint&) const = default;
};

struct CanvasPen {
    int color = 0;  // 0x00BBGGRR
    int width = 1;  // pixels, 0 = the thinnest
    PenStyle style = PenStyle::Solid;
    PenMode mode = PenMode::Copy;
    bool operator==(const CanvasPen&) const = default;
};

struct CanvasBrush {
    int color = 0xFFFFFF;
    BrushStyle style = BrushStyle::Solid;
    bool operator==(const CanvasBrush&) const = default;
};

// A picture drawn faded: its darkest parts in dark, its lightest in light, and everything
// between by its brightness.
struct PictureFade {
    bool on = false;
    int dark = 0;  // 0x00BBGGRR
    int light = 0xFFFFFF;
    bool operator==(const PictureFade&) const = default;
};

// Font style bits.
enum FontStyleBits : int { kFontBold = 1, kFontItalic = 2, kFontUnderline = 4, kFontStrikeOut = 8 };

// A full logical-font description, as GDI's CreateFontIndirect takes it.
struct LogFont {
    int height = 0;       // > 0 cell height, < 0 character height (without internal leading)
    int width = 0;        // average character width, 0 = the font's own
    int escapement = 0;   // tenths of a degree, counter-clockwise
    int orientation = 0;  // tenths of a degree
    int weight = 400;     // 400 normal, 700 bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charSet = 1;  // 1 default, 128 Shift-JIS, 77 Mac, ...
    int outPrecision = 0;
    int clipPrecision = 0;
    int quality = 0;
    int pitchAndFamily = 0;
    QString faceName;  // at most 31 characters
    bool operator==(const LogFont&) const = default;
};

// The canvas font: name, style, colour and height, or a handle created from a logical font.
// Setting the name, style or height drops the handle (the font is then built from those).
struct CanvasFont {
    QString name = QStringLiteral("Tahoma");
    int style = 0;    // FontStyleBits
    int color = 0;    // text colour
    int height = 13;  // > 0 cell height in pixels, < 0 character height
    bool hasHandle = false;
    LogFont handle;
};

class Canvas {
  public:
    virtual ~Canvas() = default;

    CanvasPen pen;
    CanvasBrush brush;
    CanvasFont font;

    void SetFontName(const QString& name) {
        font.name = name;
        font.hasHandle = false;
    }
    void SetFontStyle(int style) {
        font.style = style;
        font.hasHandle = false;
    }
    void SetFontHeight(int height) {
        font.height = height;
        font.hasHandle = false;
    }
    // Makes a font created from lf the canvas font.
    void SetFontHandle(const LogFont& lf) {
        font.handle = lf;
        font.hasHandle = true;
    }

    // What the drawing functions read besides the canvas: the view, the display attributes,
    // the stop flag (render/DrawContext.h). A canvas without one has the default context.
    // The context must outlive the drawing done with it.
    const DrawContext& Context() const;
    const ViewWindow& View() const;
    void SetContext(const DrawContext* context) { context_ = context; }

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // The rows this canvas draws on: all of them, unless it draws one band of a picture.
    virtual int ClipTop() const { return 0; }
    virtual int ClipBottom() const { return Height() - 1; }

    virtual void MoveTo(int x, int y) = 0;
    // Draws from the current position to (x, y), without the end pixel, and moves there.
    virtual void LineTo(int x, int y) = 0;
    virtual void SetPixel(int x, int y, int color) = 0;
    // Fills with the brush, then outlines with the pen; right and bottom edges exclusive.
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
    virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
    virtual void Polyline(const DevPoint* pts, int n) = 0;
    virtual void Polygon(const DevPoint* pts, int n) = 0;

    // Text at a device point (the top-left of the text cell, turned by the escapement) in the
    // current font and font colour; the background is left as it is.
    virtual void TextOut(int x, int y, const QString& text) = 0;
    // Width and height of a text in the current font.
    virtual QSize TextExtent(const QString& text) = 0;

    // Copies of the canvas pixels, and drawing a picture onto the canvas.
    virtual QImage CopyImage() const = 0;
    virtual void DrawImage(int x, int y, const QImage& image) = 0;
    // Draws image stretched over the device box left <= x < right, top <= y < bottom, whose
    // edges may lie far outside the canvas: each pixel of the box on the canvas takes the
    // image's pixel under its centre, laid over what is there by the image's alpha. Costs the
    // pixels of the box on the canvas, however large the box is. The image is Format_RGB32 or
    // Format_ARGB32_Premultiplied.
    virtual void StretchImage(long long left, long long top, long long right, long long bottom,
                              const QImage& image, const PictureFade& fade) = 0;

  private:
    const DrawContext* context_ = nullptr;
};
