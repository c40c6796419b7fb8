# moc reads every header a file includes, Qt's own among them, to learn its macros and which classes are
# QObjects: about a second of CPU per file, over four minutes for the library alone on a clean build. Our
# files need none of Qt's macros, and which Qt classes are QObjects or gadgets moc reads from
# cmake/moc/qt_conhecidos.h instead. So moc runs with the project's include folders only. What it writes is
# the same, except that it no longer copies the includes Qt's headers ask of it (Q_MOC_INCLUDE), and that it
# registers pointer arguments to a Qt QObject class even where our header only forward-declares the class.
# Windows keeps moc as Qt gives it (the wrapper is a shell script).
set(QUILLMAR_MOC "")
if(UNIX)
  get_target_property(QUILLMAR_MOC_REAL Qt6::moc LOCATION)
  set(QUILLMAR_FONTE "${PROJECT_SOURCE_DIR}")
  set(QUILLMAR_BUILD "${PROJECT_BINARY_DIR}")
  set(QUILLMAR_MOC_CONHECIDOS "${PROJECT_SOURCE_DIR}/cmake/moc/qt_conhecidos.h")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/moc/moc_enxuto.sh.in ${PROJECT_BINARY_DIR}/moc_enxuto.sh.tmp @ONLY)
  file(COPY_FILE ${PROJECT_BINARY_DIR}/moc_enxuto.sh.tmp ${PROJECT_BINARY_DIR}/moc_enxuto ONLY_IF_DIFFERENT)
  file(CHMOD ${PROJECT_BINARY_DIR}/moc_enxuto PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
       GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(QUILLMAR_MOC "${PROJECT_BINARY_DIR}/moc_enxuto")
endif()

# Every target of the tree whose files automoc reads runs the lean moc; called once, after the tree is read.
function(quillmar_moc_enxuto_em dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE "${QUILLMAR_MOC}")
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    quillmar_moc_enxuto_em(${sub})
  endforeach()
endfunction()

if(QUILLMAR_MOC)
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL quillmar_moc_enxuto_em ${PROJECT_SOURCE_DIR})
endif()
