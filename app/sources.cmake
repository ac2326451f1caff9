# The program the host starts: the main block around the editor's window.
add_executable(vantle app/main.cpp)
target_link_libraries(vantle PRIVATE vantle_ui)
target_compile_definitions(vantle PRIVATE VANTLE_VERSION="${PROJECT_VERSION}")
# On Windows a window program, which opens no console beside its window.
set_target_properties(vantle PROPERTIES WIN32_EXECUTABLE ON)
