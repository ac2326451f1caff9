// The drafting snaps on a model read from any bytes, at a point and pick box from the input (a
// place inside the drawing's extents with a box of a part of their size, or any point and
// box), with the switches and the stroke's start from the input. The answer is the same with
// the pick grid and without it; a point found is finite, inside the box, of a kind switched
// on, and on an entity of a kind the snaps look at.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "model/Drawing.h"
#include "model/EntityTypes.h"
#include "model/ExtentsValues.h"
#include "render/DraftPoints.h"
#include "render/PickPoint.h"

namespace {

constexpr int kParamBytes = 20;

DraftSearch FuzzedSearch(FuzzInput& in, const ExtentsBox& ext) {
    DraftSearch s;
    const uint8_t how = in.Byte();
    const double w = ext.maxX - ext.minX, h = ext.maxY - ext.minY;
    auto inside = [&](double lo, double span) { return lo + span * in.Int(-100, 1100) / 1000.0; };
    if (how & 1) {
        s.at = {in.Number(), in.Number(), in.Number()};
    } else {
        s.at.x = inside(ext.minX, w);
        s.at.y = inside(ext.minY, h);
        s.at.r = std::max(w, h) * in.Int(0, 1000) / 10000.0;
    }
    s.fromStart = (how & 2) != 0;
    if (s.fromStart) {
        s.startX = inside(ext.minX, w);
        s.startY = inside(ext.minY, h);
    }
    return s;
}

bool SwitchedOn(const DraftPoint& p, const DraftSwitches& on, bool fromStart) {
    switch (p.kind) {
        case DraftKind::kIntersection:
            return on.intersection;
        case DraftKind::kMidpoint:
            return on.midpoint;
        case DraftKind::kPerpendicular:
            return on.perpendicular && fromStart;
        default:
            return on.nearest;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInitProcess();
    FuzzInput in(data, size);
    uint8_t params[kParamBytes];
    for (uint8_t& b : params) b = in.Byte();
    Drawing g;
    FuzzReadModel(g, in.RestBytes());
    g.ComputeExtents();
    FuzzInput paramIn(params, sizeof params);
    const uint8_t switches = paramIn.Byte();
    const DraftSwitches on{(switches & 1) != 0, (switches & 2) != 0, (switches & 4) != 0,
                           (switches & 8) != 0};
    const DraftSearch s = FuzzedSearch(paramIn, g.Extents());

    DraftPoint withGrid, without;
    PickIndexCache grid;
    const bool found = FindDraftPoint(g, s, on, withGrid, nullptr, &grid);
    const bool foundWithout = FindDraftPoint(g, s, on, without, nullptr, nullptr);
    const QString where = QStringLiteral("(%1, %2) box %3: kind %4 at (%5, %6)")
                              .arg(s.at.x)
                              .arg(s.at.y)
                              .arg(s.at.r)
                              .arg(static_cast<int>(withGrid.kind))
                              .arg(withGrid.x)
                              .arg(withGrid.y);
    FUZZ_CHECK(found == foundWithout, where);
    if (!found) return 0;
    FUZZ_CHECK(withGrid.kind == without.kind && withGrid.x == without.x && withGrid.y == without.y,
               where);
    FUZZ_CHECK(std::isfinite(withGrid.x) && std::isfinite(withGrid.y), where);
    FUZZ_CHECK(InPickBox(withGrid.x, withGrid.y, s.at), where);
    FUZZ_CHECK(SwitchedOn(withGrid, on, s.fromStart), where);
    const int k = withGrid.entityKind;
    const bool outline = k == kKindLine || k == kKindCircle || k == kKindArc || k == kKindSolid2 ||
                         k == kKindSolid3 || k == kKindSolid4;
    FUZZ_CHECK(outline, where);
    if (withGrid.kind == DraftKind::kNearest)
        FUZZ_CHECK(k == kKindLine || k == kKindCircle || k == kKindArc, where);
    return 0;
}
