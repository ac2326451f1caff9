// A redraw allocates no memory per entity: after a first redraw has sized the scratch buffers,
// drawing every kind of entity but texts asks the heap for nothing.
#include <gtest/gtest.h>

#include <memory>

#include "model/Drawing.h"
#include "render/DisplayAttributes.h"
#include "render/DrawEntities.h"
#include "render/QtCanvas.h"
#include "render/ScratchPoints.h"
#include "render/ViewFit.h"
#include "tests/AllocCounter.h"
#include "tests/StateScope.h"
#include "tests/TestSupport.h"

namespace {

// Appends n records whose kind is picked by i % 14, so every 14 records cover all fourteen kinds.
// The multipliers 37 and 53 scatter the points, and the moduli keep x in 10..789 and y in 10..589,
// inside the 800 x 600 view. For example, i = 15 gives x = 10 + 555 = 565 and y = 10 + 795 % 580 =
// 225, and its kind is 15 % 14 = 1, an arc.
void Fill(Drawing& jg, int n) {
    for (int i = 0; i < n; ++i) {
        const double x = 10 + (i * 37) % 780, y = 10 + (i * 53) % 580;
        // Before each append the running colour is set to a value in 1..8 and the line type to a
        // value in 1..3, so the records vary in pen.
        jg.EditRunning([&](RunningAttributes& running) { running.colour = 1 + i % 8; });
        jg.EditRunning([&](RunningAttributes& running) { running.lineType = 1 + i % 3; });
        switch (i % 14) {
            case 0: {
                auto& e = jg.AppendRecord<kKindCircle>();
                e.cx = x, e.cy = y, e.cr = 20;
                break;
            }
            case 1: {
                auto& e = jg.AppendRecord<kKindArc>();
                e.cx = x, e.cy = y, e.cr = 20, e.startAngle = 30, e.endAngle = 200,
                e.axisRatio = 0.5, e.tilt = 10;
                break;
            }
            case 2: {
                auto& e = jg.AppendRecord<kKindPoint>();
                e.px = x, e.py = y;
                break;
            }
            case 3: {
                auto& e = jg.AppendRecord<kKindMark>();
                // Here angle follows i, and code = i % 20 - 7 runs over -7..12, so negative codes
                // are drawn too.
                e.px = x, e.py = y, e.scale = 3, e.angle = i, e.code = i % 20 - 7;
                break;
            }
            case 4: {
                auto& e = jg.AppendRecord<kKindSolid2>();
                e.x1 = x, e.y1 = y, e.x2 = x + 30, e.y2 = y + 10;
                break;
            }
            case 5: {
                auto& e = jg.AppendRecord<kKindSolid3>();
                e.x1 = x, e.y1 = y, e.x2 = x + 30, e.y2 = y, e.x3 = x, e.y3 = y + 30;
                break;
            }
            case 6: {
                auto& e = jg.AppendRecord<kKindSolid4>();
                e.x1 = x, e.y1 = y, e.x2 = x + 30, e.y2 = y, e.x3 = x + 30, e.y3 = y + 30;
                e.x4 = x, e.y4 = y + 30;
                break;
            }
            case 7:
            case 8: {
                // Both branches of the conditional must return references to one record type,
                // since e gets a single type; the two kinds therefore share their fields.
                auto& e =
                    i % 14 == 7 ? jg.AppendRecord<kKindSolidC>() : jg.AppendRecord<kKindSolidE>();
                e.cx = x, e.cy = y, e.cr = 20, e.axisRatio = 1, e.spanAngle = 2,
                e.shape = i % 3 == 0 ? 5 : 0;
                break;
            }
            case 9:
            case 10: {
                auto& e =
                    i % 14 == 9 ? jg.AppendRecord<kKindSolidO>() : jg.AppendRecord<kKindSolidG>();
                e.cx = x, e.cy = y, e.cr = 20, e.axisRatio = 0.7, e.spanAngle = 5,
                e.innerRadius = 10;
                break;
            }
            case 11: {
                auto& e = jg.AppendRecord<kKindText>();
                e.x1 = x, e.y1 = y, e.content = QStringLiteral("^@BMphoto.jpg,30,20");
                break;
            }
            case 12: {
                auto& e = jg.AppendRecord<kKindDim>();
                e.line.att.colour = 2, e.line.att.lineType = 1;
                e.line.x1 = x, e.line.y1 = y, e.line.x2 = x + 100, e.line.y2 = y;
                break;
            }
            default: {
                // Half of them reach out of the view, so that clipping takes part.
                auto& e = jg.AppendRecord<kKindLine>();
                e.x1 = x, e.y1 = y, e.x2 = x + (i % 2 ? 900 : 40), e.y2 = y + 30;
                break;
            }
        }
    }
}

// A canvas that draws nothing, so that only the renderer and the primitives are measured.
class NullCanvas : public Canvas {
  public:
    // These sizes match the width and height passed to SetView in AllocsOfRedraw.
    int Width() const override { return 800; }
    int Height() const override { return 600; }
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    void SetPixel(int, int, int) override {}
    void Rectangle(int, int, int, int) override {}
    void Ellipse(int, int, int, int) override {}
    void Polyline(const DevPoint*, int) override {}
    void Polygon(const DevPoint*, int) override {}
    void TextOut(int, int, const QString&) override {}
    QSize TextExtent(const QString&) override { return {}; }
    QImage CopyImage() const override { return {}; }
    void DrawImage(int, int, const QImage&) override {}
    void StretchImage(long long, long long, long long, long long, const QImage&,
                      const PictureFade&) override {}
};

// Allocations during the second of two redraws of a 2000-entity drawing.
long AllocsOfRedraw(Canvas& canvas) {
    // A fresh drawing is built and filled before counting starts, so building the 2000 records is
    // never measured.
    EnsureGuiApp();
    ProcessStateScope state;
    Drawing jg;
    Fill(jg, 2000);
    state.SetView(0, 0, 1, 800, 600);
    state.Use(canvas);

    DrawAll(jg, canvas);  // sizes the scratch buffers
    // Only the second redraw runs inside CountAllocs. It draws the same records into the same
    // canvas, so the buffers that the first pass grew are already large enough.
    return CountAllocs([&] { DrawAll(jg, canvas); });
}

// The counter itself: a zero below must mean "no allocation", not "nothing counted".
TEST(DrawAlloc, CounterSeesAllocations) {
#if !VANTLE_COUNT_ALLOCS
    // When counting is compiled out, every count below would read zero. The tests skip rather than
    // pass on that zero.
    GTEST_SKIP() << kAllocsNotCounted;
#endif
    // Storing into a volatile pointer keeps the malloc from being optimised away, so the counter
    // must see exactly one call.
    void* volatile block = nullptr;
    EXPECT_EQ(CountAllocs([&] { block = std::malloc(64); }), 1);
    std::free(block);
    // A 100-character QString needs heap storage. The check uses at least one because the string
    // may allocate more than once.
    EXPECT_GE(CountAllocs([] { QString s(100, u'x'); }), 1);
}

TEST(DrawAlloc, RendererAndPrimitivesAllocateNothing) {
#if !VANTLE_COUNT_ALLOCS
    GTEST_SKIP() << kAllocsNotCounted;
#endif
    NullCanvas canvas;
    // With NullCanvas, any count above zero comes from the renderer or the primitives, not from
    // painting.
    EXPECT_EQ(AllocsOfRedraw(canvas), 0);
}

// Into a QImage as well.
TEST(DrawAlloc, QtCanvasRedrawAllocatesNothing) {
#if !VANTLE_COUNT_ALLOCS
    GTEST_SKIP() << kAllocsNotCounted;
#endif
    // EnsureGuiApp has to run before QtCanvas is constructed; AllocsOfRedraw calls it only after
    // the canvas already exists.
    EnsureGuiApp();
    QtCanvas canvas(800, 600);
    EXPECT_EQ(AllocsOfRedraw(canvas), 0);
}

}  // namespace
