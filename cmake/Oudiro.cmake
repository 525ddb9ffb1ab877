# Shared build rules: warnings, float strictness, sanitizers and the helpers every folder uses.

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

# Several rules need exact IEEE single-precision results: no contraction, never fast-math.
add_compile_options(-Wall -Wextra -Wpedantic -ffp-contract=off)

if(OUDIRO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # Every test program links most of the tree statically: at -O0 with full debug information each
  # came to over a gigabyte and a full build filled the disk. Most of it was the address sanitizer's
  # descriptors of the undefined-behaviour checks' own static data, which also kept every section
  # alive: globals go unchecked. Line tables still name file and line in a report; unused sections
  # are dropped at link time, and a position-dependent program needs no relocation table. -Og
  # compiles in two thirds of -O1's time, to smaller objects.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(CMAKE_CXX_FLAGS_DEBUG "-Og -g1")
    set(CMAKE_C_FLAGS_DEBUG "-Og -g1")
    add_compile_options(-ffunction-sections -fdata-sections -gz --param=asan-globals=0)
    # Optimising under the sanitizers, GCC 12 reports the std::function inside libstdc++'s std::regex as
    # maybe uninitialised, a false positive in the library's headers that buried real warnings.
    add_compile_options(-Wno-maybe-uninitialized)
    add_link_options(-no-pie -Wl,--gc-sections -Wl,--compress-debug-sections=zlib)
  endif()
endif()

# lld links the test programs in a second where the default linker took ten.
find_program(OUDIRO_LLD NAMES ld.lld)
if(OUDIRO_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# oudiro_job_pool(pool mb mb_sanitized) : a ninja pool of one job per that many MB of memory.
cmake_host_system_information(RESULT oudiro_memory_mb QUERY TOTAL_PHYSICAL_MEMORY)
function(oudiro_job_pool pool mb mb_sanitized)
  if(OUDIRO_SANITIZE)
    set(mb ${mb_sanitized})
  endif()
  math(EXPR jobs "${oudiro_memory_mb} / ${mb}")
  if(jobs LESS 1)
    set(jobs 1)
  endif()
  set_property(GLOBAL APPEND PROPERTY JOB_POOLS ${pool}=${jobs})
endfunction()
# Linking a sanitizer build's test programs takes gigabytes each: at most one link per 4 GB of
# memory runs at once (one per 8 GB in a sanitizer build, whose links run beside its compiles and
# were killed for memory at 4), so a build on every core does not run out of memory at the end.
oudiro_job_pool(oudiro_link_pool 4096 8192)
set(CMAKE_JOB_POOL_LINK oudiro_link_pool)
# The largest batches of test sources take up to 2 GB to compile under the sanitizers and 1.6 GB
# otherwise; most take far less.
oudiro_job_pool(oudiro_compile_pool 1536 2048)
set(CMAKE_JOB_POOL_COMPILE oudiro_compile_pool)

# A clean build spent most of its time parsing the same library headers in every file and emitting
# their templates again; compiling each target's sources in batches cut that work about fourfold.
option(OUDIRO_UNITY "Compile each target's sources in batches" ON)
if(OUDIRO_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
endif()

# oudiro_apart(file...) : sources of the current folder compiled on their own, outside the batches:
# a file-local name of theirs (a helper, a constant, a using-declaration) clashes with another
# file's of the same target, or a class of theirs holds a file-local type, which GCC warns of
# (-Wsubobject-linkage) in any file but the one compiled.
function(oudiro_apart)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)
if(OUDIRO_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(OUDIRO_BENCH)
  find_package(benchmark REQUIRED)
endif()

function(oudiro_add_children dir)
  file(GLOB children RELATIVE ${PROJECT_SOURCE_DIR}/${dir} ${PROJECT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

# oudiro_library(name [DEPS lib...] [LIBS target...])
# A static library oudiro_<name> (alias oudiro::<name>) from every .cpp below the current folder.
# Headers are included as "<name>/File.h" from src/.
function(oudiro_library name)
  cmake_parse_arguments(A "" "" "DEPS;LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(deps)
  foreach(d ${A_DEPS})
    list(APPEND deps oudiro_${d})
  endforeach()
  if(srcs)
    add_library(oudiro_${name} STATIC ${srcs})
    target_include_directories(oudiro_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(oudiro_${name} PUBLIC ${deps} ${A_LIBS})
  else()
    add_library(oudiro_${name} INTERFACE)
    target_include_directories(oudiro_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(oudiro_${name} INTERFACE ${deps} ${A_LIBS})
  endif()
  add_library(oudiro::${name} ALIAS oudiro_${name})
endfunction()

# oudiro_test(name LIBS lib... [LABELS label...]) : one GoogleTest binary test_<name> from every .cpp in
# the current folder. Tests run with the test folder as working directory, so fixtures next to them are
# found; LABELS mark them for ctest -L (the real-window tests carry "window").
function(oudiro_test name)
  cmake_parse_arguments(A "" "" "LIBS;EXTRA;LABELS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()  # a suite folder whose first test is not written yet
  endif()
  set(libs)
  foreach(d ${A_LIBS})
    list(APPEND libs oudiro_${d})
  endforeach()
  add_executable(test_${name} ${srcs})
  target_link_libraries(test_${name} PRIVATE ${libs} ${A_EXTRA} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(test_${name} PRIVATE OUDIRO_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  if(A_LABELS)
    gtest_discover_tests(test_${name} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                         DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${A_LABELS}")
  else()
    gtest_discover_tests(test_${name} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                         DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# oudiro_bench(name SOURCES file... LIBS lib...)
function(oudiro_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  set(libs)
  foreach(d ${A_LIBS})
    list(APPEND libs oudiro_${d})
  endforeach()
  add_executable(bench_${name} ${A_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${libs} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# oudiro_fuzz(name SOURCES file... LIBS lib...) : a libFuzzer target (configure with clang and OUDIRO_FUZZ).
function(oudiro_fuzz name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  set(libs)
  foreach(d ${A_LIBS})
    list(APPEND libs oudiro_${d})
  endforeach()
  add_executable(fuzz_${name} ${A_SOURCES})
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(fuzz_${name} PRIVATE ${libs} -fsanitize=fuzzer)
  # One target for every fuzzer, so a fuzz run builds only what the fuzzers link.
  if(NOT TARGET fuzzers)
    add_custom_target(fuzzers)
  endif()
  add_dependencies(fuzzers fuzz_${name})
endfunction()
