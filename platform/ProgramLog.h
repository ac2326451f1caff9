// The program's log: a line of text to standard error and, on Windows, to the debug output,
// where a windowed program's lines are read (its standard error usually goes nowhere there).
#pragma once

namespace platform {

// Writes one line (without its line end) to the log.
void LogLine(const char* text);

}  // namespace platform
