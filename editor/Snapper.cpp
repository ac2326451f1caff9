#include "editor/Snapper.h"

#include <cmath>

#include "model/Drawing.h"
#include "render/PickPoint.h"
#include "render/Primitives.h"
#include "render/ViewWindow.h"
#include "util/Geometry.h"
#include "util/PickGeometry.h"

namespace {

constexpr int kSilver = 0xC0C0C0;  // RGB 192, 192, 192
constexpr int kMaxGridLines = 100;
constexpr double kPickBoxPixels = 5.0;  // half the pick box's side, in logical pixels

SnapKind KindOf(DraftKind k) {
    switch (k) {
        case DraftKind::kIntersection:
            return SnapKind::kIntersection;
        case DraftKind::kMidpoint:
            return SnapKind::kMidpoint;
        case DraftKind::kPerpendicular:
            return SnapKind::kPerpendicular;
        default:
            return SnapKind::kNearest;
    }
}

}  // namespace

SnapPoint Snapper::At(double x, double y, const SnapScene& scene, const SnapPoint* start) const {
    if (scene.drawing && scene.view) {
        const double box = scene.view->WorldPixels(kPickBoxPixels);
        int etp = 0, eno = 0;
        double px = 0.0, py = 0.0;
        const bool picked =
            PickPoint(*scene.drawing, x, y, box, etp, eno, px, py, scene.layers, scene.index);
        // A defining point in the pick box comes first. A centre taken from a curve's outline
        // lies outside the box: a drafting point on that outline (a crossing, the middle of an
        // arc) comes before it, else crossings and middles on curves could never be taken.
        if (picked && InPickBox(px, py, {x, y, box})) return {px, py, SnapKind::kEntity, etp};
        const DraftSearch search{
            {x, y, box}, start != nullptr, start ? start->x : 0.0, start ? start->y : 0.0};
        DraftPoint d;
        if (FindDraftPoint(*scene.drawing, search, draft_, d, scene.layers, scene.index))
            return {d.x, d.y, KindOf(d.kind), d.entityKind};
        if (picked) return {px, py, SnapKind::kEntity, etp};
    }
    double gx = 0.0, gy = 0.0;
    if (GridNode(x, y, scene.drawing, gx, gy)) return {gx, gy, SnapKind::kGrid, 0};
    return {x, y, SnapKind::kNone, 0};
}

bool Snapper::GridNode(double x, double y, const Drawing* drawing, double& gx, double& gy) const {
    if (!gridShown_) return false;
    const double step = WorldGridStep(drawing);
    gx = gridOriginX_ + SnapStep(x - gridOriginX_, step);
    gy = gridOriginY_ + SnapStep(y - gridOriginY_, step);
    return true;
}

double Snapper::WorldGridStep(const Drawing* drawing) const {
    return drawing ? gridStep_ / drawing->EntityScale(drawing->Current().layerGroup) : gridStep_;
}

std::function<void(Canvas&)> Snapper::GridLines(const Drawing* drawing) const {
    if (!gridShown_) return {};
    const double step = WorldGridStep(drawing);
    const double ox = gridOriginX_, oy = gridOriginY_;
    return [step, ox, oy](Canvas& c) {
        if (!(step > 0.0) || !std::isfinite(step)) return;
        const ViewWindow& v = c.View();
        SelectPen(c, kSilver, 0, 0);
        if ((v.ViewMaxX - v.ViewMinX) / step > kMaxGridLines ||
            (v.ViewMaxY - v.ViewMinY) / step > kMaxGridLines)
            return;
        // The line count also bounds the loops where adding the step no longer moves a
        // far-off position.
        double x = std::trunc((v.ViewMinX - ox) / step) * step + ox;
        for (int n = 0; x < v.ViewMaxX && n <= kMaxGridLines + 1; ++n, x += step)
            WorldLine(c, x, v.ViewMinY, x, v.ViewMaxY);
        double y = std::trunc((v.ViewMinY - oy) / step) * step + oy;
        for (int n = 0; y < v.ViewMaxY && n <= kMaxGridLines + 1; ++n, y += step)
            WorldLine(c, v.ViewMinX, y, v.ViewMaxX, y);
    };
}
