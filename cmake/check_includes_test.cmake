# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DSCRIPT=<check_includes.cmake> -DWORK=<scratch folder> -P check_includes_test.cmake
#
# The include check reads the project's own sources only: a second build
# folder in the tree (cmake -B out), whatever its name, holds files that are
# none of its business, while the same file outside a build folder is caught.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
file(WRITE "${WORK}/cmake/include_rules.txt" "core\napp core\n")
file(WRITE "${WORK}/core/a.cpp" "#include \"core/a.h\"\n")
file(WRITE "${WORK}/out/CMakeCache.txt" "")
file(WRITE "${WORK}/out/gen/x.cpp" "#include \"app/main_frame.h\"\n")

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -P ${SCRIPT} RESULT_VARIABLE with_cache OUTPUT_QUIET ERROR_QUIET)
if(NOT with_cache EQUAL 0)
  message(FATAL_ERROR "a build folder's files were checked")
endif()

file(REMOVE "${WORK}/out/CMakeCache.txt")
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -P ${SCRIPT} RESULT_VARIABLE without_cache OUTPUT_QUIET ERROR_QUIET)
if(without_cache EQUAL 0)
  message(FATAL_ERROR "a source folder outside the rules was not caught")
endif()
file(REMOVE_RECURSE "${WORK}")
