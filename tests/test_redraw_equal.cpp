// The faster redraw paths draw exactly the pixels of the plain one, on a generated drawing of
// every kind, at the fitted view, zoomed in about many points and panned half off the
// drawing: skipping the entities whose drawing lies outside the view, and drawing the picture
// on a thread of the drawing pool, whole or in bands on several threads at once.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "model/JwwGaibu2.h"
#include "render/QtCanvas.h"
#include "render/RedrawPicture.h"
#include "render/UnitGra.h"
#include "render/UnitGval.h"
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
        jg_.OpenTempFile(fn);
        jg_.GetMinMaxZahyo();
        ASSERT_TRUE(FitViewToExtents(kW, kH));
    }

    QImage Draw(bool cull) {
        jg_.ViewCullOn = cull;
        QtCanvas c(kW, kH);
        DrawFullPicture(c, jg_, kW, kH);
        return c.Image();
    }

    // Views: the fit, then zoomed in 10 and 300 times about points spread over the drawing,
    // and the fit moved half its width to the side.
    template <class F>
    void ForEachView(F&& check) {
        const double minX = ViewMinX, minY = ViewMinY, scale = ViewScale;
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

    static void ScopedView(double minX, double minY, double scale) {
        ViewScale = scale;
        ViewMinX = minX;
        ViewMinY = minY;
        ViewMaxX = minX + kW / scale;
        ViewMaxY = minY + kH / scale;
    }

    ProcessStateScope scope_;
    QTemporaryDir dir_;
    TJGdata jg_;
};

TEST_F(RedrawEqualTest, SkippingEntitiesOutsideTheViewKeepsEveryPixel) {
    ForEachView([&](const std::string& view) {
        const QImage plain = Draw(false);
        const QImage culled = Draw(true);
        EXPECT_TRUE(plain == culled) << view;
    });
}

TEST_F(RedrawEqualTest, BandsOnSeveralThreadsDrawThePixelsOfOneThread) {
    // A grid drawn by every band, as the window draws its own.
    auto grid = [](Canvas& c) {
        GrPen(c, 0xC0C0C0, 0, 0);
        for (int x = 7; x < kW; x += 23) GrLine(c, x, 0, x, kH - 1);
    };
    ForEachView([&](const std::string& view) {
        QtCanvas one(kW, kH);
        DrawFullPicture(one, jg_, kW, kH, grid);
        for (int bands : {1, 2, 3}) {
            QtCanvas many(kW, kH, 0x123456);
            DrawFullPictureBands(many, jg_, kW, kH, grid, bands);
            EXPECT_TRUE(one.Image() == many.Image()) << view << " in " << bands << " bands";
        }
    });
}

}  // namespace
