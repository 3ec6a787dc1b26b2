# SPDX-License-Identifier: GPL-3.0-or-later
# lunetta_layer(NAME DIRS dir... [DEPS target...] [PRIVATE_DEPS target...])
#
# Builds the library lunetta_NAME from every *.cpp in DIRS that is not a test
# or a program's main.cpp, and one test executable NAME_tests from every *_test.cpp there. New files are
# picked up without editing this list, so that layers can grow side by side.
# Without BUILD_TESTING only the library is built.
function(lunetta_layer name)
  cmake_parse_arguments(L "" "" "DIRS;DEPS;PRIVATE_DEPS;TEST_DEPS" ${ARGN})
  if(NOT L_DIRS)
    set(L_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(sources)
  set(tests)
  foreach(dir IN LISTS L_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    foreach(f IN LISTS found)
      if(f MATCHES "_test\\.cpp$")
        list(APPEND tests ${f})
      elseif(f MATCHES "/main\\.cpp$")
        # a folder's main.cpp is its program, built by the folder itself
      else()
        list(APPEND sources ${f})
      endif()
    endforeach()
  endforeach()
  if(sources)
    add_library(lunetta_${name} STATIC ${sources})
    target_include_directories(lunetta_${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(lunetta_${name} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS})
  else()
    add_library(lunetta_${name} INTERFACE)
    target_include_directories(lunetta_${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(lunetta_${name} INTERFACE ${L_DEPS})
  endif()
  if(tests AND BUILD_TESTING)
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE lunetta_${name} ${L_TEST_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name}_tests PRIVATE
      LUNETTA_SOURCE_DIR="${PROJECT_SOURCE_DIR}" LUNETTA_BINARY_DIR="${PROJECT_BINARY_DIR}")
    # Tests that do not make a device root of their own get one in the build
    # folder, never the user's real diary. Dates and units take the C locale's
    # conventions, whatever the developer's are; a test of another locale
    # sets it itself (core/test_locale.h).
    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT
        "LUNETTA_SOURCE_DIR=${PROJECT_SOURCE_DIR};LUNETTA_ROOT=${PROJECT_BINARY_DIR}/test-root;LC_ALL=;LC_TIME=C;LC_MEASUREMENT=C")
  endif()
endfunction()
