# Batches of neighbouring files compiled as one unit: the library and the stand-in spent most of their
# compile time parsing Qt, QCoro and the project's headers once per file. The batches are listed in
# cmake/unity_groups.txt, written by scripts/unity_grupos, which keeps apart files whose file-local names
# could meet; the test `unity_groups` checks the list against the sources. A file not listed compiles alone.
#
# A batch is a generated file that includes its members by their path below the target's include folder,
# not by an absolute path: its text, and so the compiler cache's key, is the same in every checkout.
option(QUILLMAR_UNITY "Compile the library and the stand-in in batches" ON)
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
