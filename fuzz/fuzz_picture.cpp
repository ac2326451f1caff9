// The picture of an image reference, from any file: the input's front is the file's bytes,
// its back chooses how the reference names the file (relatively, absolutely, through an
// environment reference, through ".." or not at all; a FIFO and a folder among the names),
// the size limits and the view. Decoding ends in a picture within the limits or in none,
// the halved levels halve, and the picture never draws outside the frame's outline.
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cmath>
#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QFile>
#include <QImage>

#include "editor/PictureFiles.h"
#include "fuzz/FuzzSupport.h"
#include "model/Drawing.h"
#include "platform/PictureFile.h"
#include "render/DrawEntities.h"
#include "render/Picture.h"
#include "render/PictureDecode.h"
#include "render/QtCanvas.h"

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// The names a reference may give the file "pic.bin" of the scratch folder, or something else.
QString NameOf(int kind, const QString& dir) {
    switch (kind) {
        case 0:
            return QStringLiteral("pic.bin");
        case 1:
            return dir + QStringLiteral("pic.bin");
        case 2:
            return QStringLiteral("%VANTLE_FUZZ_PICTURES%/pic.bin");
        case 3:
            return QStringLiteral("sub/../pic.bin");
        case 4:
            return QStringLiteral("fifo.bin");  // must never be opened
        case 5:
            return QStringLiteral(".");
        default:
            return QStringLiteral("missing.bin");
    }
}

// The scratch folder with a FIFO and the environment variable naming the folder, made once.
QString PictureDir() {
    static const QString dir = [] {
        const QString d = FuzzDir();
#ifndef _WIN32
        const QByteArray fifo = QFile::encodeName(d + QStringLiteral("fifo.bin"));
        ::mkfifo(fifo.constData(), 0600);
#endif
        qputenv("VANTLE_FUZZ_PICTURES", QFile::encodeName(d));
        return d;
    }();
    return dir;
}

// The bounding box of the pixels that are not white; false when there are none.
bool InkBox(const QImage& img, int& x0, int& y0, int& x1, int& y1) {
    x0 = y0 = 1 << 30;
    x1 = y1 = -1;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if ((img.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    }
    return x1 >= 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInitProcess();
    FuzzInput in(data, size);
    const int nameKind = in.Byte() % 8;
    const int keptSide = 1 + in.Byte() % 64;
    const uint8_t shape = in.Byte();
    const int zoom = in.Int(-6, 40);
    const QByteArray bytes = in.RestBytes();

    const QString dir = PictureDir();
    FUZZ_CHECK(FuzzWriteFile(dir + QStringLiteral("pic.bin"), bytes), dir);
    PictureLimits limits;
    limits.keptPixels = static_cast<qint64>(keptSide) * keptSide;
    limits.filePixels = 1 << 20;
    limits.fileSide = 1 << 12;

    // The decode on its own.
    {
        const std::unique_ptr<QFile> f = platform::OpenRegularFile(dir + QStringLiteral("pic.bin"));
        FUZZ_CHECK(f != nullptr, dir);
        const QImage img = DecodePicture(*f, limits);
        FUZZ_CHECK(
            img.isNull() || static_cast<qint64>(img.width()) * img.height() <= limits.keptPixels,
            QStringLiteral("%1 x %2").arg(img.width()).arg(img.height()));
        const DecodedPicture p = PictureOf(img);
        for (size_t i = 1; i < p.levels.size(); ++i) {
            const QSize a = p.levels[i - 1].size(), b = p.levels[i].size();
            FUZZ_CHECK(b == QSize((a.width() + 1) / 2, (a.height() + 1) / 2), QString());
        }
    }

    // Drawn through the program's source: a rectangle of 40 x 30 with the signs the input
    // gives, in a view zoomed about its centre by a power of the square root of two.
    TextEntity t;
    t.att.colour = 2;
    t.x1 = shape & 1 ? 50 : 10;
    t.y1 = shape & 2 ? 35 : 5;
    t.content = QStringLiteral("^@BM%1,%2,%3")
                    .arg(NameOf(nameKind, dir))
                    .arg(shape & 1 ? -40 : 40)
                    .arg(shape & 2 ? -30 : 30);
    const double scale = 1.2 * std::pow(2.0, zoom / 2.0);
    const double cx = 30 + ((shape >> 2) % 8 - 4) * 6, cy = 20 + ((shape >> 5) % 8 - 4) * 5;
    DrawContext frameCtx = FuzzDrawContext();
    frameCtx.view.SetView(cx - kWidth / 2.0 / scale, cy - kHeight / 2.0 / scale, scale, kWidth,
                          kHeight);

    Drawing g;
    g.EditHeader([&](DrawingHeader& header) { header.paperCoordinates = true; });
    PictureFiles files({dir}, limits);
    DrawContext pictureCtx = frameCtx;
    pictureCtx.pictures = &files;
    QtCanvas frame(kWidth, kHeight), picture(kWidth, kHeight);
    frame.SetContext(&frameCtx);
    picture.SetContext(&pictureCtx);
    DrawImageFrame(g, frame, false, -1, t);
    DrawImageFrame(g, picture, false, -1, t);

    int fx0, fy0, fx1, fy1, px0, py0, px1, py1;
    if (!InkBox(frame.Image(), fx0, fy0, fx1, fy1)) {
        FUZZ_CHECK(!InkBox(picture.Image(), px0, py0, px1, py1), t.content);
    } else if (InkBox(picture.Image(), px0, py0, px1, py1)) {
        FUZZ_CHECK(px0 >= fx0 && py0 >= fy0 && px1 <= fx1 && py1 <= fy1, t.content);
    }
    return 0;
}
