// The pick grid of a drawing and its grid of outlines, with what they were built from.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/OutlineGrid.h"
#include "model/PickGrid.h"

// The pick grid of a drawing model and what it was built from. Records appended later lie
// beyond builtN of their kind, and records rewritten since (a take back followed by a new
// entity reuses the slot) beyond the model's UnchangedRecords: both are looked at one by one.
struct EntityPickIndex {
    PickGrid grid;
    std::uint64_t revision = 0;     // the drawing's revision it was built for
    std::array<int, 16> builtN{};   // by kind code: records [0, builtN) are in the grid
    bool paperCoordinates = false;  // the entity scales the boxes were computed with
    std::array<double, 16> scales{};
    std::vector<std::uint32_t> found;  // the keys of the last query, kept for their storage
    // The outlines of the lines, solids' edges, circles and arcs, for the drafting snaps,
    // built with the grid (records [0, builtN) of their kinds).
    OutlineGrid outlines;
    std::vector<std::uint32_t> outlineFound;
};
