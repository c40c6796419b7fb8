# Batches: neighbouring files of the library and the stand-in, and test programs, each batch compiled as one
# unit. The files spent most of their compile time parsing Qt, QCoro and the project's headers once per file.
# cmake/unity_groups.txt lists every batch's files in the order they are included; scripts/unity_groups
# writes it, keeping apart files whose file-local names could meet, and the test `unity_groups` checks it.
# A file not listed compiles on its own.
option(QUILLMAR_UNITY "Compile the library, the stand-in and the test programs in batches" ON)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/cmake/unity_groups.txt)

# QUILLMAR_BATCHED: every listed file, in the list's order; each one's batch in QUILLMAR_BATCH_OF:<file>.
set(QUILLMAR_BATCHED "")
if(QUILLMAR_UNITY)
  file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/unity_groups.txt lines REGEX "^[^#]")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^([^ ]+) (.+)$" _ "${line}")
    set(file ${PROJECT_SOURCE_DIR}/${CMAKE_MATCH_2})
    list(APPEND QUILLMAR_BATCHED ${file})
    set_property(GLOBAL PROPERTY "QUILLMAR_BATCH_OF:${file}" ${CMAKE_MATCH_1})
  endforeach()
endif()

# quillmar_unity(target): each batch of the target's listed files is one generated unit,
# <build folder>/batches/<batch>.cpp, that includes its files in the list's order by their paths in the
# checkout ("src/app/app_routes.cpp"), found through the checkout's root. No path of the checkout is written
# in it (CMake's own unity sources include by absolute path), so the compiler cache serves a clone in
# another folder. The listed files stay in the target, as headers, for automoc and editors.
function(quillmar_unity target)
  if(NOT QUILLMAR_UNITY)
    quillmar_automoc_follows_sources(${target})
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(batches "")
  foreach(file IN LISTS QUILLMAR_BATCHED)
    if(file IN_LIST sources)
      get_property(batch GLOBAL PROPERTY "QUILLMAR_BATCH_OF:${file}")
      list(APPEND batches ${batch})
      file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${file})
      string(APPEND includes_${batch} "#include \"${path}\"\n")
      set_source_files_properties(${file} PROPERTIES HEADER_FILE_ONLY ON)
    endif()
  endforeach()
  list(REMOVE_DUPLICATES batches)
  foreach(batch IN LISTS batches)
    set(unit ${CMAKE_CURRENT_BINARY_DIR}/batches/${batch}.cpp)
    file(CONFIGURE OUTPUT ${unit} CONTENT
         "// Written by CMake (cmake/QuillmarUnity.cmake) from cmake/unity_groups.txt.\n${includes_${batch}}")
    target_sources(${target} PRIVATE ${unit})
  endforeach()
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  quillmar_automoc_follows_sources(${target})
  # GCC takes a file included by the batch for a header, and warns when a coroutine's frame there holds a
  # type of the file's unnamed namespace; the frame is the file's own, as when it compiles alone.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# CMake 3.25's automoc runs again only when a file it read last time changes, so it missed files that a
# re-glob or the list adds to a target (their meta-object code was never made): the target's files are
# written, when they change, into a file its folder includes, one of the files automoc reads.
function(quillmar_automoc_follows_sources target)
  get_target_property(sources ${target} SOURCES)
  set(note ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.cmake)
  file(CONFIGURE OUTPUT ${note} @ONLY CONTENT "# The files of ${target}, for automoc: ${sources}\n")
  include(${note})
endfunction()
