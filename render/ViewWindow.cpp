#include "render/ViewWindow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "util/Helpers.h"

int ViewWindow::DevPixels(int n) const {
    if (n <= 1) return n;
    return static_cast<int>(std::floor(n * ViewPixelRatio + 0.5));
}

int ViewWindow::WorldToDevX(double x) const {
    return RoundInt((x - ViewMinX) * ViewScale);
}

int ViewWindow::WorldToDevY(double y) const {
    // RoundInt clamps to the int range; the difference is taken in 64 bits and clamped again,
    // so a point far below the view lands far below it instead of wrapping round to the top.
    const long long d = static_cast<long long>(ViewHeight) - RoundInt((y - ViewMinY) * ViewScale);
    return static_cast<int>(
        std::clamp<long long>(d, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void ViewWindow::SetView(double minX, double minY, double scale, int width, int height) {
    ViewMinX = minX;
    ViewMinY = minY;
    ViewScale = scale;
    ViewWidth = width;
    ViewHeight = height;
    ViewMaxX = minX + width / scale;
    ViewMaxY = minY + height / scale;
}

void ViewWindow::CentreOn(double cx, double cy) {
    ViewMinX = cx - ViewWidth / 2.0 / ViewScale;
    ViewMaxX = cx + ViewWidth / 2.0 / ViewScale;
    ViewMinY = cy - ViewHeight / 2.0 / ViewScale;
    ViewMaxY = cy + ViewHeight / 2.0 / ViewScale;
}

void ViewWindow::ZoomAbout(double wx, double wy, double factor) {
    ViewScale *= factor;
    ViewMinX = wx - (wx - ViewMinX) / factor;
    ViewMaxX = wx + (ViewMaxX - wx) / factor;
    ViewMinY = wy - (wy - ViewMinY) / factor;
    ViewMaxY = wy + (ViewMaxY - wy) / factor;
}

void ViewWindow::Pan(double dx, double dy) {
    ViewMinX += dx;
    ViewMaxX += dx;
    ViewMinY += dy;
    ViewMaxY += dy;
}

void ViewWindow::SaveView() {
    PrevViewScale = ViewScale;
    PrevViewMinX = ViewMinX;
    PrevViewMinY = ViewMinY;
    PrevViewMaxX = ViewMaxX;
    PrevViewMaxY = ViewMaxY;
}

bool ViewWindow::SwapPrevView() {
    // Before the first saved view there is nothing to go back to; a view of scale 0 would
    // send every pixel to infinity.
    if (!(PrevViewScale > 0.0)) return false;
    std::swap(ViewScale, PrevViewScale);
    std::swap(ViewMinX, PrevViewMinX);
    std::swap(ViewMinY, PrevViewMinY);
    std::swap(ViewMaxX, PrevViewMaxX);
    std::swap(ViewMaxY, PrevViewMaxY);
    return true;
}
