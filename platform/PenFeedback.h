// The pen's system feedback over a window. On Windows a slow pen press becomes a right click
// after a while (press and hold), and taps, barrel-button presses and flicks are answered with
// the system's own marks and gestures: over a drawing area a press must start a stroke at
// once. Windows reads a window property of the top-level window for this, and (from Windows 8)
// per-window feedback settings. Elsewhere there is nothing to switch off.
#pragma once

#include <cstdint>

namespace platform {

// The flags of the pen-service property this program sets: press and hold, tap and barrel
// feedback, and flicks switched off.
inline constexpr std::uint32_t kPenServiceDisablePressAndHold = 0x00000001;
inline constexpr std::uint32_t kPenServiceDisableTapFeedback = 0x00000008;
inline constexpr std::uint32_t kPenServiceDisableBarrelFeedback = 0x00000010;
inline constexpr std::uint32_t kPenServiceDisableFlicks = 0x00010000;
inline constexpr std::uint32_t kPenServiceFlags =
    kPenServiceDisablePressAndHold | kPenServiceDisableTapFeedback |
    kPenServiceDisableBarrelFeedback | kPenServiceDisableFlicks;

// What SwitchOffPenFeedback managed to switch off.
struct PenFeedbackResult {
    bool property = false;  // the pen-service property is set
    bool settings = false;  // the per-window feedback settings took (where the system has them)
};

// Switches the pen feedback off for the native top-level window (an HWND on Windows).
PenFeedbackResult SwitchOffPenFeedback(std::uintptr_t nativeWindow);
// The pen-service property of the window as the system holds it; 0 where there is none.
std::uint32_t PenServiceProperty(std::uintptr_t nativeWindow);

}  // namespace platform
