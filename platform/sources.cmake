set(VANTLE_PLATFORM_SOURCES
  platform/TextFile.cpp
  platform/TextFileLines.cpp
  platform/KeyState.cpp
  platform/Locale.cpp
  platform/PictureFile.cpp
  $<IF:$<BOOL:${WIN32}>,platform/CodePageWin.cpp,platform/CodePageIconv.cpp>
)
