# Fuzz targets, listed in fuzz/targets.txt. Each fuzz/fuzz_<name>.cpp defines the libFuzzer
# entry LLVMFuzzerTestOneInput.
#
# - With VANTLE_FUZZ (clang only; fuzz/run.sh configures such a build) each target becomes a
#   libFuzzer program fuzz_<name>, and fuzz_all builds them all.
# - With the tests, each target is also linked with a plain main (fuzz/ReplayMain.cpp) into
#   replay_<name>, and the test fuzz_replay_<name> runs it over the target's seeds and the
#   inputs kept in tests/data/fuzz/<name>/, so that every build, the sanitizer build included,
#   tries them again.
add_library(vantle_fuzz_support STATIC ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/FuzzSupport.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/FuzzHostSteps.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/FuzzEditorOracle.cpp)
target_link_libraries(vantle_fuzz_support PUBLIC vantle_editor Qt6::Gui)

file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/targets.txt vantle_fuzz_lines REGEX "^[a-z]")
if(VANTLE_FUZZ)
  add_custom_target(fuzz_all)
endif()
foreach(line ${vantle_fuzz_lines})
  string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
  list(GET fields 0 name)
  list(SUBLIST fields 2 -1 patterns)
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_${name}.cpp)
  # The window target runs the real main window.
  set(vantle_fuzz_window_libs "")
  if(name STREQUAL "window")
    set(vantle_fuzz_window_libs vantle_ui Qt6::Widgets Qt6::Test)
  endif()

  if(VANTLE_FUZZ)
    add_executable(fuzz_${name} ${source})
    target_link_libraries(fuzz_${name} PRIVATE vantle_fuzz_support ${vantle_fuzz_window_libs})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz_all fuzz_${name})
  endif()

  if(VANTLE_TESTS)
    set(inputs "")
    foreach(p ${patterns} tests/data/fuzz/${name}/*)
      file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${p})
      list(APPEND inputs ${found})
    endforeach()
    add_executable(replay_${name} ${source} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/ReplayMain.cpp)
    target_link_libraries(replay_${name} PRIVATE vantle_fuzz_support ${vantle_fuzz_window_libs})
    add_test(NAME fuzz_replay_${name} COMMAND replay_${name} ${inputs})
    set_tests_properties(fuzz_replay_${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;WINEQT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
      TIMEOUT 300)
  endif()
endforeach()
