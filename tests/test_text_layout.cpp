// Text layout on a recording canvas: base point codes, rotation, vertical writing and font
// names, the size check, mirrored text, layout suffixes, proportional text and characters.
#include <gtest/gtest.h>

#include <cmath>

#include "model/Drawing.h"
#include "render/DrawEntities.h"
#include "render/Primitives.h"
#include "render/RecordingCanvas.h"
#include "render/ScratchPoints.h"
#include "tests/StateScope.h"
#include "util/Geometry.h"

namespace {

constexpr double kScale = 10.0;  // pixels per millimetre
constexpr int kHeight = 800;

struct Out {
    QString text;
    DevPoint at;
    LogFont lf;
    int color;
    QString fontName;
    int style;
};

std::vector<Out> Texts(const RecordingCanvas& c) {
    std::vector<Out> out;
    for (const auto& call : c.Of(RecordingCanvas::Op::TextOut))
        out.push_back({call.text, call.pts[0], call.font.handle, call.font.color, call.font.name,
                       call.font.style});
    return out;
}

// Device point of a world point, written out independently of the code under test.
DevPoint Dev(double x, double y) {
    return {static_cast<int>(std::lround(x * kScale)),
            kHeight - static_cast<int>(std::lround(y * kScale))};
}

class TextLayout : public ::testing::Test {
  protected:
    void SetUp() override {
        state_.SetView(0.0, 0.0, kScale, 1000, kHeight);
        state_.Context().sp.fileName = QStringLiteral("a^!b");
        state_.Use(canvas);
    }

    TextEntity Entity(const QString& st) const {
        TextEntity e;
        e.att.layerGroup = 0;
        e.att.layer = 0;
        e.att.colour = 2;
        e.width = 4.0;
        e.height = 5.0;
        e.spacing = 0.0;
        e.x1 = 50.0;
        e.y1 = 40.0;
        e.x2 = 1.0;
        e.y2 = 0.0;
        e.font = QStringLiteral("ＭＳ ゴシック");
        e.content = st;
        return e;
    }

    ProcessStateScope state_;
    Drawing jg;
    RecordingCanvas canvas{1000, kHeight};
};

TEST_F(TextLayout, BasePointCodes) {
    jg.EditHeader([&](DrawingHeader& header) { header.paperCoordinates = true; });
    // "AB": length L = 2 half-width cells of 2 mm = 4, height H = 5, base point (50, 40).
    struct Case {
        int cc;
        double u, v;  // start point offset along and across the text
    };
    const Case cases[] = {
        {0, 0, 0},  {1, -2, 0},  {2, -4, 0},  {3, 0, -2.5}, {4, -2, -2.5}, {5, -4, -2.5},
        {6, 0, -5}, {7, -2, -5}, {8, -4, -5}, {9, 0, 0},    {-1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cc);
        canvas.Clear();
        TextEntity e = Entity(QStringLiteral("AB"));
        e.anchor = c.cc;
        DrawTextEntity(jg, canvas, false, -1, e);
        const auto t = Texts(canvas);
        ASSERT_EQ(t.size(), 2u);
        // The character's cell top is the character height above the start point.
        EXPECT_EQ(t[0].at, Dev(50 + c.u, 40 + c.v + 5));
        EXPECT_EQ(t[1].at, Dev(50 + c.u + 2, 40 + c.v + 5));
        EXPECT_EQ(t[0].lf.escapement, 0);
    }
}

TEST_F(TextLayout, RotatedTextAndLayerGroupScale) {
    jg.EditHeader([&](DrawingHeader& header) { header.paperCoordinates = false; });
    jg.EditHeader([&](DrawingHeader& header) { header.layerGroupScale[3] = 2.0; });
    TextEntity e = Entity(QStringLiteral("AB"));
    e.att.layerGroup = 3;
    e.x1 = 100.0;  // base point (50, 40) on the sheet
    e.y1 = 80.0;
    e.x2 = 0.0;  // upwards
    e.y2 = 7.0;
    e.anchor = 4;
    DrawTextEntity(jg, canvas, false, -1, e);
    const auto t = Texts(canvas);
    ASSERT_EQ(t.size(), 2u);
    // Along the text is +y, across it -x: the start is 2 below and 2.5 right of the base
    // point, and the cell top lies 5 further left.
    EXPECT_EQ(t[0].at, Dev(50 + 2.5 - 5, 40 - 2));
    EXPECT_EQ(t[1].at, Dev(50 + 2.5 - 5, 40 - 2 + 2));
    EXPECT_EQ(t[0].lf.escapement, 900);
}

TEST_F(TextLayout, TextWithoutDirectionRunsAlongX) {
    jg.EditHeader([&](DrawingHeader& header) { header.paperCoordinates = true; });
    TextEntity e = Entity(QStringLiteral("AB"));
    e.x2 = 0.0;
    e.y2 = 0.0;
    DrawTextEntity(jg, canvas, false, -1, e);
    const auto t = Texts(canvas);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1].at, Dev(52, 45));
    EXPECT_EQ(t[1].lf.escapement, 0);
}

TEST_F(TextLayout, VerticalTextFontNamesAndFlags) {
    jg.EditHeader([&](DrawingHeader& header) { header.paperCoordinates = true; });
    struct Case {
        int no;
        QString fo;
        QString name;
        int flags;
    };
    const Case cases[] = {
        {1, QStringLiteral("ＭＳ ゴシック!"), QStringLiteral("@ＭＳ ゴシック"), 1},
        {0, QStringLiteral("<ＭＳ 明朝>/"), QStringLiteral("ＭＳ 明朝"), 2},
        {0, QStringLiteral("ＭＳ ゴシック!/"), QStringLiteral("ＭＳ ゴシック"), 3},
        {0, QStringLiteral("ＭＳ ゴシック/!"), QStringLiteral("ＭＳ ゴシック"), 3},
        {1, QStringLiteral("<ＭＳ 明朝>"), QStringLiteral("@ＭＳ 明朝"), 0},
        {0, QStringLiteral("Arial"), QStringLiteral("Arial"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fo.toStdString());
        canvas.Clear();
        TextEntity e = Entity(QStringLiteral("漢"));
        e.kind = c.no;
        e.font = c.fo;
        DrawTextEntity(jg, canvas, false, -1, e);
        const auto t = Texts(canvas);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].lf.faceName, c.name);
        EXPECT_EQ(t[0].fontName, c.name);
        EXPECT_EQ(t[0].style, c.flags);
        EXPECT_EQ(t[0].lf.weight, (c.flags & 1) ? 700 : 400);
        EXPECT_EQ(t[0].lf.italic, (c.flags & 2) != 0);
        EXPECT_EQ(t[0].lf.charSet, 77);
        // Vertical writing swaps the sizes: height mw = 4, width mh = 5.
        const double h = c.no == 1 ? 4.0 : 5.0;
        const double w = c.no == 1 ? 5.0 : 4.0;
        EXPECT_EQ(t[0].lf.height, std::lround(h * kScale));
        EXPECT_EQ(t[0].lf.width, std::lround(w * kScale / 2));
        EXPECT_EQ(t[0].at, Dev(50, 40 + h));
    }
}

TEST_F(TextLayout, ImageReferencesAndColours) {
    jg.EditHeader([&](DrawingHeader& header) { header.paperCoordinates = true; });
    DrawTextEntity(jg, canvas, false, -1, Entity(QStringLiteral("^@BMpic.bmp,20,10")));
    EXPECT_TRUE(canvas.calls.empty());
    DrawTextEntity(jg, canvas, false, -1, Entity(QStringLiteral("^@BMpic")));  // no "," : a text
    EXPECT_EQ(Texts(canvas).size(), 7u);

    canvas.Clear();
    TextEntity e = Entity(QStringLiteral("A"));
    e.att.colour = 3;
    DrawTextEntity(jg, canvas, false, -1, e);
    DrawTextEntity(jg, canvas, false, 0x123456, e);
    const auto t = Texts(canvas);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].color, 0x00C000);  // pen 3
    EXPECT_EQ(t[1].color, 0x123456);
}

TEST_F(TextLayout, SizeCheckDrawsAThickLine) {
    // Width 1 mm is 10 pixels; heights below 6 or above 1000 pixels become a line from the
    // start point to the end point.
    struct Case {
        double h, w;
        bool chars;
    };
    const Case cases[] = {
        {0.5, 1.0, false}, {0.6, 1.0, true},   {100.0, 1.0, true}, {100.01, 1.0, false},
        {0.0, 1.0, false}, {1.0, 0.59, false}, {1.0, -1.0, true},  {NAN, 1.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h);
        canvas.Clear();
        DrawTextLine(canvas, 0, QStringLiteral("F"), 50, 40, 60, 40, c.h, c.w, 0,
                     QStringLiteral("AB"));
        if (c.chars) {
            EXPECT_EQ(Texts(canvas).size(), 2u);
            EXPECT_TRUE(canvas.Segments().empty());
        } else {
            EXPECT_TRUE(Texts(canvas).empty());
            const auto segs = canvas.Segments();
            ASSERT_EQ(segs.size(), 1u);
            EXPECT_EQ(segs[0].first, Dev(50, 40));
            EXPECT_EQ(segs[0].second, Dev(60, 40));
            EXPECT_EQ(canvas.Of(RecordingCanvas::Op::LineTo)[0].pen.width, 3);
        }
    }
    canvas.Clear();
    DrawTextLine(canvas, 0, QStringLiteral("F"), 50, 40, 60, 40, 5, 4, 0, QString());
    EXPECT_TRUE(canvas.calls.empty());
}

TEST_F(TextLayout, MirroredTextRunsBackFromTheEndPoint) {
    DrawTextLine(canvas, 0, QStringLiteral("F"), 50, 40, 60, 40, 5, -4, 0, QStringLiteral("AB"));
    const auto t = Texts(canvas);
    ASSERT_EQ(t.size(), 2u);
    // Direction turned half a turn: the cell top is below the baseline, the run goes left.
    EXPECT_EQ(t[0].at, Dev(60, 35));
    EXPECT_EQ(t[1].at, Dev(58, 35));
    EXPECT_EQ(t[0].lf.escapement, 1800);
    EXPECT_EQ(t[0].lf.width, 20);
}

// Start positions along x of the characters drawn, in millimetres from the start point.
std::vector<double> Positions(const std::vector<Out>& t, double sx) {
    std::vector<double> xs;
    for (const Out& o : t) xs.push_back(o.at.x / kScale - sx);
    return xs;
}

TEST_F(TextLayout, LayoutSuffixes) {
    struct Case {
        QString text;
        double w, d;
        QString drawn;           // the characters drawn, in order
        std::vector<double> xs;  // their positions
        double fontWidth;        // the character width they are drawn with
    };
    const Case cases[] = {
        // The removed half-width dot's cell is spread over the gaps: C ends at 8, where the
        // dot ended.
        {QStringLiteral("ABC･"), 4, 0, QStringLiteral("ABC"), {0, 3, 6}, 4},
        // Two kanji and two "・": the second kanji ends at 16, where the fourth cell ended.
        {QStringLiteral("漢字・・"), 4, 0, QStringLiteral("漢字"), {0, 12}, 4},
        // With spacing 1 the second kanji ends at 19, where the fourth character ended
        // (three cells of 5 and one of 4).
        {QStringLiteral("漢字・・"), 4, 1, QStringLiteral("漢字"), {0, 15}, 4},
        // "^2" condenses by two half-width units of the original six.
        {QStringLiteral("ABCD^2"), 6, 0, QStringLiteral("ABCD"), {0, 2, 4, 6}, 4},
        {QStringLiteral("漢^2"), 8, 0, QStringLiteral("漢"), {0}, 4},
        {QStringLiteral("A^2"), 4, 0, QStringLiteral("A"), {0}, 4},  // too short to condense
        {QStringLiteral("AB^0"), 4, 0, QStringLiteral("AB^0"), {0, 2, 4, 6}, 4},
        {QStringLiteral("AB・C"), 4, 0, QStringLiteral("AB・C"), {0, 2, 4, 8}, 4},
        {QStringLiteral("A･B"), 4, 0, QStringLiteral("A･B"), {0, 2, 4}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        canvas.Clear();
        DrawTextLine(canvas, 0, QStringLiteral("F"), 10, 10, 20, 10, 4, c.w, c.d, c.text);
        const auto t = Texts(canvas);
        QString drawn;
        for (const Out& o : t) drawn += o.text;
        EXPECT_EQ(drawn, c.drawn);
        const auto xs = Positions(t, 10);
        ASSERT_EQ(xs.size(), c.xs.size());
        for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.xs[i], 0.05) << i;
        EXPECT_EQ(t[0].lf.width, std::lround(c.fontWidth * kScale / 2));
    }
}

TEST_F(TextLayout, SpecialAndProportionalTextsKeepTheirCarets) {
    // A special text is drawn as it stands: state_.Context().sp.fileName "a^!b" shows its "^!".
    DrawTextLine(canvas, 0, QStringLiteral("F"), 10, 10, 20, 10, 4, 4, 1, QStringLiteral("$F"));
    QString drawn;
    for (const Out& o : Texts(canvas)) drawn += o.text;
    EXPECT_EQ(drawn, QStringLiteral("a^!b"));

    // Spacing 0.005 selects proportional drawing: every character advances by its measured
    // proportion (the recording canvas measures 10 per code unit and 10 high), codes are text.
    canvas.Clear();
    const QString pair = QString(QChar(0xD842)) + QChar(0xDFB7);
    DrawTextLine(canvas, 0, QStringLiteral("@@F"), 10, 10, 20, 10, 4, 2, 0.005,
                 QStringLiteral("^!") + pair + QStringLiteral("B"));
    const auto t = Texts(canvas);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].text, QStringLiteral("^"));
    EXPECT_EQ(t[1].text, QStringLiteral("!"));
    EXPECT_EQ(t[2].text, pair);
    // q = w / h = 0.5: a one-unit character advances 2, the pair 4. "@@" turns each character
    // half a turn about the opposite corner of a full-width cell (4 along, 4 down).
    const double starts[] = {0, 2, 4, 8};
    for (size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(t[i].at, Dev(10 + starts[i] + 2, 10)) << i;
        EXPECT_EQ(t[i].lf.escapement, 1800);
        EXPECT_EQ(t[i].lf.faceName, QStringLiteral("F"));
        EXPECT_EQ(t[i].lf.width, 10);  // the glyphs keep the text's character width
    }
}

TEST_F(TextLayout, CharacterCellVisibilityAndRounding) {
    // w = 4: a one-unit character's cell is 2 wide and 4 high above (x, y).
    struct Case {
        double x, y;
        bool drawn;
    };
    const Case cases[] = {
        {-1.5, 10, true},   // right edge inside the view
        {-2.0, 10, false},  // right edge on the view's left edge counts as outside
        {-2.5, 10, false}, {50, -3.5, true},  {50, -4.0, false},
        {99.5, 10, true},  {50, 80.5, false}, {50, 79.5, true},
    };
    for (const Case& c : cases) {
        canvas.Clear();
        DrawCharacter(canvas, 0, QStringLiteral("F"), c.x, c.y, 4, 4, 0, QStringLiteral("A"));
        EXPECT_EQ(Texts(canvas).size(), c.drawn ? 1u : 0u) << c.x << ", " << c.y;
    }

    // Sizes and the device point round halves to the even neighbour.
    struct Round {
        double x, h, w;
        int devX, height, width;
    };
    const Round rounds[] = {
        {1.25, 6.25, 2.5, 12, 62, 12},
        {1.75, 6.75, 3.5, 18, 68, 18},
        {1.375, 6.375, 2.875, 14, 64, 14},
    };
    for (const Round& r : rounds) {
        canvas.Clear();
        DrawCharacter(canvas, 0, QStringLiteral("F"), r.x, 10, r.h, r.w, 0, QStringLiteral("A"));
        const auto t = Texts(canvas);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].at.x, r.devX) << r.x;
        EXPECT_EQ(t[0].lf.height, r.height) << r.h;
        EXPECT_EQ(t[0].lf.width, r.width) << r.w;
        EXPECT_EQ(t[0].lf.charSet, 1);
    }

    // A negative height takes (x, y) as the cell's top-left corner.
    canvas.Clear();
    DrawCharacter(canvas, 0, QStringLiteral("F"), 10, 10, -4, 4, kPi / 2, QStringLiteral("漢"));
    const auto t = Texts(canvas);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].at, Dev(10, 10));
    EXPECT_EQ(t[0].lf.height, 40);
    EXPECT_EQ(t[0].lf.escapement, 900);
    EXPECT_EQ(t[0].lf.charSet, 77);
}

TEST_F(TextLayout, FaceNamesAreCutTo31Characters) {
    const QString longName(40, QLatin1Char('x'));
    DrawCharacter(canvas, 5, longName, 10, 10, 4, 4, 0, QStringLiteral("A"));
    const auto t = Texts(canvas);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].lf.faceName, QString(31, QLatin1Char('x')));
    EXPECT_EQ(t[0].lf.weight, 700);
    EXPECT_TRUE(t[0].lf.underline);
    EXPECT_FALSE(t[0].lf.italic);
}

}  // namespace
