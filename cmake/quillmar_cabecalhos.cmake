# cmake -DFONTE=<test.cpp> -DSAIDA=<header> -P quillmar_cabecalhos.cmake
# Writes what a batched test needs ahead of its own namespace: its includes (a quoted one found beside the
# test by its full path), and its metatype declarations, which must sit at global scope. The copy inside the
# namespace then adds nothing: every header is guarded, and the batch silences the metatype macro there.
get_filename_component(pasta "${FONTE}" DIRECTORY)
file(STRINGS "${FONTE}" linhas REGEX "^[ \t]*(#[ \t]*include[ \t]*[<\"]|Q_DECLARE_METATYPE[ \t]*\\()")
set(texto "// Written by cmake/quillmar_cabecalhos.cmake from ${FONTE}.\n")
foreach(linha IN LISTS linhas)
  # a quoted file that is not a header (the test's own meta-object code, a table) stays where it is
  if(linha MATCHES "#[ \t]*include[ \t]*\"" AND NOT linha MATCHES "\\.(h|hpp|hh)\"")
    continue()
  endif()
  if(linha MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
    set(incluido "${CMAKE_MATCH_1}")
    if(EXISTS "${pasta}/${incluido}")
      get_filename_component(caminho "${pasta}/${incluido}" ABSOLUTE)
      set(linha "#include \"${caminho}\"")
    endif()
  endif()
  string(APPEND texto "${linha}\n")
endforeach()
file(WRITE "${SAIDA}.tmp" "${texto}")
file(COPY_FILE "${SAIDA}.tmp" "${SAIDA}" ONLY_IF_DIFFERENT)
file(REMOVE "${SAIDA}.tmp")
