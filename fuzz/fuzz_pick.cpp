// PickPoint on a model read from any bytes, at a point and tolerance from the input: a
// place inside the drawing's extents with a tolerance of a part of their size, or any point
// and tolerance. A miss reports kind 0, number 0 and (0, 0); a hit names an existing entity
// of a kind that can be picked.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "model/Drawing.h"
#include "model/EntityVisit.h"
#include "model/ExtentsValues.h"
#include "render/PickPoint.h"

namespace {

struct PickAt {
    double x = 0.0, y = 0.0, tol = 0.0;
};

// The point and tolerance the input asks for (at most ten bytes).
PickAt FuzzedPick(FuzzInput& in, const ExtentsBox& ext) {
    PickAt p;
    if (in.Byte() & 1) {
        p.x = in.Number();
        p.y = in.Number();
        p.tol = in.Number();
        return p;
    }
    const double w = ext.maxX - ext.minX, h = ext.maxY - ext.minY;
    p.x = ext.minX + w * in.Int(-100, 1100) / 1000.0;
    p.y = ext.minY + h * in.Int(-100, 1100) / 1000.0;
    p.tol = std::max(w, h) * in.Int(0, 1000) / 10000.0;
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInitProcess();
    FuzzInput in(data, size);
    uint8_t pickBytes[10];
    for (uint8_t& b : pickBytes) b = in.Byte();
    Drawing g;
    FuzzReadModel(g, in.RestBytes());
    g.ComputeExtents();
    FuzzInput pickIn(pickBytes, sizeof pickBytes);
    const PickAt at = FuzzedPick(pickIn, g.Extents());

    int etp = -1, eno = -1;
    double px = -1.0, py = -1.0;
    PickIndexCache grid;
    const bool hit = PickPoint(g, at.x, at.y, at.tol, etp, eno, px, py, nullptr, &grid);
    const QString where = QStringLiteral("(%1, %2) tolerance %3: kind %4 number %5")
                              .arg(at.x)
                              .arg(at.y)
                              .arg(at.tol)
                              .arg(etp)
                              .arg(eno);
    if (!hit) {
        FUZZ_CHECK(etp == 0 && eno == 0 && px == 0.0 && py == 0.0, where);
        return 0;
    }
    bool pickable = false;
    ForEachKind(kPickOrder, [&](auto kind) {
        if (kind == etp) pickable = eno >= 0 && eno < KindList<kind>(g).Count();
    });
    FUZZ_CHECK(pickable, where);
    return 0;
}
