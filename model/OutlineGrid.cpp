#include "model/OutlineGrid.h"

#include <algorithm>
#include <cmath>

namespace {

// Cells an outline covers on average, for the choice of the cell size.
constexpr double kCellsPerOutline = 3.0;
constexpr int kMaxCellsPerAxis = 2048;
// An outline covering more cells than this goes to the wide list.
constexpr long kMaxOutlineCells = 256;
// A query covering more cells than this falls back to looking at every key.
constexpr long kMaxQueryCells = 1024;
// Ranges of cells are widened by this fraction of a cell against rounding.
constexpr double kSlack = 1e-6;

bool Finite(double a, double b, double c, double d) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

PickBox SegmentBox(const OutlineGrid::Segment& s) {
    return {std::min(s.x1, s.x2), std::min(s.y1, s.y2), std::max(s.x1, s.x2), std::max(s.y1, s.y2)};
}

PickBox RingBox(const OutlineGrid::Ring& r) {
    return {r.cx - r.outer, r.cy - r.outer, r.cx + r.outer, r.cy + r.outer};
}

bool Usable(const OutlineGrid::Segment& s) {
    return Finite(s.x1, s.y1, s.x2, s.y2);
}

bool Usable(const OutlineGrid::Ring& r) {
    return Finite(r.cx, r.cy, r.inner, r.outer) && r.outer >= 0.0 &&
           std::isfinite(r.cx - r.outer) && std::isfinite(r.cx + r.outer) &&
           std::isfinite(r.cy - r.outer) && std::isfinite(r.cy + r.outer);
}

constexpr PickBox kUnbounded{-INFINITY, -INFINITY, INFINITY, INFINITY};

}  // namespace

bool OutlineGrid::Inside(const PickBox& b) const {
    return b.x1 >= x0_ && b.y1 >= y0_ && b.x2 <= x0_ + nx_ * cell_ && b.y2 <= y0_ + ny_ * cell_;
}

int OutlineGrid::CellX(double x) const {
    const double c = std::floor((x - x0_) * inv_);
    return !(c > 0.0) ? 0 : c >= nx_ - 1 ? nx_ - 1 : static_cast<int>(c);
}

int OutlineGrid::CellY(double y) const {
    const double c = std::floor((y - y0_) * inv_);
    return !(c > 0.0) ? 0 : c >= ny_ - 1 ? ny_ - 1 : static_cast<int>(c);
}

// Column by column: the segment's part over the column, widened a little, and the rows it
// spans there.
template <class F>
bool OutlineGrid::SegmentCells(const Segment& s, F&& f) const {
    const PickBox b = SegmentBox(s);
    const int c1 = CellX(b.x1), c2 = CellX(b.x2);
    const int r1 = CellY(b.y1), r2 = CellY(b.y2);
    if (static_cast<long>(c2 - c1 + 1) + (r2 - r1 + 1) > kMaxOutlineCells) return false;
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double slack = kSlack * cell_;
    for (int c = c1; c <= c2; ++c) {
        double ylo = b.y1, yhi = b.y2;
        if (dx != 0.0 && c1 != c2) {
            const double xa = std::max(b.x1, x0_ + c * cell_ - slack);
            const double xb = std::min(b.x2, x0_ + (c + 1) * cell_ + slack);
            const double ya = s.y1 + (xa - s.x1) * (dy / dx);
            const double yb = s.y1 + (xb - s.x1) * (dy / dx);
            ylo = std::max(b.y1, std::min(ya, yb) - slack);
            yhi = std::min(b.y2, std::max(ya, yb) + slack);
        }
        const int ra = CellY(ylo), rb = CellY(yhi);
        for (int r = ra; r <= rb; ++r) f(static_cast<std::size_t>(r) * nx_ + c);
    }
    return true;
}

// Row by row: the cells within the outer radius, less those wholly inside the inner one.
template <class F>
bool OutlineGrid::RingCells(const Ring& ring, F&& f) const {
    const PickBox b = RingBox(ring);
    const int c1 = CellX(b.x1), c2 = CellX(b.x2);
    const int r1 = CellY(b.y1), r2 = CellY(b.y2);
    // Rows times the two runs of a row, at most.
    const double rows = r2 - r1 + 1.0;
    const double ringCells =
        std::min(rows * (c2 - c1 + 1.0), 2.0 * rows + 2.0 * 3.141592653589793 *
                                                          (ring.outer - ring.inner + 2.0 * cell_) *
                                                          (ring.outer + cell_) * inv_ * inv_);
    if (ringCells > kMaxOutlineCells) return false;
    const double slack = kSlack * cell_;
    for (int r = r1; r <= r2; ++r) {
        const double ya = y0_ + r * cell_ - slack, yb = y0_ + (r + 1) * cell_ + slack;
        const double near = ring.cy < ya ? ya - ring.cy : ring.cy > yb ? ring.cy - yb : 0.0;
        const double far = std::max(std::fabs(ya - ring.cy), std::fabs(yb - ring.cy));
        if (near > ring.outer) continue;
        const double wo = std::sqrt(std::max(0.0, ring.outer * ring.outer - near * near));
        const int a = CellX(ring.cx - wo - slack), z = CellX(ring.cx + wo + slack);
        // Cells wholly inside the inner radius over this row: their columns lie within the
        // inner circle's width at the row's farther edge, one cell kept on each side.
        int skipFrom = z + 1, skipTo = z;
        if (ring.inner > far) {
            const double wi = std::sqrt(ring.inner * ring.inner - far * far);
            skipFrom = CellX(ring.cx - wi) + 2;
            skipTo = CellX(ring.cx + wi) - 2;
        }
        for (int c = a; c <= z; ++c) {
            if (c >= skipFrom && c <= skipTo) {
                c = skipTo;
                continue;
            }
            f(static_cast<std::size_t>(r) * nx_ + c);
        }
    }
    return true;
}

void OutlineGrid::Build(std::span<const Segment> segments, std::span<const Ring> rings) {
    // The cell: a sixth of the outlines' mean length, the longest tenth counted as the
    // shortest of them, so that a few very long outlines do not make every cell coarse.
    std::vector<double> lengths;
    lengths.reserve(segments.size() + rings.size());
    for (const Segment& s : segments)
        if (Usable(s)) lengths.push_back(std::hypot(s.x2 - s.x1, s.y2 - s.y1));
    for (const Ring& r : rings)
        if (Usable(r)) lengths.push_back(2.0 * 3.141592653589793 * r.outer);
    double cell = 0.0;
    if (!lengths.empty()) {
        const auto tenth = lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() * 9 / 10);
        std::nth_element(lengths.begin(), tenth, lengths.end());
        double sum = 0.0;
        for (double len : lengths) sum += std::isfinite(len) ? std::min(len, *tenth) : 0.0;
        cell = sum / (kCellsPerOutline * static_cast<double>(lengths.size()));
    }
    // The grid covers the outlines of a size it lists; the larger ones, wherever they lie, go
    // to the grid of boxes.
    const double listedSize = kMaxOutlineCells / 4.0 * cell;
    double x1 = INFINITY, y1 = INFINITY, x2 = -INFINITY, y2 = -INFINITY;
    std::size_t count = 0;
    auto extend = [&](const PickBox& b) {
        if (std::max(b.x2 - b.x1, b.y2 - b.y1) > listedSize) return;
        x1 = std::min(x1, b.x1);
        y1 = std::min(y1, b.y1);
        x2 = std::max(x2, b.x2);
        y2 = std::max(y2, b.y2);
        ++count;
    };
    for (const Segment& s : segments)
        if (Usable(s)) extend(SegmentBox(s));
    for (const Ring& r : rings)
        if (Usable(r)) extend(RingBox(r));
    const double w = count ? x2 - x1 : 0.0, h = count ? y2 - y1 : 0.0;
    cell = std::max({cell, w / kMaxCellsPerAxis, h / kMaxCellsPerAxis});
    if (!(cell > 0.0) || !std::isfinite(cell) || !std::isfinite(1.0 / cell)) {
        cell = std::max({w, h, 1.0});
        if (!std::isfinite(cell)) cell = 1.0;
    }
    x0_ = count && std::isfinite(x1) ? x1 : 0.0;
    y0_ = count && std::isfinite(y1) ? y1 : 0.0;
    cell_ = cell;
    inv_ = std::isfinite(w) && std::isfinite(h) ? 1.0 / cell : 0.0;
    auto axis = [&](double span) {
        const double n = std::ceil(span * inv_);
        return !(n >= 1.0) ? 1 : static_cast<int>(std::min(n, double{kMaxCellsPerAxis}));
    };
    nx_ = axis(w);
    ny_ = axis(h);
    start_.assign(static_cast<std::size_t>(nx_) * ny_ + 1, 0);
    keys_.clear();

    // Count, place by prefix sums, and fill; outlines that cover too many cells (or are not
    // finite) go to the grid of boxes instead.
    std::vector<PickGrid::Item> big;
    std::vector<bool> listed(segments.size() + rings.size(), false);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const Segment& s = segments[i];
        listed[i] = Usable(s) && Inside(SegmentBox(s)) &&
                    SegmentCells(s, [&](std::size_t c) { ++start_[c + 1]; });
        if (!listed[i]) big.push_back({s.key, Usable(s) ? SegmentBox(s) : kUnbounded});
    }
    for (std::size_t i = 0; i < rings.size(); ++i) {
        const Ring& r = rings[i];
        const std::size_t at = segments.size() + i;
        listed[at] = Usable(r) && Inside(RingBox(r)) &&
                     RingCells(r, [&](std::size_t c) { ++start_[c + 1]; });
        if (!listed[at]) big.push_back({r.key, Usable(r) ? RingBox(r) : kUnbounded});
    }
    for (std::size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
    keys_.resize(start_.back());
    std::vector<std::uint32_t> fill(start_.begin(), start_.end() - 1);
    for (std::size_t i = 0; i < segments.size(); ++i)
        if (listed[i])
            SegmentCells(segments[i], [&](std::size_t c) { keys_[fill[c]++] = segments[i].key; });
    for (std::size_t i = 0; i < rings.size(); ++i)
        if (listed[segments.size() + i])
            RingCells(rings[i], [&](std::size_t c) { keys_[fill[c]++] = rings[i].key; });
    big_.Build(big);
    built_ = true;
}

bool OutlineGrid::Query(const PickBox& q, std::vector<std::uint32_t>& out) const {
    if (!built_ || !Finite(q.x1, q.y1, q.x2, q.y2) || q.x1 > q.x2 || q.y1 > q.y2) return false;
    const int c1 = CellX(q.x1), c2 = CellX(q.x2);
    const int r1 = CellY(q.y1), r2 = CellY(q.y2);
    if (static_cast<long>(c2 - c1 + 1) * (r2 - r1 + 1) > kMaxQueryCells) return false;
    for (int r = r1; r <= r2; ++r) {
        const std::size_t row = static_cast<std::size_t>(r) * nx_;
        out.insert(out.end(), keys_.begin() + start_[row + c1],
                   keys_.begin() + start_[row + c2 + 1]);
    }
    // The grid of boxes answers a box it finds too big with every key it holds.
    if (!big_.Query(q, out)) big_.AllKeys(out);
    return true;
}
