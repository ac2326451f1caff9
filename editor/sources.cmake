# The editor: a widget-free core (the window's state and logic, drawn through the Canvas
# interface) and the thin Qt Widgets window around it.
set(VANTLE_EDITOR_CORE_SOURCES
  editor/EditorCore.cpp
  editor/EditorView.cpp
  editor/EditorMouse.cpp
  editor/EditorGesture.cpp
  editor/EditorInput.cpp
  editor/Overlay.cpp
  editor/Snap.cpp
  editor/DrawMode.cpp
  editor/ViewMode.cpp
  editor/GridBaseMode.cpp
  editor/LineMode.cpp
  editor/ArcMode.cpp
  editor/EditorSettings.cpp
  editor/WindowPlacement.cpp
  editor/PictureFiles.cpp
)
set(VANTLE_EDITOR_SHELL_SOURCES
  ui/MainWindow.cpp
  ui/PaintAreaInput.cpp
)

add_library(vantle_editor_core STATIC ${VANTLE_EDITOR_CORE_SOURCES})
target_include_directories(vantle_editor_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
if(TARGET vantle_render)
  target_link_libraries(vantle_editor_core PUBLIC vantle_render Qt6::Gui)
else()
  target_link_libraries(vantle_editor_core PUBLIC vantle_core Qt6::Gui)
endif()

if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/ui/MainWindow.cpp)
  add_library(vantle_editor STATIC ${VANTLE_EDITOR_SHELL_SOURCES})
  target_link_libraries(vantle_editor PUBLIC vantle_editor_core Qt6::Widgets)
endif()
