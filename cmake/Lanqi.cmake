# Helpers shared by every folder: one static library per folder of src/,
# one test program per folder of tests/.

# Batched sources are included into one file, so gcc would take a test fixture in an anonymous
# namespace for a header's type leaking internal linkage (clang, which builds the fuzzers, has no
# such warning and would warn of the unknown option).
set(LANQI_WARNINGS -Wall -Wextra -Wno-unused-parameter $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)

# Batched builds read the headers once a batch already; a precompiled header per target would
# cost more than it saves there.
function(lanqi_pch target)
  if(CMAKE_UNITY_BUILD)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE
    <QtCore/QObject> <QtCore/QString> <QtCore/QList> <QtCore/QHash> <QtCore/QMap>
    <QtCore/QVariant> <QtCore/QJsonObject> <QtCore/QJsonArray> <QtCore/QJsonValue>
    <QtCore/QDateTime> <functional> <memory> <optional> <vector>)
endfunction()

# lanqi_library(name DEPS ...): every .cpp below the current folder.
function(lanqi_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_compile_options(${name} PRIVATE ${LANQI_WARNINGS})
  lanqi_pch(${name})
endfunction()

# How many processes CTest splits each test program into (gtest's own sharding): the shards of
# all programs run side by side, so a program's waits overlap instead of adding up.
set(LANQI_TEST_SHARDS 4 CACHE STRING "CTest runs of each test program, each a share of its tests")

# How many times each share runs its tests in one process. The lighter CI build runs them once,
# shuffled, to stay within its time; a local `make test` runs them twice.
if(CMAKE_BUILD_TYPE STREQUAL "CI")
  set(lanqi_test_repeat_default 1)
else()
  set(lanqi_test_repeat_default 2)
endif()
set(LANQI_TEST_REPEAT ${lanqi_test_repeat_default} CACHE STRING "Rounds of each test share in one process")

# lanqi_test(name DEPS ...): every .cpp in the current folder, one program. CTest runs it in
# LANQI_TEST_SHARDS shares, each share LANQI_TEST_REPEAT times in one process in shuffled order: no test may
# lean on what an earlier one left behind in the process, and each pays the start of one
# application, not one a test.
function(lanqi_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(tests_${name} ${sources})
  target_link_libraries(tests_${name} PRIVATE lanqi_test_support ${ARG_DEPS})
  target_compile_options(tests_${name} PRIVATE ${LANQI_WARNINGS})
  lanqi_pch(tests_${name})
  math(EXPR last "${LANQI_TEST_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME tests_${name}.RepeatAndShuffle.${shard}
             COMMAND tests_${name} --shard=${shard}/${LANQI_TEST_SHARDS}
                     --gtest_repeat=${LANQI_TEST_REPEAT} --gtest_shuffle --gtest_random_seed=1217 --gtest_brief=1)
    set_tests_properties(tests_${name}.RepeatAndShuffle.${shard} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 900 LABELS tests)
  endforeach()
endfunction()

# lanqi_bench(name SOURCES ... DEPS ...): `make bench` runs it in full. CTest runs it once
# with the shortest settings, so a benchmark that crashes fails while nothing asserts a time.
function(lanqi_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  target_include_directories(bench_${name} PRIVATE ${CMAKE_SOURCE_DIR}/bench)
  target_link_libraries(bench_${name} PRIVATE benchmark::benchmark ${ARG_DEPS})
  target_compile_options(bench_${name} PRIVATE ${LANQI_WARNINGS})
  add_test(NAME bench_${name}.Runs COMMAND bench_${name} --benchmark_min_time=0)
  set_tests_properties(bench_${name}.Runs PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANQI_BENCH_QUICK=1" TIMEOUT 600 LABELS bench)
endfunction()
