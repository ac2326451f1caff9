// A generator of realistic exchange files for benchmarks and tests: N entities of mixed kinds
// in the proportions of real drawings (about 60 % lines, 15 % circles and arcs, 10 % texts
// with kanji, 10 % solids of every kind, 5 % points, marks and dimensions), spread over layer
// groups of different scales that each cover the same area of the sheet, in CP932 or UTF-8
// with its mark. The same options give the same bytes. Two plainer drawings serve the measures
// that compare one kind of entity with another: only small circles, or only short lines, over a
// site of 100 x 70 m. A third keeps the mixed drawing's lower left corner to lines and solids,
// for the measures of a stroke there.
#pragma once

#include <cstdint>
#include <string>

// What the drawing holds.
enum class DrawingGenContent {
    Mixed,         // entities of every kind over an A1 sheet, in layer groups of four scales
    SmallCircles,  // circles of radius 0.5 to 3 mm spread over a site of 100 x 70 m (1:100)
    ShortLines,    // lines 1 to 6 mm long, of any direction, over the same site
    // As Mixed, but no circle, arc, point, mark, text or dimension is placed in the sheet's
    // lower left quarter: none reaches into the part of it within 290 x 170 mm of the corner,
    // where only lines and solids lie (what the full redraw draws before circles and texts).
    OpenCorner,
};

struct DrawingGenOptions {
    long entities = 10000;
    std::uint32_t seed = 1;
    bool utf8 = false;  // UTF-8 with its byte-order mark instead of CP932
    DrawingGenContent content = DrawingGenContent::Mixed;
};

// The whole file, as the host writes it (CR LF line ends).
std::string GenerateDrawing(const DrawingGenOptions& options);

// Writes GenerateDrawing's bytes to path. False when the file cannot be written.
bool WriteGeneratedDrawing(const DrawingGenOptions& options, const std::string& path);
