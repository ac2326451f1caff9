// The drawing extents: the box in world coordinates around the defining points of every
// entity, as Drawing::ComputeExtents leaves it in the drawing and fitting the view reads it.
#pragma once

struct ExtentsBox {
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
};
