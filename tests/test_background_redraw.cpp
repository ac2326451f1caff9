// Redraws in the background, as the window runs them: a view change shows the last picture
// moved to the new view at once and the exact picture follows; a newer change stops the
// running redraw; Esc stops it and keeps what was drawn; a new entity is drawn onto the
// picture without a redraw. Every settled picture is the one a redraw waited for gives.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "editor/EditorCore.h"
#include "render/RedrawPicture.h"
#include "tests/EditorTestHost.h"
#include "tests/TestSupport.h"
#include "tools/DrawingGen.h"

namespace {

constexpr int kW = 400;
constexpr int kH = 300;

QByteArray Generated(long entities) {
    DrawingGenOptions o;
    o.entities = entities;
    const std::string bytes = GenerateDrawing(o);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

int InkPixels(const QImage& img) {
    int n = 0;
    for (int y = 1; y < img.height() - 1; ++y)
        for (int x = 1; x < img.width() - 1; ++x) n += img.pixel(x, y) != 0xFFFFFFFF;
    return n;
}

class BackgroundRedraw : public EditorCoreFixture {
  protected:
    // The first picture is waited for; every redraw after it runs in the background.
    void StartOn(const QByteArray& temp) {
        Start(temp, {}, kW, kH);
        core->SetBackgroundRedraw(true);
    }
    // The picture a redraw waited for gives at the current view (it becomes the picture).
    QImage WaitedFor() {
        core->SetBackgroundRedraw(false);
        core->Redraw();
        core->SetBackgroundRedraw(true);
        return core->PaintArea().copy();
    }
};

TEST_F(BackgroundRedraw, EveryViewChangeAnswersAtOnceAndSettlesToTheWaitedForPicture) {
    StartOn(Generated(3000));
    const struct {
        const char* what;
        std::function<void(EditorCore&)> change;
    } changes[] = {
        {"wheel in", [](EditorCore& c) { c.WheelDown(100, 80); }},
        {"wheel out", [](EditorCore& c) { c.WheelUp(300, 200); }},
        {"page up", [](EditorCore& c) { c.KeyPressed({Qt::Key_PageUp}); }},
        {"right", [](EditorCore& c) { c.KeyPressed({Qt::Key_Right}); }},
        {"shift up",
         [](EditorCore& c) {
             c.KeyPressed({Qt::Key_Up, true});
         }},
        {"previous view", [](EditorCore& c) { c.SwapPrevView(); }},
        {"centring", [](EditorCore& c) { c.CenterAt(c.DevToWorldX(50), c.DevToWorldY(60)); }},
        {"resize",
         [](EditorCore& c) {
             c.PaintAreaResized(kW + 40, kH - 30);
             c.SizeSettled();
         }},
        {"end", [](EditorCore& c) { c.KeyPressed({Qt::Key_End}); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        const QImage before = core->PaintArea().copy();
        const QImage picture = *core->Picture();
        const int repaints = host.repaints;
        c.change(*core);
        // The moved picture is on screen at once, and the exact one is still being drawn.
        EXPECT_GT(host.repaints, repaints);
        EXPECT_NE(core->PaintArea(), before);
        EXPECT_TRUE(core->RedrawRunning());
        EXPECT_EQ(*core->Picture(), picture);
        core->FinishRedraw();
        EXPECT_FALSE(core->RedrawRunning());
        const QImage settled = core->PaintArea().copy();
        EXPECT_EQ(settled, *core->Picture());
        EXPECT_EQ(settled, WaitedFor());
    }
}

// As the window runs it: the drawing thread tells the host, which has the core show the
// picture on the core's own thread, through the event loop. Every redraw's picture arrives.
TEST_F(BackgroundRedraw, ThePictureArrivesThroughTheEventLoop) {
    StartOn(Generated(3000));
    QObject receiver;
    EditorCore* c = core.get();
    host.onPictureReady = [&receiver, c] {
        QMetaObject::invokeMethod(
            &receiver, [c] { c->PictureDrawn(); }, Qt::QueuedConnection);
    };
    for (int i = 0; i < 20; ++i) {
        i % 2 ? c->WheelUp(120, 90) : c->WheelDown(100, 80);
        QElapsedTimer t;
        t.start();
        while (c->RedrawRunning() && t.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_FALSE(c->RedrawRunning()) << "the picture of redraw " << i << " never arrived";
        EXPECT_EQ(c->PaintArea(), *c->Picture());
    }
    EXPECT_EQ(c->PaintArea().copy(), WaitedFor());
}

// The paint area is resized while the picture is drawn in the background, with the window's
// events in the orders they can come in: each step of the resize with the paint that follows
// it, the drawn picture's notice through the event loop before or after the size settles. The
// end is the exact picture of the newest size, never the old picture moved to it (the faded
// stand-in), nor the picture drawn for the old size.
TEST_F(BackgroundRedraw, AResizeDuringARedrawSettlesToThePictureOfTheNewestSize) {
    enum Step { kResize, kResizeAgain, kResizeBack, kNotice, kSettled };
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"settled while the old picture is drawn", {kResize, kSettled}},
        {"the old picture's notice before the size settles", {kResize, kNotice, kSettled}},
        {"the old picture's notice after the size settled", {kResize, kSettled, kNotice}},
        {"a drag over two sizes, the notice between", {kResize, kNotice, kResizeAgain, kSettled}},
        {"resized and back before the size settles", {kResize, kResizeBack, kSettled}},
    };
    const QByteArray drawing = Generated(60000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartOn(drawing);
        // As the window does: the drawing thread tells the host, which has the core take the
        // picture on the core's own thread, through the event loop. notices counts the
        // notices queued, so that the test can wait for one without a clock.
        QObject receiver;
        std::counting_semaphore<> notices(0);
        EditorCore* editor = core.get();
        host.onPictureReady = [&receiver, &notices, editor] {
            QMetaObject::invokeMethod(
                &receiver, [editor] { editor->PictureDrawn(); }, Qt::QueuedConnection);
            notices.release();
        };
        auto deliverNotice = [&] {
            notices.acquire();
            QCoreApplication::processEvents();
        };
        core->WheelUp(kW / 3, kH / 3);
        ASSERT_TRUE(core->RedrawRunning());
        const ViewWindow zoomed = core->View();
        QSize size(kW, kH);
        for (Step step : c.steps) {
            switch (step) {
                case kResize:
                case kResizeAgain:
                case kResizeBack:
                    size = step == kResize        ? QSize(kW + 60, kH - 40)
                           : step == kResizeAgain ? QSize(kW - 30, kH + 50)
                                                  : QSize(kW, kH);
                    core->PaintAreaResized(size.width(), size.height());
                    core->Paint();
                    break;
                case kNotice:
                    deliverNotice();
                    break;
                case kSettled:
                    core->SizeSettled();
                    break;
            }
        }
        // Every picture still to come arrives; the notices of stopped redraws change nothing.
        while (core->RedrawRunning()) deliverNotice();
        const QImage settled = core->PaintArea().copy();
        EXPECT_EQ(settled.size(), size);
        ASSERT_TRUE(core->Picture().has_value());
        EXPECT_EQ(settled, *core->Picture());
        // The view kept its centre and scale through the resize.
        const ViewWindow& v = core->View();
        EXPECT_EQ(v.ViewWidth, size.width());
        EXPECT_EQ(v.ViewHeight, size.height());
        EXPECT_DOUBLE_EQ(v.ViewScale, zoomed.ViewScale);
        EXPECT_NEAR(v.ViewMinX + v.ViewMaxX, zoomed.ViewMinX + zoomed.ViewMaxX, 1e-9);
        EXPECT_NEAR(v.ViewMinY + v.ViewMaxY, zoomed.ViewMinY + zoomed.ViewMaxY, 1e-9);
        EXPECT_EQ(settled, WaitedFor());
        host.onPictureReady = nullptr;
        core->Closed();
    }
}

TEST_F(BackgroundRedraw, ABurstOfNotchesCostsOneRedrawAndSettlesToTheWaitedForPicture) {
    StartOn(Generated(60000));
    const EditorCore::RedrawCounts before = core->Counts();
    // Zooming out keeps every entity in view, so that each redraw has all of them to draw.
    for (int i = 0; i < 5; ++i) core->WheelUp(150 + 10 * i, 100);
    // Each notch stopped the redraw of the one before.
    EXPECT_EQ(core->Counts().started - before.started, 5);
    EXPECT_EQ(core->Counts().stopped - before.stopped, 4);
    core->FinishRedraw();
    const QImage settled = core->PaintArea().copy();
    EXPECT_EQ(settled, WaitedFor());
}

TEST_F(BackgroundRedraw, EscStopsTheRedrawAndTheDrawnPartStays) {
    StartOn(Generated(60000));
    const int full = InkPixels(core->PaintArea());
    core->WheelUp(kW / 2, kH / 2);
    ASSERT_TRUE(core->RedrawRunning());
    const EditorCore::RedrawCounts before = core->Counts();
    core->KeyPressed({Qt::Key_Escape});
    EXPECT_FALSE(core->RedrawRunning());
    EXPECT_EQ(core->Counts().started, before.started);  // nothing is drawn again
    EXPECT_EQ(host.beeps, 1);                           // and nothing was there to take back
    ASSERT_TRUE(core->Picture().has_value());
    EXPECT_EQ(core->PaintArea(), *core->Picture());
    const int partial = InkPixels(core->PaintArea());
    EXPECT_GT(partial, 0);
    EXPECT_LT(partial, full);
}

TEST_F(BackgroundRedraw, AStrokeDuringARedrawIsAddedAndInTheSettledPicture) {
    StartOn(Generated(60000));
    core->SetMode(kModeLine);
    host.holdMarks = true;
    core->WheelUp(kW / 2, kH / 2);
    ASSERT_TRUE(core->RedrawRunning());
    Drag(40, 40, 300, 250);
    EXPECT_EQ(core->Added().lines, 1);
    // The redraw that the stroke stopped runs again, for the drawing with the line; the trail
    // and the marks stay on screen meanwhile.
    EXPECT_TRUE(core->RedrawRunning());
    const QImage marked = host.atWait;
    core->FinishRedraw();
    EXPECT_EQ(core->PaintArea(), marked);
    core->MarkTimeElapsed();
    EXPECT_EQ(core->PaintArea(), *core->Picture());
    EXPECT_EQ(core->PaintArea().copy(), WaitedFor());
}

// In a drawing with kinds drawn after lines, a new line needs the exact redraw behind it; the
// line is on screen meanwhile, once its marks have gone, not only when that redraw ends.
TEST_F(BackgroundRedraw, ANewLineStaysOnScreenWhileTheExactPictureIsDrawn) {
    StartOn(Generated(60000));
    core->SetMode(kModeLine);
    const QImage before = core->PaintArea().copy();
    Drag(40, 40, 300, 250);
    ASSERT_EQ(core->Added().lines, 1);
    ASSERT_TRUE(core->RedrawRunning());
    EXPECT_NE(core->PaintArea(), before);
    // Along the line's way many pixels differ from the picture before (the others were
    // inked already).
    int changed = 0;
    for (int x = 40; x <= 300; ++x) {
        const int y = 40 + (x - 40) * 210 / 260;
        changed += core->PaintArea().pixel(x, y) != before.pixel(x, y);
    }
    EXPECT_GT(changed, 30);
    core->FinishRedraw();
    EXPECT_EQ(core->PaintArea().copy(), WaitedFor());
}

// Lines, points and arcs drawn onto the picture give the pixels of a full redraw, in every
// line type and colour of the lists; where entities drawn after them could lie over them,
// the picture is drawn again instead.
TEST_F(BackgroundRedraw, NewEntitiesDrawnOntoThePictureGiveTheFullRedrawsPixels) {
    const QByteArray paper = "hd\r\nbz\r\nlg0\r\nly0\r\n";
    const QByteArray below = paper + "0 0 40 30\r\n5 25 35 5\r\nsl 10 10 30 10 30 20 10 20\r\n";
    // Drawn in the order line, arc, point: each is drawn after the kinds before it. Under a
    // circle, which the full redraw draws after lines, the line needs a redraw.
    const struct {
        QByteArray temp;
        const char* what;
        int drawnOnto, redrawn;
    } drawings[] = {{below, "", 3, 0}, {below + "ci 20 15 5\r\n", " under a circle", 2, 1}};
    for (const auto& d : drawings) {
        for (int ltp : {0, 1, 2, 5, 9, 10, 14, 15, 19, 40}) {
            for (int col : {0, 2, 9, 12}) {
                SCOPED_TRACE(testing::Message()
                             << "line type " << ltp << " colour " << col << d.what);
                Start(d.temp, {}, kW, kH);
                core->SetView(0, 0, 10, kW, kH);
                core->Redraw();
                core->SetColour(col);
                core->SetLineType(ltp);
                core->SetMode(kModeLine);
                const EditorCore::RedrawCounts before = core->Counts();
                Drag(30, 270, 370, 40);  // a line across the drawing
                core->SetMode(kModeArc);
                Drag(50, 250, 200, 60);  // an arc's start and pass point
                Drag(200, 60, 350, 250);
                core->SetMode(kModeLine);
                Click(200, 150);  // a point on the solid
                ASSERT_EQ(core->Added().Total(), 3);
                EXPECT_EQ(core->Counts().drawnOnto - before.drawnOnto, d.drawnOnto);
                EXPECT_EQ(core->Counts().started - before.started, d.redrawn);
                const QImage onto = *core->Picture();
                EXPECT_EQ(core->PaintArea(), onto);  // the marks are gone
                EXPECT_EQ(onto, WaitedFor());
                core->Closed();
            }
        }
    }
}

// A new line is drawn again with the picture only where an entity of a kind the full redraw
// draws after lines reaches it on the picture (texts and dimensions by their laid-out run);
// elsewhere it is drawn onto the picture alone. Either way the picture is the full redraw's.
TEST_F(BackgroundRedraw, ANewLineIsRedrawnOnlyWhereALaterKindReachesIt) {
    // Ten pixels a unit; lines of pen 1 below, the later entity in pen 5 over them, texts two
    // units high. The stroke adds the line from (4, 15) to (36, 15).
    const QByteArray paper =
        "hd\r\nbz\r\nlg0\r\nly0\r\n0 2 40 2\r\n2 0 2 30\r\nlc5\r\ncn0 2 2 0 2\r\n";
    const struct {
        const char* what;
        QByteArray entity;
        bool over;
    } cases[] = {
        {"text over it", "ch 10 14 1 0 \"ABC\r\n", true},
        {"text running onto it from outside the view",
         "ch -30 14.5 1 0 \"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN\r\n", true},
        {"right-aligned text ending on it", "cc2\r\nch 45 14 1 0 \"ABCDEFGHIJKL\r\n", true},
        {"text turned to cross it", "ch 20 8 0 1 \"ABCDEF\r\n", true},
        {"text mirrored back across it", "ch 30 14 -1 0 \"ABC\r\n", true},
        {"dimension text over it", "msg\r\n5 27 35 27\r\ncs 20 14 1 0 \"300\r\n", true},
        {"dimension line across it", "msg\r\n20 5 20 25\r\ncs 38 27 1 0 \"20\r\n", true},
        {"circle through it", "ci 20 15 3\r\n", true},
        {"arc through it", "ci 20 12 5 0 180 1 0\r\n", true},
        {"point on it", "pt 20 15\r\n", true},
        {"mark on it", "pt 20 16 1 0 2\r\n", true},
        {"text above it", "ch 10 25 1 0 \"ABC\r\n", false},
        {"dimension above it", "msg\r\n5 27 35 27\r\ncs 20 25.5 1 0 \"300\r\n", false},
        {"circle above it", "ci 20 24 3\r\n", false},
        {"circle round it", "ci 20 15 25\r\n", false},
        {"arc turned away from it", "ci 20 12 5 200 340 1 0\r\n", false},
        {"point beside it", "pt 20 20\r\n", false},
        {"mark above it", "pt 20 25 1 0 2\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Start(paper + c.entity, {}, kW, kH);
        core->SetView(0, 0, 10, kW, kH);
        core->Redraw();
        core->SetMode(kModeLine);
        const EditorCore::RedrawCounts before = core->Counts();
        Drag(40, 150, 360, 150);
        ASSERT_EQ(core->Added().lines, 1);
        EXPECT_EQ(core->Counts().started - before.started, c.over ? 1 : 0);
        EXPECT_EQ(core->Counts().drawnOnto - before.drawnOnto, c.over ? 0 : 1);
        const QImage picture = *core->Picture();
        EXPECT_EQ(picture, WaitedFor());
        core->Closed();
    }
}

// The bands of a picture are drawn below the user-interface thread; the pool's threads, which
// serve Qt's own work too, are back at their own priority afterwards.
TEST(DrawingThreads, BandsAreDrawnBelowTheInterfaceThread) {
    EnsureGuiApp();
    Drawing jg;
    std::mutex m;
    std::vector<QThread::Priority> seen;
    PictureJob::Request r;
    r.jg = &jg;
    r.width = 100;
    r.height = 256;
    r.bands = 2;
    r.grid = [&](Canvas&) {
        const std::lock_guard<std::mutex> lock(m);
        seen.push_back(QThread::currentThread()->priority());
    };
    PictureJob(std::move(r)).Wait();
    ASSERT_EQ(seen.size(), 2u);
    for (QThread::Priority p : seen) EXPECT_EQ(p, QThread::LowPriority);
    QThread::Priority after = QThread::LowPriority;
    RunOnDrawingThread([&] { after = QThread::currentThread()->priority(); });
    EXPECT_NE(after, QThread::LowPriority);
}

}  // namespace
