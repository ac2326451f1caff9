/*
 * Switches off the pen's system feedback for a window and reads back what was set. On Windows, the
 * pen-service flags are stored as a window property, and five feedback kinds are turned off when
 * user32 exports SetWindowFeedbackSetting. Elsewhere both functions report that nothing was done.
 */
#include "platform/PenFeedback.h"

#include <initializer_list>

#ifdef _WIN32
#include <windows.h>
#endif

namespace platform {

#ifdef _WIN32

namespace {

const wchar_t kPenServiceProperty[] = L"MicrosoftTabletPenServiceProperty";

// The feedback kinds of SetWindowFeedbackSetting that a pen press, tap or barrel press shows.
enum : int {
    kFeedbackPenBarrelVisualization = 2,
    kFeedbackPenTap = 3,
    kFeedbackPenDoubleTap = 4,
    kFeedbackPenPressAndHold = 5,
    kFeedbackPenRightTap = 6,
};

using SetFeedbackFn = BOOL(WINAPI*)(HWND, int, DWORD, UINT32, const void*);

}  // namespace

PenFeedbackResult SwitchOffPenFeedback(std::uintptr_t nativeWindow) {
    PenFeedbackResult result;
    const HWND hwnd = reinterpret_cast<HWND>(nativeWindow);
    if (!hwnd || !IsWindow(hwnd)) return result;
    // result.property stays false when the atom cannot be added.
    const ATOM atom = GlobalAddAtomW(kPenServiceProperty);
    if (atom != 0) {
        // The flags travel as the handle value itself; PenServiceProperty casts it back the same
        // way.
        result.property =
            SetPropW(hwnd, kPenServiceProperty,
                     reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(kPenServiceFlags))) != 0;
        GlobalDeleteAtom(atom);
    }
    // Looked up at run time: older systems (and Wine) may not have it.
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    const auto setFeedback = user32 ? reinterpret_cast<SetFeedbackFn>(reinterpret_cast<void*>(
                                          GetProcAddress(user32, "SetWindowFeedbackSetting")))
                                    : nullptr;
    if (setFeedback) {
        const BOOL off = FALSE;
        bool all = true;
        for (int kind : {kFeedbackPenBarrelVisualization, kFeedbackPenTap, kFeedbackPenDoubleTap,
                         kFeedbackPenPressAndHold, kFeedbackPenRightTap})
            all = setFeedback(hwnd, kind, 0, sizeof(off), &off) != 0 && all;
        result.settings = all;
    }
    return result;
}

// A null or dead window reads as 0, the same as a window without the property.
std::uint32_t PenServiceProperty(std::uintptr_t nativeWindow) {
    const HWND hwnd = reinterpret_cast<HWND>(nativeWindow);
    if (!hwnd || !IsWindow(hwnd)) return 0;
    return static_cast<std::uint32_t>(
        reinterpret_cast<ULONG_PTR>(GetPropW(hwnd, kPenServiceProperty)));
}

#else

PenFeedbackResult SwitchOffPenFeedback(std::uintptr_t) {
    return {};
}

std::uint32_t PenServiceProperty(std::uintptr_t) {
    return 0;
}

#endif

}  // namespace platform
