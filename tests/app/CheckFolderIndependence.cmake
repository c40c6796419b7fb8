# cmake -DBUILD=<build folder> -DSOURCE=<checkout> -P CheckFolderIndependence.cmake
# No compile definition holds the checkout's or the build folder's path: the compiler cache keys an object
# by its definitions, so such a path kept one checkout from reusing another's objects (a fresh clone in CI
# compiled those units anew). A program the test runs is found from the test's own folder instead
# (quillmar_uses_program). Nor does a unit the build writes include a file by its path in the checkout:
# the preprocessed text then names the folder too (CMake's own unity sources did).
file(STRINGS ${BUILD}/compile_commands.json commands REGEX "\"command\"")
file(STRINGS ${BUILD}/compile_commands.json units REGEX "\"file\"")
set(found "")
foreach(folder IN ITEMS ${SOURCE} ${BUILD})
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" folder "${folder}")
  foreach(command IN LISTS commands)
    string(REGEX MATCHALL "-D[^ ]*${folder}[^ ]*" definitions "${command}")
    list(APPEND found ${definitions})
  endforeach()
  foreach(unit IN LISTS units)
    string(REGEX REPLACE ".*\"file\": \"([^\"]*)\".*" "\\1" unit "${unit}")
    string(FIND "${unit}" "${BUILD}/" in_build)
    if(in_build EQUAL 0 AND EXISTS ${unit})
      file(STRINGS ${unit} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]${folder}/")
      list(TRANSFORM includes PREPEND "${unit}: ")
      list(APPEND found ${includes})
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES found)
if(found)
  list(JOIN found "\n  " found)
  message(FATAL_ERROR "compile definitions or generated includes with the checkout's path:\n  ${found}")
endif()
