/*
 * Keeps the drawing's shared state in globals: the view that maps world coordinates to device
 * pixels, the busy and abort flags, and the values the special-text tokens read. SetView has to
 * run before the conversion functions, since they read ViewMinX, ViewMinY, ViewScale and
 * ViewHeight. World y increases upward and device y downward. The point buffers are per thread and
 * grow 64 entries at a time. DrawCancelled either reads a flag handed in by another thread, or
 * polls the Esc key and pending events itself.
 */
#include "render/UnitGval.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/KeyState.h"
#include "util/MyFunc.h"

// ViewMaxX and ViewMaxY are derived by SetView from the size divided by the scale.
double ViewMinX = 0.0, ViewMinY = 0.0, ViewMaxX = 0.0, ViewMaxY = 0.0;
double ViewScale = 0.0;
int ViewWidth = 0, ViewHeight = 0;
double ViewPixelRatio = 1.0;

double PrevViewMinX = 0.0, PrevViewMinY = 0.0, PrevViewMaxX = 0.0, PrevViewMaxY = 0.0,
       PrevViewScale = 0.0;

bool DrawBusy = false;
bool DrawAbort = false;
// While this is non-zero during a draw, the cancel check also processes pending events, so an
// abort request can arrive.
int DrawInterruptible = 0;

TgraAttribute* DrawAttr = nullptr;
PictureSource* DrawPictures = nullptr;

QString ProgramDir;

QString SpFileName;
QString SpTime;
QString SpM1;
QString SpM2;
double SpScale = 0.0;
double SpFactor = 0.0;
QDateTime SpFileDate;

// The vector's size is its capacity, and PolyPtN counts the entries in use. Entries past PolyPtN
// hold stale points.
thread_local std::vector<TGraph_Point> PolyPts;
thread_local int PolyPtN = 0;
thread_local std::vector<DevPoint> DevPts;
thread_local int DevPtN = 0;

namespace {
// When cancelFlag is set, it replaces the thread's own polling entirely.
thread_local const std::atomic<bool>* cancelFlag = nullptr;
thread_local std::atomic<bool>* cancelSink = nullptr;

bool OwnDrawCancelled() {
    if (platform::EscKeyDown()) return true;
    if (DrawInterruptible != 0 && DrawBusy) {
        platform::ProcessPendingEvents();
        return DrawAbort;
    }
    return false;
}
}  // namespace

void DrawCancelledBy(const std::atomic<bool>* flag) {
    cancelFlag = flag;
}

void DrawCancelledTells(std::atomic<bool>* flag) {
    cancelSink = flag;
}

void PolyPtAdd(double x, double y) {
    if (PolyPtN >= static_cast<int>(PolyPts.size())) PolyPts.resize(PolyPtN + 64);
    PolyPts[PolyPtN++] = {x, y};
}

void DevPtAdd(int x, int y) {
    if (DevPtN >= static_cast<int>(DevPts.size())) DevPts.resize(DevPtN + 64);
    DevPts[DevPtN++] = {x, y};
}

int DevPixels(int n) {
    // A count of 0 or 1 is kept as it is, so thin lines stay one pixel. With ratio 1.5, 3 gives
    // floor(4.5 + 0.5) = 5.
    if (n <= 1) return n;
    return static_cast<int>(std::floor(n * ViewPixelRatio + 0.5));
}

double WorldPixels(double n) {
    // Converts device pixels into world units at the current scale.
    return n * ViewPixelRatio / ViewScale;
}

int WorldToDevX(double x) {
    return RoundInt((x - ViewMinX) * ViewScale);
}

int WorldToDevY(double y) {
    // RoundInt clamps to the int range; the difference is taken in 64 bits and clamped again,
    // so a point far below the view lands far below it instead of wrapping round to the top.
    const long long d = static_cast<long long>(ViewHeight) - RoundInt((y - ViewMinY) * ViewScale);
    return static_cast<int>(
        std::clamp<long long>(d, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool DrawCancelled() {
    // Only the flag's own value matters here, so a relaxed load is enough.
    if (cancelFlag) return cancelFlag->load(std::memory_order_relaxed);
    const bool yes = OwnDrawCancelled();
    // A cancellation found by polling is also passed on to the sink, so another thread can stop.
    if (yes && cancelSink) cancelSink->store(true, std::memory_order_relaxed);
    return yes;
}

void SetView(double minX, double minY, double scale, int width, int height) {
    ViewMinX = minX;
    ViewMinY = minY;
    ViewScale = scale;
    ViewWidth = width;
    ViewHeight = height;
    ViewMaxX = minX + width / scale;
    ViewMaxY = minY + height / scale;
}
