#include "render/RedrawPicture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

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
    GrPen(c, kRed, 0, 2);
    const double s = 5.0 / ViewScale;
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

// Threads that draw bands for DrawFullPictureBands. They live as long as the process (never
// joined), so that what each keeps per thread (text and font caches) stays warm from one
// redraw to the next.
class BandWorkers {
  public:
    static BandWorkers& Get() {
        static BandWorkers* workers = new BandWorkers;
        return *workers;
    }

    // Runs jobs[i] on worker i, starting more workers when needed; returns at once.
    void Start(std::vector<std::function<void()>> jobs) {
        std::lock_guard<std::mutex> lock(m_);
        while (threads_ < jobs.size()) {
            slots_.emplace_back();
            std::thread([this, i = threads_] { Loop(i); }).detach();
            ++threads_;
        }
        pending_ = jobs.size();
        for (std::size_t i = 0; i < jobs.size(); ++i) slots_[i] = std::move(jobs[i]);
        cv_.notify_all();
    }

    // True when every job of the last Start has ended.
    bool Done() {
        std::lock_guard<std::mutex> lock(m_);
        return pending_ == 0;
    }

    // Waits up to the given time for the jobs to end; true when they have.
    bool WaitFor(std::chrono::milliseconds t) {
        std::unique_lock<std::mutex> lock(m_);
        return doneCv_.wait_for(lock, t, [this] { return pending_ == 0; });
    }

  private:
    void Loop(std::size_t i) {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(m_);
                cv_.wait(lock, [&] { return static_cast<bool>(slots_[i]); });
                job = std::move(slots_[i]);
                slots_[i] = nullptr;
            }
            job();
            std::lock_guard<std::mutex> lock(m_);
            if (--pending_ == 0) doneCv_.notify_all();
        }
    }

    std::mutex m_;
    std::condition_variable cv_, doneCv_;
    std::deque<std::function<void()>> slots_;  // a deque: a worker's slot never moves
    std::size_t threads_ = 0;
    std::size_t pending_ = 0;
};

}  // namespace

int RedrawBands() {
    const unsigned n = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(n, 1u, 4u));
}

void DrawFullPictureBands(QtCanvas& c, TJGdata& jg, int width, int height,
                          const std::function<void(Canvas&)>& grid, int bands) {
    // A band should be worth a thread: at least 64 rows.
    QImage& image = c.Image();
    bands = std::min(bands, image.height() / 64);
    if (bands <= 1) {
        DrawFullPicture(c, jg, width, height, grid);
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

    // Esc held from the start stops every band at its first test, as it stops a redraw on one
    // thread: each band then shows the first entity, as that redraw does.
    std::atomic<bool> cancel{platform::EscKeyDown()};
    std::vector<std::function<void()>> jobs;
    for (int b = 1; b < bands; ++b) {
        const int top = rowOf(b), bottom = rowOf(b + 1) - 1;
        jobs.emplace_back([&, top, bottom] {
            DrawCancelledBy(&cancel);
            QImage view(bits, w, h, bpl, format);
            QtCanvas band(&view);
            band.SetClipRows(top, bottom);
            DrawFullPicture(band, jg, width, height, grid);
            DrawCancelledBy(nullptr);
        });
    }
    BandWorkers& workers = BandWorkers::Get();
    workers.Start(std::move(jobs));
    DrawCancelledTells(&cancel);
    c.SetClipRows(0, rowOf(1) - 1);
    DrawFullPicture(c, jg, width, height, grid);
    c.SetClipRows(0, -1);
    // The other bands may still be drawing: Esc is asked here in their place, as between
    // entities, until they end.
    while (!workers.WaitFor(std::chrono::milliseconds(2)))
        if (!cancel.load()) DrawCancelled();
    DrawCancelledTells(nullptr);
}
