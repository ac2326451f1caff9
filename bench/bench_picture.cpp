// Placed pictures, each measure against a baseline done in the same run:
//   Picture6000x4000Fitted100k: the fitted redraw of the 100,000-entity drawing into
//     1600 x 1000 with a 6000 x 4000 picture under most of it, against the same redraw with
//     the picture's layer hidden (the drawing alone);
//   Picture6000x4000Zoomed20x100k: the same zoomed in 20 times onto the picture's lower left
//     corner, against the same zoomed redraw without the picture;
//   PictureDecode20MP: decoding a 20-megapixel BMP (5472 x 3648, 24 bits) into the picture
//     kept of it (reduced by 2 while its rows are read) with its halved levels, against Qt's
//     BMP reader giving the same reduced size (it reads the whole picture, then scales);
//   PictureFirstRedraw20MP: the first fitted redraw with that BMP under the 100k drawing
//     (found, read and decoded on the way), against a redraw once it is decoded: the delay a
//     picture adds to the first picture.
// The pictures are made once into the benchmarks' data folder. Redraws are drawn on a thread
// of the drawing pool, as the window's redraw draws them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <QFile>
#include <QImage>
#include <QImageReader>

#include "bench/BenchMeasure.h"
#include "editor/PictureFiles.h"
#include "model/Drawing.h"
#include "platform/PictureFile.h"
#include "render/DisplayAttributes.h"
#include "render/Picture.h"
#include "render/PictureDecode.h"
#include "render/QtCanvas.h"

namespace {

constexpr int kPictureLayer = 15 * 16 + 15;  // a layer the generated drawing leaves empty

// A w x h BMP of thin dark lines on a light, slowly changing ground, like a scanned plan,
// made once beside the generated drawings.
QString PicturePath(int w, int h) {
    const char* env = std::getenv("VANTLE_BENCH_DATA");
    const std::filesystem::path dir = env && *env ? env : "bench-data";
    std::filesystem::create_directories(dir);
    const std::filesystem::path path =
        dir / ("scan-" + std::to_string(w) + "x" + std::to_string(h) + ".bmp");
    if (!std::filesystem::exists(path)) {
        QImage img(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < w; ++x)
                row[x] = x % 97 < 2 || y % 89 < 2 ? qRgb(30, 30, 40)
                                                  : qRgb(235 + x % 20, 240, 225 + y % 30);
        }
        const std::string tmp = path.string() + ".part.bmp";
        if (!img.save(QString::fromStdString(tmp), "BMP")) std::abort();
        std::filesystem::rename(tmp, path);
    }
    return QString::fromStdString(path.string());
}

// The 100k drawing with an image reference under nine tenths of its width, on a layer of its
// own that the measures show or hide; the view fitted to the drawing without it.
struct PictureScene : RedrawScene {
    std::unique_ptr<PictureFiles> files;
    double cornerX = 0.0, cornerY = 0.0;  // the picture's lower left corner

    PictureScene(const QString& picture, int w, int h) : RedrawScene(100000) {
        const ExtentsBox& ext = jg.Extents();
        const double width = 0.9 * (ext.maxX - ext.minX);
        cornerX = ext.minX + 0.05 * (ext.maxX - ext.minX);
        cornerY = ext.minY + 0.05 * (ext.maxY - ext.minY);
        auto& t = jg.AppendRecord<kKindText>();
        t.att.layerGroup = kPictureLayer / 16;
        t.att.layer = kPictureLayer % 16;
        t.att.colour = 2;
        const double s = jg.EntityScale(t.att.layerGroup);
        t.x1 = cornerX * s;
        t.y1 = cornerY * s;
        t.content = QStringLiteral("^@BM%1,%2,%3").arg(picture).arg(width).arg(width * h / w);
        NewFiles();
    }

    // A picture source as a run starts with: nothing read yet.
    void NewFiles() {
        ctx.pictures = nullptr;
        files = std::make_unique<PictureFiles>(QStringList{});
        ctx.pictures = files.get();
    }
    void ShowPicture(bool shown) {
        attr->SetLayer(kPictureLayer, shown ? 1 : 3, 1.0, QString(), QString());
    }
};

// The redraw with the picture shown against the same redraw with its layer hidden.
void MeasureShownAgainstHidden(benchmark::State& state, PictureScene& scene, QtCanvas& canvas) {
    MeasurePair(
        state,
        [&] {
            scene.ShowPicture(true);
            scene.Draw(canvas);
        },
        [&] {
            scene.ShowPicture(false);
            scene.Draw(canvas);
        });
}

void Measure_Picture6000x4000Fitted100k(benchmark::State& state) {
    PictureScene scene(PicturePath(6000, 4000), 6000, 4000);
    QtCanvas canvas(kRedrawWidth, kRedrawHeight);
    scene.Draw(canvas);  // reads the picture
    MeasureShownAgainstHidden(state, scene, canvas);
}
BENCHMARK(Measure_Picture6000x4000Fitted100k)->Unit(benchmark::kMillisecond)->Iterations(5);

void Measure_Picture6000x4000Zoomed20x100k(benchmark::State& state) {
    PictureScene scene(PicturePath(6000, 4000), 6000, 4000);
    QtCanvas canvas(kRedrawWidth, kRedrawHeight);
    scene.Draw(canvas);
    const double scale = scene.View().ViewScale * 20;
    SetRedrawView(scene.View(), scene.cornerX - kRedrawWidth / scale / 2,
                  scene.cornerY - kRedrawHeight / scale / 2, scale);
    MeasureShownAgainstHidden(state, scene, canvas);
}
BENCHMARK(Measure_Picture6000x4000Zoomed20x100k)->Unit(benchmark::kMillisecond)->Iterations(5);

void Measure_PictureDecode20MP(benchmark::State& state) {
    EnsureBenchApp();
    const QString path = PicturePath(5472, 3648);
    QSize kept(2736, 1824);
    MeasurePair(
        state,
        [&] {
            const std::unique_ptr<QFile> f = platform::OpenRegularFile(path);
            const DecodedPicture p = PictureOf(DecodePicture(*f));
            kept = p.levels.empty() ? QSize() : p.levels[0].size();
        },
        [&] {
            QImageReader reader(path, "bmp");
            reader.setScaledSize(kept);
            benchmark::DoNotOptimize(reader.read().size());
        });
    state.counters["kept_w"] = kept.width();
    state.counters["kept_h"] = kept.height();
}
BENCHMARK(Measure_PictureDecode20MP)->Unit(benchmark::kMillisecond)->Iterations(3);

void Measure_PictureFirstRedraw20MP(benchmark::State& state) {
    PictureScene scene(PicturePath(5472, 3648), 5472, 3648);
    QtCanvas canvas(kRedrawWidth, kRedrawHeight);
    MeasurePair(
        state,
        [&] {
            scene.NewFiles();
            scene.Draw(canvas);
        },
        [&] { scene.Draw(canvas); });
}
BENCHMARK(Measure_PictureFirstRedraw20MP)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
