# One test program per tests/test_*.cpp, so that a module's tests build and fail on their own.
find_package(GTest REQUIRED)
include(GoogleTest)

add_library(vantle_test_support STATIC ${CMAKE_CURRENT_SOURCE_DIR}/tests/TestSupport.cpp
                                       ${CMAKE_CURRENT_SOURCE_DIR}/tests/StateScope.cpp)
target_link_libraries(vantle_test_support PUBLIC vantle_core vantle_keys Qt6::Gui)
target_compile_definitions(vantle_test_support PRIVATE
  VANTLE_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")

file(GLOB VANTLE_TEST_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_*.cpp)
foreach(test_file ${VANTLE_TEST_FILES})
  get_filename_component(test_name ${test_file} NAME_WE)
  add_executable(${test_name} ${test_file})
  target_link_libraries(${test_name} PRIVATE vantle_test_support vantle_core vantle_drawing_gen
                        GTest::gtest GTest::gtest_main Qt6::Test)
  target_link_libraries(${test_name} PRIVATE vantle_ui)
  if(TARGET vantle_drawing_gen)
    target_link_libraries(${test_name} PRIVATE vantle_drawing_gen)
  endif()
  target_compile_definitions(${test_name} PRIVATE
    VANTLE_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    VANTLE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(CMAKE_CROSSCOMPILING)
    # Under an emulator (Wine) a process takes seconds to start: each test program runs once,
    # all its tests in one process. Wine hands WINE-prefixed variables on without the prefix.
    if(test_name STREQUAL "test_window_hidpi")
      # The high-density window tests run once per screen density.
      foreach(factor 2 1.5)
        add_test(NAME ${test_name}_${factor} COMMAND ${test_name})
        set_tests_properties(${test_name}_${factor} PROPERTIES TIMEOUT 900
          ENVIRONMENT "WINEQT_QPA_PLATFORM=offscreen;QT_QPA_PLATFORM=offscreen;WINEQT_SCALE_FACTOR=${factor};QT_SCALE_FACTOR=${factor}")
      endforeach()
    else()
      add_test(NAME ${test_name} COMMAND ${test_name})
      set_tests_properties(${test_name} PROPERTIES TIMEOUT 900
        ENVIRONMENT "WINEQT_QPA_PLATFORM=offscreen;QT_QPA_PLATFORM=offscreen")
    endif()
  elseif(test_name STREQUAL "test_window_hidpi")
    # One variable only: the discovered tests take a property's list apart. The program
    # chooses the offscreen platform itself.
    foreach(factor 2 1.5)
      gtest_discover_tests(${test_name}
        DISCOVERY_MODE PRE_TEST
        TEST_SUFFIX ".x${factor}"
        PROPERTIES ENVIRONMENT "QT_SCALE_FACTOR=${factor}")
    endforeach()
  else()
    gtest_discover_tests(${test_name}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
  endif()
endforeach()

if(NOT CMAKE_CROSSCOMPILING)
  # The layer check itself, on a small tree of allowed and forbidden includes.
  add_test(NAME check_layers
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/layers/check_layers_test.sh)
endif()
if(NOT WIN32)
  include(${CMAKE_CURRENT_SOURCE_DIR}/tests/x11.cmake)
endif()
