# Holds scripts/unity_groups to its fixture: the check must report each broken batch of groups.txt and pass
# the batches that hold; writing update_groups.txt again must give update_expected.txt, and writing that
# again must change nothing.
execute_process(COMMAND ${PYTHON} ${SCRIPT} --check ${ROOT} ${ROOT}/groups.txt
                OUTPUT_VARIABLE got RESULT_VARIABLE rc)
file(READ ${ROOT}/expected.txt want)
if(rc EQUAL 0)
  message(FATAL_ERROR "the checker passed a list with conflicts")
endif()
if(NOT got STREQUAL want)
  message(FATAL_ERROR "the checker reported:\n${got}\ninstead of:\n${want}")
endif()

file(MAKE_DIRECTORY ${WORK})
file(COPY_FILE ${ROOT}/update_groups.txt ${WORK}/groups.txt)
file(READ ${ROOT}/update_expected.txt want)
foreach(pass first second)
  execute_process(COMMAND ${PYTHON} ${SCRIPT} ${ROOT} ${WORK}/groups.txt OUTPUT_QUIET RESULT_VARIABLE rc)
  file(READ ${WORK}/groups.txt got)
  if(NOT rc EQUAL 0 OR NOT got STREQUAL want)
    message(FATAL_ERROR "written a ${pass} time, the list reads:\n${got}\ninstead of:\n${want}")
  endif()
endforeach()
