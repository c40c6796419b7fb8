# Holds scripts/extern_templates to its fixture: a declaration spelled with other spaces or broken over lines
# still matches its instantiation, comments and strings hold none, and a declaration without an
# instantiation, an instantiation without a declaration and one made twice are each listed, and fail.
execute_process(COMMAND ${PYTHON} ${SCRIPT} ${ROOT}/src OUTPUT_VARIABLE got RESULT_VARIABLE rc)
file(READ ${ROOT}/expected.txt want)
string(REPLACE "FIXTURE" "${ROOT}/src" want "${want}")
if(rc EQUAL 0 OR NOT got STREQUAL want)
  message(FATAL_ERROR "the script listed (exit ${rc}):\n${got}\ninstead of:\n${want}")
endif()
