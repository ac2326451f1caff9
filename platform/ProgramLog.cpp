/*
 * Each line goes to standard error, flushed at once, and on Windows to the debug output; a null
 * text logs an empty line.
 */
#include "platform/ProgramLog.h"

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace platform {

void LogLine(const char* text) {
    const std::string line = std::string(text ? text : "") + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
#ifdef _WIN32
    OutputDebugStringA(line.c_str());
#endif
}

}  // namespace platform
