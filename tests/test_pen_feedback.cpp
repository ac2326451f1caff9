// Switching off the pen's system feedback over a window: on Windows the top-level window gets
// the pen-service property with press and hold, tap and barrel feedback and flicks off;
// elsewhere there is nothing to switch off.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "platform/PenFeedback.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

#ifdef _WIN32

TEST(PenFeedbackTest, TheTopLevelWindowGetsThePenServiceProperty) {
    const HWND window = CreateWindowExW(0, L"STATIC", L"pen", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                        nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window) {
        // Wine gives top-level windows only with a display: scripts/windows.sh runs this test
        // again on a virtual one, where it must not be skipped.
        if (std::getenv("VANTLE_REQUIRE_WINDOW")) FAIL() << "no window: " << GetLastError();
        GTEST_SKIP() << "the system gives no top-level window here";
    }
    const auto id = reinterpret_cast<std::uintptr_t>(window);
    EXPECT_EQ(platform::PenServiceProperty(id), 0u);
    EXPECT_TRUE(platform::SwitchOffPenFeedback(id).property);
    EXPECT_EQ(platform::PenServiceProperty(id), platform::kPenServiceFlags);
    EXPECT_EQ(platform::kPenServiceFlags, 0x00010019u);
    DestroyWindow(window);
}

#endif

TEST(PenFeedbackTest, NoWindowNothingSwitched) {
    const platform::PenFeedbackResult r = platform::SwitchOffPenFeedback(0);
    EXPECT_FALSE(r.property);
    EXPECT_FALSE(r.settings);
    EXPECT_EQ(platform::PenServiceProperty(0), 0u);
}

}  // namespace
