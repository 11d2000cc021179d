# Shared build rules: warnings as errors everywhere, optional sanitizers, and small helpers
# so each folder's CMakeLists.txt stays a list of sources and dependencies.

set(BV_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports false positives on coroutine frames and std::variant under -O2.
  list(APPEND BV_WARNINGS -Wno-maybe-uninitialized -Wno-dangling-pointer -Wno-array-bounds
       -Wno-stringop-overflow -Wno-restrict)
endif()

# The sanitizer build links its libraries as shared objects and keeps line tables only (-g1):
# instrumented code is many times larger than plain code, and a dozen test programs each
# holding a static copy of every library took about 10 GB of disk. The reports still name
# every frame's file and line.
set(BV_LIBRARY_KIND STATIC)
if(BV_SANITIZE)
  set(BV_LIBRARY_KIND SHARED)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined -g1)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Clang 14's function-type check puts a difference between sections into large functions
    # that its assembler cannot encode; GCC has no such check, so both builds check the same.
    add_compile_options(-fno-sanitize=function)
  endif()
  add_link_options(-fsanitize=address,undefined)
endif()

function(bv_add_folder dir)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

# bv_library(<target> SOURCES ... [DEPS ...] [SYSTEM_INCLUDES ...])
# Every library includes from src/, so headers are named by folder: "platform/core/runtime.h".
function(bv_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;SYSTEM_INCLUDES" ${ARGN})
  if(NOT ARG_SOURCES)
    message(STATUS "${target}: no sources yet, skipped")
    return()
  endif()
  add_library(${target} ${BV_LIBRARY_KIND} ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  if(ARG_SYSTEM_INCLUDES)
    target_include_directories(${target} SYSTEM PUBLIC ${ARG_SYSTEM_INCLUDES})
  endif()
  target_compile_options(${target} PRIVATE ${BV_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# bv_test(<name> SOURCES ... DEPS ...): one GoogleTest binary, registered with ctest.
function(bv_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${BV_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "BV_SOURCE_DIR=${CMAKE_SOURCE_DIR};BV_BINARY_DIR=${CMAKE_BINARY_DIR}"
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()

# bv_bench(<name> SOURCES ... DEPS ...): one Google Benchmark program. ctest runs each once,
# briefly (BV_BENCH_QUICK), so a bench that breaks fails the tests; the figures come from
# running the program itself.
function(bv_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${BV_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} bv_bench_main benchmark::benchmark)
  add_test(NAME ${name}_once COMMAND ${name} --benchmark_min_time=0.001)
  set_tests_properties(${name}_once PROPERTIES LABELS bench
    ENVIRONMENT "BV_SOURCE_DIR=${CMAKE_SOURCE_DIR};BV_BENCH_QUICK=1"
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endfunction()
