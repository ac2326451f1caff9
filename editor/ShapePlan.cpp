/*
 * Turns a line-mode stroke into a plan for a shape. PlanShape maps the world-unit path to device
 * pixels, lets RecogniseStroke classify it, then maps the result back to world units and snaps it.
 * SquareUp then makes a near-rectangular outline exact. A stroke recognised as anything else keeps
 * the kLine plan with the given start and end.
 */
#include "editor/ShapePlan.h"

#include <algorithm>
#include <cmath>

#include "editor/DrawMode.h"
#include "render/ViewWindow.h"
#include "util/Geometry.h"

namespace {

// Ten degrees, expressed in radians.
constexpr double kSquareTolerance = 10.0 * kDegToRad;

// The angle at b between the ways to a and to c, in radians.
double AngleAt(const SnapPoint& a, const SnapPoint& b, const SnapPoint& c) {
    const double d = std::atan2(c.y - b.y, c.x - b.x) - std::atan2(a.y - b.y, a.x - b.x);
    // remainder folds the difference into [-π, π], and fabs then gives an angle from 0 to π; for
    // example, directions of 350° and 10° differ by -340°, which folds to 20°.
    return std::fabs(std::remainder(d, 2.0 * kPi));
}

}  // namespace

void SquareUp(std::vector<SnapPoint>& corners) {
    if (corners.size() != 4) return;
    for (const SnapPoint& p : corners)
        if (p.kind == SnapKind::kEntity) return;
    for (std::size_t k = 0; k < 4; ++k)
        if (std::fabs(AngleAt(corners[(k + 3) % 4], corners[k], corners[(k + 1) % 4]) - kPi / 2) >
            kSquareTolerance)
            return;
    // The direction of the longest side, and the corners' extent across and along it.
    std::size_t longest = 0;
    // Starting below zero means the first side is always taken; on equal lengths, the earlier side
    // wins.
    double most = -1.0;
    for (std::size_t k = 0; k < 4; ++k) {
        const SnapPoint& a = corners[k];
        const SnapPoint& b = corners[(k + 1) % 4];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (len > most) {
            most = len;
            longest = k;
        }
    }
    const SnapPoint& a = corners[longest];
    const SnapPoint& b = corners[(longest + 1) % 4];
    // Each corner goes to the rectangle's corner it is nearest.
    auto nearer = [](double x, double lo, double hi) { return x - lo < hi - x ? lo : hi; };
    // An exact match means the longest side is parallel to an axis; the rotation below is not
    // needed there.
    if (a.x == b.x || a.y == b.y) {
        // Along the axes: the rectangle of the corners' smallest and largest coordinates,
        // exactly.
        double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
        for (const SnapPoint& p : corners) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        for (SnapPoint& p : corners) {
            p.x = nearer(p.x, x0, x1);
            p.y = nearer(p.y, y0, y1);
        }
        return;
    }
    // Each corner's place along (u) and across (v) the side, from the side's start; the
    // rectangle keeps the smallest and largest of each.
    const double c = (b.x - a.x) / most, s = (b.y - a.y) / most;
    const double ax = a.x, ay = a.y;
    double u[4], v[4];
    for (std::size_t k = 0; k < 4; ++k) {
        const double dx = corners[k].x - ax, dy = corners[k].y - ay;
        u[k] = dx * c + dy * s;
        v[k] = -dx * s + dy * c;
    }
    const double u0 = *std::min_element(u, u + 4), u1 = *std::max_element(u, u + 4);
    const double v0 = *std::min_element(v, v + 4), v1 = *std::max_element(v, v + 4);
    for (std::size_t k = 0; k < 4; ++k) {
        const double uk = nearer(u[k], u0, u1), vk = nearer(v[k], v0, v1);
        // The rotation is undone, so a corner at u, v goes back to world coordinates measured from
        // a.
        corners[k].x = ax + uk * c - vk * s;
        corners[k].y = ay + uk * s + vk * c;
    }
}

ShapePlan PlanShape(ModeSite& site, std::span<const StrokePoint> path, const SnapPoint& start,
                    const SnapPoint& lineEnd, bool ctrl) {
    ShapePlan plan;
    plan.start = start;
    plan.end = lineEnd;
    // With fewer than three points, nothing is recognised and the plan stays a line from start to
    // lineEnd.
    if (path.size() < 3) return plan;
    const ViewWindow& v = site.SiteView();
    // A zero, negative or NaN scale fails this test, which keeps the divisions below safe.
    if (!(v.ViewScale > 0.0)) return plan;
    std::vector<StrokePoint> device;
    device.reserve(path.size());
    for (const StrokePoint& p : path)
        device.push_back({(p.x - v.ViewMinX) * v.ViewScale, (v.ViewMaxY - p.y) * v.ViewScale});
    const StrokeShape shape = RecogniseStroke(device);
    switch (shape.kind) {
        case StrokeShapeKind::kArc:
            plan.kind = shape.kind;
            // An arc's end is snapped again from the raw last point of the path instead of using
            // lineEnd.
            plan.end = site.Snap(path.back().x, path.back().y);
            plan.pass = {path[shape.pass].x, path[shape.pass].y, SnapKind::kNone, 0};
            break;
        case StrokeShapeKind::kCircle: {
            plan.kind = shape.kind;
            plan.cx = v.DevToWorldX(shape.cx);
            plan.cy = v.DevToWorldY(shape.cy);
            plan.r = shape.r / v.ViewScale;
            const double step = site.LengthStep();
            if (ctrl && step > 0.0 && std::isfinite(step))
                plan.r = std::max(1.0, std::round(plan.r / step)) * step;
            break;
        }
        case StrokeShapeKind::kOutline:
            plan.kind = shape.kind;
            for (const StrokePoint& c : shape.corners)
                plan.corners.push_back(site.Snap(v.DevToWorldX(c.x), v.DevToWorldY(c.y)));
            // The snapped corners are squared; a corner that snapped to an entity point leaves
            // them as they are.
            SquareUp(plan.corners);
            break;
        default:
            break;
    }
    return plan;
}
