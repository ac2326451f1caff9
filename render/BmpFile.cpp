/*
 * Reads a BMP file's headers and palette into a BmpHeader, and streams the pixel rows of an
 * uncompressed file, averaging them into factor × factor boxes so that the full-size picture is
 * never held. ReadBmpHeader must run first: ReadBmpReduced seeks to the pixelOffset it found and
 * reads by its rowBytes and palette. ReadRows takes the rows in file order and maps each to its
 * row from the top. It adds each row to BoxSums and writes a band's means to the output row once
 * the band changes or the rows run out.
 */
#include "render/BmpFile.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Little-endian, as every BMP field is stored; the top byte of U32 is widened first so the shift
// into bit 31 is unsigned.
uint16_t U16(const uchar* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t U32(const uchar* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
int32_t I32(const uchar* p) {
    return static_cast<int32_t>(U32(p));
}

bool ReadExact(QIODevice& d, uchar* p, qint64 n) {
    return d.read(reinterpret_cast<char*>(p), n) == n;
}

// Bit-field rows (3 and 6) have the same fixed length as plain ones, so BmpRowsComplete can check
// them too.
bool Uncompressed(const BmpHeader& h) {
    return h.compression == 0 || h.compression == 3 || h.compression == 6;
}

// The file's pixels of one row as 0xAARRGGBB, alpha unused.
template <int kBits>
QRgb PixelOf(const uchar* row, int x, const std::vector<QRgb>& palette) {
    // Bit 7 is the leftmost pixel: x = 10 reads byte 1, shifted by 5. For 4 bits the high nibble
    // is the even pixel; the palette has been padded to 2^bits entries, so any index is in range.
    if constexpr (kBits == 1) {
        return palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
    } else if constexpr (kBits == 4) {
        return palette[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
    } else if constexpr (kBits == 8) {
        return palette[row[x]];
    } else {
        // Stored blue, green, red; a 32-bit pixel steps four bytes and its fourth byte is skipped.
        const uchar* p = row + static_cast<qsizetype>(x) * (kBits / 8);
        return qRgb(p[2], p[1], p[0]);
    }
}

// Sums of the channels of every box of one band of rows.
class BoxSums {
  public:
    BoxSums(int width, int factor)
        : width_(width), factor_(factor), sums_(static_cast<size_t>(Boxes()) * 3, 0) {}

    template <int kBits>
    void AddRow(const uchar* row, const std::vector<QRgb>& palette) {
        uint64_t* s = sums_.data();
        int inBox = 0;
        for (int x = 0; x < width_; ++x) {
            const QRgb c = PixelOf<kBits>(row, x, palette);
            s[0] += qRed(c);
            s[1] += qGreen(c);
            s[2] += qBlue(c);
            // When the width is not a multiple of factor, the last box receives fewer pixels.
            if (++inBox == factor_) {
                inBox = 0;
                s += 3;
            }
        }
    }

    // Writes the means of a band of rows rows into out, and starts the next band.
    void Emit(uint32_t* out, int rows) {
        for (int b = 0; b < Boxes(); ++b) {
            // Width 10, factor 4: box 2 has min(4, 10 − 8) = 2 columns, so 3 rows give n = 6;
            // adding n / 2 rounds halves up.
            const uint64_t n = static_cast<uint64_t>(rows) *
                               static_cast<uint64_t>(std::min(factor_, width_ - b * factor_));
            const uint64_t* s = &sums_[static_cast<size_t>(b) * 3];
            auto mean = [n](uint64_t sum) { return static_cast<int>((sum + n / 2) / n); };
            out[b] = qRgb(mean(s[0]), mean(s[1]), mean(s[2]));
        }
        // Cleared so the next band starts from zero.
        std::fill(sums_.begin(), sums_.end(), 0);
    }

    int Boxes() const { return (width_ + factor_ - 1) / factor_; }

  private:
    int width_;
    int factor_;
    std::vector<uint64_t> sums_;  // red, green, blue of each box
};

template <int kBits>
bool ReadRows(QIODevice& d, const BmpHeader& h, int factor, QImage& out) {
    BoxSums sums(h.width, factor);
    std::vector<uchar> row(static_cast<size_t>(h.rowBytes));
    int band = -1, rowsInBand = 0;
    for (int i = 0; i < h.height; ++i) {
        // A bottom-up file gives y = height − 1 first, so its bands come bottom to top. With
        // height 5 and factor 2, band 2 holds one row and is emitted before band 1 begins.
        const int y = h.topDown ? i : h.height - 1 - i;  // row counted from the top
        if (y / factor != band) {
            if (band >= 0) sums.Emit(reinterpret_cast<uint32_t*>(out.scanLine(band)), rowsInBand);
            band = y / factor;
            rowsInBand = 0;
        }
        if (!ReadExact(d, row.data(), h.rowBytes)) return false;
        sums.AddRow<kBits>(row.data(), h.palette);
        ++rowsInBand;
    }
    if (band >= 0) sums.Emit(reinterpret_cast<uint32_t*>(out.scanLine(band)), rowsInBand);
    return true;
}

}  // namespace

bool ReadBmpHeader(QIODevice& device, BmpHeader& header) {
    BmpHeader h;
    uchar file[14];
    // The pixel offset sits at byte 10 of the 14-byte file header.
    if (!ReadExact(device, file, 14) || file[0] != 'B' || file[1] != 'M') return false;
    const uint32_t pixelOffset = U32(file + 10);

    // The information header: the old 12-byte one, or 40 bytes and the later extensions.
    uchar info[124];
    if (!ReadExact(device, info, 4)) return false;
    const uint32_t infoBytes = U32(info);
    // Only the old 12-byte header or 40 to 124 bytes are read. The 4 bytes already read are the
    // size field itself.
    if (infoBytes != 12 && (infoBytes < 40 || infoBytes > sizeof info)) return false;
    if (!ReadExact(device, info + 4, infoBytes - 4)) return false;
    int32_t height = 0;
    int planes = 0, paletteEntryBytes = 4;
    uint32_t colours = 0;
    // The 12-byte header holds 16-bit unsigned sizes and 3-byte palette entries. Longer headers
    // hold signed 32-bit sizes, where a negative height means top-down.
    if (infoBytes == 12) {
        h.width = U16(info + 4);
        height = U16(info + 6);
        planes = U16(info + 8);
        h.bitsPerPixel = U16(info + 10);
        paletteEntryBytes = 3;
    } else {
        h.width = I32(info + 4);
        height = I32(info + 8);
        planes = U16(info + 12);
        h.bitsPerPixel = U16(info + 14);
        h.compression = U32(info + 16);
        colours = U32(info + 32);
    }
    // INT32_MIN is refused because std::abs of it overflows.
    if (planes != 1 || h.width <= 0 || height == 0 || height == INT32_MIN) return false;
    switch (h.bitsPerPixel) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            break;
        default:
            return false;
    }
    h.topDown = height < 0;
    h.height = std::abs(height);
    // Bits are rounded up to 32: width 3 at 24 bits gives 72 → 96 bits, so 12 bytes.
    h.rowBytes = (static_cast<int64_t>(h.width) * h.bitsPerPixel + 31) / 32 * 4;
    int64_t pos = 14 + static_cast<int64_t>(infoBytes);

    // Bit-field masks after the short header.
    if (infoBytes == 40 && (h.compression == 3 || h.compression == 6)) {
        // Only after a 40-byte header do the masks follow as separate bytes. They are read just to
        // step past them.
        const int maskBytes = h.compression == 3 ? 12 : 16;
        uchar masks[16];
        if (!ReadExact(device, masks, maskBytes)) return false;
        pos += maskBytes;
    }
    if (h.bitsPerPixel <= 8) {
        const uint32_t indices = 1u << h.bitsPerPixel;
        // A count of 0, or one of at least 2^bits, means a full palette.
        const uint32_t n = colours != 0 && colours < indices ? colours : indices;
        std::vector<uchar> entries(static_cast<size_t>(n) * paletteEntryBytes);
        if (!ReadExact(device, entries.data(), static_cast<qint64>(entries.size()))) return false;
        for (uint32_t i = 0; i < n; ++i) {
            const uchar* e = &entries[static_cast<size_t>(i) * paletteEntryBytes];
            h.palette.push_back(qRgb(e[2], e[1], e[0]));
        }
        // Indices beyond the colours given are black.
        h.palette.resize(indices, qRgb(0, 0, 0));
        pos += static_cast<int64_t>(entries.size());
    }
    // An offset into the headers is taken as "right after them", as Qt's reader takes it.
    h.pixelOffset = std::max<int64_t>(pixelOffset, pos);
    header = std::move(h);
    return true;
}

bool BmpRowsComplete(const BmpHeader& header, int64_t fileBytes) {
    if (!Uncompressed(header)) return true;
    // The product is taken in int64, so a large height cannot overflow it.
    return header.pixelOffset + header.rowBytes * header.height <= fileBytes;
}

bool BmpReducible(const BmpHeader& header) {
    return header.compression == 0 && header.bitsPerPixel != 16;
}

QImage ReadBmpReduced(QIODevice& device, const BmpHeader& header, int factor) {
    if (!BmpReducible(header) || factor < 1) return {};
    // This is a ceiling division: width 10 with factor 4 gives 3.
    const int w = (header.width - 1) / factor + 1, h = (header.height - 1) / factor + 1;
    QImage out(w, h, QImage::Format_RGB32);
    if (out.isNull() || !device.seek(header.pixelOffset)) return {};
    bool read = false;
    switch (header.bitsPerPixel) {
        case 1:
            read = ReadRows<1>(device, header, factor, out);
            break;
        case 4:
            read = ReadRows<4>(device, header, factor, out);
            break;
        case 8:
            read = ReadRows<8>(device, header, factor, out);
            break;
        case 24:
            read = ReadRows<24>(device, header, factor, out);
            break;
        case 32:
            read = ReadRows<32>(device, header, factor, out);
            break;
        default:
            break;
    }
    // A short read drops the partly filled image.
    return read ? out : QImage();
}
