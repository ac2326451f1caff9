#include "editor/WindowPlacement.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The strip along the window's top edge that holds its title bar, and the smallest piece of
// it on a screen that the pointer can still take hold of to move the window.
constexpr long long kStripHeight = 20;
constexpr long long kGripWidth = 40;
constexpr long long kGripHeight = 10;

// A rectangle with exclusive right and bottom edges, in 64 bits: stored values may lie
// anywhere in the int range, and their sums must not overflow.
struct Box {
    long long x1, y1, x2, y2;
};

Box FromQRect(const QRect& q) {
    return {q.x(), q.y(), static_cast<long long>(q.x()) + q.width(),
            static_cast<long long>(q.y()) + q.height()};
}

Box TitleStrip(const WindowRect& r) {
    return {r.left, r.top, static_cast<long long>(r.left) + r.width,
            static_cast<long long>(r.top) + std::min<long long>(r.height, kStripHeight)};
}

long long Gap(long long a1, long long a2, long long b1, long long b2) {
    if (a2 <= b1) return b1 - a2;
    if (b2 <= a1) return a1 - b2;
    return 0;
}

// Squared distance between two boxes, 0 when they overlap (in double: the gaps can be a few
// thousand million pixels).
double Distance(const Box& a, const Box& b) {
    const auto dx = static_cast<double>(Gap(a.x1, a.x2, b.x1, b.x2));
    const auto dy = static_cast<double>(Gap(a.y1, a.y2, b.y1, b.y2));
    return dx * dx + dy * dy;
}

// A position along one axis that puts [pos, pos + size) inside [lo, lo + span), or at lo
// when it does not fit.
int MoveInto(long long pos, long long size, long long lo, long long span) {
    if (size >= span) return static_cast<int>(lo);
    return static_cast<int>(std::clamp(pos, lo, lo + span - size));
}

QSize Desktop(const std::vector<QRect>& screens) {
    QRect all;
    for (const QRect& s : screens) all |= s;
    return all.size();
}

WindowRect FirstRun(const WindowLimits& limits, const std::vector<QRect>& screens) {
    if (screens.empty()) return {0, 0, limits.firstRun.width(), limits.firstRun.height()};
    const QRect& s = screens.front();
    const int w = std::min(limits.firstRun.width(), s.width());
    const int h = std::min(limits.firstRun.height(), s.height());
    return {s.x() + (s.width() - w) / 2, s.y() + (s.height() - h) / 2, w, h};
}

}  // namespace

bool WindowReachable(const WindowRect& r, const std::vector<QRect>& screens) {
    const Box strip = TitleStrip(r);
    for (const QRect& q : screens) {
        const Box s = FromQRect(q);
        const long long w = std::min(strip.x2, s.x2) - std::max(strip.x1, s.x1);
        const long long h = std::min(strip.y2, s.y2) - std::max(strip.y1, s.y1);
        if (w >= kGripWidth && h >= kGripHeight) return true;
    }
    return false;
}

WindowRect PlaceWindowRect(const std::optional<WindowRect>& stored, const WindowLimits& limits,
                           const std::vector<QRect>& screens) {
    if (!stored || stored->width < limits.minimum.width() ||
        stored->height < limits.minimum.height())
        return FirstRun(limits, screens);
    WindowRect r = *stored;
    if (screens.empty()) return r;

    // A window larger than the whole desktop cannot be shown (its picture cannot even be
    // allocated), so it is kept to the desktop's size, as the window system keeps a window
    // it sizes itself.
    const QSize desktop = Desktop(screens);
    r.width = std::min(r.width, desktop.width());
    r.height = std::min(r.height, desktop.height());
    if (WindowReachable(r, screens)) return r;

    const Box window{r.left, r.top, static_cast<long long>(r.left) + r.width,
                     static_cast<long long>(r.top) + r.height};
    const QRect* nearest = &screens.front();
    double best = Distance(window, FromQRect(*nearest));
    for (const QRect& s : screens) {
        const double d = Distance(window, FromQRect(s));
        if (d < best) {
            best = d;
            nearest = &s;
        }
    }
    r.left = MoveInto(r.left, r.width, nearest->x(), nearest->width());
    r.top = MoveInto(r.top, r.height, nearest->y(), nearest->height());
    return r;
}

QPoint PositionToStore(QPoint placed, QPoint now, int slack) {
    const bool moved = std::abs(static_cast<long long>(now.x()) - placed.x()) > slack ||
                       std::abs(static_cast<long long>(now.y()) - placed.y()) > slack;
    return moved ? now : placed;
}
