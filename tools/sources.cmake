# Companion command-line programs (not the add-on itself).
# vantle-render finds the pictures of image references as the program does (editor/PictureFiles).
add_executable(vantle-render tools/vantle_render.cpp)
target_link_libraries(vantle-render PRIVATE vantle_editor)

# The tool's test runs the built program, so building the test builds the tool too. The test
# targets are defined after this file, hence the deferred call.
function(vantle_render_test_depends)
  if(TARGET test_render_tool)
    add_dependencies(test_render_tool vantle-render)
  endif()
endfunction()
cmake_language(DEFER CALL vantle_render_test_depends)

# The drawing generator of the benchmarks and the speed tests, and its command-line program.
add_library(vantle_drawing_gen STATIC tools/DrawingGen.cpp)
target_link_libraries(vantle_drawing_gen PUBLIC vantle_base)
target_include_directories(vantle_drawing_gen PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
add_executable(vantle-gen-drawing tools/gen_drawing.cpp)
target_link_libraries(vantle-gen-drawing PRIVATE vantle_drawing_gen)
