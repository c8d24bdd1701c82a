# Run as a script (cmake -P) by the layer_check targets (cmake/Layers.cmake)
# and by the check's own test: judges one layer by the header paths the
# compiler's preprocessor resolved for each of its sources (the -M listings),
# so a relative path, a quoted Qt name, a lower-case Qt file, a macro include
# or a header reached through another header counts like any include line.
# Fails when a source of the layer reads
#   - a header of a layer above its own,
#   - a generated panel header, below ui,
#   - one of platform's private headers, outside platform/,
#   - a Qt or ODBC header, outside platform/.
#   -D LAYER=<folder> -D SOURCE_DIR=<checkout> -D DEPS_DIR=<listings>
#   -D CONFIG=<layer_deps/config.cmake> [-D STAMP=<file touched when all is well>]
cmake_minimum_required(VERSION 3.25)
include(${CONFIG})
set(layers platform model storage engine ui editors app)
list(FIND layers ${LAYER} rank)
# What the other layers may read of platform/; everything else there is its
# own (the window layer's internals, the driver table, the panel file reader).
set(platformPublic
  platform/userint.h platform/msgformat.h platform/textconv.h platform/toolbox.h
  platform/inifile.h platform/odbc.h platform/runtime.h)
set(odbcHeaders sql.h sqlext.h sqltypes.h sqlucode.h sqlspi.h odbcinst.h odbcinstext.h
  unixodbc.h unixodbc_conf.h uodbc_stats.h uodbc_extras.h)

file(GLOB_RECURSE listings ${DEPS_DIR}/${LAYER}/*.d)
set(problems "")
foreach(listing IN LISTS listings)
  file(RELATIVE_PATH shown ${DEPS_DIR} ${listing})
  string(REGEX REPLACE "\\.d$" "" shown "${shown}")
  if(NOT EXISTS ${SOURCE_DIR}/${shown})
    continue()  # the listing of a source since deleted
  endif()
  file(READ ${listing} rule)
  string(REPLACE "\\\n" " " rule "${rule}")
  string(REGEX REPLACE "^[^:]*:[ \t]*" "" rule "${rule}")
  string(REGEX REPLACE "[ \t\r\n]+" ";" headers "${rule}")
  set(seenQt FALSE)
  set(seenOdbc FALSE)
  foreach(header IN LISTS headers)
    if(header STREQUAL "")
      continue()
    endif()
    cmake_path(NORMAL_PATH header)
    cmake_path(IS_PREFIX SOURCE_DIR "${header}" NORMALIZE ours)
    cmake_path(IS_PREFIX GENERATED_DIR "${header}" NORMALIZE generated)
    if(generated)
      file(RELATIVE_PATH name ${GENERATED_DIR} ${header})
      if(name MATCHES "^panels/" AND rank LESS 4)
        string(APPEND problems "  ${shown}: reads ${name}; the panel constants belong to ui and above\n")
      endif()
    elseif(ours)
      file(RELATIVE_PATH name ${SOURCE_DIR} ${header})
      if(name MATCHES "^([a-z]+)/")
        list(FIND layers ${CMAKE_MATCH_1} used)
        if(used GREATER rank)
          string(APPEND problems "  ${shown}: reads ${name}, from the layer above it (${CMAKE_MATCH_1})\n")
        elseif(used EQUAL 0 AND rank GREATER 0 AND NOT name IN_LIST platformPublic)
          string(APPEND problems "  ${shown}: reads ${name}, which is platform's own\n")
        endif()
      endif()
    elseif(rank GREATER 0)
      get_filename_component(base ${header} NAME)
      set(qt FALSE)
      foreach(dir IN LISTS QT_DIRS)
        cmake_path(IS_PREFIX dir "${header}" NORMALIZE inQt)
        if(dir AND inQt)
          set(qt TRUE)
        endif()
      endforeach()
      # One line a source for each: the first header brings more.
      if(qt AND NOT seenQt)
        set(seenQt TRUE)
        string(APPEND problems "  ${shown}: reads ${header}; only platform/ reads Qt\n")
      elseif(NOT qt AND NOT seenOdbc AND base IN_LIST odbcHeaders)
        set(seenOdbc TRUE)
        string(APPEND problems "  ${shown}: reads ${header}; only platform/ reads ODBC\n")
      endif()
    endif()
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "Layers read only their own and lower layers' headers "
                      "(app > editors > ui > engine > storage > model > platform):\n${problems}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
