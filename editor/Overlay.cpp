// The overlay's marks, the boxes they cover and the composing of the frame.
#include "editor/Overlay.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/Canvas.h"
#include "render/Primitives.h"

namespace {

constexpr int kPiece = 32;  // length of the boxes a segment's cover is cut into, in pixels

// Clips the segment to the box (Liang-Barsky); false when it lies wholly outside.
bool ClipToBox(double& x1, double& y1, double& x2, double& y2, const QRect& box) {
    const double dx = x2 - x1, dy = y2 - y1;
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - box.left(), box.right() - x1, y1 - box.top(), box.bottom() - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) return false;
    }
    x2 = x1 + t1 * dx;
    y2 = y1 + t1 * dy;
    x1 = x1 + t0 * dx;
    y1 = y1 + t0 * dy;
    return true;
}

// A segment mark's part within a generous box around any picture (a far end would make its
// cover and its drawing endless); false when nothing of it lies there.
bool NearPart(const OverlayMark& m, double& x1, double& y1, double& x2, double& y2) {
    constexpr int kFar = 1 << 15;
    x1 = m.a.x(), y1 = m.a.y(), x2 = m.b.x(), y2 = m.b.y();
    return ClipToBox(x1, y1, x2, y2, QRect(-kFar, -kFar, 2 * kFar, 2 * kFar));
}

QRect Around(QPoint c, int m) {
    return {c.x() - m, c.y() - m, 2 * m + 1, 2 * m + 1};
}

bool Meets(const QRect& r, const std::vector<QRect>& boxes) {
    for (const QRect& b : boxes)
        if (b.intersects(r)) return true;
    return false;
}

// Copies the box's pixels from one picture of the same size and format to the other.
void CopyBack(const QImage& from, uchar* to, qsizetype toLine, const QRect& box) {
    const int bytes = from.depth() / 8;
    for (int y = box.top(); y <= box.bottom(); ++y)
        std::memcpy(to + y * toLine + box.left() * bytes,
                    from.constScanLine(y) + box.left() * bytes,
                    static_cast<size_t>(box.width() * bytes));
}

}  // namespace

void Overlay::ClearPress() {
    // The pixels of the press marks on the frame are copied back at the next compose.
    for (size_t i = 0; i < drawnPress_ && i < press_.size(); ++i) Cover(press_[i], restore_);
    press_.clear();
    drawnPress_ = 0;
}

void Overlay::Cover(const OverlayMark& m, std::vector<QRect>& out) {
    const int w = std::max(m.width, 1);
    switch (m.shape) {
        case OverlayMark::Shape::kDot:
            out.push_back(Around(m.a, m.size + 1));
            break;
        case OverlayMark::Shape::kSquare:
        case OverlayMark::Shape::kCross:
        case OverlayMark::Shape::kX:
        case OverlayMark::Shape::kTriangle:
        case OverlayMark::Shape::kRightAngle:
        case OverlayMark::Shape::kDiamond:
            out.push_back(Around(m.a, m.size + w + 1));
            break;
        case OverlayMark::Shape::kSegment: {
            double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
            if (!NearPart(m, x1, y1, x2, y2)) break;
            const double len = std::max(std::fabs(x2 - x1), std::fabs(y2 - y1));
            const int n = std::max(1, static_cast<int>(std::ceil(len / kPiece)));
            const int margin = w + 1;
            QPoint from(static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1)));
            for (int i = 1; i <= n; ++i) {
                const double t = static_cast<double>(i) / n;
                const QPoint to(static_cast<int>(std::lround(x1 + t * (x2 - x1))),
                                static_cast<int>(std::lround(y1 + t * (y2 - y1))));
                out.push_back(
                    QRect(from, to).normalized().adjusted(-margin, -margin, margin, margin));
                from = to;
            }
            break;
        }
        case OverlayMark::Shape::kBand: {
            const QRect r = QRect(m.a, m.b).normalized();
            const int margin = w + 1;
            out.push_back(
                QRect(r.left() - margin, r.top() - margin, r.width() + 2 * margin, 2 * margin + 1));
            out.push_back(QRect(r.left() - margin, r.bottom() - margin, r.width() + 2 * margin,
                                2 * margin + 1));
            out.push_back(QRect(r.left() - margin, r.top() - margin, 2 * margin + 1,
                                r.height() + 2 * margin));
            out.push_back(QRect(r.right() - margin, r.top() - margin, 2 * margin + 1,
                                r.height() + 2 * margin));
            break;
        }
    }
}

void Overlay::Draw(Canvas& c, const OverlayMark& m) {
    const int x = m.a.x(), y = m.a.y();
    switch (m.shape) {
        case OverlayMark::Shape::kDot:
            SelectPen(c, m.colour, 0, 0);
            SelectBrush(c, m.colour, 1);
            DeviceCircle(c, x, y, m.size);
            break;
        case OverlayMark::Shape::kSquare:
            SelectPen(c, m.colour, 0, m.width);
            DeviceRect(c, x - m.size, y - m.size, x + m.size, y + m.size);
            break;
        case OverlayMark::Shape::kCross:
            SelectPen(c, m.colour, 0, m.width);
            DeviceLine(c, x - m.size, y, x + m.size, y);
            DeviceLine(c, x, y - m.size, x, y + m.size);
            break;
        case OverlayMark::Shape::kSegment: {
            double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
            if (!NearPart(m, x1, y1, x2, y2)) break;
            SelectPen(c, m.colour, m.style, m.width);
            DeviceLine(c, static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1)),
                       static_cast<int>(std::lround(x2)), static_cast<int>(std::lround(y2)));
            break;
        }
        case OverlayMark::Shape::kX:
            SelectPen(c, m.colour, 0, m.width);
            DeviceLine(c, x - m.size, y - m.size, x + m.size, y + m.size);
            DeviceLine(c, x - m.size, y + m.size, x + m.size, y - m.size);
            break;
        case OverlayMark::Shape::kTriangle:
            SelectPen(c, m.colour, 0, m.width);
            DeviceLine(c, x - m.size, y + m.size, x + m.size, y + m.size);
            DeviceLine(c, x + m.size, y + m.size, x, y - m.size);
            DeviceLine(c, x, y - m.size, x - m.size, y + m.size);
            break;
        case OverlayMark::Shape::kRightAngle: {
            // A base, a foot standing on it, and the small square in the corner.
            const int q = std::max(1, m.size / 2);
            SelectPen(c, m.colour, 0, m.width);
            DeviceLine(c, x - m.size, y + m.size, x + m.size, y + m.size);
            DeviceLine(c, x - m.size, y + m.size, x - m.size, y - m.size);
            DeviceLine(c, x - m.size, y + m.size - q, x - m.size + q, y + m.size - q);
            DeviceLine(c, x - m.size + q, y + m.size - q, x - m.size + q, y + m.size);
            break;
        }
        case OverlayMark::Shape::kDiamond:
            SelectPen(c, m.colour, 0, m.width);
            DeviceLine(c, x, y - m.size, x + m.size, y);
            DeviceLine(c, x + m.size, y, x, y + m.size);
            DeviceLine(c, x, y + m.size, x - m.size, y);
            DeviceLine(c, x - m.size, y, x, y - m.size);
            break;
        case OverlayMark::Shape::kBand:
            SelectXorMode(c);
            SelectPen(c, m.colour, 0, m.width);
            SelectBrush(c, 0, 0);
            DeviceRect(c, x, y, m.b.x(), m.b.y());
            c.pen.mode = PenMode::Copy;
            break;
    }
}

QRect Overlay::Compose(const QImage& picture, bool pictureChanged, QImage& frame, Canvas& canvas) {
    const QRect bounds = picture.rect();
    if (pictureChanged || frame.size() != picture.size() || frame.format() != picture.format()) {
        frame = picture;  // shared until a mark is drawn
        restore_.clear();
        for (const OverlayMark& m : press_) Draw(canvas, m);
        for (const OverlayMark& m : live_) Draw(canvas, m);
        drawnPress_ = press_.size();
        drawnLive_ = live_;
        return bounds;
    }
    // The boxes to copy back from the picture: cleared press marks, and the live marks shown
    // when they have changed.
    std::vector<QRect>& back = scratch_;
    back.clear();
    back.swap(restore_);
    // A band is XORed into the frame: drawn twice it would vanish, so whenever anything is
    // drawn near it, it is taken off and drawn again like a changed one.
    const bool bandShown = std::any_of(drawnLive_.begin(), drawnLive_.end(), [](const auto& m) {
        return m.shape == OverlayMark::Shape::kBand;
    });
    const bool liveChanged =
        live_ != drawnLive_ || (bandShown && (!back.empty() || drawnPress_ < press_.size()));
    if (liveChanged)
        for (const OverlayMark& m : drawnLive_) Cover(m, back);
    QRect changed;
    if (!back.empty()) {
        uchar* bits = frame.bits();
        const qsizetype line = frame.bytesPerLine();
        for (QRect& box : back) {
            box &= bounds;
            if (box.isEmpty()) continue;
            CopyBack(picture, bits, line, box);
            changed |= box;
        }
    }
    // Marks over copied-back boxes are drawn again, then the new ones.
    std::vector<QRect> cover;
    for (size_t i = 0; i < press_.size(); ++i) {
        cover.clear();
        Cover(press_[i], cover);
        bool redraw = i >= drawnPress_;
        for (const QRect& r : cover) redraw = redraw || Meets(r, back);
        if (redraw) {
            Draw(canvas, press_[i]);
            for (const QRect& r : cover) changed |= r & bounds;
        }
    }
    const QRect pressGrown = changed;
    for (const OverlayMark& m : live_) {
        cover.clear();
        Cover(m, cover);
        bool redraw = liveChanged;
        for (const QRect& r : cover) redraw = redraw || Meets(r, back) || r.intersects(pressGrown);
        if (!redraw) continue;
        Draw(canvas, m);
        for (const QRect& r : cover) changed |= r & bounds;
    }
    drawnPress_ = press_.size();
    if (liveChanged) drawnLive_ = live_;
    back.clear();
    return changed;
}
