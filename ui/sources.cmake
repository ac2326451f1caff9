# The main window: its controls, and Qt's events turned into calls of the editor.
set(VANTLE_UI_SOURCES
  ui/MainWindow.cpp
  ui/PaintAreaInput.cpp
)
file(GLOB VANTLE_UI_HEADERS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h)

add_library(vantle_ui STATIC ${VANTLE_UI_SOURCES} ${VANTLE_UI_HEADERS})
target_link_libraries(vantle_ui PUBLIC vantle_editor Qt6::Widgets)
