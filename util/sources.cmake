set(VANTLE_UTIL_SOURCES
  util/TextConvert.cpp
  util/Geometry.cpp
  util/JapaneseText.cpp
  util/ImageReference.cpp
  util/PickGeometry.cpp
  util/DraftGeometry.cpp
)
