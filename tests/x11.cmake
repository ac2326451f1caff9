# The program's real window under a window manager on a virtual X display, with real pointer
# and key events and screenshots. Each script is one test; they share tests/x11/harness.sh.
#   window_test.sh       the first picture, Esc during redraws, closing, the settings file
#   stroke_test.sh       pen strokes, OK and the rewritten exchange file, Esc held down
#   window_size_test.sh  the first run without settings, resizing, the smallest window
#   picture_test.sh      a placed picture under the drawing, found beside the exchange file
#   hidpi_test.sh        a high-density screen: a sharp picture, a stroke that snaps
#   close_test.sh        one close request ends the program, on a busy machine
#   soak_test.sh         a few hundred random real events, then a stroke and OK
#   burst_test.sh        wheel notches in a burst on a large drawing: a click shows at once,
#                        the picture settles to the one the same notches give slowly
#   hover_test.sh        the mark where a stroke would start, the line a paused stroke will
#                        add, and the window as before once the pointer has moved on
#   snap_test.sh         the mark of a crossing, and a stroke from a crossing to a line's
#                        middle written exactly
#   shape_test.sh        one-stroke shapes: an arc between two line ends and a rectangle
# They skip only where Xvfb is missing.
if(TARGET vantle)
  add_executable(x11_shot_check ${CMAKE_CURRENT_SOURCE_DIR}/tests/x11/shot_check.cpp)
  target_link_libraries(x11_shot_check PRIVATE Qt6::Gui)
  add_executable(x11_close_window ${CMAKE_CURRENT_SOURCE_DIR}/tests/x11/close_window.cpp)
  target_link_libraries(x11_close_window PRIVATE PkgConfig::XCB)
  add_dependencies(x11_shot_check x11_close_window)
  # x11_test(NAME FIXTURE): tests/x11/NAME_test.sh on the exchange file tests/data/FIXTURE.
  function(x11_test name fixture)
    add_test(NAME x11_${name}
      COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/x11/${name}_test.sh
              $<TARGET_FILE:vantle> $<TARGET_FILE:x11_shot_check>
              ${CMAKE_CURRENT_SOURCE_DIR}/tests/data/${fixture} ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(x11_${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180 RUN_SERIAL TRUE)
  endfunction()
  x11_test(window x11_window.txt)
  x11_test(stroke x11_stroke.txt)
  x11_test(window_size x11_window.txt)
  x11_test(picture x11_picture.txt)
  x11_test(hidpi x11_stroke.txt)
  x11_test(close x11_window.txt)
  x11_test(soak x11_window.txt)
  x11_test(burst x11_window.txt)
  x11_test(hover x11_stroke.txt)
  x11_test(snap x11_snap.txt)
  x11_test(shape x11_stroke.txt)
  # Six starts of the program on busy cores, and a few hundred events in a sanitizer build.
  set_tests_properties(x11_close x11_soak x11_burst PROPERTIES TIMEOUT 400)
endif()
