// What the picture decoder needs of a BMP file beyond Qt's reader: its header, to tell a file
// cut short (Qt's reader fills the missing rows with whatever memory held), and a reading of
// an uncompressed file a row at a time, reduced on the way in, so that a scan much larger than
// the picture kept of it never needs the memory of its full size (Qt's reader decodes the
// whole picture first, and refuses pictures above 256 MB).
#pragma once

#include <cstdint>
#include <vector>

#include <QIODevice>
#include <QImage>

struct BmpHeader {
    int width = 0;
    int height = 0;        // rows, > 0
    bool topDown = false;  // the first row in the file is the top one
    int bitsPerPixel = 0;
    uint32_t compression = 0;   // 0 uncompressed, 1 and 2 run-length, 3 and 6 bit fields, ...
    int64_t pixelOffset = 0;    // where the rows start in the file
    int64_t rowBytes = 0;       // bytes per row in the file, padded to four
    std::vector<QRgb> palette;  // for 1, 4 and 8 bits per pixel
};

// Reads the file and information headers at the start of device (and the palette). False
// when the device holds no BMP file this reading understands. The device is left where the
// headers end.
bool ReadBmpHeader(QIODevice& device, BmpHeader& header);

// False when an uncompressed file of fileBytes bytes is too short for all its rows.
// Compressed rows have no length known beforehand: Qt's reader checks those as it reads.
bool BmpRowsComplete(const BmpHeader& header, int64_t fileBytes);

// Whether ReadBmpReduced reads files of this kind: uncompressed, 1, 4, 8, 24 or 32 bits per
// pixel (the last byte of a 32-bit pixel is not used).
bool BmpReducible(const BmpHeader& header);

// The picture reduced by factor each way, rounded up: every pixel the mean of the factor x
// factor box of the file's pixels it stands for (fewer at the right and bottom edges), read
// a row at a time in Format_RGB32. Null when the rows cannot all be read.
QImage ReadBmpReduced(QIODevice& device, const BmpHeader& header, int factor);
