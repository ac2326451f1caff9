/*
 * Records each drawing call instead of drawing it: every call becomes a Call holding its
 * operation, its device points and the pen, brush and font current at that moment, appended to
 * calls in call order. Some operations add their own data to the newest Call after recording it.
 * Of and Segments read the list back, and TextExtent measures text with a fixed cell per code
 * unit.
 */
#include "render/RecordingCanvas.h"

#include <utility>

// The pen, brush and font are copied now, so changing them later leaves calls already recorded as
// they were.
void RecordingCanvas::Record(Op op, std::vector<DevPoint> pts) {
    Call c;
    c.op = op;
    c.pts = std::move(pts);
    c.pen = pen;
    c.brush = brush;
    c.font = font;
    calls.push_back(std::move(c));
}

void RecordingCanvas::MoveTo(int x, int y) {
    pos_ = {x, y};
    Record(Op::MoveTo, {pos_});
}

void RecordingCanvas::LineTo(int x, int y) {
    // The segment starts at the position before pos_ moves: MoveTo(1,2) then LineTo(5,6) records
    // (1,2) to (5,6).
    Record(Op::LineTo, {pos_, {x, y}});
    pos_ = {x, y};
}

void RecordingCanvas::SetPixel(int x, int y, int color) {
    Record(Op::SetPixel, {{x, y}});
    calls.back().color = color;
}

void RecordingCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    Record(Op::Rectangle, {{x1, y1}, {x2, y2}});
}

void RecordingCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    Record(Op::Ellipse, {{x1, y1}, {x2, y2}});
}

void RecordingCanvas::Polyline(const DevPoint* pts, int n) {
    // A count of zero or less records an empty point list.
    Record(Op::Polyline, std::vector<DevPoint>(pts, pts + (n > 0 ? n : 0)));
}

void RecordingCanvas::Polygon(const DevPoint* pts, int n) {
    Record(Op::Polygon, std::vector<DevPoint>(pts, pts + (n > 0 ? n : 0)));
}

void RecordingCanvas::TextOut(int x, int y, const QString& text) {
    Record(Op::TextOut, {{x, y}});
    calls.back().text = text;
}

QSize RecordingCanvas::TextExtent(const QString& text) {
    // Counts UTF-16 code units, so a surrogate pair is two cells wide.
    return {static_cast<int>(text.size()) * charExtent, charExtent};
}

QImage RecordingCanvas::CopyImage() const {
    return QImage(width_, height_, QImage::Format_RGB32);
}

void RecordingCanvas::DrawImage(int x, int y, const QImage& /*image*/) {
    Record(Op::DrawImage, {{x, y}});
}

void RecordingCanvas::StretchImage(long long left, long long top, long long right, long long bottom,
                                   const QImage& image, const PictureFade& fade) {
    // Records no points and no pixels, only the box, the picture's size and the fade.
    Record(Op::StretchImage, {});
    Call& c = calls.back();
    c.box[0] = left;
    c.box[1] = top;
    c.box[2] = right;
    c.box[3] = bottom;
    c.imageSize = image.size();
    c.fade = fade;
}

std::vector<RecordingCanvas::Call> RecordingCanvas::Of(Op op) const {
    std::vector<Call> out;
    for (const Call& c : calls)
        if (c.op == op) out.push_back(c);
    return out;
}

// A Polyline of n points gives n−1 segments; Polygon's closing edge and Rectangle edges are not
// included.
std::vector<std::pair<DevPoint, DevPoint>> RecordingCanvas::Segments() const {
    std::vector<std::pair<DevPoint, DevPoint>> out;
    for (const Call& c : calls) {
        if (c.op == Op::LineTo) {
            out.emplace_back(c.pts[0], c.pts[1]);
        } else if (c.op == Op::Polyline) {
            for (size_t i = 1; i < c.pts.size(); ++i) out.emplace_back(c.pts[i - 1], c.pts[i]);
        }
    }
    return out;
}
