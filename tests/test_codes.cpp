// Inline control codes on a recording canvas: runs, styles, colours, font switches, codes off
// and on, literal fall-backs and the special placements.
#include <gtest/gtest.h>

#include <cmath>

#include "render/Primitives.h"
#include "render/RecordingCanvas.h"
#include "render/ScratchPoints.h"
#include "tests/StateScope.h"
#include "util/Geometry.h"

namespace {

constexpr double kScale = 10.0;
constexpr int kHeight = 800;
constexpr int kStart = 0x111111;  // pen colour when the text starts
constexpr int kPen3 = 0x00C000;   // pen number 3 in the default tables

// One character drawn: where its baseline starts (world), the size it is drawn with, and the
// style, colour and font it gets.
struct Expect {
    QString ch;
    double x, y, h, w;
    int style = 0;
    int color = kStart;
    QString font = QStringLiteral("F");
};

struct Case {
    QString text;
    std::vector<Expect> out;
};

void Check(const Case& c) {
    SCOPED_TRACE(c.text.toStdString());
    ProcessStateScope state;
    state.SetView(0.0, 0.0, kScale, 1000, kHeight);
    RecordingCanvas canvas(1000, kHeight);
    state.Use(canvas);
    canvas.pen.color = kStart;
    canvas.brush.color = 0x222222;
    // Start (10, 10), direction 0, height 4, width 4, spacing 0.
    DrawTextWithCodes(canvas, 0, QStringLiteral("F"), 10, 10, 0, 4, 4, 0, c.text);
    const auto outs = canvas.Of(RecordingCanvas::Op::TextOut);
    ASSERT_EQ(outs.size(), c.out.size());
    for (size_t i = 0; i < outs.size(); ++i) {
        const Expect& e = c.out[i];
        const auto& o = outs[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(o.text, e.ch);
        // The cell's top-left corner lies the drawn height above the baseline start.
        EXPECT_EQ(o.pts[0].x, std::lround(e.x * kScale));
        EXPECT_EQ(o.pts[0].y, kHeight - std::lround((e.y + e.h) * kScale));
        EXPECT_EQ(o.font.handle.height, std::lround(e.h * kScale));
        EXPECT_EQ(o.font.handle.width, std::lround(e.w * kScale / 2));
        EXPECT_EQ(o.font.style, e.style);
        EXPECT_EQ(o.font.handle.weight, (e.style & 1) ? 700 : 400);
        EXPECT_EQ(o.font.handle.underline, (e.style & 4) != 0);
        EXPECT_EQ(o.font.handle.strikeOut, (e.style & 8) != 0);
        EXPECT_EQ(o.font.color, e.color);
        EXPECT_EQ(o.font.handle.faceName, e.font);
    }
}

TEST(TextCodes, StylesRunsAndLiterals) {
    const Case cases[] = {
        {QStringLiteral("^!AB^#CD"),
         {{"A", 10, 10, 4, 4, 1},
          {"B", 12, 10, 4, 4, 1},
          {"C", 14, 10, 4, 4},
          {"D", 16, 10, 4, 4}}},
        {QStringLiteral("^_A^-B^/C"),
         {{"A", 10, 10, 4, 4, 4}, {"B", 12, 10, 4, 4, 12}, {"C", 14, 10, 4, 4, 14}}},
        // Codes off: "^!" is text; "^^" turns them on again.
        {QStringLiteral("^*^!^^^!X"),
         {{"^", 10, 10, 4, 4}, {"!", 12, 10, 4, 4}, {"X", 14, 10, 4, 4, 1}}},
        {QStringLiteral("AB^"), {{"A", 10, 10, 4, 4}, {"B", 12, 10, 4, 4}, {"^", 14, 10, 4, 4}}},
        {QStringLiteral("A^u"), {{"A", 10, 10, 4, 4}, {"^", 12, 10, 4, 4}, {"u", 14, 10, 4, 4}}},
        {QStringLiteral("^u^!A"),
         {{"^", 10, 10, 4, 4}, {"u", 12, 10, 4, 4}, {"A", 14, 10, 4, 4, 1}}},
        {QStringLiteral("^zA"), {{"^", 10, 10, 4, 4}, {"z", 12, 10, 4, 4}, {"A", 14, 10, 4, 4}}},
        {QStringLiteral("^$"), {{"^", 10, 10, 4, 4}, {"$", 12, 10, 4, 4}}},
        {QStringLiteral("^$0A"),
         {{"^", 10, 10, 4, 4}, {"$", 12, 10, 4, 4}, {"0", 14, 10, 4, 4}, {"A", 16, 10, 4, 4}}},
        // The full-width circumflex is an ordinary character.
        {QStringLiteral("＾!A"), {{"＾", 10, 10, 4, 4}, {"!", 14, 10, 4, 4}, {"A", 16, 10, 4, 4}}},
    };
    for (const Case& c : cases) Check(c);
}

TEST(TextCodes, ColoursAndFonts) {
    const QString gothic = QStringLiteral("ＭＳ ゴシック");
    const Case cases[] = {
        {QStringLiteral("X^$3AB"),
         {{"X", 10, 10, 4, 4}, {"A", 12, 10, 4, 4, 0, kPen3}, {"B", 14, 10, 4, 4, 0, kPen3}}},
        // "^%" brings back the starting colour (and the entity's own style).
        {QStringLiteral("A^$3^!B^%C"),
         {{"A", 10, 10, 4, 4}, {"B", 12, 10, 4, 4, 1, kPen3}, {"C", 14, 10, 4, 4}}},
        // "^\"" switches to the Gothic font, "^&" back to the starting font.
        {QStringLiteral("A^\\\"B^&C"),
         {{"A", 10, 10, 4, 4}, {"B", 12, 10, 4, 4, 0, kStart, gothic}, {"C", 14, 10, 4, 4}}},
        // "^\" followed by anything else only flushes.
        {QStringLiteral("A^\\xB"), {{"A", 10, 10, 4, 4}, {"B", 12, 10, 4, 4}}},
    };
    for (const Case& c : cases) Check(c);

    // The colour reset also sets the brush colour to the starting colour.
    RecordingCanvas canvas;
    canvas.pen.color = kStart;
    canvas.brush.color = 0x222222;
    DrawTextWithCodes(canvas, 0, QStringLiteral("F"), 10, 10, 0, 4, 4, 0, QStringLiteral("^$3A^%"));
    EXPECT_EQ(canvas.pen.color, kStart);
    EXPECT_EQ(canvas.brush.color, kStart);
}

TEST(TextCodes, SpecialPlacements) {
    // h = w = 4, d = 0. A half-width character advances 2, a full-width one 4. B, the way back
    // to the previous character's start, is 1 after a half-width and 2 after a full-width one.
    const Case cases[] = {
        // "u": half height raised by half the height; "d": half height on the baseline;
        // "c": half height raised by a quarter. All advance half a cell.
        {QStringLiteral("A^u2B"), {{"A", 10, 10, 4, 4}, {"2", 12, 12, 2, 4}, {"B", 14, 10, 4, 4}}},
        {QStringLiteral("A^u漢"), {{"A", 10, 10, 4, 4}, {"漢", 12, 12, 2, 2}}},
        {QStringLiteral("A^d漢B"),
         {{"A", 10, 10, 4, 4}, {"漢", 12, 10, 2, 2}, {"B", 14, 10, 4, 4}}},
        {QStringLiteral("A^c1B"), {{"A", 10, 10, 4, 4}, {"1", 12, 11, 2, 4}, {"B", 14, 10, 4, 4}}},
        // "o": half size over the previous character, raised by a quarter; no advance.
        {QStringLiteral("漢^o字A"),
         {{"漢", 10, 10, 4, 4}, {"字", 11, 11, 2, 2}, {"A", 14, 10, 4, 4}}},
        {QStringLiteral("A^o1"), {{"A", 10, 10, 4, 4}, {"1", 10.5, 11, 2, 2}}},
        // "n": full size exactly over the previous character.
        {QStringLiteral("漢^n字"), {{"漢", 10, 10, 4, 4}, {"字", 10, 10, 4, 4}}},
        {QStringLiteral("A^n1"), {{"A", 10, 10, 4, 4}, {"1", 10, 10, 4, 4}}},
        // "b" and "B": full size, shifted back by slightly different amounts.
        {QStringLiteral("漢^b字"), {{"漢", 10, 10, 4, 4}, {"字", 11, 10, 4, 4}}},
        {QStringLiteral("A^b1"), {{"A", 10, 10, 4, 4}, {"1", 10.5, 10, 4, 4}}},
        {QStringLiteral("漢^B字"), {{"漢", 10, 10, 4, 4}, {"字", 10.8, 10, 4, 4}}},
        {QStringLiteral("A^B1"), {{"A", 10, 10, 4, 4}, {"1", 10.4, 10, 4, 4}}},
        // "w": one or two half-width characters, small and raised, over the previous one.
        {QStringLiteral("A^wxy"), {{"A", 10, 10, 4, 4}, {"x", 10, 11, 2, 2}, {"y", 11, 11, 2, 2}}},
        {QStringLiteral("A^wx漢"),
         {{"A", 10, 10, 4, 4}, {"x", 10.5, 11, 2, 2}, {"漢", 12, 10, 4, 4}}},
        // ... but a full-width character after "^w" is drawn literally.
        {QStringLiteral("A^w漢"),
         {{"A", 10, 10, 4, 4}, {"^", 12, 10, 4, 4}, {"w", 14, 10, 4, 4}, {"漢", 16, 10, 4, 4}}},
    };
    for (const Case& c : cases) Check(c);
}

TEST(TextCodes, PlacementsFollowTheDirection) {
    // Direction 90 degrees: "up" is -x, "along" is +y.
    ProcessStateScope state;
    state.SetView(0.0, 0.0, kScale, 1000, kHeight);
    RecordingCanvas canvas(1000, kHeight);
    state.Use(canvas);
    DrawTextWithCodes(canvas, 0, QStringLiteral("F"), 50, 10, kPi / 2, 4, 4, 0,
                      QStringLiteral("A^u2"));
    const auto outs = canvas.Of(RecordingCanvas::Op::TextOut);
    ASSERT_EQ(outs.size(), 2u);
    // "2" starts 2 along (y 12) and 2 up (x 48); its cell top is another 2 up (x 46).
    EXPECT_EQ(outs[1].pts[0], (DevPoint{460, kHeight - 120}));
    EXPECT_EQ(outs[1].font.handle.escapement, 900);
}

}  // namespace
