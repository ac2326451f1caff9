# The editor: the window's state and logic without widgets, drawn through the Canvas
# interface and driven by device events (the window in ui/ only forwards them).
set(VANTLE_EDITOR_SOURCES
  editor/EditorCore.cpp
  editor/EditorView.cpp
  editor/EditorMouse.cpp
  editor/EditorGesture.cpp
  editor/EditorInput.cpp
  editor/EditorKeys.cpp
  editor/PictureScheduler.cpp
  editor/ViewNavigator.cpp
  editor/FrameComposer.cpp
  editor/Overlay.cpp
  editor/Snap.cpp
  editor/Snapper.cpp
  editor/DrawMode.cpp
  editor/ViewMode.cpp
  editor/GridBaseMode.cpp
  editor/LineMode.cpp
  editor/ShapePlan.cpp
  editor/ArcMode.cpp
  editor/SettingsStore.cpp
  editor/OptionsFile.cpp
  editor/WindowPlacement.cpp
  editor/PictureFiles.cpp
)
file(GLOB VANTLE_EDITOR_HEADERS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/editor/*.h)

add_library(vantle_editor STATIC ${VANTLE_EDITOR_SOURCES} ${VANTLE_EDITOR_HEADERS})
target_link_libraries(vantle_editor PUBLIC vantle_render vantle_keys Qt6::Gui)
