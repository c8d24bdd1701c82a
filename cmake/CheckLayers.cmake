# Run as a script (cmake -P) by the layer_check targets (cmake/Layers.cmake)
# and by the check's own test: judges one layer by the header paths the
# compiler's preprocessor resolved for each of its sources (the -M listings),
# so a relative path, a quoted Qt name, a lower-case Qt file, a macro include
# or a header reached through another header counts like any include line.
# A header is judged by the path the compiler used and, when that is a
# link, by the file it leads to, so a link inside a layer to a header above
# it counts as that header.
# Fails when a source of the layer reads
#   - a header of a layer above its own,
#   - a header of the checkout outside the seven layers (tests/, mailpost/,
#     bench/, ...): the programs and tests build on the layers, not the
#     other way round,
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
# The checkout as the links inside it resolve; the build folder (which may
# lie inside the checkout) holds no header of a layer.
file(REAL_PATH ${SOURCE_DIR} realSourceDir)
if(DEFINED BINARY_DIR)
  file(REAL_PATH ${BINARY_DIR} realBinaryDir)
endif()

# The name of one of the checkout's files, "" for a file outside it or in
# the build folder.
function(name_in_checkout path out)
  set(name "")
  cmake_path(IS_PREFIX SOURCE_DIR "${path}" NORMALIZE inSource)
  cmake_path(IS_PREFIX realSourceDir "${path}" NORMALIZE inRealSource)
  set(inBinary FALSE)
  if(BINARY_DIR)
    cmake_path(IS_PREFIX BINARY_DIR "${path}" NORMALIZE inBinary)
    if(NOT inBinary)
      cmake_path(IS_PREFIX realBinaryDir "${path}" NORMALIZE inBinary)
    endif()
  endif()
  if(inBinary)
    set(name "")
  elseif(inSource)
    file(RELATIVE_PATH name ${SOURCE_DIR} ${path})
  elseif(inRealSource)
    file(RELATIVE_PATH name ${realSourceDir} ${path})
  endif()
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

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
    cmake_path(IS_PREFIX GENERATED_DIR "${header}" NORMALIZE generated)
    name_in_checkout("${header}" name)
    # A link is judged by where it leads: in the checkout, the file it
    # names; outside, as that file.
    file(REAL_PATH "${header}" real)
    set(shownName "${name}")
    if(NOT real STREQUAL header AND NOT generated)
      name_in_checkout("${real}" realName)
      if(NOT realName STREQUAL name)
        if(NOT name STREQUAL "" AND NOT realName STREQUAL "")
          set(shownName "${name} (a link to ${realName})")
        elseif(NOT realName STREQUAL "")
          set(shownName "${realName}")
        endif()
        set(name "${realName}")
        set(header "${real}")
      endif()
    endif()
    if(generated)
      file(RELATIVE_PATH name ${GENERATED_DIR} ${header})
      if(name MATCHES "^panels/" AND rank LESS 4)
        string(APPEND problems "  ${shown}: reads ${name}; the panel constants belong to ui and above\n")
      endif()
    elseif(NOT name STREQUAL "")
      set(folder "")
      if(name MATCHES "^([^/]+)/")
        set(folder ${CMAKE_MATCH_1})
      endif()
      list(FIND layers "${folder}" used)
      if(used EQUAL -1)
        string(APPEND problems "  ${shown}: reads ${shownName}, which belongs to no layer\n")
      elseif(used GREATER rank)
        string(APPEND problems "  ${shown}: reads ${shownName}, from the layer above it (${folder})\n")
      elseif(used EQUAL 0 AND rank GREATER 0 AND NOT name IN_LIST platformPublic)
        string(APPEND problems "  ${shown}: reads ${shownName}, which is platform's own\n")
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
