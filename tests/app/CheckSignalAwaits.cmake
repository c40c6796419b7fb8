# Fails when the code awaits a signal through QCoro's own awaiter, `qCoro(object, &Class::signal)`: its queued
# wake-up holds the awaiter by address and is still delivered after the await is over when the signal fired
# twice before the loop turned (the crash at "Sair" with reads out). Signals are awaited through
# awaitSignal (core/state/signal_wake.h), whose wake-up cannot outlive its await.
#
#   cmake -DSRC=<folder> -P CheckSignalAwaits.cmake
cmake_minimum_required(VERSION 3.20)

if(NOT SRC)
  message(FATAL_ERROR "CheckSignalAwaits: pass -DSRC=<folder>")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)
file(GLOB_RECURSE files "${SRC}/*.h" "${SRC}/*.cpp")
set(hits "")
foreach(file IN LISTS files)
  file(STRINGS "${file}" lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(REGEX REPLACE "//.*$" "" code "${line}")
    if(code MATCHES "(^|[^A-Za-z0-9_])qCoro[ \t]*\\([^;]*,[ \t]*&[ \t]*[A-Za-z_][A-Za-z0-9_:]*::")
      file(RELATIVE_PATH shown "${SRC}" "${file}")
      list(APPEND hits "${shown}:${number}: ${line}")
    endif()
  endforeach()
endforeach()
if(hits)
  string(REPLACE ";" "\n  " text "${hits}")
  message(FATAL_ERROR "Signals awaited through qCoro (await them through awaitSignal):\n  ${text}")
endif()
message(STATUS "CheckSignalAwaits: every signal is awaited through awaitSignal")
