#include "render/RedrawPicture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <QThread>
#include <QThreadPool>

#include "model/JwwGaibu2.h"
#include "platform/KeyState.h"
#include "render/QtCanvas.h"
#include "render/UnitGra.h"
#include "render/UnitGval.h"

namespace {
constexpr int kBlue = 0xFF0000;  // RGB 0, 0, 255
constexpr int kRed = 0x0000FF;   // RGB 255, 0, 0
}  // namespace

void DrawViewFrame(Canvas& c, int width, int height) {
    GrClear(c, width, height);
    GrPen(c, kBlue, 0, 0);
    GrRect(c, 0, 0, width - 1, height - 1);
}

void DrawOriginMark(Canvas& c) {
    if (!(ViewScale > 0.0)) return;  // no view fitted yet
    GrPen(c, kRed, 0, DevPixels(2));
    const double s = WorldPixels(5.0);
    GrWLine(c, -s, 0.0, s, 0.0);
    GrWLine(c, 0.0, -s, 0.0, s);
}

void DrawFullPicture(Canvas& c, TJGdata& jg, int width, int height,
                     const std::function<void(Canvas&)>& grid) {
    DrawViewFrame(c, width, height);
    if (grid) grid(c);
    DrawOriginMark(c);
    jg.GLDrawALL(c);
}

namespace {

// Bands are drawn on the threads of Qt's global thread pool. Qt's raster engine hands the
// spans of a large fill (a big glyph, a big solid) to that same pool in pieces and waits for
// them, unless the filling thread is one of the pool's own: then it fills them itself. On a
// thread of the pool, a band is thus drawn without a hand-over for every large fill, which on
// two cores cost more in thread switches than the split of the fill saved (text drawings
// took two to three times as long). The pixels are the same either way. The pool's threads
// are kept for the life of the process, so that what each keeps per thread (text and font
// caches) stays warm from one redraw to the next.
QThreadPool* DrawingPool(int threads) {
    QThreadPool* pool = QThreadPool::globalInstance();
    static std::once_flag once;
    std::call_once(once, [pool] { pool->setExpiryTimeout(-1); });
    if (pool->maxThreadCount() < threads) pool->setMaxThreadCount(threads);
    return pool;
}

// What the jobs of one run share with the thread that waits for them; held by every job, so
// that it outlives the last one's signal.
struct JobRun {
    std::mutex m;
    std::condition_variable cv;
    int pending = 0;
    std::atomic<bool> cancel{false};

    void JobDone() {
        std::lock_guard<std::mutex> lock(m);
        if (--pending == 0) cv.notify_all();
    }
    // Waits up to the given time for every job to end; true when they have.
    bool WaitFor(std::chrono::milliseconds t) {
        std::unique_lock<std::mutex> lock(m);
        return cv.wait_for(lock, t, [this] { return pending == 0; });
    }
};

// True on a thread of the drawing pool, whose other threads may all be busy: a drawing asked
// for there is drawn at once on that thread.
bool OnDrawingThread() {
    return QThreadPool::globalInstance()->contains(QThread::currentThread());
}

// Runs job(0) ... job(n - 1) on threads of the pool and waits for them to end. Meanwhile this
// thread asks for Esc in their place, as between entities, and DrawCancelled on their threads
// answers what it saw; Esc held from the start stops every job at its first test, as it stops
// a drawing on one thread after the first entity.
void RunDrawingJobs(int n, const std::function<void(int)>& job) {
    QThreadPool* pool = DrawingPool(n);
    auto run = std::make_shared<JobRun>();
    run->cancel = platform::EscKeyDown();
    run->pending = n;
    for (int i = 0; i < n; ++i) {
        pool->start([run, &job, i] {
            DrawCancelledBy(&run->cancel);
            job(i);
            DrawCancelledBy(nullptr);
            run->JobDone();
        });
    }
    DrawCancelledTells(&run->cancel);
    while (!run->WaitFor(std::chrono::milliseconds(2)))
        if (!run->cancel.load()) DrawCancelled();
    DrawCancelledTells(nullptr);
}

}  // namespace

int RedrawBands() {
    const unsigned n = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(n, 1u, 4u));
}

void DrawFullPictureBands(QtCanvas& c, TJGdata& jg, int width, int height,
                          const std::function<void(Canvas&)>& grid, int bands) {
    if (OnDrawingThread()) {
        DrawFullPicture(c, jg, width, height, grid);
        return;
    }
    // A band should be worth a thread: at least 64 rows.
    QImage& image = c.Image();
    bands = std::max(1, std::min(bands, image.height() / 64));
    if (bands == 1) {
        RunDrawingJobs(1, [&](int) { DrawFullPicture(c, jg, width, height, grid); });
        return;
    }
    // The picture's pixels are written through headers of its own memory, one per thread: a
    // QImage can have only one painter at a time. Taking bits() here detaches a shared
    // picture once, before any thread writes.
    uchar* bits = image.bits();
    const int w = image.width(), h = image.height();
    const qsizetype bpl = image.bytesPerLine();
    const QImage::Format format = image.format();
    auto rowOf = [&](int b) { return static_cast<int>(static_cast<long long>(h) * b / bands); };
    RunDrawingJobs(bands, [&](int b) {
        const int top = rowOf(b), bottom = rowOf(b + 1) - 1;
        if (b == 0) {
            // The top band draws into c itself, so c is left as a drawing on one thread
            // leaves it; the others draw through canvases of their own.
            c.SetClipRows(top, bottom);
            DrawFullPicture(c, jg, width, height, grid);
            c.SetClipRows(0, -1);
        } else {
            QImage view(bits, w, h, bpl, format);
            QtCanvas band(&view);
            band.SetPixelRatio(c.PixelRatio());
            band.SetClipRows(top, bottom);
            DrawFullPicture(band, jg, width, height, grid);
        }
    });
}

void RunOnDrawingThread(const std::function<void()>& draw) {
    if (OnDrawingThread())
        draw();
    else
        RunDrawingJobs(1, [&](int) { draw(); });
}
