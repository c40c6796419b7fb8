# Batches of neighbouring files compiled as one unit: the library and the stand-in spent most of their
# compile time parsing Qt, QCoro and the project's headers once per file. The batches are listed in
# cmake/unity_groups.txt, written by scripts/unity_grupos, which keeps apart files whose file-local names
# could meet; the test `unity_groups` checks the list against the sources. A file not listed compiles alone.
option(QUILLMAR_UNITY "Compile the library and the stand-in in batches" ON)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/cmake/unity_groups.txt)

function(quillmar_unity target)
  if(NOT QUILLMAR_UNITY)
    return()
  endif()
  file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/unity_groups.txt lines REGEX "^lote")
  get_target_property(sources ${target} SOURCES)
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^([^ ]+) (.+)$" _ "${line}")
    set(file "${PROJECT_SOURCE_DIR}/${CMAKE_MATCH_2}")
    if(file IN_LIST sources)
      set_source_files_properties(${file} PROPERTIES UNITY_GROUP ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()
