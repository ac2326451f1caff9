#include "render/PictureDecode.h"

#include <algorithm>
#include <cmath>

#include <QImageReader>

#include "render/BmpFile.h"

namespace {

enum class Kind { None, Bmp, Png, Jpeg };

Kind KindOf(QIODevice& device) {
    const QByteArray head = device.peek(8);
    if (head.startsWith("BM")) return Kind::Bmp;
    if (head.startsWith("\x89PNG\r\n\x1a\n")) return Kind::Png;
    if (head.startsWith("\xff\xd8\xff")) return Kind::Jpeg;
    return Kind::None;
}

// Bytes of a device one at a time, read a block at a time.
class ByteStream {
  public:
    explicit ByteStream(QIODevice& d) : d_(d) {}
    bool Next(uchar& b) {
        if (i_ == n_) {
            n_ = d_.read(buf_, sizeof buf_);
            i_ = 0;
            if (n_ <= 0) {
                n_ = 0;
                return false;
            }
        }
        b = static_cast<uchar>(buf_[i_++]);
        return true;
    }
    bool Skip(qint64 k) {
        const qint64 here = std::min(k, n_ - i_);
        i_ += here;
        k -= here;
        if (k == 0) return true;
        return d_.seek(d_.pos() + k) && d_.pos() <= d_.size();
    }

  private:
    QIODevice& d_;
    char buf_[1 << 16];
    qint64 n_ = 0, i_ = 0;
};

// True when a JPEG file reaches its end marker. Qt's reader decodes a file cut short without
// an error, the missing part grey; here such a file shows no picture. Segments are skipped by
// their lengths, so an end marker of a thumbnail inside one does not count; in the
// compressed data a marker byte is followed by 0 (a stuffed byte) or names a restart.
bool JpegReachesEnd(QIODevice& device) {
    ByteStream s(device);
    uchar a = 0, b = 0;
    if (!s.Next(a) || !s.Next(b) || a != 0xFF || b != 0xD8) return false;
    for (;;) {
        if (!s.Next(a)) return false;
        if (a != 0xFF) continue;  // compressed data
        do {
            if (!s.Next(b)) return false;
        } while (b == 0xFF);  // fill bytes
        if (b == 0xD9) return true;
        if (b == 0x00 || b == 0x01 || (b >= 0xD0 && b <= 0xD7)) continue;
        uchar hi = 0, lo = 0;
        if (!s.Next(hi) || !s.Next(lo)) return false;
        const int length = hi << 8 | lo;
        if (length < 2 || !s.Skip(length - 2)) return false;
    }
}

bool WithinLimits(const QSize& size, const PictureLimits& limits) {
    return size.width() > 0 && size.height() > 0 && size.width() <= limits.fileSide &&
           size.height() <= limits.fileSide &&
           static_cast<qint64>(size.width()) * size.height() <= limits.filePixels;
}

QSize Reduced(const QSize& size, int factor) {
    return {(size.width() - 1) / factor + 1, (size.height() - 1) / factor + 1};
}

}  // namespace

int PictureReduction(qint64 width, qint64 height, qint64 keptPixels) {
    keptPixels = std::max<qint64>(keptPixels, 1);
    if (width * height <= keptPixels) return 1;
    auto pixels = [&](qint64 f) { return ((width - 1) / f + 1) * ((height - 1) / f + 1); };
    qint64 f = std::max<qint64>(
        2, static_cast<qint64>(std::sqrt(static_cast<double>(width) * height / keptPixels)));
    while (f > 2 && pixels(f - 1) <= keptPixels) --f;
    while (pixels(f) > keptPixels) ++f;
    return static_cast<int>(f);
}

QImage DecodePicture(QIODevice& device, const PictureLimits& limits) {
    if (!device.isOpen() || !device.isReadable() || device.isSequential() || !device.seek(0))
        return {};
    const Kind kind = KindOf(device);
    if (kind == Kind::None) return {};

    QSize size;
    if (kind == Kind::Bmp) {
        BmpHeader bmp;
        if (!ReadBmpHeader(device, bmp) || !BmpRowsComplete(bmp, device.size())) return {};
        // Qt's reader gives a picture stored from the top down a negative height.
        size = QSize(bmp.width, bmp.height);
        if (!WithinLimits(size, limits)) return {};
        const int factor = PictureReduction(bmp.width, bmp.height, limits.keptPixels);
        if (factor > 1 && BmpReducible(bmp)) return ReadBmpReduced(device, bmp, factor);
    } else if (kind == Kind::Jpeg) {
        if (!JpegReachesEnd(device)) return {};
    }
    if (!device.seek(0)) return {};

    QImageReader reader(&device, kind == Kind::Bmp ? "bmp" : kind == Kind::Png ? "png" : "jpeg");
    if (kind != Kind::Bmp) size = reader.size();
    if (!WithinLimits(size, limits)) return {};
    const int factor = PictureReduction(size.width(), size.height(), limits.keptPixels);
    if (factor > 1) reader.setScaledSize(Reduced(size, factor));
    QImage image = reader.read();
    if (image.isNull()) return {};
    return image;
}
