// The faster redraw paths draw exactly the pixels of the plain one, on a generated drawing of
// every kind with two placed pictures under it (one opaque, one partly transparent on a
// greyed layer), at the fitted view, zoomed in about many points and panned half off the
// drawing: skipping the entities whose drawing lies outside the view, drawing curves from the
// pixels of their points, and drawing the picture on a thread of the drawing pool, whole or in
// bands on several threads at once. A picture in bands shows its context's moment in every band
// and stops when its caller says.
#include <gtest/gtest.h>

#include <atomic>

#include <QTemporaryDir>

#include "editor/PictureFiles.h"
#include "model/Drawing.h"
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
        ASSERT_TRUE(FitViewToExtents(scope_.View(), jg_.Extents(), kW, kH));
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

        const ExtentsBox ext = jg_.Extents();
        const double w = ext.maxX - ext.minX, h = ext.maxY - ext.minY;
        auto place = [&](double fx, double fy, double fw, double fh, const char* name, int lay) {
            auto& t = jg_.AppendRecord<kKindText>();
            t.att.layerGroup = 0;
            t.att.layer = lay;
            t.att.colour = 3;
            const double s = jg_.EntityScale(0);
            t.x1 = (ext.minX + fx * w) * s;
            t.y1 = (ext.minY + fy * h) * s;
            t.content =
                QStringLiteral("^@BM%1,%2,%3").arg(QLatin1String(name)).arg(fw * w).arg(fh * h);
        };
        place(0.1, 0.1, 0.8, 0.7, "lines.bmp", 0);
        place(0.95, 0.9, -0.4, -0.5, "glass.png", 5);
        scope_.Attr().SetLayer(5, 2, 1.0, QString(), QString());
        files_ = std::make_unique<PictureFiles>(QStringList{dir_.path()});
        scope_.Context().pictures = files_.get();
    }

    QImage Draw(bool cull) {
        scope_.Context().viewCull = cull;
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
    ForEachView([&](const std::string& view) {
        scope_.Context().fastCurves = false;
        const QImage walked = Draw(true);
        scope_.Context().fastCurves = true;
        const QImage fast = Draw(true);
        EXPECT_TRUE(walked == fast) << view;
    });
}

TEST_F(RedrawEqualTest, BandsOnSeveralThreadsDrawThePixelsOfOneThread) {
    // A grid drawn by every band, as the window draws its own.
    auto grid = [](Canvas& c) {
        SelectPen(c, 0xC0C0C0, 0, 0);
        for (int x = 7; x < kW; x += 23) DeviceLine(c, x, 0, x, kH - 1);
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

// Texts of today's date and of the second, tall enough to cross the boundaries between the
// bands of a picture drawn in two, three or four bands, show the moment and the locale of the
// picture's context in every band: the pixels are those of the same texts written out, drawn
// on one thread.
TEST(BandedPicture, ClockTextsAcrossTheBandsShowTheContextsMoment) {
    EnsureGuiApp();
    ProcessStateScope scope;
    scope.SetView(0, 0, 1.0, kW, kH);
    scope.Context().sp.now = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6));
    scope.Context().sp.locale.dateSeparator = QStringLiteral("-");
    // Rows 90 to 210 of the picture: across the boundaries at 150 (two bands), 100 and 200
    // (three) and 75, 150 and 225 (four).
    auto drawing = [](Drawing& jg, const QString& date, const QString& second) {
        for (const QString& line :
             {QStringLiteral("bz"), QStringLiteral("lg0"), QStringLiteral("ly0"),
              QStringLiteral("cn\"$ＭＳ ゴシック"), QStringLiteral("cc0"),
              QStringLiteral("cn0 30 120 0 2"), QStringLiteral("ch 10 90 1 0 \"") + date,
              QStringLiteral("ch 200 90 1 0 \"") + second})
            jg.ParseLine(line);
        ASSERT_EQ(jg.Entities().texts.Count(), 2);
    };
    Drawing token, written, blank;
    drawing(token, QStringLiteral("$j"), QStringLiteral("%S"));
    drawing(written, QStringLiteral("2001- 2/ 3"), QStringLiteral("06"));

    QtCanvas one(kW, kH), none(kW, kH);
    scope.Use(one);
    scope.Use(none);
    DrawFullPicture(one, written, kW, kH);
    DrawFullPicture(none, blank, kW, kH);
    ASSERT_FALSE(one.Image() == none.Image());
    for (int bands : {2, 3, 4}) {
        QtCanvas many(kW, kH, 0x123456);
        scope.Use(many);
        DrawFullPictureBands(many, token, kW, kH, {}, bands);
        EXPECT_TRUE(many.Image() == one.Image()) << bands << " bands";
    }
}

// The stop a waited picture is given is asked when it starts: true there draws what one
// thread draws with the stop flag set from the start (the frame and the first entity); never
// true, the whole picture.
TEST_F(RedrawEqualTest, BandsStopWhenTheirCallerSays) {
    std::atomic<bool> held{true};
    DrawContext stopped = scope_.Context();
    stopped.stop = &held;
    QtCanvas one(kW, kH);
    one.SetContext(&stopped);
    DrawFullPicture(one, jg_, kW, kH);
    const QImage full = Draw(true);
    ASSERT_FALSE(one.Image() == full);

    for (const bool stop : {true, false}) {
        QtCanvas many(kW, kH, 0x123456);
        scope_.Use(many);
        int asked = 0;
        DrawFullPictureBands(many, jg_, kW, kH, {}, 3, [&] {
            ++asked;
            return stop;
        });
        EXPECT_GE(asked, 1);
        EXPECT_TRUE(many.Image() == (stop ? one.Image() : full)) << stop;
    }
}

}  // namespace
