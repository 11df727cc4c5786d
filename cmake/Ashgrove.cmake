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

# A library or program builds the .cpp files of its folder, found afresh at every build
# (CONFIGURE_DEPENDS), so a new file needs no edit of a build file. Each file is built once, by the first
# library or program that finds it: a subfolder with a CMakeLists.txt of its own builds its own library
# and is added before its parent's, so a RECURSE library (the game's, one library over all its folders)
# leaves those files to it. main.cpp starts a program and is never in a library.
function(ashgrove_take_sources out)
  cmake_parse_arguments(ARG "RECURSE;LIBRARY" "" "" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  get_property(built GLOBAL PROPERTY ASHGROVE_BUILT_SOURCES)
  if(built)
    list(REMOVE_ITEM found ${built})
  endif()
  if(ARG_LIBRARY)
    list(FILTER found EXCLUDE REGEX "/main\\.cpp$")
  endif()
  set_property(GLOBAL APPEND PROPERTY ASHGROVE_BUILT_SOURCES ${found})
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Source lists from before the folders were globbed still build: their files are found anyway.
function(ashgrove_warn_of_source_list name)
  if(ARGN)
    list(JOIN ARGN " " given)
    message(AUTHOR_WARNING "${name}: '${given}' is not needed: every .cpp file of the folder is built")
  endif()
endfunction()

# ashgrove_library(NAME [RECURSE] LIBS ...): a static library of the folder's .cpp files.
function(ashgrove_library name)
  cmake_parse_arguments(ARG "RECURSE" "" "LIBS" ${ARGN})
  ashgrove_warn_of_source_list(${name} ${ARG_UNPARSED_ARGUMENTS})
  if(ARG_RECURSE)
    ashgrove_take_sources(sources LIBRARY RECURSE)
  else()
    ashgrove_take_sources(sources LIBRARY)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE ashgrove_warnings)
endfunction()

# ashgrove_program(NAME LIBS ...): an executable of the folder's .cpp files that its library, if it has
# one, leaves: main.cpp.
function(ashgrove_program name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  ashgrove_warn_of_source_list(${name} ${ARG_UNPARSED_ARGUMENTS})
  ashgrove_take_sources(sources)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ashgrove_warnings)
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
