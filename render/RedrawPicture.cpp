#include "render/RedrawPicture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <QThread>
#include <QThreadPool>

#include "model/Drawing.h"
#include "render/DrawEntities.h"
#include "render/Primitives.h"
#include "render/QtCanvas.h"

namespace {
constexpr int kBlue = 0xFF0000;  // RGB 0, 0, 255
constexpr int kRed = 0x0000FF;   // RGB 255, 0, 0
}  // namespace

void DrawViewFrame(Canvas& c, int width, int height) {
    ClearCanvas(c, width, height);
    SelectPen(c, kBlue, 0, 0);
    DeviceRect(c, 0, 0, width - 1, height - 1);
}

void DrawOriginMark(Canvas& c) {
    const ViewWindow& v = c.View();
    if (!v.Fitted()) return;
    SelectPen(c, kRed, 0, v.DevPixels(2));
    const double s = v.WorldPixels(5.0);
    WorldLine(c, -s, 0.0, s, 0.0);
    WorldLine(c, 0.0, -s, 0.0, s);
}

void DrawFullPicture(Canvas& c, const Drawing& jg, int width, int height,
                     const std::function<void(Canvas&)>& grid) {
    DrawViewFrame(c, width, height);
    if (grid) grid(c);
    DrawOriginMark(c);
    DrawAll(jg, c);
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

// True on a thread of the drawing pool, whose other threads may all be busy: a drawing asked
// for there is drawn at once on that thread.
bool OnDrawingThread() {
    return QThreadPool::globalInstance()->contains(QThread::currentThread());
}

// A band is drawn below the user-interface thread, so that input and the frames on screen
// come first while a picture is drawn in the background: Qt's low priority, below normal on
// Windows; on Linux an unprivileged process's ordinary threads share one level, and Qt leaves
// them there. The pool's threads serve Qt's own work too (Qt's raster engine hands them the
// spans of large fills): the thread's priority is put back after the band.
class BelowInterface {
  public:
    BelowInterface() : thread_(QThread::currentThread()), was_(thread_->priority()) {
        thread_->setPriority(QThread::LowPriority);
    }
    ~BelowInterface() {
        // A thread started to inherit its starter's priority runs at normal priority.
        thread_->setPriority(was_ == QThread::InheritPriority ? QThread::NormalPriority : was_);
    }
    BelowInterface(const BelowInterface&) = delete;
    BelowInterface& operator=(const BelowInterface&) = delete;

  private:
    QThread* const thread_;
    const QThread::Priority was_;
};

}  // namespace

// What the bands of a job share with the job and with each other; held by every band, so
// that it outlives the last one.
struct PictureJob::State {
    DrawContext context;
    std::atomic<bool> stop{false};
    const Drawing* jg = nullptr;
    std::uint64_t revision = 0;
    int width = 0, height = 0;
    std::function<void(Canvas&)> grid;
    double pixelRatio = 1.0;
    QImage own;
    QImage* image = nullptr;
    std::function<void()> done;

    std::mutex m;
    std::condition_variable cv;
    int pending = 0;
    bool finished = false;  // every band has ended: the picture is complete or stopped
    bool ended = false;     // and done has returned

    void DrawBand(uchar* bits, int top, int bottom) {
        QImage rows(bits, image->width(), image->height(), image->bytesPerLine(), image->format());
        QtCanvas band(&rows);
        band.SetContext(&context);
        band.SetPixelRatio(pixelRatio);
        band.SetClipRows(top, bottom);
        DrawFullPicture(band, *jg, width, height, grid);
    }

    void BandEnded() {
        {
            std::lock_guard<std::mutex> lock(m);
            if (--pending > 0) return;
            // Finished before done runs, so that whoever done tells finds the picture ready.
            finished = true;
        }
        if (done) done();
        std::lock_guard<std::mutex> lock(m);
        ended = true;
        cv.notify_all();
    }
};

PictureJob::PictureJob(Request request, std::function<void()> done)
    : state_(std::make_shared<State>()) {
    State& s = *state_;
    s.context = request.context;
    s.context.stop = &s.stop;
    s.stop = request.stopped;
    s.jg = request.jg;
    s.revision = request.revision;
    s.width = request.width;
    s.height = request.height;
    s.grid = std::move(request.grid);
    s.pixelRatio = request.pixelRatio;
    s.done = std::move(done);
    if (request.target) {
        s.image = request.target;
    } else {
        s.own =
            QImage(std::max(1, request.width), std::max(1, request.height), QImage::Format_RGB32);
        s.image = &s.own;
    }
    // A band should be worth a thread: at least 64 rows.
    const int h = s.image->height();
    const int bands = std::max(1, std::min(request.bands, h / 64));
    QThreadPool* pool = DrawingPool(bands);
    // The bands write through headers of the picture's own memory, one per thread: a QImage
    // can have only one painter at a time. Taking bits() here detaches a shared picture once,
    // before any thread writes.
    uchar* bits = s.image->bits();
    s.pending = bands;
    for (int b = 0; b < bands; ++b) {
        const int top = static_cast<int>(static_cast<long long>(h) * b / bands);
        const int bottom = static_cast<int>(static_cast<long long>(h) * (b + 1) / bands) - 1;
        pool->start([state = state_, bits, top, bottom] {
            {
                const BelowInterface below;
                if (state->jg) state->DrawBand(bits, top, bottom);
            }
            state->BandEnded();
        });
    }
}

PictureJob::~PictureJob() {
    Stop();
    Wait();
}

void PictureJob::Stop() {
    state_->stop.store(true, std::memory_order_relaxed);
}

bool PictureJob::StopAsked() const {
    return state_->stop.load(std::memory_order_relaxed);
}

bool PictureJob::Finished() const {
    std::lock_guard<std::mutex> lock(state_->m);
    return state_->finished;
}

void PictureJob::Wait() {
    std::unique_lock<std::mutex> lock(state_->m);
    state_->cv.wait(lock, [this] { return state_->ended; });
}

void PictureJob::WaitAsking(const std::function<bool()>& stop) {
    if (!stop) {
        Wait();
        return;
    }
    State& s = *state_;
    std::unique_lock<std::mutex> lock(s.m);
    while (!s.cv.wait_for(lock, std::chrono::milliseconds(2), [&s] { return s.ended; })) {
        if (s.stop.load(std::memory_order_relaxed)) continue;
        lock.unlock();
        if (stop()) Stop();
        lock.lock();
    }
}

const QImage& PictureJob::Image() const {
    return *state_->image;
}

QImage& PictureJob::Image() {
    return *state_->image;
}

const ViewWindow& PictureJob::View() const {
    return state_->context.view;
}

std::uint64_t PictureJob::Revision() const {
    return state_->revision;
}

int RedrawBands() {
    const unsigned n = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(n, 1u, 4u));
}

void DrawFullPictureBands(QtCanvas& c, Drawing& jg, int width, int height,
                          const std::function<void(Canvas&)>& grid, int bands,
                          const std::function<bool()>& stop) {
    if (OnDrawingThread()) {
        DrawFullPicture(c, jg, width, height, grid);
        return;
    }
    PictureJob::Request r;
    r.context = c.Context();
    r.jg = &jg;
    r.width = width;
    r.height = height;
    r.grid = grid;
    r.bands = bands;
    r.pixelRatio = c.PixelRatio();
    r.target = &c.Image();
    r.stopped = stop && stop();
    PictureJob job(std::move(r));
    job.WaitAsking(stop);
}

void RunOnDrawingThread(const std::function<void()>& draw) {
    if (OnDrawingThread()) {
        draw();
        return;
    }
    std::mutex m;
    std::condition_variable cv;
    bool ended = false;
    DrawingPool(1)->start([&] {
        draw();
        std::lock_guard<std::mutex> lock(m);
        ended = true;
        cv.notify_all();
    });
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [&] { return ended; });
}
