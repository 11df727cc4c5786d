# Project-wide build helpers.

add_library(ashgrove_warnings INTERFACE)
target_compile_options(ashgrove_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local
  -Wno-missing-field-initializers)
if(ASHGROVE_WERROR)
  target_compile_options(ashgrove_warnings INTERFACE -Werror)
endif()

# Every folder below DIR that has a CMakeLists.txt is added, so a new subsystem
# never needs an edit in its parent.
function(ashgrove_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# ashgrove_library(NAME SOURCES ... LIBS ...): a static library of the project.
function(ashgrove_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE ashgrove_warnings)
endfunction()

# ashgrove_test(NAME SOURCES ... LIBS ...): a GoogleTest suite registered with ctest.
function(ashgrove_test name)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock ashgrove_warnings)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE ASHGROVE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ASHGROVE_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# ashgrove_bench(NAME SOURCES ... LIBS ...): a Google Benchmark suite.
function(ashgrove_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main ashgrove_warnings)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  target_compile_definitions(${name} PRIVATE ASHGROVE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()
