// Decoding pictures: BMP (every depth), PNG and JPEG files made by the tests, large pictures
// reduced by a whole factor (uncompressed BMPs read a row at a time), files that give no
// picture (empty, corrupt, cut short, beyond the limits), and the halved levels drawn from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include <QBuffer>
#include <QImage>

#include "render/BmpFile.h"
#include "render/Picture.h"
#include "render/PictureDecode.h"
#include "tests/TestSupport.h"

namespace {

// A picture of w x h pixels in at most `colours` colours: a pattern of small squares, or
// channels that wrap round every few pixels, so that a reduction that takes the wrong
// pixels shows.
QImage Pattern(int w, int h, int colours = 1 << 24) {
    static const QRgb kPalette[] = {qRgb(0, 0, 0),       qRgb(255, 255, 255), qRgb(200, 30, 40),
                                    qRgb(20, 160, 60),   qRgb(30, 60, 220),   qRgb(250, 220, 0),
                                    qRgb(120, 120, 120), qRgb(90, 10, 150)};
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (colours <= 8) {
                img.setPixel(x, y, kPalette[((x / 3) + (y / 2) * 5) % colours]);
            } else {
                img.setPixel(x, y, qRgb((x * 7 + y) & 255, (y * 5) & 255, (x * y) & 255));
            }
        }
    }
    return img;
}

// A smooth picture: Qt's writers and readers lose little of it (JPEG), and any way of scaling
// it down comes close to the box means.
QImage Gradient(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 128));
    return img;
}

void Put16(QByteArray& b, int v) {
    b.append(static_cast<char>(v & 0xFF)).append(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(QByteArray& b, qint64 v) {
    Put16(b, static_cast<int>(v & 0xFFFF));
    Put16(b, static_cast<int>((v >> 16) & 0xFFFF));
}

// A BMP file of img, written byte by byte: 1, 4 or 8 bits per pixel with a palette of the
// picture's colours, or 24 or 32 bits; rows from the bottom up unless topDown.
QByteArray BmpOf(const QImage& img, int bpp, bool topDown = false) {
    std::map<QRgb, int> index;
    QByteArray palette;
    if (bpp <= 8) {
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = img.pixel(x, y) & 0xFFFFFF;
                if (index.count(c)) continue;
                const int i = static_cast<int>(index.size());
                index[c] = i;
                palette.append(static_cast<char>(qBlue(c)))
                    .append(static_cast<char>(qGreen(c)))
                    .append(static_cast<char>(qRed(c)))
                    .append('\0');
            }
        }
        EXPECT_LE(static_cast<int>(index.size()), 1 << bpp);
    }
    const int rowBytes = (img.width() * bpp + 31) / 32 * 4;
    QByteArray rows;
    for (int r = 0; r < img.height(); ++r) {
        const int y = topDown ? r : img.height() - 1 - r;
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            if (bpp <= 8) {
                const int i = index[c & 0xFFFFFF];
                const int bit = x * bpp;
                row[bit / 8] = static_cast<char>(row[bit / 8] | i << (8 - bpp - bit % 8));
            } else {
                const int at = x * bpp / 8;
                row[at] = static_cast<char>(qBlue(c));
                row[at + 1] = static_cast<char>(qGreen(c));
                row[at + 2] = static_cast<char>(qRed(c));
            }
        }
        rows += row;
    }
    QByteArray b("BM");
    const int offset = 14 + 40 + static_cast<int>(palette.size());
    Put32(b, offset + rows.size());
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, img.width());
    Put32(b, topDown ? -img.height() : img.height());
    Put16(b, 1);
    Put16(b, bpp);
    Put32(b, 0);  // uncompressed
    Put32(b, rows.size());
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, bpp <= 8 ? static_cast<int>(index.size()) : 0);
    Put32(b, 0);
    return b + palette + rows;
}

// A file written by Qt's own writer.
QByteArray SavedAs(const QImage& img, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    EXPECT_TRUE(img.save(&buf, format, quality));
    return bytes;
}

QImage Decode(QByteArray bytes, const PictureLimits& limits = {}) {
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    return DecodePicture(buf, limits);
}

// The largest difference of any channel of any pixel; -1 when the sizes differ.
int MaxDiff(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int d = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            d = std::max({d, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return d;
}

// img reduced by factor each way, every pixel the rounded mean of its box.
QImage BoxMeans(const QImage& img, int factor) {
    const int w = (img.width() + factor - 1) / factor, h = (img.height() + factor - 1) / factor;
    QImage out(w, h, QImage::Format_RGB32);
    for (int by = 0; by < h; ++by) {
        for (int bx = 0; bx < w; ++bx) {
            long r = 0, g = 0, b = 0, n = 0;
            for (int y = by * factor; y < std::min(img.height(), (by + 1) * factor); ++y) {
                for (int x = bx * factor; x < std::min(img.width(), (bx + 1) * factor); ++x) {
                    const QRgb c = img.pixel(x, y);
                    r += qRed(c), g += qGreen(c), b += qBlue(c), ++n;
                }
            }
            out.setPixel(bx, by,
                         qRgb(static_cast<int>((r + n / 2) / n), static_cast<int>((g + n / 2) / n),
                              static_cast<int>((b + n / 2) / n)));
        }
    }
    return out;
}

struct FileRow {
    const char* what;
    int bpp;             // written by BmpOf with these bits per pixel; 0: by Qt in format
    const char* format;  // for Qt's writer
    int colours;         // of the pattern; 0: the gradient
    int tolerance;       // JPEG is lossy
};

const FileRow kFiles[] = {
    {"BMP 1 bit", 1, nullptr, 2, 0},
    {"BMP 4 bits", 4, nullptr, 8, 0},
    {"BMP 8 bits", 8, nullptr, 8, 0},
    {"BMP 24 bits", 24, nullptr, 1 << 24, 0},
    {"BMP 32 bits", 32, nullptr, 1 << 24, 0},
    {"BMP by Qt", 0, "BMP", 1 << 24, 0},
    {"PNG", 0, "PNG", 0, 0},
    {"JPEG", 0, "JPEG", 0, 8},
};

QImage SourceOf(const FileRow& row, int w, int h) {
    return row.colours ? Pattern(w, h, row.colours) : Gradient(w, h);
}

QByteArray FileOf(const FileRow& row, const QImage& img, bool topDown = false) {
    return row.bpp ? BmpOf(img, row.bpp, topDown) : SavedAs(img, row.format, 100);
}

TEST(PictureDecode, TestMadeFilesGiveTheirPixels) {
    EnsureGuiApp();
    for (const FileRow& row : kFiles) {
        const QImage src = SourceOf(row, 37, 23);
        const QImage got = Decode(FileOf(row, src));
        ASSERT_FALSE(got.isNull()) << row.what;
        EXPECT_LE(MaxDiff(got, src), row.tolerance) << row.what;
    }
    // Rows from the top down.
    const QImage src = Pattern(37, 23, 8);
    EXPECT_EQ(MaxDiff(Decode(BmpOf(src, 8, true)), src), 0);
}

TEST(PictureDecode, LargePicturesAreReducedByAWholeFactor) {
    EnsureGuiApp();
    for (const FileRow& row : kFiles) {
        for (const bool topDown : {false, true}) {
            if (topDown && !row.bpp) continue;
            const QImage src = SourceOf(row, 301, 200);
            for (const int factor : {2, 3, 7}) {
                PictureLimits limits;
                limits.keptPixels = ((301 + factor - 1) / factor) * ((200 + factor - 1) / factor);
                const QImage got = Decode(FileOf(row, src, topDown), limits);
                const QImage want = BoxMeans(src, factor);
                ASSERT_EQ(got.size(), want.size()) << row.what << " by " << factor;
                // The BMP reading reduces to the exact box means; Qt's readers scale their own
                // way, close to them on a gradient.
                const int tolerance = row.bpp ? 0 : 6;
                EXPECT_LE(MaxDiff(got, want), tolerance)
                    << row.what << " by " << factor << (topDown ? " top down" : "");
            }
        }
    }
}

TEST(PictureDecode, RowByRowReadingGivesQtsPixels) {
    // Unreduced, the reading of the large BMPs gives exactly what Qt's reader gives.
    EnsureGuiApp();
    for (const int bpp : {1, 4, 8, 24, 32}) {
        for (const bool topDown : {false, true}) {
            QByteArray bytes = BmpOf(Pattern(53, 17, bpp == 1 ? 2 : 8), bpp, topDown);
            QBuffer buf(&bytes);
            buf.open(QIODevice::ReadOnly);
            BmpHeader h;
            ASSERT_TRUE(ReadBmpHeader(buf, h)) << bpp;
            ASSERT_TRUE(BmpReducible(h));
            const QImage mine = ReadBmpReduced(buf, h, 1);
            EXPECT_EQ(MaxDiff(mine, QImage::fromData(bytes, "BMP")), 0) << bpp << " " << topDown;
        }
    }
}

TEST(PictureReduction, SmallestWholeFactorThatFits) {
    struct Row {
        qint64 w, h, kept;
        int factor;
    };
    const Row rows[] = {
        {100, 100, 10000, 1},           {101, 100, 10000, 2},
        {10000, 10000, 4096 * 4096, 3},  // 3334 x 3334, 44 MB
        {6000, 4000, 4096 * 4096, 2},   {5472, 3648, 4096 * 4096, 2},
        {100000, 1, 1000, 100},         {7, 7, 0, 7},
    };
    for (const Row& r : rows)
        EXPECT_EQ(PictureReduction(r.w, r.h, r.kept), r.factor) << r.w << " x " << r.h;
}

TEST(PictureDecode, FilesThatGiveNoPicture) {
    EnsureGuiApp();
    const QImage src = Pattern(40, 30, 8);
    const QByteArray bmp = BmpOf(src, 24), png = SavedAs(src, "PNG"), jpeg = SavedAs(src, "JPEG");
    // A JPEG whose first segment holds a thumbnail's end marker: it does not count as the
    // file's end.
    const QByteArray app1 = QByteArray::fromHex("ffe10008ffd9ffd9ffd9");
    const QByteArray withApp1 = jpeg.left(2) + app1 + jpeg.mid(2);
    ASSERT_FALSE(Decode(withApp1).isNull());

    PictureLimits small;
    small.filePixels = 40 * 30 - 1;
    PictureLimits narrow;
    narrow.fileSide = 39;
    struct Row {
        const char* what;
        QByteArray bytes;
        PictureLimits limits;
    };
    const Row rows[] = {
        {"empty", {}, {}},
        {"text", "not a picture at all", {}},
        {"GIF", QByteArray("GIF89a") + QByteArray(100, '\0'), {}},
        {"BMP header only", bmp.left(54), {}},
        {"BMP without its last row", bmp.left(bmp.size() - 1), {}},
        {"BMP with its header garbled", bmp.left(14) + QByteArray(40, '\xff') + bmp.mid(54), {}},
        {"PNG cut short", png.left(png.size() * 2 / 3), {}},
        {"PNG with its data garbled", png.left(40) + QByteArray(png.size() - 40, 'x'), {}},
        {"JPEG cut short", jpeg.left(jpeg.size() * 2 / 3), {}},
        {"JPEG without its end marker", jpeg.left(jpeg.size() - 2), {}},
        {"JPEG with a thumbnail, cut short", withApp1.left(withApp1.size() - 2), {}},
        {"BMP of more pixels than allowed", bmp, small},
        {"PNG of more pixels than allowed", png, small},
        {"JPEG wider than allowed", jpeg, narrow},
    };
    for (const Row& r : rows) EXPECT_TRUE(Decode(r.bytes, r.limits).isNull()) << r.what;
}

TEST(PictureLevels, HalvedMeansDownToAFewPixels) {
    // 5 x 3 pixels of grey levels v(x, y) = 10x + 50y: the half is 3 x 2, each pixel the
    // mean of its two by two, or of the two or one left at the odd last column and row.
    QImage img(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) img.setPixel(x, y, qRgb(10 * x + 50 * y, 0, 0));
    const DecodedPicture p = PictureOf(img);
    ASSERT_EQ(p.levels.size(), 1u);  // 5 x 3 is small already
    const DecodedPicture big = PictureOf(Pattern(100, 21));
    ASSERT_EQ(big.levels.size(), 5u);  // 100, 50, 25, 13, 7 across
    EXPECT_EQ(big.levels[4].size(), QSize(7, 2));

    QImage wide(10, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 10; ++x) wide.setPixel(x, y, qRgb(10 * x + 50 * y, 0, 0));
    const DecodedPicture w = PictureOf(wide);
    ASSERT_EQ(w.levels.size(), 2u);
    const QImage& half = w.levels[1];
    ASSERT_EQ(half.size(), QSize(5, 2));
    EXPECT_EQ(qRed(half.pixel(0, 0)), 30);   // (0 + 10 + 50 + 60) / 4
    EXPECT_EQ(qRed(half.pixel(4, 0)), 110);  // (80 + 90 + 130 + 140) / 4
    EXPECT_EQ(qRed(half.pixel(4, 1)), 185);  // the last row alone: (180 + 190) / 2

    // The level drawn: the largest no larger than the box, else the smallest.
    EXPECT_EQ(&PictureLevelFor(big, 100, 21), &big.levels[0]);
    EXPECT_EQ(&PictureLevelFor(big, 99, 21), &big.levels[1]);
    EXPECT_EQ(&PictureLevelFor(big, 1000, 10), &big.levels[2]);
    EXPECT_EQ(&PictureLevelFor(big, 3, 3), &big.levels[4]);
    EXPECT_TRUE(PictureOf(QImage()).levels.empty());
}

}  // namespace
