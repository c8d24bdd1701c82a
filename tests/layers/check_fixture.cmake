# The layer check (cmake/CheckLayers.cmake) run over a small tree of planted
# faults: every way a header can be reached must be caught, the clean
# sources must pass. The listings are made as the build makes them, with the
# build's compiler and Qt's include folders.
#   cmake -D CONFIG=<build>/layer_deps/config.cmake -D WORK=<scratch folder>
#         -D CHECK=<checkout>/cmake/CheckLayers.cmake -P check_fixture.cmake
cmake_minimum_required(VERSION 3.25)
include(${CONFIG})
set(tree ${CMAKE_CURRENT_LIST_DIR}/tree)
file(REMOVE_RECURSE ${WORK})
set(flags -I${tree})
foreach(dir IN LISTS QT_DIRS)
  if(dir)
    list(APPEND flags -isystem ${dir})
  endif()
endforeach()

file(GLOB_RECURSE sources RELATIVE ${tree} ${tree}/*.cpp ${tree}/*.h)
foreach(source IN LISTS sources)
  set(language "")
  if(source MATCHES "\\.h$")
    set(language -x c++)
  endif()
  get_filename_component(folder ${WORK}/${source}.d DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  execute_process(COMMAND ${CXX_COMPILER} -std=${CXX_STANDARD} ${flags} -w -M -MT x
                          -MF ${WORK}/${source}.d ${language} ${tree}/${source}
                  RESULT_VARIABLE failed ERROR_VARIABLE error)
  if(failed)
    message(FATAL_ERROR "the preprocessor could not list ${source}:\n${error}")
  endif()
endforeach()

set(report "")
foreach(layer platform model storage engine ui)
  execute_process(COMMAND ${CMAKE_COMMAND} -D LAYER=${layer} -D SOURCE_DIR=${tree} -D DEPS_DIR=${WORK}
                          -D CONFIG=${CONFIG} -P ${CHECK}
                  RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(APPEND report "[${layer}: ${failed}]\n${out}${err}")
endforeach()

# Each planted fault, and what the check must say of it.
set(cases
  "model/relative_upward.cpp: reads ui/closeguard.h, from the layer above it"
  "storage/plain_upward.cpp: reads ui/closeguard.h, from the layer above it"
  "model/qt_quoted.cpp: reads .*/QtCore/QString; only platform/ reads Qt"
  "model/qt_file.h: reads .*/QtCore/qstring.h; only platform/ reads Qt"
  "model/macro_include.cpp: reads .*/QtWidgets/QWidget; only platform/ reads Qt"
  "model/private_header.cpp: reads platform/ui_internal.h, which is platform's own"
  "model/private_header.cpp: reads .*/QtCore/.*; only platform/ reads Qt"
  "storage/odbc_quoted.cpp: reads .*/sql.h; only platform/ reads ODBC"
  "engine/odbc_installer.cpp: reads .*/odbcinst.h; only platform/ reads ODBC"
  "model/linked_upward.cpp: reads model/closeguard_link.h \\(a link to ui/closeguard.h\\), from the layer above it \\(ui\\)"
  "model/closeguard_link.h: reads model/closeguard_link.h \\(a link to ui/closeguard.h\\), from the layer above it \\(ui\\)"
  "storage/folder_link.cpp: reads storage/ui_folder/closeguard.h \\(a link to ui/closeguard.h\\), from the layer above it \\(ui\\)"
  "model/reads_tests.cpp: reads tests/support/fixture.h, which belongs to no layer"
  "model/reads_mailpost.cpp: reads mailpost/mailjob.h, which belongs to no layer"
  "\\[model: 1\\]" "\\[storage: 1\\]" "\\[engine: 1\\]"
  "\\[platform: 0\\]" "\\[ui: 0\\]")
set(problems "")
foreach(case IN LISTS cases)
  if(NOT report MATCHES "${case}")
    string(APPEND problems "  not found: ${case}\n")
  endif()
endforeach()
# The sources with nothing wrong in them are not named.
foreach(clean model/clean.cpp platform/ ui/)
  string(FIND "${report}" "  ${clean}" at)
  if(NOT at EQUAL -1)
    string(APPEND problems "  named although clean: ${clean}\n")
  endif()
endforeach()
if(problems)
  message(FATAL_ERROR "The layer check missed planted faults:\n${problems}\nIts report:\n${report}")
endif()
