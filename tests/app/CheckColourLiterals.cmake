# Holds scripts/colour_literals to its fixture: hexadecimal colours in style sheets, CSS colour functions
# and names, numbers made into a QColor and toolkit colour names are each listed, and fail, while the
# design tokens' folder, comments, selectors that happen to start with a hexadecimal letter and
# Qt::transparent are left alone; a tree with no literal passes.
execute_process(COMMAND ${PYTHON} ${SCRIPT} ${ROOT}/src OUTPUT_VARIABLE got RESULT_VARIABLE rc)
file(READ ${ROOT}/expected.txt want)
string(REPLACE "FIXTURE" "${ROOT}/src" want "${want}")
if(rc EQUAL 0 OR NOT got STREQUAL want)
  message(FATAL_ERROR "the script listed (exit ${rc}):\n${got}\ninstead of:\n${want}")
endif()
execute_process(COMMAND ${PYTHON} ${SCRIPT} ${ROOT}/clean OUTPUT_VARIABLE got RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "a tree with no colour literal failed (exit ${rc}):\n${got}")
endif()
