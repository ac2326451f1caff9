// Image references: parsing of "^@BM" texts, the hatched frame that stands for a picture that
// cannot be shown, and the picture itself, drawn from test-made files.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <functional>

#include <QDir>
#include <QTemporaryDir>

#include "editor/PictureFiles.h"
#include "model/Drawing.h"
#include "render/DisplayAttributes.h"
#include "render/DrawEntities.h"
#include "render/QtCanvas.h"
#include "render/RecordingCanvas.h"
#include "render/ScratchPoints.h"
#include "tests/StateScope.h"
#include "tests/TestSupport.h"
#include "util/ImageReference.h"

namespace {

struct SpecRow {
    const char* text;
    ImageReferenceSpec expected;
};

class ImageSpec : public ::testing::TestWithParam<SpecRow> {};

TEST_P(ImageSpec, Fields) {
    const SpecRow& row = GetParam();
    const QString text = QString::fromUtf8(row.text);
    const ImageReferenceSpec got = ParseImageSpec(text);
    const ImageReferenceSpec& want = row.expected;
    EXPECT_EQ(got.name, want.name);
    EXPECT_DOUBLE_EQ(got.width, want.width);
    EXPECT_DOUBLE_EQ(got.height, want.height);
    EXPECT_DOUBLE_EQ(got.real3, want.real3);
    EXPECT_DOUBLE_EQ(got.real4, want.real4);
    EXPECT_DOUBLE_EQ(got.real5, want.real5);
    EXPECT_DOUBLE_EQ(got.real6, want.real6);
    EXPECT_EQ(got.int1, want.int1);
    EXPECT_EQ(got.int2, want.int2);
    EXPECT_EQ(got.int3, want.int3);

    QString name;
    double w = -1, h = -1;
    ImageSpecSize(text, name, w, h);
    EXPECT_EQ(name, want.name);
    EXPECT_DOUBLE_EQ(w, want.width);
    EXPECT_DOUBLE_EQ(h, want.height);

    // The size alone, as the renderer and the extents take it.
    EXPECT_EQ(ImageSpecExtent(text, w, h), IsImageText(text));
    EXPECT_DOUBLE_EQ(w, want.width);
    EXPECT_DOUBLE_EQ(h, want.height);
}

// Defaults: name "", 0, 0, 0, 0, 1.0, 0, -1, -1, -1.
ImageReferenceSpec Expected(const char* name, double w, double h, double r3 = 0, double r4 = 0,
                            double r5 = 1.0, double r6 = 0, int i1 = -1, int i2 = -1, int i3 = -1) {
    return {QString::fromUtf8(name), w, h, r3, r4, r5, r6, i1, i2, i3};
}

const SpecRow kSpecRows[] = {
    // A single number makes a square picture.
    {"^@BMpic.bmp,20", Expected("pic.bmp", 20, 20)},
    {"^@BMpic.bmp,30,15,1,2,3,4", Expected("pic.bmp", 30, 15, 1, 2, 3, 4)},
    // A given first integer turns the missing ones into 0.
    {"^@BMpic.bmp,30,15,1,2,3,4,7", Expected("pic.bmp", 30, 15, 1, 2, 3, 4, 7, 0, 0)},
    {"^@BMpic.bmp,30,15,1,2,3,4,7,-1,8", Expected("pic.bmp", 30, 15, 1, 2, 3, 4, 7, 0, 8)},
    // A first integer of -1 leaves the others as read or at -1.
    {"^@BMpic.bmp,30,15,1,2,3,4,-1,5", Expected("pic.bmp", 30, 15, 1, 2, 3, 4, -1, 5, -1)},
    // The last field runs to the end; anything after a tenth comma is ignored.
    {"^@BMp,1,2,3,4,5,6,7,8,9", Expected("p", 1, 2, 3, 4, 5, 6, 7, 8, 9)},
    {"^@BMp,1,2,3,4,5,6,7,8,9,extra,10", Expected("p", 1, 2, 3, 4, 5, 6, 7, 8, 9)},
    // Names may be empty or hold blanks and non-ASCII characters.
    {"^@BM,10,5", Expected("", 10, 5)},
    {"^@BMC:\\図面 1\\写真.jpg,10,5", Expected("C:\\図面 1\\写真.jpg", 10, 5)},
    // A field that is not a complete number reads as 0; leading blanks are skipped.
    {"^@BMp,20 ,10", Expected("p", 0, 10)},
    {"^@BMp, 20,10", Expected("p", 20, 10)},
    {"^@BMp,abc,10", Expected("p", 0, 10)},
    {"^@BMp,2e1,1.5", Expected("p", 20, 1.5)},
    // The height is present (empty) after a trailing comma, so it is 0, not the width.
    {"^@BMp,20,", Expected("p", 20, 0)},
    {"^@BMp,", Expected("p", 0, 0)},
    // Not image references: no comma, another prefix, lower case.
    {"^@BMpic.bmp 20 10", Expected("", 0, 0)},
    {"pic.bmp,20,10", Expected("", 0, 0)},
    {"^@bmpic.bmp,20,10", Expected("", 0, 0)},
    {"", Expected("", 0, 0)},
};

INSTANTIATE_TEST_SUITE_P(Table, ImageSpec, ::testing::ValuesIn(kSpecRows));

TEST(ImageSpec, IsImageText) {
    EXPECT_TRUE(IsImageText(QStringLiteral("^@BM,")));
    EXPECT_FALSE(IsImageText(QStringLiteral("^@BM")));
    EXPECT_FALSE(IsImageText(QStringLiteral("x^@BM,1")));
}

// ---- The frame drawn for an image reference ----

class ImageFrame : public ::testing::Test {
  protected:
    // 2 pixels per millimetre over 200 x 100 pixels: world 0..100 x 0..50.
    void SetUp() override {
        state_.SetView(0, 0, 2, 200, 100);
        state_.Use(canvas_);
    }

    TextEntity Text(double x, double y, const char* st, int col = 5) {
        TextEntity t;
        t.att.colour = col;
        t.att.layerGroup = 1;
        t.x1 = x;
        t.y1 = y;
        t.content = QString::fromUtf8(st);
        return t;
    }

    ProcessStateScope state_;
    Drawing jg_;
    RecordingCanvas canvas_{200, 100};
};

TEST_F(ImageFrame, HatchedRectangleFromScaledBasePoint) {
    // Scale 100: the base point (1000, 500) is the sheet point (10, 5); the size 40 x 30 is
    // added in sheet millimetres, so the frame runs to (50, 35).
    jg_.EditHeader([&](DrawingHeader& header) { header.layerGroupScale[1] = 100.0; });
    DrawImageFrame(jg_, canvas_, false, -1, Text(1000, 500, "^@BMpic.bmp,40,30"));

    const auto rects = canvas_.Of(RecordingCanvas::Op::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].pts[0], (DevPoint{20, 100 - 10}));
    EXPECT_EQ(rects[0].pts[1], (DevPoint{100, 100 - 70}));
    const int pen5 = 192 + 0 * 256 + 192 * 65536;
    EXPECT_EQ(rects[0].brush.style, BrushStyle::BDiagonal);
    EXPECT_EQ(rects[0].brush.color, pen5);
    EXPECT_EQ(rects[0].pen.color, pen5);
    EXPECT_EQ(rects[0].pen.style, PenStyle::Solid);
}

TEST_F(ImageFrame, HatchedFramePixels) {
    // The frame (10, 5)-(50, 35) covers the device box x 20..100, y 30..90.
    QtCanvas canvas(200, 100);
    state_.Use(canvas);
    DrawImageFrame(jg_, canvas, false, -1, Text(10, 5, "^@BMpic.bmp,40,30"));
    const int pen5 = 192 + 0 * 256 + 192 * 65536;
    const int white = 0xFFFFFF;
    auto near = [&](int x0, int x1, int y0, int y1) {  // pen colour somewhere in the box
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (canvas.PixelAt(x, y) == pen5) return true;
        return false;
    };
    // The outline on all four sides, nothing outside.
    for (int y = 35; y <= 85; y += 10) {
        EXPECT_EQ(canvas.PixelAt(20, y), pen5) << y;
        EXPECT_TRUE(near(99, 100, y, y)) << y;
        EXPECT_EQ(canvas.PixelAt(18, y), white) << y;
        EXPECT_EQ(canvas.PixelAt(102, y), white) << y;
    }
    for (int x = 25; x <= 95; x += 10) {
        EXPECT_EQ(canvas.PixelAt(x, 30), pen5) << x;
        EXPECT_TRUE(near(x, x, 89, 90)) << x;
        EXPECT_EQ(canvas.PixelAt(x, 28), white) << x;
        EXPECT_EQ(canvas.PixelAt(x, 92), white) << x;
    }
    // Inside, a backward diagonal hatch ("/"): lines rising to the right every 8 pixels, in
    // the pen's colour over the untouched background.
    int inked = 0, total = 0;
    for (int y = 34; y < 84; ++y) {
        for (int x = 24; x < 88; ++x) {
            const int c = canvas.PixelAt(x, y);
            ASSERT_TRUE(c == pen5 || c == white) << x << ", " << y;
            EXPECT_EQ(c, canvas.PixelAt(x + 1, y - 1)) << x << ", " << y;
            EXPECT_EQ(c, canvas.PixelAt(x + 8, y)) << x << ", " << y;
            inked += c == pen5;
            ++total;
        }
    }
    EXPECT_EQ(inked * 8, total);
}

TEST_F(ImageFrame, PaperCoordinatesIgnoreTheScale) {
    jg_.EditHeader([&](DrawingHeader& header) { header.layerGroupScale[1] = 100.0; });
    jg_.EditHeader([&](DrawingHeader& header) { header.paperCoordinates = true; });
    DrawImageFrame(jg_, canvas_, false, -1, Text(10, 5, "^@BMpic.bmp,40,30"));
    const auto rects = canvas_.Of(RecordingCanvas::Op::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].pts[0], (DevPoint{20, 90}));
    EXPECT_EQ(rects[0].pts[1], (DevPoint{100, 30}));
}

TEST_F(ImageFrame, OverrideColourReplacesPenAndBrush) {
    DrawImageFrame(jg_, canvas_, false, 0x123456, Text(10, 5, "^@BMpic.bmp,40,30"));
    const auto rects = canvas_.Of(RecordingCanvas::Op::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].pen.color, 0x123456);
    EXPECT_EQ(rects[0].brush.color, 0x123456);
    EXPECT_EQ(rects[0].brush.style, BrushStyle::BDiagonal);
}

TEST_F(ImageFrame, OrdinaryTextsDrawNothing) {
    for (const char* st : {"^@BMpic.bmp 40 30", "pic.bmp,40,30", "plain text"})
        DrawImageFrame(jg_, canvas_, false, -1, Text(10, 5, st));
    EXPECT_TRUE(canvas_.calls.empty());
}

TEST_F(ImageFrame, WidthWithTrailingBlankCollapsesToALine) {
    // "40 " reads as 0: the frame is a vertical line at the base point.
    DrawImageFrame(jg_, canvas_, false, -1, Text(10, 5, "^@BMpic.bmp,40 ,30"));
    EXPECT_TRUE(canvas_.Of(RecordingCanvas::Op::Rectangle).empty());
    const auto segs = canvas_.Segments();
    ASSERT_EQ(segs.size(), 1u);
    EXPECT_EQ(segs[0].first, (DevPoint{20, 90}));
    EXPECT_EQ(segs[0].second, (DevPoint{20, 30}));
}

TEST_F(ImageFrame, PartlyOutsideTheViewIsAHatchedPolygon) {
    // From (80, 40) over 40 x 30: it leaves the view on the right and at the top.
    DrawImageFrame(jg_, canvas_, false, -1, Text(80, 40, "^@BMpic.bmp,40,30"));
    const auto polys = canvas_.Of(RecordingCanvas::Op::Polygon);
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0].brush.style, BrushStyle::BDiagonal);
    ASSERT_EQ(polys[0].pts.size(), 4u);
    EXPECT_EQ(polys[0].pts[0], (DevPoint{160, 100 - 80}));
    EXPECT_EQ(polys[0].pts[2], (DevPoint{240, 100 - 140}));
}

TEST_F(ImageFrame, EntirelyOutsideTheViewDrawsNothing) {
    DrawImageFrame(jg_, canvas_, false, -1, Text(200, 5, "^@BMpic.bmp,40,30"));
    EXPECT_TRUE(canvas_.calls.empty());
}

// ---- The picture drawn for an image reference ----

constexpr int kWhite = 0xFFFFFF;
constexpr int kPen5 = 192 + 0 * 256 + 192 * 65536;
// The test picture's quarters (0x00BBGGRR): red top left, white top right, black bottom
// left, blue bottom right.
constexpr int kRed = 40 * 65536 + 30 * 256 + 200;
constexpr int kBlack = 0;
constexpr int kBlue = 220 * 65536 + 60 * 256 + 30;

// A 40 x 30 picture of the four quarters.
QImage Quarters() {
    QImage img(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            const int c = y < 15 ? (x < 20 ? kRed : kWhite) : (x < 20 ? kBlack : kBlue);
            img.setPixel(x, y, QtCanvas::ToRgb32(c));
        }
    }
    return img;
}

class PictureDraw : public ::testing::Test {
  protected:
    // 2 pixels per millimetre over 200 x 100 pixels, as for the frame; the picture's
    // rectangle (10, 5)-(50, 35) is the device box x 20..99, y 30..89.
    void SetUp() override {
        EnsureGuiApp();
        state_.SetView(0, 0, 2, 200, 100);
        ASSERT_TRUE(drawing_.isValid() && exchange_.isValid());
        ASSERT_TRUE(Quarters().save(drawing_.filePath(QStringLiteral("quarters.bmp")), "BMP"));
        ASSERT_TRUE(Quarters().save(drawing_.filePath(QStringLiteral("quarters.png")), "PNG"));
        jg_.EditHeader([&](DrawingHeader& header) {
            header.drawingFile = drawing_.filePath(QStringLiteral("plan.jww"));
        });
        files_ = std::make_unique<PictureFiles>(
            PictureFiles::FoldersOf(jg_.Header().drawingFile, exchange_.path()));
        state_.Context().pictures = files_.get();
    }

    static TextEntity Ref(double x, double y, const QString& st, int lay = 0) {
        TextEntity t;
        t.att.colour = 5;
        t.att.layerGroup = 1;
        t.att.layer = lay;
        t.x1 = x;
        t.y1 = y;
        t.content = st;
        return t;
    }

    // The canvas after drawing the reference with the pictures of the fixture, or, with
    // framesOnly, without any picture source (the hatched frame).
    QImage Draw(const TextEntity& ref, bool framesOnly = false) {
        QtCanvas canvas(200, 100);
        state_.Use(canvas);
        state_.Context().pictures = framesOnly ? nullptr : files_.get();
        DrawImageFrame(jg_, canvas, false, -1, ref);
        state_.Context().pictures = files_.get();
        return canvas.Image();
    }

    // Each pixel of the device box x 20..99, y 30..89: the outline's colour on its edge, the
    // quarter's colour (as quarter() gives it) inside; white outside.
    static void ExpectQuarters(const QImage& img, int outline,
                               const std::function<int(int)>& quarter, const char* what) {
        int wrong = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 200; ++x) {
                int want = kWhite;
                if (x >= 20 && x < 100 && y >= 30 && y < 90) {
                    const bool edge = x == 20 || x == 99 || y == 30 || y == 89;
                    const int q = y < 60 ? (x < 60 ? kRed : kWhite) : (x < 60 ? kBlack : kBlue);
                    want = edge ? outline : quarter(q);
                }
                const int got = QtCanvas::FromRgb32(img.pixel(x, y));
                if (got != want && ++wrong <= 5)
                    ADD_FAILURE() << what << ": pixel " << x << ", " << y << " is " << std::hex
                                  << got << ", not " << want;
            }
        }
        EXPECT_EQ(wrong, 0) << what;
    }

    ProcessStateScope state_;
    QTemporaryDir drawing_, exchange_;
    Drawing jg_;
    std::unique_ptr<PictureFiles> files_;
};

TEST_F(PictureDraw, BmpAndPngFillThePredictedRectangleUnmirrored) {
    // Every way of placing the same rectangle: the picture's top left quarter stays at the
    // top left, whatever the signs of the size.
    const char* refs[] = {
        "^@BMquarters.bmp,40,30",   "^@BMquarters.png,40,30",
        "^@BMquarters.bmp,-40,-30",  // from (50, 35) to the left and down
        "^@BMquarters.png,-40,30",   // from (50, 5) to the left
        "^@BMquarters.bmp,40,-30",   // from (10, 35) down
    };
    const double bases[][2] = {{10, 5}, {10, 5}, {50, 35}, {50, 5}, {10, 35}};
    for (size_t i = 0; i < std::size(refs); ++i) {
        jg_.EditHeader([&](DrawingHeader& header) {
            header.layerGroupScale[1] = 100.0;
        });  // the base point is in file units, the size is not
        const QImage img = Draw(Ref(bases[i][0] * 100, bases[i][1] * 100, refs[i]));
        ExpectQuarters(
            img, kPen5, [](int q) { return q; }, refs[i]);
    }
}

TEST_F(PictureDraw, HiddenLayerHidesItGreyedLayerFadesIt) {
    state_.Attr().SetLayer(1 * 16 + 1, 3, 1.0, QString(), QString());
    state_.Attr().SetLayer(1 * 16 + 2, 2, 1.0, QString(), QString());
    auto& hidden = jg_.AppendRecord<kKindText>();
    hidden = Ref(10, 5, QStringLiteral("^@BMquarters.bmp,40,30"), 1);
    QtCanvas canvas(200, 100);
    state_.Use(canvas);
    DrawAll(jg_, canvas);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) ASSERT_EQ(canvas.PixelAt(x, y), kWhite) << x << ", " << y;

    // Greyed: black shows in the layer's grey, white as the background, the colours between
    // them; the outline is grey like the layer's lines.
    const int grey = state_.Attr().GreyColour();
    const QImage img = Draw(Ref(10, 5, QStringLiteral("^@BMquarters.png,40,30"), 2));
    const int red = QtCanvas::FromRgb32(img.pixel(30, 40));
    const int blue = QtCanvas::FromRgb32(img.pixel(80, 80));
    auto between = [&](int c) {
        for (int shift = 0; shift < 24; shift += 8) {
            const int v = (c >> shift) & 0xFF, lo = (grey >> shift) & 0xFF;
            if (v < lo || v > 0xFF) return false;
        }
        return c != grey && c != kWhite;
    };
    EXPECT_TRUE(between(red)) << std::hex << red;
    EXPECT_TRUE(between(blue)) << std::hex << blue;
    EXPECT_NE(red, blue);
    ExpectQuarters(
        img, grey,
        [&](int q) {
            return q == kBlack ? grey : q == kWhite ? kWhite : q == kRed ? red : blue;
        },
        "greyed");
}

TEST_F(PictureDraw, FilesThatCannotBeShownGiveTheHatchedFrame) {
    const QImage quarters = Quarters();
    WriteAll(drawing_.filePath(QStringLiteral("empty.bmp")), {});
    WriteAll(drawing_.filePath(QStringLiteral("corrupt.png")), "\x89PNG\r\n\x1a\n not really");
    QByteArray bmp = ReadAll(drawing_.filePath(QStringLiteral("quarters.bmp")));
    WriteAll(drawing_.filePath(QStringLiteral("cut.bmp")), bmp.left(bmp.size() / 2));
    const char* names[] = {"missing.bmp", "empty.bmp", "corrupt.png", "cut.bmp", ""};
    for (const char* name : names) {
        const TextEntity ref = Ref(10, 5, QStringLiteral("^@BM%1,40,30").arg(name));
        const QImage frame = Draw(ref, true);
        EXPECT_EQ(QtCanvas::FromRgb32(frame.pixel(20, 50)), kPen5);  // the hatched frame
        EXPECT_TRUE(Draw(ref) == frame) << name;
    }
}

TEST_F(PictureDraw, RelativeNamesBesideTheDrawingFileFirst) {
    // The exchange file's folder holds another picture of the same name, all green, and one
    // only it has.
    QImage green(40, 30, QImage::Format_RGB32);
    green.fill(QColor(0, 200, 0));
    ASSERT_TRUE(green.save(exchange_.filePath(QStringLiteral("quarters.bmp")), "BMP"));
    ASSERT_TRUE(green.save(exchange_.filePath(QStringLiteral("green.bmp")), "BMP"));
    ExpectQuarters(
        Draw(Ref(10, 5, QStringLiteral("^@BMquarters.bmp,40,30"))), kPen5, [](int q) { return q; },
        "beside the drawing");
    const QImage img = Draw(Ref(10, 5, QStringLiteral("^@BMgreen.bmp,40,30")));
    EXPECT_EQ(QtCanvas::FromRgb32(img.pixel(30, 40)), 200 * 256);
    // A sub-folder, and an absolute name.
    ASSERT_TRUE(QDir(drawing_.path()).mkdir(QStringLiteral("scans")));
    ASSERT_TRUE(green.save(drawing_.filePath(QStringLiteral("scans/g.png")), "PNG"));
    for (const QString& name :
         {QStringLiteral("scans/g.png"), drawing_.filePath(QStringLiteral("scans/g.png"))}) {
        const QImage sub =
            Draw(Ref(10, 5, QStringLiteral("^@BM") + name + QStringLiteral(",40,30")));
        EXPECT_EQ(QtCanvas::FromRgb32(sub.pixel(30, 40)), 200 * 256) << qPrintable(name);
    }
}

TEST_F(PictureDraw, AFifoNamedAsThePictureIsNotOpened) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows file systems hold no FIFOs";
#else
    // The test holds the FIFO open itself, so that an open that waited for a writer would
    // return at once instead of hanging; what it wrote there stays unread.
    const QString fifo = drawing_.filePath(QStringLiteral("pipe.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const int held = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(held, 0);
    const QByteArray png = ReadAll(drawing_.filePath(QStringLiteral("quarters.png")));
    ASSERT_EQ(::write(held, png.constData(), png.size()), png.size());

    const TextEntity ref = Ref(10, 5, QStringLiteral("^@BMpipe.png,40,30"));
    EXPECT_TRUE(Draw(ref) == Draw(ref, true));
    EXPECT_EQ(files_->FilesRead(), 0);
    QByteArray back(png.size() + 1, '\0');
    EXPECT_EQ(::read(held, back.data(), back.size()), png.size());
    ::close(held);
#endif
}

TEST_F(PictureDraw, EachFileIsReadOncePerRun) {
    // Two names of one file, drawn again and again.
    ASSERT_TRUE(QDir(drawing_.path()).mkdir(QStringLiteral("sub")));
    for (int i = 0; i < 3; ++i) {
        Draw(Ref(10, 5, QStringLiteral("^@BMquarters.bmp,40,30")));
        Draw(Ref(10, 5, QStringLiteral("^@BMsub/../quarters.bmp,40,30")));
    }
    EXPECT_EQ(files_->FilesRead(), 1);
    Draw(Ref(10, 5, QStringLiteral("^@BMquarters.png,40,30")));
    EXPECT_EQ(files_->FilesRead(), 2);
    // A rectangle off the canvas does not even read its picture.
    Draw(Ref(500, 5, QStringLiteral("^@BMgreen.png,40,30")));
    WriteAll(drawing_.filePath(QStringLiteral("late.png")),
             ReadAll(drawing_.filePath(QStringLiteral("quarters.png"))));
    Draw(Ref(500, 5, QStringLiteral("^@BMlate.png,40,30")));
    EXPECT_EQ(files_->FilesRead(), 2);
}

TEST_F(PictureDraw, ZoomedFarInOnlyTheVisiblePartIsDrawn) {
    // A million pixels a millimetre about the picture's centre (30, 20): its box is 40
    // million pixels across, and the four quarters meet in the middle of the canvas.
    const double scale = 1e6;
    state_.SetView(30 - 100 / scale, 20 - 50 / scale, scale, 200, 100);
    QtCanvas canvas(200, 100);
    state_.Use(canvas);
    DrawImageFrame(jg_, canvas, false, -1, Ref(10, 5, QStringLiteral("^@BMquarters.png,40,30")));
    EXPECT_EQ(canvas.PixelAt(0, 0), kRed);
    EXPECT_EQ(canvas.PixelAt(99, 49), kRed);
    EXPECT_EQ(canvas.PixelAt(100, 49), kWhite);
    EXPECT_EQ(canvas.PixelAt(99, 50), kBlack);
    EXPECT_EQ(canvas.PixelAt(199, 99), kBlue);
}

}  // namespace
