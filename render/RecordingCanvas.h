// RecordingCanvas: a Canvas that draws nothing and keeps every call it received, with the pen,
// brush and font in force at that moment. Tests read the geometry of a drawing from it.
#pragma once

#include <vector>

#include "render/Canvas.h"

class RecordingCanvas : public Canvas {
  public:
    enum class Op {
        MoveTo,
        LineTo,
        SetPixel,
        Rectangle,
        Ellipse,
        Polyline,
        Polygon,
        TextOut,
        DrawImage,
        StretchImage
    };

    struct Call {
        Op op = Op::MoveTo;
        std::vector<DevPoint> pts;  // the points of the call, in order
        int color = 0;              // SetPixel's colour
        QString text;               // TextOut's text
        long long box[4] = {};      // StretchImage's left, top, right and bottom
        QSize imageSize;            // StretchImage's image size
        PictureFade fade;           // StretchImage's fade
        CanvasPen pen;
        CanvasBrush brush;
        CanvasFont font;
    };

    explicit RecordingCanvas(int width = 1000, int height = 800) : width_(width), height_(height) {}

    std::vector<Call> calls;
    // Width reported by TextExtent for every character, and the height of every text.
    int charExtent = 10;

    int Width() const override { return width_; }
    int Height() const override { return height_; }

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void SetPixel(int x, int y, int color) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Polyline(const DevPoint* pts, int n) override;
    void Polygon(const DevPoint* pts, int n) override;
    void TextOut(int x, int y, const QString& text) override;
    QSize TextExtent(const QString& text) override;
    QImage CopyImage() const override;
    void DrawImage(int x, int y, const QImage& image) override;
    void StretchImage(long long left, long long top, long long right, long long bottom,
                      const QImage& image, const PictureFade& fade) override;

    // Calls of one kind, in order.
    std::vector<Call> Of(Op op) const;
    // Every segment drawn by MoveTo/LineTo pairs and polylines, as (from, to) device points.
    std::vector<std::pair<DevPoint, DevPoint>> Segments() const;
    void Clear() { calls.clear(); }

  private:
    void Record(Op op, std::vector<DevPoint> pts);
    int width_;
    int height_;
    DevPoint pos_;
};
