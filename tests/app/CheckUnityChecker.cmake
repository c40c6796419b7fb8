# Runs the batch checker on the fixture and compares what it reports with what it must report.
execute_process(COMMAND ${PYTHON} ${SCRIPT} --check ${ROOT} ${ROOT}/groups.txt
                OUTPUT_VARIABLE got RESULT_VARIABLE rc)
file(READ ${ROOT}/expected.txt want)
if(rc EQUAL 0)
  message(FATAL_ERROR "the checker passed a list with conflicts")
endif()
if(NOT got STREQUAL want)
  message(FATAL_ERROR "the checker reported:\n${got}\ninstead of:\n${want}")
endif()
