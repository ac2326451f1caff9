// QtCanvas::StretchImage: a picture stretched over a device box, sampled pixel by pixel. Each
// canvas pixel takes the picture's pixel under its centre, worked out from the whole box
// alone, so that bands of a picture drawn apart put exactly the pixels of one drawing, and
// only the pixels of the box on the canvas are ever computed.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "render/QtCanvas.h"

namespace {

using ll = long long;

// The picture's brightness mapped from dark to light: the colour for each brightness.
struct FadeTable {
    std::array<uint32_t, 256> rgb{};
    FadeTable(int dark, int light) {
        const uint32_t d = QtCanvas::ToRgb32(dark), l = QtCanvas::ToRgb32(light);
        for (int v = 0; v < 256; ++v) {
            uint32_t out = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const int a = static_cast<int>((d >> shift) & 0xFF);
                const int b = static_cast<int>((l >> shift) & 0xFF);
                out |= static_cast<uint32_t>(a + ((b - a) * v + (b >= a ? 127 : -127)) / 255)
                       << shift;
            }
            rgb[static_cast<size_t>(v)] = out;
        }
    }
    uint32_t operator()(uint32_t p) const {
        const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        return rgb[(r * 77 + g * 150 + b * 29) >> 8];
    }
};

// src (premultiplied by its alpha) laid over the opaque pixel dst.
uint32_t Over(uint32_t src, uint32_t dst) {
    const uint32_t a = src >> 24;
    if (a == 0xFF) return src;
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        out |= std::min<uint32_t>(255, s + (d * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

// A premultiplied pixel with its colour un-premultiplied, for fading by brightness.
uint32_t Straight(uint32_t p) {
    const uint32_t a = p >> 24;
    if (a == 0xFF || a == 0) return p | 0xFF000000u;
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= std::min<uint32_t>(255, (((p >> shift) & 0xFF) * 255 + a / 2) / a) << shift;
    return out;
}

// The straight colour c given alpha a again, premultiplied.
uint32_t Premultiplied(uint32_t c, uint32_t a) {
    uint32_t out = a << 24;
    for (int shift = 0; shift < 24; shift += 8)
        out |= ((((c >> shift) & 0xFF) * a + 127) / 255) << shift;
    return out;
}

// The picture's index for each of n canvas positions from first on, in a box from lo to hi
// over a picture of size pixels: the one under the pixel's centre.
void SampleIndices(ll first, ll n, ll lo, ll hi, int size, std::vector<int>& out) {
    out.resize(static_cast<size_t>(n));
    const double step = static_cast<double>(size) / static_cast<double>(hi - lo);
    for (ll i = 0; i < n; ++i) {
        const double at = (static_cast<double>(first + i - lo) + 0.5) * step;
        out[static_cast<size_t>(i)] = std::clamp(static_cast<int>(at), 0, size - 1);
    }
}

}  // namespace

void QtCanvas::StretchImage(ll left, ll top, ll right, ll bottom, const QImage& image,
                            const PictureFade& fade) {
    if (image.isNull() || right <= left || bottom <= top) return;
    const bool alpha = image.format() == QImage::Format_ARGB32_Premultiplied;
    if (!alpha && image.format() != QImage::Format_RGB32) return;
    Sync();
    const ll x0 = std::max<ll>(left, 0), x1 = std::min<ll>(right - 1, w_ - 1);
    const ll y0 = std::max<ll>(top, rowLo_), y1 = std::min<ll>(bottom - 1, rowHi_);
    if (x0 > x1 || y0 > y1) return;

    // Kept per thread, so that a redraw allocates nothing once they have grown.
    thread_local std::vector<int> cols, rows;
    SampleIndices(x0, x1 - x0 + 1, left, right, image.width(), cols);
    SampleIndices(y0, y1 - y0 + 1, top, bottom, image.height(), rows);
    const FadeTable table(fade.dark, fade.light);

    for (ll y = y0; y <= y1; ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(
            image.constScanLine(rows[static_cast<size_t>(y - y0)]));
        uint32_t* dst = Row(y) + x0;
        const int* col = cols.data();
        const ll n = x1 - x0 + 1;
        if (!alpha && !fade.on) {
            for (ll i = 0; i < n; ++i) dst[i] = src[col[i]] | 0xFF000000u;
        } else if (!alpha) {
            for (ll i = 0; i < n; ++i) dst[i] = table(src[col[i]]);
        } else if (!fade.on) {
            for (ll i = 0; i < n; ++i) dst[i] = Over(src[col[i]], dst[i]);
        } else {
            for (ll i = 0; i < n; ++i) {
                const uint32_t p = src[col[i]];
                dst[i] = Over(Premultiplied(table(Straight(p)), p >> 24), dst[i]);
            }
        }
    }
}
