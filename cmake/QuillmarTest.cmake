# Test code is compiled for compile time: it runs once per build and spends its time in the optimised
# library and the event loop, so -Og and line tables only (backtraces keep their lines).
function(quillmar_test_compile_options target)
  if(NOT MSVC AND CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release)$" AND NOT QUILLMAR_SANITIZE)
    target_compile_options(${target} PRIVATE -Og -g1)
  endif()
endfunction()

# quillmar_add_test(tst_name SOURCES a.cpp b.h [LIBS extra] [TIMEOUT seconds])
# One test program per area, registered with CTest, run offscreen in the C locale. A program whose one
# source file shares a batch with others (cmake/unity_groups.txt) is compiled with them and linked into
# one executable per batch; its CTest entry, name, time limit and what it runs stay its own.
function(quillmar_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  quillmar_lote_de_teste(lote "${ARG_SOURCES}" "${ARG_LIBS}")
  if(lote)
    quillmar_juntar_ao_lote(${lote} ${name} ${ARG_SOURCES})
    add_test(NAME ${name} COMMAND ${lote} ${name})
  else()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE quillmar_test_support Qt6::Test ${ARG_LIBS})
    quillmar_test_compile_options(${name})
    add_test(NAME ${name} COMMAND ${name})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  # The sanitizers make a program several times slower; the suite's own waits scale with
  # QUILLMAR_TEST_TIME_SCALE (scripts/test --sanitize raises it), CTest's limit scales here.
  if(QUILLMAR_SANITIZE)
    math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 5")
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C;QT_LOGGING_RULES=qt.qpa.*=false")
endfunction()
