# cmake -DBUILD=<build folder> -DSOURCE=<checkout> -P CheckFolderIndependence.cmake
# No compile definition holds the checkout's or the build folder's path: the compiler cache keys an object
# by its definitions, so such a path kept one checkout from reusing another's objects (a fresh clone in CI
# compiled those units anew). A program the test runs is found from the test's own folder instead
# (quillmar_uses_program).
file(STRINGS ${BUILD}/compile_commands.json commands REGEX "\"command\"")
set(found "")
foreach(folder IN ITEMS ${SOURCE} ${BUILD})
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" folder "${folder}")
  foreach(command IN LISTS commands)
    string(REGEX MATCHALL "-D[^ ]*${folder}[^ ]*" definitions "${command}")
    list(APPEND found ${definitions})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES found)
if(found)
  list(JOIN found "\n  " found)
  message(FATAL_ERROR "compile definitions with the checkout's path:\n  ${found}")
endif()
