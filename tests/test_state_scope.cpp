// The scope for process-wide state: inside it a known start (fresh display attributes, Esc
// released, no redraw running); after it every value as it was, whatever the test changed.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "platform/KeyState.h"
#include "render/UnitGraAtt.h"
#include "render/UnitGval.h"
#include "tests/StateScope.h"

namespace {

// Every value the scope looks after.
auto Snapshot() {
    return std::tuple{ViewMinX,          ViewMinY,     ViewMaxX,
                      ViewMaxY,          ViewScale,    ViewWidth,
                      ViewHeight,        PrevViewMinX, PrevViewMinY,
                      PrevViewMaxX,      PrevViewMaxY, PrevViewScale,
                      ExtMinX,           ExtMinY,      ExtMaxX,
                      ExtMaxY,           DrawBusy,     DrawAbort,
                      DrawInterruptible, DrawAttr,     platform::EscOverride()};
}

// Gives every value the scope looks after a value derived from v.
void SetAll(double v, TgraAttribute* attr, int esc) {
    SetView(v, v + 1, v + 2, static_cast<int>(v) + 3, static_cast<int>(v) + 4);
    PrevViewMinX = v + 5, PrevViewMinY = v + 6, PrevViewMaxX = v + 7, PrevViewMaxY = v + 8;
    PrevViewScale = v + 9;
    ExtMinX = v + 10, ExtMinY = v + 11, ExtMaxX = v + 12, ExtMaxY = v + 13;
    DrawBusy = DrawAbort = v > 50;
    DrawInterruptible = static_cast<int>(v);
    DrawAttr = attr;
    platform::SetEscOverride(esc);
}

TEST(ProcessStateScope, StartsKnownAndPutsEveryValueBack) {
    ProcessStateScope outer;  // keeps this test's own changes from the rest of the process
    const std::unique_ptr<TgraAttribute> mine = CreateDrawAttr();
    SetAll(100, mine.get(), 1);
    const auto before = Snapshot();
    {
        ProcessStateScope scope;
        EXPECT_EQ(DrawAttr, &scope.Attr());
        EXPECT_NE(DrawAttr, mine.get());
        EXPECT_EQ(platform::EscOverride(), 0);
        EXPECT_FALSE(platform::EscKeyDown());
        EXPECT_FALSE(DrawBusy);
        EXPECT_FALSE(DrawAbort);
        EXPECT_EQ(DrawInterruptible, 0);
        // The view is left as it was until the test sets one.
        EXPECT_EQ(ViewScale, 102.0);

        scope.SetView(1, 2, 4, 80, 60);
        EXPECT_EQ(ViewMaxX, 1 + 80 / 4.0);
        EXPECT_EQ(ViewMaxY, 2 + 60 / 4.0);
        scope.HoldEsc(true);
        EXPECT_TRUE(platform::EscKeyDown());
        SetAll(7, nullptr, -1);
    }
    EXPECT_EQ(Snapshot(), before);
}

}  // namespace
