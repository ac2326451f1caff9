// OutlineGrid: a grid of equal cells over the plane that answers "which outlines may pass
// through this box?" for the drafting snaps on big drawings. A segment is listed in the cells
// it passes through, a ring (the band between two radii about a centre, where the outline of
// a circle, an arc or an ellipse lies) in the cells that meet the band; so a query near a long
// line or a large circle finds it without listing everything its bounding box covers. The
// cells are sized so that an outline covers a few of them on average. An outline that is not
// finite, or that would cover too many cells, goes to a grid of boxes (PickGrid) instead. A
// key may come with several outlines. A query returns a superset of the keys whose
// outlines pass through the query box, never fewer.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/PickGrid.h"

class OutlineGrid {
  public:
    struct Segment {
        std::uint32_t key;
        double x1, y1, x2, y2;
    };
    struct Ring {
        std::uint32_t key;
        double cx, cy, inner, outer;  // 0 <= inner <= outer
    };

    // Builds the grid over the outlines, replacing what it held.
    void Build(std::span<const Segment> segments, std::span<const Ring> rings);

    // Appends to out the keys whose outlines may pass through q, in no order and possibly
    // repeated. False (out unchanged) when q is not finite, is turned inside out, or covers
    // so many cells that looking at every key costs less.
    bool Query(const PickBox& q, std::vector<std::uint32_t>& out) const;

  private:
    // Whether the box lies within the cells of the grid.
    bool Inside(const PickBox& b) const;
    int CellX(double x) const;
    int CellY(double y) const;
    // Calls f(cell) for each cell the outline may pass through; false, calling nothing, when
    // it would cover more cells than an outline may.
    template <class F>
    bool SegmentCells(const Segment& s, F&& f) const;
    template <class F>
    bool RingCells(const Ring& r, F&& f) const;

    bool built_ = false;
    double x0_ = 0.0, y0_ = 0.0;  // lower left corner
    double cell_ = 1.0;           // side of a cell
    double inv_ = 1.0;            // cells per world unit
    int nx_ = 1, ny_ = 1;
    std::vector<std::uint32_t> start_;  // cell c holds keys_[start_[c] .. start_[c + 1])
    std::vector<std::uint32_t> keys_;
    PickGrid big_;  // the outlines that cover too many cells, by their boxes
};
