// The scope a test starts from: a context of its own with fresh display attributes, Esc
// released; afterwards the Esc state as it was, whatever the test changed.
#include <gtest/gtest.h>

#include <tuple>

#include "platform/KeyState.h"
#include "render/Primitives.h"
#include "render/RecordingCanvas.h"
#include "tests/StateScope.h"

namespace {

auto Snapshot() {
    return std::tuple{platform::EscOverride()};
}

TEST(ProcessStateScope, StartsKnownAndPutsEveryValueBack) {
    ProcessStateScope outer;  // keeps this test's own changes from the rest of the process
    platform::SetEscOverride(1);
    const auto before = Snapshot();
    {
        ProcessStateScope scope;
        EXPECT_EQ(scope.Context().attr, &scope.Attr());
        EXPECT_EQ(platform::EscOverride(), 0);
        EXPECT_FALSE(platform::EscKeyDown());
        EXPECT_FALSE(scope.View().Fitted());

        scope.SetView(1, 2, 4, 80, 60);
        EXPECT_EQ(scope.View().ViewMaxX, 1 + 80 / 4.0);
        EXPECT_EQ(scope.View().ViewMaxY, 2 + 60 / 4.0);
        // A canvas that uses the scope draws with its view and attributes.
        RecordingCanvas c(80, 60);
        scope.Use(c);
        EXPECT_EQ(&c.View(), &scope.View());
        EXPECT_EQ(&AttributesOf(c), &scope.Attr());
        scope.HoldEsc(true);
        EXPECT_TRUE(platform::EscKeyDown());
    }
    EXPECT_EQ(Snapshot(), before);
}

// Two contexts side by side: each canvas maps with its own view, so that a redraw can work on
// a snapshot while the window's view moves on.
TEST(DrawContext, EachCanvasMapsWithItsOwnView) {
    ProcessStateScope a, b;
    a.SetView(0, 0, 1, 100, 100);
    b.SetView(50, 50, 2, 100, 100);
    RecordingCanvas ca(100, 100), cb(100, 100);
    a.Use(ca);
    b.Use(cb);
    WorldLine(ca, 60, 60, 70, 60);
    WorldLine(cb, 60, 60, 70, 60);
    ASSERT_EQ(ca.Segments().size(), 1u);
    ASSERT_EQ(cb.Segments().size(), 1u);
    EXPECT_EQ(ca.Segments()[0].second, (DevPoint{70, 40}));
    EXPECT_EQ(cb.Segments()[0].second, (DevPoint{40, 80}));
    RecordingCanvas none(100, 100);
    EXPECT_FALSE(none.View().Fitted());
}

}  // namespace
