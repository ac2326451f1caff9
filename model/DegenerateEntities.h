// The degeneracy rules shared by the output and by appending, so that everything appended can
// be written back as it is: when two points count as one, and how a quadrilateral solid with
// coinciding corners is reduced.
#pragma once

#include <cmath>

#include "util/Geometry.h"

struct Solid4Shape {
    int corners = 0;  // 0 nothing, 3 a triangle of the first three indices, 4 as it is
    int idx[4] = {0, 1, 2, 3};
};

// Two points are one when both coordinates differ by less than kTiny.
inline bool NearPt(double x1, double y1, double x2, double y2) {
    return std::abs(x2 - x1) < kTiny && std::abs(y2 - y1) < kTiny;
}

inline Solid4Shape ReduceSolid4(const double x[4], const double y[4]) {
    auto meet = [&](int a, int b) { return NearPt(x[a], y[a], x[b], y[b]); };
    if (meet(0, 1)) return {3, {0, 2, 3, 0}};
    if (meet(2, 0)) return {0, {0, 0, 0, 0}};
    if (meet(3, 0)) return {3, {0, 1, 2, 0}};
    if (meet(2, 1)) return {3, {0, 1, 3, 0}};
    if (meet(3, 1)) return {0, {0, 0, 0, 0}};
    if (meet(3, 2)) return {3, {0, 1, 2, 0}};
    return {4, {0, 1, 2, 3}};
}
