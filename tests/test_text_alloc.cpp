// Redrawing plain texts allocates no memory: once a first redraw has filled the font and
// glyph caches, the second asks the heap for nothing, in the layout and in the QImage canvas.
#include <gtest/gtest.h>

#include "model/Drawing.h"
#include "render/DrawEntities.h"
#include "render/QtCanvas.h"
#include "render/RecordingCanvas.h"
#include "tests/AllocCounter.h"
#include "tests/StateScope.h"
#include "tests/TestSupport.h"

namespace {

// Plain texts of every layout: horizontal, turned, vertical, mirrored, proportional, with
// style marks in the font field, with kanji, kana and ASCII, and with the characters that
// vertical faces draw in their vertical forms.
std::vector<TextEntity> Texts() {
    std::vector<TextEntity> out;
    const QString words[] = {QStringLiteral("居間 LDK"), QStringLiteral("ｶﾅ A-01"),
                             QStringLiteral("寸法 3600"),
                             QStringLiteral("ラーメン（大）、「１」。")};
    const QString fonts[] = {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("<ＭＳ 明朝>!"),
                             QStringLiteral("ＭＳ Ｐゴシック/")};
    for (int i = 0; i < 120; ++i) {
        TextEntity e;
        e.att.colour = 1 + i % 8;
        e.width = (i % 5 == 3) ? -4.0 : 4.0;
        e.height = 4.0;
        e.spacing = (i % 6 == 5) ? 0.005 : 0.5;
        e.x1 = 10 + (i * 37) % 150;
        e.y1 = 10 + (i * 53) % 100;
        e.kind = i % 7 == 6 ? 1 : 0;
        e.x2 = i % 4 == 1 ? 0.6 : 1.0;
        e.y2 = i % 4 == 1 ? 0.8 : 0.0;
        e.anchor = i % 9;
        e.font = fonts[i % 3];
        e.content = words[i % 4];
        out.push_back(e);
    }
    return out;
}

class NullCanvas : public RecordingCanvas {
  public:
    using RecordingCanvas::RecordingCanvas;
    void TextOut(int, int, const QString&) override {}
};

long AllocsOfSecondDraw(Canvas& canvas) {
    ProcessStateScope state;
    state.SetView(0, 0, 5, 900, 650);
    state.Use(canvas);
    Drawing jg;
    jg.EditHeader([&](DrawingHeader& header) { header.paperCoordinates = true; });
    const std::vector<TextEntity> texts = Texts();
    for (const TextEntity& e : texts) DrawTextEntity(jg, canvas, false, -1, e);
    return CountAllocs([&] {
        for (const TextEntity& e : texts) DrawTextEntity(jg, canvas, false, -1, e);
    });
}

TEST(TextAlloc, LayoutAllocatesNothing) {
#if !VANTLE_COUNT_ALLOCS
    GTEST_SKIP() << kAllocsNotCounted;
#endif
    NullCanvas canvas(900, 650);
    EXPECT_EQ(AllocsOfSecondDraw(canvas), 0);
}

TEST(TextAlloc, QtCanvasRedrawAllocatesNothing) {
#if !VANTLE_COUNT_ALLOCS
    GTEST_SKIP() << kAllocsNotCounted;
#endif
    EnsureGuiApp();
    QtCanvas canvas(900, 650);
    EXPECT_EQ(AllocsOfSecondDraw(canvas), 0);
}

}  // namespace
