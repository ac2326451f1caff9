// The keyboard and system services the program polls: the Esc key held at this moment,
// processing of pending window messages, and the default beep.
#pragma once

namespace platform {

// True while Esc is held down at the moment of the call. Under X11 the key map is queried
// directly; elsewhere the state tracked from the application's key events is used.
bool EscKeyDown();

// Tests fix the Esc state without a keyboard: 1 held, 0 released, -1 back to the real key.
void SetEscOverride(int state);
// The state SetEscOverride set last: 1, 0 or -1.
int EscOverride();

// Lets the application process the window messages that are waiting.
void ProcessPendingEvents();

// The default beep; the window layer installs the handler that sounds it.
void Beep();
void SetBeepHandler(void (*fn)());
// Sounds the system's default beep where the platform has one of its own (Windows), and
// tells whether it did; elsewhere the window layer's toolkit beeps.
bool SystemBeep();

}  // namespace platform
