# Holds scripts/colour_literals to its fixture: each way a colour can be written (a QColor from numbers, the
# QColor::from... makers and set... setters given numbers, hexadecimal QRgb values with and without a suffix
# or separators, qRgb/qRgba/qRgba64, Qt's and QColorConstants' named colours, a gradient preset, colour names
# handed to QColor or setNamedColor, and in style sheets hexadecimal colours, colour functions, colour names
# and gradient stops, in plain and multi-line raw strings) is listed, and fails, while the design tokens'
# folder, comments, selectors that happen to start with a hexadecimal letter, a hash's multiplier, digit
# separators, character literals and the transparent colour are left alone; a tree with no literal passes.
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
