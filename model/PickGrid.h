// PickGrid: grids over the plane that answer "which keys may lie near this box?" for
// picking on big drawings. Each key comes with a box; a grid lists the key in every cell its
// box covers, on the finest of a few levels where that is only a few cells. A key whose box
// is not finite, or too big even for the coarsest level, goes to a short list that every
// query tests by its box instead. A key may come with several boxes. A query returns a superset of
// the keys whose boxes meet the query box, never fewer.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

struct PickBox {
    double x1, y1, x2, y2;  // x1 <= x2 and y1 <= y2; infinite sides allowed
};

class PickGrid {
  public:
    struct Item {
        std::uint32_t key;
        PickBox box;
    };

    // Builds the grid over the items, replacing what it held.
    void Build(std::span<const Item> items);

    // Appends to out the keys whose boxes may meet q, in no order and possibly repeated.
    // False (out unchanged) when q is not finite, is turned inside out, or covers so many
    // cells that looking at every key costs less.
    bool Query(const PickBox& q, std::vector<std::uint32_t>& out) const;
    // Appends every key the grid holds (repeated where it holds one more than once).
    void AllKeys(std::vector<std::uint32_t>& out) const;

  private:
    static constexpr int kLevels = 3;
    // One level of the grid: cells of equal size over the items' extents. Small boxes are
    // listed on the finest level, larger ones on a coarser level, so that every box covers
    // only a few cells.
    struct Level {
        double x0 = 0.0, y0 = 0.0;         // lower left corner
        double invW = 0.0, invH = 0.0;     // cells per world unit along x and y
        int nx = 1, ny = 1;                // cells along x and y
        std::vector<std::uint32_t> start;  // cell c holds keys[start[c] .. start[c + 1])
        std::vector<std::uint32_t> keys;   // the keys of every cell, cell by cell
        int CellX(double x) const;
        int CellY(double y) const;
    };

    bool built_ = false;
    std::array<Level, kLevels> levels_;
    std::vector<Item> wide_;  // keys tested by their boxes on every query
};
