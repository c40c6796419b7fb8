# Qt's test module writes each test's source and build folders into its compile flags, for QFINDTESTDATA,
# which no test uses. An absolute path there kept the compiler cache from serving one checkout's test
# objects to another.
get_target_property(quillmar_qt_test_definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
list(FILTER quillmar_qt_test_definitions EXCLUDE REGEX "^QT_TESTCASE_")
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${quillmar_qt_test_definitions}")

# The tests' waits stretch by QUILLMAR_TEST_TIME_SCALE (tests/support/wait.h), so that a busy or slow machine
# fails no test only for being slow; CTest's time limits stretch by the same scale. It is a build setting:
# CTest hands it to every test, and refuses to run when the environment asks for another (configure again
# with the new value; scripts/test does so from the environment).
if(QUILLMAR_SANITIZE)
  set(QUILLMAR_TEST_TIME_SCALE 6 CACHE STRING "How many times longer than on an idle machine the tests may wait and run")
else()
  set(QUILLMAR_TEST_TIME_SCALE 3 CACHE STRING "How many times longer than on an idle machine the tests may wait and run")
endif()
# Limits are whole seconds: a fractional scale counts as the next whole one.
string(REGEX MATCH "^[0-9]+" quillmar_limit_scale "${QUILLMAR_TEST_TIME_SCALE}")
if(QUILLMAR_TEST_TIME_SCALE MATCHES "^[0-9]+\\.[0-9]*[1-9][0-9]*$")
  math(EXPR quillmar_limit_scale "${quillmar_limit_scale} + 1")
endif()
if(NOT QUILLMAR_TEST_TIME_SCALE MATCHES "^[0-9]+(\\.[0-9]*)?$" OR quillmar_limit_scale EQUAL 0)
  message(FATAL_ERROR "QUILLMAR_TEST_TIME_SCALE must be a positive number, not '${QUILLMAR_TEST_TIME_SCALE}'")
endif()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/test_time_scale.cmake @ONLY CONTENT [[
if(NOT "$ENV{QUILLMAR_TEST_TIME_SCALE}" STREQUAL "" AND NOT "$ENV{QUILLMAR_TEST_TIME_SCALE}" STREQUAL "@QUILLMAR_TEST_TIME_SCALE@")
  message(FATAL_ERROR "QUILLMAR_TEST_TIME_SCALE is $ENV{QUILLMAR_TEST_TIME_SCALE} in the environment, but the tests "
    "of this build wait and time out at @QUILLMAR_TEST_TIME_SCALE@: configure again with "
    "-DQUILLMAR_TEST_TIME_SCALE=$ENV{QUILLMAR_TEST_TIME_SCALE} (scripts/test does), or unset it")
endif()
]])
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES
             ${PROJECT_BINARY_DIR}/test_time_scale.cmake)

# A test program whose every row skipped checked nothing, and fails: QtTest's totals count the set-up and
# tear-down of the test object (initTestCase, cleanupTestCase) as two passes, so a run with no more than two
# passes, no failure and a skip is one in which every row skipped.
set(QUILLMAR_EVERY_ROW_SKIPPED "Totals: [0-2] passed, 0 failed, [1-9][0-9]* skipped")

# quillmar_test_settings(test [seconds]): the test runs offscreen in the C locale at the build's time scale,
# and CTest stops it after `seconds` (60 unless given: what it may take on an idle machine) times the scale;
# a run whose every row skipped fails.
function(quillmar_test_settings test)
  set(seconds 60)
  if(ARGN)
    set(seconds ${ARGN})
  endif()
  math(EXPR limit "${seconds} * ${quillmar_limit_scale}")
  set_tests_properties(${test} PROPERTIES TIMEOUT ${limit}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C;QT_LOGGING_RULES=qt.qpa.*=false;QUILLMAR_TEST_TIME_SCALE=${QUILLMAR_TEST_TIME_SCALE}"
    FAIL_REGULAR_EXPRESSION "${QUILLMAR_EVERY_ROW_SKIPPED}")
endfunction()

# Test code is compiled for compile time: it runs once per build and spends its time in the optimised
# library and the event loop, so -Og and line tables only (backtraces keep their lines).
function(quillmar_test_compile_options target)
  if(NOT MSVC AND CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release)$" AND NOT QUILLMAR_SANITIZE)
    target_compile_options(${target} PRIVATE -Og -g1)
  endif()
endfunction()

# quillmar_add_test(tst_name SOURCES tst_name.cpp [headers…] [LIBS extra] [TIMEOUT seconds])
# One test program, registered with CTest under its name; TIMEOUT as in quillmar_test_settings. A test of one
# .cpp and no libraries of its own that cmake/unity_groups.txt puts in a batch is compiled with the other
# tests of its batch into one executable (quillmar_add_test_batches); its CTest entry, time limit and what
# it runs stay its own.
function(quillmar_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ REGEX "^[^/]")
  set(cpps ${ARG_SOURCES})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  get_property(batch GLOBAL PROPERTY "QUILLMAR_BATCH_OF:${cpps}")
  if(batch AND NOT ARG_LIBS)
    set_property(GLOBAL APPEND PROPERTY QUILLMAR_TEST_BATCHES ${batch})
    set_property(GLOBAL APPEND PROPERTY QUILLMAR_BATCH_SOURCES_${batch} ${ARG_SOURCES})
    set_property(GLOBAL PROPERTY "QUILLMAR_TEST_OF:${cpps}" ${name})
    set_property(GLOBAL PROPERTY QUILLMAR_TEST_FOLDER_${name} ${CMAKE_CURRENT_BINARY_DIR})
    add_test(NAME ${name} COMMAND ${batch} ${name})
  else()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE quillmar_test_support ${ARG_LIBS})
    quillmar_test_compile_options(${name})
    add_test(NAME ${name} COMMAND ${name})
  endif()
  quillmar_test_settings(${name} ${ARG_TIMEOUT})
endfunction()

# quillmar_uses_program(test MACRO target): `target` is built before `test` (a test or a benchmark), which
# finds its program by testsupport::builtProgram(MACRO) (support/built_program.h). MACRO holds the path from
# the test's folder, the same in every checkout, so the compiler cache serves the test's object to another
# checkout.
function(quillmar_uses_program test macro target)
  add_dependencies(${test} ${target})
  target_compile_definitions(${test} PRIVATE
    ${macro}="$<PATH:RELATIVE_PATH,$<TARGET_FILE:${target}>,$<TARGET_FILE_DIR:${test}>>")
endfunction()

# Called once every test is declared: one executable per batch of tests. Its source includes each member
# with `main` renamed after the member, so the member's QTEST_MAIN line defines that function, and ends in a
# `main` that runs the member its own name or first argument names (tests/support/test_batch.h). The members
# share one unit as the library's batches do (scripts/unity_groups keeps apart tests whose names could
# meet). Each test keeps a program of its own name in its own folder, a link to its batch.
function(quillmar_add_test_batches)
  get_property(batches GLOBAL PROPERTY QUILLMAR_TEST_BATCHES)
  list(REMOVE_DUPLICATES batches)
  foreach(batch IN LISTS batches)
    set(text "// Written by CMake (cmake/QuillmarTest.cmake) from cmake/unity_groups.txt.\n#include \"support/test_batch.h\"\n")
    set(table "")
    set(links "")
    foreach(file IN LISTS QUILLMAR_BATCHED)
      get_property(name GLOBAL PROPERTY "QUILLMAR_TEST_OF:${file}")
      get_property(member_batch GLOBAL PROPERTY "QUILLMAR_BATCH_OF:${file}")
      if(NOT name OR NOT member_batch STREQUAL batch)
        continue()
      endif()
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${file})
      string(APPEND text "\n#define main quillmar_main_${name}\n#include \"${rel}\"\n#undef main\n")
      string(APPEND table "    {\"${name}\", &quillmar_main_${name}},\n")
      get_property(folder GLOBAL PROPERTY QUILLMAR_TEST_FOLDER_${name})
      list(APPEND links COMMAND ${CMAKE_COMMAND} -E rm -f ${folder}/${name}
                        COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:${batch}> ${folder}/${name})
      set_source_files_properties(${file} PROPERTIES HEADER_FILE_ONLY ON)
    endforeach()
    string(APPEND text "\nstatic const testsupport::BatchMember members[] = {\n${table}};\n\n"
                       "int main(int argc, char *argv[]) {\n"
                       "    return testsupport::runBatchMember(argc, argv, members);\n}\n")
    file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/batches/${batch}.cpp CONTENT "${text}")
    get_property(sources GLOBAL PROPERTY QUILLMAR_BATCH_SOURCES_${batch})
    list(REMOVE_DUPLICATES sources)
    add_executable(${batch} ${CMAKE_CURRENT_BINARY_DIR}/batches/${batch}.cpp ${sources})
    target_link_libraries(${batch} PRIVATE quillmar_test_support)
    quillmar_test_compile_options(${batch})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${batch} PRIVATE -Wno-subobject-linkage)
    endif()
    if(UNIX)
      add_custom_command(TARGET ${batch} POST_BUILD ${links} VERBATIM)
    endif()
    quillmar_automoc_follows_sources(${batch})
  endforeach()
endfunction()
