// vantle-render: draws an exchange file into a PNG picture, as the window shows it after
// fitting the whole drawing: the extents fill nine tenths of the picture, centred, over the
// cleared background with the blue frame and the origin mark.
//
//     vantle-render IN.TXT OUT.png [WIDTH HEIGHT]
//
// The picture is 1200 x 800 pixels unless WIDTH and HEIGHT are given. The pictures of image
// references are looked for as the program looks for them, with the input file's folder in
// place of the program's. Exit status: 0 written, 1 the input could not be read (or is no
// regular file) or the picture not written, 2 wrong arguments.
#include <cstdio>
#include <memory>

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QString>

#include "editor/PictureFiles.h"
#include "model/Drawing.h"
#include "platform/Locale.h"
#include "render/DisplayAttributes.h"
#include "render/DrawContext.h"
#include "render/QtCanvas.h"
#include "render/RedrawPicture.h"
#include "render/TokenText.h"
#include "render/ViewFit.h"

namespace {

constexpr int kDefaultWidth = 1200;
constexpr int kDefaultHeight = 800;
constexpr int kMaxSide = 16384;

int Usage() {
    std::fprintf(stderr,
                 "usage: vantle-render IN.TXT OUT.png [WIDTH HEIGHT]\n"
                 "  draws the exchange file IN.TXT fitted into a WIDTH x HEIGHT picture\n"
                 "  (default %d x %d, each side 1..%d pixels)\n",
                 kDefaultWidth, kDefaultHeight, kMaxSide);
    return 2;
}

// A picture side from the command line: a whole number of 1..kMaxSide pixels, else 0.
int ParseSide(const char* arg) {
    bool ok = false;
    const int v = QByteArray(arg).toInt(&ok);
    return ok && v >= 1 && v <= kMaxSide ? v : 0;
}

// The values special text tokens show, as the window sets them when it is first shown, with
// the moment of the picture.
SpecialTextValues SpecialTextValuesOf(const Drawing& jg) {
    const QDateTime now = platform::LocalNow();
    SpecialTextValues sp;
    sp.fileName = jg.Header().drawingFile;
    sp.time = QStringLiteral("0:00");
    sp.m1 = QStringLiteral("%m1");
    sp.m2 = QStringLiteral("%m2");
    sp.scale = jg.Header().layerGroupScale[static_cast<size_t>(jg.Current().layerGroup & 15)];
    sp.factor = 1.0;
    sp.fileDate = FileDateOf(sp.fileName, now);
    sp.now = now;
    return sp;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) return Usage();
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    if (argc == 5) {
        width = ParseSide(argv[3]);
        height = ParseSide(argv[4]);
        if (width == 0 || height == 0) return Usage();
    }
    const QString in = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);

    // Only a regular file is a drawing: opening a FIFO without a writer would block forever,
    // and a directory or a device holds no exchange file.
    if (const QFileInfo info(in); info.exists() && !info.isFile()) {
        std::fprintf(stderr, "vantle-render: %s is not a regular file\n", argv[1]);
        return 1;
    }

    // Texts need fonts, and fonts need a GUI application; without a display it runs on the
    // offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

    // The model reads a missing or unreadable file as an empty drawing; here that is an error.
    {
        QFile probe(in);
        if (!probe.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "vantle-render: cannot read %s: %s\n", argv[1],
                         qPrintable(probe.errorString()));
            return 1;
        }
    }

    int status = 0;
    {
        const std::unique_ptr<DisplayAttributes> attr = CreateDisplayAttributes();
        Drawing jg;
        jg.LoadExchangeFile(in);
        PictureFiles pictures(
            PictureFiles::FoldersOf(jg.Header().drawingFile, QFileInfo(in).absolutePath()));
        DrawContext ctx;
        ctx.attr = attr.get();
        ctx.pictures = &pictures;
        ctx.sp = SpecialTextValuesOf(jg);
        jg.ComputeExtents();
        FitViewToExtents(ctx.view, jg.Extents(), width, height);

        QtCanvas canvas(width, height);
        canvas.SetContext(&ctx);
        DrawFullPictureBands(canvas, jg, width, height, {}, RedrawBands());

        QImageWriter writer(out, "png");
        if (!writer.write(canvas.Image())) {
            std::fprintf(stderr, "vantle-render: cannot write %s: %s\n", argv[2],
                         qPrintable(writer.errorString()));
            status = 1;
        } else {
            std::printf("%s: %d x %d pixels, %d entities\n", argv[2], width, height,
                        jg.Entities().order.Count());
        }
    }
    return status;
}
