// Where the main window opens: the geometry the settings file stored, made usable and
// reachable, or the first-run geometry when there is none. Plain rectangles in, one out, so
// that every screen layout can be tried without a window.
#pragma once

#include <optional>
#include <vector>

#include <QPoint>
#include <QRect>
#include <QSize>

#include "editor/EditorHost.h"

struct WindowLimits {
    QSize minimum;   // the smallest outer size at which every control is whole
    QSize firstRun;  // the outer size of a window with no usable stored size
};

// The outer geometry to open the window at. `stored` is the settings file's geometry, none
// when there is no file. `screens` are the available areas of the screens (without task
// bars), the first one the primary screen.
//   - No stored geometry, or a stored size smaller than `limits.minimum` in either
//     direction (0, negative, or a word read as 0 included): the first-run size, kept to the
//     primary screen, centred on it.
//   - A stored size larger than the whole desktop is kept to the desktop's.
//   - A window out of reach (see WindowReachable) is moved onto the nearest screen, wholly
//     onto it when it fits. Anything else is obeyed exactly.
WindowRect PlaceWindowRect(const std::optional<WindowRect>& stored, const WindowLimits& limits,
                           const std::vector<QRect>& screens);

// True when a piece of the window's title strip large enough to grab lies on a screen: at
// least 40 x 10 pixels of its top 20 rows.
bool WindowReachable(const WindowRect& r, const std::vector<QRect>& screens);

// The outer position to store for a window placed at `placed` whose outer position now reads
// `now`: the placed one, unless the user moved the window. A difference of no more than
// `slack` pixels either way (the width of the window frame's border) is not a move: it comes
// from when the window manager's frame was measured.
QPoint PositionToStore(QPoint placed, QPoint now, int slack);
