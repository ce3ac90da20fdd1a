# One static library per folder, sources found by glob; tests/, bench/ and fuzz/ beside them.
include_guard(GLOBAL)

option(WERROR "Treat warnings as errors (CI builds)" OFF)
set(PROJECT_WARNINGS -Wall -Wextra)
if(WERROR)
  list(APPEND PROJECT_WARNINGS -Werror)
endif()
# GCC 12's flow-based bounds, restrict and string-size checks misfire at -O3 on inlined standard
# library copies, and whether they fire depends on the build's paths (the tests' path strings are
# inlined): left to the sanitizer builds and the sanitizers, which see the real accesses.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_BUILD_TYPE STREQUAL "Release")
  list(APPEND PROJECT_WARNINGS -Wno-array-bounds -Wno-restrict -Wno-stringop-overflow
       -Wno-stringop-overread)
endif()
set(PROJECT_FLOAT_FLAGS -ffp-contract=off -fno-fast-math)

option(FULL_DEBUG_INFO "Full debug information in the sanitizer builds (line tables otherwise)" OFF)
if(SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # Position-dependent executables: the sanitized test programs carry no run-time relocation
  # table for their instrumented data, a third of their size on disk, and link faster.
  add_link_options(-no-pie)
  # The sanitizers' reports need only line tables; full debug information costs a fifth of the
  # compile and most of the link. -DFULL_DEBUG_INFO=ON for a debugger session.
  if(NOT FULL_DEBUG_INFO)
    add_compile_options(-g1)
  endif()
endif()
add_compile_options(${PROJECT_FLOAT_FLAGS})
# The programs' relative relocations packed (a bitmap instead of 24 bytes each): the loader reads
# kilobytes instead of a megabyte at each start.
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" HAVE_PACKED_RELATIVE_RELOCS)
# The unsanitized programs link position-dependent and take the C++ runtime and libgcc from their
# archives: the loader then writes no relocations into the tables and vtables (about 150 pages
# copied at each start) and maps, relocates and binds no libstdc++ and libgcc_s, whose
# constructors also probe the processor (about 1 ms of each start).
# PROGRAM_EXPORTED_NEW: for a program whose loaded C++ libraries allocated through its replaced
# operator new and delete when the runtime was shared; they stay exported, so that they still do.
check_linker_flag(CXX "-static-libstdc++" HAVE_STATIC_LIBSTDCXX)
check_linker_flag(CXX "LINKER:--export-dynamic-symbol=_Znwm" HAVE_EXPORT_DYNAMIC_SYMBOL)
set(PROGRAM_RUNTIME_LINK_OPTIONS "")
set(PROGRAM_EXPORTED_NEW "")
if(NOT SANITIZE AND HAVE_STATIC_LIBSTDCXX AND HAVE_EXPORT_DYNAMIC_SYMBOL)
  set(PROGRAM_RUNTIME_LINK_OPTIONS -no-pie -static-libstdc++ -static-libgcc)
  set(PROGRAM_EXPORTED_NEW
      "LINKER:--export-dynamic-symbol=_Znw*,--export-dynamic-symbol=_Zna*"
      "LINKER:--export-dynamic-symbol=_Zdl*,--export-dynamic-symbol=_Zda*")
endif()
# libFuzzer executables see coverage only when the libraries they link are instrumented too.
if(BUILD_LIBFUZZER AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()

enable_testing()
if(BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()

# Target name of a folder: its path from the repository root with '/' replaced by '_'.
function(folder_target_name out dir)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
  string(REPLACE "/" "_" name ${rel})
  set(${out} ${name} PARENT_SCOPE)
endfunction()

function(_folder_extras target)
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  # tests/: one GoogleTest program per folder, run by CTest.
  file(GLOB test_sources CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
  if(BUILD_TESTS AND test_sources)
    add_executable(${target}_tests ${test_sources})
    target_compile_options(${target}_tests PRIVATE ${PROJECT_WARNINGS})
    if(SANITIZE)
      # Test bodies are large and run little: -O1 halves their sanitized compile, while the
      # code under test keeps the flavour's -O2.
      target_compile_options(${target}_tests PRIVATE -O1)
    endif()
    target_include_directories(${target}_tests PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target}_tests PRIVATE ${target} ${ARGN} GTest::gtest GTest::gtest_main)
    # TEST_TMP_ROOT is the running case's own scratch folder (cmake/testsupport/TestTmpRoot.h).
    target_sources(${target}_tests PRIVATE ${CMAKE_SOURCE_DIR}/cmake/testsupport/TestTmpRoot.cpp)
    target_compile_options(${target}_tests PRIVATE
      -include ${CMAKE_SOURCE_DIR}/cmake/testsupport/TestTmpRoot.h)
    # The two absolute paths live in one generated file (declared by the forced header), so the test sources compile the same in
    # every clone and the compiler cache serves them all.
    set(paths_source ${CMAKE_CURRENT_BINARY_DIR}/${target}_test_paths.cpp)
    file(GENERATE OUTPUT ${paths_source} CONTENT
      "namespace testsupport {\nconst char* const kSourceRoot = \"${CMAKE_SOURCE_DIR}\";\nconst char* const kTestTmpBase =\n    \"${CMAKE_BINARY_DIR}/test-tmp/${target}\";\n}  // namespace testsupport\n")
    target_sources(${target}_tests PRIVATE ${paths_source})
    # Each case is a CTest test of its own, listed when CTest runs (the programs start slowly
    # under the sanitizers); each has its own scratch folder, so cases run side by side.
    # SERIAL_TESTS: cases that measure the host (its disk's free space) run with nothing beside
    # them.
    set(serial_property "")
    if(_folder_serial_tests)
      set(serial_property RUN_SERIAL TRUE)
    endif()
    gtest_discover_tests(${target}_tests
      TEST_PREFIX "${target}."
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 120
      PROPERTIES TIMEOUT 900 ${serial_property})
  endif()
  # bench/: one Google Benchmark program per folder.
  file(GLOB bench_sources CONFIGURE_DEPENDS ${dir}/bench/*.cpp)
  if(BUILD_BENCHMARKS AND bench_sources)
    add_executable(${target}_bench ${bench_sources})
    target_compile_options(${target}_bench PRIVATE ${PROJECT_WARNINGS})
    target_include_directories(${target}_bench PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target}_bench PRIVATE ${target} ${ARGN} benchmark::benchmark)
  endif()
  # fuzz/: each file is one LLVMFuzzerTestOneInput target, also run for a bounded number of
  # inputs as a test through the project's driver. The target's seeds (its fuzzSeeds()) are
  # written as files to fuzz-seeds/<fuzz target>/ by a fixture test (and by the build target
  # fuzz-seeds), and the bounded run starts from those files.
  file(GLOB fuzz_sources CONFIGURE_DEPENDS ${dir}/fuzz/*.cpp)
  foreach(fuzz_source IN LISTS fuzz_sources)
    get_filename_component(fuzz_name ${fuzz_source} NAME_WE)
    if(BUILD_TESTS)
      set(fuzz_target ${target}_fuzz_${fuzz_name})
      set(seed_dir ${CMAKE_BINARY_DIR}/fuzz-seeds/${fuzz_target})
      add_executable(${fuzz_target} ${fuzz_source})
      target_compile_options(${fuzz_target} PRIVATE ${PROJECT_WARNINGS})
      target_include_directories(${fuzz_target} PRIVATE ${CMAKE_SOURCE_DIR})
      target_link_libraries(${fuzz_target} PRIVATE ${target} ${ARGN} tools_fuzzdriver)
      add_test(NAME ${fuzz_target}_seeds COMMAND ${fuzz_target} --write-seeds=${seed_dir})
      set_tests_properties(${fuzz_target}_seeds PROPERTIES FIXTURES_SETUP ${fuzz_target}_seeds)
      add_test(NAME ${fuzz_target} COMMAND ${fuzz_target} --corpus=${seed_dir} --runs=20000)
      set_tests_properties(${fuzz_target} PROPERTIES TIMEOUT 600
                           FIXTURES_REQUIRED ${fuzz_target}_seeds)
      if(NOT TARGET fuzz-seeds)
        add_custom_target(fuzz-seeds)
      endif()
      add_custom_target(${fuzz_target}_write_seeds
        COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_stack_use_after_return=0
                $<TARGET_FILE:${fuzz_target}> --write-seeds=${seed_dir}
        DEPENDS ${fuzz_target} VERBATIM)
      add_dependencies(fuzz-seeds ${fuzz_target}_write_seeds)
    endif()
    if(BUILD_LIBFUZZER AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      add_executable(${target}_libfuzzer_${fuzz_name} ${fuzz_source})
      target_include_directories(${target}_libfuzzer_${fuzz_name} PRIVATE ${CMAKE_SOURCE_DIR})
      target_compile_options(${target}_libfuzzer_${fuzz_name} PRIVATE -fsanitize=fuzzer)
      target_link_options(${target}_libfuzzer_${fuzz_name} PRIVATE -fsanitize=fuzzer)
      target_link_libraries(${target}_libfuzzer_${fuzz_name} PRIVATE ${target} ${ARGN})
    endif()
  endforeach()
endfunction()

# folder_library([LINKS libs...] [TEST_LINKS libs...] [SERIAL_TESTS])
# The folder's *.cpp (not those of tests/, bench/, fuzz/) become one static library.
# SERIAL_TESTS: its test cases run alone (RUN_SERIAL), for tests that measure the host.
function(folder_library)
  cmake_parse_arguments(ARG "SERIAL_TESTS" "" "LINKS;TEST_LINKS" ${ARGN})
  set(_folder_serial_tests ${ARG_SERIAL_TESTS})
  folder_target_name(target ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_compile_options(${target} PRIVATE ${PROJECT_WARNINGS})
    target_link_libraries(${target} PUBLIC ${ARG_LINKS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_LINKS})
  endif()
  _folder_extras(${target} ${ARG_TEST_LINKS})
endfunction()

# folder_program(NAME name [LINKS libs...] [TEST_LINKS ...]): the folder's sources make a program.
# Sources other than main.cpp also form a library <folder>_lib that the tests link.
function(folder_program)
  cmake_parse_arguments(ARG "" "NAME" "LINKS;TEST_LINKS" ${ARGN})
  folder_target_name(target ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(sources)
    add_library(${target}_lib STATIC ${sources})
    target_include_directories(${target}_lib PUBLIC ${CMAKE_SOURCE_DIR})
    target_compile_options(${target}_lib PRIVATE ${PROJECT_WARNINGS})
    target_link_libraries(${target}_lib PUBLIC ${ARG_LINKS})
  else()
    add_library(${target}_lib INTERFACE)
    target_include_directories(${target}_lib INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target}_lib INTERFACE ${ARG_LINKS})
  endif()
  add_executable(${ARG_NAME} ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  target_compile_options(${ARG_NAME} PRIVATE ${PROJECT_WARNINGS})
  target_link_libraries(${ARG_NAME} PRIVATE ${target}_lib)
  if(HAVE_PACKED_RELATIVE_RELOCS)
    target_link_options(${ARG_NAME} PRIVATE -Wl,-z,pack-relative-relocs)
  endif()
  target_link_options(${ARG_NAME} PRIVATE ${PROGRAM_RUNTIME_LINK_OPTIONS})
  if(NOT SANITIZE)
    # The linker writes a program in small pieces, which the page cache then holds as 4 KiB
    # pages that each start maps and each exit unmaps one by one. Copied in one piece, the
    # program is cached in large folios: about 0.4 ms less at each run while it stays cached.
    add_custom_command(TARGET ${ARG_NAME} POST_BUILD
      COMMAND cp $<TARGET_FILE:${ARG_NAME}> $<TARGET_FILE:${ARG_NAME}>.copy
      COMMAND mv -f $<TARGET_FILE:${ARG_NAME}>.copy $<TARGET_FILE:${ARG_NAME}>
      VERBATIM)
  endif()
  set_target_properties(${ARG_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  _folder_extras(${target}_lib ${ARG_TEST_LINKS})
endfunction()
