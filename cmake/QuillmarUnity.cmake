# Batches of neighbouring files compiled as one unit: the library and the stand-in spent most of their
# compile time parsing Qt, QCoro and the project's headers once per file. The batches are listed in
# cmake/unity_groups.txt, written by scripts/unity_grupos, which keeps apart files whose file-local names
# could meet; the test `unity_groups` checks the list against the sources. A file not listed compiles alone.
#
# A batch is a generated file that includes its members by their path below the target's include folder,
# not by an absolute path: its text, and so the compiler cache's key, is the same in every checkout.
option(QUILLMAR_UNITY "Compile the library, the stand-in and the test programs in batches" ON)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/cmake/unity_groups.txt)

# quillmar_unity(target ROOT folder): `folder` is the target's include folder, from which members are named.
function(quillmar_unity target)
  cmake_parse_arguments(ARG "" "ROOT" "" ${ARGN})
  if(NOT QUILLMAR_UNITY)
    return()
  endif()
  file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/unity_groups.txt lines REGEX "^lote")
  get_target_property(sources ${target} SOURCES)
  set(groups "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^([^ ]+) (.+)$" _ "${line}")
    set(file "${PROJECT_SOURCE_DIR}/${CMAKE_MATCH_2}")
    if(file IN_LIST sources)
      list(APPEND groups ${CMAKE_MATCH_1})
      list(APPEND "members_${CMAKE_MATCH_1}" ${file})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES groups)
  foreach(group IN LISTS groups)
    set(members ${members_${group}})
    list(LENGTH members count)
    if(count LESS 2)
      continue()
    endif()
    set(text "// Written by CMake from cmake/unity_groups.txt.\n")
    foreach(file IN LISTS members)
      file(RELATIVE_PATH rel ${ARG_ROOT} ${file})
      string(APPEND text "#include \"${rel}\"\n")
    endforeach()
    set(batch ${CMAKE_CURRENT_BINARY_DIR}/lotes/${target}_${group}.cpp)
    file(CONFIGURE OUTPUT ${batch} CONTENT "${text}")
    target_sources(${target} PRIVATE ${batch})
    set_source_files_properties(${members} PROPERTIES HEADER_FILE_ONLY ON)
  endforeach()
  # GCC takes a file included by the batch for a header, and warns when a coroutine's frame there holds a
  # type of the file's unnamed namespace; the frame is the file's own, as when it compiles alone.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# Test programs. Each was an executable of its own; in a batch each keeps a namespace of its own, so only
# their macros can meet (the checker looks for those). A batch is one executable, of tests from any folder:
# the generated file includes each member after support/test_lote.h, which turns the member's QTEST_MAIN into an entry
# named for the test, and ends in a `main` that runs the entry its first argument (or its own name) names.
# Each member's meta-object code is generated beside the batch, as automoc would beside the program.
file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/unity_groups.txt quillmar_testes_listados REGEX "^testes")
foreach(line IN LISTS quillmar_testes_listados)
  string(REGEX MATCH "^([^ ]+) (.+)$" _ "${line}")
  set_property(GLOBAL PROPERTY "QUILLMAR_LOTE_DE:${PROJECT_SOURCE_DIR}/${CMAKE_MATCH_2}" ${CMAKE_MATCH_1})
endforeach()

# The batch `sources` belongs to, when it is one test file with no libraries of its own.
function(quillmar_lote_de_teste out sources libs)
  set(${out} "" PARENT_SCOPE)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  list(LENGTH sources count)
  if(NOT QUILLMAR_UNITY OR libs OR NOT count EQUAL 1)
    return()
  endif()
  get_filename_component(file ${sources} ABSOLUTE)
  get_property(lote GLOBAL PROPERTY "QUILLMAR_LOTE_DE:${file}")
  set(${out} "${lote}" PARENT_SCOPE)
endfunction()

function(quillmar_juntar_ao_lote lote name)
  get_property(membros GLOBAL PROPERTY QUILLMAR_LOTE_MEMBROS_${lote})
  if(NOT membros)
    # A batch gathers tests of several folders, so it is made once the tests' folder has read them all.
    # A deferred call reads its arguments when it runs: the batch's name is spelled into it now.
    cmake_language(EVAL CODE
      "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}/tests]] CALL quillmar_fazer_lote [[${lote}]])")
  endif()
  set_property(GLOBAL APPEND PROPERTY QUILLMAR_LOTE_MEMBROS_${lote} ${name})
  set_property(GLOBAL PROPERTY QUILLMAR_LOTE_PASTA_${name} ${CMAKE_CURRENT_BINARY_DIR})
  foreach(file IN LISTS ARGN)
    get_filename_component(file ${file} ABSOLUTE)
    if(file MATCHES "\\.cpp$")
      set_property(GLOBAL PROPERTY QUILLMAR_LOTE_FONTE_${name} ${file})
    else()
      set_property(GLOBAL APPEND PROPERTY QUILLMAR_LOTE_OUTROS_${lote} ${file})
    endif()
  endforeach()
endfunction()

# A member's own meta-object code, made beside the batch as automoc made it beside the program.
function(quillmar_moc_de_teste lote file out)
  if(NOT QUILLMAR_MOC)
    qt6_generate_moc(${file} ${out} TARGET ${lote})
    return()
  endif()
  set(incs "$<TARGET_PROPERTY:${lote},INCLUDE_DIRECTORIES>")
  set(defs "$<TARGET_PROPERTY:${lote},COMPILE_DEFINITIONS>")
  add_custom_command(OUTPUT ${out}
    COMMAND ${QUILLMAR_MOC} "$<$<BOOL:${incs}>:-I$<JOIN:${incs},;-I>>" "$<$<BOOL:${defs}>:-D$<JOIN:${defs},;-D>>"
            ${file} -o ${out}
    DEPENDS ${file} ${QUILLMAR_MOC} ${QUILLMAR_MOC_CONHECIDOS}
    COMMENT "moc ${file}" COMMAND_EXPAND_LISTS VERBATIM)
endfunction()

function(quillmar_fazer_lote lote)
  get_property(membros GLOBAL PROPERTY QUILLMAR_LOTE_MEMBROS_${lote})
  get_property(outros GLOBAL PROPERTY QUILLMAR_LOTE_OUTROS_${lote})
  list(REMOVE_DUPLICATES outros)
  set(batch ${CMAKE_CURRENT_BINARY_DIR}/lotes/${lote}.cpp)
  set(mocs ${CMAKE_CURRENT_BINARY_DIR}/lotes/${lote}_moc)
  add_executable(${lote} ${batch} ${outros})
  target_link_libraries(${lote} PRIVATE quillmar_test_support Qt6::Test)
  target_include_directories(${lote} PRIVATE ${mocs})
  quillmar_test_compile_options(${lote})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${lote} PRIVATE -Wno-subobject-linkage)
  endif()
  set(text "// Written by CMake from cmake/unity_groups.txt.\n#include \"support/test_lote.h\"\n")
  set(entradas "")
  foreach(name IN LISTS membros)
    get_property(file GLOBAL PROPERTY QUILLMAR_LOTE_FONTE_${name})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${file})
    get_filename_component(base ${file} NAME_WE)
    quillmar_moc_de_teste(${lote} ${file} ${mocs}/${base}.moc)
    target_sources(${lote} PRIVATE ${file} ${mocs}/${base}.moc)
    set_source_files_properties(${file} ${mocs}/${base}.moc PROPERTIES HEADER_FILE_ONLY ON SKIP_AUTOMOC ON)
    # Each member lives in a namespace of its own, as it lived in a program of its own: two members may
    # name their helpers alike. What must stay global (its headers, its metatypes) comes first.
    set(cabecalhos ${mocs}/${base}_cabecalhos.h)
    add_custom_command(OUTPUT ${cabecalhos}
      COMMAND ${CMAKE_COMMAND} -DFONTE=${file} -DSAIDA=${cabecalhos}
              -P ${PROJECT_SOURCE_DIR}/cmake/quillmar_cabecalhos.cmake
      DEPENDS ${file} ${PROJECT_SOURCE_DIR}/cmake/quillmar_cabecalhos.cmake VERBATIM)
    target_sources(${lote} PRIVATE ${cabecalhos})
    string(APPEND text "\n#include \"${base}_cabecalhos.h\"\n"
                       "#pragma push_macro(\"Q_DECLARE_METATYPE\")\n#undef Q_DECLARE_METATYPE\n"
                       "#define Q_DECLARE_METATYPE(...)\n"
                       "namespace quillmar_teste_${name} {\n#define QUILLMAR_TEST_ENTRY entrada\n"
                       "#include \"${rel}\"\n#undef QUILLMAR_TEST_ENTRY\n} // namespace quillmar_teste_${name}\n"
                       "#pragma pop_macro(\"Q_DECLARE_METATYPE\")\n")
    string(APPEND entradas "    {\"${name}\", &quillmar_teste_${name}::entrada},\n")
    # The test keeps a program of its own name, in its own folder, for whoever runs it by hand.
    if(UNIX)
      get_property(pasta GLOBAL PROPERTY QUILLMAR_LOTE_PASTA_${name})
      add_custom_command(TARGET ${lote} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E rm -f ${pasta}/${name}
        COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:${lote}> ${pasta}/${name}
        VERBATIM)
    endif()
  endforeach()
  string(APPEND text "\nstatic const testsupport::LoteEntrada quillmar_entradas[] = {\n${entradas}};\n\n"
                     "int main(int argc, char *argv[]) {\n"
                     "    return testsupport::executarLote(argc, argv, quillmar_entradas,\n"
                     "                                     sizeof quillmar_entradas / sizeof *quillmar_entradas);\n}\n")
  file(CONFIGURE OUTPUT ${batch} CONTENT "${text}")
endfunction()
