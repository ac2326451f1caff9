#include "model/PickGrid.h"

#include <algorithm>
#include <cmath>

namespace {

// An item goes to the finest level on which its box spans at most this many cells along
// each axis; one too big for the coarsest level is tested on every query instead.
constexpr int kMaxItemSpan = 4;
// Each level's cells are this many times wider and higher than the level below.
constexpr int kLevelFactor = 8;
// A query covering more cells than this on the finest level falls back to looking at every
// key.
constexpr long kMaxQueryCells = 1024;
constexpr int kMaxCellsPerAxis = 2048;

bool Finite(const PickBox& b) {
    return std::isfinite(b.x1) && std::isfinite(b.y1) && std::isfinite(b.x2) && std::isfinite(b.y2);
}

bool Meets(const PickBox& a, const PickBox& b) {
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

}  // namespace

// Cell of a coordinate, clamped to the level. The mapping never decreases with x, so a box
// that meets another covers at least one cell the other covers. A NaN (an overflowed
// difference times a zero scale) falls into the first cell, as every other position does
// when the scale is zero.
int PickGrid::Level::CellX(double x) const {
    const double c = std::floor((x - x0) * invW);
    return !(c > 0.0) ? 0 : c >= nx - 1 ? nx - 1 : static_cast<int>(c);
}

int PickGrid::Level::CellY(double y) const {
    const double c = std::floor((y - y0) * invH);
    return !(c > 0.0) ? 0 : c >= ny - 1 ? ny - 1 : static_cast<int>(c);
}

void PickGrid::Build(std::span<const Item> items) {
    wide_.clear();
    // The grid covers the finite boxes.
    double x1 = INFINITY, y1 = INFINITY, x2 = -INFINITY, y2 = -INFINITY;
    std::size_t finite = 0;
    for (const Item& it : items) {
        if (!Finite(it.box)) continue;
        ++finite;
        x1 = std::min(x1, it.box.x1);
        y1 = std::min(y1, it.box.y1);
        x2 = std::max(x2, it.box.x2);
        y2 = std::max(y2, it.box.y2);
    }
    // The finest level has about two items per cell, shared between the axes after the
    // grid's shape; each level above is coarser by the level factor.
    const double w = finite ? x2 - x1 : 0.0;
    const double h = finite ? y2 - y1 : 0.0;
    const double cells = std::max(1.0, static_cast<double>(finite) / 2.0);
    // Boxes spread over more than the double range make the width infinite and the shape a
    // NaN: such a grid has one cell across.
    auto axis = [](double n) {
        if (!(n >= 1.0)) return 1;
        return static_cast<int>(std::min(std::round(n), double{kMaxCellsPerAxis}));
    };
    int nx = 1, ny = 1;
    if (w > 0.0 && h > 0.0) {
        nx = axis(std::sqrt(cells * (w / h)));
        ny = axis(std::sqrt(cells / (w / h)));
    } else {
        nx = w > 0.0 ? axis(cells) : 1;
        ny = h > 0.0 ? axis(cells) : 1;
    }
    for (Level& lv : levels_) {
        lv.nx = nx;
        lv.ny = ny;
        lv.x0 = finite ? x1 : 0.0;
        lv.y0 = finite ? y1 : 0.0;
        lv.invW = w > 0.0 && std::isfinite(nx / w) ? nx / w : 0.0;
        lv.invH = h > 0.0 && std::isfinite(ny / h) ? ny / h : 0.0;
        lv.start.assign(static_cast<std::size_t>(nx) * ny + 1, 0);
        lv.keys.clear();
        nx = std::max(1, (nx + kLevelFactor - 1) / kLevelFactor);
        ny = std::max(1, (ny + kLevelFactor - 1) / kLevelFactor);
    }

    // Each item's level (or the wide list), then count, place by prefix sums, and fill.
    std::vector<std::uint8_t> levelOf(items.size(), kLevels);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (!Finite(it.box)) {
            wide_.push_back({it.key, {-INFINITY, -INFINITY, INFINITY, INFINITY}});
            continue;
        }
        for (std::uint8_t l = 0; l < kLevels; ++l) {
            const Level& lv = levels_[l];
            if (lv.CellX(it.box.x2) - lv.CellX(it.box.x1) < kMaxItemSpan &&
                lv.CellY(it.box.y2) - lv.CellY(it.box.y1) < kMaxItemSpan) {
                levelOf[i] = l;
                break;
            }
        }
        if (levelOf[i] == kLevels) wide_.push_back(it);
    }
    auto each = [&](auto&& f) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (levelOf[i] == kLevels) continue;
            Level& lv = levels_[levelOf[i]];
            const PickBox& b = items[i].box;
            const int cx1 = lv.CellX(b.x1), cx2 = lv.CellX(b.x2);
            const int cy1 = lv.CellY(b.y1), cy2 = lv.CellY(b.y2);
            for (int cy = cy1; cy <= cy2; ++cy)
                for (int cx = cx1; cx <= cx2; ++cx)
                    f(lv, static_cast<std::size_t>(cy) * lv.nx + cx, items[i].key);
        }
    };
    each([](Level& lv, std::size_t cell, std::uint32_t) { ++lv.start[cell + 1]; });
    std::vector<std::vector<std::uint32_t>> fill(kLevels);
    for (int l = 0; l < kLevels; ++l) {
        Level& lv = levels_[static_cast<std::size_t>(l)];
        for (std::size_t c = 1; c < lv.start.size(); ++c) lv.start[c] += lv.start[c - 1];
        lv.keys.resize(lv.start.back());
        fill[static_cast<std::size_t>(l)].assign(lv.start.begin(), lv.start.end() - 1);
    }
    each([&](Level& lv, std::size_t cell, std::uint32_t key) {
        auto& f = fill[static_cast<std::size_t>(&lv - levels_.data())];
        lv.keys[f[cell]++] = key;
    });
    built_ = true;
}

bool PickGrid::Query(const PickBox& q, std::vector<std::uint32_t>& out) const {
    if (!built_ || !Finite(q)) return false;
    // A box turned inside out (a negative half side) is left to the caller's full walk, whose
    // tests decide what such a search finds; clamped to the grid, its columns or rows would
    // run backwards.
    if (q.x1 > q.x2 || q.y1 > q.y2) return false;
    {
        const Level& fine = levels_[0];
        const long cols = fine.CellX(q.x2) - fine.CellX(q.x1) + 1;
        const long rows = fine.CellY(q.y2) - fine.CellY(q.y1) + 1;
        if (cols * rows > kMaxQueryCells) return false;
    }
    for (const Level& lv : levels_) {
        if (lv.keys.empty()) continue;
        const int cx1 = lv.CellX(q.x1), cx2 = lv.CellX(q.x2);
        const int cy1 = lv.CellY(q.y1), cy2 = lv.CellY(q.y2);
        for (int cy = cy1; cy <= cy2; ++cy) {
            const std::size_t row = static_cast<std::size_t>(cy) * lv.nx;
            out.insert(out.end(), lv.keys.begin() + lv.start[row + cx1],
                       lv.keys.begin() + lv.start[row + cx2 + 1]);
        }
    }
    for (const Item& it : wide_)
        if (Meets(it.box, q)) out.push_back(it.key);
    return true;
}

void PickGrid::AllKeys(std::vector<std::uint32_t>& out) const {
    for (const Level& lv : levels_) out.insert(out.end(), lv.keys.begin(), lv.keys.end());
    for (const Item& it : wide_) out.push_back(it.key);
}
