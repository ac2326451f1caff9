// Decoding of picture files (BMP, PNG and JPEG) with Qt's image readers, within limits: a
// file is outside input, so anything it holds ends in a picture or in none, within bounded
// memory and time.
#pragma once

#include <QIODevice>
#include <QImage>

struct PictureLimits {
    // The most pixels a picture is kept at. A larger one is decoded reduced by the smallest
    // whole factor that brings it within this: 4096 x 4096 pixels (64 MB), about twice the
    // pixels of a 4K screen, so the fitted view shows all the picture has and zooming in
    // keeps detail for a while.
    qint64 keptPixels = 4096LL * 4096;
    // The most pixels, and the longest side, a file may claim; a larger claim gives no
    // picture (a scan of A0 at 400 dpi has 250 million pixels).
    qint64 filePixels = 1LL << 28;
    int fileSide = 1 << 16;
};

// The picture in device (read from its start; the device must be seekable): BMP, PNG or JPEG
// told by their first bytes, whatever the file's name says. Null when it is none of these,
// when it claims more than the limits allow, when it is cut short (a BMP without all its
// rows, a JPEG without its end marker, a PNG that ends early) or when it cannot be decoded.
QImage DecodePicture(QIODevice& device, const PictureLimits& limits = {});

// The whole factor a width x height picture is reduced by to hold at most keptPixels
// pixels, each side rounded up (1: not reduced).
int PictureReduction(qint64 width, qint64 height, qint64 keptPixels);
