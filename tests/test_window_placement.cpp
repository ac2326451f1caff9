// Where the main window opens for the geometry of the settings file, on layouts of one and
// two screens: a usable stored geometry is obeyed exactly, a size that makes no usable window
// gives the first-run size centred on the primary screen, and a window out of reach is moved
// onto the nearest screen.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <vector>

#include "editor/WindowPlacement.h"

namespace {

const WindowLimits kLimits{QSize(400, 300), QSize(800, 560)};

// One screen of 1280 x 1024; the same with a task bar of 40 pixels at the bottom; and a
// second screen of 1920 x 1080 to the right of the first.
const std::vector<QRect> kOne{QRect(0, 0, 1280, 1024)};
const std::vector<QRect> kTaskBar{QRect(0, 0, 1280, 984)};
const std::vector<QRect> kTwo{QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)};

struct Case {
    const char* name;
    std::optional<WindowRect> stored;
    std::vector<QRect> screens;
    WindowRect expected;
};

TEST(WindowPlacementTest, StoredGeometryIsObeyedOrMadeUsable) {
    const Case cases[] = {
        // No settings file: the first-run size, centred on the primary screen's free area.
        {"no settings file", std::nullopt, kOne, {240, 232, 800, 560}},
        {"no settings file, task bar", std::nullopt, kTaskBar, {240, 212, 800, 560}},
        {"no settings file, primary screen on the right",
         std::nullopt,
         {QRect(1280, 0, 1920, 1080), QRect(0, 0, 1280, 1024)},
         {1840, 260, 800, 560}},
        {"no settings file, screen smaller than the first-run size",
         std::nullopt,
         {QRect(0, 0, 640, 480)},
         {0, 0, 640, 480}},
        // Sizes that make no usable window: the first-run geometry.
        {"width and height 0", WindowRect{50, 50, 0, 0}, kOne, {240, 232, 800, 560}},
        {"negative width", WindowRect{50, 50, -900, 700}, kOne, {240, 232, 800, 560}},
        {"height below the minimum", WindowRect{50, 50, 900, 299}, kOne, {240, 232, 800, 560}},
        {"the old default 320 x 240", WindowRect{50, 50, 320, 240}, kOne, {240, 232, 800, 560}},
        // Usable and reachable: exactly as stored.
        {"the minimum size", WindowRect{50, 50, 400, 300}, kOne, {50, 50, 400, 300}},
        {"on the screen", WindowRect{100, 80, 900, 700}, kOne, {100, 80, 900, 700}},
        {"on the second screen", WindowRect{1500, 100, 900, 700}, kTwo, {1500, 100, 900, 700}},
        {"across both screens", WindowRect{1000, 100, 900, 700}, kTwo, {1000, 100, 900, 700}},
        {"partly off the left edge", WindowRect{-300, 100, 900, 700}, kOne, {-300, 100, 900, 700}},
        {"partly off the bottom", WindowRect{100, 900, 900, 700}, kOne, {100, 900, 900, 700}},
        {"frame edges just outside the screen",
         WindowRect{-8, -5, 1296, 1037},
         kOne,
         {-8, -5, 1280, 1024}},
        // Larger than the whole desktop: kept to the desktop's size.
        {"two thousand million pixels a side",
         WindowRect{10, 20, 2000000000, 2000000000},
         kOne,
         {10, 20, 1280, 1024}},
        // Out of reach: moved onto the nearest screen, wholly when it fits.
        {"far to the right, two screens",
         WindowRect{5000, 100, 900, 700},
         kTwo,
         {2300, 100, 900, 700}},
        {"far below", WindowRect{100, 5000, 900, 700}, kOne, {100, 324, 900, 700}},
        {"far above", WindowRect{100, -2000, 900, 700}, kOne, {100, 0, 900, 700}},
        {"title bar above the screen", WindowRect{100, -50, 900, 700}, kOne, {100, 0, 900, 700}},
        {"title bar under the task bar",
         WindowRect{100, 980, 900, 700},
         kTaskBar,
         {100, 284, 900, 700}},
        {"30 pixels of the title bar at the right edge",
         WindowRect{1250, 100, 900, 700},
         kOne,
         {380, 100, 900, 700}},
        {"the ends of the int range",
         WindowRect{INT_MAX, INT_MIN, 900, 700},
         kTwo,
         {2300, 0, 900, 700}},
        {"in the gap below the smaller screen",
         WindowRect{100, 1030, 900, 700},
         kTwo,
         {100, 324, 900, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowRect r = PlaceWindowRect(c.stored, kLimits, c.screens);
        EXPECT_EQ(r, c.expected) << r.left << "," << r.top << " " << r.width << "x" << r.height;
    }
}

TEST(WindowPlacementTest, ReachableWhenEnoughOfTheTitleStripIsOnAScreen) {
    struct Reach {
        WindowRect r;
        bool reachable;
    };
    const Reach cases[] = {
        {{1240, 100, 900, 700}, true},   // 40 pixels of the strip at the right edge
        {{1241, 100, 900, 700}, false},  // 39
        {{-860, 100, 900, 700}, true},   // 40 at the left edge
        {{100, -10, 900, 700}, true},    // the strip's lower 10 rows
        {{100, -11, 900, 700}, false},   // 9 rows
        {{100, 1014, 900, 700}, true},   // the strip's upper 10 rows at the bottom
        {{100, 1015, 900, 700}, false},
    };
    for (const Reach& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r.left << "," << c.r.top);
        EXPECT_EQ(WindowReachable(c.r, kOne), c.reachable);
    }
}

// The position stored at the end of a run: the one the window was given, unless the user
// moved it further than the frame's border.
TEST(WindowPlacementTest, PositionToStoreIgnoresTheFramesBorder) {
    struct Stored {
        QPoint now;
        int slack;
        QPoint expected;
    };
    const QPoint placed(50, 50);
    const Stored cases[] = {
        {{50, 50}, 1, {50, 50}},  // unmoved
        {{49, 49}, 1, {50, 50}},  // measured before the frame's border was known
        {{51, 50}, 1, {50, 50}},
        {{52, 50}, 1, {52, 50}},  // moved by the user
        {{50, 40}, 1, {50, 40}},
        {{49, 49}, 0, {49, 49}},  // no frame: every difference is a move
        {{57, 43}, 8, {50, 50}},  // within a border of 8 pixels
        {{INT_MIN, INT_MAX}, 8, {INT_MIN, INT_MAX}},
    };
    for (const Stored& c : cases) {
        SCOPED_TRACE(testing::Message() << c.now.x() << "," << c.now.y() << " slack " << c.slack);
        EXPECT_EQ(PositionToStore(placed, c.now, c.slack), c.expected);
    }
}

}  // namespace
