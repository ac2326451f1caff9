// A generator of realistic exchange files for benchmarks and tests: N entities of mixed kinds
// in the proportions of real drawings (about 60 % lines, 15 % circles and arcs, 10 % texts
// with kanji, 10 % solids of every kind, 5 % points, marks and dimensions), spread over layer
// groups of different scales that each cover the same area of the sheet, in CP932 or UTF-8
// with its mark. The same options give the same bytes.
#pragma once

#include <cstdint>
#include <string>

struct DrawingGenOptions {
    long entities = 10000;
    std::uint32_t seed = 1;
    bool utf8 = false;  // UTF-8 with its byte-order mark instead of CP932
};

// The whole file, as the host writes it (CR LF line ends).
std::string GenerateDrawing(const DrawingGenOptions& options);

// Writes GenerateDrawing's bytes to path. False when the file cannot be written.
bool WriteGeneratedDrawing(const DrawingGenOptions& options, const std::string& path);
