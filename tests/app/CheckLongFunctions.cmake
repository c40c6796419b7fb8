# Holds scripts/long_functions to its fixture: functions inside a class body, a constructor whose
# initialisers hold braces and lambdas, and a template count from their first line to their closing brace;
# a reason above a function marks it, a generic one (over two comment lines here) counts as none, and
# --unexplained lists only the functions without a checkable reason and fails.
execute_process(COMMAND ${PYTHON} ${SCRIPT} 4 ${ROOT} OUTPUT_VARIABLE got RESULT_VARIABLE rc)
file(READ ${ROOT}/expected.txt want)
string(REPLACE "FIXTURE" "${ROOT}" want "${want}")
if(NOT rc EQUAL 0 OR NOT got STREQUAL want)
  message(FATAL_ERROR "the script listed (exit ${rc}):\n${got}\ninstead of:\n${want}")
endif()
execute_process(COMMAND ${PYTHON} ${SCRIPT} --unexplained 4 ${ROOT} OUTPUT_VARIABLE got RESULT_VARIABLE rc)
if(rc EQUAL 0 OR got MATCHES "withReason" OR NOT got MATCHES "inClassBody" OR NOT got MATCHES "genericReason")
  message(FATAL_ERROR "--unexplained gave (exit ${rc}):\n${got}")
endif()
