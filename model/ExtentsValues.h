// The drawing extents: the box around all entities in world coordinates that ComputeExtents
// leaves behind and that fitting the view reads. Process-wide, like the view values that are
// computed from them.
#pragma once

extern double ExtMinX, ExtMinY, ExtMaxX, ExtMaxY;
