// The faster redraw paths draw exactly the pixels of the plain one, on a generated drawing of
// every kind with two placed pictures under it (one opaque, one partly transparent on a
// greyed layer), at the fitted view, zoomed in about many points and panned half off the
// drawing: skipping the entities whose drawing lies outside the view, drawing curves from the
// pixels of their points, and drawing the picture on a thread of the drawing pool, whole or in
// bands on several threads at once.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "editor/PictureFiles.h"
#include "model/Drawing.h"
#include "model/ExtentsValues.h"
#include "render/DisplayAttributes.h"
#include "render/Primitives.h"
#include "render/QtCanvas.h"
#include "render/RedrawPicture.h"
#include "render/ScratchPoints.h"
#include "render/ViewFit.h"
#include "tests/StateScope.h"
#include "tests/TestSupport.h"
#include "tools/DrawingGen.h"

namespace {

constexpr int kW = 400;
constexpr int kH = 300;

class RedrawEqualTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureGuiApp();
        ASSERT_TRUE(dir_.isValid());
        DrawingGenOptions o;
        o.entities = 20000;
        const std::string bytes = GenerateDrawing(o);
        const QString fn = dir_.filePath("JWC_TEMP.TXT");
        WriteAll(fn, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        jg_.LoadExchangeFile(fn);
        jg_.ComputeExtents();
        AddPictures();
        ASSERT_TRUE(FitViewToExtents(scope_.View(), kW, kH));
    }

    // A picture of thin lines over most of the drawing, and a partly transparent one over a
    // corner of it on a greyed layer; both in the scratch folder, as the program finds them.
    void AddPictures() {
        QImage lines(300, 200, QImage::Format_RGB32);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                lines.setPixel(
                    x, y, x % 9 == 0 || y % 7 == 0 ? qRgb(0, 0, 0) : qRgb(x % 256, 200, y % 256));
        ASSERT_TRUE(lines.save(dir_.filePath(QStringLiteral("lines.bmp")), "BMP"));
        QImage glass(64, 48, QImage::Format_ARGB32);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) glass.setPixel(x, y, qRgba(200, x * 4, 40, y * 5));
        ASSERT_TRUE(glass.save(dir_.filePath(QStringLiteral("glass.png")), "PNG"));

        const double w = ExtMaxX - ExtMinX, h = ExtMaxY - ExtMinY;
        auto place = [&](double fx, double fy, double fw, double fh, const char* name, int lay) {
            auto& t = jg_.NewEntity(jg_.EntText, jg_.EntTextN, kKindText);
            t.att.LGrp = 0;
            t.att.Lay = lay;
            t.att.Col = 3;
            const double s = jg_.EntScale(0);
            t.x1 = (ExtMinX + fx * w) * s;
            t.y1 = (ExtMinY + fy * h) * s;
            t.st = QStringLiteral("^@BM%1,%2,%3").arg(QLatin1String(name)).arg(fw * w).arg(fh * h);
        };
        place(0.1, 0.1, 0.8, 0.7, "lines.bmp", 0);
        place(0.95, 0.9, -0.4, -0.5, "glass.png", 5);
        scope_.Attr().SetAttrLayer(5, 2, 1.0, QString(), QString());
        files_ = std::make_unique<PictureFiles>(QStringList{dir_.path()});
        scope_.Context().pictures = files_.get();
    }

    QImage Draw(bool cull) {
        jg_.ViewCullOn = cull;
        QtCanvas c(kW, kH);
        scope_.Use(c);
        DrawFullPicture(c, jg_, kW, kH);
        return c.Image();
    }

    // Views: the fit, then zoomed in 10 and 300 times about points spread over the drawing,
    // and the fit moved half its width to the side.
    template <class F>
    void ForEachView(F&& check) {
        const ViewWindow& v = scope_.View();
        const double minX = v.ViewMinX, minY = v.ViewMinY, scale = v.ViewScale;
        const double w = kW / scale, h = kH / scale;
        check("fitted");
        for (double zoom : {10.0, 300.0}) {
            for (int i = 0; i < 6; ++i) {
                const double cx = minX + w * (0.1 + 0.15 * i), cy = minY + h * (0.2 + 0.12 * i);
                ScopedView(cx - kW / (scale * zoom) / 2, cy - kH / (scale * zoom) / 2,
                           scale * zoom);
                check(QStringLiteral("zoom %1 at view %2").arg(zoom).arg(i).toStdString());
            }
        }
        ScopedView(minX + w / 2, minY - h / 3, scale);
        check("panned");
    }

    void ScopedView(double minX, double minY, double scale) {
        scope_.SetView(minX, minY, scale, kW, kH);
    }

    ProcessStateScope scope_;
    QTemporaryDir dir_;
    Drawing jg_;
    std::unique_ptr<PictureFiles> files_;
};

TEST_F(RedrawEqualTest, SkippingEntitiesOutsideTheViewKeepsEveryPixel) {
    ForEachView([&](const std::string& view) {
        const QImage plain = Draw(false);
        const QImage culled = Draw(true);
        EXPECT_TRUE(plain == culled) << view;
    });
}

TEST_F(RedrawEqualTest, CurvesDrawnFromTheirPixelsKeepEveryPixel) {
    const bool saved = FastCurvesOn;
    ForEachView([&](const std::string& view) {
        FastCurvesOn = false;
        const QImage walked = Draw(true);
        FastCurvesOn = true;
        const QImage fast = Draw(true);
        EXPECT_TRUE(walked == fast) << view;
    });
    FastCurvesOn = saved;
}

TEST_F(RedrawEqualTest, BandsOnSeveralThreadsDrawThePixelsOfOneThread) {
    // A grid drawn by every band, as the window draws its own.
    auto grid = [](Canvas& c) {
        GrPen(c, 0xC0C0C0, 0, 0);
        for (int x = 7; x < kW; x += 23) GrLine(c, x, 0, x, kH - 1);
    };
    // The pictures are there to be drawn.
    const QImage withPictures = Draw(true);
    scope_.Context().pictures = nullptr;
    ASSERT_FALSE(Draw(true) == withPictures);
    scope_.Context().pictures = files_.get();

    ForEachView([&](const std::string& view) {
        QtCanvas one(kW, kH);
        scope_.Use(one);
        DrawFullPicture(one, jg_, kW, kH, grid);
        for (int bands : {1, 2, 3}) {
            QtCanvas many(kW, kH, 0x123456);
            scope_.Use(many);
            DrawFullPictureBands(many, jg_, kW, kH, grid, bands);
            EXPECT_TRUE(one.Image() == many.Image()) << view << " in " << bands << " bands";
        }
    });
}

}  // namespace
