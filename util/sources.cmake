set(VANTLE_UTIL_SOURCES
  util/MyFuncText.cpp
  util/MyFuncGeom.cpp
  util/MyFuncJapanese.cpp
  util/MyFuncImage.cpp
  util/graph_f.cpp
)
