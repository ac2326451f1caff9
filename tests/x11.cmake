# The program's real window under a window manager on a virtual X display, with real key
# events and screenshots (tests/x11/window_test.sh), and pen strokes given with real pointer
# events (tests/x11/stroke_test.sh). It skips only where Xvfb is missing.
if(TARGET vantle)
  add_executable(x11_shot_check ${CMAKE_CURRENT_SOURCE_DIR}/tests/x11/shot_check.cpp)
  target_link_libraries(x11_shot_check PRIVATE Qt6::Gui)
  add_executable(x11_close_window ${CMAKE_CURRENT_SOURCE_DIR}/tests/x11/close_window.cpp)
  target_link_libraries(x11_close_window PRIVATE PkgConfig::XCB)
  add_dependencies(x11_shot_check x11_close_window)
  add_test(NAME x11_window
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/x11/window_test.sh
            $<TARGET_FILE:vantle> $<TARGET_FILE:x11_shot_check>
            ${CMAKE_CURRENT_SOURCE_DIR}/tests/data/x11_window.txt ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(x11_window PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180 RUN_SERIAL TRUE)
  add_test(NAME x11_stroke
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/x11/stroke_test.sh
            $<TARGET_FILE:vantle> $<TARGET_FILE:x11_shot_check>
            ${CMAKE_CURRENT_SOURCE_DIR}/tests/data/x11_stroke.txt ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(x11_stroke PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180 RUN_SERIAL TRUE)
endif()
