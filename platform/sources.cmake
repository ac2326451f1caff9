set(VANTLE_PLATFORM_SOURCES
  platform/TextFile.cpp
  platform/TextFileLines.cpp
  platform/KeyState.cpp
  platform/PenFeedback.cpp
  platform/Locale.cpp
  platform/PictureFile.cpp
)
# The ANSI code page: Windows' own converters on Windows, iconv set to Windows' rules elsewhere.
if(WIN32)
  list(APPEND VANTLE_PLATFORM_SOURCES platform/CodePageWin.cpp)
else()
  list(APPEND VANTLE_PLATFORM_SOURCES platform/CodePageIconv.cpp)
endif()
