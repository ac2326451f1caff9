#include "render/Picture.h"

#include <algorithm>
#include <cstdint>

namespace {

// Levels stop once both sides are this small.
constexpr int kSmallestSide = 8;

// Half of src each way, rounded up; each pixel the mean of the pixels of src it stands for
// (four, or two or one at an odd last row or column). Means of premultiplied pixels are the
// premultiplied means, so transparent parts halve correctly too.
QImage Halve(const QImage& src) {
    const int w = src.width(), h = src.height();
    const int hw = (w + 1) / 2, hh = (h + 1) / 2;
    QImage out(hw, hh, src.format());
    if (out.isNull()) return out;
    for (int y = 0; y < hh; ++y) {
        const auto* r0 = reinterpret_cast<const uint32_t*>(src.constScanLine(2 * y));
        const auto* r1 =
            reinterpret_cast<const uint32_t*>(src.constScanLine(std::min(2 * y + 1, h - 1)));
        auto* o = reinterpret_cast<uint32_t*>(out.scanLine(y));
        for (int x = 0; x < hw; ++x) {
            const int x0 = 2 * x, x1 = std::min(2 * x + 1, w - 1);
            // At an odd last row or column the pixels there are taken twice, which weighs
            // them as the mean of the two or one pixels wants.
            const uint32_t px[4] = {r0[x0], r0[x1], r1[x0], r1[x1]};
            uint32_t result = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                uint32_t sum = 0;
                for (uint32_t p : px) sum += (p >> shift) & 0xFF;
                result |= ((sum + 2) / 4) << shift;
            }
            o[x] = result;
        }
    }
    return out;
}

}  // namespace

DecodedPicture PictureOf(const QImage& image) {
    DecodedPicture p;
    if (image.isNull()) return p;
    const QImage::Format format =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    p.levels.push_back(image.format() == format ? image : image.convertToFormat(format));
    if (p.levels.back().isNull()) return {};
    while (std::max(p.levels.back().width(), p.levels.back().height()) > kSmallestSide) {
        QImage half = Halve(p.levels.back());
        if (half.isNull()) break;  // out of memory: the levels so far do
        p.levels.push_back(std::move(half));
    }
    return p;
}

const QImage& PictureLevelFor(const DecodedPicture& picture, long long boxW, long long boxH) {
    for (const QImage& level : picture.levels)
        if (level.width() <= boxW && level.height() <= boxH) return level;
    return picture.levels.back();
}
