#include "render/QtCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <QPainter>
#include <QPen>

namespace {

using ll = long long;

// GDI's cosmetic pen styles: alternating on and off runs, in logical pixels along the major
// axis. A canvas scales them to its pixel ratio.
using DashPattern = QtCanvas::DashPattern;

constexpr DashPattern kDash = {2, {18, 6}, 24};
constexpr DashPattern kDot = {2, {3, 3}, 6};
constexpr DashPattern kDashDot = {4, {9, 6, 3, 6}, 24};
constexpr DashPattern kDashDotDot = {6, {9, 3, 3, 3, 3, 3}, 24};
constexpr const DashPattern* kPatterns[4] = {&kDash, &kDot, &kDashDot, &kDashDotDot};
// In the order of PenStyle, which QtCanvas::PatternOf relies on.
static_assert(static_cast<int>(PenStyle::Dot) == static_cast<int>(PenStyle::Dash) + 1 &&
              static_cast<int>(PenStyle::DashDot) == static_cast<int>(PenStyle::Dash) + 2 &&
              static_cast<int>(PenStyle::DashDotDot) == static_cast<int>(PenStyle::Dash) + 3);

// n logical pixels at a pixel ratio, rounded to the nearest device pixel (halves up), at
// least one.
int ScaledRun(int n, double ratio) {
    return std::max(1, static_cast<int>(std::floor(n * ratio + 0.5)));
}

bool IsHatch(BrushStyle s) {
    return s != BrushStyle::Solid && s != BrushStyle::Clear;
}

// GDI's hatch brushes are 8 x 8 pixel cells anchored at (0, 0): a horizontal line on the
// cell's last row, a vertical one on its fifth column, diagonals through its corners. On a
// canvas of another pixel ratio the cell is that many times larger and the lines stay one
// pixel wide.
bool HatchOn(BrushStyle s, ll x, ll y, ll cell) {
    const ll cx = x % cell, cy = y % cell;
    const bool horizontal = cy == cell - 1, vertical = cx == cell / 2;
    const bool forward = cx == cy, backward = cx + cy == cell - 1;
    switch (s) {
        case BrushStyle::Horizontal:
            return horizontal;
        case BrushStyle::Vertical:
            return vertical;
        case BrushStyle::FDiagonal:
            return forward;
        case BrushStyle::BDiagonal:
            return backward;
        case BrushStyle::Cross:
            return horizontal || vertical;
        case BrushStyle::DiagCross:
            return forward || backward;
        default:
            return true;
    }
}

// Beyond this the exact integer stepping could overflow; such lines are cut down first.
constexpr ll kExactLimit = 1LL << 29;

struct ClipBox {
    ll x0, y0, x1, y1;  // inclusive
};

// The walk of a thin line clipped to a box: the steps lo..lo + count - 1 of the line, all
// inside the box, starting at pixel (x, y) of step lo with the minor coordinate's remainder
// rem (of den). Every step moves one pixel along the major axis (majX, majY) and, when rem
// reaches den, one along the minor axis (minX, minY) too.
struct Walk {
    ll x, y, lo, count;
    ll rem, inc, den;
    int majX, majY, minX, minY;
};

// Integer division of a non-negative a by a positive b, rounded up.
ll CeilDiv(ll a, ll b) {
    return (a + b - 1) / b;
}

// The pixels of a line from (x0, y0) towards (x1, y1), one per step along the major axis,
// the minor coordinate rounded with halves away from the start; n steps (the end pixel is
// step max(|dx|, |dy|)). Finds the steps inside the clip box, which are consecutive, once
// for the whole line, so that walking them needs no test per pixel. False when none is.
// Coordinates within kExactLimit.
bool ClipWalk(ll x0, ll y0, ll x1, ll y1, ll n, const ClipBox& clip, Walk& w) {
    if (n <= 0) return false;
    const ll dx = x1 - x0, dy = y1 - y0;
    const ll adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    if (adx == 0 && ady == 0) {
        if (x0 < clip.x0 || x0 > clip.x1 || y0 < clip.y0 || y0 > clip.y1) return false;
        w = Walk{x0, y0, 0, 1, 0, 0, 1, 0, 0, 0, 0};
        return true;
    }
    const ll bx0 = std::min(x0, x1), bx1 = std::max(x0, x1);
    const ll by0 = std::min(y0, y1), by1 = std::max(y0, y1);
    // Whole-line rejection by its bounding box.
    if (bx1 < clip.x0 || bx0 > clip.x1 || by1 < clip.y0 || by0 > clip.y1) return false;
    const bool xmajor = adx >= ady;
    const ll major = xmajor ? adx : ady, minor = xmajor ? ady : adx;
    const ll m0 = xmajor ? x0 : y0, mn0 = xmajor ? y0 : x0;
    const int smaj = (xmajor ? dx : dy) > 0 ? 1 : -1;
    const ll dmin = xmajor ? dy : dx;
    const int smin = dmin > 0 ? 1 : (dmin < 0 ? -1 : 0);
    const ll den = 2 * major;
    ll lo = 0, hi = n - 1;
    // Most lines lie wholly inside the box: every step is drawn.
    if (bx0 < clip.x0 || bx1 > clip.x1 || by0 < clip.y0 || by1 > clip.y1) {
        const ll majLo = xmajor ? clip.x0 : clip.y0, majHi = xmajor ? clip.x1 : clip.y1;
        const ll minLo = xmajor ? clip.y0 : clip.x0, minHi = xmajor ? clip.y1 : clip.x1;
        // The steps whose major coordinate lies in the box.
        lo = std::max<ll>(smaj > 0 ? majLo - m0 : m0 - majHi, 0);
        hi = std::min<ll>(smaj > 0 ? majHi - m0 : m0 - majLo, n - 1);
        if (lo > hi) return false;
        // Step i's minor offset off(i) = floor((2 i minor + major) / (2 major)) grows from 0 to
        // minor (at i = major); the box wants it between a and b.
        const ll a = smin >= 0 ? minLo - mn0 : mn0 - minHi;
        const ll b = smin >= 0 ? minHi - mn0 : mn0 - minLo;
        if (smin == 0) {
            if (a > 0 || b < 0) return false;
        } else {
            if (b < 0 || a > minor) return false;
            // The first step with off(i) >= a, and the last with off(i) <= b.
            if (a > 0) lo = std::max(lo, CeilDiv(a * den - major, 2 * minor));
            if (b < minor) hi = std::min(hi, CeilDiv((b + 1) * den - major, 2 * minor) - 1);
            if (lo > hi) return false;
        }
    }
    // Step 0 has offset 0 and the remainder major.
    const ll num = 2 * lo * minor + major;
    const ll off = lo == 0 ? 0 : num / den;
    const ll mj = m0 + smaj * lo, mn = mn0 + smin * off;
    w.lo = lo;
    w.count = hi - lo + 1;
    w.rem = lo == 0 ? major : num % den;
    w.inc = 2 * minor;
    w.den = den;
    w.x = xmajor ? mj : mn;
    w.y = xmajor ? mn : mj;
    w.majX = xmajor ? smaj : 0;
    w.majY = xmajor ? 0 : smaj;
    w.minX = xmajor ? 0 : smin;
    w.minY = xmajor ? smin : 0;
    return true;
}

// A line with the end pixel left out (or included), coordinates of any size, as a walk
// within the clip box. Lines beyond the exact range are first cut to a box a little larger
// than the cut box (the picture's, so that a band of it walks the same pixels as the whole);
// *skipped is then the number of steps cut off its start, so that the step numbers still
// count from the original start.
bool LineWalk(ll x0, ll y0, ll x1, ll y1, bool includeEnd, const ClipBox& clip, const ClipBox& cut,
              Walk& w, ll* skipped) {
    *skipped = 0;
    const ll big = std::max({std::llabs(x0), std::llabs(y0), std::llabs(x1), std::llabs(y1)});
    if (big <= kExactLimit) {
        const ll n = std::max(std::llabs(x1 - x0), std::llabs(y1 - y0)) + (includeEnd ? 1 : 0);
        return ClipWalk(x0, y0, x1, y1, n, clip, w);
    }
    // Liang-Barsky against the clip box grown by 4 pixels.
    const double dx = static_cast<double>(x1 - x0), dy = static_cast<double>(y1 - y0);
    double t0 = 0.0, t1 = 1.0;
    auto edge = [&](double p, double q) {
        if (p == 0.0) return q >= 0.0;
        const double r = q / p;
        if (p < 0.0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    const double bx0 = cut.x0 - 4.0, by0 = cut.y0 - 4.0, bx1 = cut.x1 + 4.0, by1 = cut.y1 + 4.0;
    if (!edge(-dx, x0 - bx0) || !edge(dx, bx1 - x0) || !edge(-dy, y0 - by0) || !edge(dy, by1 - y0))
        return false;
    const ll nx0 = std::llround(x0 + t0 * dx), ny0 = std::llround(y0 + t0 * dy);
    const ll nx1 = std::llround(x0 + t1 * dx), ny1 = std::llround(y0 + t1 * dy);
    *skipped = std::llround(t0 * std::max(std::fabs(dx), std::fabs(dy)));
    const bool endKept = includeEnd || t1 < 1.0;
    const ll n = std::max(std::llabs(nx1 - nx0), std::llabs(ny1 - ny0)) + (endKept ? 1 : 0);
    return ClipWalk(nx0, ny0, nx1, ny1, n, clip, w);
}

// Where a dash pattern stands at a step: the run and the pixels left in it.
struct DashPos {
    int run;
    int left;
};

DashPos DashAt(const DashPattern& p, ll step) {
    int k = static_cast<int>(step % p.length);
    int i = 0;
    while (k >= p.runs[i]) k -= p.runs[i++];
    return {i, p.runs[i] - k};
}

// Walks w over the pixels of a picture whose rows are stride pixels apart, calling put on
// each pixel the pen marks: every one, or with a pattern those of its on runs (the even
// ones), starting at dash position d.
template <bool kDashed, class Pixel, class Put>
void WalkPixels(Pixel* base, qsizetype stride, const Walk& w, const DashPattern* pat, DashPos d,
                Put put) {
    const qsizetype majStep = w.majX + w.majY * stride;
    const qsizetype minStep = w.minX + w.minY * stride;
    qsizetype at = static_cast<qsizetype>(w.y) * stride + static_cast<qsizetype>(w.x);
    ll rem = w.rem;
    for (ll i = 0; i < w.count; ++i) {
        if constexpr (kDashed) {
            if ((d.run & 1) == 0) put(base[at]);
            if (--d.left == 0) {
                d.run = d.run + 1 == pat->n ? 0 : d.run + 1;
                d.left = pat->runs[d.run];
            }
        } else {
            put(base[at]);
        }
        at += majStep;
        rem += w.inc;
        if (rem >= w.den) {
            rem -= w.den;
            at += minStep;
        }
    }
}

template <class Pixel, class Put>
void WalkLine(Pixel* base, qsizetype stride, const Walk& w, const DashPattern* pat, ll phase,
              Put put) {
    if (pat)
        WalkPixels<true>(base, stride, w, pat, DashAt(*pat, phase + w.lo), put);
    else
        WalkPixels<false>(base, stride, w, pat, DashPos{0, 0}, put);
}

}  // namespace

// ---- Construction and pixels ----

QtCanvas::QtCanvas(int width, int height, int fill)
    : own_(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32) {
    own_.fill(ToRgb32(fill));
    img_ = &own_;
    Init();
}

QtCanvas::QtCanvas(QImage* target) : img_(target) {
    if (!img_) {
        img_ = &own_;
    } else if (img_->format() != QImage::Format_RGB32 && img_->format() != QImage::Format_ARGB32 &&
               img_->format() != QImage::Format_ARGB32_Premultiplied) {
        *img_ = img_->convertToFormat(QImage::Format_RGB32);
    }
    Init();
}

QtCanvas::~QtCanvas() {
    MaskEnd();
}

void QtCanvas::Init() {
    pen = CanvasPen{};
    brush = CanvasBrush{};
    SetPixelRatio(1.0);
}

void QtCanvas::SetPixelRatio(double ratio) {
    ratio_ = std::isfinite(ratio) && ratio > 0.0 ? ratio : 1.0;
    for (int i = 0; i < 4; ++i) {
        const DashPattern& base = *kPatterns[i];
        DashPattern& p = patterns_[i];
        p.n = base.n;
        p.length = 0;
        for (int k = 0; k < base.n; ++k) {
            p.runs[k] = ScaledRun(base.runs[k], ratio_);
            p.length += p.runs[k];
        }
    }
    hatchCell_ = ScaledRun(8, ratio_);
}

int QtCanvas::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return -1;
    const auto* row = reinterpret_cast<const uint32_t*>(img_->constScanLine(y));
    return FromRgb32(row[x]);
}

int QtCanvas::Width() const {
    return img_->width();
}
int QtCanvas::Height() const {
    return img_->height();
}

void QtCanvas::SetClipRows(int top, int bottom) {
    clipTop_ = top;
    clipBottom_ = bottom;
    key_ = -1;  // the rows are worked out again by the next operation
}

void QtCanvas::Refresh() {
    bits_ = img_->bits();
    bpl_ = img_->bytesPerLine();
    w_ = img_->width();
    h_ = img_->height();
    rowLo_ = RowLo();
    rowHi_ = RowHi();
    key_ = img_->cacheKey();
}

long long QtCanvas::RowLo() const {
    return std::max(clipTop_, 0);
}

long long QtCanvas::RowHi() const {
    return clipBottom_ < 0 ? Height() - 1 : std::min(clipBottom_, Height() - 1);
}

int QtCanvas::ClipTop() const {
    return static_cast<int>(RowLo());
}

int QtCanvas::ClipBottom() const {
    return static_cast<int>(RowHi());
}

QRect QtCanvas::ClipRows() const {
    return QRect(0, static_cast<int>(RowLo()), Width(), static_cast<int>(RowHi() - RowLo() + 1));
}

void QtCanvas::PutSpan(long long y, long long x0, long long x1, uint32_t rgb) {
    if (y < rowLo_ || y > rowHi_) return;
    x0 = std::max<ll>(x0, 0);
    x1 = std::min<ll>(x1, w_ - 1);
    if (x0 > x1) return;
    uint32_t* row = Row(y);
    for (ll x = x0; x <= x1; ++x) Put(row, x, rgb);
}

void QtCanvas::FillBox(const Box& b, uint32_t rgb, BrushStyle style) {
    if (style == BrushStyle::Clear) return;
    const bool hatch = IsHatch(style);
    const ll y0 = std::max<ll>(b.y0, rowLo_), y1 = std::min<ll>(b.y1, rowHi_);
    const ll x0 = std::max<ll>(b.x0, 0), x1 = std::min<ll>(b.x1, w_ - 1);
    if (x0 > x1) return;
    const bool plain = !hatch && pen.mode == PenMode::Copy;
    for (ll y = y0; y <= y1; ++y) {
        uint32_t* row = Row(y);
        if (plain) {
            std::fill(row + x0, row + x1 + 1, rgb | 0xFF000000u);
            continue;
        }
        for (ll x = x0; x <= x1; ++x)
            if (!hatch || HatchOn(style, x, y, hatchCell_)) Put(row, x, rgb);
    }
}

void QtCanvas::ThinLine(long long x0, long long y0, long long x1, long long y1, bool includeEnd,
                        int* phase, bool toMask) {
    const DashPattern* pat = PatternOf(pen.style);
    const int start = phase ? *phase : 0;
    if (phase && pat) {
        const ll n = std::max(std::llabs(x1 - x0), std::llabs(y1 - y0)) + (includeEnd ? 1 : 0);
        *phase = static_cast<int>((start + n) % pat->length);
    }
    Walk w;
    ll skipped = 0;
    if (toMask) {
        const ClipBox clip{maskBox_.x0, maskBox_.y0, maskBox_.x1, maskBox_.y1};
        const ClipBox cut{maskCut_.x0, maskCut_.y0, maskCut_.x1, maskCut_.y1};
        if (!LineWalk(x0, y0, x1, y1, includeEnd, clip, cut, w, &skipped)) return;
        WalkLine(maskBits_, maskBpl_, w, pat, start + skipped, [](uchar& m) { m = 2; });
        return;
    }
    if (w_ <= 0 || rowLo_ > rowHi_) return;
    const ClipBox clip{0, rowLo_, w_ - 1, rowHi_};
    const ClipBox cut{0, 0, w_ - 1, h_ - 1};
    if (!LineWalk(x0, y0, x1, y1, includeEnd, clip, cut, w, &skipped)) return;
    auto* base = reinterpret_cast<uint32_t*>(bits_);
    const qsizetype stride = bpl_ / 4;
    const uint32_t rgb = ToRgb32(pen.color);
    if (pen.mode == PenMode::Xor) {
        const uint32_t flip = rgb & 0x00FFFFFFu;
        WalkLine(base, stride, w, pat, start + skipped, [flip](uint32_t& p) { p ^= flip; });
    } else {
        WalkLine(base, stride, w, pat, start + skipped, [rgb](uint32_t& p) { p = rgb; });
    }
}

// ---- Coverage mask ----

bool QtCanvas::MaskBegin(Box b) {
    const int w = w_, h = h_;
    if (w <= 0 || h <= 0) return false;
    if (mask_.width() != w || mask_.height() != h) {
        MaskEnd();
        mask_ = QImage(w, h, QImage::Format_Alpha8);
        mask_.fill(0);
        // The mask is never shared: its pixels stay where they are while it lives.
        maskBits_ = mask_.bits();
        maskBpl_ = mask_.bytesPerLine();
    }
    b.x0 = std::max<ll>(b.x0, 0);
    b.y0 = std::max<ll>(b.y0, 0);
    b.x1 = std::min<ll>(b.x1, w - 1);
    b.y1 = std::min<ll>(b.y1, h - 1);
    maskCut_ = b;
    b.y0 = std::max<ll>(b.y0, rowLo_);
    b.y1 = std::min<ll>(b.y1, rowHi_);
    if (b.x0 > b.x1 || b.y0 > b.y1) return false;
    maskBox_ = b;
    for (ll y = b.y0; y <= b.y1; ++y)
        std::memset(maskBits_ + y * maskBpl_ + b.x0, 0, b.x1 - b.x0 + 1);
    return true;
}

QPainter* QtCanvas::MaskPainter() {
    if (!maskPainter_) {
        maskPainter_ = new QPainter(&mask_);
        maskPainter_->setRenderHint(QPainter::Antialiasing, false);
        maskPainter_->setCompositionMode(QPainter::CompositionMode_Source);
    }
    return maskPainter_;
}

void QtCanvas::MaskEnd() {
    if (maskPainter_) {
        maskPainter_->end();
        delete maskPainter_;
        maskPainter_ = nullptr;
    }
}

void QtCanvas::Composite() {
    const uint32_t penRgb = ToRgb32(pen.color);
    const uint32_t brushRgb = ToRgb32(brush.color);
    const bool hatch = IsHatch(brush.style);
    const uchar* mbits = maskBits_;
    const qsizetype mbpl = maskBpl_;
    if (pen.mode == PenMode::Copy && !hatch) {
        // The common case, a solid brush copied over the picture: each marked pixel simply
        // takes the pen's or the brush's colour.
        const uint32_t penPixel = penRgb | 0xFF000000u, brushPixel = brushRgb | 0xFF000000u;
        for (ll y = maskBox_.y0; y <= maskBox_.y1; ++y) {
            const uchar* m = mbits + y * mbpl;
            uint32_t* row = Row(y);
            for (ll x = maskBox_.x0; x <= maskBox_.x1; ++x)
                if (const uchar v = m[x]) row[x] = v == 2 ? penPixel : brushPixel;
        }
        return;
    }
    for (ll y = maskBox_.y0; y <= maskBox_.y1; ++y) {
        const uchar* m = mbits + y * mbpl;
        uint32_t* row = nullptr;
        for (ll x = maskBox_.x0; x <= maskBox_.x1; ++x) {
            const uchar v = m[x];
            if (v == 0) continue;
            if (!row) row = Row(y);
            if (v == 2)
                Put(row, x, penRgb);
            else if (!hatch || HatchOn(brush.style, x, y, hatchCell_))
                Put(row, x, brushRgb);
        }
    }
}

void QtCanvas::StrokeWideToMask(const DevPoint* pts, int n, bool closed) {
    QPainter* p = MaskPainter();
    if (n == 1 || (n == 2 && pts[0] == pts[1])) {
        // A wide pen still draws its round dot for a zero-length line.
        p->setPen(Qt::NoPen);
        p->setBrush(maskPen_);
        const double r = pen.width / 2.0;
        p->drawEllipse(QPointF(pts[0].x + 0.5, pts[0].y + 0.5), r, r);
        return;
    }
    QPen qpen(QColor(0, 0, 0, 2));
    qpen.setWidth(pen.width);
    qpen.setCapStyle(Qt::RoundCap);
    qpen.setJoinStyle(Qt::RoundJoin);
    p->setPen(qpen);
    p->setBrush(Qt::NoBrush);
    LoadPoints(pts, n);
    if (closed)
        p->drawPolygon(qpts_.data(), n);
    else
        p->drawPolyline(qpts_.data(), n);
}

void QtCanvas::LoadPoints(const DevPoint* pts, int n) {
    // Pixel centres; the buffer keeps its capacity from call to call.
    if (static_cast<int>(qpts_.size()) < n) qpts_.resize(n);
    for (int i = 0; i < n; ++i) qpts_[i] = QPointF(pts[i].x + 0.5, pts[i].y + 0.5);
}

// ---- Drawing ----

void QtCanvas::MoveTo(int x, int y) {
    pos_.x = x;
    pos_.y = y;
}

void QtCanvas::LineTo(int x, int y) {
    // The two coordinates read one by one, as MoveTo stored them: read as one they would wait
    // for both stores to reach memory.
    const DevPoint from{pos_.x, pos_.y};
    pos_.x = x;
    pos_.y = y;
    if (!PenVisible()) return;
    Sync();
    if (ThinPen()) {
        int phase = 0;  // every LineTo starts its dash pattern afresh
        ThinLine(from.x, from.y, x, y, false, &phase, false);
        return;
    }
    const ll hw = pen.width / 2 + 2;
    const Box b{std::min<ll>(from.x, x) - hw, std::min<ll>(from.y, y) - hw,
                std::max<ll>(from.x, x) + hw, std::max<ll>(from.y, y) + hw};
    if (!MaskBegin(b)) return;
    const DevPoint seg[2] = {from, pos_};
    StrokeWideToMask(seg, 2, false);
    // The end pixel is left out for wide pens too, so that a line whose end pixel is set
    // afterwards (DeviceLine) touches it once, also in XOR mode.
    if (x >= maskBox_.x0 && x <= maskBox_.x1 && y >= maskBox_.y0 && y <= maskBox_.y1)
        maskBits_[y * maskBpl_ + x] = 0;
    Composite();
}

void QtCanvas::SetPixel(int x, int y, int color) {
    Sync();
    if (x < 0 || y < rowLo_ || x >= w_ || y > rowHi_) return;
    Put(Row(y), x, ToRgb32(color));
}

void QtCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    // The figure covers left..right-1 and top..bottom-1, whichever way the corners are given.
    const ll l = std::min(x1, x2), r = std::max(x1, x2);
    const ll t = std::min(y1, y2), b = std::max(y1, y2);
    if (r == l || b == t) return;
    Sync();
    const uint32_t brushRgb = ToRgb32(brush.color);
    if (!PenVisible()) {
        FillBox({l, t, r - 1, b - 1}, brushRgb, brush.style);
        return;
    }
    const uint32_t penRgb = ToRgb32(pen.color);
    if (ThinPen()) {
        FillBox({l + 1, t + 1, r - 2, b - 2}, brushRgb, brush.style);
        if (r - l == 1 || b - t == 1) {
            int phase = 0;
            ThinLine(l, t, r - 1, b - 1, true, &phase, false);
            return;
        }
        // Round the outline once, each side without its end pixel, the pattern running on.
        int phase = 0;
        ThinLine(l, t, r - 1, t, false, &phase, false);
        ThinLine(r - 1, t, r - 1, b - 1, false, &phase, false);
        ThinLine(r - 1, b - 1, l, b - 1, false, &phase, false);
        ThinLine(l, b - 1, l, t, false, &phase, false);
        return;
    }
    // A wide pen: a band centred on the thin outline, solid, with the fill inside it.
    const ll a = (pen.width - 1) / 2, c = pen.width / 2;
    const Box outer{l - a, t - a, r - 1 + c, b - 1 + c};
    const Box inner{l + c + 1, t + c + 1, r - 2 - a, b - 2 - a};
    FillBox(inner, brushRgb, brush.style);
    const bool hasInner = inner.x0 <= inner.x1 && inner.y0 <= inner.y1;
    for (ll y = std::max<ll>(outer.y0, rowLo_); y <= std::min<ll>(outer.y1, rowHi_); ++y) {
        if (hasInner && y >= inner.y0 && y <= inner.y1) {
            PutSpan(y, outer.x0, inner.x0 - 1, penRgb);
            PutSpan(y, inner.x1 + 1, outer.x1, penRgb);
        } else {
            PutSpan(y, outer.x0, outer.x1, penRgb);
        }
    }
}

void QtCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    const ll l = std::min(x1, x2), r = std::max(x1, x2);
    const ll t = std::min(y1, y2), b = std::max(y1, y2);
    if (r == l || b == t) return;
    const bool fill = brush.style != BrushStyle::Clear;
    const bool outline = PenVisible();
    if (!fill && !outline) return;
    Sync();
    const ll hw = (outline && !ThinPen() ? pen.width / 2 : 0) + 2;
    if (!MaskBegin({l - hw, t - hw, r - 1 + hw, b - 1 + hw})) return;

    // The figure: the pixels whose centres lie inside the ellipse inscribed in the box, row by
    // row; a solid thin outline is its rim (the pixels with a side neighbour outside it).
    const double cx = (l + r) / 2.0, cy = (t + b) / 2.0;
    const double rx = (r - l) / 2.0, ry = (b - t) / 2.0;
    auto span = [&](ll y, ll& xa, ll& xb) {
        if (y < t || y >= b) return false;
        const double dy = (y + 0.5 - cy) / ry;
        if (dy * dy > 1.0) return false;
        const double w = rx * std::sqrt(1.0 - dy * dy);
        xa = static_cast<ll>(std::ceil(cx - w - 0.5));
        xb = static_cast<ll>(std::floor(cx + w - 0.5));
        return xa <= xb;
    };
    const bool rim = outline && ThinPen() && !PatternOf(pen.style);
    uchar* bits = maskBits_;
    const qsizetype bpl = maskBpl_;
    for (ll y = maskBox_.y0; y <= maskBox_.y1; ++y) {
        ll xa, xb;
        if (!span(y, xa, xb)) continue;
        ll ua = 0, ub = -1, da = 0, db = -1;
        const bool up = span(y - 1, ua, ub), down = span(y + 1, da, db);
        uchar* m = bits + y * bpl;
        for (ll x = std::max(xa, maskBox_.x0); x <= std::min(xb, maskBox_.x1); ++x) {
            const bool edge =
                x == xa || x == xb || !up || x < ua || x > ub || !down || x < da || x > db;
            if (rim && edge)
                m[x] = 2;
            else if (fill)
                m[x] = 1;
        }
    }
    if (outline && !rim) {
        // Dashed thin pens and wide pens: stroked along the ellipse through the centres of
        // the box's outer pixels.
        const QRectF box(l + 0.5, t + 0.5, static_cast<double>(r - l - 1),
                         static_cast<double>(b - t - 1));
        QPen qpen(QColor(0, 0, 0, 2));
        if (ThinPen()) {
            qpen.setWidth(0);  // cosmetic: one pixel
            QList<qreal> dashes;
            const DashPattern* pat = PatternOf(pen.style);
            for (int i = 0; i < pat->n; ++i) dashes.append(pat->runs[i]);
            qpen.setDashPattern(dashes);
        } else {
            qpen.setWidth(pen.width);
        }
        QPainter* p = MaskPainter();
        p->setPen(qpen);
        p->setBrush(Qt::NoBrush);
        p->drawEllipse(box);
    }
    Composite();
}

void QtCanvas::Polyline(const DevPoint* pts, int n) {
    if (!pts || n < 2) return;
    pos_ = pts[n - 1];
    if (!PenVisible()) return;
    Sync();
    if (ThinPen()) {
        int phase = 0;  // the pattern runs on from segment to segment
        for (int i = 1; i < n; ++i)
            ThinLine(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y, false, &phase, false);
        return;
    }
    ll x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (int i = 1; i < n; ++i) {
        x0 = std::min<ll>(x0, pts[i].x);
        x1 = std::max<ll>(x1, pts[i].x);
        y0 = std::min<ll>(y0, pts[i].y);
        y1 = std::max<ll>(y1, pts[i].y);
    }
    const ll hw = pen.width / 2 + 2;
    if (!MaskBegin({x0 - hw, y0 - hw, x1 + hw, y1 + hw})) return;
    StrokeWideToMask(pts, n, false);
    Composite();
}

void QtCanvas::Polygon(const DevPoint* pts, int n) {
    if (!pts || n < 2) return;
    const bool fill = brush.style != BrushStyle::Clear && n >= 3;
    const bool outline = PenVisible();
    if (!fill && !outline) return;
    Sync();
    ll x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (int i = 1; i < n; ++i) {
        x0 = std::min<ll>(x0, pts[i].x);
        x1 = std::max<ll>(x1, pts[i].x);
        y0 = std::min<ll>(y0, pts[i].y);
        y1 = std::max<ll>(y1, pts[i].y);
    }
    const ll hw = (outline && !ThinPen() ? pen.width / 2 : 0) + 2;
    if (!MaskBegin({x0 - hw, y0 - hw, x1 + hw, y1 + hw})) return;
    if (fill) {
        // Alternate filling, with pixel centres inside the outline through the vertices.
        LoadPoints(pts, n);
        QPainter* p = MaskPainter();
        p->setPen(Qt::NoPen);
        p->setBrush(maskFill_);
        p->drawPolygon(qpts_.data(), n, Qt::OddEvenFill);
    }
    if (outline) {
        if (ThinPen()) {
            int phase = 0;
            for (int i = 0; i < n; ++i) {
                const DevPoint a = pts[i], b = pts[(i + 1) % n];
                ThinLine(a.x, a.y, b.x, b.y, false, &phase, true);
            }
        } else {
            StrokeWideToMask(pts, n, true);
        }
    }
    Composite();
}

QImage QtCanvas::CopyImage() const {
    return img_->copy();
}

void QtCanvas::DrawImage(int x, int y, const QImage& image) {
    if (image.isNull() || img_->isNull()) return;
    QPainter p(img_);
    if (RowLo() > 0 || RowHi() < Height() - 1) p.setClipRect(ClipRows());
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(x, y, image);
}
