// Texts on the QImage canvas: where GDI-like text output puts its glyphs (cell corner,
// escapement, average width, vertical faces, measurement), and the texts of the text fixture
// drawn inside the cells their entities give them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/Drawing.h"
#include "platform/Locale.h"
#include "render/DrawEntities.h"
#include "render/QtCanvas.h"
#include "render/ScratchPoints.h"
#include "tests/StateScope.h"
#include "tests/TestSupport.h"
#include "util/Geometry.h"

namespace {

// The stored pictures hold the glyphs of the Linux build's FreeType with the system's hinting;
// the Windows build's Qt rasterises with its own FreeType and hinting, a pixel off here and
// there. There the pictures are not compared, and a squeezed glyph may be a pixel taller.
#ifdef _WIN32
constexpr const char* kLinuxGlyphPictures =
    "the stored glyph pictures come from the Linux build's font rasteriser";
constexpr int kHintingSlack = 1;
#else
constexpr int kHintingSlack = 0;
#endif

constexpr int kWhite = 0xFFFFFF;
const QString kGothic = QStringLiteral("ＭＳ ゴシック");

struct Ink {
    int count = 0;
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive bounding box
    int Width() const { return count ? x1 - x0 + 1 : 0; }
    int Height() const { return count ? y1 - y0 + 1 : 0; }
};

Ink InkOf(const QtCanvas& c) {
    Ink ink;
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            if (c.PixelAt(x, y) == kWhite) continue;
            ++ink.count;
            ink.x0 = std::min(ink.x0, x);
            ink.y0 = std::min(ink.y0, y);
            ink.x1 = std::max(ink.x1, x);
            ink.y1 = std::max(ink.y1, y);
        }
    }
    return ink;
}

LogFont Font(const QString& face, int height, int width = 0, int escapement = 0) {
    LogFont lf;
    lf.faceName = face;
    lf.height = height;
    lf.width = width;
    lf.escapement = escapement;
    return lf;
}

Ink Draw(const LogFont& lf, const QString& text, int x = 100, int y = 100) {
    QtCanvas c(200, 200, kWhite);
    c.SetFontHandle(lf);
    c.font.color = 0;
    c.TextOut(x, y, text);
    return InkOf(c);
}

class TextPixels : public ::testing::Test {
  protected:
    void SetUp() override { EnsureGuiApp(); }

    ProcessStateScope state_;
};

TEST_F(TextPixels, TheCellHangsFromItsTopLeftCornerTurnedByTheEscapement) {
    // A 40-pixel kanji at (100, 100): its cell is 40 x 40, turned about that corner.
    struct Case {
        int escapement;
        int x0, y0, x1, y1;  // the cell, exclusive right and bottom
    };
    const Case cases[] = {
        {0, 100, 100, 140, 140},   {900, 100, 60, 140, 100},  {1800, 60, 60, 100, 100},
        {2700, 60, 100, 100, 140}, {-900, 60, 100, 100, 140},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escapement);
        const Ink ink = Draw(Font(kGothic, -40, 0, c.escapement), QStringLiteral("漢"));
        ASSERT_GT(ink.count, 100);
        EXPECT_GE(ink.x0, c.x0);
        EXPECT_GE(ink.y0, c.y0);
        EXPECT_LT(ink.x1, c.x1);
        EXPECT_LT(ink.y1, c.y1);
        // The glyph fills most of its cell.
        EXPECT_GT(ink.Width(), 30);
        EXPECT_GT(ink.Height(), 30);
    }
}

TEST_F(TextPixels, HeightAverageWidthAndMeasurement) {
    // The mapped Gothic face has no internal leading: cell height and character height agree.
    const Ink cellHeight = Draw(Font(kGothic, 40), QStringLiteral("漢"));
    const Ink charHeight = Draw(Font(kGothic, -40), QStringLiteral("漢"));
    EXPECT_EQ(cellHeight.count, charHeight.count);
    EXPECT_EQ(cellHeight.Width(), charHeight.Width());

    // The average width of a 40-pixel Gothic is 20: width 10 halves the glyphs, 40 doubles.
    const Ink half = Draw(Font(kGothic, -40, 10), QStringLiteral("漢"));
    const Ink twice = Draw(Font(kGothic, -40, 40), QStringLiteral("漢"));
    EXPECT_NEAR(half.Width(), charHeight.Width() / 2.0, 2);
    EXPECT_NEAR(half.Height(), charHeight.Height(), kHintingSlack);
    EXPECT_NEAR(twice.Width(), charHeight.Width() * 2.0, 3);
    EXPECT_LT(twice.x1, 180);

    // Measuring: half-width characters advance half an em, full-width ones an em; the
    // proportional face measures narrow letters narrower.
    QtCanvas c(10, 10);
    c.SetFontName(kGothic);
    c.SetFontHeight(-400);
    EXPECT_EQ(c.TextExtent(QStringLiteral("A")), QSize(200, 400));
    EXPECT_EQ(c.TextExtent(QStringLiteral("ｱ")), QSize(200, 400));
    EXPECT_EQ(c.TextExtent(QStringLiteral("漢")), QSize(400, 400));
    EXPECT_EQ(c.TextExtent(QStringLiteral("AB漢")), QSize(800, 400));
    c.SetFontName(QStringLiteral("MS Gothic"));
    EXPECT_EQ(c.TextExtent(QStringLiteral("A")), QSize(200, 400));
    c.SetFontName(QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_LT(c.TextExtent(QStringLiteral("i")).width(), 150);
    EXPECT_EQ(c.TextExtent(QStringLiteral("漢")), QSize(400, 400));
}

TEST_F(TextPixels, StylesAndColour) {
    const Ink plain = Draw(Font(kGothic, -40), QStringLiteral("A"));
    LogFont bold = Font(kGothic, -40);
    bold.weight = 700;
    EXPECT_GT(Draw(bold, QStringLiteral("A")).count, plain.count * 1.2);
    LogFont under = Font(kGothic, -40);
    under.underline = true;
    const Ink u = Draw(under, QStringLiteral("A"));
    EXPECT_GT(u.count, plain.count);
    // The underline runs along the bottom of the 40-pixel cell (IPA's own underline position
    // lies a pixel lower than the Windows font's).
    EXPECT_GE(u.y1, 136);
    EXPECT_LE(u.y1, 141);

    QtCanvas c(200, 200, kWhite);
    c.SetFontHandle(Font(kGothic, -80));
    c.font.color = 0x0000FF;  // red
    c.TextOut(10, 10, QStringLiteral("■"));
    EXPECT_EQ(c.PixelAt(50, 50), 0x0000FF);
    EXPECT_EQ(c.PixelAt(5, 5), kWhite);
    // Characters off the picture are clipped without harm.
    c.TextOut(-1000, 190, QStringLiteral("漢"));
    c.TextOut(190, 190, QStringLiteral("漢"));
    c.TextOut(0, 0, QStringLiteral("AB漢"));
    c.TextOut(std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
              QStringLiteral("漢"));
    c.TextOut(std::numeric_limits<int>::min(), 0, QStringLiteral("漢"));
    // Absurd sizes are bounded: the glyph stays a few thousand pixels at most.
    c.SetFontHandle(Font(kGothic, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                         std::numeric_limits<int>::min()));
    c.TextOut(0, 0, QStringLiteral("漢"));
    EXPECT_EQ(c.TextExtent(QStringLiteral("漢")).height(), 2000);
}

TEST_F(TextPixels, VerticalFacesTurnFullWidthCharactersOnly) {
    // Escapement 2700 runs the text down the picture. A vertical face turns "一" back
    // upright, a plain face leaves it lying across the column.
    const Ink upright =
        Draw(Font(QStringLiteral("@") + kGothic, -40, 0, 2700), QStringLiteral("一"));
    const Ink lying = Draw(Font(kGothic, -40, 0, 2700), QStringLiteral("一"));
    ASSERT_GT(upright.count, 20);
    ASSERT_GT(lying.count, 20);
    EXPECT_GT(upright.Width(), 3 * upright.Height());
    EXPECT_GT(lying.Height(), 3 * lying.Width());
    // Both stay inside the 40 x 40 cell below and to the left of (100, 100).
    for (const Ink& ink : {upright, lying}) {
        EXPECT_GE(ink.x0, 60);
        EXPECT_LT(ink.x1, 100);
        EXPECT_GE(ink.y0, 100);
        EXPECT_LT(ink.y1, 140);
    }
    // Half-width characters are drawn the same with or without the vertical face.
    const Ink a1 = Draw(Font(QStringLiteral("@") + kGothic, -40, 0, 2700), QStringLiteral("A"));
    const Ink a2 = Draw(Font(kGothic, -40, 0, 2700), QStringLiteral("A"));
    EXPECT_EQ(a1.count, a2.count);
    EXPECT_EQ(a1.x0, a2.x0);
    EXPECT_EQ(a1.y1, a2.y1);
}

// ---- Vertical forms ----

// One character of a 40-pixel "@ＭＳ ゴシック" running down the picture from (100, 100), on a
// white 200 x 200 canvas: its cell is x 60 to 100, y 100 to 140, upright on the screen.
void DrawVertical(QtCanvas& c, const QString& ch) {
    c.SetFontHandle(Font(QStringLiteral("@") + kGothic, -40, 0, 2700));
    c.font.color = 0;
    c.TextOut(100, 100, ch);
}

Ink InkOfVertical(const QString& ch) {
    QtCanvas c(200, 200, kWhite);
    DrawVertical(c, ch);
    return InkOf(c);
}

// The lowest inked row of column x, or -1.
int LowestInkIn(const QtCanvas& c, int x) {
    for (int y = c.Height() - 1; y >= 0; --y)
        if (c.PixelAt(x, y) != kWhite) return y;
    return -1;
}

TEST_F(TextPixels, VerticalFacesDrawTheVerticalForms) {
    // The long-vowel mark stands along the column.
    const Ink bar = InkOfVertical(QStringLiteral("ー"));
    ASSERT_GT(bar.count, 20);
    EXPECT_GT(bar.Height(), 3 * bar.Width());

    // Brackets lie across the column: "（" as an arch opening downwards, its middle high and
    // its ends low.
    QtCanvas paren(200, 200, kWhite);
    DrawVertical(paren, QStringLiteral("（"));
    const Ink p = InkOf(paren);
    ASSERT_GT(p.count, 20);
    EXPECT_GT(p.Width(), 2 * p.Height());
    const int middle = LowestInkIn(paren, (p.x0 + p.x1) / 2);
    EXPECT_LT(middle, p.y0 + p.Height() / 2);
    EXPECT_GT(LowestInkIn(paren, p.x0 + 1), p.y0 + p.Height() / 2);
    EXPECT_GT(LowestInkIn(paren, p.x1 - 1), p.y0 + p.Height() / 2);

    // "「" as a bar across the top with its hook down at the right end.
    QtCanvas corner(200, 200, kWhite);
    DrawVertical(corner, QStringLiteral("「"));
    const Ink k = InkOf(corner);
    ASSERT_GT(k.count, 20);
    EXPECT_GT(k.Width(), k.Height());
    EXPECT_EQ(LowestInkIn(corner, k.x1), k.y1);
    EXPECT_LT(LowestInkIn(corner, k.x0), k.y0 + k.Height() / 2);

    // The ideographic comma and full stop sit in the upper-right quarter of the cell.
    for (const char16_t* ch : {u"、", u"。"}) {
        SCOPED_TRACE(QString::fromUtf16(ch).toStdString());
        const Ink dot = InkOfVertical(QString::fromUtf16(ch));
        ASSERT_GT(dot.count, 5);
        EXPECT_GE(dot.x0, 80);
        EXPECT_LT(dot.x1, 100);
        EXPECT_GE(dot.y0, 100);
        EXPECT_LT(dot.y1, 120);
    }
}

TEST_F(TextPixels, VerticalFacesLeaveCharactersWithoutVerticalFormsAsTheyWere) {
#ifdef _WIN32
    GTEST_SKIP() << kLinuxGlyphPictures;
#endif
    // A kanji, a full-width and a half-width digit, single and in a longer text, drawn as
    // before vertical forms were drawn (the picture in tests/data was made then).
    QtCanvas c(120, 200, kWhite);
    c.SetFontHandle(Font(QStringLiteral("@") + kGothic, -40, 0, 2700));
    c.font.color = 0;
    c.TextOut(80, 10, QStringLiteral("漢"));
    c.TextOut(80, 60, QStringLiteral("１"));
    c.TextOut(80, 110, QStringLiteral("1"));
    c.TextOut(80, 140, QStringLiteral("漢1"));
    const QImage expected(TestData(QStringLiteral("vertical_unchanged.png")));
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(c.Image().convertToFormat(QImage::Format_Grayscale8),
              expected.convertToFormat(QImage::Format_Grayscale8));
}

// ---- A varied set of characters, against a stored picture ----

// Characters of every kind of font the canvas makes: the mapped faces and their vertical
// forms, heights from 8 to 300 pixels as cell and as character heights, squeezed and
// stretched, turned to many escapements, bold, italic, underlined and struck out; single
// characters (the glyph masks) and longer texts. In greys on white, so that the picture is grey
// and the overlaps keep both glyphs.
QImage VariedCharacters() {
    const QString faces[] = {kGothic, QStringLiteral("@") + kGothic,
                             QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("@ＭＳ Ｐゴシック")};
    const int heights[] = {-8, 13, -20, 33, -64, 65, -100, 16, -12, 24, 150, -40, 10, -300};
    const int escapements[] = {0, 1, 450, 900, 1234, 1800, 2700, 3599, 2999, 611, 1350};
    const char16_t* const texts[] = {u"漢", u"A",  u"ｱ", u"ー", u"（",   u"、",
                                     u"。", u"「", u"g", u"1",  u"Wー漢"};
    QtCanvas c(640, 480, kWhite);
    unsigned seed = 12345;
    auto next = [&seed](unsigned n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % n);
    };
    for (int i = 0; i < 140; ++i) {
        LogFont lf = Font(faces[i % 4], heights[i % 14], 0, escapements[i % 11]);
        if (i % 5 == 2) lf.width = std::abs(lf.height) / 4 + 1;
        if (i % 7 == 3) lf.width = std::abs(lf.height);
        lf.weight = i % 6 == 1 ? 700 : 400;
        lf.italic = i % 8 == 5;
        lf.underline = i % 10 == 7;
        lf.strikeOut = i % 12 == 9;
        c.SetFontHandle(lf);
        const int grey = 20 + (i * 37) % 200;
        c.font.color = grey * 0x010101;
        c.TextOut(next(640), next(480), QString::fromUtf16(texts[i % 11]));
    }
    return c.Image().convertToFormat(QImage::Format_Grayscale8);
}

TEST_F(TextPixels, VariedCharactersDrawAsTheStoredPicture) {
#ifdef _WIN32
    GTEST_SKIP() << kLinuxGlyphPictures;
#endif
    // The picture was made by an earlier, slower way of rendering the glyphs: faster font and
    // glyph handling must give the same pixels. A differing picture is written beside the
    // test programs for a look.
    const QImage actual = VariedCharacters();
    const QImage expected(TestData(QStringLiteral("varied_characters.png")));
    const bool same = !expected.isNull() && actual == expected.convertToFormat(actual.format());
    if (!same) actual.save(QStringLiteral(VANTLE_BINARY_DIR "/varied_characters.actual.png"));
    EXPECT_TRUE(same) << "see " VANTLE_BINARY_DIR "/varied_characters.actual.png";
}

// ---- The text fixture ----

constexpr double kScale = 6.0;  // pixels per millimetre
constexpr int kW = 1230;
constexpr int kH = 870;

// The run of a text: from origin o along direction a, from a0 to a1; across it (to the left
// of the direction) from c0 to c1. first and last: the along-extent of the first and last
// characters, which must carry ink.
struct RunBox {
    int index;  // entity index in the fixture
    double ox, oy, a;
    double a0, a1, c0, c1;
    double first, last;
};

TEST_F(TextPixels, FixtureTextsSitInTheirCells) {
    Drawing jg;
    jg.LoadExchangeFile(TestData(QStringLiteral("text_sample.txt")));
    ASSERT_EQ(jg.Entities().texts.Count(), 10);
    state_.Context().sp.fileName = jg.Header().drawingFile;
    state_.Context().sp.scale = 1.0;
    state_.Context().sp.factor = 1.0;
    state_.Context().sp.now = QDateTime(QDate(2019, 5, 1), QTime(10, 0, 0));
    state_.SetView(0, 0, kScale, kW, kH);

    const RunBox boxes[] = {
        // "Horizontal 横書き ABC": 15 half-width and 3 full-width cells of 6 mm.
        {0, 10, 120, 0, 0, 63, 0, 6, 3, 3},
        // "Rotated 30° 回転", base point in the middle: 11 half and 3 full cells of 5 mm.
        {1, 60, 80, kPi / 6, -21.25, 21.25, -2.5, 2.5, 2.5, 5},
        // "縦書きの漢字かなカナ" down from (185, 130): ten upright 6 mm cells to its right
        // (the left of a text running down).
        {2, 185, 130, -kPi / 2, 0, 60, 0, 6, 6, 6},
        // "Mirrored 鏡像", width -5: from the end point (101, 20) leftwards, upside down, its
        // cells below the baseline (the left of a text running left).
        {3, 101, 20, kPi, 0, 32.5, 0, 5, 2.5, 5},
        // "%ss": "1"; "$F1": "plan"; "$J": "令和元年 5月 1日".
        {5, 110, 60, 0, 0, 2.5, 0, 5, 2.5, 2.5},
        {6, 110, 50, 0, 0, 10, 0, 5, 2.5, 2.5},
        {7, 110, 40, 0, 0, 40, 0, 5, 5, 5},
        // Control codes with spacing 0.5: 33 half-width cells of 2.75 and one of 5.5.
        {8, 10, 30, 0, 0, 96.25, 0, 5, 2.75, 5.5},
        // "ｶﾀｶﾅ ひらがな カタカナ 漢字": 7 half-width and 10 full-width cells of 4 mm.
        {9, 10, 10, 0, 0, 54, 0, 4, 2, 4},
    };
    const double margin = 2.0 / kScale;
    for (const RunBox& b : boxes) {
        SCOPED_TRACE(b.index);
        QtCanvas canvas(kW, kH, kWhite);
        state_.Use(canvas);
        DrawTextEntity(jg, canvas, false, -1, jg.Entities().texts[static_cast<size_t>(b.index)]);
        const double ca = std::cos(b.a);
        const double sa = std::sin(b.a);
        int ink = 0, outside = 0;
        double minAlong = 1e9, maxAlong = -1e9;
        for (int py = 0; py < kH; ++py) {
            for (int px = 0; px < kW; ++px) {
                if (canvas.PixelAt(px, py) == kWhite) continue;
                ++ink;
                const double wx = (px + 0.5) / kScale - b.ox;
                const double wy = (kH - py - 0.5) / kScale - b.oy;
                const double along = wx * ca + wy * sa;
                const double across = -wx * sa + wy * ca;
                if (along < b.a0 - margin || along > b.a1 + margin || across < b.c0 - margin ||
                    across > b.c1 + margin)
                    ++outside;
                minAlong = std::min(minAlong, along);
                maxAlong = std::max(maxAlong, along);
            }
        }
        EXPECT_GT(ink, 50);
        EXPECT_EQ(outside, 0);
        EXPECT_LT(minAlong, b.a0 + b.first);
        EXPECT_GT(maxAlong, b.a1 - b.last);
    }
}

}  // namespace
