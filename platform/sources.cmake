set(VANTLE_PLATFORM_SOURCES
  platform/TextFile.cpp
  platform/TextFileLines.cpp
  platform/PenFeedback.cpp
  platform/Locale.cpp
  platform/PictureFile.cpp
  platform/ProgramLog.cpp
)
# The ANSI code page: Windows' own converters on Windows, iconv set to Windows' rules elsewhere.
if(WIN32)
  list(APPEND VANTLE_PLATFORM_SOURCES platform/CodePageWin.cpp)
else()
  list(APPEND VANTLE_PLATFORM_SOURCES platform/CodePageIconv.cpp)
endif()
# The keyboard's state, a target of its own that only the editor links: the drawing, the
# writer and the redraw never ask the keyboard, the editor hands them a stop to ask instead.
set(VANTLE_KEYS_SOURCES platform/KeyState.cpp platform/KeyState.h)
