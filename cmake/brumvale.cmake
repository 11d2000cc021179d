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

# The web build (scripts/web): exceptions are caught as on the desktop (emscripten turns them
# off by default), and with BV_WEB_THREADS every file is built for WebAssembly threads.
if(EMSCRIPTEN)
  option(BV_WEB_THREADS "Web build: worker pools on WebAssembly threads" ON)
  # Coroutines hand over to each other with tail calls (every current browser has them).
  add_compile_options(-fexceptions -mtail-call
                      "SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/web_include/web_toolchain_compat.h")
  include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web_include)
  # The coroutine header's earlier name, EM_ASM's JavaScript (it names arguments $0, $1),
  # and clang 14 taking a coroutine that starts itself again for endless recursion.
  list(APPEND BV_WARNINGS -Wno-deprecated-experimental-coroutine
       -Wno-dollar-in-identifier-extension -Wno-gnu-zero-variadic-macro-arguments
       -Wno-infinite-recursion)
  add_link_options(-fexceptions -mtail-call)
  if(BV_WEB_THREADS)
    add_compile_options(-pthread)
    add_link_options(-pthread)
  endif()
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

# bv_test(<name> SOURCES ... DEPS ...): one test binary of the unit-test library, registered with ctest.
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

# bv_bench(<name> SOURCES ... DEPS ...): one program of the benchmark library. ctest runs each once,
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
