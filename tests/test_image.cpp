// Image references: parsing of "^@BM" texts, and the hatched frame that stands for the picture.
#include <gtest/gtest.h>

#include "model/JwwGaibu2.h"
#include "render/QtCanvas.h"
#include "render/RecordingCanvas.h"
#include "render/UnitGval.h"
#include "tests/StateScope.h"
#include "util/MyFuncImage.h"

namespace {

struct SpecRow {
    const char* text;
    TImageSpec expected;
};

class ImageSpec : public ::testing::TestWithParam<SpecRow> {};

TEST_P(ImageSpec, Fields) {
    const SpecRow& row = GetParam();
    const QString text = QString::fromUtf8(row.text);
    const TImageSpec got = ParseImageSpec(text);
    const TImageSpec& want = row.expected;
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
TImageSpec Expected(const char* name, double w, double h, double r3 = 0, double r4 = 0,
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
    void SetUp() override { state_.SetView(0, 0, 2, 200, 100); }

    TJwwEntText Text(double x, double y, const char* st, int col = 5) {
        TJwwEntText t;
        t.att.Col = col;
        t.att.LGrp = 1;
        t.x1 = x;
        t.y1 = y;
        t.st = QString::fromUtf8(st);
        return t;
    }

    ProcessStateScope state_;
    TJGdata jg_;
    RecordingCanvas canvas_{200, 100};
};

TEST_F(ImageFrame, HatchedRectangleFromScaledBasePoint) {
    // Scale 100: the base point (1000, 500) is the sheet point (10, 5); the size 40 x 30 is
    // added in sheet millimetres, so the frame runs to (50, 35).
    jg_.LGrpScale[1] = 100.0;
    jg_.GLDrawImage(canvas_, false, -1, Text(1000, 500, "^@BMpic.bmp,40,30"));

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
    jg_.GLDrawImage(canvas, false, -1, Text(10, 5, "^@BMpic.bmp,40,30"));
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
    jg_.LGrpScale[1] = 100.0;
    jg_.Zusun = true;
    jg_.GLDrawImage(canvas_, false, -1, Text(10, 5, "^@BMpic.bmp,40,30"));
    const auto rects = canvas_.Of(RecordingCanvas::Op::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].pts[0], (DevPoint{20, 90}));
    EXPECT_EQ(rects[0].pts[1], (DevPoint{100, 30}));
}

TEST_F(ImageFrame, OverrideColourReplacesPenAndBrush) {
    jg_.GLDrawImage(canvas_, false, 0x123456, Text(10, 5, "^@BMpic.bmp,40,30"));
    const auto rects = canvas_.Of(RecordingCanvas::Op::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].pen.color, 0x123456);
    EXPECT_EQ(rects[0].brush.color, 0x123456);
    EXPECT_EQ(rects[0].brush.style, BrushStyle::BDiagonal);
}

TEST_F(ImageFrame, OrdinaryTextsDrawNothing) {
    for (const char* st : {"^@BMpic.bmp 40 30", "pic.bmp,40,30", "plain text"})
        jg_.GLDrawImage(canvas_, false, -1, Text(10, 5, st));
    EXPECT_TRUE(canvas_.calls.empty());
}

TEST_F(ImageFrame, WidthWithTrailingBlankCollapsesToALine) {
    // "40 " reads as 0: the frame is a vertical line at the base point.
    jg_.GLDrawImage(canvas_, false, -1, Text(10, 5, "^@BMpic.bmp,40 ,30"));
    EXPECT_TRUE(canvas_.Of(RecordingCanvas::Op::Rectangle).empty());
    const auto segs = canvas_.Segments();
    ASSERT_EQ(segs.size(), 1u);
    EXPECT_EQ(segs[0].first, (DevPoint{20, 90}));
    EXPECT_EQ(segs[0].second, (DevPoint{20, 30}));
}

TEST_F(ImageFrame, PartlyOutsideTheViewIsAHatchedPolygon) {
    // From (80, 40) over 40 x 30: it leaves the view on the right and at the top.
    jg_.GLDrawImage(canvas_, false, -1, Text(80, 40, "^@BMpic.bmp,40,30"));
    const auto polys = canvas_.Of(RecordingCanvas::Op::Polygon);
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0].brush.style, BrushStyle::BDiagonal);
    ASSERT_EQ(polys[0].pts.size(), 4u);
    EXPECT_EQ(polys[0].pts[0], (DevPoint{160, 100 - 80}));
    EXPECT_EQ(polys[0].pts[2], (DevPoint{240, 100 - 140}));
}

TEST_F(ImageFrame, EntirelyOutsideTheViewDrawsNothing) {
    jg_.GLDrawImage(canvas_, false, -1, Text(200, 5, "^@BMpic.bmp,40,30"));
    EXPECT_TRUE(canvas_.calls.empty());
}

}  // namespace
